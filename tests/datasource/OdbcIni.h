#pragma once

#include "TempFolder.h"

#include <string>

// The tests' own data source names: an odbc.ini of the given text that the
// driver manager reads while the object lives, the tests' driver list beside
// it. The earlier file is read again afterwards.
class OdbcIni {
public:
    explicit OdbcIni(const std::string& text);
    ~OdbcIni();
    OdbcIni(const OdbcIni&) = delete;
    OdbcIni& operator=(const OdbcIni&) = delete;

private:
    TempFolder folder_;
    std::string previous_;
};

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
