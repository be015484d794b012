#include "CSProcess.h"
#include "ExecutorDatabase.h"
#include "PooledCallsProgram.h"
#include "ServerLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// What a call sends shows only in the server's log: a pooled call hands its
// session back with statements that the server takes without an error (a
// hand-back whose own statement fails there, a statement prepared by the
// driver and then discarded by what it ran, passes every answer the calls
// give), and a call sends only the statements its answer needs. The tests'
// cluster keeps its log where HALVEK_TEST_PG_LOG names it.
namespace {

// The lines that the server's log gained since it was from bytes long,
// written by one server process, that is one session, that report an error.
std::vector<std::string> SessionErrors(const std::string& log, std::uintmax_t from, const std::string& pid) {
    std::vector<std::string> errors;
    std::ifstream in(log);
    in.seekg(static_cast<std::streamoff>(from));
    for (std::string line; std::getline(in, line);) {
        if (line.find("[" + pid + "]") != std::string::npos && line.find("ERROR:") != std::string::npos) {
            errors.push_back(line);
        }
    }
    return errors;
}

// Each call's line of output, made by the calls program in a process of its
// own under a driver list that turns pooling on.
std::vector<std::string> PooledCalls(const std::string& connectionString,
                                     const std::vector<std::string>& calls) {
    TestDatabases::TemporaryFolder folder;
    WritePoolingDriverList(folder.Path());
    return CallsInProcess(calls, connectionString, folder.Path());
}

TEST(HandBackServerLog, PooledRetrievesLeaveNoErrorInTheSessionsLog) {
    const std::string log = ServerLogFile();
    ASSERT_FALSE(log.empty());
    ExecutorDatabase database(TestDatabases::Kind::PostgreSQL);
    database.Execute("CREATE TABLE T (ID integer)");
    const std::uintmax_t from = std::filesystem::file_size(log);
    const std::vector<std::string> lines =
        PooledCalls(database.ConnectionString(), {"R:SELECT pg_backend_pid()", "R:SELECT count(*) FROM T",
                                                  "R:SELECT ID FROM T", "R:SELECT pg_backend_pid()"});
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], lines[3]) << "the session is pooled";
    EXPECT_EQ(lines[1], "ok 0");
    EXPECT_EQ(SessionErrors(log, from, lines[0].substr(3)), std::vector<std::string>{});
}

// An AddNew of one row on a connection of its own sends the driver's two
// statements of the connect and the client encoding that the driver is given
// to set, the look-up of its table, the empty read of the table's columns and
// the INSERT: no read of the catalogue that the driver
// makes to describe a result's columns. The look-up reads the name as given,
// in lower and in upper case at once: a table named so, or one whose name has
// no other spelling in letter case (T, which CREATE TABLE T made t), takes
// that one statement. A name in other letter case than its table's that has
// other spellings still ("orders" for "Orders") takes a second, among the
// names that differ from it only in letter case. New sessions of the test's
// database log every statement; the session that made the tables started
// before.
TEST(HandBackServerLog, AnAddNewSendsOnlyWhatItsAnswerNeeds) {
    const std::string log = ServerLogFile();
    ASSERT_FALSE(log.empty());
    ExecutorDatabase database(TestDatabases::Kind::PostgreSQL);
    database.Execute(
        "CREATE TABLE \"Orders\" (\"ID\" SERIAL PRIMARY KEY, \"Customer\" VARCHAR(20) NOT NULL)");
    database.Execute("CREATE TABLE T (\"ID\" SERIAL PRIMARY KEY, \"Customer\" VARCHAR(20) NOT NULL)");
    database.Execute("DO $$ BEGIN EXECUTE format('ALTER DATABASE %I SET log_statement = ''all''', "
                     "current_database()); END $$");
    struct Case {
        std::string Table;  // the Table attribute
        std::string Quoted; // the table it reaches, as the column read names it
        std::size_t LookUps;
    };
    for (const Case& c :
         {Case{"Orders", "\"Orders\"", 1}, Case{"orders", "\"Orders\"", 2}, Case{"T", "\"t\"", 1}}) {
        const std::uintmax_t from = std::filesystem::file_size(log);
        JOVCS::CSProcess process;
        const std::string reply = process.ExecuteDirectives(
            "<JOVCP CON=\"" + database.ConnectionString() + "\" OP=\"AddNew\"><Mods><Row Table=\"" + c.Table +
            "\"><Fields><C F=\"Customer\" V=\"Ann\"/></Fields></Row></Mods></JOVCP>");
        ASSERT_TRUE(reply.starts_with("<JOVRET>")) << reply;
        std::vector<std::string> statements;
        std::string listed;
        for (const LoggedStatement& statement : LoggedStatements(
                 log, from, TestDatabases::ConnectionKey(database.ConnectionString(), "Database"))) {
            statements.push_back(statement.Text);
            listed += statement.Text + "\n";
        }
        ASSERT_EQ(statements.size(), 5u + c.LookUps) << c.Table << ":\n" << listed;
        EXPECT_EQ(statements[1], "SET client_encoding TO 'UTF8'") << listed;
        for (std::size_t i = 3; i < 3 + c.LookUps; ++i) {
            EXPECT_NE(statements[i].find("pg_class"), std::string::npos) << listed;
        }
        EXPECT_NE(statements[3 + c.LookUps].find(c.Quoted + " LIMIT 0) UNION ALL"), std::string::npos)
            << listed;
        EXPECT_NE(statements[4 + c.LookUps].find("INSERT INTO"), std::string::npos) << listed;
    }
    EXPECT_EQ(database.Rows("SELECT \"Customer\" FROM \"Orders\""), (std::vector<std::string>{"Ann", "Ann"}));
    EXPECT_EQ(database.Rows("SELECT \"Customer\" FROM t"), std::vector<std::string>{"Ann"});
}

