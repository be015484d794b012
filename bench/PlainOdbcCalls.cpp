/*
 * Turns a test connection string into the driver manager's own, then makes the calls one after
 * another on one connection handle, stopping at the first failure, whose message it returns.
 */
#include "PlainOdbcCalls.h"

#include "OdbcInsertFloor.h"
#include "db/Connection.h"
#include "db/ConnectionString.h"

std::string PlainOdbcCalls(const std::string& connectionString, int calls, int session) {
    const db::OdbcSetup setup{{{"SQLite3", "libsqlite3odbc.so"}, {"PostgreSQL Unicode", "psqlodbcw.so"}}, {}};
    const std::string odbc = db::OdbcConnectionString(connectionString, setup, {.StatementRollback = false});
    char error[1024] = "";
    // A static, so it is made once per process: with pooling on, every thread shares this one
    // environment, and this function never frees it.
    static void* const pooling = db::DriverManagerPools() ? OdbcFloorEnvironment() : nullptr;
    void* const environment = pooling != nullptr ? pooling : OdbcFloorEnvironment();
    void* const handle = OdbcFloorConnection(environment);
    int failed = 0;
    for (int call = 0; call < calls && failed == 0; ++call) {
        failed = OdbcInsertFloorOn(handle, odbc.c_str(), 1, 0, session, error, sizeof error);
    }
    OdbcFreeFloorConnection(handle);
    if (environment != pooling) {
        OdbcFreeFloorEnvironment(environment);
    }
    return failed != 0 ? error : "";
}
