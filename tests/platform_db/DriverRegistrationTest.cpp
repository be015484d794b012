#include "TestDatabases.h"
#include "db/Connection.h"
#include "db/DbError.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

// The drivers by their registered names: in the run on the machine's own
// driver list, which names their libraries by bare file name, the driver
// manager finds them in its own driver folder. A data source may name a
// library by path; and SQLite database files that are not there.
namespace {

namespace fs = std::filesystem;

// The data sources of the test's own while it lives; the earlier ones are
// read again afterwards.
class DataSources {
public:
    explicit DataSources(const std::string& text) {
        TestDatabases::UseTestDriverConfiguration();
        std::ofstream(folder_.Path() / "odbc.ini") << text;
        const char* now = std::getenv("ODBCINI");
        previous_ = now == nullptr ? "" : now;
        setenv("ODBCINI", (folder_.Path() / "odbc.ini").c_str(), 1);
    }
    ~DataSources() { setenv("ODBCINI", previous_.c_str(), 1); }
    DataSources(const DataSources&) = delete;
    DataSources& operator=(const DataSources&) = delete;

private:
    TestDatabases::TemporaryFolder folder_;
    std::string previous_;
};

// The DbError that opening the string raises; empty when it opens.
std::string OpenError(const std::string& connectionString) {
    db::Connection connection;
    try {
        connection.Open(connectionString);
    } catch (const db::DbError& error) {
        return error.Description;
    }
    return {};
}

TEST(DriverRegistration, TheSqliteDriverTakesTextBeyondAsciiAsWritten) {
    TestDatabases::TemporaryFolder folder;
    const fs::path file = folder.Path() / "Größe.db";
    std::ofstream(file).close();
    db::Connection connection;
    connection.Open("PROVIDER=MSDASQL;Driver=SQLite3;Database=" + file.string() + ";");
    connection.Execute("CREATE TABLE \"Straße\" (\"Größe\" TEXT)");
    connection.Execute("INSERT INTO \"Straße\" VALUES ('Ökonom''ħ')");
    const db::Recordset rows = connection.Query("SELECT \"Größe\", length(\"Größe\") FROM \"Straße\"");
    ASSERT_EQ(rows.RecordCount(), 1U);
    EXPECT_EQ(rows.Row(0).at(0), db::DbValue("Ökonom'ħ"));
    EXPECT_EQ(rows.Row(0).at(1), db::DbValue("8"));
    EXPECT_EQ(connection.Tables().back().Name, "Straße");
    try {
        connection.Query("SELECT Ŭoad_extension('x')");
        ADD_FAILURE() << "the query ran";
    } catch (const db::DbError& error) {
        EXPECT_NE(error.Description.find("no such function: Ŭoad_extension"), std::string::npos)
            << error.Description;
    }
}

TEST(DriverRegistration, ALibraryFoundNowhereRefusesTheConnectionNamingTheDriver) {
    TestDatabases::TemporaryFolder folder;
    const std::string library = (folder.Path() / "libnosuchdriverodbc.so").string();
    const DataSources sources("[Lost]\nDriver=" + library + "\nDatabase=/tmp/x.db\n");
    const std::string error = OpenError("DSN=Lost;");
    EXPECT_NE(error.find("The ODBC driver \"" + library + "\" cannot be used"), std::string::npos) << error;
}

// Every way of reaching the SQLite driver, by its registered name and by the
// bare file name of its library.
TEST(DriverRegistration, AMissingDatabaseFileIsAnErrorNamingItAndNoFileIsMade) {
    TestDatabases::TemporaryFolder folder;
    const fs::path file = folder.Path() / "missing.db";
    const DataSources sources("[Orders]\nDriver=SQLite3\nDatabase=" + file.string() + "\n");
    for (const std::string& connectionString :
         {"PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=" + file.string() + ";",
          "PROVIDER=MSDASQL;Driver=SQLite3;Database=" + file.string() + ";", std::string("DSN=Orders;"),
          "DSN=Orders;Database=" + file.string() + ";"}) {
        EXPECT_EQ(OpenError(connectionString), "The database file \"" + file.string() + "\" does not exist.")
            << connectionString;
        EXPECT_FALSE(fs::exists(file)) << connectionString;
    }
}

// By the library's path everywhere, and by the name the machine's own list
// gives it in the run on that list.
TEST(DriverRegistration, PostgresAnsiDriverIsRefusedNamingTheUnicodeDriver) {
    const std::string server = "Servername=" + TestDatabases::PostgresServerValue("Server") +
                               "\nPort=" + TestDatabases::PostgresServerValue("Port") +
                               "\nDatabase=" + TestDatabases::PostgresServerValue("Database") + "\n";
    const DataSources sources("[Ansi]\nDriver=" HALVEK_PSQLODBCA "\n" + server);
    std::vector<std::string> connectionStrings{"DSN=Ansi;UID=" + TestDatabases::PostgresServerValue("UID") +
                                               ";"};
    if (const char* stock = std::getenv("HALVEK_TEST_ODBCSYSINI"); stock != nullptr && *stock != '\0') {
        connectionStrings.push_back(TestDatabases::WithConnectionKey(
            TestDatabases::PostgresServerConnectionString(), "Driver", "PostgreSQL ANSI"));
    }
    for (const std::string& connectionString : connectionStrings) {
        const std::string error = OpenError(connectionString);
        EXPECT_NE(error.find("connect through the Unicode driver \"PostgreSQL Unicode\""), std::string::npos)
            << connectionString << ": " << error;
    }
}

} // namespace
