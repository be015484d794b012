#include "TestDatabases.h"

#include "db/Connection.h"
#include "db/ConnectionString.h"
#include "db/DbError.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <stdexcept>
#include <unistd.h>

namespace TestDatabases {
namespace {

std::string UniqueName(const std::string& prefix) {
    static std::atomic<int> counter{0};
    static const unsigned salt = std::random_device{}();
    return prefix + std::to_string(getpid()) + "_" + std::to_string(salt % 100000) + "_" +
           std::to_string(++counter);
}

// The session that a process keeps for its statements on the server, and
// what it keeps of it. Never destroyed: a static's destructor, such as a
// database made once for a whole program and dropped at its exit, may run
// statements after every static of this file made later would be gone, and
// one run at exit could come after the driver manager's own end.
struct KeptSession {
    std::mutex Lock;
    db::Connection* Session = nullptr;
    pid_t Keeper = 0;
    std::string Server;
};

KeptSession& TheKeptSession() {
    static KeptSession& kept = *new KeptSession;
    return kept;
}

// Runs a statement on the server, such as making or dropping a test database.
// The statements of a process share one session, kept open: a session of its
// own for each would cost the server a connection each time, about a third of
// all that the database tests make. A session that failed, as one does once a
// test has restarted the server, is opened again for one more try. A forked
// child shares the kept session's socket with its parent, so it runs its
// statements on a session of its own.
void RunOnServer(const std::string& server, const std::string& sql) {
    KeptSession& kept = TheKeptSession();
    const std::lock_guard<std::mutex> lock(kept.Lock);
    if (kept.Session != nullptr && kept.Keeper != getpid()) {
        db::Connection once;
        once.Open(server);
        once.Execute(sql);
        return;
    }
    if (kept.Session != nullptr && kept.Server == server) {
        try {
            kept.Session->Execute(sql);
            return;
        } catch (const db::DbError&) {
            // Opened again below.
        }
    }
    delete kept.Session;
    kept.Session = nullptr;
    auto session = std::make_unique<db::Connection>();
    session->Open(server);
    session->Execute(sql);
    kept.Session = session.release();
    kept.Keeper = getpid();
    kept.Server = server;
}

} // namespace

std::string ConnectionKey(const std::string& connectionString, const std::string& key) {
    for (const db::ConnectionPair& pair : db::ParseConnectionString(connectionString)) {
        if (pair.Key == key) {
            return pair.Value;
        }
    }
    return {};
}

std::string WithConnectionKey(const std::string& connectionString, const std::string& key,
                              const std::string& value) {
    std::vector<db::ConnectionPair> pairs = db::ParseConnectionString(connectionString);
    for (db::ConnectionPair& pair : pairs) {
        if (pair.Key == key) {
            pair.Value = value;
        }
    }
    return db::ComposeConnectionString(pairs);
}

void UseTestDriverConfiguration() {
    static std::once_flag once;
    std::call_once(once, [] {
        const char* chosen = std::getenv("HALVEK_TEST_ODBCSYSINI");
        const std::string folder = chosen != nullptr && *chosen != '\0' ? chosen : HALVEK_TEST_ODBC_DIR;
        setenv("ODBCSYSINI", folder.c_str(), 1);
        setenv("ODBCINI", (folder + "/odbc.ini").c_str(), 1);
    });
}

void WriteDriverList(const std::filesystem::path& folder, int idleTimeout, bool pooling) {
    UseTestDriverConfiguration();
    std::ifstream in(std::string(std::getenv("ODBCSYSINI")) + "/odbcinst.ini");
    std::ofstream out(folder / "odbcinst.ini");
    if (pooling) {
        out << "[ODBC]\nPooling=Yes\n\n";
    }
    for (std::string line; std::getline(in, line);) {
        out << line << '\n';
        if (line.starts_with("Driver=")) {
            out << "CPTimeout=" << idleTimeout << '\n';
        }
    }
}

TemporaryFolder::TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "halvek-test.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("Could not make a temporary folder.");
    }
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

int TimedOutSeconds(const std::string& error, const std::string& target) {
    const std::string before = "The connection to the data source \"" + target + "\" timed out after ";
    const std::size_t at = error.find(before);
    if (at == std::string::npos) {
        return -1;
    }
    const std::size_t from = at + before.size();
    const std::size_t digits = error.find_first_not_of("0123456789", from);
    if (digits == from || digits == std::string::npos) {
        return -1;
    }
    const int seconds = std::stoi(error.substr(from, digits - from));
    const std::string unit = seconds == 1 ? " second." : " seconds.";
    return error.compare(digits, unit.size(), unit) == 0 ? seconds : -1;
}

