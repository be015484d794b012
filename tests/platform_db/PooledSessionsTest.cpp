#include "ChildProcess.h"
#include "TestDatabases.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

// A process in which the driver manager pools connections: a server that
// never answers holds up no call on another data source, whatever the process
// connected to before, and its SQLite sessions are lent again only as the
// sessions of the very file their string names now, outside any transaction.
// The calls run in a program of their own (PooledSessions.cpp), since pooling,
// once on, holds for the process.
namespace {

class PooledSessions : public testing::Test {
protected:
    PooledSessions() { TestDatabases::WriteDriverList(folder.Path(), 60, true); }

    // The program's lines, run under the driver list of the test's folder,
    // after the shell's commands given, if any. The driver manager keeps
    // memory of each pooled connection that it never frees; a program that
    // runs past ten minutes has hung and is killed: room for a loaded Debug
    // build, whose longest run takes some 3 seconds on a quiet machine and 4
    // minutes on one core beside 24 busy processes.
    std::vector<std::string> Run(const std::vector<std::string>& arguments,
                                 const std::string& first = {}) const {
        std::string command =
            first + "ASAN_OPTIONS=detect_leaks=0 ODBCSYSINI=" + ShellQuoted(folder.Path().string()) +
            " timeout -s KILL 600 " + ShellQuoted(HALVEK_POOLED_SESSIONS);
        for (const std::string& argument : arguments) {
            command += " " + ShellQuoted(argument);
        }
        const CommandRun run = RunCommand(command);
        EXPECT_EQ(run.Status, 0) << command;
        return run.Lines();
    }

    TestDatabases::TemporaryFolder folder;
    TestDatabases::SqliteDatabase file;
};

// A connect that waits for its whole time bound on a server that never
// answers, while other threads make their calls on a healthy server: every one
// of them is done before the hung connect ends, after a call on a SQLite file,
// in a pooling process and in one that does not pool.
class HungServer : public PooledSessions, public testing::WithParamInterface<bool> {};

TEST_P(HungServer, HoldsUpNoCallOnAnotherServerAfterASqliteCall) {
    TestDatabases::WriteDriverList(folder.Path(), 60, GetParam());
    const TestDatabases::PostgresDatabase healthy;
    EXPECT_EQ(Run({"hung", file.File().string(), healthy.ConnectionString()}),
              (std::vector<std::string>{"healthy 12 of 12", "hung timed out"}));
}

INSTANTIATE_TEST_SUITE_P(Pooling, HungServer, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return info.param ? "Pooled" : "Unpooled";
});

// SQLite and PostgreSQL calls side by side on many threads, connects of either
// among them (each of several files gets sessions of its own), while the pool
// closes the sessions that idled past their second: no call fails, and the
// sanitizers see no fault.
TEST_F(PooledSessions, SqliteAndPostgresCallsOnManyThreadsAllSucceed) {
    TestDatabases::WriteDriverList(folder.Path(), 1, true);
    const TestDatabases::PostgresDatabase server;
    std::vector<TestDatabases::SqliteDatabase> files(6);
    std::vector<std::string> arguments{"churn", server.ConnectionString()};
    for (const TestDatabases::SqliteDatabase& each : files) {
        arguments.push_back(each.File().string());
    }
    const std::vector<std::string> lines = Run(arguments);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "failed 0");
    EXPECT_NE(lines[1], "calls 0");
}

// A closed connection's session serves the next connection of its string as
// the session it is (a temporary table of its own still there), while it
// idles less than its driver's CPTimeout: another driver's connect, which
// closes the sessions that idled past their time in the pool, closes none of
// SQLite's. The file is open no more often than it had connections open at
// once. Where the driver manager does not pool, a session ends with its
// connection: the next gets a session of its own, and the file is open no
// more.
TEST_F(PooledSessions, ASqliteSessionServesTheNextConnectionOfItsStringWherePooled) {
    const TestDatabases::PostgresDatabase server;
    for (const bool pooling : {true, false}) {
        TestDatabases::WriteDriverList(folder.Path(), 2, pooling);
        std::vector<std::string> expected(6, pooling ? "marked 1" : "marked 0");
        const std::string open = pooling ? "open 3" : "open 0";
        expected.insert(expected.end(), {open, open});
        EXPECT_EQ(Run({"kept", file.File().string(), server.ConnectionString()}), expected) << pooling;
    }
}

