#include "ChildProcess.h"
#include "ExecutorDatabase.h"
#include "db/ConnectionString.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

// A process that serves Stellion's calls for long, on many threads, with the
// driver manager's pooling on: idle sessions expire, sessions end themselves
// or are ended by the owner, the server restarts. The process neither
// crashes, aborts nor hangs, and no later call fails for it. The calls run in
// programs of their own, since pooling, once on, holds for the process.
namespace {

using TestDatabases::Kind;

// A pooled session expires after this many idle seconds.
constexpr int IdleTimeout = 1;
// An idle timeout that no test's calls outlast.
constexpr int SessionTimeout = 600;

struct Ended {
    int Status = -1; // the program's exit status; -1 when it did not exit by itself
    std::vector<std::string> Lines;
};

// Runs a command line and reads its output's lines. A program that runs past
// ten minutes has hung and is killed: room for a loaded Debug build.
Ended RunProgram(const std::string& environment, const std::string& command) {
    const CommandRun run = RunCommand(environment + " timeout -s KILL 600 " + command);
    return Ended{.Status = run.Status, .Lines = run.Lines()};
}

class LongLivedServer : public testing::TestWithParam<Kind> {
protected:
    LongLivedServer() {
        database.Execute("CREATE TABLE T (ID " + database.IdentityColumnType() + ", Name VARCHAR(20))");
        TestDatabases::WriteDriverList(folder.Path(), IdleTimeout, true);
    }

    // The program with the pooling driver list, and this test's own odbc.ini.
    Ended Serve(const std::vector<std::string>& arguments) const {
        std::string command = ShellQuoted(HALVEK_LONG_LIVED_SERVER);
        for (const std::string& argument : arguments) {
            command += " " + ShellQuoted(argument);
        }
        return RunProgram("ODBCSYSINI=" + ShellQuoted(folder.Path().string()) +
                              " ODBCINI=" + ShellQuoted((folder.Path() / "odbc.ini").string()),
                          command);
    }

    TestDatabases::TemporaryFolder folder;
    ExecutorDatabase database{GetParam()};
};

TEST_P(LongLivedServer, PausesPastTheIdleTimeoutFailNoLaterCall) {
    const Ended ended = Serve({"idle", database.ConnectionString(), std::to_string(IdleTimeout)});
    EXPECT_EQ(ended.Status, 0);
    EXPECT_EQ(ended.Lines, std::vector<std::string>{"calls 480 failed 0"});
}

// A host may make a call from the destructor of an object of its own while
// it exits, after the layer's process-wide state was destroyed.
TEST_P(LongLivedServer, CallsWhileTheProcessExitsSucceed) {
    const Ended ended = Serve({"exit", database.ConnectionString(), "T"});
    EXPECT_EQ(ended.Status, 0);
    EXPECT_EQ(ended.Lines, (std::vector<std::string>{"calls 1 failed 0", "at exit ok ok 2"}));
}

INSTANTIATE_TEST_SUITE_P(Databases, LongLivedServer, testing::Values(Kind::SQLite, Kind::PostgreSQL),
                         testing::PrintToStringParamName());

// Calls through a role of the application's own, which the owner's
// connection can end.
class LongLivedPostgres : public LongLivedServer {
protected:
    LongLivedPostgres() {
        AsOwner("CREATE ROLE " + role + " LOGIN");
        AsOwner("GRANT SELECT, INSERT, UPDATE, DELETE ON T, TransactionAuditTrail TO " + role);
        AsOwner("GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO " + role);
    }
    ~LongLivedPostgres() override {
        AsOwner("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE usename = '" + role + "'");
        AsOwner("DROP OWNED BY " + role);
        AsOwner("DROP ROLE " + role);
    }

    // On a connection of its own: a restart of the server ends the others.
    void AsOwner(const std::string& sql) const {
        db::Connection owner;
        owner.Open(database.ConnectionString());
        owner.Execute(sql);
    }

    std::string RoleConnection() const {
        return TestDatabases::WithConnectionKey(database.ConnectionString(), "UID", role);
    }

