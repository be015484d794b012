#include "ExecutorDatabase.h"
#include "PooledCallsProgram.h"
#include "TimedWait.h"

#include <gtest/gtest.h>

#include "db/Connection.h"

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

// Stellion's calls through pgbouncer in session mode (then in transaction
// mode, below), as users put it before their server. It keeps each server session when a client leaves and
// lends it to the next client: a connect through it may get a session that the server took long before, older
// than the connect's time bound. However old the session, the data source's connect-time statements get the
// whole bound at every connect, and no more.
namespace {

using namespace std::chrono_literals;

// The time bound of the data sources' connects, and a pause longer than it.
constexpr int Bound = 2;
constexpr auto LongerThanTheBound = 3s;
const std::string Pause = "K:sleep " + std::to_string(LongerThanTheBound.count());

class BehindPgbouncer : public testing::Test {
protected:
    BehindPgbouncer()
        : bounced(TestDatabases::WithConnectionKey(TestDatabases::PgbouncerConnectionString(), "Database",
                                                   Key("Database"))) {
        database.Execute("CREATE TABLE T (ID SERIAL PRIMARY KEY, Name VARCHAR(20))");
        WritePoolingDriverList(pooled.Path());
        TestDatabases::WriteDriverList(unpooled.Path(), 60, false);
    }

    std::string Key(const std::string& key) const {
        return TestDatabases::ConnectionKey(database.ConnectionString(), key);
    }

    // A data source of the test database through pgbouncer with these
    // connect-time statements, and the string that connects to it within
    // that many seconds.
    std::string DataSource(const std::string& name, const std::string& connectStatements, int seconds) {
        std::ofstream(sources.Path() / "odbc.ini", std::ios::app)
            << "[" << name
            << "]\nDriver=PostgreSQL Unicode\nServername=" << TestDatabases::ConnectionKey(bounced, "Server")
            << "\nPort=" << TestDatabases::ConnectionKey(bounced, "Port") << "\nDatabase=" << Key("Database")
            << "\nUsername=" << Key("UID") << "\nConnSettings=" << connectStatements << "\n";
        return "PROVIDER=MSDASQL;DSN=" + name + ";UID=" + Key("UID") +
               ";PWD=;Connect Timeout=" + std::to_string(seconds) + ";";
    }

    // Leaves pgbouncer idle server sessions of the test database, as other
    // clients would, and lets them grow older than the bound: the connects
    // through pgbouncer get them. There are enough for every connect of a
    // test, a pooled call ending its session after it (a data source with a
    // statement other than a SET) included: pgbouncer opens a new session
    // only when it has none idle, which a session that a client left is not
    // until pgbouncer has reset it.
    void LeaveOldSessions() {
        std::vector<db::Connection> others(8);
        for (db::Connection& other : others) {
            other.Open(bounced);
            other.Query("SELECT 1");
        }
        for (db::Connection& other : others) {
            other.Close();
        }
        std::this_thread::sleep_for(LongerThanTheBound);
    }

    std::vector<std::string> Calls(const std::vector<std::string>& calls, const std::string& connection,
                                   bool pooling) {
        return CallsInProcess(calls, connection, pooling ? pooled.Path() : unpooled.Path(),
                              sources.Path() / "odbc.ini");
    }

