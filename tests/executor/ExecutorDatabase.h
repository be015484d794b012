#pragma once

#include "TestDatabases.h"
#include "db/Connection.h"

#include <string>
#include <vector>

// A test database with the transaction-log table, named as the program names
// it by default, and a way to read tables back as text.
class ExecutorDatabase {
public:
    explicit ExecutorDatabase(TestDatabases::Kind kind);

    std::string ConnectionString() const { return database_.ConnectionString(); }
    std::string IdentityColumnType() const { return database_.IdentityColumnType(); }
    void Execute(const std::string& sql);
    // Every row of the query, values joined by "|", Null as "NULL".
    std::vector<std::string> Rows(const std::string& query);
    // The log rows: IDTransaction, Complete, ByUser, TransactionXML.
    std::vector<std::string> LogRows();

private:
    TestDatabases::AnyDatabase database_;
    db::Connection connection_;
};
