#include "ChildProcess.h"
#include "ExecutorDatabase.h"
#include "PooledCallsProgram.h"
#include "ServerLog.h"
#include "ServerProxy.h"
#include "TimedWait.h"

#include "FoundSession.h"

#include <gtest/gtest.h>

#include "db/Connection.h"
#include "db/DbError.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <pwd.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

// With the driver manager's pooling on, the next call on a connection string
// gets the connection that the last one handed back. Every call hands it back
// as it found it, whether it succeeded or failed: read-only no more, without
// a session setting or an advisory lock that its text took. The calls run in
// a program of their own, since pooling, once on, holds for the process.
namespace {

using TestDatabases::Kind;

std::string XmlAttribute(const std::string& text) {
    std::string quoted;
    for (const char c : text) {
        quoted += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '"' ? "&quot;" : std::string(1, c);
    }
    return quoted;
}

class PooledConnections : public testing::TestWithParam<Kind> {
protected:
    PooledConnections() {
        database.Execute("CREATE TABLE T (ID " + database.IdentityColumnType() + ", Name VARCHAR(20))");
        WritePoolingDriverList(folder.Path());
    }

    // Each call's line of output, made in one process of the program.
    std::vector<std::string> Calls(const std::vector<std::string>& calls) {
        return Calls(calls, database.ConnectionString());
    }
    std::vector<std::string> Calls(const std::vector<std::string>& calls, const std::string& connection) {
        return Calls(calls, connection, folder.Path());
    }
    // The same with the driver list of that folder, and this test's odbc.ini.
    std::vector<std::string> Calls(const std::vector<std::string>& calls, const std::string& connection,
                                   const std::filesystem::path& drivers) {
        return CallsInProcess(calls, connection, drivers, folder.Path() / "odbc.ini");
    }

    std::string Directive(const std::string& OP, const std::string& modification,
                          const std::string& attributes = "") const {
        return "X:<JOVCP CON=\"" + XmlAttribute(database.ConnectionString()) + "\" OP=\"" + OP + "\"" +
               attributes + "><Mods>" + modification + "</Mods></JOVCP>";
    }
    std::string AddNew() const {
        return Directive("AddNew", "<Row Table=\"T\"><Fields><N F=\"Name\" V=\"x\"/></Fields></Row>");
    }

    TestDatabases::TemporaryFolder folder;
    ExecutorDatabase database{GetParam()};
};

TEST_P(PooledConnections, EachCallHandsItsConnectionBackAsItFoundIt) {
    const std::string failingRetrieve = "R:SELECT * FROM Missing";
    const std::string deleteFindingNothing = "D:SELECT * FROM T a WHERE a.ID = 99";
    const std::string failingDelete = "D:SELECT * FROM T a WHERE a.Nope = 1";
    if (GetParam() == Kind::SQLite) {
        // The AddNew's connection serves the Retrieve after it: the new row's
        // number is still the connection's own.
        EXPECT_EQ(
            Calls({AddNew(), "R:SELECT last_insert_rowid()", AddNew(), failingRetrieve, AddNew(),
                   deleteFindingNothing, AddNew(), failingDelete, AddNew()}),
            (std::vector<std::string>{"ok", "ok 1", "ok", "error", "ok", "false", "ok", "error", "ok"}));
        return;
    }
    // Retrieve and Delete share one pooled connection with the program's own
    // reads, the directives another (their connection strings differ). Each
    // set_config runs: the Delete's condition on every row, the Update's
    // until it finds the first, which it changes.
    const std::string session =
        "S:SELECT current_setting('default_transaction_read_only') || ' ' || current_setting('search_path') "
        "|| "
        "' ' || (SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND pid = pg_backend_pid())";
    const std::string found = "ok off \"$user\", public 0";
    const std::vector<std::string> lines = Calls(
        {"R:SELECT pg_backend_pid()",
         "R:SELECT ID FROM T",
         session,
         AddNew(),
         failingRetrieve,
         session,
         AddNew(),
         deleteFindingNothing,
         session,
         AddNew(),
         failingDelete,
         session,
         AddNew(),
         "R:SELECT set_config('search_path', 'pg_catalog', false), pg_advisory_lock(7)",
         session,
         "D:SELECT * FROM T a WHERE set_config('search_path', 'pg_catalog', false) = ''",
         session,
         "R:SELECT pg_backend_pid()",
         Directive("Update", "<Row Table=\"T\" Operation=\"U\" Query=\""
                             "set_config('default_transaction_read_only', 'on', false) = 'on'\"><Fields>"
                             "<N F=\"Name\" V=\"y\"/></Fields></Row>"),
         AddNew()});
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[0], lines[17]) << "the connection is pooled";
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 17),
              (std::vector<std::string>{"ok ", found, "ok", "error", found, "ok", "false", found, "ok",
                                        "error", found, "ok", "ok pg_catalog", found, "false", found}));
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 18, lines.end()),
              (std::vector<std::string>{"ok", "ok"}));
    EXPECT_EQ(database.Rows("SELECT count(*) FROM T"), std::vector<std::string>{"5"});
}

// A read whose read-only step fails once its statement ran (the driver lost
// the server's answer) hands its connection back all the same.
TEST_P(PooledConnections, AReadThatFailsToTurnReadOnlyHandsItsConnectionBack) {
    const bool sqlite = GetParam() == Kind::SQLite;
    const std::string readOnly =
        sqlite ? "S:PRAGMA query_only" : "S:SELECT current_setting('default_transaction_read_only')";
    const std::string writable = sqlite ? "ok 0" : "ok off";
    // SQLite's Delete finds its row without a read-only step.
    EXPECT_EQ(Calls({"F:ro", "R:SELECT 1", "F:off", readOnly, "F:ro", "D:SELECT * FROM T a WHERE a.ID = 1",
                     "F:off", readOnly, AddNew()}),
              (std::vector<std::string>{"ok", "error", "ok", writable, "ok", sqlite ? "false" : "error", "ok",
                                        writable, "ok"}));
}

// Nothing of a table is kept from one call to the next: a table made,
// renamed, given a column or dropped between two calls on the same pooled
// connection is seen as it is at the next.
TEST_P(PooledConnections, EachCallSeesTheTablesAsTheyAreNow) {
    const auto add = [&](const std::string& table, const std::string& fields) {
        return Directive("AddNew", "<Row Table=\"" + table + "\"><Fields>" + fields + "</Fields></Row>");
    };
    const std::string name = "<N F=\"Name\" V=\"x\"/>";
    std::vector<std::string> lines =
        Calls({add("Later", name), "S:CREATE TABLE Later (Name VARCHAR(20))", add("Later", name),
               "S:ALTER TABLE Later RENAME TO Renamed", add("Later", name), add("Renamed", name),
               "S:ALTER TABLE Renamed ADD COLUMN Note VARCHAR(20)",
               add("Renamed", name + "<T F=\"note\" V=\"y\"/>"),
               "S:SELECT count(Note) || ' of ' || count(*) FROM Renamed", "S:DROP TABLE Renamed",
               add("Renamed", name)});
    for (std::string& line : lines) {
        line = line.starts_with("<ERROR>") ? "error" : line;
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"error", "ok ", "ok", "ok ", "error", "ok", "ok ", "ok",
                                               "ok 1 of 3", "ok ", "error"}));
}

