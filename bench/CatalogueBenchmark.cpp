#include "ObjectListView.h"
#include "ProgramParts.h"
#include "TableReference.h"
#include "TestDatabases.h"
#include "db/Connection.h"

#include <QApplication>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

// The catalogue of a SQLite database of 1000 tables of 20 columns (an
// identity key, one or two foreign keys, a view for every tenth table) read
// through the database layer: the tables, then per table what the class
// editor reads. Beside it the sqlite3 program reads the same facts in one
// run; the ratio of the two is the figure to watch (aim: at most 2). Then the data-source pane's fill of
// those tables, the catalogue and the widgets apart (aim for the widgets: within 100 ms).
namespace {

constexpr int TableCount = 1000;

std::string TableName(int i) {
    char name[8];
    std::snprintf(name, sizeof name, "T%04d", i);
    return name;
}

// The tables a table refers to: the one before it, and every other table
// also the one before that.
std::vector<int> Parents(int i) {
    std::vector<int> parents;
    if (i >= 1) {
        parents.push_back(i - 1);
    }
    if (i >= 2 && i % 2 == 0) {
        parents.push_back(i - 2);
    }
    return parents;
}

std::string CreateTable(int i) {
    const std::vector<int> parents = Parents(i);
    std::string sql = "CREATE TABLE " + TableName(i) + " (ID INTEGER PRIMARY KEY AUTOINCREMENT";
    for (std::size_t p = 0; p < 2; ++p) {
        sql += ", Parent" + std::to_string(p) + " INTEGER";
        if (p < parents.size()) {
            sql += " REFERENCES " + TableName(parents[p]) + " (ID)";
        }
    }
    const char* const types[] = {"VARCHAR(40)",   "INTEGER",   "DOUBLE",
                                 "TEXT NOT NULL", "TIMESTAMP", "DECIMAL(10,2)"};
    for (int c = 0; c < 17; ++c) {
        sql += ", Field" + std::to_string(c) + " " + types[c % 6];
    }
    return sql + ")";
}

class Database {
public:
    Database() {
        db::Connection connection;
        connection.Open(file_.ConnectionString());
        connection.BeginTrans();
        for (int i = 0; i < TableCount; ++i) {
            connection.Execute(CreateTable(i));
            if (i % 10 == 0) {
                connection.Execute("CREATE VIEW V" + TableName(i) + " AS SELECT * FROM " + TableName(i));
            }
        }
        connection.CommitTrans();
    }

    std::string ConnectionString() const { return file_.ConnectionString(); }
    std::string File() const { return file_.File().string(); }

private:
    TestDatabases::SqliteDatabase file_;
};

const Database& TheDatabase() {
    static const Database database;
    return database;
}

// Per table what the class editor reads for it, in its order: the table's
// catalogue spelling, then its fields read empty (outside a read-together),
// then, with the file locked once, the spelling again, the primary key with
// the key columns' types, and the keys that join it to each parent, each
// parent's spelling looked up first; all in one catalogue pass.
std::size_t ReadCatalogue(const std::string& connectionString) {
    db::Connection connection;
    connection.Open(connectionString);
    std::size_t facts = 0;
    for (const db::CatalogTable& table : connection.Catalogue().Tables()) {
        if (table.Type != "TABLE") {
            continue;
        }
        const db::Catalogue::Pass pass(connection.Catalogue());
        facts += connection.Catalogue().EmptyRead(TableInCatalogue(connection, table.Name)).size();
        const db::Connection::ReadTogether together(connection);
        const db::ObjectName name = TableInCatalogue(connection, table.Name);
        if (connection.Catalogue().PrimaryKey(name)) {
            facts += connection.Catalogue().Columns(name).size();
        }
        for (const int parent : Parents(std::stoi(table.Name.substr(1)))) {
            facts += connection.Catalogue()
                         .ForeignKeys(name, TableInCatalogue(connection, TableName(parent)))
                         .size();
        }
    }
    return facts;
}

// The same facts from the sqlite3 program, in one run.
std::size_t ReadWithSqlite3(const std::string& file) {
    const std::string command =
        "sqlite3 -batch -readonly '" + file +
        "' \"SELECT name, type FROM sqlite_master WHERE type IN ('table', 'view');"
        " SELECT m.name, p.* FROM sqlite_master m, pragma_table_info(m.name) p WHERE m.type = 'table';"
        " SELECT m.name, f.* FROM sqlite_master m, pragma_foreign_key_list(m.name) f WHERE m.type = "
        "'table';\"";
    FILE* output = popen(command.c_str(), "r");
    if (output == nullptr) {
        throw std::runtime_error("The sqlite3 program could not be started.");
    }
    std::size_t bytes = 0;
    char buffer[65536];
    for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, output)) > 0;) {
        bytes += read;
    }
    if (pclose(output) != 0 || bytes == 0) {
        throw std::runtime_error("The sqlite3 program failed; install it (Debian package sqlite3).");
    }
    return bytes;
}

// The ratio of the two is bench/ratios.sh's, from the medians of one run.
void CatalogueReads(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadCatalogue(TheDatabase().ConnectionString()));
    }
}
BENCHMARK(CatalogueReads)->Unit(benchmark::kMillisecond);

void Sqlite3Program(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadWithSqlite3(TheDatabase().File()));
    }
}
BENCHMARK(Sqlite3Program)->Unit(benchmark::kMillisecond);

struct Pane : ProgramParts {
    Pane() { connection.Open(TheDatabase().ConnectionString()); }

    bool Fill() {
        return DisplayDataSourceTables(context, connection, registry, tables, views, procedures, "Table", 0);
    }

    ObjectList tables;
    ObjectList views;
    ObjectList procedures;
};

void PaneCatalogue(benchmark::State& state) {
    Pane pane;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pane.Fill());
    }
    // A label, not a counter: a CSV report needs the same counters in every row.
    state.SetLabel(std::to_string(pane.tables.Items().size()) + " tables");
}
BENCHMARK(PaneCatalogue)->Unit(benchmark::kMillisecond);

void PaneWidgets(benchmark::State& state) {
    Pane pane;
    pane.Fill();
    QWidget window;
    auto* list = new QTreeWidget(&window);
    list->resize(300, 600);
    window.show();
    for (auto _ : state) {
        ShowObjectList(pane.tables, list);
        QApplication::processEvents();
    }
    state.SetLabel(std::to_string(list->topLevelItemCount()) + " items");
}
BENCHMARK(PaneWidgets)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
