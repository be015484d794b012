#pragma once

// Thin helpers over the ODBC API, private to the database layer.

#include "db/ConnectionString.h"
#include "db/DbError.h"
#include "db/ForkLock.h"
#include "db/Recordset.h"

#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db::odbc {

// Owns one ODBC handle and frees it on destruction.
class Handle {
public:
    Handle(SQLSMALLINT type, SQLHANDLE parent);
    ~Handle();
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    SQLHANDLE Get() const { return handle_; }
    SQLSMALLINT Type() const { return type_; }

    // Whether every call on the handle passes the fork gate: a driver whose
    // every call may take a lock of its own (SQLite's memory lock), which a
    // child of fork would find taken by a thread that it lacks.
    void PassForkGate(bool pass) { passesGate_ = pass; }
    bool PassesForkGate() const { return passesGate_; }
    // A call on the handle, under the fork gate where the handle passes it.
    template <class Call> auto Calls(Call call) const { return passesGate_ ? AwayFromFork(call) : call(); }

private:
    SQLSMALLINT type_;
    SQLHANDLE handle_ = SQL_NULL_HANDLE;
    bool passesGate_ = false;
};

// The diagnostic records of a handle, read in the encoding its connection
// speaks (narrow: see UsableDriverLibrary): a narrow driver's texts come through
// the wide function as each of their UTF-8 bytes taken for a character. An
// error's source is the bracketed component names that lead its message
// ("[unixODBC][Driver Manager]" gives "unixODBC Driver Manager"), or
// defaultSource when the message has none.
std::vector<ProviderError> Diagnostics(const Handle& handle, const std::string& defaultSource, bool narrow);

// Throws DbError with the handle's diagnostics unless rc reports success.
void Check(SQLRETURN rc, const Handle& handle, const std::string& defaultSource, bool narrow);

SQLWCHAR* WidePointer(std::u16string& text);
// UTF-8 text as the narrow functions take it.
SQLCHAR* NarrowPointer(std::string& text);

// The file that the driver manager loads for a driver's registered library,
// found as it finds it: a path as it stands; a bare file name in the driver
// manager's own driver folder, then in the folders of LTDL_LIBRARY_PATH and
// LD_LIBRARY_PATH, then where the system's loader looks. Empty when there is
// no such file.
std::string DriverLibraryFile(const std::string& library);

// True when the library file is loaded in the process now, and then keeps it
// loaded: after a connect, whether the driver manager loaded that very file
// for its driver (UsableDriverLibrary loads no file).
bool KeepIfLoaded(const std::string& file);

// The driver manager's environment, made once for the process: every
// connection and every listing of drivers and data sources is made in it.
// Environments lent from connection to connection, or made for each, let
// the driver manager's pool hand a session of one environment to a connect
// in another, which frees the driver's environment under that other
// connect's feet when an idle session expires; one environment is never
// freed.
const Handle& ProcessEnvironment();

// Whether the driver manager pools connections: read, as it reads it when
// the process's environment is made, through its installer library from
// every driver list it reads (the system's and the user's own): on when the
// [ODBC] section's Pooling begins with "1", "Y" or "On".
bool ProcessPools();
// What a pooling child of fork adds to each connect's text, so that the
// driver manager's pool, which the child inherits, lends it none of the
// parent's sessions: its process id under a key that no driver reads
// (";HalvekProcess=<pid>"); empty in the process that made the environment.
std::string ProcessMark();

// A connection handle of the process's environment, not connected: one that
// an earlier connection gave back, else a new one. The driver manager keeps
// memory of each handle (its text converters) that it never frees once the
// handle's session sits in its pool, so handles are kept and connected again
// rather than made for each connect.
std::unique_ptr<Handle> DisconnectedHandle();
// Keeps a disconnected connection handle for a later connection.
void KeepDisconnected(std::unique_ptr<Handle> handle);
// Whether the driver reports the handle's connection lost
// (SQL_ATTR_CONNECTION_DEAD); a driver that cannot answer leaves it for live.
bool Dead(const Handle& handle);
// Disconnects the handle: whether it holds no connection now, as it also
// does when it held none (08003). A live session that a pooling process's
// connect lent goes into the book of sessions idle in the pool (see
// LentFromPool).
bool Disconnect(const Handle& handle);
// Keeps a handle that is still connected, which the driver manager refuses
// to free, until its session is gone or clean. A thread of its own tries
// each parked handle every second, so no caller waits on a parked session's
// server: it sends a rollback, which commits nothing, as a statement; a
// session found gone, or rolled back (switched back to committing each
// statement), is disconnected and its handle freed. Once the thread runs,
// the library that holds it stays loaded whoever unloads it. A child of fork
// lets its copies go as they stand: their sessions are the parent's.
void ParkConnected(std::unique_ptr<Handle> handle);
// Closes the handle's session in its driver, through the driver library's
// own SQLDisconnect on the driver's handle: the driver manager's handle stays
// connected to a session that its driver reports dead. Whether the driver
// closed it.
bool CloseInDriver(const Handle& connection, const std::string& driverFile);
// A driver's CPTimeout, the seconds that the driver manager's pool keeps its
// idle sessions, as the driver manager reads it from the driver's section;
// none where the section has none.
std::optional<long> DriverPoolTimeout(const std::string& driver);
// A connect of the handle through the driver manager, in the encoding the
// driver speaks, without a prompt, under the fork gate.
SQLRETURN DriverConnect(const Handle& dbc, std::string text, bool narrow);
// The driver's own handle of a connected handle's session, as the driver
// manager tells it; null for none.
SQLHDBC DriverHandle(const Handle& connection);
// How many sessions the process's connects have handed back to the driver
// manager's pool so far, noted before a connect (see LentFromPool).
std::uint64_t PoolCount();
// A pooling process's connect of text that succeeded: the session it got,
// lent out of the pool or made, is handed back by Disconnect, and kept in
// the book of sessions idle in the pool until a connect takes it again. A
// connect that made a session found none of its text that was handed back
// before since (PoolCount before it), each found dead: they leave the book.
// A child of fork takes every session that the book holds idle and not yet
// past its driver's CPTimeout out of the pool, before any of its threads
// connects, and keeps it unused: its own connects then never close one of
// its parent's sessions, which the parent may be using, with the driver's
// goodbye on the socket they share.
void LentFromPool(const Handle& connection, std::string text, bool narrow, std::string driver,
                  std::uint64_t since);
