#pragma once

#include "ProgramContext.h"
#include "db/Connection.h"

#include <memory>
#include <string>

// The program's one connection to its data source. It always holds a
// connection: a new, closed one until a data source is opened. The main
// window opens it on the project's string and releases it for a new project;
// the connection dialog replaces it by the connection it opened. Whatever it
// holds, the error report reads that connection's errors through the
// context. The lists and schema readers only read through it.
class DataSourceConnection {
public:
    // What the window's connections ask of their driver: a bounded wait for
    // a database file that another program holds locked.
    static inline const db::OdbcOptions WindowOptions{.BusyTimeoutMilliseconds = 5000};

    explicit DataSourceConnection(ProgramContext& context);
    ~DataSourceConnection();
    DataSourceConnection(const DataSourceConnection&) = delete;
    DataSourceConnection& operator=(const DataSourceConnection&) = delete;

    db::Connection& Connection() const { return *connection_; }
    // The string the held connection was last opened on; empty until then,
    // and kept when the connection closes.
    const std::string& ConnectionString() const { return connectionString_; }

    // Closes the held connection when it is open, then opens it on the
    // string (the string stays even when opening fails).
    void Open(const std::string& connectionString);
    // Drops the held connection for a new, closed one with no string.
    void Release();
    // Takes a connection that the caller opened on connectionString in
    // place of the held one.
    void Replace(std::unique_ptr<db::Connection> connection, const std::string& connectionString);

private:
    void Hold(std::unique_ptr<db::Connection> connection, std::string connectionString);

    ProgramContext* context_;
    std::unique_ptr<db::Connection> connection_;
    std::string connectionString_;
};
