#include "CSProcess.h"
#include "OdbcInsertFloor.h"
#include "TestDatabases.h"
#include "db/Connection.h"
#include "db/ConnectionString.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

// The executor's rows against their floor: a directive of 100k line
// inserts, with and without each row's identity read back, on SQLite (also
// with the transaction log) and on PostgreSQL, beside the C program of
// OdbcInsertFloor.c inserting the same rows. Then ExecuteDirectives adding N
// parent rows with M child rows each to a SQLite file, beside the same rows
// inserted straight through the database layer with bound parameters in one
// transaction. Then directives of 10k and 100k modifications, each with one
// propagation from one parent, with and without the transaction log, and with
// a parent of as many fields: time and memory must grow linearly. PeakMiB is
// the peak resident size of the process during the benchmark (the directive
// text included), RiseMiB how far it rose above where the call began (the
// executor's own), DirectiveMiB the directive's size. PostgreSQL needs the
// server of scripts/postgres.sh (HALVEK_TEST_PG_CONNECTION).
namespace {

// The tables, with the identity columns each database has.
std::vector<std::string> Schema(const std::string& identity) {
    return {
        "CREATE TABLE Orders (ID " + identity + ", Customer VARCHAR(40))",
        "CREATE TABLE OrderLines (ID " + identity + ", OrderID INTEGER, Item VARCHAR(40), Qty INTEGER)",
        "CREATE TABLE TransactionAuditTrail (IDTransaction " + identity +
            ", TransactionXML TEXT, ByUser VARCHAR(20), Complete SMALLINT NOT NULL DEFAULT 0)",
    };
}

class Database {
public:
    explicit Database(TestDatabases::Kind kind = TestDatabases::Kind::SQLite) : database_(kind) {
        db::Connection connection;
        connection.Open(database_.ConnectionString());
        for (const std::string& statement : Schema(database_.IdentityColumnType())) {
            connection.Execute(statement);
        }
    }
    std::string ConnectionString() const { return database_.ConnectionString(); }

private:
    TestDatabases::AnyDatabase database_;
};

// The fields of an order: its identity, its customer, and extra fields that
// assign the customer again (a column named twice takes the last value).
std::string OrderFields(int p, int extraFields) {
    std::string fields = "<ID F=\"ID\" V=\"0\" IsID=\"1\"/>";
    for (int f = 0; f < extraFields; ++f) {
        fields += "<Extra" + std::to_string(f) + " F=\"Customer\" V=\"x\"/>";
    }
    return fields + "<Customer F=\"Customer\" V=\"Customer " + std::to_string(p) + "\"/>";
}

// One directive that adds N orders with M lines each, as generated code
// writes them; each line's propagation reads its order's identity.
std::string Directive(const std::string& connectionString, int parents, int children,
                      const std::string& logging = "", int extraFields = 0) {
    std::string mods;
    for (int p = 0; p < parents; ++p) {
        const std::string order = "Order" + std::to_string(p);
        mods += "<" + order + " Table=\"Orders\" TableHasID=\"1\"><Fields>" + OrderFields(p, extraFields) +
                "</Fields></" + order + ">";
        for (int c = 0; c < children; ++c) {
            const std::string line = order + "OrderLine" + std::to_string(c);
            mods += "<" + line +
                    " Table=\"OrderLines\" TableHasID=\"1\"><Fields><ID F=\"ID\" V=\"0\" IsID=\"1\"/>"
                    "<OrderID F=\"OrderID\" V=\"0\"/><Item F=\"Item\" V=\"Item " +
                    std::to_string(c) + "\"/><Qty F=\"Qty\" V=\"" + std::to_string(c + 1) +
                    "\"/></Fields><Propogations><P0 IDParentMod=\"" + order +
                    "\" ParentField=\"ID\" ChildField=\"OrderID\"/></Propogations></" + line + ">";
        }
    }
    return "<JOVCP CON=\"" + connectionString + "\" OP=\"AddNew\"" + logging + "><Mods>" + mods +
           "</Mods></JOVCP>";
}

// A figure of /proc/self/status ("VmHWM", the peak resident size since the
// last ResetPeakMemory, or "VmRSS"), in MiB.
double StatusMiB(std::string_view figure) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(figure) && line.size() > figure.size() && line[figure.size()] == ':') {
            return std::stod(line.substr(figure.size() + 1)) / 1024.0;
        }
    }
    return 0;
}

