// A SQLite extension whose authorizer refuses every ROLLBACK on the connection
// that loads it, so that a transaction outlives the rollback meant to end it.
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#include <cstring>

namespace {

int RefuseRollback(void*, int action, const char* operation, const char*, const char*, const char*) {
    const bool rollback =
        action == SQLITE_TRANSACTION && operation != nullptr && std::strcmp(operation, "ROLLBACK") == 0;
    return rollback ? SQLITE_DENY : SQLITE_OK;
}

} // namespace

extern "C" int sqlite3_extension_init(sqlite3* database, char**, const sqlite3_api_routines* api) {
    SQLITE_EXTENSION_INIT2(api);
    return sqlite3_set_authorizer(database, RefuseRollback, nullptr);
}
