#include "CSProcess.h"
#include "TestDatabases.h"
#include "db/Connection.h"
#include "db/ConnectionString.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <string>
#include <vector>

// The resident size of a long-lived process on pooled connections: the driver
// list turns the driver manager's pooling on, and the process makes 1,000
// calls (a Retrieve and an AddNew in turn), then 10,000 more. RiseMiB is how
// far its resident size rose over the 10,000; flat is within 5 MiB.
// PostgreSQL needs the server of scripts/postgres.sh (HALVEK_TEST_PG_CONNECTION).
namespace {

using TestDatabases::Kind;

constexpr int FirstCalls = 1000;
constexpr int LaterCalls = 10000;

double ResidentMiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) {
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    return 0;
}

class Calls {
public:
    explicit Calls(Kind kind) : database_(kind) {
        db::Connection connection;
        connection.Open(database_.ConnectionString());
        connection.Execute("CREATE TABLE T (ID " + database_.IdentityColumnType() + ", Name VARCHAR(20))");
        directive_ = "<JOVCP CON=\"" + database_.ConnectionString() +
                     "\" OP=\"AddNew\"><Mods><Row Table=\"T\"><Fields><N F=\"Name\" V=\"x\"/></Fields></Row>"
                     "</Mods></JOVCP>";
    }

    // Makes that many Retrieves, each through a connection string of its
    // own (a busy timeout no call before it gave, a key the database's own
    // string lacks); false when one fails.
    bool RetrieveThroughNewStrings(int calls) {
        for (int call = 0; call < calls; ++call) {
            std::vector<db::ConnectionPair> pairs = db::ParseConnectionString(database_.ConnectionString());
            pairs.push_back({"Timeout", std::to_string(1000 + strings_++)});
            if (!Retrieve(db::ComposeConnectionString(pairs))) {
                return false;
            }
        }
        return true;
    }

    // Makes that many Retrieves through the database's one string.
    bool RetrieveThroughOneString(int calls) {
        for (int call = 0; call < calls; ++call) {
            if (!Retrieve(database_.ConnectionString())) {
                return false;
            }
        }
        return true;
    }

    // Makes that many calls; false when one fails.
    bool Make(int calls) {
        for (int call = 0; call < calls; ++call) {
            if (!(call % 2 == 0 ? Retrieve(database_.ConnectionString())
                                : process_.ExecuteDirectives(directive_).starts_with("<JOVRET"))) {
                return false;
            }
        }
        return true;
    }

private:
    bool Retrieve(const std::string& connectionString) {
        std::int32_t number = 0;
        std::string description;
        return process_.Retrieve(connectionString, "SELECT count(*) FROM T", number, description) != nullptr;
    }

    TestDatabases::AnyDatabase database_;
    std::string directive_;
    JOVCS::CSProcess process_;
    int strings_ = 0;
};

void PooledCalls(benchmark::State& state, Kind kind) {
    if (!db::DriverManagerPools()) {
        state.SkipWithError("the driver manager does not pool");
        return;
    }
    for (auto _ : state) {
        Calls calls(kind);
        if (!calls.Make(FirstCalls)) {
            state.SkipWithError("a call failed");
            return;
        }
        malloc_trim(0);
        const double first = ResidentMiB();
        if (!calls.Make(LaterCalls)) {
            state.SkipWithError("a call failed");
            return;
        }
        malloc_trim(0);
        state.counters["RiseMiB"] = ResidentMiB() - first;
    }
}

BENCHMARK_CAPTURE(PooledCalls, SQLite, Kind::SQLite)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PooledCalls, PostgreSQL, Kind::PostgreSQL)->Iterations(1)->Unit(benchmark::kMillisecond);

// The resident size of a pooled process whose SQLite Retrieves each come
// through a connection string of their own, as a host that writes a value of
// its own into each string makes them, against the same calls through one
// string: what the process keeps for each string it has seen must not grow
// with their number. RiseMiB is the rise over 100,000 calls after the first
// 1,000.
constexpr int ManyStringsCalls = 100000;

void RetrievesThroughStrings(benchmark::State& state, bool everNew) {
    if (!db::DriverManagerPools()) {
        state.SkipWithError("the driver manager does not pool");
        return;
    }
    for (auto _ : state) {
        Calls calls(Kind::SQLite);
        const auto make = [&](int count) {
            return everNew ? calls.RetrieveThroughNewStrings(count) : calls.RetrieveThroughOneString(count);
        };
        if (!make(FirstCalls)) {
            state.SkipWithError("a call failed");
            return;
        }
        malloc_trim(0);
        const double first = ResidentMiB();
        if (!make(ManyStringsCalls)) {
            state.SkipWithError("a call failed");
            return;
        }
        malloc_trim(0);
        state.counters["RiseMiB"] = ResidentMiB() - first;
    }
}

BENCHMARK_CAPTURE(RetrievesThroughStrings, EverNew, true)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RetrievesThroughStrings, One, false)->Iterations(1)->Unit(benchmark::kMillisecond);

// The tests' driver list with pooling on, in a folder of the process's own,
// before anything reaches the driver manager: it reads the setting once.
void TurnPoolingOn() {
    TestDatabases::UseTestDriverConfiguration();
    static const TestDatabases::TemporaryFolder folder;
    std::ifstream in(std::string(std::getenv("ODBCSYSINI")) + "/odbcinst.ini");
    std::ofstream(folder.Path() / "odbcinst.ini") << "[ODBC]\nPooling=Yes\n\n" << in.rdbuf();
    setenv("ODBCSYSINI", folder.Path().c_str(), 1);
}

} // namespace

int main(int argc, char** argv) {
    TurnPoolingOn();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
