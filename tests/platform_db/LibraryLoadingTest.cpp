#include "ScopedVariable.h"
#include "TestDatabases.h"
#include "db/Connection.h"
#include "db/DbError.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>

// Connection strings that would have the driver manager or a driver load a
// library of the string's choosing. Each must be refused before anything is
// loaded: the marker library writes a file when it is loaded.
namespace {

namespace fs = std::filesystem;

std::string Replaced(std::string text, const std::string& placeholder, const std::string& value) {
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
    }
    return text;
}

class LibraryLoadingTest : public testing::TestWithParam<const char*> {
protected:
    LibraryLoadingTest() : marker_(folder_.Path() / "loaded") {
        setenv("HALVEK_MARKER_FILE", marker_.c_str(), 1);
    }
    ~LibraryLoadingTest() override { unsetenv("HALVEK_MARKER_FILE"); }

    // {LIB} stands for the marker library, {DB} for an existing database file.
    std::string Hostile() const {
        return Replaced(Replaced(GetParam(), "{LIB}", HALVEK_MARKER_LIBRARY), "{DB}",
                        database_.File().string());
    }

    TestDatabases::TemporaryFolder folder_;
    TestDatabases::SqliteDatabase database_;
    fs::path marker_;
};

TEST(LibraryLoading, TheMarkerShowsALoadedLibrary) {
    TestDatabases::TemporaryFolder folder;
    const fs::path marker = folder.Path() / "loaded";
    const ScopedVariable markerFile("HALVEK_MARKER_FILE", marker.c_str());
    void* library = dlopen(HALVEK_MARKER_LIBRARY, RTLD_NOW);
    ASSERT_NE(library, nullptr);
    dlclose(library);
    EXPECT_TRUE(fs::exists(marker));
}

TEST_P(LibraryLoadingTest, IsRefusedAndLoadsNothing) {
    const fs::path before = fs::current_path();
    db::Connection connection;
    try {
        connection.Open(Hostile());
        ADD_FAILURE() << "opened " << Hostile();
    } catch (const db::DbError& error) {
        SCOPED_TRACE(error.Description);
    }
    EXPECT_FALSE(fs::exists(marker_)) << Hostile();
    // Nor does a file provider create a file named after a piece of the value.
    EXPECT_FALSE(fs::exists(before / "{x}"));
}

INSTANTIATE_TEST_SUITE_P(
    ConnectionStrings, LibraryLoadingTest,
    testing::Values("PROVIDER=MSDASQL;Driver={LIB};", "PROVIDER=MSDASQL;Driver={{LIB}};Database={DB};",
                    "PROVIDER=MSDASQL;Driver=SQLite3;Database=\"{x};DRIVER={LIB};{y}\";",
                    "PROVIDER=MSDASQL;Driver=SQLite3;Database={DB};UID=\"{x};LoadExt={LIB};{y}\";",
                    "PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=\"{x};LoadExt={LIB};{y}\";",
                    "PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=\"{DB};LoadExt={LIB}\";",
                    "PROVIDER=MSDASQL;Driver=SQLite3;Database={DB};\nDRIVER={LIB};",
                    "PROVIDER=MSDASQL;Driver=SQLite3;Database={DB};\r\n\tLoadExt={LIB};",
                    "PROVIDER=MSDASQL;Driver=SQLite3;Database={DB};LoadExt ={LIB};",
                    "PROVIDER=MSDASQL;Driver=SQLite3;Database={DB};loadext={LIB};",
                    "PROVIDER=MSDASQL;FILEDSN={LIB};",
                    // The PostgreSQL driver takes the value whole, in braces the
                    // driver manager reads as one value; no server answers.
                    "PROVIDER=MSDASQL;Driver=PostgreSQL Unicode;Server=127.0.0.1;Port=1;"
                    "Database=\"x}};DRIVER={LIB};{\";",
                    "PROVIDER=MSDASQL;Driver=PostgreSQL Unicode;Server=127.0.0.1;Port=1;"
                    "Database=\"{x};DRIVER={LIB};{y}\";"));

// The PostgreSQL driver reads braces as ODBC defines them, so a value that
// holds a whole further pair stays one value: no statement of its own runs.
TEST(ConnectionStringValues, CarryNoStatementsToThePostgreSQLDriver) {
    TestDatabases::PostgresDatabase database;
    for (const char* value : {"x}};ConnSettings=CREATE TABLE smuggled (a int);{",
                              "{x};ConnSettings=CREATE TABLE smuggled (a int);{y}"}) {
        db::Connection connection;
        connection.Open(database.ConnectionString() + "Description=\"" + value + "\";");
        EXPECT_EQ(connection.Query("SELECT to_regclass('smuggled') IS NULL").Row(0).at(0), db::DbValue("1"));
    }
}

} // namespace