    const std::string role = "halvek_served_" + std::to_string(getpid());
};

TEST_P(LongLivedPostgres, SessionsThatEndThemselvesEndNoProcess) {
    const Ended ended = Serve({"poison", RoleConnection(), "T"});
    EXPECT_EQ(ended.Status, 0);
    ASSERT_EQ(ended.Lines.size(), 1u);
    EXPECT_TRUE(ended.Lines[0].starts_with("calls ")) << ended.Lines[0];
}

// Every AddNew's answer holds against its rows, however its session ended.
TEST_P(LongLivedPostgres, SessionsThatTheOwnerEndsEndNoProcess) {
    const Ended ended = Serve({"terminate", RoleConnection(), "T", database.ConnectionString(), role});
    EXPECT_EQ(ended.Status, 0);
    ASSERT_EQ(ended.Lines.size(), 2u);
    EXPECT_EQ(ended.Lines[0], "wrong 0");
    EXPECT_TRUE(ended.Lines[1].starts_with("calls ")) << ended.Lines[1];
}

// A connection closed inside its transaction goes back to the pool committing
// each statement again: the next one's row is there for everyone.
TEST_P(LongLivedPostgres, AConnectionClosedInATransactionComesBackCommittingEachStatement) {
    const Ended ended = Serve({"transaction", RoleConnection(), "T"});
    EXPECT_EQ(ended.Status, 0);
    EXPECT_EQ(database.Rows("SELECT count(*) FROM T"), std::vector<std::string>{"1"});
}

// After a restart of the server each pooled session is dead; the first call
// on each connects again and runs, and touches the rows it would have
// touched without the restart.
TEST_P(LongLivedPostgres, CallsRightAfterARestartOfTheServerSucceed) {
    const char* restart = std::getenv("HALVEK_TEST_PG_RESTART");
    ASSERT_TRUE(restart != nullptr && *restart != '\0') << "HALVEK_TEST_PG_RESTART: ./test sets it";
    const Ended ended = Serve({"restart", RoleConnection(), "T", restart});
    EXPECT_EQ(ended.Status, 0);
    EXPECT_EQ(ended.Lines, (std::vector<std::string>{"ok", "ok 1", "restarted", "ok", "restarted", "ok 1,2",
                                                     "restarted", "true", "ok 2"}));
}

// Many threads through idle pauses past the pool's timeout: every session,
// new or handed back, runs as the data source's connect-time statements made
// it, a superuser login dropped to the application's user with a tenant.
TEST_P(LongLivedPostgres, EverySessionOfManyThreadsIsTheOneItsConnectMade) {
    std::map<std::string, std::string> keys;
    for (const db::ConnectionPair& pair : db::ParseConnectionString(database.ConnectionString())) {
        keys[pair.Key] = pair.Value;
    }
    std::ofstream(folder.Path() / "odbc.ini")
        << "[served]\nDriver=PostgreSQL Unicode\nServername=" << keys["Server"] << "\nPort=" << keys["Port"]
        << "\nDatabase=" << keys["Database"] << "\nConnSettings=SET SESSION AUTHORIZATION " << role
        << "; SET app.tenant = '7'\n";
    const Ended ended =
        Serve({"answers", "PROVIDER=MSDASQL;DSN=served;UID=" + keys["UID"] + ";PWD=;",
               "SELECT current_user || ' ' || session_user || ' ' || current_setting('app.tenant')",
               std::to_string(IdleTimeout + 1)});
    EXPECT_EQ(ended.Status, 0);
    EXPECT_EQ(ended.Lines,
              (std::vector<std::string>{"answers ok " + role + " " + role + " 7", "calls 400 failed 0"}));
}

// A session that the pool held through a restart fails only what may be
// sent again: the program's own reads run on a new session, however many
// dead ones the pool hands out first, and a caller's INSERT is never sent
// twice, since a session lost while it ran may have run it. The pool keeps
// its sessions however long the restart takes: a restart slower than the
// idle timeout, as on a loaded machine, would have the pool drop the dead
// sessions itself and hand out a live one.
TEST_P(LongLivedPostgres, OnlyWhatChangesNoDataIsSentAgainAfterARestart) {
    const char* restart = std::getenv("HALVEK_TEST_PG_RESTART");
    ASSERT_TRUE(restart != nullptr && *restart != '\0') << "HALVEK_TEST_PG_RESTART: ./test sets it";
    TestDatabases::WriteDriverList(folder.Path(), SessionTimeout, true);
    const Ended ended = Serve({"dead", RoleConnection(), "T", restart});
    EXPECT_EQ(ended.Status, 0);
    EXPECT_EQ(ended.Lines, (std::vector<std::string>{"read ok", "write error", "rows 0"}));
}

// The tests' server stopped and started again while sessions of a pooled
// process sit in the pool: every call answered OK committed its rows, as a
// session outside the process counts them while the process lives, and no
// session of the process idles in a transaction between calls.
class PooledRestart : public testing::TestWithParam<bool> {
protected:
    PooledRestart() {
        database.Execute("CREATE TABLE T (ID serial PRIMARY KEY, Name VARCHAR(20))");
        TestDatabases::WriteDriverList(folder.Path(), SessionTimeout, true);
        std::map<std::string, std::string> keys;
        for (const db::ConnectionPair& pair : db::ParseConnectionString(database.ConnectionString())) {
            keys[pair.Key] = pair.Value;
        }
        connection = database.ConnectionString();
        if (GetParam()) {
            std::ofstream(folder.Path() / "odbc.ini")
                << "[restarted]\nDriver=PostgreSQL Unicode\nServername=" << keys["Server"]
                << "\nPort=" << keys["Port"] << "\nDatabase=" << keys["Database"]
                << "\nConnSettings=SET app.tenant = '7'\n";
            connection = "PROVIDER=MSDASQL;DSN=restarted;UID=" + keys["UID"] + ";PWD=;";
        }
        const char* restart = std::getenv("HALVEK_TEST_PG_RESTART");
        restartCommand = restart == nullptr ? "" : restart;
        // psql beside pg_ctl, on the test's own database.
        const std::size_t pgCtl = restartCommand.find("/pg_ctl ");
        const std::size_t bin = restartCommand.rfind(' ', pgCtl) + 1;
        psql = restartCommand.substr(bin, pgCtl - bin) + "/psql -h " + keys["Server"] + " -p " +
               keys["Port"] + " -U " + keys["UID"] + " -d " + keys["Database"] + " -Atc ";
    }