// A SQLite file made read-only after a call (chmod 444) is written no more:
// the next call gets a session that the file's mode now allows, and its AddNew
// fails with the driver's own refusal, as without a pool. Root writes any
// file: the calls run as a user without root's rights, from a copy of the
// program in the test's folder, which that user reaches.
TEST(PooledSqliteFile, MadeReadOnlyIsWrittenNoMore) {
    TestDatabases::TemporaryFolder folder;
    WritePoolingDriverList(folder.Path());
    const std::filesystem::path file = folder.Path() / "orders.db";
    const std::string connection = "PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=" + file.string() + ";";
    std::ofstream(file).close();
    {
        db::Connection making;
        making.Open(connection);
        making.Execute("CREATE TABLE T (ID INTEGER PRIMARY KEY, Name VARCHAR(20))");
    }
    std::string user;
    if (geteuid() == 0) {
        user = "nobody";
        const passwd* const nobody = getpwnam(user.c_str());
        ASSERT_NE(nobody, nullptr);
        std::filesystem::permissions(
            folder.Path(), std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                               std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                               std::filesystem::perms::others_exec);
        ASSERT_EQ(chown(folder.Path().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        ASSERT_EQ(chown(file.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }
    const std::string addNew = "X:<JOVCP CON=\"" + XmlAttribute(connection) +
                               "\" OP=\"AddNew\"><Mods><Row Table=\"T\"><Fields><N F=\"Name\" V=\"x\"/>"
                               "</Fields></Row></Mods></JOVCP>";
    const std::vector<std::string> lines =
        CallsInProcess({"R:SELECT count(*) FROM T", "K:chmod 444 " + ShellQuoted(file.string()), addNew,
                        "R:SELECT count(*) FROM T"},
                       connection, folder.Path(), {}, user);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "ok 0");
    EXPECT_EQ(lines[1], "ok");
    EXPECT_NE(lines[2].find("readonly database"), std::string::npos) << lines[2];
    EXPECT_EQ(lines[3], "ok 0");
}

// Calls run as another user come from a copy that user reaches, which loads
// nothing from the build tree: a clone in a home folder that only its owner
// enters would keep that user out of it.
TEST(PooledCallsProgram, AnotherUsersCopyLoadsNothingFromTheBuildTree) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root runs the calls as another user";
    }
    TestDatabases::TemporaryFolder folder;
    WritePoolingDriverList(folder.Path());
    std::filesystem::permissions(folder.Path(),
                                 std::filesystem::perms::others_read | std::filesystem::perms::others_exec,
                                 std::filesystem::perm_options::add);
    const std::string connection =
        "PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=" + (folder.Path() / "calls.db").string() + ";";
    EXPECT_EQ(CallsInProcess({"K:echo $(id -un) $(grep -cF " + ShellQuoted(HALVEK_BUILD_FOLDER "/") +
                              " /proc/$PPID/maps)"},
                             connection, folder.Path(), {}, "nobody"),
              std::vector<std::string>{"ok nobody 0"});
}

INSTANTIATE_TEST_SUITE_P(Databases, PooledConnections, testing::Values(Kind::SQLite, Kind::PostgreSQL),
                         testing::PrintToStringParamName());

// A login role whose sessions begin as the writer (ALTER ROLE ... SET role),
// which may delete from T, and a reader, which may not; T holds a row.
struct LoginRoles {
    LoginRoles(ExecutorDatabase& database, const std::string& prefix)
        : Database(database), Login(prefix + "_login"), Writer(prefix + "_rw"), Reader(prefix + "_ro") {
        for (const std::string& statement :
             {"CREATE ROLE " + Writer + " NOLOGIN", "CREATE ROLE " + Reader + " NOLOGIN",
              "CREATE ROLE " + Login + " LOGIN IN ROLE " + Writer + ", " + Reader,
              "GRANT SELECT, DELETE ON T TO " + Writer, "GRANT SELECT ON T TO " + Reader,
              "ALTER ROLE " + Login + " SET role = " + Writer,
              std::string("INSERT INTO T (Name) VALUES ('kept')")}) {
            Database.Execute(statement);
        }
    }
    ~LoginRoles() {
        for (const std::string& name : {Login, Writer, Reader}) {
            try {
                Database.Execute("DROP OWNED BY " + name);
                Database.Execute("DROP ROLE " + name);
            } catch (const db::DbError& error) {
                ADD_FAILURE() << "The role " << name << " stays on the server: " << error.Description;
            }
        }
    }
    LoginRoles(const LoginRoles&) = delete;
    LoginRoles& operator=(const LoginRoles&) = delete;

    ExecutorDatabase& Database;
    const std::string Login;
    const std::string Writer;
    const std::string Reader;
};

// On a server whose dates read otherwise than the driver's own DateStyle, with
// JIT on (Debian's default where its llvmjit is installed) and dblink where
// the server has it.
// The text by which another session ends one whose rollback failed, as the
// proxy fails it.
const std::string EndedFromAnotherSession = "SET LOCAL ROLE NONE;*";

class PooledPostgres : public PooledConnections {
protected:
    PooledPostgres() {
        database.Execute("ALTER DATABASE " + Key("Database") + " SET DateStyle = 'SQL, DMY'");
        dblink = !database.Rows("SELECT name FROM pg_available_extensions WHERE name = 'dblink'").empty();
        if (dblink) {
            database.Execute("CREATE EXTENSION dblink");
        }
        database.Execute("CREATE ROLE " + role + " NOLOGIN");
        database.Execute("CREATE FUNCTION lock_then_fail(n integer) RETURNS integer AS $$ BEGIN "
                         "PERFORM pg_advisory_lock(n); RAISE EXCEPTION 'failed after locking'; END $$ "
                         "LANGUAGE plpgsql");
    }
    ~PooledPostgres() override { database.Execute("DROP ROLE " + role); }

    std::string Key(const std::string& key) const {
        return TestDatabases::ConnectionKey(database.ConnectionString(), key);
    }

    std::string LoggedAddNew() const {
        return Directive("AddNew", "<Row Table=\"T\"><Fields><N F=\"Name\" V=\"x\"/></Fields></Row>",
                         " LogToDB=\"" + XmlAttribute(database.ConnectionString()) +
                             "\" LogToTable=\"TransactionAuditTrail\"");
    }

    // The owner's share lock on T, which a row written in T holds off, as
    // psql outside the process takes it: "ok locked" once it has it, within
    // five seconds, else "failed".
    std::string LockTable() const {
        return "K:psql -h " + Key("Server") + " -p " + Key("Port") + " -U " + Key("UID") + " -d " +
               Key("Database") +
               " -Atqc \"SET lock_timeout = '5s'; LOCK TABLE T IN SHARE MODE; SELECT 'locked'\"";
    }

    const std::string role = "halvek_pooled_" + std::to_string(getpid());
    bool dblink = false;
};

// What a call may leave in a session, read on the program's own connection
// from the pool: the settings a text can change, the session's user, the
// advisory locks held anywhere in the database and dblink's connections.
const std::string SessionState =
    "S:SELECT current_setting('default_transaction_read_only') || ' ' || current_setting('search_path') || ' "
    "' "
    "|| current_setting('statement_timeout') || ' ' || current_setting('jit_above_cost') || ' ' || "
    "coalesce(current_setting('app.tenant', true), '') || ' ' || session_user || ' ' || (SELECT count(*) "
    "FROM "
    "pg_locks WHERE locktype = 'advisory' AND database = (SELECT oid FROM pg_database WHERE datname = "
    "current_database()))";

// Settings that make every plan compile with JIT and cancel every statement
// that runs longer than a millisecond, which a JIT compile does.
const std::string Poison =
    "set_config('jit_above_cost', '0', false) || set_config('jit_optimize_above_cost', "
    "'0', false) || set_config('jit_inline_above_cost', '0', false) || "
    "set_config('statement_timeout', '1', false)";

// The hand-back runs whatever the call's text set; one that fails all the same
// (made to fail here) ends the session, so that no later call gets it.
TEST_P(PooledPostgres, ACallsTextCannotStopTheHandBackAndAFailedOneEndsTheSession) {
    ASSERT_EQ(database.Rows("SELECT current_setting('jit')"), std::vector<std::string>{"on"});
    const std::string found =
        "ok off \"$user\", public 0 100000  " + database.Rows("SELECT session_user")[0] + " 0";
    const std::string pid = "R:SELECT pg_backend_pid()";
    std::vector<std::string> lines =
        Calls({LoggedAddNew(), "R:SELECT " + Poison, SessionState, LoggedAddNew(), "R:SELECT count(*) FROM T",
               "D:SELECT * FROM T a WHERE " + Poison + " = ''", SessionState, LoggedAddNew(),
               "D:SELECT * FROM T a WHERE a.ID = 1", "R:SELECT count(*) FROM T", pid, "F:on",
               "R:SELECT set_config('search_path', 'pg_catalog', false)", "F:off", SessionState, pid});
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_NE(lines[10], lines[15]) << "a new session";
    lines.resize(15);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"ok", "ok 0001ms", found, "ok", "ok 2", "false", found, "ok", "true",
                                        "ok 2", lines[10], "ok", "ok pg_catalog", "ok", found}));
    EXPECT_EQ(database.Rows("SELECT count(*) FROM TransactionAuditTrail WHERE \"Complete\" = 1"),
              std::vector<std::string>{"3"});
}

// A hand-back that fails after the call's text made every planned statement
// compile with JIT and time out after a millisecond still ends the session:
// its server process is gone before the next call.
TEST_P(PooledPostgres, AFailedHandBackEndsEvenAPoisonedSession) {
    const std::string found =
        "ok off \"$user\", public 0 100000  " + database.Rows("SELECT session_user")[0] + " 0";
    const std::string pid = "R:SELECT pg_backend_pid()";
    const std::string gone = "S:SELECT count(*) FROM pg_stat_activity WHERE pid = {first}";
    std::vector<std::string> lines =
        Calls({pid, "F:on", "R:SELECT " + Poison, "F:off", gone, SessionState, pid, "F:on",
               "D:SELECT * FROM T a WHERE " + Poison + " = ''", "F:off", SessionState, pid});
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_NE(lines[0], lines[6]) << "a new session after the Retrieve";
    EXPECT_NE(lines[6], lines[11]) << "a new session after the Delete";
    EXPECT_EQ(lines, (std::vector<std::string>{lines[0], "ok", "ok 0001ms", "ok", "ok 0", found, lines[6],
                                               "ok", "false", "ok", found, lines[11]}));
}

// A hand-back that fails ends the session inside a transaction of its own;
// the connection that the next call makes still commits each statement: its
// rows are there once the process has ended.
TEST_P(PooledPostgres, AfterAFailedHandBackTheNextCallsCommit) {
    EXPECT_EQ(Calls({"F:on", "R:SELECT 1", "F:off", AddNew(), "F:on", "D:SELECT * FROM T a WHERE a.ID = 0",
                     "F:off", AddNew(), "D:SELECT * FROM T a WHERE a.ID = 1"}),
              (std::vector<std::string>{"ok", "ok 1", "ok", "ok", "ok", "false", "ok", "ok", "true"}));
    EXPECT_EQ(database.Rows("SELECT string_agg(ID::text, ',') FROM T"), std::vector<std::string>{"2"});
}

// A rollback that fails while the server lives (the proxy fails the driver's
// ROLLBACK, then the layer's own sent as a statement too) leaves the failed
// call's write in a session that nothing may commit: it is never committed,
// no session is handed back inside its transaction, and the calls after it
// commit theirs. That holds too when the session cannot be ended (the
// proxy fails the other session's end of it as well): it is then kept out
// of the pool, connected, until it is gone.
TEST_P(PooledPostgres, AFailedRollbackCommitsNothingAndTheNextCallsCommit) {
    const auto row = [](const std::string& tag, const std::string& table, const std::string& name) {
        return "<" + tag + " Table=\"" + table + "\"><Fields><N F=\"Name\" V=\"" + name + "\"/></Fields></" +
               tag + ">";
    };
    for (const std::vector<std::string>& failed :
         {std::vector<std::string>{"ROLLBACK"}, std::vector<std::string>{"ROLLBACK", "BEGIN;ROLLBACK"},
          std::vector<std::string>{"ROLLBACK", "BEGIN;ROLLBACK", EndedFromAnotherSession}}) {
        ServerProxy proxy(Key("Server"), std::stoi(Key("Port")));
        const std::string proxied = TestDatabases::WithConnectionKey(database.ConnectionString(), "Port",
                                                                     std::to_string(proxy.Port()));
        const auto directive = [&](const std::string& mods) {
            return "X:<JOVCP CON=\"" + XmlAttribute(proxied) + "\" OP=\"AddNew\"><Mods>" + mods +
                   "</Mods></JOVCP>";
        };
        const std::string failing = directive(row("A", "T", "failed") + row("B", "Missing", "x"));
        const std::string next = directive(row("A", "T", "next"));
        proxy.Fail(failed);
        const std::vector<std::string> lines = Calls({failing, next, next}, proxied);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_NE(lines[0].find("Missing"), std::string::npos) << lines[0];
        EXPECT_EQ(lines[1] + lines[2], "okok") << failed.size();
        EXPECT_GE(proxy.Failed(), 1);
        EXPECT_EQ(std::ranges::count(proxy.Queries(), "COMMIT"), 0) << failed.size();
        EXPECT_EQ(database.Rows("SELECT string_agg(Name, ',' ORDER BY ID) FROM T"),
                  std::vector<std::string>{"next,next"})
            << failed.size();
        database.Execute("DELETE FROM T");
    }
}

// Sessions whose rollback failed are ended within seconds, however it failed:
// forty calls whose second row names a table the database lacks (the server
// aborts their transaction) and whose rollback the proxy fails, every form of
// it and the end of a session inside it too, then good calls; after a few
// seconds no session of the database idles in a transaction, holding a
// failed call's row and locks, and the process holds no more sessions than
// its good calls need; the failed calls' own are let go as each call ends.
TEST_P(PooledPostgres, SessionsWhoseRollbackFailedAreEndedWithinSeconds) {
    ServerProxy proxy(Key("Server"), std::stoi(Key("Port")));
    const std::string proxied =
        TestDatabases::WithConnectionKey(database.ConnectionString(), "Port", std::to_string(proxy.Port()));
    const auto directive = [&](const std::string& mods) {
        return "X:<JOVCP CON=\"" + XmlAttribute(proxied) + "\" OP=\"AddNew\"><Mods>" + mods +
               "</Mods></JOVCP>";
    };
    const std::string failing =
        directive("<A Table=\"T\"><Fields><N F=\"Name\" V=\"failed\"/></Fields></A>"
                  "<B Table=\"Missing\"><Fields><N F=\"Name\" V=\"x\"/></Fields></B>");
    const std::string good = directive("<A Table=\"T\"><Fields><N F=\"Name\" V=\"good\"/></Fields></A>");
    // The driver's rollback, the layer's as a statement, and the end of the
    // session inside it: each fails.
    proxy.Fail({"ROLLBACK", "BEGIN;ROLLBACK", "*idle_in_transaction_session_timeout = 1"});
    // The process's own sockets: a handle kept connected keeps its socket
    // after the server ended its session.
    const std::string sockets = "K:ls -l /proc/$PPID/fd | awk '/socket/ {n++} END {print n+0}'";
    std::vector<std::string> calls(40, failing);
    calls.push_back(sockets);
    calls.insert(calls.end(), 5, good);
    calls.push_back("K:sleep 8");
    calls.push_back(
        "S:SELECT count(*) FILTER (WHERE state LIKE 'idle in transaction%') || ' ' || count(*) FROM "
        "pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid()");
    calls.push_back(sockets);
    const std::vector<std::string> lines = Calls(calls, proxied);
    ASSERT_EQ(lines.size(), calls.size());
    // The ended sessions' handles are let go as their calls end: right
    // after them the process holds the two sessions its calls had open.
    EXPECT_LE(std::stoi(lines[40].substr(3)), 2) << lines[40];
    EXPECT_EQ(std::vector(lines.begin() + 41, lines.begin() + 46), std::vector<std::string>(5, "ok"));
    EXPECT_LE(std::stoi(lines.back().substr(3)), 3) << lines.back();
    const std::string sessions = lines[lines.size() - 2];
    EXPECT_TRUE(sessions.starts_with("ok 0 ")) << sessions;
    EXPECT_LE(std::stoi(sessions.substr(sessions.rfind(' ') + 1)), 2) << sessions;
    EXPECT_EQ(database.Rows("SELECT string_agg(DISTINCT Name, ',') FROM T"),
              std::vector<std::string>{"good"});
}