    ExecutorDatabase database{TestDatabases::Kind::PostgreSQL};
    const std::string bounced; // the test database through pgbouncer
    TestDatabases::TemporaryFolder pooled;
    TestDatabases::TemporaryFolder unpooled;
    TestDatabases::TemporaryFolder sources;
};

// A procedure that writes the statement timeout it runs under, then sleeps;
// in SQL, as plpgsql would add its own settings to a session that loads it.
const std::string Nap = "CREATE PROCEDURE nap(seconds float8) LANGUAGE sql AS $$ "
                        "INSERT INTO T (Name) VALUES (current_setting('statement_timeout')); "
                        "SELECT pg_sleep(seconds); $$";

std::string AddNew(const std::string& connection, const std::string& name) {
    return "X:<JOVCP CON=\"" + connection +
           "\" OP=\"AddNew\"><Mods><Row Table=\"T\"><Fields><N F=\"Name\" V=\"" + name +
           "\"/></Fields></Row></Mods></JOVCP>";
}

// The session's search path, and whether the server took the session longer
// ago than the bound.
const std::string ReadSession = "R:SELECT current_setting('search_path') || '|' || (clock_timestamp() - "
                                "backend_start > interval '" +
                                std::to_string(Bound) +
                                " seconds')::text FROM pg_stat_activity WHERE pid = pg_backend_pid()";

// Connect-time statements that the server runs at once, and ones that take a
// tenth of a second, as a look-up on a busy server does: well within the
// bound. The quick ones are SETs, which the pooled hand-back sends again; a
// pooled call ends a session whose connect ran the slow ones.
const std::string QuickStatements = "SET search_path TO tenant7, public";
const std::string SlowStatements = QuickStatements + "; SELECT pg_sleep(0.1)";

// Calls before and after a pause longer than the bound, pooled by the driver
// manager and not, each on a server session that is older than the bound,
// run the data source's statements and answer OK.
TEST_F(BehindPgbouncer, ConnectStatementsRunOnASessionOlderThanTheBound) {
    const std::string quick = "C:" + DataSource("quick", QuickStatements, Bound);
    const std::string slow = "C:" + DataSource("slow", SlowStatements, Bound);
    const std::string read = "ok tenant7, public|true";
    LeaveOldSessions();
    for (const bool pooling : {true, false}) {
        EXPECT_EQ(Calls({quick, ReadSession, slow, ReadSession, Pause, quick, ReadSession, slow, ReadSession},
                        "", pooling),
                  (std::vector<std::string>{"ok", read, "ok", read, "ok", "ok", read, "ok", read}))
            << (pooling ? "pooled" : "unpooled");
    }
}

// An AddNew through pgbouncer, on a session older than the bound, answers OK
// and is committed once.
TEST_F(BehindPgbouncer, AnAddNewIsCommittedOnce) {
    const std::string source = DataSource("slow", SlowStatements, Bound);
    LeaveOldSessions();
    for (const bool pooling : {true, false}) {
        const std::string name = pooling ? "pooled" : "unpooled";
        EXPECT_EQ(Calls({AddNew(source, name)}, source, pooling), std::vector<std::string>{"ok"}) << name;
        EXPECT_EQ(database.Rows("SELECT count(*) FROM T WHERE Name = '" + name + "'"),
                  std::vector<std::string>{"1"})
            << name;
    }
}

// A connect-time statement that waits far longer than the bound is still
// ended by it on an old session: the call ends within the bound and what a
// call whose statements do not wait takes, timed in the same run (the
// program's start and the login), told as a connect to the data source that
// timed out after the seconds it waited.
TEST_F(BehindPgbouncer, AConnectStatementThatWaitsIsEndedByTheBound) {
    constexpr int Seconds = 3;
    const std::string source = DataSource("sleeping", "SELECT pg_sleep(60)", Seconds);
    const std::string quick = "C:" + DataSource("quick", QuickStatements, Seconds);
    LeaveOldSessions();
    for (const bool pooling : {true, false}) {
        const std::string which = pooling ? "pooled" : "unpooled";
        const TimedWait around = TimeWait([&] { Calls({quick}, "", pooling); });
        std::vector<std::string> lines;
        const TimedWait wait = TimeWait([&] { lines = Calls({AddNew(source, "x")}, source, pooling); });
        ASSERT_EQ(lines.size(), 1u) << which;
        EXPECT_EQ(MissedPromise(wait, around.Seconds + Seconds), "") << which << ": " << lines[0];
        const int seconds = TestDatabases::TimedOutSeconds(lines[0], "sleeping");
        EXPECT_EQ(NotTheSecondsWaited(seconds, Seconds, wait, around.Seconds), "")
            << which << ": " << lines[0];
    }
    EXPECT_EQ(database.Rows("SELECT count(*) FROM T"), std::vector<std::string>{"0"});
}

// Stellion's calls through pgbouncer in transaction pooling, as most sites
// scale PostgreSQL: it lends a server session to another client between two
// transactions of one, so nothing a call sets may outlive its transaction on
// the server session. Two server sessions serve the test's database, and the
// calls get the ones that the test reads.
class BehindTransactionPooling : public testing::Test {
protected:
    BehindTransactionPooling()
        : bounced(TestDatabases::WithConnectionKey(TestDatabases::PgbouncerTransactionConnectionString(),
                                                   "Database", Key("Database"))) {
        database.Execute("CREATE TABLE T (ID SERIAL PRIMARY KEY, Name VARCHAR(20))");
        // A function that writes, as a read's SQL may call one.
        database.Execute("CREATE FUNCTION Scribble() RETURNS int LANGUAGE sql AS "
                         "'INSERT INTO T (Name) VALUES (''scribbled'') RETURNING 1'");
        WritePoolingDriverList(pooled.Path());
        TestDatabases::WriteDriverList(unpooled.Path(), 60, false);
    }

    std::string Key(const std::string& key) const {
        return TestDatabases::ConnectionKey(database.ConnectionString(), key);
    }

    std::vector<std::string> Calls(const std::vector<std::string>& calls, bool pooling) {
        return CallsOn(bounced, calls, pooling);
    }

    std::vector<std::string> CallsOn(const std::string& connection, const std::vector<std::string>& calls,
                                     bool pooling) {
        return CallsInProcess(calls, connection, pooling ? pooled.Path() : unpooled.Path());
    }

