/*
 * Checks the error numbers that catalogue reads raise. A connection that was never opened, was
 * closed, or lost its server session gives InvalidConnection, and a table absent from the
 * catalogue gives NoSuchTable. TableReads and EveryRead pair each read with its name, so one loop
 * covers every read and the name is added to any failure message. The parameterised suite runs on
 * SQLite and PostgreSQL, and a last test checks the driver manager's list of data sources.
 */
#include "ErrorNumber.h"
#include "TestDatabases.h"
#include "db/Connection.h"
#include "db/DbError.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using TestDatabases::AnyDatabase;
using TestDatabases::Kind;

// Every catalogue read of one table, by name.
std::vector<std::pair<std::string, std::function<void(db::Connection&)>>>
TableReads(const std::string& table) {
    // The lambdas capture this name by copy, so they stay usable after the function returns.
    const db::ObjectName name{.Name = table};
    return {
        {"Columns", [=](db::Connection& c) { c.Catalogue().Columns(name); }},
        {"PrimaryKey", [=](db::Connection& c) { c.Catalogue().PrimaryKey(name); }},
        {"ForeignKeys", [=](db::Connection& c) { c.Catalogue().ForeignKeys(name, name); }},
        {"IdentityColumns", [=](db::Connection& c) { c.Catalogue().IdentityColumns(name); }},
        {"EmptyRead", [=](db::Connection& c) { c.Catalogue().EmptyRead(name); }},
    };
}

// The names need not exist here, because on a closed connection InvalidConnection is expected
// before any lookup.
std::vector<std::pair<std::string, std::function<void(db::Connection&)>>> EveryRead() {
    auto reads = TableReads("Orders");
    reads.push_back({"Tables", [](db::Connection& c) { c.Catalogue().Tables(); }});
    reads.push_back({"Procedures", [](db::Connection& c) { c.Catalogue().Procedures(); }});
    reads.push_back(
        {"ProcedureSpelling", [](db::Connection& c) { c.Catalogue().ProcedureSpelling({.Name = "p"}); }});
    reads.push_back(
        {"ProcedureParameters", [](db::Connection& c) { c.Catalogue().ProcedureParameters({.Name = "p"}); }});
    return reads;
}

TEST(CatalogueErrors, AClosedConnectionIsAnInvalidConnectionForEveryRead) {
    db::Connection closed;
    for (const auto& [name, read] : EveryRead()) {
        // Clearing first means the check below only sees errors from this one read.
        closed.ClearErrors();
        // A structured binding cannot be captured directly, so read is rebound through an
        // init-capture.
        EXPECT_EQ(ErrorNumberOf([&, &read = read] { read(closed); }), db::DbErrors::InvalidConnection)
            << name;
        // The failure must also be recorded in the connection's error list, not only thrown.
        EXPECT_FALSE(closed.Errors().empty()) << name;
    }
}

class CatalogueErrorsOn : public testing::TestWithParam<Kind> {
protected:
    CatalogueErrorsOn() : database(GetParam()) {
        connection.Open(database.ConnectionString());
        // Orders exists so that ForeignKeys below can find the table side while the related side
        // is missing.
        connection.Execute("CREATE TABLE Orders (OrderID INTEGER PRIMARY KEY)");
    }

    AnyDatabase database;
    db::Connection connection;
};

TEST_P(CatalogueErrorsOn, ATableTheCatalogueLacksIsMissingForEveryTableRead) {
    for (const auto& [name, read] : TableReads("Missing")) {
        EXPECT_EQ(ErrorNumberOf([&, &read = read] { read(connection); }), db::DbErrors::NoSuchTable) << name;
    }
    EXPECT_EQ(
        ErrorNumberOf([&] { connection.Catalogue().ForeignKeys({.Name = "Orders"}, {.Name = "Missing"}); }),
        db::DbErrors::NoSuchTable);
}

TEST_P(CatalogueErrorsOn, AClosedConnectionStaysAnInvalidConnection) {
    connection.Close();
    EXPECT_EQ(ErrorNumberOf([&] { connection.Catalogue().Tables(); }), db::DbErrors::InvalidConnection);
}

INSTANTIATE_TEST_SUITE_P(Databases, CatalogueErrorsOn, testing::Values(Kind::SQLite, Kind::PostgreSQL));

TEST(CatalogueErrors, ALostServerConnectionIsAnInvalidConnection) {
    TestDatabases::PostgresDatabase database;
    db::Connection connection;
    connection.Open(database.ConnectionString());
    // The server process id of this connection, as text, taken from row 0, column 0.
    const std::string backend = connection.Query("SELECT pg_backend_pid()").Row(0).at(0).value();
    db::Connection other;
    other.Open(database.ConnectionString());
    // A second connection ends the first one's server process, and the first is not told until its
    // next read.
    other.Query("SELECT pg_terminate_backend(" + backend + ")");
    EXPECT_EQ(ErrorNumberOf([&] { connection.Catalogue().Tables(); }), db::DbErrors::InvalidConnection);
    EXPECT_FALSE(connection.Errors().empty());
}

} // namespace

namespace {

TEST(DataSources, ListsTheDriverManagersNamesWithTheirDrivers) {
    const TestDatabases::DataSources written(
        "[Orders]\nDriver=SQLite3\nDatabase=/tmp/orders.db\n\n[Ledger]\nDriver=PostgreSQL Unicode\n");
    const std::vector<db::DataSourceEntry> sources = db::DataSources();
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[0].Name, "Orders");
    EXPECT_EQ(sources[0].Driver, "SQLite3");
    EXPECT_EQ(sources[1].Name, "Ledger");
    EXPECT_EQ(sources[1].Driver, "PostgreSQL Unicode");
}

} // namespace
