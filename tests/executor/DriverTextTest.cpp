#include "CSProcess.h"
#include "ExecutorDatabase.h"
#include "db/ConnectionString.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

// The SQLite driver has no wide entry points: text sent to it wide reaches it
// as the low byte of each character, so "Ŭ" (U+016C) arrives as "l", "Ŵ" as
// "t" and "ħ" (U+0127) as "'", past every check the executor made on the text
// it was given. Each text here must reach the database as written, by the
// file provider and by the driver's name, whichever way the driver list names
// the driver's library (these cases also run on the machine's own list, where
// the packages name it by bare file name).
namespace {

namespace fs = std::filesystem;
using TestDatabases::Kind;

// The provider's string for the file, or the same file reached by Driver=.
enum class Reach { FileProvider, DriverName };

void PrintTo(Reach reach, std::ostream* out) {
    *out << (reach == Reach::FileProvider ? "FileProvider" : "DriverName");
}

class DriverText : public testing::TestWithParam<Reach> {
protected:
    DriverText() : marker(folder.Path() / "loaded") {
        setenv("HALVEK_MARKER_FILE", marker.c_str(), 1);
        database.Execute("CREATE TABLE T (\"ID\" INTEGER PRIMARY KEY, \"v\" VARCHAR(40))");
        database.Execute("INSERT INTO T VALUES (1, 'a')");
        database.Execute("CREATE TABLE \"Straße\" (\"ID\" INTEGER PRIMARY KEY, \"Größe\" VARCHAR(40))");
    }
    ~DriverText() override { unsetenv("HALVEK_MARKER_FILE"); }

    std::string Connection() const {
        if (GetParam() == Reach::FileProvider) {
            return database.ConnectionString();
        }
        for (const db::ConnectionPair& pair : db::ParseConnectionString(database.ConnectionString())) {
            if (pair.Key == "Data Source") {
                return "PROVIDER=MSDASQL;Driver=SQLite3;Database=" + pair.Value + ";";
            }
        }
        return {};
    }

    // The connection and the row's texts hold no character that XML would
    // have to escape in an attribute.
    std::string Modify(const std::string& operation, const std::string& row) {
        return process.ExecuteDirectives("<JOVCP CON=\"" + Connection() + "\" OP=\"" + operation +
                                         "\"><Mods>" + row + "</Mods></JOVCP>");
    }

    std::shared_ptr<JOVCS::Recordset> Retrieve(const std::string& sql) {
        number = 0;
        description.clear();
        return process.Retrieve(Connection(), sql, number, description);
    }

    static std::string LoadExtension() {
        return "Ŭoad_extension('" + std::string(HALVEK_MARKER_LIBRARY) + "')";
    }

    TestDatabases::TemporaryFolder folder;
    ExecutorDatabase database{Kind::SQLite};
    fs::path marker;
    JOVCS::CSProcess process;
    std::int32_t number = 0;
    std::string description;
};

// A name that is not a function of the database's stays that name, and the
// driver's error says it as the driver wrote it, not double-encoded.
TEST_P(DriverText, AFunctionNameReachesTheDriverAsWritten) {
    const std::pair<std::string, std::string> cases[] = {
        {"SELECT " + LoadExtension(), "no such function: Ŭoad_extension"},
        {"SELECT fts3_Ŵokenizer('simple')", "no such function: fts3_Ŵokenizer"},
    };
    for (const auto& [sql, error] : cases) {
        EXPECT_EQ(Retrieve(sql), nullptr) << sql;
        EXPECT_NE(description.find(error), std::string::npos) << description;
    }
    EXPECT_FALSE(fs::exists(marker));
}

TEST_P(DriverText, AModificationQueryOrADeleteConditionLoadsNoLibrary) {
    const std::string reply = Modify("Update", "<Row Table=\"T\" Operation=\"U\" Query=\"" + LoadExtension() +
                                                   " IS NULL\"><Fields><P0 F=\"v\" V=\"b\"/></Fields></Row>");
    EXPECT_TRUE(reply.starts_with("<ERROR>")) << reply;
    EXPECT_FALSE(process.Delete(Connection(), "SELECT * FROM T a WHERE " + LoadExtension() + " IS NULL",
                                number, description));
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_EQ(database.Rows("SELECT \"ID\", \"v\" FROM T"), std::vector<std::string>{"1|a"});
}

// "ħ" inside a literal stays inside it: the condition finds no row.
TEST_P(DriverText, ACharacterBeyondAsciiEndsNoLiteral) {
    EXPECT_FALSE(process.Delete(Connection(),
                                "SELECT * FROM T a WHERE a.ID = 99 AND a.v = 'xħ OR 1=1 OR a.v = ħ'", number,
                                description))
        << description;
    EXPECT_EQ(number, 0) << description;
    EXPECT_EQ(database.Rows("SELECT \"ID\", \"v\" FROM T"), std::vector<std::string>{"1|a"});
}

// A table, a column and a value beyond ASCII are added, read, found by a
// condition and changed.
TEST_P(DriverText, NamesAndLiteralsBeyondAsciiReachTheirTable) {
    const std::string added = Modify("AddNew", "<Row Table=\"Straße\"><Fields><P0 F=\"ID\" V=\"1\"/>"
                                               "<P1 F=\"Größe\" V=\"Ökonom\"/></Fields></Row>");
    EXPECT_FALSE(added.starts_with("<ERROR>")) << added;
    const std::shared_ptr<JOVCS::Recordset> rows = Retrieve("SELECT * FROM \"Straße\"");
    ASSERT_NE(rows, nullptr) << description;
    ASSERT_EQ(rows->RecordCount(), 1U);
    EXPECT_EQ(rows->Value(0, 1), "Ökonom");
    const std::string changed =
        Modify("Update", "<Row Table=\"Straße\" Operation=\"U\" Query=\"a.&quot;Größe&quot; LIKE 'Ö%'\">"
                         "<Fields><P0 F=\"Größe\" V=\"Ökonomie\"/></Fields></Row>");
    EXPECT_FALSE(changed.starts_with("<ERROR>")) << changed;
    EXPECT_EQ(database.Rows("SELECT \"ID\", \"Größe\" FROM \"Straße\""),
              std::vector<std::string>{"1|Ökonomie"});
}

INSTANTIATE_TEST_SUITE_P(Reaches, DriverText, testing::Values(Reach::FileProvider, Reach::DriverName));

// A call on a database file that is not there makes none.
TEST(MissingDatabaseFile, IsAnErrorNamingTheFile) {
    TestDatabases::TemporaryFolder folder;
    const fs::path file = folder.Path() / "missing.db";
    JOVCS::CSProcess process;
    std::int32_t number = 0;
    std::string description;
    for (const std::string& connection :
         {"PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=" + file.string() + ";",
          "PROVIDER=MSDASQL;Driver=SQLite3;Database=" + file.string() + ";"}) {
        EXPECT_EQ(process.Retrieve(connection, "SELECT 1", number, description), nullptr) << connection;
        EXPECT_NE(description.find("The database file \"" + file.string() + "\" does not exist."),
                  std::string::npos)
            << description;
        EXPECT_FALSE(fs::exists(file)) << connection;
    }
}

} // namespace