// Lets each benchmark report its own peak, not that of those before it:
// the heap that they left is handed back first. Returns the resident size
// it starts from, the caller's directive in it.
double ResetPeakMemory() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    return StatusMiB("VmRSS");
}

// Every benchmark of the file reports the three counters, as the CSV report
// requires: the peak; how far the peak rose above the start, which is the
// executor's own memory, the directive that its caller holds not counted;
// and the directive's size (0 for none).
void ReportMemory(benchmark::State& state, std::size_t directiveBytes, double startMiB) {
    const double peak = StatusMiB("VmHWM");
    state.counters["PeakMiB"] = peak;
    state.counters["RiseMiB"] = peak - startMiB;
    state.counters["DirectiveMiB"] = static_cast<double>(directiveBytes) / (1024.0 * 1024.0);
}

void Run(benchmark::State& state, const std::string& directive, std::int64_t modifications) {
    JOVCS::CSProcess process;
    const double startMiB = ResetPeakMemory();
    for (auto _ : state) {
        // A caller hands over the directive it built; the copy that lets
        // the next run use the same text is the benchmark's own work.
        state.PauseTiming();
        std::string text = directive;
        state.ResumeTiming();
        const std::string reply = process.ExecuteDirectives(std::move(text));
        if (!reply.starts_with("<JOVRET")) {
            state.SkipWithError(reply.c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * modifications);
    ReportMemory(state, directive.size(), startMiB);
}

void ExecuteDirectives(benchmark::State& state) {
    const Database database;
    const int parents = static_cast<int>(state.range(0));
    const int children = static_cast<int>(state.range(1));
    Run(state, Directive(database.ConnectionString(), parents, children), parents * (1 + children));
}

// One order and N lines, each line with one propagation from the order.
void Propagations(benchmark::State& state) {
    const Database database;
    const int lines = static_cast<int>(state.range(0));
    Run(state, Directive(database.ConnectionString(), 1, lines), 1 + lines);
}

// The same, logged to a table in the same database.
void PropagationsLogged(benchmark::State& state) {
    const Database database;
    const int lines = static_cast<int>(state.range(0));
    const std::string logging = " LogToDB=\"" + database.ConnectionString() +
                                "\" LogToTable=\"TransactionAuditTrail\" User=\"bench\"";
    Run(state, Directive(database.ConnectionString(), 1, lines, logging), 1 + lines);
}

// The same, with an order of N fields: each propagation finds the order's
// identity among them.
void PropagationsFromAWideParent(benchmark::State& state) {
    const Database database;
    const int lines = static_cast<int>(state.range(0));
    Run(state, Directive(database.ConnectionString(), 1, lines, "", lines), 1 + lines);
}

// The rows that the executor is held against its floor with: N order lines,
// each a modification of its own with three fields and no propagation; with
// an identity field, each line's ID is read back.
std::string LineInserts(const std::string& connectionString, int rows, bool identity,
                        const std::string& logging = "") {
    std::string mods;
    for (int r = 0; r < rows; ++r) {
        const std::string name = "OrderLine" + std::to_string(r);
        mods += "<" + name + " Table=\"OrderLines\" TableHasID=\"" + (identity ? "1" : "0") + "\"><Fields>" +
                (identity ? "<ID F=\"ID\" V=\"0\" IsID=\"1\"/>" : "") +
                "<OrderID F=\"OrderID\" V=\"1\"/><Item F=\"Item\" V=\"Item " + std::to_string(r) +
                "\"/><Qty F=\"Qty\" V=\"" + std::to_string(r + 1) + "\"/></Fields></" + name + ">";
    }
    return "<JOVCP CON=\"" + connectionString + "\" OP=\"AddNew\"" + logging + "><Mods>" + mods +
           "</Mods></JOVCP>";
}

std::string LoggingTo(const Database& database) {
    return " LogToDB=\"" + database.ConnectionString() +
           "\" LogToTable=\"TransactionAuditTrail\" User=\"bench\"";
}

// Arguments: rows, and 1 to read each row's identity back.
void LineInserts(benchmark::State& state, TestDatabases::Kind kind, bool logged) {
    const Database database(kind);
    const int rows = static_cast<int>(state.range(0));
    Run(state,
        LineInserts(database.ConnectionString(), rows, state.range(1) != 0,
                    logged ? LoggingTo(database) : ""),
        rows);
}

void ExecutorSQLite(benchmark::State& state) {
    LineInserts(state, TestDatabases::Kind::SQLite, false);
}

void ExecutorSQLiteLogged(benchmark::State& state) {
    LineInserts(state, TestDatabases::Kind::SQLite, true);
}

void ExecutorPostgreSQL(benchmark::State& state) {
    LineInserts(state, TestDatabases::Kind::PostgreSQL, false);
}

// The same rows from the C program of OdbcInsertFloor.c: the floor, on the
// driver's own settings or on those the executor's transaction uses.
void OdbcFloor(benchmark::State& state, TestDatabases::Kind kind, const db::OdbcOptions& options = {}) {
    const Database database(kind);
    const db::OdbcSetup setup{{{"SQLite3", "libsqlite3odbc.so"}, {"PostgreSQL Unicode", "psqlodbcw.so"}}, {}};
    const std::string odbc = db::OdbcConnectionString(database.ConnectionString(), setup, options);
    const long rows = static_cast<long>(state.range(0));
    char error[1024] = "";
    const double startMiB = ResetPeakMemory();
    for (auto _ : state) {
        if (OdbcInsertFloor(odbc.c_str(), rows, static_cast<int>(state.range(1)), error, sizeof error) != 0) {
            state.SkipWithError(error);
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * rows);
    ReportMemory(state, 0, startMiB);
}

void OdbcFloorSQLite(benchmark::State& state) {
    OdbcFloor(state, TestDatabases::Kind::SQLite);
}

void OdbcFloorPostgreSQL(benchmark::State& state) {
    OdbcFloor(state, TestDatabases::Kind::PostgreSQL);
}

void OdbcFloorPostgreSQLWithoutSavepoints(benchmark::State& state) {
    OdbcFloor(state, TestDatabases::Kind::PostgreSQL, {.StatementRollback = false});
}

// The same rows through the layer: a connection, one transaction, one bound
// statement per row and the parent's identity read back for its children.
void DatabaseLayerFloor(benchmark::State& state) {
    const Database database;
    const double startMiB = ResetPeakMemory();
    const int parents = static_cast<int>(state.range(0));
    const int children = static_cast<int>(state.range(1));
    for (auto _ : state) {
        db::Connection connection;
        connection.Open(database.ConnectionString());
        connection.BeginTrans();
        for (int p = 0; p < parents; ++p) {
            connection.Execute("INSERT INTO \"Orders\" (\"Customer\") VALUES (?)",
                               {"Customer " + std::to_string(p)});
            const db::DbValue id = connection.Query("SELECT last_insert_rowid()").Row(0).at(0);
            for (int c = 0; c < children; ++c) {
                connection.Execute(
                    "INSERT INTO \"OrderLines\" (\"OrderID\", \"Item\", \"Qty\") VALUES (?, ?, ?)",
                    {id, "Item " + std::to_string(c), std::to_string(c + 1)});
                benchmark::DoNotOptimize(connection.Query("SELECT last_insert_rowid()"));
            }
        }
        connection.CommitTrans();
    }
    state.SetItemsProcessed(state.iterations() * parents * (1 + children));
    ReportMemory(state, 0, startMiB);
}

void Sizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Args({10, 5})->Args({100, 5})->Args({100, 0})->Unit(benchmark::kMillisecond);
}

void Counts(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
}

// Rows and identity read-back: the executor's rows beside the floor's.
void Rows(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgNames({"rows", "identity"})
        ->Args({100000, 0})
        ->Args({100000, 1})
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
}

BENCHMARK(ExecutorSQLite)->Apply(Rows);
BENCHMARK(ExecutorSQLiteLogged)->Apply(Rows);
BENCHMARK(OdbcFloorSQLite)->Apply(Rows);
BENCHMARK(ExecutorPostgreSQL)->Apply(Rows);
BENCHMARK(OdbcFloorPostgreSQL)->Apply(Rows);
BENCHMARK(OdbcFloorPostgreSQLWithoutSavepoints)->Apply(Rows);
BENCHMARK(ExecuteDirectives)->Apply(Sizes);
BENCHMARK(DatabaseLayerFloor)->Apply(Sizes);
BENCHMARK(Propagations)->Apply(Counts);
BENCHMARK(PropagationsLogged)->Apply(Counts);
BENCHMARK(PropagationsFromAWideParent)->Apply(Counts);

} // namespace
