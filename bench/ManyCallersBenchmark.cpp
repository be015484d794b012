#include "CSProcess.h"
#include "CallRounds.h"
#include "OdbcInsertFloor.h"
#include "PlainOdbcCalls.h"
#include "TestDatabases.h"
#include "db/Connection.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Many callers at once: 1, 4 and 16 threads, each making short calls through
// the executor (an AddNew of one row: its table's look-up, its INSERT on
// autocommit), beside plain C on unixODBC (OdbcInsertFloor.c with one row:
// connect, one INSERT on autocommit, disconnect), each thread with an
// environment of its own and one connection handle for its calls. On SQLite
// each thread has a file of its own; on PostgreSQL all share one database.
// One iteration is every thread's calls; the speed-up from 1 to N threads is
// N times the time of one thread's iteration over that of N. PostgreSQL needs
// the server of scripts/postgres.sh (HALVEK_TEST_PG_CONNECTION).
//
// Run on a driver list with pooling on (HALVEK_TEST_ODBCSYSINI naming its
// folder), the same benchmarks measure pooled calls: the executor's calls
// then hand each connection back for the next, reset, and the plain ODBC
// calls keep one environment for the process, as a program does whose
// connects take their connections from the pool (the pool hands a session to
// a connect in any environment, so one that ends with its thread would free
// the driver's environment under its sessions). The plain ODBC calls that
// reset their session before they hand it back (DISCARD ALL on PostgreSQL)
// are the floor of a pooled call that is safe for the next caller; those
// that also send the AddNew's look-up and read of the table's columns send
// what the pooled call sends.
//
// The table is named as the catalogue spells it, as generated code names it:
// in lower case, which PostgreSQL gives a name written without quotes.
namespace {

using TestDatabases::Kind;

constexpr int CallsEach = 8;

class Database {
public:
    explicit Database(Kind kind) : database_(kind) {
        db::Connection connection;
        connection.Open(database_.ConnectionString());
        connection.Execute("CREATE TABLE orderlines (ID " + database_.IdentityColumnType() +
                           ", OrderID INTEGER, Item VARCHAR(40), Qty INTEGER)");
    }
    std::string ConnectionString() const { return database_.ConnectionString(); }

private:
    TestDatabases::AnyDatabase database_;
};

// The databases of the callers: one file each on SQLite, one for all on PostgreSQL.
std::vector<std::string> Connections(Kind kind, int callers) {
    static std::vector<std::unique_ptr<Database>> kept;
    kept.clear();
    std::vector<std::string> connections;
    for (int caller = 0; caller < callers; ++caller) {
        if (kind == Kind::SQLite || kept.empty()) {
            kept.push_back(std::make_unique<Database>(kind));
        }
        connections.push_back(kept.back()->ConnectionString());
    }
    return connections;
}

// The same database reached through a data source whose connect-time
// statement no hand-back sends again (a SELECT), so that a pooled call ends
// its session after each call and the next connects anew.
// The driver manager keeps what it read of a data source for a while: each
// database has a data source of its own name.
std::vector<std::string> EndingConnections(int callers) {
    static std::unique_ptr<TestDatabases::DataSources> source;
    static int sources = 0;
    const std::string connection = Connections(Kind::PostgreSQL, 1).front();
    const std::string name = "Ending" + std::to_string(++sources);
    source.reset();
    source = std::make_unique<TestDatabases::DataSources>(
        "[" + name + "]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=" +
        TestDatabases::ConnectionKey(connection, "Port") +
        "\nDatabase=" + TestDatabases::ConnectionKey(connection, "Database") +
        "\nUsername=" + TestDatabases::ConnectionKey(connection, "UID") +
        "\nConnSettings=SELECT set_config('app.tenant', '7', false)\n");
    return std::vector<std::string>(static_cast<std::size_t>(callers), "DSN=" + name + ";");
}

std::string Directive(const std::string& connection) {
    return "<JOVCP CON=\"" + connection +
           "\" OP=\"AddNew\"><Mods><Line Table=\"orderlines\"><Fields><OrderID F=\"OrderID\" V=\"1\"/><Item "
           "F=\"Item\" V=\"Item\"/><Qty F=\"Qty\" V=\"1\"/></Fields></Line></Mods></JOVCP>";
}

// A caller's calls; returns an error text, or empty when all succeeded.
using Caller = std::string (*)(const std::string& connection);

std::string StellionCalls(const std::string& connection) {
    JOVCS::CSProcess process;
    const std::string directive = Directive(connection);
    for (int call = 0; call < CallsEach; ++call) {
        const std::string reply = process.ExecuteDirectives(directive);
        if (!reply.starts_with("<JOVRET")) {
            return reply;
        }
    }
    return {};
}

std::string OdbcKeepingCalls(const std::string& connection) {
    return PlainOdbcCalls(connection, CallsEach, OdbcFloorKeepSession);
}

std::string OdbcResettingCalls(const std::string& connection) {
    return PlainOdbcCalls(connection, CallsEach, OdbcFloorResetSession);
}

std::string OdbcSameStatementsCalls(const std::string& connection) {
    return PlainOdbcCalls(connection, CallsEach, OdbcFloorSameStatements);
}

// Every caller's calls on a thread of its own; the first failure's text, or empty.
std::string CallAtOnce(const std::vector<std::string>& connections, Caller caller) {
    std::string failure;
    std::mutex failureMutex;
    std::vector<std::thread> running;
    for (const std::string& connection : connections) {
        running.emplace_back([&, connection] {
            std::string error = caller(connection);
            const std::lock_guard held(failureMutex);
            if (failure.empty()) {
                failure = std::move(error);
            }
        });
    }
    for (std::thread& thread : running) {
        thread.join();
    }
    return failure;
}

void CallersOn(benchmark::State& state, const std::vector<std::string>& connections, Caller caller) {
    const auto round = [&] { return CallAtOnce(connections, caller); };
    TimeRounds(state, round, static_cast<long>(connections.size()) * CallsEach);
}

void Callers(benchmark::State& state, Kind kind, Caller caller) {
    CallersOn(state, Connections(kind, static_cast<int>(state.range(0))), caller);
}

void CallersStellionSQLite(benchmark::State& state) {
    Callers(state, Kind::SQLite, StellionCalls);
}

void CallersOdbcSQLite(benchmark::State& state) {
    Callers(state, Kind::SQLite, OdbcKeepingCalls);
}

void CallersStellionPostgreSQL(benchmark::State& state) {
    Callers(state, Kind::PostgreSQL, StellionCalls);
}

void CallersOdbcPostgreSQL(benchmark::State& state) {
    Callers(state, Kind::PostgreSQL, OdbcKeepingCalls);
}

// Only pooled calls hand their session on: bench/ratios.sh runs these two
// with pooling on.
void CallersOdbcResettingPostgreSQL(benchmark::State& state) {
    Callers(state, Kind::PostgreSQL, OdbcResettingCalls);
}

void CallersOdbcSameStatementsPostgreSQL(benchmark::State& state) {
    Callers(state, Kind::PostgreSQL, OdbcSameStatementsCalls);
}

// Through the data source whose sessions end after each pooled call: plain
// ODBC's calls connect and send one INSERT, the driver running the data
// source's statement at each connect.
void CallersStellionEndingPostgreSQL(benchmark::State& state) {
    CallersOn(state, EndingConnections(static_cast<int>(state.range(0))), StellionCalls);
}

void CallersOdbcEndingPostgreSQL(benchmark::State& state) {
    CallersOn(state, EndingConnections(static_cast<int>(state.range(0))), OdbcKeepingCalls);
}

void Threads(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgName("threads")->Arg(1)->Arg(4)->Arg(16)->UseRealTime()->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(CallersStellionSQLite)->Apply(Threads);
BENCHMARK(CallersOdbcSQLite)->Apply(Threads);
BENCHMARK(CallersStellionPostgreSQL)->Apply(Threads);
BENCHMARK(CallersOdbcPostgreSQL)->Apply(Threads);
BENCHMARK(CallersOdbcResettingPostgreSQL)->Apply(Threads);
BENCHMARK(CallersOdbcSameStatementsPostgreSQL)->Apply(Threads);
BENCHMARK(CallersStellionEndingPostgreSQL)->Apply(Threads);
BENCHMARK(CallersOdbcEndingPostgreSQL)->Apply(Threads);
