#include "OdbcInsertFloor.h"

#include <sql.h>
#include <sqlext.h>

#include <stdio.h>
#include <string.h>

struct Floor {
    SQLHDBC connection;
    SQLHSTMT insert;
    SQLHSTMT identity; /* SQLite's last_insert_rowid(); unused elsewhere */
    int inTransaction;
    char* error;
    size_t errorSize;
};

/* The values bound to the INSERT's three parameters. */
struct Row {
    SQLINTEGER orderId;
    SQLINTEGER qty;
    char item[32];
    SQLLEN itemLength;
};

static const char* const Insert = "INSERT INTO OrderLines (OrderID, Item, Qty) VALUES (?, ?, ?)";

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
    return Failed(floor, SQL_HANDLE_DBC, floor->connection,
                  SQLDriverConnect(floor->connection, NULL, (SQLCHAR*)odbcConnectionString, SQL_NTS, NULL, 0,
                                   NULL, SQL_DRIVER_NOPROMPT));
}

/* Off: a transaction of several statements. On: each statement commits
   itself, as the connection came. */
static int SetAutocommit(struct Floor* floor, int on) {
    floor->inTransaction = !on;
    return Failed(floor, SQL_HANDLE_DBC, floor->connection,
                  SQLSetConnectAttr(floor->connection, SQL_ATTR_AUTOCOMMIT,
                                    (SQLPOINTER)(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF), 0));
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

static void BindRow(SQLHSTMT statement, struct Row* row) {
    SQLBindParameter(statement, 1, SQL_PARAM_INPUT, SQL_C_LONG, SQL_INTEGER, 0, 0, &row->orderId, 0, NULL);
    SQLBindParameter(statement, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 40, 0, row->item,
                     sizeof row->item, &row->itemLength);
    SQLBindParameter(statement, 3, SQL_PARAM_INPUT, SQL_C_LONG, SQL_INTEGER, 0, 0, &row->qty, 0, NULL);
}

static void SetRow(struct Row* row, long number) {
    row->orderId = 1;
    row->qty = (SQLINTEGER)(number + 1);
    row->itemLength = SQL_NTS;
    snprintf(row->item, sizeof row->item, "Item %ld", number);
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

/* Several rows, or rows whose identities are read back: one transaction,
   one prepared INSERT. */
static int InsertRows(struct Floor* floor, long rows, int readIdentity) {
    const int postgres = IsPostgres(floor);
    const char* sql = readIdentity && postgres
                          ? "INSERT INTO OrderLines (OrderID, Item, Qty) VALUES (?, ?, ?) "
                            "RETURNING ID"
                          : Insert;
    struct Row row;
    if (SetAutocommit(floor, 0) || Prepare(floor, &floor->insert, sql) ||
        (readIdentity && !postgres && Prepare(floor, &floor->identity, "SELECT last_insert_rowid()"))) {
        return 1;
    }
    BindRow(floor->insert, &row);
    for (long number = 0; number < rows; ++number) {
        SetRow(&row, number);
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
                  SQLEndTran(SQL_HANDLE_DBC, floor->connection, SQL_COMMIT)) ||
           SetAutocommit(floor, 1);
}

/* One row: a statement run once on autocommit is a transaction of its own,
   and is not prepared apart from its run. */
static int InsertOneRow(struct Floor* floor) {
    struct Row row;
    SetRow(&row, 0);
    SQLAllocHandle(SQL_HANDLE_STMT, floor->connection, &floor->insert);
    BindRow(floor->insert, &row);
    return Failed(floor, SQL_HANDLE_STMT, floor->insert,
                  SQLExecDirect(floor->insert, (SQLCHAR*)Insert, SQL_NTS));
}

static int Inserts(struct Floor* floor, long rows, int readIdentity) {
    return rows == 1 && !readIdentity ? InsertOneRow(floor) : InsertRows(floor, rows, readIdentity);
}

/* What a pooled caller does before it hands its session back, so that the
   next user of the pool gets the session a connect makes. PostgreSQL's
   session keeps settings, prepared statements, temporary tables and locks:
   DISCARD ALL ends them all. A SQLite connection keeps only what its caller
   set in it (pragmas, temporary tables, attached files), and SQLite has no
   statement that ends it all: a caller that set nothing, as these inserts,
   has nothing to reset. */
static int ResetSession(struct Floor* floor) {
    SQLHSTMT statement = SQL_NULL_HANDLE;
    int failed = 0;
    if (!IsPostgres(floor)) {
        return 0;
    }
    SQLAllocHandle(SQL_HANDLE_STMT, floor->connection, &statement);
    failed =
        Failed(floor, SQL_HANDLE_STMT, statement, SQLExecDirect(statement, (SQLCHAR*)"DISCARD ALL", SQL_NTS));
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    return failed;
}

/* A result read as the executor reads one: its columns described, each
   value of each row read, to its end. */
static int ReadResult(struct Floor* floor, SQLHSTMT statement) {
    SQLSMALLINT columns = 0;
    SQLRETURN rc = SQL_SUCCESS;
    SQLNumResultCols(statement, &columns);
    for (SQLUSMALLINT column = 1; column <= (SQLUSMALLINT)columns; ++column) {
        SQLCHAR name[128] = "";
        SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        SQLDescribeCol(statement, column, name, sizeof name, &nameLength, &type, &size, &digits, &nullable);
    }
    while (SQL_SUCCEEDED(rc = SQLFetch(statement))) {
        for (SQLUSMALLINT column = 1; column <= (SQLUSMALLINT)columns; ++column) {
            char value[256];
            SQLLEN length = 0;
            SQLGetData(statement, column, SQL_C_CHAR, value, sizeof value, &length);
        }
    }
    return rc == SQL_NO_DATA ? 0 : Failed(floor, SQL_HANDLE_STMT, statement, rc);
}

/* Runs sql with its count parameters bound as text, and reads its result. */
static int ReadOnce(struct Floor* floor, const char* sql, const char* const* parameters, int count) {
    SQLHSTMT statement = SQL_NULL_HANDLE;
    SQLLEN length = SQL_NTS;
    int failed = 0;
    SQLAllocHandle(SQL_HANDLE_STMT, floor->connection, &statement);
    for (int i = 0; i < count; ++i) {
        SQLBindParameter(statement, (SQLUSMALLINT)(i + 1), SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                         strlen(parameters[i]), 0, (SQLPOINTER)parameters[i], 0, &length);
    }
    failed = Failed(floor, SQL_HANDLE_STMT, statement, SQLExecDirect(statement, (SQLCHAR*)sql, SQL_NTS)) ||
             ReadResult(floor, statement);
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    return failed;
}

/* What a pooled AddNew of one row sends before its INSERT on PostgreSQL,
   in the executor's texts: the look-up of its table by the name's spellings
   (as given, in lower and in upper case) bound, and the read of no row
   whose columns are the table's. */
static int ReadTable(struct Floor* floor) {
    static const char* const LookUp =
        "SELECT c.relnamespace::pg_catalog.regnamespace::pg_catalog.text, c.relname::pg_catalog.text, "
        "pg_catalog.current_schema()::pg_catalog.text FROM pg_catalog.pg_class c "
        "WHERE c.relname IN (?::pg_catalog.text, ?::pg_catalog.text, ?::pg_catalog.text) "
        "AND c.relkind IN ('r', 'v', 'm', 'f', 'p')";
    static const char* const Spellings[] = {"orderlines", "orderlines", "ORDERLINES"};
    static const char* const ColumnsRead = "(SELECT * FROM \"public\".\"orderlines\" LIMIT 0) UNION ALL "
                                           "(SELECT * FROM \"public\".\"orderlines\" "
                                           "LIMIT 0)";
    return IsPostgres(floor) &&
           (ReadOnce(floor, LookUp, Spellings, 3) || ReadOnce(floor, ColumnsRead, NULL, 0));
}

static void Release(struct Floor* floor) {
    if (floor->identity != SQL_NULL_HANDLE) {
        SQLFreeHandle(SQL_HANDLE_STMT, floor->identity);
    }
    if (floor->insert != SQL_NULL_HANDLE) {
        SQLFreeHandle(SQL_HANDLE_STMT, floor->insert);
    }
    if (floor->inTransaction) {
        SQLEndTran(SQL_HANDLE_DBC, floor->connection, SQL_ROLLBACK);
        SetAutocommit(floor, 1);
    }
    SQLDisconnect(floor->connection);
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

void* OdbcFloorConnection(void* environment) {
    SQLHDBC connection = SQL_NULL_HANDLE;
    SQLAllocHandle(SQL_HANDLE_DBC, environment, &connection);
    return connection;
}

void OdbcFreeFloorConnection(void* connection) {
    SQLFreeHandle(SQL_HANDLE_DBC, connection);
}

int OdbcInsertFloorOn(void* connection, const char* odbcConnectionString, long rows, int readIdentity,
                      int session, char* error, size_t errorSize) {
    struct Floor floor = {.connection = connection, .error = error, .errorSize = errorSize};
    const int failed =
        Connect(&floor, odbcConnectionString) || (session == OdbcFloorSameStatements && ReadTable(&floor)) ||
        Inserts(&floor, rows, readIdentity) || (session != OdbcFloorKeepSession && ResetSession(&floor));
    Release(&floor);
    return failed ? -1 : 0;
}

int OdbcInsertFloor(const char* odbcConnectionString, long rows, int readIdentity, char* error,
                    size_t errorSize) {
    void* environment = OdbcFloorEnvironment();
    void* connection = OdbcFloorConnection(environment);
    const int failed = OdbcInsertFloorOn(connection, odbcConnectionString, rows, readIdentity,
                                         OdbcFloorKeepSession, error, errorSize);
    OdbcFreeFloorConnection(connection);
    OdbcFreeFloorEnvironment(environment);
    return failed;
}
