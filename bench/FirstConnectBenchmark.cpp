// A process's first connect through a data source, with the user's odbc.ini
// listing that data source alone and listing it among 160: a program started
// for each request, or any process in the seconds after an edit of the files,
// pays what the first connect reads of the driver manager's settings. Each
// iteration starts this program again, which opens one connection through
// the data source on the tests' PostgreSQL server and closes it: through the
// database layer (FirstConnect), or with plain ODBC's SQLDriverConnect and
// SQLDisconnect in a fresh environment (PlainFirstConnect). Both give the
// driver the data source's name, which then reads the section's keys through
// the driver manager; the layer adds only keys of its own (BoolsAsChar, the
// client encoding as a connect-time statement) and first reads the section's
// driver and connect-time statements itself. The two sizes differ only in the
// data sources the file lists. Needs the server of scripts/postgres.sh
// (HALVEK_TEST_PG_CONNECTION).

#include "TestDatabases.h"
#include "db/Connection.h"

#include <benchmark/benchmark.h>
#include <sql.h>
#include <sqlext.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr const char* ConnectArgument = "--connect-once";
constexpr const char* PlainConnectArgument = "--plain-connect-once";

// A data source on the tests' server, as the user's odbc.ini gives one.
std::string DataSourceSection(const std::string& name) {
    return "[" + name + "]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=" +
           TestDatabases::PostgresServerValue("Port") +
           "\nDatabase=" + TestDatabases::PostgresServerValue("Database") +
           "\nUsername=" + TestDatabases::PostgresServerValue("UID") + "\n\n";
}

// Runs this program once to connect through Target; false when it failed.
bool ConnectInANewProcess(const char* self, const char* argument) {
    char* arguments[] = {const_cast<char*>(self), const_cast<char*>(argument), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, self, nullptr, nullptr, arguments, environ) != 0) {
        return false;
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void ConnectEachIteration(benchmark::State& state, const char* argument) {
    TestDatabases::UseTestDriverConfiguration();
    std::string text = DataSourceSection("Target");
    for (int i = 1; i < state.range(0); ++i) {
        text += DataSourceSection("Other" + std::to_string(i));
    }
    const TestDatabases::DataSources sources(text);
    std::string self(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", self.data(), self.size());
    if (length <= 0) {
        state.SkipWithError("this program's file is not known");
        return;
    }
    self.resize(static_cast<std::size_t>(length));
    for (auto _ : state) {
        if (!ConnectInANewProcess(self.c_str(), argument)) {
            state.SkipWithError("the connect failed");
            return;
        }
    }
}
void FirstConnect(benchmark::State& state) {
    ConnectEachIteration(state, ConnectArgument);
}
BENCHMARK(FirstConnect)->ArgName("sources")->Arg(1)->Arg(160)->Unit(benchmark::kMillisecond)->UseRealTime();

void PlainFirstConnect(benchmark::State& state) {
    ConnectEachIteration(state, PlainConnectArgument);
}
BENCHMARK(PlainFirstConnect)
    ->ArgName("sources")
    ->Arg(1)
    ->Arg(160)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int PlainConnect() {
    SQLHENV environment = SQL_NULL_HENV;
    SQLHDBC connection = SQL_NULL_HDBC;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment);
    SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, environment, &connection);
    SQLCHAR text[] = "DSN=Target;";
    const bool connected = SQL_SUCCEEDED(
        SQLDriverConnect(connection, nullptr, text, SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT));
    if (connected) {
        SQLDisconnect(connection);
    }
    SQLFreeHandle(SQL_HANDLE_DBC, connection);
    SQLFreeHandle(SQL_HANDLE_ENV, environment);
    return connected ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], ConnectArgument) == 0) {
        db::Connection connection;
        connection.Open("DSN=Target;");
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], PlainConnectArgument) == 0) {
        return PlainConnect();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