    // A plain ODBC program's statement on the same login through pgbouncer.
    std::string PlainOdbc(const std::string& statement) const {
        return "O:DRIVER={PostgreSQL Unicode};Server=" + TestDatabases::ConnectionKey(bounced, "Server") +
               ";Port=" + TestDatabases::ConnectionKey(bounced, "Port") + ";Database=" + Key("Database") +
               ";UID=" + Key("UID") + ";PWD=;|" + statement;
    }

    // The statement run on both server sessions of the test's database, for
    // the session, by two plain clients of the pooler outside the test's
    // process: each holds its server session for its text's transaction.
    std::string OnBothServerSessions(const std::string& statement) const {
        const std::string client = "psql -qAt -h " + TestDatabases::ConnectionKey(bounced, "Server") +
                                   " -p " + TestDatabases::ConnectionKey(bounced, "Port") + " -U " +
                                   Key("UID") + " -d " + Key("Database") + " -c \"" + statement +
                                   "; SELECT pg_sleep(1)\" >/dev/null";
        return "K:" + client + " & " + client + " && wait $!";
    }

    // Every setting of each of pgbouncer's server sessions of the test's
    // database ("name=setting"), by the session's process id: two
    // transactions held at once take both.
    std::map<std::string, std::set<std::string>> ServerSessions() const {
        std::array<db::Connection, 2> readers;
        std::map<std::string, std::set<std::string>> sessions;
        for (db::Connection& reader : readers) {
            reader.Open(bounced);
            reader.BeginTrans();
            const db::Recordset rows =
                reader.Query("SELECT pg_backend_pid()::text, name || '=' || setting FROM pg_settings");
            for (std::size_t i = 0; i < rows.RecordCount(); ++i) {
                sessions[rows.Row(i).at(0).value_or("")].insert(rows.Row(i).at(1).value_or(""));
            }
        }
        return sessions;
    }

    // What the server sessions hold now that they did not before, each
    // "process id: name=setting"; a session of its own counts whole.
    std::vector<std::string> ChangedSince(const std::map<std::string, std::set<std::string>>& before) const {
        std::vector<std::string> changed;
        for (const auto& [pid, settings] : ServerSessions()) {
            const auto was = before.find(pid);
            for (const std::string& setting : settings) {
                if (was == before.end() || !was->second.contains(setting)) {
                    changed.push_back(pid + ": " + setting);
                }
            }
        }
        return changed;
    }

