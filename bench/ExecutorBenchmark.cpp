#include "CSProcess.h"
#include "TestDatabases.h"
#include "db/Connection.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdint>
#include <stdexcept>
#include <string>

// ExecuteDirectives adding N parent rows with M child rows each to a SQLite
// file, beside the same rows inserted straight through the database layer
// with bound parameters in one transaction: the floor that directive handling
// is measured against. Then directives of 10k and 100k modifications, each
// with one propagation from one parent, with and without the transaction log,
// and with a parent of as many fields: time and memory must grow linearly
// (PeakMiB is the process's peak resident size after the run).
namespace {

const char* const Schema[] = {
    "CREATE TABLE \"Orders\" (\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT, \"Customer\" VARCHAR(40))",
    "CREATE TABLE \"OrderLines\" (\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT, \"OrderID\" INTEGER, "
    "\"Item\" VARCHAR(40), \"Qty\" INTEGER)",
    "CREATE TABLE \"TransactionAuditTrail\" (\"IDTransaction\" INTEGER PRIMARY KEY AUTOINCREMENT, "
    "\"TransactionXML\" TEXT, \"ByUser\" VARCHAR(20), \"Complete\" SMALLINT NOT NULL DEFAULT 0)",
};

class Database {
public:
    Database() {
        db::Connection connection;
        connection.Open(file_.ConnectionString());
        for (const char* statement : Schema) {
            connection.Execute(statement);
        }
    }
    std::string ConnectionString() const { return file_.ConnectionString(); }

private:
    TestDatabases::SqliteDatabase file_;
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

void Run(benchmark::State& state, const std::string& directive, std::int64_t modifications) {
    JOVCS::CSProcess process;
    for (auto _ : state) {
        const std::string reply = process.ExecuteDirectives(directive);
        if (!reply.starts_with("<JOVRET")) {
            state.SkipWithError(reply.c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * modifications);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["PeakMiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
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

// The same rows through the layer: a connection, one transaction, one bound
// statement per row and the parent's identity read back for its children.
void DatabaseLayerFloor(benchmark::State& state) {
    const Database database;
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
}

void Sizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Args({10, 5})->Args({100, 5})->Args({100, 0})->Unit(benchmark::kMillisecond);
}

void Counts(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
}

BENCHMARK(ExecuteDirectives)->Apply(Sizes);
BENCHMARK(DatabaseLayerFloor)->Apply(Sizes);
BENCHMARK(Propagations)->Apply(Counts);
BENCHMARK(PropagationsLogged)->Apply(Counts);
BENCHMARK(PropagationsFromAWideParent)->Apply(Counts);

} // namespace
