#include "db/ConnectionString.h"
#include "db/DbError.h"

#include <gtest/gtest.h>

namespace {

const std::vector<std::string> Registered = {"PostgreSQL Unicode", "SQLite3", "FreeTDS"};

struct Translation {
    const char* Stored;
    const char* Odbc;
};

void PrintTo(const Translation& c, std::ostream* out) {
    *out << c.Stored;
}

class TranslationTest : public testing::TestWithParam<Translation> {};

TEST_P(TranslationTest, GivesTheOdbcForm) {
    EXPECT_EQ(db::OdbcConnectionString(GetParam().Stored, Registered), GetParam().Odbc);
}

INSTANTIATE_TEST_SUITE_P(
    ConnectionString, TranslationTest,
    testing::Values(
        // The ODBC provider passes its keys on, the provider itself left out.
        Translation{"PROVIDER=MSDASQL;DSN=Orders;UID=sa;PWD=secret;Database=orders;",
                    "DSN=Orders;UID=sa;PWD=secret;Database=orders;"},
        Translation{"PROVIDER=MSDASQL;Driver=PostgreSQL Unicode;Server=db1;UID=;PWD=;Database=x;",
                    "DRIVER={PostgreSQL Unicode};Server=db1;UID=;PWD=;Database=x;"},
        Translation{"PROVIDER=MSDASQL;Driver={PostgreSQL Unicode};Server=db1;",
                    "DRIVER={PostgreSQL Unicode};Server=db1;"},
        // A driver name is matched ignoring case and sent as registered.
        Translation{"PROVIDER=MSDASQL;Driver=sqlite3;Database=/tmp/a.db;",
                    "DRIVER={SQLite3};Database=/tmp/a.db;"},
        // No provider means the ODBC provider.
        Translation{"DSN=Orders;", "DSN=Orders;"},
        // A value that would break the ODBC string goes in braces.
        Translation{"PROVIDER=MSDASQL;DSN=Orders;PWD=\"a;b\";", "DSN=Orders;PWD={a;b};"},
        // The file provider opens the file with SQLite and never creates it.
        Translation{"PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=/data/Orders.mdb;USER ID=Admin;PASSWORD=;",
                    "DRIVER={SQLite3};Database=/data/Orders.mdb;NoCreat=1;"},
        Translation{"PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=/data/Orders.mdb;USER ID=Admin;PASSWORD=;"
                    "Jet OLEDB:Database Password=pw;",
                    "DRIVER={SQLite3};Database=/data/Orders.mdb;NoCreat=1;"},
        // The SQL Server provider goes through FreeTDS, whatever DSN or driver
        // the string names for the Windows provider.
        Translation{"PROVIDER=SQLOLEDB;DSN=Sales;UID=sa;PWD=pw;Data Source=sql1;Initial Catalog=Sales;",
                    "DRIVER={FreeTDS};Server=sql1;Database=Sales;UID=sa;PWD=pw;"},
        Translation{"PROVIDER=SQLOLEDB;Driver=SQL Server;Data Source=sql1,1433;Integrated Security=SSPI;",
                    "DRIVER={FreeTDS};Server=sql1;Port=1433;"},
        Translation{"PROVIDER=SQLOLEDB;Driver=SQL Server;Data Source=sql1;UID=sa;PWD=;Initial Catalog=Sales;",
                    "DRIVER={FreeTDS};Server=sql1;Database=Sales;UID=sa;PWD=;"}));

struct Refusal {
    const char* Stored;
    const char* Description;
};

void PrintTo(const Refusal& c, std::ostream* out) {
    *out << c.Stored;
}

class RefusalTest : public testing::TestWithParam<Refusal> {};

TEST_P(RefusalTest, RaisesTheLayersError) {
    try {
        db::OdbcConnectionString(GetParam().Stored, Registered);
        FAIL() << "accepted " << GetParam().Stored;
    } catch (const db::DbError& error) {
        EXPECT_EQ(error.Number, db::DbErrors::ProviderNotAccepted);
        EXPECT_EQ(error.Description, GetParam().Description);
    }
}

INSTANTIATE_TEST_SUITE_P(
    ConnectionString, RefusalTest,
    testing::Values(
        // A driver given as a path to a library would load that library.
        Refusal{"PROVIDER=MSDASQL;Driver=/tmp/evil.so;Database=x;",
                "The ODBC driver \"/tmp/evil.so\" is not registered with the driver manager."},
        Refusal{
            "PROVIDER=MSDASQL;Driver={/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so};",
            "The ODBC driver \"/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so\" is not registered with the "
            "driver manager."},
        Refusal{
            "PROVIDER=MSDASQL;Driver=Microsoft Access Driver (*.mdb);DBQ=x.mdb;",
            "The ODBC driver \"Microsoft Access Driver (*.mdb)\" is not registered with the driver manager."},
        Refusal{"PROVIDER=MSDASQL;FILEDSN=/tmp/x.dsn;",
                "The connection string key \"FILEDSN\" is not accepted."},
        Refusal{"PROVIDER=MSDASQL;Driver=SQLite3;Database=x;LoadExt=/tmp/evil.so;",
                "The connection string key \"LoadExt\" is not accepted."},
        Refusal{"PROVIDER=Microsoft.Jet.OLEDB.4.0;USER ID=Admin;",
                "The connection string names no database file."},
        Refusal{"PROVIDER=MSOLAP;Data Source=x;", "The data provider \"MSOLAP\" is not supported."}));

TEST(ConnectionString, FileProviderNeedsItsDriverRegistered) {
    EXPECT_THROW(db::OdbcConnectionString("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=/a.db;", {"FreeTDS"}),
                 db::DbError);
}

TEST(ConnectionString, ParsesQuotedValuesAndComposesThemBack) {
    const std::vector<db::ConnectionPair> pairs =
        db::ParseConnectionString("PROVIDER=MSDASQL; DSN = Orders ;PWD='it''s;x';UID=\"a\"\"b\";Empty=;");
    ASSERT_EQ(pairs.size(), 5u);
    EXPECT_EQ(pairs[1].Key, "DSN");
    EXPECT_EQ(pairs[1].Value, " Orders ");
    EXPECT_EQ(pairs[2].Value, "it's;x");
    EXPECT_EQ(pairs[3].Value, "a\"b");
    EXPECT_EQ(pairs[4].Value, "");
    EXPECT_EQ(db::ParseConnectionString(db::ComposeConnectionString(pairs)).at(2).Value, "it's;x");
}

TEST(ConnectionString, ComposesAStoredStringUnchanged) {
    const std::string stored =
        "PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\Data\\Orders.mdb;USER ID=Admin;PASSWORD=;";
    EXPECT_EQ(db::ComposeConnectionString(db::ParseConnectionString(stored)), stored);
}

} // namespace