    ExecutorDatabase database{TestDatabases::Kind::PostgreSQL};
    const std::string bounced; // the test database through pgbouncer in transaction pooling
    TestDatabases::TemporaryFolder pooled;
    TestDatabases::TemporaryFolder unpooled;
};

// A Retrieve, then an AddNew of Stellion's and a plain ODBC program's INSERT
// on the same login, pooled by the driver manager and not: both write, and
// the server sessions' settings are as before the calls, read-only by
// default no more than before.
TEST_F(BehindTransactionPooling, NothingACallSetsOutlivesItOnAServerSession) {
    const std::map<std::string, std::set<std::string>> before = ServerSessions();
    ASSERT_EQ(before.size(), 2u);
    for (const bool pooling : {true, false}) {
        const std::string name = pooling ? "pooled" : "unpooled";
        const std::string count = "R:SELECT count(*) FROM T WHERE Name = '" + name + "'";
        EXPECT_EQ(Calls({count, AddNew(bounced, name),
                         PlainOdbc("INSERT INTO T (Name) VALUES ('" + name + "') RETURNING Name"), count},
                        pooling),
                  (std::vector<std::string>{"ok 0", "ok", "ok " + name, "ok 2"}))
            << name;
        EXPECT_EQ(ChangedSince(before), std::vector<std::string>{}) << name;
    }
}

// A string's first call may find on its server session a setting that
// another client of the login left there for the session. The hand-backs
// after a third client reset it set again only what the driver's own connect
// sets: no server session keeps the first client's setting.
TEST_F(BehindTransactionPooling, AHandBackSetsNoSettingThatAnotherClientLeft) {
    EXPECT_EQ(Calls({OnBothServerSessions("SET search_path TO leftover, public"),
                     "R:SELECT current_setting('search_path')", OnBothServerSessions("RESET ALL"),
                     "R:SELECT 1", "R:SELECT 1"},
                    true),
              (std::vector<std::string>{"ok", "ok leftover, public", "ok", "ok 1", "ok 1"}));
    for (const auto& [pid, settings] : ServerSessions()) {
        EXPECT_FALSE(settings.contains("search_path=leftover, public")) << pid;
    }
}

// A Retrieve's SQL and a Delete's condition that call a writing function
// fail, pooled and not, even where the text first lifts the read-only bound
// for itself, and write nothing.
TEST_F(BehindTransactionPooling, AReadStillCannotWrite) {
    database.Execute("INSERT INTO T (Name) VALUES ('kept')");
    for (const bool pooling : {false, true}) {
        EXPECT_EQ(Calls({"R:SELECT Scribble()",
                         "R:SELECT set_config('transaction_read_only', 'off', true), Scribble()",
                         "D:SELECT * FROM T a WHERE Scribble() = 1"},
                        pooling),
                  (std::vector<std::string>{"error", "error", "error"}))
            << (pooling ? "pooled" : "unpooled");
    }
    EXPECT_EQ(database.Rows("SELECT Name FROM T"), std::vector<std::string>{"kept"});
}

// An ExecuteSP of nap with the Timeout given.
std::string Procedure(const std::string& connection, const std::string& timeout, double seconds) {
    return "P:<JOVSP CON=\"" + connection + "\" Timeout=\"" + timeout +
           "\" SPName=\"nap\" DiscardRecordset=\"True\"><Params><seconds V=\"" + std::to_string(seconds) +
           "\" D=\"1\" T=\"5\" SZ=\"\" NS=\"\" PC=\"\"/></Params></JOVSP>";
}

// A call's Timeout bounds its statement alone: after ExecuteSPs with one, directly and through the pooler,
// pooled and not, the login's own bound is what its next client reads and what every server session of the
// login holds. The calls' work, which read the call's bound, is committed.
TEST_F(BehindTransactionPooling, ACallsTimeoutStaysWithTheCall) {
    database.Execute("ALTER ROLE CURRENT_USER IN DATABASE \"" + Key("Database") +
                     "\" SET statement_timeout = '5s'");
    database.Execute(Nap);
    const std::map<std::string, std::set<std::string>> before = ServerSessions();
    ASSERT_EQ(before.size(), 2u);
    for (const auto& [pid, settings] : before) {
        ASSERT_TRUE(settings.contains("statement_timeout=5000")) << pid;
    }
    const std::string direct = database.ConnectionString();
    for (const std::string& connection : {direct, bounced}) {
        for (const bool pooling : {true, false}) {
            const std::string which = std::string(connection == direct ? "direct" : "behind the pooler") +
                                      (pooling ? ", pooled" : "");
            EXPECT_EQ(CallsOn(connection,
                              {Procedure(connection, "30", 0), Procedure(connection, "30", 0),
                               "S:SHOW statement_timeout"},
                              pooling),
                      (std::vector<std::string>{"ok", "ok", "ok 5s"}))
                << which;
            EXPECT_EQ(ChangedSince(before), std::vector<std::string>{}) << which;
        }
    }
    EXPECT_EQ(database.Rows("SELECT Name, count(*) FROM T GROUP BY Name"), std::vector<std::string>{"30s|8"});
}

// A call whose statement outlasts its Timeout is cancelled at its bound, and
// so is the next one on the same session, directly and through the pooler,
// pooled and not; nothing of either is committed.
TEST_F(BehindTransactionPooling, ACallIsCancelledAtItsTimeout) {
    constexpr int Timeout = 2;
    database.Execute(Nap);
    // The seconds since the machine started, in hundredths, which no setting
    // of its clock moves.
    const std::string clock = "K:cut -d ' ' -f 1 /proc/uptime";
    const std::string direct = database.ConnectionString();
    for (const std::string& connection : {direct, bounced}) {
        for (const bool pooling : {true, false}) {
            const std::string which = std::string(connection == direct ? "direct" : "behind the pooler") +
                                      (pooling ? ", pooled" : "");
            const std::string call = Procedure(connection, std::to_string(Timeout), 30);
            std::vector<std::string> lines;
            const TimedWait run = TimeWait([&] {
                lines = CallsOn(connection, {clock, call, clock, call, clock}, pooling);
            });
            ASSERT_EQ(lines.size(), 5u) << which;
            for (const std::size_t at : {1u, 3u}) {
                EXPECT_TRUE(lines[at].starts_with("<ERROR>")) << which << ": " << lines[at];
                EXPECT_NE(lines[at].find("statement timeout"), std::string::npos)
                    << which << ": " << lines[at];
                // The bound at the least, to the clock's hundredth, and no more
                // than what the load of the whole run adds.
                const double waited = std::stod(lines[at + 1].substr(3)) - std::stod(lines[at - 1].substr(3));
                EXPECT_GE(waited, Timeout - 0.01) << which;
                EXPECT_EQ(MissedPromise({.Seconds = waited, .LoadSeconds = run.LoadSeconds}, Timeout), "")
                    << which;
            }
        }
    }
    EXPECT_EQ(database.Rows("SELECT count(*) FROM T"), std::vector<std::string>{"0"});
}

} // namespace
