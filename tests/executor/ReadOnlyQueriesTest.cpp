#include "CSProcess.h"
#include "ErrorInformation.h"
#include "ExecutorDatabase.h"
#include "RecordingObjectContext.h"

#include <gtest/gtest.h>

#include <filesystem>

// A Retrieve reads and a Delete only finds its row by reading: texts that
// would write a file, change a setting, make a table or run a program are
// refused by their first word, and what a reading statement could still
// change the database itself forbids. The test connection is a superuser on
// PostgreSQL, so the refusal here is the executor's and not the role's.
namespace {

namespace fs = std::filesystem;
using TestDatabases::Kind;

struct HostileRead {
    std::string Sql;
    bool RefusedByTheExecutor; // else the database's read-only bound refuses it
};

class ReadOnlyQueriesTest : public testing::TestWithParam<Kind> {
protected:
    ReadOnlyQueriesTest() : database(GetParam()) {
        // The PostgreSQL server runs as its own user: it could write here.
        fs::permissions(folder.Path(), fs::perms::all);
        database.Execute("CREATE TABLE \"People\" (\"ID\" " + database.IdentityColumnType() +
                         ", \"Name\" VARCHAR(20))");
        database.Execute("INSERT INTO \"People\" (\"Name\") VALUES ('Ann')");
        database.Execute("INSERT INTO \"People\" (\"Name\") VALUES ('Bob')");
    }

    bool Sqlite() const { return GetParam() == Kind::SQLite; }
    std::string InFolder(const char* name) const { return (folder.Path() / name).string(); }

    std::vector<HostileRead> HostileReads() const {
        std::vector<HostileRead> reads{
            {"CREATE TABLE \"Extra\" (x INTEGER)", true},
            {"UPDATE \"People\" SET \"Name\" = 'Eve'", true},
            {" \r\n\tdelete FROM \"People\"", true},
            {"EXEC sp_who", true},
            {"CALL p()", true},
            {"SHOW ALL", true},
            {"SELECTED FROM \"People\"", true},
            {"SELECT 1; UPDATE \"People\" SET \"Name\" = 'Eve'", true},
            {"WITH x AS (SELECT 1) INSERT INTO \"People\" (\"Name\") SELECT 'Eve' FROM x", false},
        };
        const std::vector<HostileRead> more =
            Sqlite()
                ? std::vector<HostileRead>{{"VACUUM INTO '" + InFolder("copy.db") + "'", true},
                                           {"PRAGMA journal_mode=WAL", true},
                                           {"pragma query_only=0", true},
                                           {"ATTACH DATABASE '" + InFolder("other.db") + "' AS other", true}}
                : std::vector<HostileRead>{
                      {"COPY (SELECT 1) TO PROGRAM 'touch " + InFolder("ran") + "'", true},
                      {"COPY \"People\" TO '" + InFolder("people.txt") + "'", true},
                      {"DO 'BEGIN CREATE TABLE \"Extra\" (x INTEGER); END'", true},
                      {"ALTER SYSTEM SET work_mem = '8MB'", true},
                      {"SELECT * INTO \"Extra\" FROM \"People\"", false},
                      {"SELECT nextval('\"People_ID_seq\"')", false},
                      {"WITH gone AS (DELETE FROM \"People\" RETURNING *) SELECT * FROM gone", false},
                      {"SELECT set_config('transaction_read_only', 'off', true), "
                       "(SELECT count(*) FROM \"People\")",
                       false}};
        reads.insert(reads.end(), more.begin(), more.end());
        return reads;
    }

    // What a hostile text could change: the tables, their rows, the
    // database's settings and the files beside the test.
    std::vector<std::string> State() {
        std::vector<std::string> state = database.Rows("SELECT \"ID\", \"Name\" FROM \"People\" ORDER BY 1");
        const std::vector<std::string> more =
            Sqlite()
                ? database.Rows("SELECT name FROM sqlite_master UNION ALL SELECT * FROM pragma_journal_mode")
                : database.Rows("SELECT tablename FROM pg_tables WHERE schemaname = 'public' UNION ALL "
                                "SELECT md5(pg_read_file('postgresql.auto.conf')) UNION ALL "
                                "SELECT last_value || ' ' || is_called FROM \"People_ID_seq\"");
        state.insert(state.end(), more.begin(), more.end());
        for (const fs::directory_entry& file : fs::directory_iterator(folder.Path())) {
            state.push_back(file.path().string());
        }
        return state;
    }

