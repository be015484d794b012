/*
 * Keeps the context's DataSourceErrors pointed at whichever connection is held: every swap goes
 * through Hold, and the destructor clears the pointer only while it still names this object's
 * connection.
 */
#include "DataSourceConnection.h"

DataSourceConnection::DataSourceConnection(ProgramContext& context) : context_(&context) {
    Release();
}

DataSourceConnection::~DataSourceConnection() {
    if (context_->DataSourceErrors == connection_.get()) {
        context_->DataSourceErrors = nullptr;
    }
}

void DataSourceConnection::Open(const std::string& connectionString) {
    connection_->Close();
    connectionString_ = connectionString;
    connection_->Open(connectionString, WindowOptions);
}

void DataSourceConnection::Release() {
    Hold(std::make_unique<db::Connection>(), {});
}

void DataSourceConnection::Replace(std::unique_ptr<db::Connection> connection,
                                   const std::string& connectionString) {
    Hold(std::move(connection), connectionString);
}

void DataSourceConnection::Hold(std::unique_ptr<db::Connection> connection, std::string connectionString) {
    // The old connection is destroyed by this assignment, so the context pointer is reset to the
    // new one just below.
    connection_ = std::move(connection);
    connectionString_ = std::move(connectionString);
    context_->DataSourceErrors = connection_.get();
}
