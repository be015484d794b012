#include "ChildProcess.h"
#include "ScopedVariable.h"
#include "TestDatabases.h"
#include "db/Connection.h"
#include "db/DbError.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <sys/stat.h>

// The drivers by their registered names: in the run on the machine's own
// driver list, which names their libraries by bare file name, the driver
// manager finds them in its own driver folder. A data source may name a
// library by path; and SQLite database files that are not there.
namespace {

namespace fs = std::filesystem;

using TestDatabases::DataSources;
using TestDatabases::OpenError;

std::string FileText(const fs::path& file) {
    std::ostringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

// The driver manager takes its settings folder from ODBCSYSINI once a
// process: a first case that connected before the tests' own list was chosen
// would leave every later case of its process on the system's list.
TEST(DriverRegistration, TheSqliteDriverTakesTextBeyondAsciiAsWritten) {
    TestDatabases::UseTestDriverConfiguration();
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
    EXPECT_EQ(connection.Catalogue().Tables().back().Name, "Straße");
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

// A data source's Driver that names something other than a library file:
// the driver manager's load of it would fail, wait, or end the process.
TEST(DriverRegistration, ALibraryPathThatTheDriverManagerCouldNotLoadIsRefusedSayingWhy) {
    TestDatabases::TemporaryFolder folder;
    const fs::path fifo = folder.Path() / "fifo.so";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path loop = folder.Path() / "loop.so";
    fs::create_symlink(folder.Path() / "back.so", loop);
    fs::create_symlink(loop, folder.Path() / "back.so");
    const fs::path cut = folder.Path() / "cut.so";
    std::ofstream(cut, std::ios::binary)
        << FileText(HALVEK_SQLITEODBC).substr(0, fs::file_size(HALVEK_SQLITEODBC) / 2);
    int listed = 0;
    for (const auto& [library, what] : std::vector<std::pair<std::string, std::string>>{
             {fifo.string(), "is not a regular file."},
             {"/dev/null", "is not a regular file."},
             {folder.Path().string(), "is not a regular file."},
             {loop.string(), "is a loop of symbolic links."},
             {cut.string(), "is cut short: its loadable segments reach past the end of the file."}}) {
        // A name of its own each: the driver manager keeps the drivers of the
        // data sources it has listed.
        const std::string name = "Odd" + std::to_string(++listed);
        // The connect runs in a child process: were a file let through, the
        // driver manager's load of it would wait without end (a FIFO) or end the
        // process (a file cut short: the loader maps its last page past the end
        // of the file and clears it, which raises SIGBUS).
        const DataSources sources("[" + name + "]\nDriver=" + library + "\nDatabase=/tmp/x.db\n");
        EXPECT_EQ(AnswerFromChild([&] { return OpenError("DSN=" + name + ";"); }),
                  "The ODBC driver \"" + library + "\" cannot be used: its library \"" + library + "\" " +
                      what);
    }
}

// The driver manager would take an empty DSN for the first data source of the
// user's file, and its driver would make the string's file or the source's.
TEST(DriverRegistration, AnEmptyDataSourceNameIsRefusedBeforeAnythingIsMade) {
    TestDatabases::TemporaryFolder folder;
    const fs::path file = folder.Path() / "first.db";
    const fs::path made = folder.Path() / "new.db";
    const DataSources sources("[First]\nDriver=SQLite3\nDatabase=" + file.string() + "\n");
    const fs::path before = fs::current_path();
    fs::current_path(folder.Path());
    for (const std::string& connectionString :
         {"PROVIDER=MSDASQL;DSN=;Driver=SQLite3;Database=" + made.string() + ";", std::string("DSN=;"),
          "PROVIDER=MSDASQL;DSN=;Database=" + made.string() + ";",
          std::string("PROVIDER=MSDASQL;DSN=;Driver={PostgreSQL Unicode};Database=new.db;")}) {
        EXPECT_EQ(OpenError(connectionString),
                  "The connection string's DSN is empty: it names no data source.")
            << connectionString;
    }
    fs::current_path(before);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(made));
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

// As the driver manager reads the user's file: section names lose their
// blanks. A string that names the SQLite driver first and a data source
// takes the data source's file, whatever driver that names; one that names a
// SQLite data source first reaches its driver.
TEST(DriverRegistration, AMissingFileOfADataSourceIsNamedHoweverTheStringReachesIt) {
    TestDatabases::TemporaryFolder folder;
    const fs::path file = folder.Path() / "missing.db";
    const DataSources sources("[ padded ]\nDriver=SQLite3\nDatabase=" + file.string() +
                              "\n[nc0]\nDriver=SQLite3\nDatabase=" + file.string() +
                              "\n[pg0]\nDriver=PostgreSQL Unicode\nDatabase=" + file.string() + "\n");
    for (const std::string connectionString :
         {"DSN=padded;", "Driver=SQLite3;DSN=nc0;", "DSN=nc0;Driver=SQLite3;", "Driver=SQLite3;DSN=pg0;"}) {
        EXPECT_EQ(OpenError(connectionString), "The database file \"" + file.string() + "\" does not exist.")
            << connectionString;
        EXPECT_FALSE(fs::exists(file)) << connectionString;
    }
}

// A data source's Driver that does not begin with "/" names a registered
// driver, never a library: the driver manager finds no driver by that name,
// and nothing is loaded from the working folder.
TEST(DriverRegistration, ADataSourceNamesALibraryOnlyByItsFullPath) {
    TestDatabases::TemporaryFolder folder;
    fs::create_directory(folder.Path() / "lib");
    for (const char* library : {"evil.so", "lib/evil.so"}) {
        fs::copy_file(HALVEK_MARKER_LIBRARY, folder.Path() / library);
    }
    const fs::path marker = folder.Path() / "loaded";
    const ScopedVariable markerFile("HALVEK_MARKER_FILE", marker.c_str());
    const fs::path before = fs::current_path();
    fs::current_path(folder.Path());
    for (const char* library : {"./evil.so", "lib/evil.so", "evil.so"}) {
        const DataSources sources(std::string("[reldsn]\nDriver=") + library + "\nDatabase=x.db\n");
        const std::string error = OpenError("PROVIDER=MSDASQL;DSN=reldsn;");
        EXPECT_NE(error.find("Data source name not found"), std::string::npos) << library << ": " << error;
        EXPECT_FALSE(fs::exists(marker)) << library;
    }
    fs::current_path(before);
}

// The driver manager reads where its settings files are once for a process:
// the cases on settings folders of their own run in a process of their own,
// this program again with HALVEK_TEST_APART set. Its output.
std::string RunApart(const std::string& testName, const std::string& environment) {
    const std::string command = "env HALVEK_TEST_APART=1 " + environment + " " +
                                ShellQuoted(fs::read_symlink("/proc/self/exe").string()) +
                                " --gtest_filter=" + testName + " 2>&1";
    return RunCommand(command).Output;
}

// In the process of its own: the settings folder is HALVEK_TEST_ODBCSYSINI,
// ODBCINI is unset, and HOME is another folder than the user's home. Beside
// the settings folder: "test.db", an empty database, and "loaded", the
// marker library's file.
TEST(SettingsApart, AreReadWhereTheDriverManagerReadsThem) {
    if (std::getenv("HALVEK_TEST_APART") == nullptr) {
        GTEST_SKIP() << "runs in a process of its own";
    }
    TestDatabases::UseTestDriverConfiguration();
    unsetenv("ODBCINI");
    const fs::path root = fs::path(std::getenv("HALVEK_TEST_ODBCSYSINI")).parent_path();
    // The user's file is .odbc.ini in the home folder of the user database,
    // not in HOME: the data source is the system's.
    EXPECT_EQ(OpenError("DSN=ApartFiles;"),
              "The database file \"" + (root / "system.db").string() + "\" does not exist.");
    // A driver's Driver64 comes before its Driver.
    EXPECT_EQ(OpenError("Driver=Split;Database=" + (root / "test.db").string() + ";"), "");
    EXPECT_FALSE(fs::exists(root / "loaded"));
}

// In the process of its own: HOME is a folder of the test's, as yet without
// the user's own driver file. A driver registered there while the process
// runs is reached at the next connect.
TEST(SettingsApart, TheUsersOwnDriverFileIsFollowed) {
    if (std::getenv("HALVEK_TEST_APART") == nullptr) {
        GTEST_SKIP() << "runs in a process of its own";
    }
    TestDatabases::UseTestDriverConfiguration();
    TestDatabases::SqliteDatabase database;
    const std::string connect =
        "PROVIDER=MSDASQL;Driver={Users Own SQLite};Database=" + database.File().string() + ";";
    EXPECT_EQ(OpenError(connect),
              "The ODBC driver \"Users Own SQLite\" is not registered with the driver manager.");
    std::ofstream(fs::path(std::getenv("HOME")) / ".odbcinst.ini")
        << "[Users Own SQLite]\nDriver=" HALVEK_SQLITEODBC "\n";
    EXPECT_EQ(OpenError(connect), "");
}

TEST(DriverRegistration, TheUsersOwnDriverFileIsFollowed) {
    TestDatabases::TemporaryFolder home;
    const std::string output =
        RunApart("SettingsApart.TheUsersOwnDriverFileIsFollowed", "HOME=" + home.Path().string());
    EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
}

TEST(DriverRegistration, SettingsAreReadWhereTheDriverManagerReadsThem) {
    TestDatabases::UseTestDriverConfiguration();
    TestDatabases::TemporaryFolder folder;
    const fs::path settings = folder.Path() / "settings";
    const fs::path home = folder.Path() / "home";
    fs::create_directories(settings);
    fs::create_directories(home);
    std::ofstream(folder.Path() / "test.db").close();
    std::ofstream(settings / "odbcinst.ini")
        << FileText(fs::path(std::getenv("ODBCSYSINI")) / "odbcinst.ini")
        << "\n[Split]\nDriver64=" HALVEK_SQLITEODBC "\nDriver=" HALVEK_MARKER_LIBRARY "\n";
    const std::string source = "[ApartFiles]\nDriver=SQLite3\nDatabase=";
    std::ofstream(settings / "odbc.ini") << source << (folder.Path() / "system.db").string() << "\n";
    std::ofstream(home / ".odbc.ini") << source << (folder.Path() / "home.db").string() << "\n";
    const std::string output =
        RunApart("SettingsApart.AreReadWhereTheDriverManagerReadsThem",
                 "HALVEK_TEST_ODBCSYSINI=" + settings.string() + " HOME=" + home.string() +
                     " HALVEK_MARKER_FILE=" + (folder.Path() / "loaded").string());
    EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
}

// The lines of a data source on the tests' server, but for its driver.
std::string ServerKeys() {
    return "Servername=" + TestDatabases::PostgresServerValue("Server") +
           "\nPort=" + TestDatabases::PostgresServerValue("Port") +
           "\nDatabase=" + TestDatabases::PostgresServerValue("Database") + "\n";
}

// By the library's path everywhere, and by the name the machine's own list
// gives it in the run on that list.
TEST(DriverRegistration, PostgresAnsiDriverIsRefusedNamingTheUnicodeDriver) {
    const std::string server = ServerKeys();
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

// A library of a name of its own that loads PostgreSQL's driver and lends it
// its entry points is not known as that driver, whose guards the connect
// lacks: the connection is refused once the driver says what it reached.
// Without wide entry points of its own, it is not taken for PostgreSQL's ANSI
// driver either.
TEST(DriverRegistration, ALibraryOfAnotherNameThatLendsPostgresDriverIsRefused) {
    const std::string login = ";UID=" + TestDatabases::PostgresServerValue("UID") + ";";
    const DataSources sources("[WideShim]\nDriver=" HALVEK_PG_SHIM "\n" + ServerKeys() +
                              "[NarrowShim]\nDriver=" HALVEK_PG_SHIM_NARROW "\n" + ServerKeys());
    const std::string wide = OpenError("DSN=WideShim" + login);
    EXPECT_NE(wide.find("reached PostgreSQL, but its library \"" HALVEK_PG_SHIM
                        "\" is not known as PostgreSQL's driver"),
              std::string::npos)
        << wide;
    const std::string narrow = OpenError("DSN=NarrowShim" + login);
    EXPECT_NE(narrow.find("reaches PostgreSQL through the library \"" HALVEK_PG_SHIM_NARROW
                          "\", which defines no wide entry points"),
              std::string::npos)
        << narrow;
    EXPECT_NE(narrow.find("connect through the Unicode driver \"PostgreSQL Unicode\""), std::string::npos)
        << narrow;
}

} // namespace