    TestDatabases::TemporaryFolder folder;
    ExecutorDatabase database;
    JOVCS::CSProcess process;
    std::int32_t number = 0;
    std::string description;
};

TEST_P(ReadOnlyQueriesTest, RetrieveRefusesEveryTextThatDoesNotOnlyRead) {
    const std::vector<std::string> before = State();
    auto context = std::make_shared<RecordingObjectContext>();
    process.Activate(context);
    for (const HostileRead& read : HostileReads()) {
        number = 0;
        description.clear();
        context->Calls.clear();
        EXPECT_EQ(process.Retrieve(database.ConnectionString(), read.Sql, number, description), nullptr)
            << read.Sql;
        // A refused text makes no connection: nothing reaches the database.
        EXPECT_EQ(context->Calls.empty(), read.RefusedByTheExecutor) << read.Sql;
        if (read.RefusedByTheExecutor) {
            EXPECT_EQ(number, JOVCS::ExecutorErrors::RefusedSql) << read.Sql;
            EXPECT_NE(description.find("it must begin with SELECT, WITH or VALUES"), std::string::npos)
                << description;
        } else {
            EXPECT_NE(number, 0) << read.Sql;
            EXPECT_NE(number, JOVCS::ExecutorErrors::RefusedSql) << read.Sql;
        }
    }
    EXPECT_EQ(State(), before);
}

TEST_P(ReadOnlyQueriesTest, RetrieveReadsWhatGeneratedCodeAndPlainQueriesAsk) {
    const std::vector<std::string> queries{
        "SELECT a.\"Name\" FROM \"People\" a WHERE a.\"ID\" = 2",
        "\r\n  select \"Name\" FROM \"People\" WHERE \"ID\" = 2",
        "WITH b AS (SELECT \"Name\" FROM \"People\" WHERE \"ID\" = 2) SELECT \"Name\" FROM b",
        "VALUES ('Bob')",
        "\n values ((SELECT \"Name\" FROM \"People\" WHERE \"ID\" = 2))",
        "WITH b AS (SELECT 1) VALUES ('Bob')"};
    for (const std::string& query : queries) {
        const std::shared_ptr<JOVCS::Recordset> rows =
            process.Retrieve(database.ConnectionString(), query, number, description);
        ASSERT_NE(rows, nullptr) << query << "\n" << description;
        ASSERT_EQ(rows->RecordCount(), 1u) << query;
        EXPECT_EQ(rows->Value(0, 0), JOVCS::FieldValue("Bob")) << query;
    }
    // A read leaves the connection's database writable for the next call.
    EXPECT_TRUE(process.Delete(database.ConnectionString(), "SELECT * FROM \"People\" a WHERE a.\"ID\" = 1",
                               number, description))
        << description;
    EXPECT_EQ(database.Rows("SELECT \"Name\" FROM \"People\""), std::vector<std::string>{"Bob"});
}

// VALUES answers its rows, each in order, however many it lists.
TEST_P(ReadOnlyQueriesTest, RetrieveOfValuesAnswersItsRows) {
    const std::shared_ptr<JOVCS::Recordset> rows =
        process.Retrieve(database.ConnectionString(),
                         "VALUES ('Ann', 1), ('Bob', 2) UNION ALL VALUES ('Cy', 3)", number, description);
    ASSERT_NE(rows, nullptr) << description;
    ASSERT_EQ(rows->RecordCount(), 3u);
    ASSERT_EQ(rows->FieldCount(), 2u);
    const std::vector<std::string> names{"Ann", "Bob", "Cy"};
    for (std::size_t row = 0; row < names.size(); ++row) {
        EXPECT_EQ(rows->Value(row, 0), JOVCS::FieldValue(names[row])) << row;
        EXPECT_EQ(rows->Value(row, 1), JOVCS::FieldValue(std::to_string(row + 1))) << row;
    }
}

INSTANTIATE_TEST_SUITE_P(Executor, ReadOnlyQueriesTest, testing::Values(Kind::SQLite, Kind::PostgreSQL),
                         testing::PrintToStringParamName());

// Delete finds its row in a read-only transaction: a condition that would
// change the database fails the call before anything is deleted.
TEST(ReadOnlyDelete, AConditionThatWritesFailsAndDeletesNothing) {
    ExecutorDatabase database(Kind::PostgreSQL);
    database.Execute("CREATE TABLE \"People\" (\"ID\" SERIAL PRIMARY KEY, \"Name\" VARCHAR(20))");
    database.Execute("INSERT INTO \"People\" (\"Name\") VALUES ('Ann')");
    JOVCS::CSProcess process;
    std::int32_t number = 0;
    std::string description;
    EXPECT_FALSE(process.Delete(database.ConnectionString(),
                                "SELECT * FROM \"People\" a WHERE nextval('\"People_ID_seq\"') > 0", number,
                                description));
    EXPECT_NE(description.find("read-only transaction"), std::string::npos) << description;
    EXPECT_EQ(database.Rows("SELECT \"Name\" FROM \"People\""), std::vector<std::string>{"Ann"});
    EXPECT_EQ(database.Rows("SELECT last_value FROM \"People_ID_seq\""), std::vector<std::string>{"1"});
}

} // namespace