// The server processes of a database that logged a line holding the text
// since the log was from bytes long, each with the second it logged it at
// (log_line_prefix "%m %d [%p] ": milliseconds, the database, the process).
std::map<std::string, double> LoggedAt(const std::string& log, std::uintmax_t from,
                                       const std::string& database, const std::string& text) {
    std::map<std::string, double> at;
    std::ifstream in(log);
    in.seekg(static_cast<std::streamoff>(from));
    for (std::string line; std::getline(in, line);) {
        const std::size_t pid = line.find(" " + database + " [");
        std::tm time{};
        const char* rest = strptime(line.c_str(), "%Y-%m-%d %H:%M:%S", &time);
        if (pid == std::string::npos || rest == nullptr || line.find(text) == std::string::npos) {
            continue;
        }
        const std::size_t pidAt = pid + database.size() + 3;
        at.emplace(line.substr(pidAt, line.find(']', pidAt) - pidAt),
                   static_cast<double>(timegm(&time)) + std::strtod(rest, nullptr));
    }
    return at;
}

// Forty two-row AddNews whose second row repeats the first's key (the server
// aborts the transaction, where it shows no start of it), through a proxy
// that fails every rollback, then good calls; straight to the server and
// behind a pooler that lends its server sessions by transaction. Each failed
// call's server process is ended within seconds of its failed statement, no
// other process is ended, and afterwards the process holds no more sessions
// than the two its calls had open at once.
TEST_P(PooledPostgres, EachSessionWhoseRollbackFailedAfterAFailedStatementIsEndedWithinSeconds) {
    const std::string log = ServerLogFile();
    ASSERT_FALSE(log.empty());
    database.Execute("CREATE TABLE Keyed (ID integer PRIMARY KEY, Name VARCHAR(20))");
    const std::string bouncer = TestDatabases::PgbouncerTransactionConnectionString();
    for (const std::string& server : {database.ConnectionString(), bouncer}) {
        const std::string name = server == bouncer ? "behind the pooler" : "straight";
        ServerProxy proxy(Key("Server"), std::stoi(TestDatabases::ConnectionKey(server, "Port")));
        const std::string proxied = TestDatabases::WithConnectionKey(
            TestDatabases::WithConnectionKey(server, "Database", Key("Database")), "Port",
            std::to_string(proxy.Port()));
        const auto addNew = [&](const std::string& first, const std::string& second) {
            const auto row = [](const std::string& tag, const std::string& key) {
                return "<" + tag + " Table=\"Keyed\"><Fields><N F=\"ID\" V=\"" + key +
                       "\"/><N F=\"Name\" V=\"x\"/></Fields></" + tag + ">";
            };
            return "X:<JOVCP CON=\"" + XmlAttribute(proxied) + "\" OP=\"AddNew\"><Mods>" + row("A", first) +
                   row("B", second) + "</Mods></JOVCP>";
        };
        std::vector<std::string> calls;
        for (int i = 1; i <= 40; ++i) {
            calls.push_back(addNew(std::to_string(i), std::to_string(i)));
        }
        for (int i = 1; i <= 5; ++i) {
            calls.push_back(addNew(std::to_string(100 + 2 * i), std::to_string(101 + 2 * i)));
        }
        calls.push_back("S:SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND "
                        "pid <> pg_backend_pid() AND backend_type = 'client backend'");
        proxy.Fail({"ROLLBACK*", "BEGIN;ROLLBACK"});
        const std::uintmax_t from = std::filesystem::file_size(log);
        std::vector<std::string> lines;
        const TimedWait run = TimeWait([&] { lines = Calls(calls, proxied); });
        ASSERT_EQ(lines.size(), calls.size()) << name;
        EXPECT_NE(lines[0].find("duplicate key"), std::string::npos) << name << ": " << lines[0];
        EXPECT_EQ(std::vector(lines.begin() + 40, lines.begin() + 45), std::vector<std::string>(5, "ok"))
            << name;
        const std::map<std::string, double> failed = LoggedAt(log, from, Key("Database"), "duplicate key");
        const std::map<std::string, double> ended =
            LoggedAt(log, from, Key("Database"), "terminating connection due to administrator command");
        EXPECT_EQ(failed.size(), 40u) << name;
        for (const auto& [pid, second] : ended) {
            EXPECT_TRUE(failed.contains(pid)) << name << ": ended " << pid << ", which ran no failed call";
        }
        for (const auto& [pid, second] : failed) {
            const auto end = ended.find(pid);
            ASSERT_NE(end, ended.end()) << name << ": " << pid << " was not ended";
            // Ended as the call closes, which the guide's "within seconds"
            // holds to two; the load that the run met comes on top.
            const TimedWait endedAfter{.Seconds = end->second - second, .LoadSeconds = run.LoadSeconds};
            EXPECT_EQ(MissedPromise(endedAfter, 2), "") << name << ": " << pid;
        }
        EXPECT_LE(std::stoi(lines.back().substr(3)), 2) << name << ": " << lines.back();
        EXPECT_EQ(database.Rows("SELECT count(*) FROM Keyed"), std::vector<std::string>{"10"}) << name;
        database.Execute("DELETE FROM Keyed");
    }
}

// A rollback that reached the server but whose answer the network lost,
// after which the backend runs another transaction (behind a pooler another
// client's; here the proxy begins one in the rollback's place): the layer
// takes the rollback for failed and ends from another session only the
// transaction it read, so the backend and the transaction it now runs live on.
TEST_P(PooledPostgres, AnEndFromAnotherSessionSparesTheBackendsLaterTransaction) {
    const std::string log = ServerLogFile();
    ASSERT_FALSE(log.empty());
    ServerProxy proxy(Key("Server"), std::stoi(Key("Port")));
    const std::string proxied =
        TestDatabases::WithConnectionKey(database.ConnectionString(), "Port", std::to_string(proxy.Port()));
    proxy.LoseAnswer("ROLLBACK", "ROLLBACK;BEGIN");
    proxy.Fail({"BEGIN;ROLLBACK"});
    const std::string failing =
        "X:<JOVCP CON=\"" + XmlAttribute(proxied) +
        "\" OP=\"AddNew\"><Mods><A Table=\"T\"><Fields><N F=\"Name\" V=\"x\"/></Fields></A>"
        "<B Table=\"Missing\"><Fields><N F=\"Name\" V=\"x\"/></Fields></B></Mods></JOVCP>";
    const std::string idle = "S:SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND "
                             "state = 'idle in transaction'";
    const std::uintmax_t from = std::filesystem::file_size(log);
    const std::vector<std::string> lines = Calls({failing, "K:sleep 1", idle}, proxied);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("Missing"), std::string::npos) << lines[0];
    const std::string end = EndedFromAnotherSession.substr(0, EndedFromAnotherSession.size() - 1);
    EXPECT_TRUE(std::ranges::any_of(proxy.Queries(), [&](const std::string& text) {
        return text.starts_with(end);
    })) << "the end from another session was never sent";
    EXPECT_EQ(lines[2], "ok 1");
    EXPECT_EQ(
        LoggedAt(log, from, Key("Database"), "terminating connection due to administrator command").size(),
        0u);
    EXPECT_EQ(database.Rows("SELECT count(*) FROM T"), std::vector<std::string>{"0"});
}

// A connection of the program's own closed inside its transaction, whose
// rollback the proxy fails in every form: the close ends its session at
// once, neither lent again nor kept connected holding the row; where the
// proxy fails the end of the session too, its handle is kept connected and
// tried again every second, its session holding the row uncommitted until a
// try gets through (the third, where the proxy fails only the first fifteen
// texts: each close's three and two tries of each handle) or the process
// ends. Nothing of it commits, and the calls after it answer OK.
TEST_P(PooledPostgres, AConnectionClosedAfterAFailedRollbackCommitsNothingAndEndsItsSession) {
    struct Case {
        std::vector<std::string> Failed; // the statements the proxy fails
        int Times;                       // how many of them; -1: all
        std::string Idle;                // the sessions idle in a transaction then
    };
    const std::vector<std::string> everyEnd{"ROLLBACK", "BEGIN;ROLLBACK", EndedFromAnotherSession};
    for (const Case& each : {Case{{"ROLLBACK", "BEGIN;ROLLBACK"}, -1, "ok 0"}, Case{everyEnd, -1, "ok 3"},
                             Case{everyEnd, 15, "ok 0"}}) {
        ServerProxy proxy(Key("Server"), std::stoi(Key("Port")));
        const std::string proxied = TestDatabases::WithConnectionKey(database.ConnectionString(), "Port",
                                                                     std::to_string(proxy.Port()));
        proxy.Fail(each.Failed, each.Times);
        const std::string closed = "T:INSERT INTO T (Name) VALUES ('closed')";
        const std::string good = "X:<JOVCP CON=\"" + XmlAttribute(proxied) +
                                 "\" OP=\"AddNew\"><Mods><A Table=\"T\"><Fields><N F=\"Name\" "
                                 "V=\"good\"/></Fields></A></Mods></JOVCP>";
        const std::string idle =
            "S:SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND "
            "state LIKE 'idle in transaction%'";
        const std::string wait = each.Times < 0 ? "K:sleep 1" : "K:sleep 5";
        EXPECT_EQ(Calls({closed, closed, closed, wait, idle, good, good}, proxied),
                  (std::vector<std::string>{"ok", "ok", "ok", "ok", each.Idle, "ok", "ok"}))
            << each.Idle << " " << each.Times;
        EXPECT_EQ(database.Rows("SELECT string_agg(DISTINCT Name, ',') FROM T"),
                  std::vector<std::string>{"good"})
            << each.Idle;
    }
}