    // Stops the server; a restart of a stopped server starts it with the
    // options it ran with.
    std::string Stop() const {
        std::string command = restartCommand;
        return "K:" + command.replace(command.find(" restart "), 9, " stop ");
    }
    std::string Start() const { return "K:" + restartCommand; }

    // The rows committed in T and the sessions of the test's database that
    // idle in a transaction, as a session outside the process sees them.
    std::string Outside() const {
        return "K:" + psql +
               ShellQuoted("SELECT count(*) || ' ' || (SELECT count(*) FROM pg_stat_activity WHERE datname = "
                           "current_database() AND state LIKE 'idle in transaction%') FROM T");
    }

    std::string AddNew(int rows) const {
        std::string mods;
        for (int i = 0; i < rows; ++i) {
            mods += "<Row Table=\"T\"><Fields><N F=\"Name\" V=\"x\"/></Fields></Row>";
        }
        return "X:<JOVCP CON=\"" + connection + "\" OP=\"AddNew\"><Mods>" + mods + "</Mods></JOVCP>";
    }

    // Each call's line, "error" for any failure, made by executor_calls in one process.
    std::vector<std::string> Calls(const std::vector<std::string>& calls) const {
        std::string command = ShellQuoted(HALVEK_EXECUTOR_CALLS) + " " + ShellQuoted(connection);
        for (const std::string& call : calls) {
            command += " " + ShellQuoted(call);
        }
        Ended ended =
            RunProgram("ASAN_OPTIONS=detect_leaks=0 ODBCSYSINI=" + ShellQuoted(folder.Path().string()) +
                           " ODBCINI=" + ShellQuoted((folder.Path() / "odbc.ini").string()),
                       command);
        EXPECT_EQ(ended.Status, 0);
        for (std::string& line : ended.Lines) {
            line = line.starts_with("<ERROR>") ? "error" : line;
        }
        return ended.Lines;
    }