// Where the driver manager pools, a PostgreSQL transaction's first statement
// also reads what would end its session should its rollback fail: each kind
// of first statement still answers with its own rows and counts.
TEST_F(PooledSessions, APostgresTransactionsFirstStatementAnswersAsItsOwn) {
    const TestDatabases::PostgresDatabase server;
    EXPECT_EQ(Run({"first", server.ConnectionString()}),
              (std::vector<std::string>{"updated 3", "read 3", "unprepared 3", "bound 3"}));
}

// A session serves its own connection string only: another string of the
// same file (another busy timeout) gets a session of its own.
TEST_F(PooledSessions, ASqliteSessionServesNoOtherStringOfItsFile) {
    EXPECT_EQ(Run({"strings", file.File().string()}), (std::vector<std::string>{"marked 0", "marked 1"}));
}

// A session idle longer than its driver's CPTimeout is closed at the next
// SQLite connect: the connection after it gets a new session, and the file is
// open once.
TEST_F(PooledSessions, ASqliteSessionIdleLongerThanItsDriversTimeoutIsClosed) {
    TestDatabases::WriteDriverList(folder.Path(), 1, true);
    EXPECT_EQ(Run({"idle", file.File().string()}),
              (std::vector<std::string>{"marked 1", "marked 0", "open 1"}));
}

// Where the driver's section names no CPTimeout, a session is kept a minute:
// one that idled 45 seconds serves the next connection of its string, one
// that idled 61 seconds is closed.
TEST_F(PooledSessions, ASqliteSessionIsKeptAMinuteWhereTheDriverNamesNoTimeout) {
    const std::filesystem::path list = folder.Path() / "odbcinst.ini";
    std::string withoutTimeouts;
    std::ifstream in(list);
    for (std::string line; std::getline(in, line);) {
        withoutTimeouts += line.starts_with("CPTimeout=") ? "" : line + '\n';
    }
    in.close();
    std::ofstream(list) << withoutTimeouts;
    EXPECT_EQ(Run({"minute", file.File().string()}), (std::vector<std::string>{"marked 1", "marked 0"}));
}

// A SQLite session closed in the pool is freed under SQLite's turn, never by
// another driver's connect, which takes no turn: a PostgreSQL connect once
// such a session's time has come waits while a SQLite connect holds the turn,
// and answers after it.
TEST_F(PooledSessions, AClosedSqliteSessionIsFreedUnderSqlitesTurnBeforeAnotherDriversConnect) {
    TestDatabases::WriteDriverList(folder.Path(), 1, true);
    const TestDatabases::PostgresDatabase server;
    EXPECT_EQ(Run({"turn", file.File().string(), server.ConnectionString()}),
              (std::vector<std::string>{"waited for SQLite's turn", "ok 1"}));
}

// The sessions of a file replaced after each of 50 reads, or deleted, hold no
// deleted file open once found: by the next connect of their string, or by
// another SQLite connect a second later.
TEST_F(PooledSessions, TheSessionsOfAReplacedOrDeletedFileAreClosedWhenFound) {
    EXPECT_EQ(Run({"replaced", file.File().string(), "50"}),
              (std::vector<std::string>{"deleted 0", "deleted 0"}));
}