// A transaction whose next statement is slow to arrive, as over a network
// that stalls: a proxy holds a two-row AddNew's second INSERT, or its COMMIT,
// twenty seconds. Nothing ends the session meanwhile: each call answers OK
// and its rows are committed, pooled and unpooled. The runs wait together.
TEST_P(PooledPostgres, AStalledTransactionEndsNothing) {
    database.Execute("CREATE TABLE Later (ID SERIAL PRIMARY KEY, Name VARCHAR(20))");
    TestDatabases::TemporaryFolder unpooled;
    TestDatabases::WriteDriverList(unpooled.Path(), 60, false);
    struct Run {
        std::string Held;
        std::filesystem::path Drivers;
        std::string Name;
        std::vector<std::string> Lines;
    };
    const std::string second = "INSERT INTO \"public\".\"later\"";
    std::vector<Run> runs{{"COMMIT", folder.Path(), "pooled commit", {}},
                          {"COMMIT", unpooled.Path(), "commit", {}},
                          {second, folder.Path(), "pooled insert", {}},
                          {second, unpooled.Path(), "insert", {}}};
    std::vector<std::thread> threads;
    for (Run& run : runs) {
        threads.emplace_back([&] {
            ServerProxy proxy(Key("Server"), std::stoi(Key("Port")));
            proxy.Hold(run.Held, std::chrono::seconds(20));
            const std::string proxied = TestDatabases::WithConnectionKey(database.ConnectionString(), "Port",
                                                                         std::to_string(proxy.Port()));
            const std::string fields = "<Fields><N F=\"Name\" V=\"" + run.Name + "\"/></Fields>";
            run.Lines = CallsInProcess({"X:<JOVCP CON=\"" + XmlAttribute(proxied) +
                                        "\" OP=\"AddNew\"><Mods><A Table=\"T\">" + fields +
                                        "</A><B Table=\"Later\">" + fields + "</B></Mods></JOVCP>"},
                                       proxied, run.Drivers);
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const Run& run : runs) {
        EXPECT_EQ(run.Lines, std::vector<std::string>{"ok"}) << run.Name;
    }
    const std::string names = "commit,insert,pooled commit,pooled insert";
    EXPECT_EQ(database.Rows("SELECT string_agg(Name, ',' ORDER BY Name) FROM T"), std::vector{names});
    EXPECT_EQ(database.Rows("SELECT string_agg(Name, ',' ORDER BY Name) FROM Later"), std::vector{names});
}

// A call whose rollback fails leaves no lock behind it: another session
// takes the table's lock, which the failed call's row held, at once (within
// the five seconds it may wait on a loaded machine), pooled and unpooled,
// whether the failed statement aborted the transaction on the server (a
// table it lacks) or the layer failed it before sending (a column it lacks),
// where the server refuses even a SET on the session.
TEST_P(PooledPostgres, AFailedRollbacksSessionIsEndedAndItsLocksFreed) {
    TestDatabases::TemporaryFolder unpooled;
    TestDatabases::WriteDriverList(unpooled.Path(), 60, false);
    for (const std::string& second : {std::string("<B Table=\"Missing\"><Fields><N F=\"Name\" V=\"x\"/>"),
                                      std::string("<B Table=\"T\"><Fields><N F=\"Nope\" V=\"x\"/>")}) {
        for (const std::filesystem::path& drivers : {folder.Path(), unpooled.Path()}) {
            ServerProxy proxy(Key("Server"), std::stoi(Key("Port")));
            proxy.Fail({"ROLLBACK", "BEGIN;ROLLBACK"});
            const std::string proxied = TestDatabases::WithConnectionKey(database.ConnectionString(), "Port",
                                                                         std::to_string(proxy.Port()));
            const std::string failing = "X:<JOVCP CON=\"" + XmlAttribute(proxied) +
                                        "\" OP=\"AddNew\"><Mods><A Table=\"T\"><Fields><N F=\"Name\" "
                                        "V=\"failed\"/></Fields></A>" +
                                        second + "</Fields></B></Mods></JOVCP>";
            const std::vector<std::string> lines = CallsInProcess({failing, LockTable()}, proxied, drivers);
            const std::string name = second + (drivers == folder.Path() ? " pooled" : "");
            ASSERT_EQ(lines.size(), 2u) << name;
            EXPECT_NE(lines[0], "ok") << name;
            EXPECT_EQ(lines[1], "ok locked") << name;
            EXPECT_GE(proxy.Failed(), 2) << name;
            EXPECT_EQ(database.Rows("SELECT count(*) FROM T"), std::vector<std::string>{"0"}) << name;
        }
    }
}

// A session inside a transaction block that the layer did not open (here
// the caller's own BEGIN) is not handed back: the reset tells it, and the
// session is ended inside the block, with no autocommit switch, which would
// commit it.
TEST_P(PooledPostgres, ASessionInATransactionTheLayerDidNotOpenIsEndedNotHandedBack) {
    ServerProxy proxy(Key("Server"), std::stoi(Key("Port")));
    const std::string proxied =
        TestDatabases::WithConnectionKey(database.ConnectionString(), "Port", std::to_string(proxy.Port()));
    db::Connection connection;
    connection.Open(proxied);
    JOVCS::FoundSession found(connection, proxied, JOVCS::FoundSession::Then::GoesOn);
    connection.Execute("BEGIN");
    connection.Execute("INSERT INTO T (Name) VALUES ('in the block')");
    found.HandBack();
    EXPECT_TRUE(connection.ConnectionDead());
    connection.Close();
    EXPECT_EQ(std::ranges::count(proxy.Queries(), "COMMIT"), 0);
    EXPECT_EQ(database.Rows("SELECT count(*) FROM T"), std::vector<std::string>{"0"});
}

// A session that another user of the connection string left inside a
// transaction block of its own, lent by the pool to a call that writes: the
// call's first statement finds the block before anything is written, the
// session is ended inside it, and the call runs on a new one. Every AddNew
// answered OK keeps its row; nothing of the block commits.
TEST_P(PooledPostgres, ACallWritesNothingIntoABlockItFindsOpen) {
    const std::string addNew =
        Directive("AddNew", "<Row Table=\"T\"><Fields><N F=\"Name\" V=\"found\"/></Fields></Row>");
    const std::string leftOpen = "L:BEGIN; INSERT INTO T (Name) VALUES ('block'); SELECT 1";
    const std::vector<std::string> lines = Calls({leftOpen, addNew, leftOpen, addNew, addNew});
    EXPECT_EQ(lines, (std::vector<std::string>{"ok ", "ok", "ok ", "ok", "ok"}));
    EXPECT_EQ(database.Rows("SELECT Name || ' ' || count(*) FROM T GROUP BY Name"),
              std::vector<std::string>{"found 3"});
}

// The same for a Retrieve and a Delete, which read before they write, on a
// session that a connection opened as theirs are (whole transactions) left
// so: they read nothing of the block (the first call reads what a session
// holds once for the process).
TEST_P(PooledPostgres, ARetrieveOrADeleteReadsNothingOfABlockItFindsOpen) {
    const std::string leftOpen = "L:BEGIN; INSERT INTO T (Name) VALUES ('block'); SELECT 1";
    const std::string count = "R:SELECT count(*) FROM T";
    EXPECT_EQ(Calls({count, leftOpen, count, leftOpen, "D:SELECT * FROM T a WHERE a.Name = 'block'", count}),
              (std::vector<std::string>{"ok 0", "ok ", "ok 0", "ok ", "false", "ok 0"}));
}

// The role DISCARD ALL gives back is the one the session logged in with, which
// the owner may change while the process lives: a session that logs in after
// the change runs as the new role, before its first hand-back and after it.
TEST_P(PooledPostgres, EachSessionKeepsTheRoleItLoggedInWith) {
    const LoginRoles roles(database, role);
    const std::string owner = database.ConnectionString();
    const std::string app = TestDatabases::WithConnectionKey(owner, "UID", roles.Login);
    const std::string user = "R:SELECT current_user";
    // The owner ends the sessions that logged in before the change; the
    // first call after it may find its pooled session gone.
    std::vector<std::string> lines =
        Calls({user, "C:" + owner, "S:ALTER ROLE " + roles.Login + " SET role = " + roles.Reader,
               "S:SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE usename = '" +
                   roles.Login + "'",
               "C:" + app, "S:SELECT 1", user, user, "D:SELECT * FROM T a WHERE a.Name = 'kept'"},
              app);
    ASSERT_EQ(lines.size(), 9u);
    lines[5] = "either";
    EXPECT_EQ(lines, (std::vector<std::string>{"ok " + roles.Writer, "ok", "ok ", "ok 1", "ok", "either",
                                               "ok " + roles.Reader, "ok " + roles.Reader, "error"}));
    EXPECT_EQ(database.Rows("SELECT count(*) FROM T"), std::vector<std::string>{"1"});
}

// A role that the connect's own statements set (a data source's
// ConnSettings) is set again after DISCARD ALL gave back the login's.
TEST_P(PooledPostgres, ARoleTheConnectSetsIsSetAgain) {
    const LoginRoles roles(database, role);
    std::ofstream(folder.Path() / "odbc.ini")
        << "[" << role << "]\nDriver=PostgreSQL Unicode\nServername=" << Key("Server")
        << "\nPort=" << Key("Port") << "\nDatabase=" << Key("Database") << "\nConnSettings=SET ROLE "
        << roles.Reader << "\n";
    const std::string user = "R:SELECT current_user";
    EXPECT_EQ(Calls({user, user, "D:SELECT * FROM T a WHERE a.Name = 'kept'"},
                    "PROVIDER=MSDASQL;DSN=" + role + ";UID=" + roles.Login + ";PWD=;"),
              (std::vector<std::string>{"ok " + roles.Reader, "ok " + roles.Reader, "error"}));
    EXPECT_EQ(database.Rows("SELECT count(*) FROM T"), std::vector<std::string>{"1"});
}

TEST_P(PooledPostgres, EveryPathHandsBackAllTheState) {
    const std::string user = database.Rows("SELECT session_user")[0];
    const std::string found = "ok off \"$user\", public 0 100000  " + user + " 0";
    const std::string date = "R:SELECT DATE '2024-01-15'";
    std::vector<std::string> calls{
        "R:SELECT pg_backend_pid()", AddNew(),
        Directive("Update", "<Row Table=\"T\" Operation=\"U\" Query=\"a.ID = 1 AND pg_advisory_lock(42) IS "
                            "NOT NULL AND 1/(a.ID - 1) = 0\"><Fields><N F=\"Name\" V=\"y\"/></Fields></Row>"),
        "P:<JOVSP CON=\"" + XmlAttribute(database.ConnectionString()) +
            "\" Timeout=\"60\" SPName=\"lock_then_fail\" DiscardRecordset=\"1\"><Params><n V=\"43\" D=\"1\" "
            "T=\"3\" SZ=\"\" "
            "NS=\"\" PC=\"\"/></Params></JOVSP>",
        SessionState, "R:SELECT set_config('app.tenant', '42', false)", date, SessionState,
        // The setting the call created stays as a placeholder: it reads '', not NULL.
        "R:SELECT coalesce(current_setting('app.tenant', true), 'NULL') || '|' || "
        "coalesce(nullif(current_setting('app.tenant', true), '')::int, -1)",
        "R:SELECT set_config('session_authorization', '" + role + "', false)", date, SessionState,
        "S:SELECT current_setting('DateStyle') || ' ' || current_setting('extra_float_digits')"};
    std::vector<std::string> expected{
        "pid", "ok",     "error",      "error",         found, "ok 42",        "ok 2024-01-15",
        found, "ok |-1", "ok " + role, "ok 2024-01-15", found, "ok ISO, DMY 2"};
    if (dblink) {
        const std::string server =
            "host=" + Key("Server") + " port=" + Key("Port") + " dbname=" + Key("Database") + " user=" + user;
        calls.insert(calls.end(),
                     {"R:SELECT dblink_connect('named', '" + server + "')",
                      "S:SELECT coalesce(array_to_string(dblink_get_connections(), ','), 'none')"});
        expected.insert(expected.end(), {"ok OK", "ok none"});
    }
    calls.push_back("R:SELECT pg_backend_pid()");
    std::vector<std::string> lines = Calls(calls);
    ASSERT_EQ(lines.size(), expected.size() + 1);
    EXPECT_EQ(lines.front(), lines.back()) << "each hand-back succeeds and the connection is pooled";
    lines.pop_back();
    lines.front() = "pid";
    // Each fails after its text took a lock.
    for (const auto& [failed, error] :
         {std::pair<std::size_t, const char*>{2, "division by zero"}, {3, "failed after locking"}}) {
        EXPECT_NE(lines[failed].find(error), std::string::npos) << lines[failed];
        lines[failed] = "error";
    }
    EXPECT_EQ(lines, expected);
}

INSTANTIATE_TEST_SUITE_P(Databases, PooledPostgres, testing::Values(Kind::PostgreSQL),
                         testing::PrintToStringParamName());

// Data sources whose connect-time statements (ConnSettings, which only their
// administrator writes) make each session what the application runs as: a
// user, a role, a tenant. After every hand-back, pooled or a Delete's own
// before its DELETE, the session is what its connect made it, whatever the
// owner changed since; a connect at which one of them failed runs no call.
class DataSourceSessions : public PooledPostgres {
protected:
    DataSourceSessions() {
        for (const std::string& statement :
             {"CREATE ROLE " + writer + " NOLOGIN", "CREATE ROLE " + reader + " NOLOGIN",
              "CREATE ROLE " + app + " LOGIN IN ROLE " + writer + ", " + reader,
              "GRANT SELECT, DELETE ON T TO " + writer, "GRANT SELECT ON T TO " + reader,
              std::string("INSERT INTO T (Name) VALUES ('kept')"),
              std::string("CREATE TABLE Tenanted (ID serial PRIMARY KEY, Tenant integer, Name text)"),
              std::string("INSERT INTO Tenanted (Tenant, Name) VALUES (7, 'a'), (7, 'b'), (8, 'c')"),
              std::string("ALTER TABLE Tenanted ENABLE ROW LEVEL SECURITY"),
              std::string("CREATE POLICY tenant ON Tenanted USING "
                          "(Tenant = nullif(current_setting('app.tenant', true), '')::int)"),
              "GRANT SELECT, DELETE ON Tenanted TO " + app}) {
            database.Execute(statement);
        }
        // The same driver list without pooling.
        std::ifstream in(std::string(std::getenv("ODBCSYSINI")) + "/odbcinst.ini");
        std::ofstream(unpooled.Path() / "odbcinst.ini") << in.rdbuf();
    }
    ~DataSourceSessions() override {
        for (const std::string& name : {app, writer, reader}) {
            try {
                database.Execute(
                    "SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE usename = '" + name +
                    "'");
                database.Execute("DROP OWNED BY " + name);
                database.Execute("DROP ROLE " + name);
            } catch (const db::DbError& error) {
                ADD_FAILURE() << "The role " << name << " stays on the server: " << error.Description;
            }
        }
    }

    // A data source of the server with these connect-time statements, and a
    // string that logs in to it as that user, in place of the owner that the
    // data source names.
    std::string DataSource(const std::string& connectStatements, const std::string& user,
                           const std::string& driver = "PostgreSQL Unicode") {
        const std::string name = "source" + std::to_string(++sources);
        std::ofstream(folder.Path() / "odbc.ini", std::ios::app)
            << "[" << name << "]\nDriver=" << driver << "\nServername=" << Key("Server")
            << "\nPort=" << Key("Port") << "\nDatabase=" << Key("Database") << "\nUsername=" << Key("UID")
            << "\nConnSettings=" << connectStatements << "\n";
        return "PROVIDER=MSDASQL;DSN=" + name + ";UID=" + user + ";PWD=;";
    }

    const std::string app = role + "_app";
    const std::string writer = role + "_rw";
    const std::string reader = role + "_ro";
    TestDatabases::TemporaryFolder unpooled;
    int sources = 0;
};

struct SessionCase {
    const char* Name;
    std::vector<std::string> Setup; // run by the owner before the calls
    std::string ConnectStatements;
    bool AsOwner = false; // logs in as the owner, a superuser, rather than the application's role
    std::vector<std::string> Calls;
    std::vector<std::string> Expected;
    std::string Left; // "SELECT string_agg(Name, ',' ORDER BY Name) FROM T, Tenanted" by the owner
};

// "{app}", "{ro}", "{owner}", "{source}" in a case's texts stand for the
// application's login, the reading role, the owner's string and the data
// source's string.
std::string Filled(std::string text, const std::map<std::string, std::string>& names) {
    for (const auto& [name, value] : names) {
        for (std::size_t at = text.find(name); at != std::string::npos;
             at = text.find(name, at + value.size())) {
            text.replace(at, name.size(), value);
        }
    }
    return text;
}

const std::string Users = "R:SELECT current_user || ' ' || session_user";
const std::string DeleteKept = "D:SELECT * FROM T a WHERE a.Name = 'kept'";
const std::string EndAppSessions =
    "S:SELECT 'ended' FROM (SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity "
    "WHERE usename = '{app}') ended";

const std::vector<SessionCase> SessionCases{
    {"a superuser login that drops to the application's user",
     {},
     "SET SESSION AUTHORIZATION {ro}",
     true,
     {Users, Users, DeleteKept, Users},
     {"ok {ro} {ro}", "ok {ro} {ro}", "error", "ok {ro} {ro}"},
     "a,b,c,kept"},
    {"a role the connect sets, after the owner changed the login's default",
     {"ALTER ROLE {app} SET role = '{ro}'"},
     "SET ROLE {ro}",
     false,
     {Users, "C:{owner}", "S:ALTER ROLE {app} RESET role", EndAppSessions, "C:{source}", Users, Users,
      DeleteKept, Users},
     {"ok {ro} {app}", "ok", "ok ", "ok ended", "ok", "ok {ro} {app}", "ok {ro} {app}", "error",
      "ok {ro} {app}"},
     "a,b,c,kept"},
    {"a tenant's custom setting",
     {},
     "SET app.tenant = '7'",
     false,
     {"R:SELECT count(*) FROM Tenanted", "R:SELECT count(*) FROM Tenanted",
      "D:SELECT * FROM Tenanted a WHERE a.Name = 'a'", "R:SELECT string_agg(Name, ',') FROM Tenanted"},
     {"ok 2", "ok 2", "true", "ok b"},
     "b,c,kept"},
    {"a role the login is no longer granted",
     {"REVOKE {ro} FROM {app}"},
     "SET ROLE {ro}",
     false,
     {Users, DeleteKept, "E:SELECT current_user", "E:SELECT current_user"},
     {"error", "error", "error {refused} ERROR: permission denied to set role \"{ro}\"",
      "error {refused} ERROR: permission denied to set role \"{ro}\""},
     "a,b,c,kept"},
    {"a role that does not exist",
     {},
     "SET app.tenant = '7'; SET ROLE {ro}_missing",
     false,
     {"R:SELECT count(*) FROM Tenanted", "E:SELECT current_user", "E:SELECT current_user"},
     {"error", "error {refused} ERROR: role \"{ro}_missing\" does not exist",
      "error {refused} ERROR: role \"{ro}_missing\" does not exist"},
     "a,b,c,kept"},
};

TEST_P(DataSourceSessions, EachHandBackGivesTheSessionItsConnectMade) {
    for (const SessionCase& each : SessionCases) {
        for (const bool pooled : {true, false}) {
            std::map<std::string, std::string> names{{"{app}", app}, {"{ro}", reader}};
            for (const std::string& statement : each.Setup) {
                database.Execute(Filled(statement, names));
            }
            const std::string source =
                DataSource(Filled(each.ConnectStatements, names), each.AsOwner ? Key("UID") : app);
            names["{owner}"] = database.ConnectionString();
            names["{source}"] = source;
            names["{refused}"] = "The connection is refused: a statement that the data source \"source" +
                                 std::to_string(sources) +
                                 "\" runs at each connect (its ConnSettings) failed:";
            std::vector<std::string> calls;
            std::vector<std::string> expected;
            for (const std::string& call : each.Calls) {
                calls.push_back(Filled(call, names));
            }
            for (const std::string& line : each.Expected) {
                expected.push_back(Filled(line, names));
            }
            EXPECT_EQ(Calls(calls, source, pooled ? folder.Path() : unpooled.Path()), expected)
                << each.Name << (pooled ? ", pooled" : ", unpooled");
            EXPECT_EQ(database.Rows("SELECT string_agg(Name, ',' ORDER BY Name) FROM "
                                    "(SELECT Name FROM T UNION ALL SELECT Name FROM Tenanted) rows"),
                      std::vector<std::string>{each.Left})
                << each.Name << (pooled ? ", pooled" : ", unpooled");
            // Each case begins where the last one began.
            database.Execute("DELETE FROM T");
            database.Execute("INSERT INTO T (Name) VALUES ('kept')");
            database.Execute("DELETE FROM Tenanted");
            database.Execute("INSERT INTO Tenanted (Tenant, Name) VALUES (7, 'a'), (7, 'b'), (8, 'c')");
            database.Execute("GRANT " + reader + " TO " + app);
            database.Execute("ALTER ROLE " + app + " RESET role");
        }
    }
}

// A data source whose connect-time statements drop to a role that may not
// see or end the login's sessions: a call whose rollback fails still has its
// session ended, its lock on T freed, by another session that goes back to
// the login's role for that one statement.
TEST_P(DataSourceSessions, AFailedRollbackUnderALesserRoleIsStillEnded) {
    database.Execute("GRANT INSERT ON T TO " + writer);
    database.Execute("GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO " + writer);
    ServerProxy proxy(Key("Server"), std::stoi(Key("Port")));
    proxy.Fail({"ROLLBACK", "BEGIN;ROLLBACK"});
    const std::string source =
        DataSource("SET ROLE " + writer, app) + "Port=" + std::to_string(proxy.Port()) + ";";
    const std::string failing =
        "X:<JOVCP CON=\"" + XmlAttribute(source) +
        "\" OP=\"AddNew\"><Mods><A Table=\"T\"><Fields><N F=\"Name\" V=\"failed\"/>"
        "</Fields></A><B Table=\"Missing\"><Fields><N F=\"Name\" V=\"x\"/></Fields></B>"
        "</Mods></JOVCP>";
    const std::vector<std::string> lines = Calls({failing, LockTable(), Users}, source);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0], "ok");
    EXPECT_EQ(lines[1], "ok locked");
    EXPECT_EQ(lines[2], "ok " + writer + " " + app) << "the pooled sessions keep their role";
    EXPECT_EQ(database.Rows("SELECT string_agg(Name, ',') FROM T"), std::vector<std::string>{"kept"});
}

