#include "OdbcInsertFloor.h"

#include <sql.h>
#include <sqlext.h>

#include <stdio.h>
#include <string.h>

struct Floor {
    SQLHENV environment;
    SQLHDBC connection;
    SQLHSTMT insert;
    SQLHSTMT identity; /* SQLite's last_insert_rowid(); unused elsewhere */
    char* error;
    size_t errorSize;
};

static int Failed(struct Floor* floor, SQLSMALLINT type, SQLHANDLE handle, SQLRETURN rc) {
    SQLCHAR state[6] = "";
    SQLCHAR message[SQL_MAX_MESSAGE_LENGTH] = "";
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    if (SQL_SUCCEEDED(rc)) {
        return 0;
    }
    SQLGetDiagRec(type, handle, 1, state, &native, message, sizeof message, &length);
    snprintf(floor->error, floor->errorSize, "%s %s", (const char*)state, (const char*)message);
    return 1;
}

static int Connect(struct Floor* floor, const char* odbcConnectionString) {
    SQLAllocHandle(SQL_HANDLE_DBC, floor->environment, &floor->connection);
    return Failed(floor, SQL_HANDLE_DBC, floor->connection,
                  SQLDriverConnect(floor->connection, NULL, (SQLCHAR*)odbcConnectionString, SQL_NTS, NULL, 0,
                                   NULL, SQL_DRIVER_NOPROMPT)) ||
           Failed(
               floor, SQL_HANDLE_DBC, floor->connection,
               SQLSetConnectAttr(floor->connection, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_OFF, 0));
}

static int IsPostgres(struct Floor* floor) {
    char name[64] = "";
    SQLSMALLINT length = 0;
    SQLGetInfo(floor->connection, SQL_DBMS_NAME, name, sizeof name, &length);
    return strcmp(name, "PostgreSQL") == 0;
}

static int Prepare(struct Floor* floor, SQLHSTMT* statement, const char* sql) {
    SQLAllocHandle(SQL_HANDLE_STMT, floor->connection, statement);
    return Failed(floor, SQL_HANDLE_STMT, *statement, SQLPrepare(*statement, (SQLCHAR*)sql, SQL_NTS));
}

/* Reads the one value of a statement's result and closes its cursor. */
static int ReadIdentity(struct Floor* floor, SQLHSTMT statement) {
    SQLINTEGER id = 0;
    SQLLEN indicator = 0;
    const int failed = Failed(floor, SQL_HANDLE_STMT, statement, SQLFetch(statement)) ||
                       Failed(floor, SQL_HANDLE_STMT, statement,
                              SQLGetData(statement, 1, SQL_C_LONG, &id, sizeof id, &indicator));
    SQLFreeStmt(statement, SQL_CLOSE);
    return failed;
}

static int InsertRows(struct Floor* floor, long rows, int readIdentity) {
    const int postgres = IsPostgres(floor);
    const char* sql = readIdentity && postgres
                          ? "INSERT INTO OrderLines (OrderID, Item, Qty) VALUES (?, ?, ?) "
                            "RETURNING ID"
                          : "INSERT INTO OrderLines (OrderID, Item, Qty) VALUES (?, ?, ?)";
    SQLINTEGER orderId = 1;
    SQLINTEGER qty = 0;
    char item[32] = "";
    SQLLEN itemLength = SQL_NTS;
    if (Prepare(floor, &floor->insert, sql) ||
        (readIdentity && !postgres && Prepare(floor, &floor->identity, "SELECT last_insert_rowid()"))) {
        return 1;
    }
    SQLBindParameter(floor->insert, 1, SQL_PARAM_INPUT, SQL_C_LONG, SQL_INTEGER, 0, 0, &orderId, 0, NULL);
    SQLBindParameter(floor->insert, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 40, 0, item, sizeof item,
                     &itemLength);
    SQLBindParameter(floor->insert, 3, SQL_PARAM_INPUT, SQL_C_LONG, SQL_INTEGER, 0, 0, &qty, 0, NULL);
    for (long row = 0; row < rows; ++row) {
        snprintf(item, sizeof item, "Item %ld", row);
        qty = (SQLINTEGER)(row + 1);
        if (Failed(floor, SQL_HANDLE_STMT, floor->insert, SQLExecute(floor->insert))) {
            return 1;
        }
        if (readIdentity && !postgres &&
            Failed(floor, SQL_HANDLE_STMT, floor->identity, SQLExecute(floor->identity))) {
            return 1;
        }
        if (readIdentity && ReadIdentity(floor, postgres ? floor->insert : floor->identity)) {
            return 1;
        }
    }
    return Failed(floor, SQL_HANDLE_DBC, floor->connection,
                  SQLEndTran(SQL_HANDLE_DBC, floor->connection, SQL_COMMIT));
}

static void Release(struct Floor* floor) {
    if (floor->identity != SQL_NULL_HANDLE) {
        SQLFreeHandle(SQL_HANDLE_STMT, floor->identity);
    }
    if (floor->insert != SQL_NULL_HANDLE) {
        SQLFreeHandle(SQL_HANDLE_STMT, floor->insert);
    }
    SQLEndTran(SQL_HANDLE_DBC, floor->connection, SQL_ROLLBACK);
    SQLDisconnect(floor->connection);
    SQLFreeHandle(SQL_HANDLE_DBC, floor->connection);
}

void* OdbcFloorEnvironment(void) {
    SQLHENV environment = SQL_NULL_HANDLE;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment);
    SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0);
    return environment;
}

void OdbcFreeFloorEnvironment(void* environment) {
    SQLFreeHandle(SQL_HANDLE_ENV, environment);
}

int OdbcInsertFloorIn(void* environment, const char* odbcConnectionString, long rows, int readIdentity,
                      char* error, size_t errorSize) {
    struct Floor floor = {environment, SQL_NULL_HANDLE, SQL_NULL_HANDLE, SQL_NULL_HANDLE, error, errorSize};
    const int failed = Connect(&floor, odbcConnectionString) || InsertRows(&floor, rows, readIdentity);
    Release(&floor);
    return failed ? -1 : 0;
}

int OdbcInsertFloor(const char* odbcConnectionString, long rows, int readIdentity, char* error,
                    size_t errorSize) {
    void* environment = OdbcFloorEnvironment();
    const int failed =
        OdbcInsertFloorIn(environment, odbcConnectionString, rows, readIdentity, error, errorSize);
    OdbcFreeFloorEnvironment(environment);
    return failed;
}