// Pooled calls whose work is a transaction of several statements, a
// two-row AddNew and a Retrieve, read what would end their session should its
// rollback fail in the text that begins their transaction: after the first
// round, each call sends its own statements and the hand-back's reset, and
// not one text more.
TEST(HandBackServerLog, APooledTransactionSendsNoTextOfItsOwnForTheSessionsEnd) {
    const std::string log = ServerLogFile();
    ASSERT_FALSE(log.empty());
    ExecutorDatabase database(TestDatabases::Kind::PostgreSQL);
    database.Execute("CREATE TABLE T (ID SERIAL PRIMARY KEY, Name VARCHAR(20))");
    database.Execute("DO $$ BEGIN EXECUTE format('ALTER DATABASE %I SET log_statement = ''all''', "
                     "current_database()); END $$");
    const std::string connection = database.ConnectionString();
    const std::string addNew =
        "X:<JOVCP CON=\"" + connection +
        "\" OP=\"AddNew\"><Mods><A Table=\"T\"><Fields><N F=\"Name\" V=\"a\"/></Fields></A>"
        "<B Table=\"T\"><Fields><N F=\"Name\" V=\"b\"/></Fields></B></Mods></JOVCP>";
    const std::string retrieve = "R:SELECT count(*) FROM T";
    const std::uintmax_t from = std::filesystem::file_size(log);
    ASSERT_EQ(PooledCalls(connection, {addNew, retrieve, addNew, retrieve}),
              (std::vector<std::string>{"ok", "ok 2", "ok", "ok 4"}));
    std::vector<std::string> texts;
    for (const LoggedStatement& statement :
         LoggedStatements(log, from, TestDatabases::ConnectionKey(connection, "Database"))) {
        texts.push_back(statement.Text);
    }
    // The second round: from the second AddNew's look-up of its table on.
    const auto lookUp = [](const std::string& text) { return text.starts_with("SELECT c.relnamespace"); };
    const auto first = std::find_if(texts.begin(), texts.end(), lookUp);
    ASSERT_NE(first, texts.end());
    const std::vector<std::string> round(std::find_if(first + 1, texts.end(), lookUp), texts.end());
    std::string listed;
    for (const std::string& text : round) {
        listed += text.substr(0, 120) + "\n";
    }
    const std::vector<std::string> parts{"SELECT c.relnamespace",
                                         "LIMIT 0) UNION ALL",
                                         "INSERT INTO",
                                         "INSERT INTO",
                                         "DEALLOCATE",
                                         "COMMIT",
                                         "CLOSE ALL",
                                         "foreign_block",
                                         "transaction_read_only",
                                         "SELECT count(*) FROM T",
                                         "ROLLBACK",
                                         "CLOSE ALL"};
    ASSERT_EQ(round.size(), parts.size()) << listed;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_NE(round[i].find(parts[i]), std::string::npos) << i << ":\n" << listed;
    }
}

} // namespace