    TestDatabases::TemporaryFolder folder;
    ExecutorDatabase database{Kind::PostgreSQL};
    std::string connection;
    std::string restartCommand;
    std::string psql;
};

TEST_P(PooledRestart, AfterARestartWhileSessionsSitInThePoolEveryAnsweredWriteIsCommitted) {
    ASSERT_FALSE(restartCommand.empty()) << "HALVEK_TEST_PG_RESTART: ./test sets it";
    const std::vector<std::string> lines =
        Calls({AddNew(1), "R:SELECT count(*) FROM T", Stop(), AddNew(1), "R:SELECT 1", Start(), AddNew(1),
               "R:SELECT count(*) FROM T", AddNew(1), AddNew(3), "D:SELECT * FROM T a WHERE a.ID = 1",
               "R:SELECT count(*) FROM T", Outside()});
    EXPECT_EQ(lines, (std::vector<std::string>{"ok", "ok 1", "ok", "error", "error", "ok", "ok", "ok 2", "ok",
                                               "ok", "true", "ok 5", "ok 5 0"}));
    db::Connection counter;
    counter.Open(database.ConnectionString());
    EXPECT_EQ(counter.Query("SELECT count(*) FROM T").Row(0).at(0), db::DbValue("5"));
}

// A restart in the middle of a round of 16 threads that add rows and delete
// rows that other threads delete too: no call waits for ever on a row that a
// session of the process holds in a transaction, every AddNew answered OK is
// committed whole, every one that failed committed nothing unless it says it
// may have, and every Delete answered true is done, as seen from outside
// while the process lives and after it ended.
// One case is enough: the connect-time statements change nothing in it.
class PooledRestartUnderLoad : public PooledRestart {};

TEST_P(PooledRestartUnderLoad, LosesNoAnsweredWrite) {
    ASSERT_FALSE(restartCommand.empty()) << "HALVEK_TEST_PG_RESTART: ./test sets it";
    database.Execute("INSERT INTO T (Name) SELECT 'seed' FROM generate_series(1, 64)");
    const std::string count =
        psql + ShellQuoted("SELECT count(*) FILTER (WHERE Name <> 'seed') || ' ' || (SELECT count(*) FROM "
                           "pg_stat_activity WHERE datname = current_database() AND state LIKE 'idle in "
                           "transaction%') FROM T");
    const Ended ended =
        RunProgram("ASAN_OPTIONS=detect_leaks=0 ODBCSYSINI=" + ShellQuoted(folder.Path().string()) +
                       " ODBCINI=" + ShellQuoted((folder.Path() / "odbc.ini").string()),
                   ShellQuoted(HALVEK_LONG_LIVED_SERVER) + " load " + ShellQuoted(connection) + " T " +
                       ShellQuoted(restartCommand) + " " + ShellQuoted(count));
    EXPECT_EQ(ended.Status, 0);
    ASSERT_EQ(ended.Lines.size(), 4u);
    const std::string added = ended.Lines[0].substr(ended.Lines[0].find(' ') + 1);
    EXPECT_NE(added, "0");
    EXPECT_EQ(ended.Lines[3], "wrong 0");
    db::Connection counter;
    counter.Open(database.ConnectionString());
    // A write whose commit went unanswered may have been committed besides.
    const std::string committed =
        counter.Query("SELECT count(*) FROM T WHERE Name <> 'seed'").Row(0).at(0).value_or("");
    EXPECT_GE(std::stoi(committed), std::stoi(added));
    EXPECT_EQ(ended.Lines[2], "outside " + committed + " 0");
    const std::string deleted = ended.Lines[1].substr(ended.Lines[1].find(' ') + 1);
    ASSERT_FALSE(deleted.empty());
    EXPECT_EQ(counter.Query("SELECT count(*) FROM T WHERE ID IN (" + deleted + ")").Row(0).at(0),
              db::DbValue("0"));
}

INSTANTIATE_TEST_SUITE_P(ConnectStatements, PooledRestart, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithConnSettings" : "Without";
                         });
