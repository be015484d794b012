/*
 * Creates a test database of the given kind, opens one connection to it and creates the
 * TransactionAuditTrail log table at once, so every later call finds the table present. Execute
 * runs statements on that connection, Rows renders any query's result as text lines, and LogRows
 * applies Rows to the log table.
 */
#include "ExecutorDatabase.h"

ExecutorDatabase::ExecutorDatabase(TestDatabases::Kind kind) : database_(kind) {
    connection_.Open(database_.ConnectionString());
    const bool sqlite = kind == TestDatabases::Kind::SQLite;
    // SQLite gets its identity column from INTEGER PRIMARY KEY AUTOINCREMENT; every other kind
    // gets SERIAL UNIQUE.
    connection_.Execute(
        std::string("CREATE TABLE TransactionAuditTrail (") +
        (sqlite ? "\"IDTransaction\" INTEGER PRIMARY KEY AUTOINCREMENT, "
                : "\"IDTransaction\" SERIAL UNIQUE, ") +
        "\"TransactionXML\" TEXT NOT NULL DEFAULT '<Empty>', " +
        "\"RecordedOn\" TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP, \"ByUser\" VARCHAR(20), " +
        "\"Complete\" SMALLINT NOT NULL DEFAULT 0, \"ErrorText\" TEXT)");
}

void ExecutorDatabase::Execute(const std::string& sql) {
    connection_.Execute(sql);
}

std::vector<std::string> ExecutorDatabase::Rows(const std::string& query) {
    const db::Recordset rows = connection_.Query(query);
    std::vector<std::string> lines;
    for (std::size_t r = 0; r < rows.RecordCount(); ++r) {
        std::string line;
        for (std::size_t c = 0; c < rows.Columns().size(); ++c) {
            // No separator precedes the first column, and a null value is written as NULL: a row
            // of 3 and null becomes "3|NULL".
            line += (c == 0 ? "" : "|") + rows.Row(r)[c].value_or("NULL");
        }
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> ExecutorDatabase::LogRows() {
    // Ordering by IDTransaction makes the lines come back in a fixed order that tests can compare.
    return Rows("SELECT \"IDTransaction\", \"Complete\", \"ByUser\", \"TransactionXML\" FROM "
                "TransactionAuditTrail ORDER BY \"IDTransaction\"");
}
