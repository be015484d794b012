#include "OdbcIni.h"

#include "TestDatabases.h"

#include <cstdlib>
#include <fstream>

OdbcIni::OdbcIni(const std::string& text) {
    TestDatabases::UseTestDriverConfiguration();
    const std::string file = (folder_.Path() / "odbc.ini").string();
    std::ofstream(file) << text;
    const char* previous = std::getenv("ODBCINI");
    previous_ = previous == nullptr ? "" : previous;
    setenv("ODBCINI", file.c_str(), 1);
}

OdbcIni::~OdbcIni() {
    setenv("ODBCINI", previous_.c_str(), 1);
}

namespace OdbcIniText {

std::string Mixed(const std::string& sqliteFile) {
    return "[Orders]\nDriver=SQLite3 ODBC Driver (*.db)\nDatabase=" + sqliteFile +
           "\n\n[Ledger]\nDriver=PostgreSQL Unicode\nServername=" +
           TestDatabases::PostgresServerValue("Server") +
           "\nPort=" + TestDatabases::PostgresServerValue("Port") +
           "\nDatabase=" + TestDatabases::PostgresServerValue("Database") +
           "\n\n[Sales]\nDriver=SQL Server\nServer=127.0.0.1\nPort=1\n";
}

std::string FileDriversOnly(const std::string& sqliteFile) {
    return "[Orders]\nDriver=SQLite3 ODBC Driver (*.db)\nDatabase=" + sqliteFile +
           "\n\n[Archive]\nDriver=SQLite3 ODBC Driver (*.db)\nDatabase=" + sqliteFile + "\n";
}

} // namespace OdbcIniText
