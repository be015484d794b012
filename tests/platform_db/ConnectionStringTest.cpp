#include "db/ConnectionString.h"
#include "db/DbError.h"

#include <gtest/gtest.h>

namespace {

const db::OdbcSetup Registered = {
    .Drivers = {{"PostgreSQL Unicode", "/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so"},
                {"SQLite3", "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so"},
                {"FreeTDS", "/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so"}},
    .DataSources = {{"Orders", "PostgreSQL Unicode", ""}, {"Files", "SQLite3", "/data/files.db"}}};

struct MaskCase {
    const char* ConnectionString;
    const char* Masked;
};

void PrintTo(const MaskCase& c, std::ostream* out) {
    *out << c.ConnectionString;
}

class PasswordMask : public testing::TestWithParam<MaskCase> {};

TEST_P(PasswordMask, HidesEveryPasswordValueWhereItStands) {
    EXPECT_EQ(db::MaskPasswords(GetParam().ConnectionString), GetParam().Masked);
}

INSTANTIATE_TEST_SUITE_P(
    ConnectionString, PasswordMask,
    testing::Values(
        MaskCase{"PROVIDER=MSDASQL;DSN=Orders;UID=sa;PWD=secret;PWD=dbpw;",
                 "PROVIDER=MSDASQL;DSN=Orders;UID=sa;PWD=****;PWD=****;"},
        MaskCase{"PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=a.mdb;USER ID=Admin;PASSWORD=pw;"
                 "Jet OLEDB:Database Password=dbpw;",
                 "PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=a.mdb;USER ID=Admin;PASSWORD=****;"
                 "Jet OLEDB:Database Password=****;"},
        // Everything from the "=" to the ";" that ends the pair is masked:
        // blanks, quotes and any text after the closing quote; what follows
        // the pair stays.
        MaskCase{"Provider=SQLOLEDB;Data Source=s;pwd='a;b';Database=x",
                 "Provider=SQLOLEDB;Data Source=s;pwd=****;Database=x"},
        MaskCase{"Provider=SQLOLEDB;pwd= \"x\"\"y\" ;", "Provider=SQLOLEDB;pwd=****;"},
        MaskCase{"DSN=Orders;Password=\"p;w\"1", "DSN=Orders;Password=****"},
        MaskCase{"DSN=Orders;PWD=\n'p;w' tail;UID=u", "DSN=Orders;PWD=****;UID=u"},
        MaskCase{"DSN=Orders;PWD=\"\";", "DSN=Orders;PWD=****;"},
        // Keys are read as the driver manager reads them: white space around
        // them, line breaks included, does not hide a password; the rest of
        // the string keeps its every character, the last ";" too.
        MaskCase{"PROVIDER=MSDASQL;DSN=Orders;\nPWD=x;", "PROVIDER=MSDASQL;DSN=Orders;\nPWD=****;"},
        MaskCase{"PROVIDER=MSDASQL; DSN=Orders ;\r\n\tPassword = x",
                 "PROVIDER=MSDASQL; DSN=Orders ;\r\n\tPassword =****"},
        // Nothing to hide: the text stays exactly as it came.
        MaskCase{"PROVIDER=MSDASQL; DSN=Orders ;UID=;PWD=;", "PROVIDER=MSDASQL; DSN=Orders ;UID=;PWD=;"},
        MaskCase{"DSN=Passwords;PWDX=1;Password", "DSN=Passwords;PWDX=1;Password"}, MaskCase{"", ""}));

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

// A connection whose failed statements fail the whole transaction asks the
// PostgreSQL driver, reached by name or through a data source, for no
// savepoint per statement, in place of any level the string gives; other
// drivers get the string as it stands.
TEST(ConnectionString, WholeTransactionsTurnOffThePostgresDriversStatementSavepoints) {
    const db::OdbcOptions whole{.StatementRollback = false};
    const std::pair<const char*, const char*> cases[] = {
        {"PROVIDER=MSDASQL;Driver=PostgreSQL Unicode;Server=db1;",
         "DRIVER={PostgreSQL Unicode};Server=db1;Protocol=7.4-1;BoolsAsChar=0;"},
        {"DSN=Orders;protocol=7.4-2;UID=sa;A1=7.4-2;", "DSN=Orders;UID=sa;Protocol=7.4-1;BoolsAsChar=0;"},
        {"PROVIDER=MSDASQL;Driver=SQLite3;Database=/tmp/a.db;Protocol=x;",
         "DRIVER={SQLite3};Database=/tmp/a.db;Protocol=x;NoCreat=1;"},
        {"PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=/a.db;", "DRIVER={SQLite3};Database=/a.db;NoCreat=1;"},
    };
    for (const auto& [stored, odbc] : cases) {
        EXPECT_EQ(db::OdbcConnectionString(stored, Registered, whole), odbc) << stored;
    }
    EXPECT_EQ(db::OdbcConnectionString("DSN=Orders;Protocol=7.4-2;", Registered),
              "DSN=Orders;Protocol=7.4-2;BoolsAsChar=0;");
}

// The window's connection waits a bounded time for a SQLite file that
// another program holds locked; other drivers are not told.
TEST(ConnectionString, ABusyTimeoutGoesToTheSqliteDriverOnly) {
    const db::OdbcOptions bounded{.BusyTimeoutMilliseconds = 5000};
    const std::pair<const char*, const char*> cases[] = {
        {"PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=/a.db;",
         "DRIVER={SQLite3};Database=/a.db;NoCreat=1;Timeout=5000;"},
        {"PROVIDER=MSDASQL;Driver=SQLite3;Database=/a.db;Timeout=100000;",
         "DRIVER={SQLite3};Database=/a.db;NoCreat=1;Timeout=5000;"},
        {"DSN=Files;", "DSN=Files;NoCreat=1;Timeout=5000;"},
        {"DSN=Orders;", "DSN=Orders;BoolsAsChar=0;"},
        {"PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=/a.db;Timeout=100;",
         "DRIVER={SQLite3};Database=/a.db;NoCreat=1;Timeout=5000;"},
    };
    for (const auto& [stored, odbc] : cases) {
        EXPECT_EQ(db::OdbcConnectionString(stored, Registered, bounded), odbc) << stored;
    }
}

// A database file's Timeout (milliseconds) is the driver's wait for a file
// that another program holds locked.
TEST(ConnectionString, TheFileProvidersTimeoutReachesTheSqliteDriver) {
    const std::pair<const char*, const char*> cases[] = {
        {"PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=/a.db;Timeout=3000;",
         "DRIVER={SQLite3};Database=/a.db;NoCreat=1;Timeout=3000;"},
        {"PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=/a.db;timeout= 250 ;",
         "DRIVER={SQLite3};Database=/a.db;NoCreat=1;Timeout=250;"},
        {"PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=/a.db;Timeout=;",
         "DRIVER={SQLite3};Database=/a.db;NoCreat=1;"},
        {"PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=/a.db;Timeout=0;",
         "DRIVER={SQLite3};Database=/a.db;NoCreat=1;"},
    };
    for (const auto& [stored, odbc] : cases) {
        EXPECT_EQ(db::OdbcConnectionString(stored, Registered), odbc) << stored;
    }
}

INSTANTIATE_TEST_SUITE_P(
    ConnectionString, TranslationTest,
    testing::Values(
        // The ODBC provider passes its keys on, the provider itself left out.
        Translation{"PROVIDER=MSDASQL;DSN=Orders;UID=sa;PWD=secret;Database=orders;",
                    "DSN=Orders;UID=sa;PWD=secret;Database=orders;BoolsAsChar=0;"},
        // An empty user name or password is left out: a data source's own apply.
        Translation{"PROVIDER=MSDASQL;Driver=PostgreSQL Unicode;Server=db1;UID=;PWD=;Database=x;",
                    "DRIVER={PostgreSQL Unicode};Server=db1;Database=x;BoolsAsChar=0;"},
        Translation{"PROVIDER=MSDASQL;DSN=Orders;UID=;PWD=;", "DSN=Orders;BoolsAsChar=0;"},
        Translation{"PROVIDER=MSDASQL;DSN=Orders;UID=ann;PWD=;", "DSN=Orders;UID=ann;BoolsAsChar=0;"},
        // The PostgreSQL driver gives booleans as booleans, whatever the string asks.
        Translation{"PROVIDER=MSDASQL;DSN=Orders;BoolsAsChar=1;", "DSN=Orders;BoolsAsChar=0;"},
        Translation{"PROVIDER=MSDASQL;Driver={PostgreSQL Unicode};Server=db1;",
                    "DRIVER={PostgreSQL Unicode};Server=db1;BoolsAsChar=0;"},
        // A driver name is matched ignoring case and sent as registered.
        Translation{"PROVIDER=MSDASQL;Driver=sqlite3;Database=/tmp/a.db;",
                    "DRIVER={SQLite3};Database=/tmp/a.db;NoCreat=1;"},
        // However the SQLite driver is reached, it makes no file that is not
        // there, whatever the string asks.
        Translation{"PROVIDER=MSDASQL;Driver=SQLite3;Database=/tmp/a.db;NoCreat=0;",
                    "DRIVER={SQLite3};Database=/tmp/a.db;NoCreat=1;"},
        Translation{"DSN=Files;nocreat=0;", "DSN=Files;NoCreat=1;"},
        // No provider means the ODBC provider.
        Translation{"DSN=Orders;", "DSN=Orders;BoolsAsChar=0;"},
        Translation{"DSN=Files;UID=;", "DSN=Files;NoCreat=1;"},
        // The PostgreSQL driver reads braces: a value that needs them gets
        // them, an inner "}" doubled, whatever braces it came with.
        Translation{"PROVIDER=MSDASQL;DSN=Orders;PWD=\"a;b\";", "DSN=Orders;PWD={a;b};BoolsAsChar=0;"},
        Translation{"PROVIDER=MSDASQL;Driver=PostgreSQL Unicode;PWD=\"{x};Debug=1;{y}\";",
                    "DRIVER={PostgreSQL Unicode};PWD={{x}};Debug=1;{y}}};BoolsAsChar=0;"},
        Translation{"PROVIDER=MSDASQL;Driver=PostgreSQL Unicode;UID= padded ;",
                    "DRIVER={PostgreSQL Unicode};UID={ padded };BoolsAsChar=0;"},
        // The bound of a connect goes to the driver as its login timeout,
        // not as a key of its own.
        Translation{"PROVIDER=MSDASQL;DSN=Orders;Connect Timeout=5;", "DSN=Orders;BoolsAsChar=0;"},
        Translation{"PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=/data/a.mdb;Connect Timeout=5;",
                    "DRIVER={SQLite3};Database=/data/a.mdb;NoCreat=1;"},
        // Keys lose the white space around them, line breaks included.
        Translation{"PROVIDER=MSDASQL;\r\n\tDSN=Orders;\nUID =sa;", "DSN=Orders;UID=sa;BoolsAsChar=0;"},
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

// How long a connect may take: the string's Connect Timeout in whole
// seconds (0 for no bound), else 15 seconds; what a connect's messages name.
TEST(ConnectionString, TheConnectTimeoutBoundsTheConnect) {
    EXPECT_EQ(db::ConnectTimeoutSeconds("DSN=Orders;"), 15);
    EXPECT_EQ(db::ConnectTimeoutSeconds("DSN=Orders;connect timeout= 4 ;"), 4);
    EXPECT_EQ(db::ConnectTimeoutSeconds("PROVIDER=SQLOLEDB;Data Source=sql1;Connect Timeout=0;"), 0);
    for (const char* value : {"soon", "-1", "2.5"}) {
        try {
            db::ConnectTimeoutSeconds(std::string("DSN=Orders;Connect Timeout=") + value + ";");
            ADD_FAILURE() << "accepted " << value;
        } catch (const db::DbError& error) {
            EXPECT_EQ(error.Description, std::string("The connection string's Connect Timeout \"") + value +
                                             "\" is not a number of seconds.");
        }
    }
    // The bound of the connect's own statements, in milliseconds, is the
    // server's 32-bit setting; the driver's login timeout would wrap at 2^32.
    EXPECT_EQ(db::ConnectTimeoutSeconds("DSN=Orders;Connect Timeout=2147483;"), 2147483);
    for (const char* value : {"2147484", "4294967296", "4294967297"}) {
        try {
            db::ConnectTimeoutSeconds(std::string("DSN=Orders;Connect Timeout=") + value + ";");
            ADD_FAILURE() << "accepted " << value;
        } catch (const db::DbError& error) {
            EXPECT_EQ(error.Description,
                      std::string("The connection string's Connect Timeout \"") + value +
                          "\" is more than the 2147483 seconds that a connect can be bounded by.");
        }
    }
    EXPECT_EQ(db::ConnectTarget("PROVIDER=MSDASQL;DSN=Orders;Server=db1;"), "Orders");
    EXPECT_EQ(db::ConnectTarget("Driver=PostgreSQL Unicode;Server=db1;Port=5433;"), "db1:5433");
    EXPECT_EQ(db::ConnectTarget("PROVIDER=SQLOLEDB;Data Source=sql1,1433;"), "sql1,1433");
}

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
        Refusal{"PROVIDER=MSDASQL;Driver=SQLite3;Database=x;\nDRIVER=/tmp/evil.so;",
                "The connection string names more than one ODBC driver."},
        Refusal{"PROVIDER=MSDASQL;DSN=Orders;DSN=Files;",
                "The connection string names more than one data source."},
        Refusal{"PROVIDER=MSDASQL;DSN={Orders};", "\"{Orders}\" is not the name of a data source."},
        // Keys that load a library, read settings from a file, write a file or
        // run statements, in any case and with any white space around them.
        Refusal{"PROVIDER=MSDASQL;FILEDSN=/tmp/x.dsn;",
                "The connection string key \"FILEDSN\" is not accepted."},
        Refusal{"PROVIDER=MSDASQL;DSN=Orders;SAVEFILE=/tmp/x.dsn;",
                "The connection string key \"SAVEFILE\" is not accepted."},
        Refusal{"PROVIDER=MSDASQL;DSN=Orders;DMConnAttr=[SQL_ATTR_TRANSLATE_LIB]=/tmp/evil.so;",
                "The connection string key \"DMConnAttr\" is not accepted."},
        Refusal{"PROVIDER=MSDASQL;Driver=SQLite3;Database=x;LoadExt=/tmp/evil.so;",
                "The connection string key \"LoadExt\" is not accepted."},
        Refusal{"PROVIDER=MSDASQL;Driver=SQLite3;Database=x;\r\n loadext =/tmp/evil.so;",
                "The connection string key \"loadext\" is not accepted."},
        Refusal{"PROVIDER=MSDASQL;Driver=SQLite3;Database=x;TraceFile=/tmp/trace;",
                "The connection string key \"TraceFile\" is not accepted."},
        Refusal{"PROVIDER=MSDASQL;DSN=Orders;ConnSettings=DROP TABLE x;",
                "The connection string key \"ConnSettings\" is not accepted."},
        Refusal{"PROVIDER=MSDASQL;DSN=Orders;A6=DROP TABLE x;",
                "The connection string key \"A6\" is not accepted."},
        Refusal{"PROVIDER=MSDASQL;DSN=Orders;Debug=1;",
                "The connection string key \"Debug\" is not accepted."},
        Refusal{"PROVIDER=MSDASQL;DSN=Orders;CommLog=1;Logdir=/tmp;",
                "The connection string key \"CommLog\" is not accepted."},
        Refusal{"PROVIDER=MSDASQL;DSN=Orders;Pqopt={options=-c log_statement=all};",
                "The connection string key \"Pqopt\" is not accepted."},
        Refusal{"PROVIDER=MSDASQL;Driver=FreeTDS;DumpFile=/tmp/dump;",
                "The connection string key \"DumpFile\" is not accepted."},
        Refusal{"PROVIDER=MSDASQL;DSN=Orders;{x}=1;", "The connection string key \"{x}\" is not accepted."},
        // A driver that splits at every ";" (SQLite) gets no value that holds
        // one, nor braces it would take as text.
        Refusal{
            "PROVIDER=MSDASQL;Driver=SQLite3;Database=\"{x};LoadExt=/tmp/evil.so;{y}\";",
            "The value of the connection string key \"Database\" holds \";\", \"{\" or \"}\", which its ODBC "
            "driver does not read as part of one value."},
        Refusal{"PROVIDER=MSDASQL;DSN=Files;UID=\"{x};LoadExt=/tmp/evil.so;{y}\";",
                "The value of the connection string key \"UID\" holds \";\", \"{\" or \"}\", which its ODBC "
                "driver does not read as part of one value."},
        Refusal{
            "PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=\"{x};LoadExt=/tmp/evil.so;{y}\";",
            "The value of the connection string key \"Database\" holds \";\", \"{\" or \"}\", which its ODBC "
            "driver does not read as part of one value."},
        Refusal{
            "PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source={x}.db;",
            "The value of the connection string key \"Database\" holds \";\", \"{\" or \"}\", which its ODBC "
            "driver does not read as part of one value."},
        // A string whose driver is not known is read as by a driver that splits.
        Refusal{"PROVIDER=MSDASQL;DSN=Unknown;PWD=\"a;b\";",
                "The value of the connection string key \"PWD\" holds \";\", \"{\" or \"}\", which its ODBC "
                "driver does not read as part of one value."},
        Refusal{"PROVIDER=SQLOLEDB;Data Source=sql1;UID=sa;PWD=\"a;Database=master\";",
                "The value of the connection string key \"PWD\" holds \";\", \"{\" or \"}\", which its ODBC "
                "driver does not read as part of one value."},
        Refusal{"PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=/a.db;Timeout=3s;",
                "The connection string's Timeout \"3s\" is not a number of milliseconds."},
        Refusal{"PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=/a.db;Timeout=-1;",
                "The connection string's Timeout \"-1\" is not a number of milliseconds."},
        Refusal{"PROVIDER=Microsoft.Jet.OLEDB.4.0;USER ID=Admin;",
                "The connection string names no database file."},
        Refusal{"PROVIDER=MSOLAP;Data Source=x;", "The data provider \"MSOLAP\" is not supported."}));

// An empty DSN would reach the first data source of the user's file, whatever
// the rest of the string names.
TEST(ConnectionString, AnEmptyDataSourceNameIsRefusedHoweverItIsSpelt) {
    for (const char* stored :
         {"PROVIDER=MSDASQL;DSN=;Driver=SQLite3;Database=/missing/new.db;", "PROVIDER=MSDASQL;DSN=;",
          "PROVIDER=MSDASQL;DSN=", "dsn=;Database=new.db;", "PROVIDER=MSDASQL; Dsn\t=\"\";",
          "PROVIDER=MSDASQL;DSN='';Driver={PostgreSQL Unicode};Database=new;",
          "PROVIDER=MSDASQL;Driver=SQLite3;DSN=;Database=/missing/new.db;"}) {
        try {
            db::OdbcConnectionString(stored, Registered);
            ADD_FAILURE() << "accepted " << stored;
        } catch (const db::DbError& error) {
            EXPECT_EQ(error.Description, "The connection string's DSN is empty: it names no data source.")
                << stored;
        }
    }
}

// A data source's Driver that holds a "/" anywhere but first is the name of a
// registered driver, as the driver manager reads it: the layer reads no file
// for it (the driver manager finds no such driver).
TEST(ConnectionString, ADataSourceNamesALibraryOnlyByAPathThatBeginsWithASlash) {
    const db::OdbcSetup setup{.Drivers = {},
                              .DataSources = {{"dotted", "./evil.so", ""},
                                              {"relative", "lib/evil.so", ""},
                                              {"full", "/tmp/evil.so", ""}}};
    EXPECT_FALSE(db::ReachedOdbcDriver("DSN=dotted;", setup).has_value());
    EXPECT_FALSE(db::ReachedOdbcDriver("DSN=relative;", setup).has_value());
    const std::optional<db::OdbcDriver> full = db::ReachedOdbcDriver("DSN=full;", setup);
    ASSERT_TRUE(full.has_value());
    EXPECT_EQ(full->Library, "/tmp/evil.so");
}

TEST(ConnectionString, FileProviderNeedsItsDriverRegistered) {
    EXPECT_THROW(db::OdbcConnectionString("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=/a.db;",
                                          {.Drivers = {{"FreeTDS", "libtdsodbc.so"}}}),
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

namespace {

// The product a stored string reaches decides how generated SQL quotes names.
TEST(DataSourceProduct, FollowsTheProviderOrTheDriverOfTheDsnOrDriver) {
    const std::vector<std::pair<std::string, DatabaseProduct>> cases{
        {"PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=/tmp/a.mdb", DatabaseProduct::SQLite},
        {"PROVIDER=SQLOLEDB;Data Source=server", DatabaseProduct::SqlServer},
        {"PROVIDER=MSDASQL;DSN=Orders", DatabaseProduct::PostgreSQL},
        {"DSN=files", DatabaseProduct::SQLite},
        {"DRIVER={FreeTDS};Server=server", DatabaseProduct::SqlServer},
        {"DRIVER=PostgreSQL Unicode;Server=localhost", DatabaseProduct::PostgreSQL},
        // Of a DRIVER and a DSN, the first one counts, as for the driver manager.
        {"DSN=Orders;DRIVER=SQLite3", DatabaseProduct::PostgreSQL},
        {"DRIVER=SQLite3;DSN=Orders", DatabaseProduct::SQLite},
        // A data source name or driver this machine does not list.
        {"DSN=Elsewhere", DatabaseProduct::Unknown},
        {"DRIVER=Other Driver", DatabaseProduct::Unknown},
        {"", DatabaseProduct::Unknown},
    };
    for (const auto& [connection, product] : cases) {
        EXPECT_EQ(db::DatabaseProductOf(connection, Registered), product) << connection;
    }
}

} // namespace