// Connect-time statements that leave the session inside a transaction, in
// which no AddNew would commit and a Retrieve would run read-write: every
// connect on them is refused, naming the data source, pooled or not, whether
// the connect's bound runs them in a transaction of its own or, without a
// bound, they run as they stand.
TEST_P(DataSourceSessions, AConnectThatLeavesATransactionOpenIsRefused) {
    database.Execute("CREATE SEQUENCE s");
    for (const char* statements : {"BEGIN", "SET app.tenant = '7'; START TRANSACTION"}) {
        for (const auto& [pooled, bound] : {std::pair{true, ""},
                                            {false, ""},
                                            {true, "Connect Timeout=0;"},
                                            {false, "Connect Timeout=0;"}}) {
            const std::string source = DataSource(statements, Key("UID")) + bound;
            const std::string name = "source" + std::to_string(sources);
            const std::string addNew = "X:<JOVCP CON=\"" + XmlAttribute(source) +
                                       "\" OP=\"AddNew\"><Mods><Row Table=\"T\"><Fields><N F=\"Name\" "
                                       "V=\"x\"/></Fields></Row></Mods></JOVCP>";
            const std::vector<std::string> lines =
                Calls({addNew, "R:SELECT nextval('s')", addNew, "E:SELECT 1"}, source,
                      pooled ? folder.Path() : unpooled.Path());
            ASSERT_EQ(lines.size(), 4u) << statements;
            EXPECT_TRUE(lines[0].starts_with("<ERROR>")) << lines[0];
            EXPECT_EQ(lines[1], "error");
            EXPECT_NE(lines[3].find("data source \"" + name + "\""), std::string::npos) << lines[3];
        }
    }
    EXPECT_EQ(database.Rows("SELECT (SELECT count(*) FROM T) || ' ' || is_called::int FROM s"),
              std::vector<std::string>{"1 0"});
    EXPECT_EQ(database.Rows("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND "
                            "state LIKE 'idle in transaction%'"),
              std::vector<std::string>{"0"});
}