// A process under a limit of 256 open files reads 300 SQLite files, then one
// file through 30 strings: every read answers, the files it keeps open stay
// well below the limit, and a PostgreSQL read answers after them.
TEST_F(PooledSessions, ManySqliteFilesUnderADescriptorLimitLeaveRoomForEveryCall) {
    const TestDatabases::PostgresDatabase server;
    std::filesystem::create_directory(folder.Path() / "many");
    const std::vector<std::string> lines =
        Run({"many", (folder.Path() / "many").string(), "300", "30", server.ConnectionString()},
            "ulimit -n 256 && ");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "failed 0");
    ASSERT_TRUE(lines[1].starts_with("open ")) << lines[1];
    EXPECT_LE(std::stoi(lines[1].substr(5)), 16) << "a sixteenth of the limit at most";
    EXPECT_EQ(lines[2], "ok 1");
}

// A file put in the place of the one a session has open, moved there or made
// anew after a delete, is read as it is: no session of the file before it
// serves its connections.
TEST_F(PooledSessions, ASqliteSessionNeverServesAFileThatReplacedItsOwn) {
    EXPECT_EQ(Run({"replaced", file.File().string()}),
              (std::vector<std::string>{"ok first", "ok second", "error", "ok 0"}));
}

// A session serves only the file and the process as they stood at its open:
// a file given another owner or group, or a process that took another
// effective user or group, gets a session of its own, which the driver opens
// as the file allows now. Only root may make such changes.
//
// Each case: what was done after a connection's close, and whether the next
// connection got its session ("1") or one of its own ("0").
struct MarkedAfter {
    std::string How;
    std::string Marked;
};

void PrintTo(const MarkedAfter& after, std::ostream* out) {
    *out << after.How;
}

std::string CaseName(const testing::TestParamInfo<MarkedAfter>& info) {
    std::string name = info.param.How;
    std::erase(name, '-');
    return name;
}

class ChangedRights : public PooledSessions, public testing::WithParamInterface<MarkedAfter> {};

TEST_P(ChangedRights, GetSessionsOfTheirOwn) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root gives a file away or takes another user";
    }
    // The program, as nobody (in root's group still), reads the driver list and the file.
    const auto readable = std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                          std::filesystem::perms::others_read | std::filesystem::perms::others_exec;
    for (const std::filesystem::path& reached : {folder.Path(), file.File().parent_path()}) {
        std::filesystem::permissions(reached, readable, std::filesystem::perm_options::add);
    }
    EXPECT_EQ(Run({"rights", file.File().string(), GetParam().How}),
              std::vector<std::string>{"marked " + GetParam().Marked});
}

INSTANTIATE_TEST_SUITE_P(Sqlite, ChangedRights,
                         testing::Values(MarkedAfter{"none", "1"}, MarkedAfter{"owner", "0"},
                                         MarkedAfter{"group", "0"}, MarkedAfter{"user", "0"},
                                         MarkedAfter{"process-group", "0"}),
                         CaseName);

// A child of fork shares its parent's kept sessions, their files and their
// transactions: it gets a session of its own, and the parent's stays kept.
TEST_F(PooledSessions, AForkedChildGetsNoSessionItsParentKept) {
    EXPECT_EQ(Run({"fork", file.File().string()}),
              (std::vector<std::string>{"child marked 0", "parent marked 1"}));
}

// A session left inside a transaction at its close is never lent in it: one
// that its own SQL began is rolled back, and then serves the next connection;
// one whose ROLLBACK the database refuses is closed, which rolls it back. The
// next connections see none of the transaction's rows, and write at once: no
// session holds the file's lock.
class LeftTransaction : public PooledSessions, public testing::WithParamInterface<MarkedAfter> {};

TEST_P(LeftTransaction, IsNeverLentToTheNextConnection) {
    EXPECT_EQ(Run({"transaction", file.File().string(), GetParam().How, HALVEK_REFUSED_ROLLBACK}),
              (std::vector<std::string>{"ok 0", "marked " + GetParam().Marked, "written"}));
}

INSTANTIATE_TEST_SUITE_P(Sqlite, LeftTransaction,
                         testing::Values(MarkedAfter{"begin", "1"}, MarkedAfter{"refused", "0"}), CaseName);

} // namespace
