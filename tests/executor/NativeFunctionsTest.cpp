#include "CSProcess.h"
#include "ErrorInformation.h"
#include "ExecutorDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>

// SQLite's fts3_tokenizer hands out the address of a tokenizer's code and,
// given a second argument, takes any number as one, which a later FTS3 write
// runs; the SQLite driver's blob_import and blob_export read and write any
// file. The executor refuses every text that names them before the database
// sees it: on PostgreSQL, which has none of them, the error is the executor's
// refusal and not the server's unknown function.
namespace {

namespace fs = std::filesystem;
using TestDatabases::Kind;

class NativeFunctionsTest : public testing::TestWithParam<Kind> {
protected:
    NativeFunctionsTest() : database(GetParam()), written(folder.Path() / "written") {
        database.Execute("CREATE TABLE \"Orders\" (\"ID\" INTEGER PRIMARY KEY, \"Customer\" VARCHAR(20))");
        database.Execute("INSERT INTO \"Orders\" VALUES (1, 'Ann')");
    }

    std::vector<std::string> Conditions() const {
        return {"fts3_tokenizer('simple') IS NULL", "FTS3_TOKENIZER('simple', x'4141414141414141') IS NULL",
                "blob_export(x'41', '" + written.string() + "') IS NULL",
                "blob_import('" + written.string() + "') IS NULL"};
    }

    void ExpectRefused(std::int32_t refused, const std::string& condition) {
        EXPECT_EQ(refused, JOVCS::ExecutorErrors::RefusedSql) << condition;
        EXPECT_NE(description.find("SQL text must be one statement"), std::string::npos) << description;
        description.clear();
        number = 0;
    }

    TestDatabases::TemporaryFolder folder;
    ExecutorDatabase database;
    fs::path written;
    JOVCS::CSProcess process;
    std::int32_t number = 0;
    std::string description;
};

TEST_P(NativeFunctionsTest, EveryQueryNamingOneIsRefusedBeforeTheDatabaseSeesIt) {
    const std::string refusedNumber =
        "<Number>" + std::to_string(JOVCS::ExecutorErrors::RefusedSql) + "</Number>";
    for (const std::string& condition : Conditions()) {
        EXPECT_EQ(process.Retrieve(database.ConnectionString(), "SELECT * FROM \"Orders\" WHERE " + condition,
                                   number, description),
                  nullptr);
        ExpectRefused(number, condition);
        EXPECT_FALSE(process.Delete(database.ConnectionString(),
                                    "SELECT * FROM \"Orders\" a WHERE " + condition, number, description));
        ExpectRefused(number, condition);
        const std::string reply = process.ExecuteDirectives(
            "<JOVCP CON=\"" + database.ConnectionString() +
            "\" OP=\"Update\"><Mods><Order Table=\"Orders\" Operation=\"D\" Query=\"" + condition +
            "\"/></Mods></JOVCP>");
        EXPECT_TRUE(reply.starts_with("<ERROR>")) << reply;
        EXPECT_NE(reply.find(refusedNumber), std::string::npos) << reply;
    }
    EXPECT_FALSE(fs::exists(written));
    EXPECT_EQ(database.Rows("SELECT \"Customer\" FROM \"Orders\""), std::vector<std::string>{"Ann"});
}

INSTANTIATE_TEST_SUITE_P(Executor, NativeFunctionsTest, testing::Values(Kind::SQLite, Kind::PostgreSQL));

// What the refusal keeps from a query: the SQLite driver itself runs them.
TEST(NativeFunctionsOfSqlite, TheDriverHandsOutACodeAddressAndWritesFiles) {
    const TestDatabases::TemporaryFolder folder;
    ExecutorDatabase database(Kind::SQLite);
    EXPECT_EQ(database.Rows("SELECT typeof(fts3_tokenizer('simple')), length(fts3_tokenizer('simple'))"),
              std::vector<std::string>{"blob|8"});
    const fs::path written = folder.Path() / "written";
    database.Rows("SELECT blob_export(x'41', '" + written.string() + "')");
    EXPECT_TRUE(fs::exists(written));
}

} // namespace