struct EditCase {
    const char* Name;
    std::string Before; // the data source's ConnSettings before the edit
    std::string After;
    std::string Call; // read before and after the edit
    bool Pooled;
};

// An edit of a data source's connect-time statements in a running process,
// written through the driver manager's installer library, which drops the
// readings of odbc.ini that the library keeps for about 20 seconds: the
// layer reads the new text at once, while the pool still holds sessions of
// the old one. Every call runs on a session that ran the statements the call
// is handed back with: an AddNew answered OK is committed, a connect that
// BEGIN leaves inside a transaction is refused, and every call on a session
// whose connect ran the new search_path reads the new one (a failed hand-back
// ends the first session, so that a second one is made after the edit).
TEST_P(DataSourceSessions, AnEditOfTheDataSourceInARunningProcessHoldsForEachSession) {
    const std::string addNew = "X:<JOVCP CON=\"{source}\" OP=\"AddNew\"><Mods><Row Table=\"T\"><Fields>"
                               "<N F=\"Name\" V=\"x\"/></Fields></Row></Mods></JOVCP>";
    const std::string path = "R:SELECT current_setting('search_path') || '|' || pg_backend_pid()";
    const std::vector<EditCase> cases{
        {"BEGIN, pooled", "SET app.v = '1'", "BEGIN", addNew, true},
        {"BEGIN, unpooled", "SET app.v = '1'", "BEGIN", addNew, false},
        {"search_path, pooled", "SET search_path = tenant7, public", "SET search_path = public", path, true},
    };
    database.Execute("GRANT INSERT ON T TO " + app);
    database.Execute("GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO " + app);
    for (const EditCase& each : cases) {
        const std::string source = DataSource(each.Before, app);
        const std::string name = "source" + std::to_string(sources);
        const std::string call = Filled(each.Call, {{"{source}", XmlAttribute(source)}});
        const std::vector<std::string> lines =
            Calls({call, "W:" + name + ":ConnSettings=" + each.After, call, "F:on", call, "F:off", call, call,
                   "W:" + name + ":ConnSettings=" + each.Before, call},
                  source, each.Pooled ? folder.Path() : unpooled.Path());
        ASSERT_EQ(lines.size(), 10u) << each.Name;
        if (each.Call == addNew) {
            const auto answered = std::ranges::count(lines, std::string("ok")) - 4;
            EXPECT_EQ(database.Rows("SELECT count(*) FROM T WHERE Name = 'x'"),
                      std::vector<std::string>{std::to_string(answered)})
                << each.Name;
            EXPECT_EQ(lines[0] + lines[9], "okok") << each.Name;
            database.Execute("DELETE FROM T WHERE Name = 'x'");
            continue;
        }
        const std::string before = lines[0].substr(lines[0].find('|'));
        EXPECT_EQ(lines[0], "ok tenant7, public" + before) << each.Name;
        for (const std::size_t after : {2, 4, 6, 7}) {
            if (!lines[after].ends_with(before)) {
                EXPECT_EQ(lines[after].substr(0, lines[after].find('|')), "ok public") << each.Name << after;
            }
        }
    }
}

// An administrator's edit of odbc.ini, a new file moved into place: the
// data source's connect-time statements reach the next connect of a running
// process at once, pooled or not, since the layer reads them itself and gives
// them to the driver, so a pooled session of the old text is never lent to a
// connect of the new one. The keys the driver reads itself (here an option of
// the server's) reach it as they reach plain ODBC's connect at that moment.
TEST_P(DataSourceSessions, AnEditMovedIntoPlaceReachesTheNextConnect) {
    const std::string query =
        "SELECT current_setting('search_path') || '|' || current_setting('application_name')";
    const std::string file = (folder.Path() / "odbc.ini").string();
    for (const bool pooled : {true, false}) {
        const std::string source = DataSource("SET search_path = tenant7, public", app);
        const std::string name = "source" + std::to_string(sources);
        std::ofstream(file, std::ios::app) << "Pqopt=application_name=before\n";
        const std::string edit = "K:sed -e 's/tenant7, public/public/' -e 's/=before/=after/' " + file +
                                 " > " + file + ".new && mv " + file + ".new " + file;
        const std::string plain =
            "O:DSN=" + name + ";UID=" + app + "|SELECT current_setting('application_name')";
        const std::vector<std::string> lines = Calls({"R:" + query, "R:" + query, edit, "R:" + query, plain},
                                                     source, pooled ? folder.Path() : unpooled.Path());
        const std::string which = pooled ? "pooled" : "unpooled";
        ASSERT_EQ(lines.size(), 5u) << which;
        EXPECT_EQ(lines[0], "ok tenant7, public|before") << which;
        EXPECT_EQ(lines[1], lines[0]) << which;
        EXPECT_EQ(lines[3], "ok public|" + lines[4].substr(3)) << which;
    }
}

// The hand-back's text is read as its connect read the data source's: a call
// that changed the client encoding and let backslashes quote cannot make a
// found value (a quote, a backslash, a letter beyond ASCII) end its literal or
// come back changed, and the session is handed back all the same.
TEST_P(DataSourceSessions, TheHandBackReadsTheSameWhateverACallSetForReadingText) {
    const std::string path = "\"Zür'ich\\\", public";
    const std::string source = DataSource("SET search_path = " + path, app);
    const std::string pid = "R:SELECT pg_backend_pid()";
    const std::string read = "R:SELECT current_setting('search_path')";
    std::vector<std::string> lines = Calls({pid, read, pid,
                                            "R:SELECT set_config('client_encoding', 'SJIS', false) || "
                                            "set_config('backslash_quote', 'on', false) || "
                                            "set_config('standard_conforming_strings', 'off', false)",
                                            read, pid, "S:SELECT current_setting('search_path')"},
                                           source);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], lines[2]) << "the hand-back succeeds, and the session is pooled";
    EXPECT_EQ(lines[2], lines[5]) << "the reset comes before anything the session reads";
    EXPECT_EQ(lines[1], "ok " + path);
    EXPECT_EQ(lines[3], "ok SJISonoff");
    EXPECT_EQ(lines[4], "ok " + path);
    EXPECT_EQ(lines[6], "ok " + path);
}

// What each session of the server's log sent, read from the lines that
// log_statement = all wrote since the log was from bytes long: the data
// source's connect-time statements (between the driver's own settings and the
// client encoding, and its look-up of the large-object type) and each
// hand-back's statements sent after its reset.
struct SessionLog {
    std::vector<std::string> Connects;             // the driver's statements, one text for each connect
    std::vector<std::vector<std::string>> Replays; // the hand-back's, one list for each
    std::vector<std::size_t> Trips;                // the texts each hand-back sent, its reset's the first
};

// The statement that the layer gives the driver before the data source's own.
constexpr std::string_view ClientEncoding = "SET client_encoding TO 'UTF8'";

