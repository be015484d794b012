/*
 * Tests the executor's Delete and Retrieve against SQLite and against PostgreSQL. Each test starts
 * from a People table holding Ann and three Bobs, and calls through fixture helpers that share one
 * number and one description out-parameter. Those start as 42 and "as passed", so a test can tell
 * whether a call wrote them. Failures are checked through the six-line error text, or through the
 * RefusedSql number for queries the executor turns down. One test outside the suite points both
 * calls at an unreachable database.
 */
#include "CSProcess.h"
#include "ErrorInformation.h"
#include "ExecutorDatabase.h"
#include "RecordingObjectContext.h"

#include <gtest/gtest.h>

namespace {

using TestDatabases::Kind;

class DeleteRetrieveTest : public testing::TestWithParam<Kind> {
protected:
    // The three identical Bobs let a Delete show that it removes one matching row rather than all
    // of them.
    DeleteRetrieveTest() : database(GetParam()) {
        database.Execute("CREATE TABLE \"People\" (\"ID\" " + database.IdentityColumnType() +
                         ", \"Name\" VARCHAR(20))");
        for (const char* name : {"Ann", "Bob", "Bob", "Bob"}) {
            database.Execute("INSERT INTO \"People\" (\"Name\") VALUES ('" + std::string(name) + "')");
        }
    }

    std::vector<std::string> People() {
        return database.Rows("SELECT \"Name\" FROM \"People\" ORDER BY \"ID\"");
    }
    bool Delete(const std::string& query) {
        return process.Delete(database.ConnectionString(), query, number, description);
    }
    std::shared_ptr<JOVCS::Recordset> Retrieve(const std::string& query) {
        return process.Retrieve(database.ConnectionString(), query, number, description);
    }
    // The six lines of a failure, without a line break after the last (the
    // driver's description may hold line breaks of its own).
    void ExpectErrorText() const {
        EXPECT_NE(number, 0);
        // The tail check starts at this separator, so the driver's own description before it may
        // hold any text or line breaks.
        const std::size_t source = description.find("\r\nError Source: ");
        EXPECT_TRUE(description.starts_with("Error Description: ")) << description;
        ASSERT_NE(source, std::string::npos) << description;
        // The last line ends with the same number that was written to the out-parameter, with no
        // line break after it.
        EXPECT_TRUE(description.substr(source).ends_with(
            "\r\nError Help File: \r\nError HelpContext: 0\r\nError Last Dll Error: 0\r\nError Number: " +
            std::to_string(number)))
            << description;
    }

