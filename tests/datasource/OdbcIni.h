#pragma once

#include "TestDatabases.h"

#include <string>

// The tests' own data source names, in an odbc.ini of the given text while
// the object lives.
using OdbcIni = TestDatabases::DataSources;

// The data sources of the connection dialog's tests.
namespace OdbcIniText {
// A SQLite DSN on the bracketed driver name, a PostgreSQL DSN on the test
// run's server and a DSN of the driver registered as "SQL Server".
std::string Mixed(const std::string& sqliteFile);
// Data sources of the file driver only.
std::string FileDriversOnly(const std::string& sqliteFile);
// No data source at all.
inline const std::string None;
} // namespace OdbcIniText