INSTANTIATE_TEST_SUITE_P(ConnectStatements, PooledRestartUnderLoad, testing::Values(false),
                         [](const testing::TestParamInfo<bool>&) { return "Without"; });

// A session that the pool held through a restart connects again with the
// data source's connect-time statements, refused as the first connect would
// be: a role the owner revoked meanwhile is not silently left as the login.
TEST_P(LongLivedPostgres, AConnectAgainAfterARestartIsRefusedAsTheFirst) {
    const char* restart = std::getenv("HALVEK_TEST_PG_RESTART");
    ASSERT_TRUE(restart != nullptr && *restart != '\0') << "HALVEK_TEST_PG_RESTART: ./test sets it";
    const std::string reader = role + "_ro";
    AsOwner("CREATE ROLE " + reader + " NOLOGIN");
    AsOwner("GRANT " + reader + " TO " + role);
    std::map<std::string, std::string> keys;
    for (const db::ConnectionPair& pair : db::ParseConnectionString(database.ConnectionString())) {
        keys[pair.Key] = pair.Value;
    }
    std::ofstream(folder.Path() / "odbc.ini")
        << "[served]\nDriver=PostgreSQL Unicode\nServername=" << keys["Server"] << "\nPort=" << keys["Port"]
        << "\nDatabase=" << keys["Database"] << "\nConnSettings=SET ROLE " << reader << "\n";
    const std::string source = "PROVIDER=MSDASQL;DSN=served;UID=" + role + ";PWD=;";
    const Ended ended = RunProgram(
        "ODBCSYSINI=" + ShellQuoted(folder.Path().string()) +
            " ODBCINI=" + ShellQuoted((folder.Path() / "odbc.ini").string()),
        ShellQuoted(HALVEK_EXECUTOR_CALLS) + " " + ShellQuoted(source) + " 'R:SELECT current_user' " +
            ShellQuoted("C:" + database.ConnectionString()) + " " +
            ShellQuoted("S:REVOKE " + reader + " FROM " + role) + " " + ShellQuoted("C:" + source) + " " +
            ShellQuoted(std::string("K:") + restart) + " 'R:SELECT current_user'");
    AsOwner("DROP ROLE " + reader);
    EXPECT_EQ(ended.Status, 0);
    EXPECT_EQ(ended.Lines, (std::vector<std::string>{"ok " + reader, "ok", "ok ", "ok", "ok", "error"}));
}

// Pooling turned on by the user's own driver list, with the system's list
// leaving it off: each call hands its connection back all the same. unixODBC
// reads that list in the folder HOME names, not in the home folder of the user
// database (where it reads the user's data sources): the user is one of the
// test's own, given to the program by a user database of its own, whose home
// folder holds a driver list that turns pooling off.
class UserDriverList : public LongLivedServer {
protected:
    UserDriverList() {
        // Without an idle timeout unixODBC hands a session out again only
        // within the second it was handed back in.
        std::filesystem::create_directory(folder.Path() / "system");
        TestDatabases::WriteDriverList(folder.Path() / "system", SessionTimeout, false);
        std::filesystem::create_directory(folder.Path() / "home");
        const std::filesystem::path userHome = folder.Path() / "user";
        std::filesystem::create_directory(userHome);
        Pooling("Yes");
        std::ofstream(userHome / ".odbcinst.ini") << "[ODBC]\nPooling=No\n";
        std::ofstream(folder.Path() / "passwd")
            << "halvek:x:" << getuid() << ':' << getgid() << ":Halvek:" << userHome.string() << ":/bin/sh\n";
        std::ofstream(folder.Path() / "group") << "halvek:x:" << getgid() << ":\n";
    }

