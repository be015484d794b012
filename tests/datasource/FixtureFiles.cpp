/*
 * Reads the fixture folders. It splits schema scripts into statements at blank lines, and lists
 * each case folder once for every database whose script it holds, in a fixed order so the
 * generated test names stay stable.
 */
#include "FixtureFiles.h"

#include "Fixtures.h"

#include <algorithm>
#include <sstream>

namespace FixtureFiles {

namespace fs = std::filesystem;
using TestDatabases::Kind;

std::vector<std::string> Statements(const std::string& script) {
    std::vector<std::string> statements;
    std::istringstream in(script);
    std::string statement;
    for (std::string line; std::getline(in, line);) {
        // A line holding only blanks, tabs or CR ends a statement, so "A\n\nB" gives "A\n" and
        // "B\n". A run of blank lines adds no empty statements, and each kept line gets its "\n"
        // back.
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            if (!statement.empty()) {
                statements.push_back(statement);
            }
            statement.clear();
        } else {
            statement += line + "\n";
        }
    }
    if (!statement.empty()) {
        statements.push_back(statement);
    }
    return statements;
}

std::string Script(Kind kind) {
    return kind == Kind::SQLite ? "sqlite" : "pg";
}

void PrintTo(const DatabaseCase& c, std::ostream* out) {
    *out << c.Name << (c.Database == Kind::SQLite ? " on SQLite" : " on PostgreSQL");
}

std::vector<DatabaseCase> DatabaseCases(const fs::path& folder) {
    std::vector<DatabaseCase> cases;
    // A folder holding both sqlite.sql and pg.sql gives two cases. Entries without either script,
    // files included, give none.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        for (const Kind kind : {Kind::SQLite, Kind::PostgreSQL}) {
            if (fs::exists(entry.path() / (Script(kind) + ".sql"))) {
                cases.push_back({entry.path().filename().string(), kind});
            }
        }
    }
    // directory_iterator's order is unspecified, so the cases are sorted by name and then by kind.
    std::ranges::sort(cases, {}, [](const DatabaseCase& c) { return std::pair(c.Name, c.Database); });
    return cases;
}

std::string TestName(const DatabaseCase& c) {
    // Joins the folder name and the script name, for example "orders" and "pg" give "orders_pg",
    // and passes the result through CaseTestName.
    return CaseTestName(c.Name + "_" + Script(c.Database));
}

} // namespace FixtureFiles
