#include "CSProcess.h"
#include "ChildProcess.h"
#include "ExecutorDatabase.h"
#include "ServerProxy.h"

#include <gtest/gtest.h>

#include "db/Connection.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

// Each write's answer against what the server holds when its session ends at
// every point of its conversation: before each message the client sends, and
// right after it, so that the server reads it and no answer comes back. OK
// means the work is committed, once; an error means nothing is committed,
// unless it says that the work may have been committed. The suites run in
// programs of their own, with and without the driver manager's pooling, which
// once on holds for a process; each goes to the server directly and through
// pgbouncer in either of its modes.
namespace {

using TestDatabases::Kind;

// The rows' names that every case begins with.
const std::string Before = "a,b,c";

struct Answer {
    bool Ok = false;
    std::string Text;
};

struct Write {
    const char* Tag; // as a test's name
    const char* Name;
    std::function<Answer(JOVCS::CSProcess&, const std::string&)> Call;
    std::string Committed; // the rows' names once the call's work is committed
};

Answer Directive(JOVCS::CSProcess& process, const std::string& connection, const std::string& op,
                 const std::string& mods) {
    const std::string reply = process.ExecuteDirectives("<JOVCP CON=\"" + connection + "\" OP=\"" + op +
                                                        "\"><Mods>" + mods + "</Mods></JOVCP>");
    return {!reply.starts_with("<ERROR>"), reply};
}

std::string NewRow(const std::string& name) {
    return "<" + name + " Table=\"T\"><Fields><N F=\"Name\" V=\"" + name + "\"/></Fields></" + name + ">";
}

std::string Changed(const std::string& tag, const std::string& from, const std::string& operation,
                    const std::string& to) {
    return "<" + tag + " Table=\"T\" Operation=\"" + operation + "\" Query=\"a.Name = '" + from + "'\">" +
           (to.empty() ? "" : "<Fields><N F=\"Name\" V=\"" + to + "\"/></Fields>") + "</" + tag + ">";
}

enum Writes { AddNewOfThreeRows, AddNewOfOneRow, Update, UpdateOfSeveralModifications, Delete, ExecuteSP };

const Write& WriteOf(Writes kind) {
    static const std::vector<Write> writes{
        {"AddNewOfThreeRows", "an AddNew of three rows",
         [](JOVCS::CSProcess& process, const std::string& connection) {
             return Directive(process, connection, "AddNew", NewRow("n1") + NewRow("n2") + NewRow("n3"));
         },
         "a,b,c,n1,n2,n3"},
        {"AddNewOfOneRow", "an AddNew of one row",
         [](JOVCS::CSProcess& process, const std::string& connection) {
             return Directive(process, connection, "AddNew", NewRow("n1"));
         },
         "a,b,c,n1"},
        {"Update", "an Update",
         [](JOVCS::CSProcess& process, const std::string& connection) {
             return Directive(process, connection, "Update", Changed("U", "b", "U", "u"));
         },
         "a,c,u"},
        {"UpdateOfSeveralModifications", "an Update of several modifications",
         [](JOVCS::CSProcess& process, const std::string& connection) {
             return Directive(process, connection, "Update",
                              Changed("U", "a", "U", "v") + Changed("D", "c", "D", "") +
                                  Changed("W", "b", "U", "w"));
         },
         "v,w"},
        {"Delete", "a Delete",
         [](JOVCS::CSProcess& process, const std::string& connection) {
             std::int32_t number = 0;
             std::string description;
             const bool deleted =
                 process.Delete(connection, "SELECT * FROM T a WHERE a.Name = 'b'", number, description);
             return Answer{deleted && number == 0, description};
         },
         "a,c"},
        {"ExecuteSP", "an ExecuteSP",
         [](JOVCS::CSProcess& process, const std::string& connection) {
             std::string directive =
                 "<JOVSP CON=\"" + connection +
                 "\" Timeout=\"30\" SPName=\"add_two\" DiscardRecordset=\"True\"><Params/></JOVSP>";
             const bool ok = process.ExecuteSP(directive) != nullptr;
             return Answer{ok, directive};
         },
         "a,b,c,p1,p2"},
    };
    return writes.at(kind);
}

enum class Route { Server, SessionPooling, TransactionPooling };

struct Case {
    Route Way;
    Writes Kind;
};

std::string RouteName(Route route) {
    return route == Route::Server           ? "direct"
           : route == Route::SessionPooling ? "through pgbouncer in session pooling"
                                            : "through pgbouncer in transaction pooling";
}

bool MayHaveCommitted(const std::string& text) {
    return text.find("may have been committed") != std::string::npos;
}

class EndedSessions : public testing::TestWithParam<Case> {
protected:
    EndedSessions() {
        database.Execute("CREATE TABLE T (ID SERIAL PRIMARY KEY, Name VARCHAR(20))");
        database.Execute("CREATE FUNCTION add_two() RETURNS integer AS "
                         "'INSERT INTO T (Name) VALUES (''p1''), (''p2''); SELECT 2' LANGUAGE sql");
    }

