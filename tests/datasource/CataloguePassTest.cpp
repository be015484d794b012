#include "ErrorNumber.h"
#include "TestDatabases.h"
#include "db/Connection.h"
#include "db/DbError.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Within a catalogue pass a table's columns, identity columns and fields come
// from one empty read; a table that changes under the pass is seen as it was
// when the pass first read it, and as it is once the pass has ended.
namespace {

using TestDatabases::AnyDatabase;
using TestDatabases::Kind;

const db::ObjectName Orders{.Name = "Orders"};

template <class Item> std::vector<std::string> NamesOf(const std::vector<Item>& items) {
    std::vector<std::string> names;
    for (const Item& item : items) {
        names.push_back(item.Name);
    }
    return names;
}

// Each read that the empty read serves, as the names it gives.
std::vector<std::pair<std::string, std::function<std::vector<std::string>(db::Connection&)>>> ShapeReads() {
    return {
        {"Columns", [](db::Connection& c) { return NamesOf(c.Catalogue().Columns(Orders)); }},
        {"IdentityColumns", [](db::Connection& c) { return c.Catalogue().IdentityColumns(Orders); }},
        {"EmptyRead", [](db::Connection& c) { return NamesOf(c.Catalogue().EmptyRead(Orders)); }},
    };
}

class CataloguePassOn : public testing::TestWithParam<Kind> {
protected:
    CataloguePassOn() : database(GetParam()) {
        other.Open(database.ConnectionString());
        other.Execute("CREATE TABLE Orders (" + FirstColumns() + ")");
        connection.Open(database.ConnectionString());
    }

    // Another connection puts a table of these columns in the place of
    // Orders. A SQLite connection sees the new schema once a statement of its
    // own has read the file, as listing the tables does.
    void ReplaceOrders(const std::string& columns = "Code VARCHAR(10)") {
        other.Execute("DROP TABLE Orders");
        other.Execute("CREATE TABLE Orders (" + columns + ")");
        connection.Catalogue().Tables();
    }

    std::string FirstColumns() const {
        return "OrderID " + database.IdentityColumnType() + ", Item VARCHAR(10)";
    }

    std::vector<std::string> Before(const std::string& read) const {
        return read == "Columns" || read == "EmptyRead" ? std::vector<std::string>{"orderid", "item"}
                                                        : std::vector<std::string>{"orderid"};
    }

    std::vector<std::string> After(const std::string& read) const {
        return read == "IdentityColumns" ? std::vector<std::string>{} : std::vector<std::string>{"code"};
    }

    static std::vector<std::string> Lower(std::vector<std::string> names) {
        for (std::string& name : names) {
            for (char& c : name) {
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
        }
        return names;
    }

    AnyDatabase database;
    db::Connection other;
    db::Connection connection;
};

TEST_P(CataloguePassOn, KeepsEachTablesShapeUntilThePassEnds) {
    for (const auto& [name, read] : ShapeReads()) {
        {
            const db::Catalogue::Pass pass(connection.Catalogue());
            connection.Catalogue().EmptyRead(Orders);
            ReplaceOrders();
            EXPECT_EQ(Lower(read(connection)), Before(name)) << name;
            { const db::Catalogue::Pass inner(connection.Catalogue()); }
            EXPECT_EQ(Lower(read(connection)), Before(name)) << name << " after a pass within it";
        }
        EXPECT_EQ(Lower(read(connection)), After(name)) << name << " after the pass";
        ReplaceOrders(FirstColumns());
    }
}

TEST_P(CataloguePassOn, ReadsAgainOutsideAPass) {
    for (const auto& [name, read] : ShapeReads()) {
        EXPECT_EQ(Lower(read(connection)), Before(name)) << name;
    }
    ReplaceOrders();
    for (const auto& [name, read] : ShapeReads()) {
        EXPECT_EQ(Lower(read(connection)), After(name)) << name;
    }
}

TEST_P(CataloguePassOn, SqlOfTheCallersOwnForgetsWhatThePassRead) {
    const db::Catalogue::Pass pass(connection.Catalogue());
    connection.Catalogue().EmptyRead(Orders);
    connection.Execute("DROP TABLE Orders");
    connection.Execute("CREATE TABLE Orders (Code VARCHAR(10))");
    for (const auto& [name, read] : ShapeReads()) {
        EXPECT_EQ(Lower(read(connection)), After(name)) << name;
    }
}

TEST_P(CataloguePassOn, AFailedReadIsNotKept) {
    const db::Catalogue::Pass pass(connection.Catalogue());
    const db::ObjectName missing{.Name = "Later"};
    EXPECT_EQ(ErrorNumberOf([&] { connection.Catalogue().EmptyRead(missing); }), db::DbErrors::NoSuchTable);
    other.Execute("CREATE TABLE Later (Code VARCHAR(10))");
    ASSERT_EQ(connection.Catalogue().EmptyRead(missing).size(), 1u);
}

// Within a pass each name is looked up in the catalogue once: a table gone
// since is still found by its spelling then, and not once the pass has ended.
TEST_P(CataloguePassOn, LooksEachNameUpOnce) {
    const db::ObjectName lower{.Name = "orders"};
    {
        const db::Catalogue::Pass pass(connection.Catalogue());
        const std::optional<db::ObjectName> found = connection.Catalogue().FindTable(lower);
        ASSERT_TRUE(found);
        other.Execute("DROP TABLE Orders");
        connection.Catalogue().Tables();
        EXPECT_EQ(connection.Catalogue().CatalogueSpelling(lower).Name, found->Name);
        const std::optional<db::ObjectName> again = connection.Catalogue().FindTable(lower);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->Schema, found->Schema);
    }
    EXPECT_FALSE(connection.Catalogue().FindTable(lower));
}

INSTANTIATE_TEST_SUITE_P(Databases, CataloguePassOn, testing::Values(Kind::SQLite, Kind::PostgreSQL));

} // namespace
