/*
 * Builds the odbc.ini texts for the connection dialog tests: one section per data source name,
 * holding its driver and settings, with sections separated by blank lines. The PostgreSQL entry
 * takes its server, port and database from TestDatabases.
 */
#include "OdbcIni.h"

#include "TestDatabases.h"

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