    void Pooling(const std::string& value) const {
        std::ofstream(folder.Path() / "home" / ".odbcinst.ini") << "[ODBC]\nPooling=" << value << "\n";
    }

    // Each call's line, made by executor_calls in one process as the test's user.
    std::vector<std::string> Calls(const std::vector<std::string>& calls) const {
        const char* sanitizer = std::getenv("ASAN_OPTIONS");
        const std::string environment =
            "ODBCSYSINI=" + ShellQuoted((folder.Path() / "system").string()) +
            " NSS_WRAPPER_PASSWD=" + ShellQuoted((folder.Path() / "passwd").string()) +
            " NSS_WRAPPER_GROUP=" + ShellQuoted((folder.Path() / "group").string()) +
            " LD_PRELOAD=libnss_wrapper.so HOME=" + ShellQuoted((folder.Path() / "home").string()) +
            // The wrapper loads before the address sanitizer's runtime, which
            // refuses the wrapper's deep binding of the C library.
            " NSS_WRAPPER_DISABLE_DEEPBIND=1 ASAN_OPTIONS=" +
            ShellQuoted(std::string(sanitizer == nullptr ? "" : sanitizer) + ":verify_asan_link_order=0");
        std::string command =
            ShellQuoted(HALVEK_EXECUTOR_CALLS) + " " + ShellQuoted(database.ConnectionString());
        for (const std::string& call : calls) {
            command += " " + ShellQuoted(call);
        }
        const Ended ended = RunProgram(environment, command);
        EXPECT_EQ(ended.Status, 0);
        return ended.Lines;
    }
};

TEST_P(UserDriverList, TurnsPoolingOnAndEachCallHandsItsConnectionBack) {
    if (GetParam() == Kind::SQLite) {
        const std::string addNew = "X:<JOVCP CON=\"" + database.ConnectionString() +
                                   "\" OP=\"AddNew\"><Mods><Row Table=\"T\"><Fields><N F=\"Name\" V=\"x\"/>"
                                   "</Fields></Row></Mods></JOVCP>";
        EXPECT_EQ(Calls({"R:SELECT 1", addNew, "R:SELECT count(*) FROM T"}),
                  (std::vector<std::string>{"ok 1", "ok", "ok 1"}));
        return;
    }
    const std::string pid = "R:SELECT pg_backend_pid()";
    std::vector<std::string> lines =
        Calls({pid, "R:SELECT set_config('app.tenant', '42', false), pg_advisory_lock(7)",
               "R:SELECT coalesce(nullif(current_setting('app.tenant', true), ''), 'none') || ' ' || "
               "(SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND pid = pg_backend_pid())",
               pid});
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], lines[3]) << "the connection is pooled";
    EXPECT_EQ(lines[1], "ok 42");
    EXPECT_EQ(lines[2], "ok none 0");
}

// Whatever the value, the driver manager pools exactly when Stellion hands
// back: no session setting reaches the next call.
class UserDriverListPostgres : public UserDriverList {};

TEST_P(UserDriverListPostgres, HandsBackWhereverTheDriverManagerPools) {
    for (const char* value : {"1", "on", "Y", "true", "enabled", "No"}) {
        Pooling(value);
        EXPECT_EQ(Calls({"R:SELECT set_config('app.tenant', '42', false)",
                         "R:SELECT coalesce(nullif(current_setting('app.tenant', true), ''), 'none')"}),
                  (std::vector<std::string>{"ok 42", "ok none"}))
            << value;
    }
}

INSTANTIATE_TEST_SUITE_P(Databases, UserDriverList, testing::Values(Kind::SQLite, Kind::PostgreSQL),
                         testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(Databases, UserDriverListPostgres, testing::Values(Kind::PostgreSQL),
                         testing::PrintToStringParamName());

INSTANTIATE_TEST_SUITE_P(Databases, LongLivedPostgres, testing::Values(Kind::PostgreSQL),
                         testing::PrintToStringParamName());

} // namespace