    std::string Key(const std::string& connection, const std::string& key) const {
        return TestDatabases::ConnectionKey(connection, key);
    }

    // Where the proxy passes the sessions on to.
    std::string Upstream() const {
        switch (GetParam().Way) {
        case Route::SessionPooling:
            return TestDatabases::PgbouncerConnectionString();
        case Route::TransactionPooling:
            return TestDatabases::PgbouncerTransactionConnectionString();
        default:
            return database.ConnectionString();
        }
    }

    void Reset() {
        database.Execute("DELETE FROM T");
        database.Execute("INSERT INTO T (Name) VALUES ('a'), ('b'), ('c')");
    }

    // Waits until no other session of the database works or holds a
    // transaction: a pooler may close a client's session before the server
    // has carried out the commit that the client sent last.
    void Settle() {
        for (int tries = 0; tries < 300; ++tries) {
            if (database.Rows("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND "
                              "pid <> pg_backend_pid() AND (state <> 'idle' OR xact_start IS NOT NULL)") ==
                std::vector<std::string>{"0"}) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ADD_FAILURE() << "a session of the database still works after six seconds";
    }

    std::string Held() {
        Settle();
        return database.Rows("SELECT coalesce(string_agg(Name, ',' ORDER BY Name), '') FROM T").at(0);
    }

    // Ends the call's session at each of its messages in turn, before it and
    // after it, and holds each answer against the rows.
    void EndAtEveryMessage() {
        const Write& write = WriteOf(GetParam().Kind);
        const std::string upstream = Upstream();
        ServerProxy proxy(Key(upstream, "Server"), std::stoi(Key(upstream, "Port")));
        const std::string connection = TestDatabases::WithConnectionKey(database.ConnectionString(), "Port",
                                                                        std::to_string(proxy.Port()));
        const std::string target =
            "\"" + Key(connection, "Server") + ":" + std::to_string(proxy.Port()) + "\"";
        for (const bool passed : {false, true}) {
            for (int message = 1;; ++message) {
                ASSERT_LT(message, 200) << write.Name << ": the call never ends";
                if (lent) {
                    // The call before hands its session back, for this one to get.
                    write.Call(process, connection);
                }
                Reset();
                proxy.EndSessionAt(message, passed);
                const Answer answer = write.Call(process, connection);
                const std::string held = Held();
                const std::string where = std::string(write.Name) + " " + RouteName(GetParam().Way) +
                                          ", its session ended " + (passed ? "after" : "before") +
                                          " message " + std::to_string(message) + ": " + answer.Text;
                if (!proxy.EndedSession()) {
                    EXPECT_TRUE(answer.Ok) << where;
                    EXPECT_EQ(held, write.Committed) << where;
                    break;
                }
                if (answer.Ok) {
                    EXPECT_EQ(held, write.Committed) << where;
                } else if (MayHaveCommitted(answer.Text)) {
                    EXPECT_TRUE(held == Before || held == write.Committed) << held << " " << where;
                    EXPECT_NE(answer.Text.find(target), std::string::npos) << where;
                } else {
                    EXPECT_EQ(held, Before) << where;
                }
            }
        }
        proxy.EndSessionAt(0, false);
    }

    ExecutorDatabase database{Kind::PostgreSQL};
    JOVCS::CSProcess process;
    bool lent = false; // each call gets a session from the pool
};

// Without the driver manager's pooling: each call connects anew.
using UnpooledEndedSessions = EndedSessions;

TEST_P(UnpooledEndedSessions, EachAnswerTellsWhatTheServerHolds) {
    ASSERT_FALSE(db::DriverManagerPools()) << "run with the tests' own driver list, which does not pool";
    EndAtEveryMessage();
}

// With it: a call gets the session that the one before it handed back, and
// hands it back after its commit.
class PooledEndedSessions : public EndedSessions {
protected:
    static void SetUpTestSuite() {
        static TestDatabases::TemporaryFolder drivers;
        TestDatabases::WriteDriverList(drivers.Path(), 60, true);
        setenv("ODBCSYSINI", drivers.Path().c_str(), 1);
    }
};

TEST_P(PooledEndedSessions, EachAnswerTellsWhatTheServerHolds) {
    ASSERT_TRUE(db::DriverManagerPools()) << "run this suite alone: pooling holds for the process";
    lent = true;
    EndAtEveryMessage();
}

// A commit that the server carried out, whose answer a failed network turned
// into a connection's error, is told as one that may have been committed.
TEST(LostCommitAnswer, IsToldAsAnOutcomeNotKnown) {
    ExecutorDatabase database{Kind::PostgreSQL};
    database.Execute("CREATE TABLE T (ID SERIAL PRIMARY KEY, Name VARCHAR(20))");
    const std::string server = database.ConnectionString();
    ServerProxy proxy(TestDatabases::ConnectionKey(server, "Server"),
                      std::stoi(TestDatabases::ConnectionKey(server, "Port")));
    proxy.LoseAnswer("COMMIT", "COMMIT");
    JOVCS::CSProcess process;
    const Answer answer =
        Directive(process, TestDatabases::WithConnectionKey(server, "Port", std::to_string(proxy.Port())),
                  "AddNew", NewRow("n1") + NewRow("n2"));
    EXPECT_FALSE(answer.Ok);
    EXPECT_TRUE(MayHaveCommitted(answer.Text)) << answer.Text;
    EXPECT_EQ(database.Rows("SELECT string_agg(Name, ',' ORDER BY Name) FROM T"),
              std::vector<std::string>{"n1,n2"});
}

// A SQLite file whose commit another program holds off (it reads the file,
// holding the lock that the commit waits for past the busy timeout) fails
// the call, and nothing of it is committed.
TEST(RefusedCommit, ASqliteCommitThatTheFileRefusesFailsTheCall) {
    ExecutorDatabase database{Kind::SQLite};
    database.Execute("CREATE TABLE T (ID INTEGER PRIMARY KEY, Name VARCHAR(20))");
    const std::string file = TestDatabases::ConnectionKey(database.ConnectionString(), "Data Source");
    TestDatabases::TemporaryFolder folder;
    const std::filesystem::path reading = folder.Path() / "reading";
    // The reader holds its read until its standard input ends, a minute at most.
    const std::string reader =
        "python3 -c " +
        ShellQuoted("import sqlite3, sys, select\n"
                    "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                    "c.execute('BEGIN'); c.execute('SELECT count(*) FROM T').fetchall()\n"
                    "open(sys.argv[2], 'w').close()\n"
                    "select.select([sys.stdin], [], [], 60)\n") +
        " " + ShellQuoted(file) + " " + ShellQuoted(reading.string());
    FILE* const held = popen(reader.c_str(), "w");
    ASSERT_NE(held, nullptr);
    for (int tries = 0; tries < 600 && !std::filesystem::exists(reading); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(std::filesystem::exists(reading)) << "the reader never read";
    JOVCS::CSProcess process;
    const Answer answer = Directive(process, database.ConnectionString() + "Timeout=300;", "AddNew",
                                    NewRow("n1") + NewRow("n2"));
    pclose(held);
    EXPECT_FALSE(answer.Ok) << answer.Text;
    EXPECT_NE(answer.Text.find("locked"), std::string::npos) << answer.Text;
    EXPECT_EQ(database.Rows("SELECT count(*) FROM T"), std::vector<std::string>{"0"});
}

// Every write kind goes to the server directly; through either pgbouncer,
// whose end of a client's session is the same whatever the client sent, the
// writes whose commit differs: a transaction of its own, and one write on
// autocommit, which pooled is the only one that its session's hand-back
// follows within the call.
std::vector<Case> Cases(std::vector<Writes> throughPoolers) {
    std::vector<Case> cases;
    for (const Writes kind :
         {AddNewOfThreeRows, AddNewOfOneRow, Update, UpdateOfSeveralModifications, Delete, ExecuteSP}) {
        cases.push_back({Route::Server, kind});
    }
    for (const Route way : {Route::SessionPooling, Route::TransactionPooling}) {
        for (const Writes kind : throughPoolers) {
            cases.push_back({way, kind});
        }
    }
    return cases;
}

std::string CaseName(const Case& shown) {
    const std::string way = shown.Way == Route::Server           ? "Direct"
                            : shown.Way == Route::SessionPooling ? "SessionPooler"
                                                                 : "TransactionPooler";
    return way + "_" + WriteOf(shown.Kind).Tag;
}

std::string CaseTestName(const testing::TestParamInfo<Case>& info) {
    return CaseName(info.param);
}

void PrintTo(const Case& shown, std::ostream* out) {
    *out << CaseName(shown);
}

INSTANTIATE_TEST_SUITE_P(Routes, UnpooledEndedSessions, testing::ValuesIn(Cases({AddNewOfThreeRows})),
                         CaseTestName);
INSTANTIATE_TEST_SUITE_P(Routes, PooledEndedSessions,
                         testing::ValuesIn(Cases({AddNewOfThreeRows, AddNewOfOneRow})), CaseTestName);

} // namespace
