#include "CSProcess.h"
#include "TestDatabases.h"
#include "db/Connection.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <string>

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

    // Makes that many calls; false when one fails.
    bool Make(int calls) {
        for (int call = 0; call < calls; ++call) {
            if (!(call % 2 == 0 ? Retrieve()
                                : process_.ExecuteDirectives(directive_).starts_with("<JOVRET"))) {
                return false;
            }
        }
        return true;
    }

private:
    bool Retrieve() {
        std::int32_t number = 0;
        std::string description;
        return process_.Retrieve(database_.ConnectionString(), "SELECT count(*) FROM T", number,
                                 description) != nullptr;
    }

    TestDatabases::AnyDatabase database_;
    std::string directive_;
    JOVCS::CSProcess process_;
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
