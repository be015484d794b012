#pragma once

#include "ScopedVariable.h"

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

// Real databases for the tests: a SQLite file, and a database of its own on
// the PostgreSQL server that ./test starts. The driver manager reads the
// tests' own driver list (drivers by full path), or the copy of the machine's
// list in the folder HALVEK_TEST_ODBCSYSINI names (drivers by bare file name,
// as the packages register them), never the machine's own file.
namespace TestDatabases {

// Points the driver manager at the tests' driver list; every helper here calls
// it, so a test calls it only when it touches ODBC before making a database.
void UseTestDriverConfiguration();

// The tests' driver list written into the folder, each driver's idle sessions
// kept that many seconds (CPTimeout), with the driver manager's pooling turned
// on, or left to another list. Pooling, once on, holds for a process: the
// calls it is for run in a program of their own.
void WriteDriverList(const std::filesystem::path& folder, int idleTimeout, bool pooling);

// The value of a key of the connection string; empty where it holds none.
std::string ConnectionKey(const std::string& connectionString, const std::string& key);

// The connection string with the value of a key it holds replaced.
std::string WithConnectionKey(const std::string& connectionString, const std::string& key,
                              const std::string& value);

// A temporary folder, removed with everything in it.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The data sources of a test's own while it lives, in an odbc.ini of its own
// that ODBCINI names; ODBCINI is as it was afterwards. The driver manager
// keeps the drivers of the data sources it has listed: each data source a
// process connects through needs a name of its own.
class DataSources {
public:
    explicit DataSources(const std::string& text);

    // The odbc.ini, which a test may write again.
    const std::filesystem::path& File() const { return file_; }

private:
    TemporaryFolder folder_;
    std::filesystem::path file_;
    ScopedVariable odbcIni_;
};

// The description of the DbError that opening the connection string raises;
// empty when it opens.
std::string OpenError(const std::string& connectionString);

// The seconds that a connect's error "The connection to the data source
// "<target>" timed out after <seconds> seconds." names; -1 where it names none.
int TimedOutSeconds(const std::string& error, const std::string& target);

// An empty SQLite database file, opened through the file provider.
class SqliteDatabase {
public:
    SqliteDatabase();

    const std::filesystem::path& File() const { return file_; }
    std::string ConnectionString() const;

private:
    TemporaryFolder folder_;
    std::filesystem::path file_;
};

// An empty database on the test run's PostgreSQL server, dropped at the end.
// Without the server (HALVEK_TEST_PG_CONNECTION unset) it throws, so the test
// fails rather than skips.
class PostgresDatabase {
public:
    PostgresDatabase();
    ~PostgresDatabase();
    PostgresDatabase(const PostgresDatabase&) = delete;
    PostgresDatabase& operator=(const PostgresDatabase&) = delete;

    const std::string& Name() const { return name_; }
    const std::string& ConnectionString() const { return connectionString_; }

private:
    std::string server_;
    std::string name_;
    std::string connectionString_;
};

// Runs a script of statements, each ending with ";" at the end of a line;
// lines that begin with "--" are comments.
void RunScript(const std::string& connectionString, const std::filesystem::path& script);

// The connection string of the server's own test database.
std::string PostgresServerConnectionString();
// A value of that connection string ("Server", "Port", ...); empty when it has none.
std::string PostgresServerValue(const std::string& key);
// The same test database reached through the pgbouncer that ./test starts
// before the server (session pooling); it throws without it, as the above.
std::string PgbouncerConnectionString();
// The same through the pgbouncer in transaction pooling, with two server
// sessions for each database and user.
std::string PgbouncerTransactionConnectionString();

enum class Kind { SQLite, PostgreSQL };
void PrintTo(Kind kind, std::ostream* out);

// An empty test database of either kind, with the SQL that differs by kind.
class AnyDatabase {
public:
    explicit AnyDatabase(Kind kind);

    std::string ConnectionString() const;
    // The type of an identity column, numbered by the database from 1.
    std::string IdentityColumnType() const;

private:
    std::unique_ptr<SqliteDatabase> sqlite_;
    std::unique_ptr<PostgresDatabase> postgres_;
};

} // namespace TestDatabases