// The statements that a reset's text runs after its own: each ends with ";",
// and the SELECT that lets the advisory locks go follows them.
std::vector<std::string> StatementsInReset(const std::string& text) {
    const std::string reset = "DISCARD SEQUENCES; ";
    const std::size_t from = text.find(reset) + reset.size();
    const std::size_t to = text.find("SELECT pg_catalog.pg_advisory_unlock_all()", from);
    std::vector<std::string> statements;
    for (std::size_t at = from; at < to;) {
        const std::size_t end = text.find(';', at);
        statements.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return statements;
}

bool IsConnectBound(const std::string& text) {
    return text == "BEGIN" || text == "COMMIT" || text == "MOVE hb" ||
           text == "SET CONSTRAINTS ALL IMMEDIATE" || text == "CLOSE ALL" ||
           text.starts_with("DECLARE h0 CURSOR WITH HOLD") || text.starts_with("DECLARE hb CURSOR") ||
           text.starts_with("SAVEPOINT h") || text.starts_with("RELEASE h");
}

std::map<std::string, SessionLog> ServerLog(const std::string& log, std::uintmax_t from,
                                            const std::string& database) {
    std::map<std::string, SessionLog> sessions;
    std::map<std::string, std::vector<std::string>*> open;
    std::map<std::string, bool> connecting;
    for (const auto& [pid, text] : LoggedStatements(log, from, database)) {
        SessionLog& session = sessions[pid];
        // The text that sets the found settings again ends a hand-back.
        const bool restores =
            text.find("pg_catalog.pg_extension WHERE extname = 'dblink')") != std::string::npos;
        if (text.starts_with("SET DateStyle = 'ISO';SET extra_float_digits = 2;")) {
            connecting[pid] = true;
            session.Connects.emplace_back();
        } else if (text.starts_with("select oid, typbasetype from pg_type")) {
            connecting[pid] = false;
        } else if (connecting[pid] && session.Connects.back().empty() && text == ClientEncoding) {
            // The layer's own first statement, which the hand-back need not send.
        } else if (connecting[pid] && IsConnectBound(text)) {
            // The layer's transaction around the connect's statements, and its bound.
        } else if (connecting[pid]) {
            session.Connects.back() += text + "\n";
        } else if (text.starts_with("CLOSE ALL; SET SESSION AUTHORIZATION DEFAULT;")) {
            open[pid] = &session.Replays.emplace_back(StatementsInReset(text));
            session.Trips.push_back(1);
        } else if (open[pid] != nullptr) {
            ++session.Trips.back();
            if (!restores) {
                open[pid]->push_back(text);
            }
        }
        if (restores) {
            open[pid] = nullptr;
        }
    }
    return sessions;
}

struct SettingsCase {
    const char* Name;
    std::string Settings; // the data source's ConnSettings
    std::vector<std::string> Calls;
    std::vector<std::string> Expected;
    bool RunAgain;     // the hand-back sends the driver's statements again, else each session a call had ends
    std::string Left;  // T's names, by the owner
    std::size_t Trips; // the texts each hand-back sends: one where they read alike in the reset's text
};

const std::string AddNewZurich = "X:<JOVCP CON=\"{source}\" OP=\"AddNew\"><Mods><Row Table=\"T\"><Fields>"
                                 "<N F=\"Name\" V=\"Z&#252;rich-2\"/></Fields></Row></Mods></JOVCP>";
const std::string Refused = "E:SELECT 1";

const std::vector<SettingsCase> SettingsCases{
    {"a trailing comment",
     "SET app.tenant = '7' -- the tenant of this source",
     {"R:SELECT count(*) FROM Tenanted", "D:SELECT * FROM Tenanted a WHERE a.Name = 'a'", AddNewZurich,
      "R:SELECT string_agg(Name, ',') FROM Tenanted"},
     {"ok 2", "true", "ok", "ok b"},
     true,
     "Zürich-2,kept",
     3},
    {"braces",
     "{SET app.tenant = '7'}",
     {"R:SELECT 1", DeleteKept, AddNewZurich, Refused},
     {"error", "error", "error {no record}", "error {no record}"},
     false,
     "kept",
     0},
    {"a percent-encoded value of two words",
     "SET app.label='a+b%2Bc'",
     {"R:SELECT current_setting('app.label')", DeleteKept, AddNewZurich,
      "R:SELECT current_setting('app.label')"},
     {"ok a b+c", "true", "ok", "ok a b+c"},
     true,
     "Zürich-2",
     1},
    {"a percent-encoded role",
     "SET+ROLE+{rw}",
     {"R:SELECT current_user", DeleteKept, AddNewZurich, "R:SELECT current_user"},
     {"ok {rw}", "true", "ok", "ok {rw}"},
     true,
     "Zürich-2",
     1},
    {"the client encoding, which the driver sets again after them",
     "SET client_encoding = 'LATIN1'",
     {AddNewZurich, "R:SELECT string_agg(Name, ',' ORDER BY Name) FROM T", DeleteKept, AddNewZurich,
      "R:SELECT current_setting('client_encoding')"},
     {"ok", "ok Zürich-2,kept", "true", "ok", "ok UTF8"},
     false,
     "Zürich-2,Zürich-2",
     0},
    {"a backslash read before standard_conforming_strings goes off",
     "SET app.path = 'C:\\new'; SET standard_conforming_strings = off",
     {"R:SELECT current_setting('app.path')", DeleteKept, AddNewZurich,
      "R:SELECT current_setting('app.path')"},
     {"ok C:\\new", "true", "ok", "ok C:\\new"},
     true,
     "Zürich-2",
     4},
    {"a backslash after a call turned standard_conforming_strings off",
     "SET app.path = 'C:\\new'",
     {"R:SELECT set_config('standard_conforming_strings', 'off', false)",
      "R:SELECT current_setting('app.path')", DeleteKept, AddNewZurich,
      "R:SELECT current_setting('app.path')"},
     {"ok off", "ok C:\\new", "true", "ok", "ok C:\\new"},
     true,
     "Zürich-2",
     3},
    {"a statement that writes",
     "INSERT INTO Audit (Who) VALUES (current_user)",
     {AddNewZurich, AddNewZurich, "R:SELECT count(*) FROM Audit", DeleteKept},
     {"ok", "ok", "ok 3", "true"},
     false,
     "Zürich-2,Zürich-2",
     0},
    {"a \"?\" that the driver reads as a parameter marker",
     "SELECT set_config('role', '{ro}', false) WHERE '{\"a\":1}'::jsonb ? 'a'",
     {AddNewZurich, "R:SELECT current_user", DeleteKept, Refused},
     {"error {no record}", "error", "error", "error {no record}"},
     false,
     "kept",
     0},
    {"a line longer than the driver manager reads",
     "SET app.pad = '" + std::string(970, 'A') + "'; SET ROLE {ro}",
     {AddNewZurich, "R:SELECT current_user", DeleteKept, Refused},
     {"error {cut}", "error", "error", "error {cut}"},
     false,
     "kept",
     0},
    {"three settings",
     "SET app.a = '1'; SET app.b = '2'; SET app.c = '3'",
     {"R:SELECT current_setting('app.a') || current_setting('app.b') || current_setting('app.c')", DeleteKept,
      AddNewZurich,
      "R:SELECT current_setting('app.a') || current_setting('app.b') || current_setting('app.c')"},
     {"ok 123", "true", "ok", "ok 123"},
     true,
     "Zürich-2",
     1},
};

// A call's line with an error document as its description alone.
std::string Described(const std::string& line) {
    const std::size_t from = line.find("<ERROR><Description>");
    const std::size_t to = line.find("</Description>");
    return from == std::string::npos || to == std::string::npos
               ? line
               : "error " + line.substr(from + 20, to - from - 20);
}

// Each case's calls, pooled and not, give what the data source's connect
// gives a new session; the server's log shows that each hand-back sent the
// very statements the driver sent at that session's connect, or that no
// session was handed back and each connect ran them once.
TEST_P(DataSourceSessions, EachCaseOfConnectSettingsRunsAsTheDriverRanThem) {
    const std::string log = ServerLogFile();
    ASSERT_FALSE(log.empty());
    for (const std::string& statement :
         {std::string("CREATE TABLE Audit (Who text)"), "GRANT INSERT, SELECT ON Audit, T TO " + app,
          "GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO " + app + ", " + writer,
          "GRANT INSERT ON T TO " + writer, "ALTER ROLE " + app + " SET log_statement = 'all'"}) {
        database.Execute(statement);
    }
    for (const SettingsCase& each : SettingsCases) {
        for (const bool pooled : {true, false}) {
            std::map<std::string, std::string> names{{"{ro}", reader}, {"{rw}", writer}};
            const std::string source = DataSource(Filled(each.Settings, names), app);
            const std::string name = "source" + std::to_string(sources);
            names["{source}"] = XmlAttribute(source);
            names["{no record}"] =
                "The connection is refused: the driver did not run a statement that the data "
                "source \"" +
                name +
                "\" runs at each connect (its ConnSettings), without saying why; it sends no "
                "statement that begins with \"{\" or holds a \"?\" outside quotes (a parameter "
                "marker to the driver): write the statements without braces, and jsonb's \"?\" "
                "operators as their functions (jsonb_exists).";
            names["{cut}"] =
                "The connection is refused: the ConnSettings of the data source \"" + name +
                "\" is on a line longer than the 999 characters that the driver manager reads of a "
                "line, so the driver runs only the line's beginning: keep the line shorter (a role's "
                "own settings go in ALTER ROLE ... SET instead).";
            std::vector<std::string> calls;
            std::vector<std::string> expected;
            for (const std::string& call : each.Calls) {
                calls.push_back(Filled(call, {{"{source}", names["{source}"]}}));
            }
            for (const std::string& line : each.Expected) {
                expected.push_back(Filled(line, names));
            }
            const std::string which = each.Name + std::string(pooled ? ", pooled" : ", unpooled");
            const std::uintmax_t from = std::filesystem::file_size(log);
            std::vector<std::string> lines = Calls(calls, source, pooled ? folder.Path() : unpooled.Path());
            std::ranges::transform(lines, lines.begin(), Described);
            EXPECT_EQ(lines, expected) << which;
            EXPECT_EQ(database.Rows("SELECT coalesce(string_agg(Name, ',' ORDER BY Name), '') FROM T"),
                      std::vector<std::string>{each.Left})
                << which;
            std::size_t connects = 0;
            std::size_t replays = 0;
            for (const auto& [pid, session] : ServerLog(log, from, Key("Database"))) {
                connects += session.Connects.size();
                for (const std::size_t trips : session.Trips) {
                    EXPECT_EQ(trips, each.Trips) << which;
                }
                for (const std::vector<std::string>& replay : session.Replays) {
                    ++replays;
                    std::string sent;
                    for (const std::string& statement : replay) {
                        sent += statement + "\n";
                    }
                    EXPECT_EQ(sent, session.Connects.empty() ? "" : session.Connects.front()) << which;
                }
            }
            EXPECT_EQ(replays > 0, each.RunAgain) << which;
            if (each.Settings.starts_with("INSERT")) {
                EXPECT_EQ(database.Rows("SELECT count(*) FROM Audit"),
                          std::vector<std::string>{std::to_string(connects)})
                    << which;
            }
            database.Execute("DELETE FROM T");
            database.Execute("INSERT INTO T (Name) VALUES ('kept')");
            database.Execute("DELETE FROM Tenanted");
            database.Execute("INSERT INTO Tenanted (Tenant, Name) VALUES (7, 'a'), (7, 'b'), (8, 'c')");
            database.Execute("DELETE FROM Audit");
        }
    }
}

// The PostgreSQL driver is known by its library's own name, however the
// driver list or the data source reaches it: a link or a copy under another
// file name gets the data source's connect-time statements as read, and so
// keeps every guard that Debian's own registration has.
TEST_P(DataSourceSessions, APostgresDriverUnderAnotherFileNameKeepsEveryGuard) {
    const TestDatabases::TemporaryFolder libraries;
    const std::filesystem::path link = libraries.Path() / "pgodbcw.so";
    const std::filesystem::path copy = libraries.Path() / "pgcopy.so";
    std::filesystem::create_symlink(HALVEK_PSQLODBC, link);
    std::filesystem::copy_file(HALVEK_PSQLODBC, copy);
    for (const std::filesystem::path& list : {folder.Path(), unpooled.Path()}) {
        std::ofstream(list / "odbcinst.ini", std::ios::app)
            << "\n[PG Renamed]\nDriver=" << link.string()
            << "\nCPTimeout=60\n[PG Copy]\nDriver=" << copy.string() << "\nCPTimeout=60\n";
    }
    database.Execute("GRANT INSERT ON T TO " + app);
    database.Execute("GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO " + app);
    const std::vector<std::pair<const char*, std::string>> drivers{
        {"a link registered under another name", "PG Renamed"},
        {"a copy registered under another name", "PG Copy"},
        {"the link's path in the data source", link.string()},
        {"the driver list's own name", "PostgreSQL Unicode"}};
    for (const auto& [how, driver] : drivers) {
        const std::string asReader = DataSource("SET ROLE " + reader, app, driver);
        const std::string addNew = "X:<JOVCP CON=\"" + XmlAttribute(asReader) +
                                   "\" OP=\"AddNew\"><Mods><Row Table=\"T\"><Fields><N F=\"Name\" "
                                   "V=\"x\"/></Fields></Row></Mods></JOVCP>";
        const std::string user = "ok " + reader + " " + app;
        std::vector<std::string> lines = Calls({Users, Users, Users, addNew, Users}, asReader);
        ASSERT_EQ(lines.size(), 5u) << how;
        EXPECT_TRUE(lines[3].starts_with("<ERROR>")) << how << ": " << lines[3];
        lines.erase(lines.begin() + 3);
        EXPECT_EQ(lines, std::vector<std::string>(4, user)) << how;
        for (const bool pooled : {true, false}) {
            const std::string begun = DataSource("BEGIN", app, driver);
            const std::string name = "source" + std::to_string(sources);
            const std::string addNewBegun = "X:<JOVCP CON=\"" + XmlAttribute(begun) +
                                            "\" OP=\"AddNew\"><Mods><Row Table=\"T\"><Fields><N F=\"Name\" "
                                            "V=\"x\"/></Fields></Row></Mods></JOVCP>";
            lines = Calls({addNewBegun, addNewBegun, "E:SELECT 1"}, begun,
                          pooled ? folder.Path() : unpooled.Path());
            ASSERT_EQ(lines.size(), 3u) << how;
            EXPECT_TRUE(lines[0].starts_with("<ERROR>") && lines[1].starts_with("<ERROR>"))
                << how << (pooled ? ", pooled: " : ", unpooled: ") << lines[0];
            EXPECT_NE(lines[2].find("data source \"" + name + "\""), std::string::npos)
                << how << ": " << lines[2];
        }
        EXPECT_EQ(database.Rows("SELECT string_agg(Name, ',') FROM T"), std::vector<std::string>{"kept"})
            << how;
    }
}

// The driver manager reads 999 characters of a line: a ConnSettings line of
// 1,000 is refused, one of 999 runs. A pooling driver manager keeps a
// session's connection string in room of 1,024 bytes, unchecked: a longer
// one is refused, naming the data source and that bound, rather than left
// unpooled unseen (or, past 1,440 bytes, ending the process).
TEST_P(DataSourceSessions, ConnectSettingsAsLongAsTheDriverManagerReadsThem) {
    const auto line = [](std::size_t length) {
        const std::string head = "SET app.pad = '";
        return head + std::string(length - std::string("ConnSettings=").size() - head.size() - 1, 'A') + "'";
    };
    for (const bool pooled : {true, false}) {
        for (const std::size_t length : {999u, 1000u}) {
            const std::string source = DataSource(line(length), app);
            const std::string name = "source" + std::to_string(sources);
            const std::vector<std::string> lines =
                Calls({"R:SELECT length(current_setting('app.pad'))", "E:SELECT 1"}, source,
                      pooled ? folder.Path() : unpooled.Path());
            const std::string which = std::to_string(length) + (pooled ? ", pooled" : ", unpooled");
            ASSERT_EQ(lines.size(), 2u) << which;
            if (length == 1000) {
                EXPECT_EQ(lines[0], "error") << which;
                EXPECT_NE(lines[1].find("ConnSettings of the data source \"" + name +
                                        "\" is on a line longer than the 999 characters"),
                          std::string::npos)
                    << which << ": " << lines[1];
            } else if (pooled) {
                EXPECT_EQ(lines[0], "error") << which;
                EXPECT_NE(lines[1].find("the data source \"" + name + "\" runs at each connect"),
                          std::string::npos)
                    << which << ": " << lines[1];
                EXPECT_NE(lines[1].find("longer than the 1024 that the driver manager pools"),
                          std::string::npos)
                    << which << ": " << lines[1];
            } else {
                EXPECT_EQ(lines, (std::vector<std::string>{"ok 970", "ok 1"})) << which;
            }
        }
    }
}

struct PlainCase {
    const char* Name;
    std::string Section; // the data source's section below its name; "{...}" filled in
    std::string Stored;  // what the stored string and plain ODBC's string add after the DSN
    std::string System;  // a section of the same name in the system's file, if any
};

// Keys of the section as the PostgreSQL driver's setup program writes them.
std::string SetupProgramKeys() {
    std::string keys = "Description=orders\n";
    for (const char* key : {"ReadOnly=0",
                            "Protocol=7.4",
                            "FakeOidIndex=0",
                            "ShowOidColumn=0",
                            "RowVersioning=0",
                            "ShowSystemTables=0",
                            "Fetch=100",
                            "UnknownSizes=0",
                            "MaxVarcharSize=255",
                            "MaxLongVarcharSize=8190",
                            "Debug=0",
                            "CommLog=0",
                            "UseDeclareFetch=0",
                            "TextAsLongVarchar=1",
                            "UnknownsAsLongVarchar=0",
                            "BoolsAsChar=1",
                            "Parse=0",
                            "ExtraSysTablePrefixes=",
                            "LFConversion=0",
                            "UpdatableCursors=1",
                            "TrueIsMinus1=0",
                            "BI=0",
                            "ByteaAsLongVarBinary=1",
                            "UseServerSidePrepare=1",
                            "LowerCaseIdentifier=0",
                            "SSLmode=disable",
                            "KeepaliveTime=-1",
                            "KeepaliveInterval=-1",
                            "XaOpt=1",
                            "Password=",
                            "OptionalErrors=0",
                            "FetchRefcursors=0",
                            "BatchSize=100",
                            "IgnoreTimeout=0",
                            "NumericAsLong=0"}) {
        keys += std::string(key) + "\n";
    }
    return keys;
}

// What plain ODBC's "DSN=name" connects to, the layer's calls connect to: the
// same server, database and login, with the same options and connect-time
// statements, whatever else the section holds (keys that only a string gives
// the driver, a setup program's whole list, a line without "=", a key twice,
// the same name in the system's file), pooled or not; the stored string's own
// keys win over the section's for both. The session's statement timeout is
// the login's or the statements' own, whatever their text says of it.
TEST_P(DataSourceSessions, EachCallConnectsWhereAndAsPlainOdbcDoes) {
    // Of this process's own name: another test program may run this at once.
    const std::string semicolon = role + ";d";
    database.Execute("CREATE DATABASE \"" + semicolon + "\"");
    // The login's own statement timeout, which the connect's bound on its
    // statements must leave as it found it.
    database.Execute("ALTER ROLE " + app + " SET statement_timeout = '5s'");
    const std::string base = "Driver=PostgreSQL Unicode\nServername=127.0.0.1\nPort={port}\n";
    const std::string login = "Username=" + app + "\n";
    const std::string inDatabase = "Database={database}\n";
    const std::string setOwn = "ConnSettings=SET app.a = 'own'\n";
    const std::vector<PlainCase> cases{
        {"a login a string would give", base + inDatabase + login + "UID={owner}\nPWD=\n", ""},
        {"a server a string would give", base + "Server=127.0.0.2\n" + inDatabase + login, ""},
        {"an option by its abbreviation", base + inDatabase + login + "D5=options=-capplication_name=d5\n",
         ""},
        {"a database whose name holds a semicolon", base + "Database=" + semicolon + "\n" + login, ""},
        {"a login line without a value", base + inDatabase + "Username\n" + login, ""},
        {"connect-time statements on a line without a value",
         base + inDatabase + login + "ConnSettings\n" + setOwn, ""},
        {"a key given twice", base + inDatabase + login + setOwn + "ConnSettings=SET app.a = 'second'\n", ""},
        {"the setup program's section with five statements",
         base + inDatabase + login + SetupProgramKeys() +
             "ConnSettings=SET app.a = 'one'; SET app.b = 'two'; SET app.c = 'three'; SET app.d = 'four'; "
             "SET "
             "application_name = 'five'; SET search_path = public, pg_catalog\n",
         ""},
        {"a statement timeout of the data source's own",
         base + inDatabase + login + "ConnSettings=SET statement_timeout = '7s'\n", ""},
        {"a comment that names the statement timeout",
         base + inDatabase + login + "ConnSettings=SET app.a = 'own' /* not statement_timeout */\n", ""},
        {"a look at the statement timeout",
         base + inDatabase + login + "ConnSettings=SHOW statement_timeout\n", ""},
        {"another setting whose value names it",
         base + inDatabase + login + "ConnSettings=SELECT set_config('app.a', 'statement_timeout', false)\n",
         ""},
        {"a statement timeout for a transaction that is none",
         base + inDatabase + login + "ConnSettings=SET LOCAL statement_timeout = '1s'\n", ""},
        {"the stored string's own database", base + inDatabase + login + setOwn, "Database=postgres;"},
        {"the same name in the system's file", base + inDatabase + login + setOwn, "",
         base + "Database=postgres\n" + login + "ConnSettings=SET app.a = 'system'\n"},
    };
    const std::string read =
        "SELECT concat_ws('|', current_user, current_database(), inet_server_addr(), "
        "current_setting('application_name'), current_setting('statement_timeout'), "
        "current_setting('search_path'), current_setting('app.a', true), current_setting('app.d', true))";
    const std::map<std::string, std::string> values{
        {"{port}", Key("Port")}, {"{database}", Key("Database")}, {"{owner}", Key("UID")}};
    for (const PlainCase& each : cases) {
        for (const bool pooled : {true, false}) {
            const std::string name = "plain" + std::to_string(++sources);
            std::ofstream(folder.Path() / "odbc.ini", std::ios::app) << "[" << name << "]\n"
                                                                     << Filled(each.Section, values);
            if (!each.System.empty()) {
                std::ofstream(unpooled.Path() / "odbc.ini", std::ios::app) << "[" << name << "]\n"
                                                                           << Filled(each.System, values);
            }
            const std::string stored = "PROVIDER=MSDASQL;DSN=" + name + ";" + each.Stored;
            const std::string plain = "O:DSN=" + name + ";" + each.Stored + "|" + read;
            const std::vector<std::string> lines =
                Calls({plain, "R:" + read, "R:" + read}, stored, pooled ? folder.Path() : unpooled.Path());
            const std::string which = std::string(each.Name) + (pooled ? ", pooled" : ", unpooled");
            ASSERT_EQ(lines.size(), 3u) << which;
            EXPECT_EQ(lines[1], lines[0]) << which;
            EXPECT_EQ(lines[2], lines[0]) << which;
        }
    }
    database.Execute("DROP DATABASE \"" + semicolon + "\" WITH (FORCE)");
}

// A data source whose statements set a role and then end, roll back or
// change the connect's own transaction, however the text hides it (after a
// "--" comment and a percent-encoded line break, in a DO body, in a
// procedure), and whatever it sets of the names the layer once used, keeps
// that role bounding the calls: plain ODBC's "DSN=name" runs as the role and
// the role refuses its INSERT; each call runs as plain ODBC does, or is
// refused, naming the data source, and an AddNew writes nothing that the role
// would refuse. No transaction of a refused connect stays prepared. Pooled and
// not.
TEST_P(DataSourceSessions, AStatementThatEndsTheConnectsTransactionKeepsTheRole) {
    database.Execute("CREATE PROCEDURE rolls_back() LANGUAGE plpgsql AS 'BEGIN ROLLBACK; END'");
    database.Execute("GRANT INSERT ON T TO " + app);
    database.Execute("GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO " + app);
    const std::vector<std::pair<const char*, std::string>> shapes{
        {"after a comment and a percent-encoded line break", "SET+ROLE+{ro};--x%0AROLLBACK"},
        {"in a DO body", "SET ROLE {ro}; DO E'BEGIN ROLLBACK\\073 END'"},
        {"in a procedure", "SET ROLE {ro}; CALL rolls_back()"},
        {"to a savepoint set before the role",
         "--x%0ASAVEPOINT%20s;SET%20ROLE%20{ro};--x%0AROLLBACK%20TO%20s"},
        {"after a commit, with the layer's old mark set before it",
         "SET%20h.c=statement_timeout;--x%0ACOMMIT;SET%20ROLE%20{ro};--x%0AROLLBACK"},
        {"as a prepared transaction", "SET%20ROLE%20{ro};--x%0APREPARE%20TRANSACTION%20'{ro}'"},
    };
    for (const auto& [shape, statements] : shapes) {
        for (const bool pooled : {true, false}) {
            const std::string source = DataSource(Filled(statements, {{"{ro}", reader}}), app);
            const std::string name = "source" + std::to_string(sources);
            const std::string plain = "O:DSN=" + name + ";UID=" + app + ";PWD=;|";
            const std::string addNew = "X:<JOVCP CON=\"" + XmlAttribute(source) +
                                       "\" OP=\"AddNew\"><Mods><Row Table=\"T\"><Fields><N F=\"Name\" "
                                       "V=\"layer\"/></Fields></Row></Mods></JOVCP>";
            const std::vector<std::string> lines =
                Calls({plain + "SELECT current_user",
                       plain + "INSERT INTO T (Name) VALUES ('plain') RETURNING Name",
                       "R:SELECT current_user", addNew, "E:SELECT current_user"},
                      source, pooled ? folder.Path() : unpooled.Path());
            const std::string which = std::string(shape) + (pooled ? ", pooled" : ", unpooled");
            ASSERT_EQ(lines.size(), 5u) << which;
            EXPECT_EQ(lines[0], "ok " + reader) << which;
            EXPECT_EQ(lines[1], "error") << which;
            if (lines[4].starts_with("error")) {
                EXPECT_TRUE(lines[4].starts_with("error The connection is refused: a statement that the data "
                                                 "source \"" +
                                                 name + "\" runs at each connect"))
                    << which << ": " << lines[4];
                EXPECT_EQ(lines[2], "error") << which;
            } else {
                EXPECT_EQ(lines[2], lines[0]) << which;
                EXPECT_EQ(lines[4], lines[0]) << which;
            }
            EXPECT_NE(lines[3], "ok") << which;
            EXPECT_EQ(database.Rows("SELECT string_agg(Name, ',') FROM T"), std::vector<std::string>{"kept"})
                << which;
            const std::vector<std::string> prepared =
                database.Rows("SELECT gid FROM pg_prepared_xacts WHERE gid = '" + reader + "'");
            EXPECT_TRUE(prepared.empty()) << which;
            for (const std::string& gid : prepared) {
                database.Execute("ROLLBACK PREPARED '" + gid + "'");
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Databases, DataSourceSessions, testing::Values(Kind::PostgreSQL),
                         testing::PrintToStringParamName());

} // namespace
