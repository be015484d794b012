#pragma once

#include "TestDatabases.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

// The schema scripts of the fixture folders, and the cases of a folder whose
// case folders each hold a schema script for SQLite (sqlite.sql), PostgreSQL
// (pg.sql) or both.
namespace FixtureFiles {

// The statements of a schema script: statements are separated by blank lines.
std::vector<std::string> Statements(const std::string& script);

// "sqlite" or "pg": the name of a database's script and expected files.
std::string Script(TestDatabases::Kind kind);

// One case folder on one database.
struct DatabaseCase {
    std::string Name;
    TestDatabases::Kind Database;
};

void PrintTo(const DatabaseCase& c, std::ostream* out);

// Every case folder under the folder on every database it has a script for,
// in name order.
std::vector<DatabaseCase> DatabaseCases(const std::filesystem::path& folder);

// A test name for the case: its folder name and script name.
std::string TestName(const DatabaseCase& c);

} // namespace FixtureFiles