namespace {

// The odbc.ini of the text in the folder, written after the tests' driver
// list is chosen, so that ODBCINI's earlier value is the list's.
std::filesystem::path WrittenDataSources(const std::filesystem::path& folder, const std::string& text) {
    UseTestDriverConfiguration();
    const std::filesystem::path file = folder / "odbc.ini";
    std::ofstream(file) << text;
    return file;
}

} // namespace

DataSources::DataSources(const std::string& text)
    : file_(WrittenDataSources(folder_.Path(), text)), odbcIni_("ODBCINI", file_.c_str()) {}

std::string OpenError(const std::string& connectionString) {
    db::Connection connection;
    try {
        connection.Open(connectionString);
    } catch (const db::DbError& error) {
        return error.Description;
    }
    return {};
}

SqliteDatabase::SqliteDatabase() : file_(folder_.Path() / "test.db") {
    UseTestDriverConfiguration();
    // An empty file is an empty SQLite database; the file provider opens only
    // files that exist.
    std::ofstream(file_).close();
}

std::string SqliteDatabase::ConnectionString() const {
    return "PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=" + file_.string() + ";USER ID=Admin;PASSWORD=;";
}

namespace {

// The value of a variable that ./test sets for the tests; without it the test
// fails, told what it needs.
std::string TestRunVariable(const char* name, const std::string& needed) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') {
        throw std::runtime_error(std::string(name) + " is not set: these tests need " + needed + ".");
    }
    return text;
}

} // namespace

std::string PostgresServerConnectionString() {
    return TestRunVariable("HALVEK_TEST_PG_CONNECTION", "the PostgreSQL server that ./test starts");
}

std::string PgbouncerConnectionString() {
    return TestRunVariable("HALVEK_TEST_PGBOUNCER_CONNECTION",
                           "the pgbouncer that ./test starts before the PostgreSQL server");
}

std::string PgbouncerTransactionConnectionString() {
    return TestRunVariable(
        "HALVEK_TEST_PGBOUNCER_TX_CONNECTION",
        "the pgbouncer in transaction pooling that ./test starts before the PostgreSQL server");
}

std::string PostgresServerValue(const std::string& key) {
    for (const db::ConnectionPair& pair : db::ParseConnectionString(PostgresServerConnectionString())) {
        if (pair.Key == key) {
            return pair.Value;
        }
    }
    return {};
}

PostgresDatabase::PostgresDatabase()
    : server_(PostgresServerConnectionString()), name_(UniqueName("t_")),
      connectionString_(WithConnectionKey(server_, "Database", name_)) {
    UseTestDriverConfiguration();
    RunOnServer(server_, "CREATE DATABASE " + name_);
}

PostgresDatabase::~PostgresDatabase() {
    try {
        RunOnServer(server_, "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    } catch (...) {
        // The cluster goes away with the test run; a database left behind harms nothing.
    }
}

void PrintTo(Kind kind, std::ostream* out) {
    *out << (kind == Kind::SQLite ? "SQLite" : "PostgreSQL");
}

AnyDatabase::AnyDatabase(Kind kind) {
    if (kind == Kind::SQLite) {
        sqlite_ = std::make_unique<SqliteDatabase>();
    } else {
        postgres_ = std::make_unique<PostgresDatabase>();
    }
}

std::string AnyDatabase::ConnectionString() const {
    return sqlite_ ? sqlite_->ConnectionString() : postgres_->ConnectionString();
}

std::string AnyDatabase::IdentityColumnType() const {
    return sqlite_ ? "INTEGER PRIMARY KEY AUTOINCREMENT" : "SERIAL PRIMARY KEY";
}

void RunScript(const std::string& connectionString, const std::filesystem::path& script) {
    db::Connection connection;
    connection.Open(connectionString);
    std::ifstream lines(script);
    std::string statement;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("--", 0) == 0) {
            continue;
        }
        statement += line + "\n";
        if (!line.empty() && line.back() == ';') {
            connection.Execute(statement);
            statement.clear();
        }
    }
}

} // namespace TestDatabases
