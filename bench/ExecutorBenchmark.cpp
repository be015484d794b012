#include "CSProcess.h"
#include "TestDatabases.h"
#include "db/Connection.h"

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

// ExecuteDirectives adding N parent rows with M child rows each to a SQLite
// file, beside the same rows inserted straight through the database layer
// with bound parameters in one transaction: the floor that directive handling
// is measured against.
namespace {

const char* const Schema[] = {
    "CREATE TABLE \"Orders\" (\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT, \"Customer\" VARCHAR(40))",
    "CREATE TABLE \"OrderLines\" (\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT, \"OrderID\" INTEGER, "
    "\"Item\" VARCHAR(40), \"Qty\" INTEGER)",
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

// One directive that adds N orders with M lines each, as generated code
// writes them.
std::string Directive(const std::string& connectionString, int parents, int children) {
    std::string mods;
    for (int p = 0; p < parents; ++p) {
        const std::string order = "Order" + std::to_string(p);
        mods += "<" + order +
                " Table=\"Orders\" TableHasID=\"1\"><Fields><ID F=\"ID\" V=\"0\" IsID=\"1\"/>"
                "<Customer F=\"Customer\" V=\"Customer " +
                std::to_string(p) + "\"/></Fields></" + order + ">";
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
    return "<JOVCP CON=\"" + connectionString + "\" OP=\"AddNew\"><Mods>" + mods + "</Mods></JOVCP>";
}

void ExecuteDirectives(benchmark::State& state) {
    const Database database;
    const int parents = static_cast<int>(state.range(0));
    const int children = static_cast<int>(state.range(1));
    const std::string directive = Directive(database.ConnectionString(), parents, children);
    JOVCS::CSProcess process;
    for (auto _ : state) {
        const std::string reply = process.ExecuteDirectives(directive);
        if (!reply.starts_with("<JOVRET")) {
            state.SkipWithError(reply.c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * parents * (1 + children));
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

BENCHMARK(ExecuteDirectives)->Apply(Sizes);
BENCHMARK(DatabaseLayerFloor)->Apply(Sizes);

} // namespace
