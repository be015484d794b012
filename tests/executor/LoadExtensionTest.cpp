#include "CSProcess.h"
#include "ExecutorDatabase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

// The SQLite driver leaves extension loading on, and no connection-string key
// turns it off: load_extension in a query loads any library. The executor
// refuses every text that names it; the marker library writes a file when it
// is loaded.
namespace {

namespace fs = std::filesystem;
using TestDatabases::Kind;

class LoadExtensionTest : public testing::Test {
protected:
    LoadExtensionTest() : database(Kind::SQLite), marker(folder.Path() / "loaded") {
        setenv("HALVEK_MARKER_FILE", marker.c_str(), 1);
        database.Execute("CREATE TABLE Orders (\"ID\" INTEGER PRIMARY KEY, \"Customer\" VARCHAR(20))");
        database.Execute("INSERT INTO Orders VALUES (1, 'Ann')");
    }
    ~LoadExtensionTest() override { unsetenv("HALVEK_MARKER_FILE"); }

    static std::string Condition() {
        return "load_extension('" + std::string(HALVEK_MARKER_LIBRARY) + "') IS NULL";
    }

    TestDatabases::TemporaryFolder folder;
    ExecutorDatabase database;
    fs::path marker;
    JOVCS::CSProcess process;
    std::int32_t number = 0;
    std::string description;
};

TEST_F(LoadExtensionTest, TheDriverWouldLoadTheLibrary) {
    EXPECT_ANY_THROW(database.Rows("SELECT " + Condition()));
    EXPECT_TRUE(fs::exists(marker));
}

TEST_F(LoadExtensionTest, AQueryConditionCannotLoadALibrary) {
    const std::string reply =
        process.ExecuteDirectives("<JOVCP CON=\"" + database.ConnectionString() +
                                  "\" OP=\"Update\"><Mods><Order Table=\"Orders\" Operation=\"D\" Query=\"" +
                                  Condition() + "\"/></Mods></JOVCP>");
    EXPECT_TRUE(reply.starts_with("<ERROR>")) << reply;
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_EQ(database.Rows("SELECT \"Customer\" FROM Orders"), std::vector<std::string>{"Ann"});
}

TEST_F(LoadExtensionTest, DeleteAndRetrieveCannotLoadALibrary) {
    EXPECT_FALSE(process.Delete(database.ConnectionString(), "SELECT * FROM Orders a WHERE " + Condition(),
                                number, description));
    EXPECT_EQ(process.Retrieve(database.ConnectionString(), "SELECT * FROM Orders WHERE " + Condition(),
                               number, description),
              nullptr);
    EXPECT_EQ(process.Retrieve(database.ConnectionString(),
                               "SELECT LOAD_EXTENSION('" + std::string(HALVEK_MARKER_LIBRARY) + "')", number,
                               description),
              nullptr);
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_EQ(database.Rows("SELECT \"Customer\" FROM Orders"), std::vector<std::string>{"Ann"});
}

} // namespace