    ExecutorDatabase database;
    JOVCS::CSProcess process;
    // These sentinel values prove whether a call wrote the out-parameters: success and finding
    // nothing must leave them as they are.
    std::int32_t number = 42;
    std::string description = "as passed";
};

TEST_P(DeleteRetrieveTest, DeleteRemovesOnlyTheFirstRowFoundAndKeepsTheChange) {
    EXPECT_TRUE(Delete("SELECT * FROM \"People\" a WHERE a.\"Name\" = 'Bob'"));
    EXPECT_EQ(People(), (std::vector<std::string>{"Ann", "Bob", "Bob"}));
    EXPECT_EQ(number, 42);
    EXPECT_EQ(description, "as passed");
}

TEST_P(DeleteRetrieveTest, DeleteFindingNothingLeavesTheOutParametersAsPassed) {
    EXPECT_FALSE(Delete("SELECT * FROM \"People\" a WHERE a.\"Name\" = 'Cy'"));
    EXPECT_EQ(number, 42);
    EXPECT_EQ(description, "as passed");
    EXPECT_EQ(People().size(), 4u);
}

TEST_P(DeleteRetrieveTest, MalformedQueriesFillTheSixLineErrorText) {
    EXPECT_FALSE(Delete("SELECT * FROM \"People\" a WHERE a.\"Name\" ="));
    ExpectErrorText();
    // Resetting the number makes the second ExpectErrorText prove that Retrieve set it, not that
    // the failed Delete left it behind.
    number = 0;
    EXPECT_EQ(Retrieve("SELECT * FROM \"People\" WHERE"), nullptr);
    ExpectErrorText();
}

TEST_P(DeleteRetrieveTest, HostileQueriesAreRefusedWithNothingChanged) {
    // The three queries are a second statement after the query, an always-true condition with the
    // rest commented out, and a bare DELETE instead of a SELECT.
    for (const std::string query : {"SELECT * FROM \"People\" a WHERE a.\"ID\" = 1; DELETE FROM \"People\"",
                                    "SELECT * FROM \"People\" a WHERE a.\"ID\" = 1 OR 1=1 --",
                                    "DELETE FROM \"People\" WHERE \"ID\" > 0"}) {
        number = 0;
        EXPECT_FALSE(Delete(query)) << query;
        EXPECT_EQ(number, JOVCS::ExecutorErrors::RefusedSql) << query;
    }
    number = 0;
    EXPECT_EQ(Retrieve("SELECT * FROM \"People\"; DELETE FROM \"People\""), nullptr);
    EXPECT_EQ(number, JOVCS::ExecutorErrors::RefusedSql);
    // After all four refusals, every row is still there.
    EXPECT_EQ(People().size(), 4u);
}

TEST_P(DeleteRetrieveTest, RetrieveGivesEveryRowInARecordsetThatOutlivesTheExecutor) {
    std::shared_ptr<JOVCS::Recordset> rows;
    {
        // The executor goes out of scope before the recordset is read, so the rows must not depend
        // on it.
        JOVCS::CSProcess executor;
        rows = executor.Retrieve(database.ConnectionString(),
                                 "SELECT a.\"Name\" FROM \"People\" a WHERE a.\"Name\" = 'Bob'", number,
                                 description);
    }
    ASSERT_NE(rows, nullptr) << description;
    EXPECT_EQ(rows->RecordCount(), 3u);
    EXPECT_EQ(rows->Get(0, "Name"), JOVCS::FieldValue("Bob"));
    EXPECT_EQ(number, 42);
}

TEST_P(DeleteRetrieveTest, RetrieveFindingNothingGivesAnOpenEmptyRecordset) {
    const std::shared_ptr<JOVCS::Recordset> rows = Retrieve("SELECT * FROM \"People\" WHERE \"ID\" = 0");
    ASSERT_NE(rows, nullptr);
    EXPECT_TRUE(rows->IsOpen());
    EXPECT_EQ(rows->RecordCount(), 0u);
    EXPECT_EQ(description, "as passed");
}

TEST_P(DeleteRetrieveTest, NeitherCastsAVote) {
    auto context = std::make_shared<RecordingObjectContext>();
    process.Activate(context);
    EXPECT_TRUE(Delete("SELECT * FROM \"People\" a WHERE a.\"Name\" = 'Ann'"));
    EXPECT_FALSE(Delete("SELECT * FROM \"People\" a WHERE a.\"Nope\" = 1"));
    EXPECT_NE(Retrieve("SELECT * FROM \"People\""), nullptr);
    // The recorded calls are exactly one connection creation per call, even for the failed Delete,
    // with nothing else recorded.
    EXPECT_EQ(context->Calls, std::vector<std::string>(3, "CreateInstance ADODB.Connection"));
}

INSTANTIATE_TEST_SUITE_P(Databases, DeleteRetrieveTest, testing::Values(Kind::SQLite, Kind::PostgreSQL),
                         testing::PrintToStringParamName());

TEST(DeleteRetrieve, AnUnreachableDatabaseFillsTheErrorText) {
    TestDatabases::UseTestDriverConfiguration();
    JOVCS::CSProcess process;
    std::int32_t number = 0;
    std::string description;
    // The database file's folder does not exist, so both calls fail before any query runs.
    const std::string missing = "PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=/nonexistent/x.mdb;";
    EXPECT_EQ(process.Retrieve(missing, "SELECT 1", number, description), nullptr);
    EXPECT_NE(number, 0);
    // Only the first line of the error text is checked here, since the driver's message for a
    // missing file is not fixed.
    EXPECT_TRUE(description.starts_with("Error Description: ")) << description;
    number = 0;
    EXPECT_FALSE(process.Delete(missing, "SELECT * FROM t a WHERE a.x = 1", number, description));
    EXPECT_NE(number, 0);
}

} // namespace