// A connect on the spare handle, not connected, that the driver manager
// refuses at once (the string names no data source and no driver) after its
// look into its pool, which frees the sessions there whose time has passed.
void LookIntoPool(const Handle& spare);
// Sends ROLLBACK as a statement: where the driver counts no transaction
// open, its own rollback sends nothing, while the server's session may
// still be inside one. Whether it succeeded.
bool RollBackByStatement(const Handle& connection);

// The drivers that the driver manager lists in the environment, each with
// its library, and the data sources it lists, each with its driver, as its
// settings files stand now. The environment keeps the place of its listings:
// callers take turns (see DriverManagerSetup).
std::vector<OdbcDriver> RegisteredDrivers(const Handle& environment);
std::vector<OdbcDataSource> ListedDataSources(const Handle& environment);

// One statement on a connection: bound parameters and its first result read
// whole into a detached recordset.
class Statement {
public:
    // narrow: the driver has no wide entry points (see UsableDriverLibrary).
    // Every statement says which: a wide call to a narrow driver loses every
    // character of its text beyond ASCII.
    Statement(const Handle& connection, std::string source, bool narrow);

    bool Narrow() const { return narrow_; }

    void SetTimeout(long seconds);
    void Prepare(std::string_view sql);
    // Parameters may be bound before Prepare or ExecuteDirect. A prepared
    // statement run again binds its inputs again, from position 0 (0-based),
    // reusing their buffers. The value must stay unchanged where it is until
    // the statement has run: text in ASCII, which reads alike in every
    // encoding a driver may assume, is bound as it stands, without a copy.
    void BindInput(std::size_t position, const DbValue& value);
    // Binds a parameter of a procedure call; the buffer holds up to capacity
    // characters (bytes for binary types) of what the procedure sends back.
    void Bind(const DbValue& value, SQLSMALLINT direction, SQLSMALLINT sqlType, SQLULEN columnSize,
              SQLSMALLINT decimalDigits, std::size_t capacity);
    void Execute();
    // Runs a text once with the parameters bound so far, without preparing it.
    void ExecuteDirect(std::string_view sql);
    // Runs the catalog's primary-key query for a table; an empty schema is
    // the connection's own.
    void PrimaryKeys(const std::string& schema, const std::string& table);
    // Calls an ODBC function on the statement's handle (a catalogue function,
    // a column attribute), raising the diagnostics when it fails.
    template <class Call> void Invoke(Call call) {
        handle_.Calls([&] { Check(call(handle_.Get()), handle_, source_, narrow_); });
    }
    long long RowCount();
    // Reads the result's rows, at most maxRows of them, and ends the result.
    Recordset ReadResult(std::size_t maxRows = SIZE_MAX);
    // Reads the rows of the last result of a text of several statements
    // (closed when none of them gave rows), and ends the results.
    Recordset ReadLastResult();
    // Reads the rows of the first result of a text of several statements and
    // moves on to the next, which the other reads then read.
    Recordset ReadFirstResult();
    // The first value of each row of the result, read as ReadResult reads
    // it, and ends the result; without describing the columns, which costs
    // more than a short result's values.
    std::vector<DbValue> ReadFirstColumn();
    // Ends the statement's results, read or not.
    void CloseCursor();
    // A text attribute of a result's column (1-based), as SQL_DESC_TYPE_NAME.
    std::string ColumnText(SQLUSMALLINT column, SQLUSMALLINT field);
    // A bound parameter's value after the call (0-based, in bind order); one
    // longer than its room raises DbError, naming the parameter.
    DbValue BoundValue(std::size_t index, const std::string& name) const;

private:
    struct Bound {
        bool Binary = false;
        std::u16string Text;
        std::string Bytes;
        SQLLEN Indicator = 0;
    };

    Bound& Slot(std::size_t position);
    void BindSlot(std::size_t position, SQLSMALLINT direction, SQLSMALLINT cType, SQLSMALLINT sqlType,
                  SQLULEN columnSize, SQLSMALLINT decimalDigits, SQLPOINTER buffer, SQLLEN bufferLength);
    std::vector<Column> DescribeColumns(SQLSMALLINT count);
    // The current result's rows, at most maxRows, leaving the results open.
    Recordset ReadRows(std::size_t maxRows);
    // Moves to the next result; false when there is none.
    bool NextResult();
    SQLSMALLINT ColumnType(SQLUSMALLINT column);
    DbValue ReadValue(SQLUSMALLINT column, bool binary);

    Handle handle_;
    std::string source_;
    bool narrow_;
    std::deque<Bound> bound_; // a deque keeps every buffer where the driver was told it is
};

} // namespace db::odbc
