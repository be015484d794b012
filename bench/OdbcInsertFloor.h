#ifndef HALVEK_BENCH_ODBC_INSERT_FLOOR_H
#define HALVEK_BENCH_ODBC_INSERT_FLOOR_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Inserts rows into the table OrderLines (ID identity, OrderID,
   Item, Qty) the plainest way unixODBC allows, on one connection. One row
   whose ID is not read back: one INSERT on autocommit, run directly with its
   parameters bound. Otherwise one transaction, one statement prepared once
   and executed per row with its parameters rebound by value; with
   readIdentity each row's ID is read back (RETURNING on PostgreSQL,
   last_insert_rowid() on SQLite). The connection string is the driver
   manager's own. Returns 0, or -1 with the driver's message in error. */
int OdbcInsertFloor(const char* odbcConnectionString, long rows, int readIdentity, char* error,
                    size_t errorSize);

/* The same on a connection handle of the caller's, which outlives the call:
   each call connects it and disconnects it again, as a thread that connects
   again and again keeps its environment and its handle. With the driver
   manager's pooling on, the connect gets an earlier session back from the
   pool. Beside its INSERT the call sends what session asks:
   - OdbcFloorKeepSession: nothing;
   - OdbcFloorResetSession: it resets its session before it disconnects, as a
     pooled caller does that hands the session on to others (DISCARD ALL on
     PostgreSQL; nothing on SQLite, see OdbcInsertFloor.c);
   - OdbcFloorSameStatements: on PostgreSQL, also what a pooled AddNew of one
     row sends before its INSERT: the look-up of the table "orderlines" and
     the read of its columns, in the executor's texts. */
enum { OdbcFloorKeepSession, OdbcFloorResetSession, OdbcFloorSameStatements };
void* OdbcFloorEnvironment(void);
void OdbcFreeFloorEnvironment(void* environment);
void* OdbcFloorConnection(void* environment);
void OdbcFreeFloorConnection(void* connection);
int OdbcInsertFloorOn(void* connection, const char* odbcConnectionString, long rows, int readIdentity,
                      int session, char* error, size_t errorSize);

#ifdef __cplusplus
}
#endif

#endif
