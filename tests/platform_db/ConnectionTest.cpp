#include "db/Connection.h"
#include "ChildProcess.h"
#include "LoopbackListener.h"
#include "PauseGate.h"
#include "ServerProxy.h"
#include "TestDatabases.h"
#include "TimedWait.h"
#include "db/Catalog.h"
#include "db/DbError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <new>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using db::DbValue;

using TestDatabases::AnyDatabase;
using TestDatabases::Kind;

class ConnectionTest : public testing::TestWithParam<Kind> {
protected:
    ConnectionTest() : database(GetParam()) {
        connection.Open(database.ConnectionString());
        connection.Execute("CREATE TABLE Orders (ID " + database.IdentityColumnType() +
                           ", Customer VARCHAR(200) NOT NULL, Note VARCHAR(200), Quantity INTEGER)");
    }

    long long CountRows(db::Connection& other) {
        return std::stoll(other.Query("SELECT COUNT(*) FROM Orders").Row(0).at(0).value());
    }

    AnyDatabase database;
    db::Connection connection;
};

TEST_P(ConnectionTest, ValuesTravelAsBoundParametersNeverAsSql) {
    const std::string hostile = "x'); DROP TABLE Orders; --";
    EXPECT_EQ(connection.Execute("INSERT INTO Orders (Customer, Note, Quantity) VALUES (?, ?, ?)",
                                 {hostile, std::nullopt, "7"}),
              1);
    const db::Recordset rows =
        connection.Query("SELECT Customer, Note, Quantity FROM Orders WHERE Customer = ?", {hostile});
    ASSERT_EQ(rows.RecordCount(), 1u);
    EXPECT_EQ(rows.Get(0, "customer"), DbValue(hostile));
    EXPECT_EQ(rows.Get(0, "NOTE"), std::nullopt);
    EXPECT_EQ(rows.Get(0, "Quantity"), DbValue("7"));
}

TEST_P(ConnectionTest, TextKeepsEveryCharacterAndLength) {
    const std::string unicode = "Zoë – 東京 😀";
    const std::string longText(10000, 'x');
    connection.Execute("CREATE TABLE Notes (Body TEXT)");
    connection.Execute("INSERT INTO Notes (Body) VALUES (?)", {unicode});
    connection.Execute("INSERT INTO Notes (Body) VALUES (?)", {longText + unicode});
    connection.Execute("INSERT INTO Notes (Body) VALUES (?)", {""});
    const db::Recordset rows = connection.Query("SELECT Body FROM Notes");
    ASSERT_EQ(rows.RecordCount(), 3u);
    EXPECT_EQ(rows.Row(0).at(0), DbValue(unicode));
    EXPECT_EQ(rows.Row(1).at(0), DbValue(longText + unicode));
    EXPECT_EQ(rows.Row(2).at(0), DbValue(""));
}

// A query's columns are described without what the table's definition
// tells; a table's empty read gives that too.
TEST_P(ConnectionTest, RecordsetDescribesColumnsAndOutlivesItsConnection) {
    db::Recordset rows;
    std::vector<db::EmptyField> fields;
    {
        db::Connection reader;
        reader.Open(database.ConnectionString());
        reader.Execute("INSERT INTO Orders (Customer) VALUES (?)", {"Ann"});
        rows = reader.Query("SELECT ID, Customer, Note FROM Orders");
        fields = reader.Catalogue().EmptyRead(reader.Catalogue().CatalogueSpelling({.Name = "Orders"}));
    }
    ASSERT_TRUE(rows.IsOpen());
    ASSERT_EQ(rows.Columns().size(), 3u);
    EXPECT_EQ(rows.FindColumn("customer"), 1u);
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_TRUE(fields[0].IsAutoIncrement);
    EXPECT_EQ(fields[1].Attributes & db::FieldAttributes::IsNullable, 0);
    EXPECT_NE(fields[2].Attributes & db::FieldAttributes::IsNullable, 0);
    EXPECT_FALSE(fields[2].IsAutoIncrement);
    EXPECT_EQ(rows.Get(0, "Customer"), DbValue("Ann"));
    EXPECT_THROW(rows.Get(0, "Missing"), db::DbError);
    EXPECT_EQ(rows.FindColumn("missing"), std::nullopt);
}

TEST_P(ConnectionTest, AStatementWithoutRowsGivesAClosedRecordset) {
    EXPECT_FALSE(connection.Query("DELETE FROM Orders").IsOpen());
    EXPECT_TRUE(connection.Query("SELECT * FROM Orders").IsOpen());
    EXPECT_FALSE(db::Recordset().IsOpen());
}

TEST_P(ConnectionTest, CommitKeepsAndRollbackDropsTheTransactionsWork) {
    db::Connection other;
    other.Open(database.ConnectionString());

    connection.BeginTrans();
    connection.Execute("INSERT INTO Orders (Customer) VALUES (?)", {"kept"});
    connection.CommitTrans();
    EXPECT_EQ(CountRows(other), 1);

    connection.BeginTrans();
    connection.Execute("INSERT INTO Orders (Customer) VALUES (?)", {"dropped"});
    connection.RollbackTrans();
    EXPECT_EQ(CountRows(other), 1);
    EXPECT_FALSE(connection.InTransaction());
}

TEST_P(ConnectionTest, ReleasingAConnectionRollsBackItsOpenTransaction) {
    {
        db::Connection released;
        released.Open(database.ConnectionString());
        released.BeginTrans();
        released.Execute("INSERT INTO Orders (Customer) VALUES (?)", {"uncommitted"});
    }
    EXPECT_EQ(CountRows(connection), 0);
}

// Transactions that read before they write, on one database from many
// threads: on a SQLite file two of them would wait on each other until the
// busy timeout failed one; they take turns instead, and all commit.
TEST_P(ConnectionTest, TransactionsOfManyThreadsThatReadBeforeTheyWriteAllCommit) {
    constexpr int Threads = 4;
    constexpr int Transactions = 3;
    std::atomic<int> failures = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&] {
            try {
                db::Connection own;
                own.Open(database.ConnectionString());
                for (int i = 0; i < Transactions; ++i) {
                    own.BeginTrans();
                    const long long before = CountRows(own);
                    own.Execute("INSERT INTO Orders (Customer) VALUES (?)", {std::to_string(before)});
                    own.CommitTrans();
                }
            } catch (const db::DbError&) {
                ++failures;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(CountRows(connection), Threads * Transactions);
}

// One thread's connections do not wait on each other: a read on a second
// connection sees the data as it stood before the open transaction.
TEST_P(ConnectionTest, AReadBesideTheSameThreadsOpenTransactionSeesTheCommittedRows) {
    db::Connection other;
    other.Open(database.ConnectionString());
    connection.BeginTrans();
    connection.Execute("INSERT INTO Orders (Customer) VALUES (?)", {"open"});
    EXPECT_EQ(CountRows(other), 0);
    connection.CommitTrans();
    EXPECT_EQ(CountRows(other), 1);
}

TEST_P(ConnectionTest, TransactionCallsOutOfOrderAreErrors) {
    EXPECT_THROW(connection.CommitTrans(), db::DbError);
    connection.BeginTrans();
    EXPECT_THROW(connection.BeginTrans(), db::DbError);
    connection.RollbackTrans();
}

TEST_P(ConnectionTest, InsertRowReadsBackTheNewIdentity) {
    const db::ObjectName orders{.Name = "Orders"};
    connection.Execute("INSERT INTO Orders (Customer) VALUES (?)", {"first"});
    const DbValue id = connection.InsertRow(orders, {{"Customer", "second"}, {"Note", std::nullopt}}, "ID");
    EXPECT_EQ(id, DbValue("2"));
    EXPECT_EQ(connection.Query("SELECT Customer FROM Orders WHERE ID = ?", {id}).Row(0).at(0),
              DbValue("second"));
    EXPECT_EQ(connection.InsertRow(orders, {{"Customer", "third"}}, ""), std::nullopt);
}

// Within a transaction each table and set of columns keeps its prepared
// statement: every row must still get exactly its own values, whatever the
// rows before it held.
TEST_P(ConnectionTest, RowsOfOneTransactionKeepTheirOwnValues) {
    const db::ObjectName orders{.Name = "Orders"};
    const std::string longText(150, 'y');
    const std::vector<std::vector<db::FieldValue>> rows = {
        {{"Customer", "a"}, {"Note", "short"}, {"Quantity", "1"}},
        {{"Customer", longText}, {"Note", std::nullopt}, {"Quantity", "22"}},
        {{"Customer", "Zoë – 東京"}, {"Note", ""}},
        {{"Note", "first"}, {"Customer", "d"}, {"Note", "last"}},
        {{"Customer", "e"}, {"Note", "short"}, {"Quantity", std::nullopt}},
    };
    connection.BeginTrans();
    std::vector<std::string> ids;
    for (const std::vector<db::FieldValue>& row : rows) {
        ids.push_back(connection.InsertRow(orders, row, "ID").value_or("NULL"));
    }
    connection.CommitTrans();
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    const db::Recordset stored = connection.Query("SELECT Customer, Note, Quantity FROM Orders ORDER BY ID");
    std::vector<std::vector<DbValue>> values;
    for (std::size_t i = 0; i < stored.RecordCount(); ++i) {
        values.push_back(stored.Row(i));
    }
    EXPECT_EQ(values, (std::vector<std::vector<DbValue>>{{"a", "short", "1"},
                                                         {longText, std::nullopt, "22"},
                                                         {"Zoë – 東京", "", std::nullopt},
                                                         {"d", "last", std::nullopt},
                                                         {"e", "short", std::nullopt}}));
}

// A failing row fails only itself as far as the layer goes; the caller that
// rolls back leaves nothing of the rows before it.
TEST_P(ConnectionTest, ARollbackAfterAFailedRowLeavesNothing) {
    const db::ObjectName orders{.Name = "Orders"};
    connection.BeginTrans();
    connection.InsertRow(orders, {{"Customer", "a"}}, "ID");
    connection.InsertRow(orders, {{"Customer", "b"}}, "ID");
    EXPECT_THROW(connection.InsertRow(orders, {{"Customer", std::nullopt}}, "ID"), db::DbError);
    connection.RollbackTrans();
    EXPECT_EQ(CountRows(connection), 0);
    connection.InsertRow(orders, {{"Customer", "c"}}, "");
    EXPECT_EQ(CountRows(connection), 1);
}

TEST_P(ConnectionTest, ColumnsAddedByTheCallersOwnSqlAreSeenInTheSameTransaction) {
    const db::ObjectName table{.Name = "Grown", .NameQuoted = true};
    connection.Execute("CREATE TABLE \"Grown\" (\"A\" INTEGER)");
    connection.BeginTrans();
    connection.InsertRow(table, {{"A", "1"}}, "");
    connection.Execute("ALTER TABLE \"Grown\" ADD COLUMN \"B\" INTEGER");
    connection.InsertRow(table, {{"A", "2"}, {"B", "3"}}, "");
    connection.CommitTrans();
    EXPECT_EQ(connection.Query("SELECT \"B\" FROM \"Grown\" ORDER BY \"A\"").Row(1).at(0), DbValue("3"));
}

TEST_P(ConnectionTest, QuotedIdentifiersKeepTheirQuotes) {
    const db::ObjectName odd{.Name = "Odd \"Name\""};
    const std::string table = connection.QuoteName(odd);
    EXPECT_EQ(table, "\"Odd \"\"Name\"\"\"");
    connection.Execute("CREATE TABLE " + table + " (" + connection.QuoteIdentifier("Key") + " INTEGER)");
    EXPECT_EQ(connection.InsertRow(odd, {{"Key", "5"}}, ""), std::nullopt);
    EXPECT_EQ(connection.Query("SELECT * FROM " + table).Row(0).at(0), DbValue("5"));
    EXPECT_EQ(connection.QuoteName({.Schema = "a.b", .Name = "c"}), "\"a.b\".c");
}

// A plain name goes into SQL as written, so each database applies its own
// case rules; a name marked quoted keeps its quotes.
TEST_P(ConnectionTest, PlainNamesAreWrittenAsGiven) {
    EXPECT_EQ(connection.QuoteName({.Schema = "Sales", .Name = "Order_Lines$2"}), "Sales.Order_Lines$2");
    EXPECT_EQ(connection.QuoteName({.Name = "Orders", .NameQuoted = true}), "\"Orders\"");
    EXPECT_EQ(connection.QuoteName({.Schema = "Sales", .Name = "Orders", .SchemaQuoted = true}),
              "\"Sales\".Orders");
    EXPECT_EQ(connection.QuoteName({.Name = "2nd"}), "\"2nd\"");
    for (const char* name : {"Orders", "ORDERS", "orders"}) {
        EXPECT_EQ(connection.InsertRow({.Name = name}, {{"Customer", name}}, ""), std::nullopt);
    }
    EXPECT_EQ(CountRows(connection), 3);
    const db::ObjectName quoted{.Name = "Orders", .NameQuoted = true};
    if (GetParam() == Kind::PostgreSQL) {
        EXPECT_THROW(connection.InsertRow(quoted, {{"Customer", "x"}}, ""), db::DbError);
    } else {
        EXPECT_EQ(connection.InsertRow(quoted, {{"Customer", "x"}}, ""), std::nullopt);
    }
}

TEST_P(ConnectionTest, AFailureFillsTheErrorListUntilCleared) {
    try {
        connection.Query("SELECT * FROM missing_table");
        FAIL() << "the query ran";
    } catch (const db::DbError& error) {
        ASSERT_FALSE(error.ProviderErrors().empty());
        EXPECT_NE(error.Number, 0);
        EXPECT_NE(error.Description.find("missing_table"), std::string::npos) << error.Description;
    }
    const std::vector<ProviderError> errors = connection.Errors();
    ASSERT_FALSE(errors.empty());
    EXPECT_FALSE(errors.front().Source.empty());
    EXPECT_EQ(errors.front().SQLState.size(), 5u);
    connection.ClearErrors();
    EXPECT_TRUE(connection.Errors().empty());
}

TEST_P(ConnectionTest, ClosedConnectionRefusesWork) {
    connection.Close();
    EXPECT_FALSE(connection.IsOpen());
    EXPECT_THROW(connection.Execute("SELECT 1"), db::DbError);
    connection.Close();
}

// A child of fork holds a copy of a connection that its parent opened, whose
// session is the parent's: the copy is closed, refuses work, and its close
// sends nothing, so the parent's transaction goes on and commits.
TEST_P(ConnectionTest, AChildOfForkFindsItsParentsConnectionClosedAndLeavesItsSessionAlone) {
    connection.BeginTrans();
    connection.Execute("INSERT INTO Orders (Customer) VALUES (?)", {"parent's"});
    const std::string child = AnswerFromChild([&] {
        const bool open = connection.IsOpen();
        std::string refused;
        try {
            connection.Execute("SELECT 1");
        } catch (const db::DbError& error) {
            refused = error.what();
        }
        connection.Close();
        return (open ? "open; " : "closed; ") + refused;
    });
    EXPECT_EQ(child, "closed; The connection is not open.");
    connection.CommitTrans();
    EXPECT_EQ(CountRows(connection), 1);
}

INSTANTIATE_TEST_SUITE_P(Databases, ConnectionTest, testing::Values(Kind::SQLite, Kind::PostgreSQL),
                         testing::PrintToStringParamName());

// A session that the server ends under a connection, through each move a
// fault can take: the connection's handle goes back for a later connection
// committing each statement, or not at all. The handles of closed connections
// are lent again last in, first out, so the next connection gets that very
// handle when it was kept.
class LostSessions : public ConnectionTest {
protected:
    LostSessions() {
        connection.Execute("CREATE ROLE " + role + " LOGIN");
        connection.Execute("GRANT SELECT, INSERT ON Orders TO " + role);
        connection.Execute("GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO " + role);
    }
    ~LostSessions() override {
        connection.Execute("ALTER ROLE " + role + " LOGIN");
        connection.Execute("SELECT pg_terminate_backend(pid, 5000) FROM pg_stat_activity WHERE usename = '" +
                           role + "'");
        connection.Execute("DROP OWNED BY " + role);
        connection.Execute("DROP ROLE " + role);
    }

    std::string RoleConnection() const {
        return TestDatabases::WithConnectionKey(database.ConnectionString(), "UID", role);
    }
    // Ends the role's sessions and waits until they are gone.
    void EndSessions() {
        connection.Execute("SELECT pg_terminate_backend(pid, 5000) FROM pg_stat_activity WHERE usename = '" +
                           role + "'");
    }
    // A row that the next connection adds is there for everyone once it closes.
    void ExpectTheNextConnectionCommits() {
        db::Connection next;
        next.Open(RoleConnection());
        next.Execute("INSERT INTO Orders (Customer) VALUES ('next')");
        next.Close();
        EXPECT_EQ(CountRows(connection), 1);
    }

    const std::string role = "halvek_lost_" + std::to_string(getpid());
};

// The session the connection opened on is gone and a new one is refused: the
// connection is closed, counts as dead, and its end of a session sends nothing.
TEST_P(LostSessions, AReconnectThatFailsClosesTheConnection) {
    db::Connection lost;
    lost.Open(RoleConnection());
    connection.Execute("ALTER ROLE " + role + " NOLOGIN");
    EndSessions();
    EXPECT_THROW(lost.QuerySessionOnly("SELECT 1"), db::DbError);
    EXPECT_FALSE(lost.IsOpen());
    EXPECT_TRUE(lost.ConnectionDead());
    lost.EndSession();
    EXPECT_FALSE(lost.InTransaction());
    lost.Close();
    connection.Execute("ALTER ROLE " + role + " LOGIN");
    ExpectTheNextConnectionCommits();
}

// A rollback that fails cannot turn autocommit on again after it.
TEST_P(LostSessions, ARollbackThatFailsLendsTheHandleToNoLaterConnection) {
    db::Connection lost;
    lost.Open(RoleConnection());
    lost.BeginTrans();
    lost.Execute("INSERT INTO Orders (Customer) VALUES ('lost')");
    EndSessions();
    lost.Close();
    ExpectTheNextConnectionCommits();
}

// A rollback on a session the server ended says what the driver said of it,
// not an error without text.
TEST_P(LostSessions, ARollbackOfAnEndedSessionReportsTheDriversError) {
    db::Connection lost;
    lost.Open(RoleConnection());
    lost.BeginTrans();
    lost.Execute("INSERT INTO Orders (Customer) VALUES ('lost')");
    EndSessions();
    try {
        lost.RollbackTrans();
        ADD_FAILURE() << "the rollback of an ended session answered OK";
    } catch (const db::DbError& error) {
        EXPECT_FALSE(error.ProviderErrors().empty()) << error.Description;
    }
    lost.Close();
    EXPECT_EQ(CountRows(connection), 0);
}

// A hand-back that fails ends the session inside a transaction of its own.
TEST_P(LostSessions, AnEndedSessionLendsItsHandleCommittingEachStatement) {
    db::Connection ended;
    ended.Open(RoleConnection());
    ended.EndSession();
    ended.Close();
    ExpectTheNextConnectionCommits();
}

INSTANTIATE_TEST_SUITE_P(Databases, LostSessions, testing::Values(Kind::PostgreSQL),
                         testing::PrintToStringParamName());

TEST(Connection, FileProviderDoesNotCreateAMissingFile) {
    TestDatabases::UseTestDriverConfiguration();
    TestDatabases::TemporaryFolder folder;
    const std::filesystem::path file = folder.Path() / "missing.mdb";
    db::Connection connection;
    EXPECT_THROW(connection.Open("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=" + file.string() + ";"),
                 db::DbError);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(connection.IsOpen());
    EXPECT_FALSE(connection.Errors().empty());
}

// The SQLite driver opens its file at the first read: the open reads once, so
// that a file that is no database fails the open itself.
TEST(Connection, AFileThatIsNoDatabaseFailsTheOpen) {
    TestDatabases::UseTestDriverConfiguration();
    TestDatabases::TemporaryFolder folder;
    const std::filesystem::path file = folder.Path() / "notes.txt";
    std::ofstream(file) << "These are notes, not a database, and long enough to have a header.\n";
    db::Connection connection;
    EXPECT_THROW(connection.Open("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=" + file.string() + ";"),
                 db::DbError);
    EXPECT_FALSE(connection.IsOpen());
    EXPECT_FALSE(connection.Errors().empty());
}

// A file another connection holds locked fails the open once the bounded
// wait runs out, with an error that names the file.
TEST(Connection, ALockedFileFailsTheOpenNamingTheFile) {
    TestDatabases::SqliteDatabase database;
    db::Connection holder;
    holder.Open(database.ConnectionString());
    holder.Execute("PRAGMA locking_mode=EXCLUSIVE");
    holder.Execute("CREATE TABLE Held (x INTEGER)");
    db::Connection connection;
    EXPECT_THROW(connection.Open(database.ConnectionString(), {.BusyTimeoutMilliseconds = 100}), db::DbError);
    EXPECT_FALSE(connection.IsOpen());
    ASSERT_FALSE(connection.Errors().empty());
    EXPECT_EQ(connection.Errors().front().Description,
              "The database file \"" + database.File().string() + "\" is locked by another program.");
}

// A driver without wide entry points gets its text in UTF-8: names beyond
// ASCII reach the table and come back as they are.
TEST(Connection, NamesBeyondAsciiReachTheSqliteDriverUnchanged) {
    TestDatabases::SqliteDatabase database;
    db::Connection connection;
    connection.Open(database.ConnectionString());
    connection.Execute("CREATE TABLE \"Stra\xc3\x9f"
                       "e\" (\"Gr\xc3\xb6\xc3\x9f"
                       "e\" TEXT)");
    connection.Execute("INSERT INTO \"Stra\xc3\x9f"
                       "e\" VALUES (?)",
                       {"S\xc3\xbc\xc3\x9f"});
    const db::Recordset rows = connection.Query("SELECT * FROM \"Stra\xc3\x9f"
                                                "e\"");
    ASSERT_EQ(rows.Columns().size(), 1u);
    EXPECT_EQ(rows.Columns()[0].Name, "Gr\xc3\xb6\xc3\x9f"
                                      "e");
    EXPECT_EQ(rows.Row(0).at(0), DbValue("S\xc3\xbc\xc3\x9f"));
    EXPECT_EQ(connection.Catalogue().Tables().front().Name, "Stra\xc3\x9f"
                                                            "e");
}

// SQLite finds a table of the file by its name in any ASCII letter case, as
// the file spells it; a view too, and not a temporary table of the session,
// which is no table of the file's, even where it hides one.
TEST(Connection, SqliteFindsATableOfTheFileByItsNameInAsciiLetterCase) {
    TestDatabases::SqliteDatabase database;
    db::Connection connection;
    connection.Open(database.ConnectionString());
    for (const char* statement :
         {"CREATE TABLE \"OrderLines\" (ID INTEGER)",
          "CREATE VIEW \"Recent\" AS SELECT * FROM \"OrderLines\"",
          "CREATE TABLE \"\xc3\x84pfel\" (ID INTEGER)", "CREATE TABLE \"SHADOW\" (ID INTEGER)",
          "CREATE TEMPORARY TABLE \"Shadow\" (ID INTEGER)",
          "CREATE TEMPORARY TABLE \"Scratch\" (ID INTEGER)"}) {
        connection.Execute(statement);
    }
    // The name asked for, and the spelling found; empty for none.
    const std::pair<const char*, const char*> cases[] = {
        {"OrderLines", "OrderLines"},
        {"ORDERLINES", "OrderLines"},
        {"recent", "Recent"},
        {"\xc3\x84PFEL", "\xc3\x84pfel"},
        {"\xc3\xa4pfel", ""},
        {"shadow", "SHADOW"},
        {"Scratch", ""},
        {"Missing", ""},
    };
    for (const auto& [asked, spelling] : cases) {
        const std::optional<db::ObjectName> found = connection.Catalogue().FindTable({.Name = asked});
        EXPECT_EQ(found ? found->Name : "", spelling) << asked;
        EXPECT_TRUE(connection.Errors().empty()) << asked;
    }
}

TEST(Connection, RefusedConnectionStringLeavesItsReasonInTheErrorList) {
    TestDatabases::UseTestDriverConfiguration();
    db::Connection connection;
    EXPECT_THROW(connection.Open("PROVIDER=MSDASQL;Driver=/tmp/evil.so;"), db::DbError);
    ASSERT_EQ(connection.Errors().size(), 1u);
    EXPECT_EQ(connection.Errors().front().Description,
              "The ODBC driver \"/tmp/evil.so\" is not registered with the driver manager.");
}

} // namespace

namespace {

// The driver manager's lists, and the one data source a connect reads, are
// kept between connects but follow every change of its settings files, even
// one that keeps the file's size and is made within the same tick of the file
// system's clock.
TEST(DriverManagerLists, FollowEachChangeOfTheSettingsFiles) {
    const TestDatabases::DataSources sources("");
    const std::string ini = sources.File().string();
    std::vector<std::string> listed;
    for (const char* name : {"First", "Secnd", "Third"}) {
        std::ofstream(ini) << "[" << name << "]\nDriver=SQLite3\nDatabase=/tmp/orders.db\n";
        const std::vector<db::DataSourceEntry> sources = db::DataSources();
        listed.push_back(sources.size() == 1 ? sources[0].Name : "?");
    }
    std::vector<DatabaseProduct> reached;
    for (const char* driver : {"SQLite3", "PostgreSQL Unicode", "FreeTDS"}) {
        std::ofstream(ini) << "[Source]\nDriver=" << driver << "\n";
        reached.push_back(db::ReachedDatabaseProduct("DSN=Source"));
    }
    std::ofstream(ini) << "[Other]\nDriver=SQLite3\n";
    reached.push_back(db::ReachedDatabaseProduct("DSN=Source"));
    EXPECT_EQ(listed, (std::vector<std::string>{"First", "Secnd", "Third"}));
    EXPECT_EQ(reached, (std::vector{DatabaseProduct::SQLite, DatabaseProduct::PostgreSQL,
                                    DatabaseProduct::SqlServer, DatabaseProduct::Unknown}));
}

} // namespace

namespace {

// Connects and disconnects on many threads at once, one connection string a
// thread, must neither hang nor crash; the threads run in a child process,
// which is ended when its connects stop making progress. A busy machine only
// slows them, so the watch is on progress, not on the whole run's time.
// Returns the connects that the layer refused.
int ConnectOnManyThreadsAtOnce(const std::vector<std::string>& connectionStrings, int rounds) {
    struct Counts {
        std::atomic<int> Done{0};
        std::atomic<int> Refused{0};
    };
    const auto threads = static_cast<int>(connectionStrings.size());
    void* shared = mmap(nullptr, sizeof(Counts), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        ADD_FAILURE() << "no shared memory";
        return -1;
    }
    auto* counts = new (shared) Counts;
    const pid_t child = fork();
    if (child == 0) {
        std::vector<std::thread> running;
        for (const std::string& connectionString : connectionStrings) {
            running.emplace_back([&] {
                for (int round = 0; round < rounds; ++round) {
                    try {
                        db::Connection connection;
                        connection.Open(connectionString);
                    } catch (const db::DbError&) {
                        ++counts->Refused;
                    }
                    ++counts->Done;
                }
            });
        }
        for (std::thread& thread : running) {
            thread.join();
        }
        _exit(0);
    }
    constexpr auto Stalled = std::chrono::seconds(30);
    int status = 0;
    int seen = 0;
    auto lastProgress = std::chrono::steady_clock::now();
    while (child > 0 && waitpid(child, &status, WNOHANG) == 0) {
        if (const int done = counts->Done.load(); done != seen) {
            seen = done;
            lastProgress = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - lastProgress > Stalled) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            ADD_FAILURE() << "The connects of " << threads
                          << " threads made no progress for 30 seconds after " << seen << " of "
                          << threads * rounds << ".";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(child > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    const int refused = counts->Refused.load();
    munmap(shared, sizeof(Counts));
    return refused;
}

// A data source of the test server's driver given, reached on a port given.
std::string PostgresDataSource(const std::string& name, int port, const std::string& driver,
                               const std::string& database) {
    return "[" + name + "]\nDriver=" + driver + "\nServername=127.0.0.1\nPort=" + std::to_string(port) +
           "\nDatabase=" + database + "\nUsername=" + TestDatabases::PostgresServerValue("UID") + "\n";
}

constexpr int ManyThreads = 16;

} // namespace

// The driver manager gives the connections of one environment one
// environment of the driver's, whose list of connections the SQLite driver
// changes without a lock.
TEST(Connection, ManyThreadsConnectAndDisconnectAtOnce) {
    std::vector<TestDatabases::SqliteDatabase> files(ManyThreads);
    std::vector<std::string> connectionStrings;
    for (const TestDatabases::SqliteDatabase& file : files) {
        connectionStrings.push_back(file.ConnectionString());
    }
    EXPECT_EQ(ConnectOnManyThreadsAtOnce(connectionStrings, 400), 0);
}

// PostgreSQL's two drivers connect on many threads at once without a turn of
// the process's; the ANSI driver's connects are each refused after it.
TEST(Connection, ManyThreadsConnectToPostgresAtOnceThroughEitherDriver) {
    const TestDatabases::PostgresDatabase database;
    const int port = std::stoi(TestDatabases::PostgresServerValue("Port"));
    const TestDatabases::DataSources sources(
        PostgresDataSource("Ansi", port, HALVEK_PSQLODBCA, database.Name()));
    constexpr int Rounds = 3;
    EXPECT_EQ(ConnectOnManyThreadsAtOnce(std::vector(ManyThreads, database.ConnectionString()), Rounds), 0);
    EXPECT_EQ(ConnectOnManyThreadsAtOnce(std::vector<std::string>(ManyThreads, "DSN=Ansi"), Rounds),
              ManyThreads * Rounds);
}

namespace {

// A server that accepts each connection and never answers, as a hung server
// or a network path that lets the handshake through and then nothing. It lets
// its connections go when it ends, or after a minute at the latest.
class SilentServer {
public:
    SilentServer()
        : thread_([this] {
              const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
              std::vector<int> held;
              while (!stop_ && std::chrono::steady_clock::now() < until) {
                  if (const int fd = listener_.Accept(20); fd >= 0) {
                      held.push_back(fd);
                  }
              }
              std::ranges::for_each(held, close);
          }) {}
    ~SilentServer() {
        stop_ = true;
        thread_.join();
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    int Port() const { return listener_.Port(); }

private:
    LoopbackListener listener_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Passes connections on to the test server as a server some network away
// would answer: each connection's first answer from the server is held a
// tenth of a second. It counts the most connections held at once: connects
// that overlap are held together.
class DistantServer {
public:
    explicit DistantServer(int serverPort)
        : server_(serverPort), thread_([this] {
              while (!stop_) {
                  if (const int fd = listener_.Accept(20); fd >= 0) {
                      connections_.emplace_back([this, fd] { Pass(fd); });
                  }
              }
          }) {}
    ~DistantServer() {
        stop_ = true;
        thread_.join();
        for (std::thread& connection : connections_) {
            connection.join();
        }
    }
    DistantServer(const DistantServer&) = delete;
    DistantServer& operator=(const DistantServer&) = delete;

    int Port() const { return listener_.Port(); }
    int MostHeldAtOnce() const { return most_; }

private:
    void Pass(int client) {
        const int server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(server_));
        if (connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            Forward(client, server);
        }
        close(server);
        close(client);
    }

    void Forward(int client, int server) {
        bool answered = false;
        std::array<pollfd, 2> ends{pollfd{client, POLLIN, 0}, pollfd{server, POLLIN, 0}};
        std::array<char, 65536> buffer{};
        while (!stop_) {
            if (poll(ends.data(), ends.size(), 20) <= 0) {
                continue;
            }
            for (std::size_t from = 0; from < ends.size(); ++from) {
                if (ends[from].revents == 0) {
                    continue;
                }
                if (from == 1 && !std::exchange(answered, true)) {
                    Hold();
                }
                const ssize_t read = recv(ends[from].fd, buffer.data(), buffer.size(), 0);
                if (read <= 0 || send(ends[1 - from].fd, buffer.data(), static_cast<std::size_t>(read),
                                      MSG_NOSIGNAL) != read) {
                    return;
                }
            }
        }
    }

    void Hold() {
        const int now = ++held_;
        for (int most = most_.load(); most < now && !most_.compare_exchange_weak(most, now);) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        --held_;
    }

    int server_;
    LoopbackListener listener_;
    std::atomic<bool> stop_{false};
    std::atomic<int> held_{0};
    std::atomic<int> most_{0};
    std::vector<std::thread> connections_;
    std::thread thread_;
};

// A connect that waits on a server that never answers holds up no other
// connection of the process, and ends when the string's time bound runs out,
// naming the data source and the seconds it waited.
TEST(Connection, AServerThatNeverAnswersHoldsUpNoOtherConnectAndTimesOut) {
    const SilentServer silent;
    const TestDatabases::DataSources sources(
        PostgresDataSource("Hung", silent.Port(), "PostgreSQL Unicode", "hung"));
    const TestDatabases::PostgresDatabase healthy;
    constexpr int Calls = 3;
    std::atomic<int> answered{0};
    std::atomic<int> answeredBeforeTheHungConnectEnded{-1};
    std::string hungError;
    TimedWait hungWait;
    std::thread hung([&] {
        hungWait = TimeWait([&] { hungError = TestDatabases::OpenError("DSN=Hung;Connect Timeout=3"); });
        answeredBeforeTheHungConnectEnded = answered.load();
    });
    for (int call = 0; call < Calls && answeredBeforeTheHungConnectEnded < 0; ++call) {
        db::Connection connection;
        connection.Open(healthy.ConnectionString());
        connection.Query("SELECT 1");
        ++answered;
    }
    hung.join();
    EXPECT_EQ(answeredBeforeTheHungConnectEnded, Calls);
    EXPECT_EQ(MissedPromise(hungWait, 3), "") << hungError;
    EXPECT_EQ(NotTheSecondsWaited(TestDatabases::TimedOutSeconds(hungError, "Hung"), 3, hungWait), "")
        << hungError;
    // The driver waits two seconds of its clock's whole seconds at the least:
    // a bound of one second ends within two.
    std::string shortest;
    const TimedWait shortWait =
        TimeWait([&] { shortest = TestDatabases::OpenError("DSN=Hung;Connect Timeout=1"); });
    EXPECT_EQ(MissedPromise(shortWait, 2), "") << shortest;
    EXPECT_EQ(NotTheSecondsWaited(TestDatabases::TimedOutSeconds(shortest, "Hung"), 1, shortWait), "")
        << shortest;
}

// How a connect whose statements the bound covers ends.
enum class BoundEnd { Connects, TimesOut, Refused };

struct BoundCase {
    const char* Name;
    std::string Statements;
    long Seconds; // the connect's Connect Timeout
    BoundEnd End;
    // How long a network that stalls holds the statements before the server
    // sees them; the server's bound cannot count it.
    std::chrono::milliseconds Stall{0};
};

// What the data source's connect-time statements wait on the server is
// bounded by Connect Timeout, all of them together: a sleep, two that fit
// the bound only each alone, a lock that another session holds, and work
// that a write defers to the commit (a deferred constraint trigger, however
// a statement defers it again, a commit hidden after a comment among them). The
// connect ends within the login's time and the bound (and a stall on the way to
// the server), told as timed out with the data source and the seconds it
// waited; a cursor kept past the commit, whose query a commit would run, is
// refused. Statements that together fit the bound connect, and the bound goes
// with the connect, whatever the statements say of it or of the names the
// layer uses.
TEST(Connection, TheConnectsOwnStatementsEndWithinItsBound) {
    const TestDatabases::PostgresDatabase database;
    const std::string port = TestDatabases::PostgresServerValue("Port");
    ServerProxy stalling(TestDatabases::PostgresServerValue("Server"), std::stoi(port));
    stalling.Hold("pg_sleep(29)", std::chrono::milliseconds(1800));
    db::Connection owner;
    owner.Open(database.ConnectionString());
    owner.Execute("CREATE TABLE Held (ID integer)");
    owner.Execute("CREATE TABLE Deferred (ID integer)");
    owner.Execute("CREATE FUNCTION sleeps() RETURNS trigger LANGUAGE plpgsql AS "
                  "'BEGIN PERFORM pg_sleep(30); RETURN NULL; END'");
    owner.Execute("CREATE CONSTRAINT TRIGGER sleeping AFTER INSERT ON Deferred DEFERRABLE INITIALLY "
                  "DEFERRED FOR EACH ROW EXECUTE FUNCTION sleeps()");
    const std::vector<BoundCase> cases{
        {"Sleeping", "SELECT pg_sleep(30)", 2, BoundEnd::TimesOut},
        {"SleepingTwice", "SELECT pg_sleep(1.5); SELECT pg_sleep(1.5)", 2, BoundEnd::TimesOut},
        {"Waiting", "SELECT count(*) FROM Held", 2, BoundEnd::TimesOut},
        {"DeferredToTheCommit", "INSERT INTO Deferred VALUES (1)", 2, BoundEnd::TimesOut},
        {"DeferredAgain", "SET CONSTRAINTS ALL DEFERRED; INSERT INTO Deferred VALUES (1)", 2,
         BoundEnd::TimesOut},
        {"DeferredToAHiddenCommit",
         "SET+CONSTRAINTS+ALL+DEFERRED;INSERT+INTO+Deferred+VALUES+(1);--x%0ACOMMIT", 2, BoundEnd::TimesOut},
        {"KeptPastTheCommit", "DECLARE kept CURSOR WITH HOLD FOR SELECT pg_sleep(30)", 2, BoundEnd::Refused},
        {"Stalled", "SELECT pg_sleep(29)", 2, BoundEnd::TimesOut, std::chrono::milliseconds(1800)},
        {"BoundRenamed", "SET h.c = application_name; SELECT pg_sleep(30)", 2, BoundEnd::TimesOut},
        {"Fitting", "SET app.a = '1'; SET app.b = '2'; SET app.c = '3'; SELECT pg_sleep(2)", 6,
         BoundEnd::Connects},
        {"Quick", "SET app.tenant = '7' /* not statement_timeout */", 2, BoundEnd::Connects},
        {"QuickTwice", "SET app.a = '1'; SET app.b = '2'", 2, BoundEnd::Connects},
    };
    std::string file;
    for (const BoundCase& each : cases) {
        const int through = each.Stall.count() > 0 ? stalling.Port() : std::stoi(port);
        file += PostgresDataSource(each.Name, through, "PostgreSQL Unicode", database.Name()) +
                "ConnSettings=" + each.Statements + "\n";
    }
    const TestDatabases::DataSources sources(file);
    // The login and the quick statements, timed in this run: the part of a
    // connect that its statements' bound does not count.
    const TimedWait login = TimeWait([] { TestDatabases::OpenError("DSN=Quick;Connect Timeout=2"); });
    // The transaction waits on the connects below; its lock goes with the
    // owner's session within a minute, should a connect wait on it for good.
    owner.BeginTrans();
    owner.Execute("SET LOCAL idle_in_transaction_session_timeout = '60s'");
    owner.Execute("LOCK TABLE Held IN ACCESS EXCLUSIVE MODE");
    for (const BoundCase& each : cases) {
        const std::string bound = std::to_string(each.Seconds);
        std::string error;
        const TimedWait wait = TimeWait([&] {
            error = TestDatabases::OpenError("DSN=" + std::string(each.Name) + ";Connect Timeout=" + bound);
        });
        const double stall = std::chrono::duration<double>(each.Stall).count();
        EXPECT_EQ(MissedPromise(wait, login.Seconds + stall + static_cast<double>(each.Seconds)), "")
            << each.Name << ": " << error;
        if (each.End == BoundEnd::Connects) {
            EXPECT_EQ(error, "") << each.Name;
            continue;
        }
        if (each.End == BoundEnd::Refused) {
            EXPECT_TRUE(error.starts_with("The connection is refused: a statement that the data source \"" +
                                          std::string(each.Name) + "\" runs at each connect"))
                << each.Name << ": " << error;
            continue;
        }
        const int seconds = TestDatabases::TimedOutSeconds(error, each.Name);
        EXPECT_EQ(NotTheSecondsWaited(seconds, each.Seconds, wait), "") << each.Name << ": " << error;
    }
    EXPECT_EQ(owner.Query("SELECT count(*) FROM Deferred").Row(0).at(0), db::DbValue("0"));
    owner.RollbackTrans();
    for (const std::string name : {"Quick", "QuickTwice"}) {
        db::Connection quick;
        quick.Open("DSN=" + name + ";Connect Timeout=2");
        EXPECT_EQ(quick.Query("SELECT current_setting('statement_timeout')").Row(0).at(0), db::DbValue("0"))
            << name;
        EXPECT_NO_THROW(quick.Query("SELECT pg_sleep(3)")) << name;
    }
}

// A connect-time statement that ends, rolls back or changes the connect's own
// transaction, however its text hides it (after a "--" comment and a
// percent-encoded line break, in a DO body, in a procedure), ends the bound
// with it: the statements after it must not run unbounded, nor run at all.
// Each connect is refused within twice its bound and what a loaded machine
// adds, well before the sleep after it would end, naming the data source and
// saying, in the layer's words beside the server's, what the statement did,
// naming it where the server tells which. Nothing of a refused connect stays:
// no row it wrote, no transaction prepared (which would hold its rows and
// locks).
TEST(Connection, AStatementThatEndsTheConnectsTransactionIsRefusedWithinTheBound) {
    const TestDatabases::PostgresDatabase database;
    db::Connection owner;
    owner.Open(database.ConnectionString());
    owner.Execute("CREATE PROCEDURE commits() LANGUAGE plpgsql AS 'BEGIN COMMIT; END'");
    owner.Execute("CREATE TABLE Written (ID integer)");
    const std::string changed = " ended, rolled back or changed the connect's own transaction";
    struct Case {
        std::string Name;
        std::string Statements; // as odbc.ini holds them
        std::string Says;       // what the refusal says after naming the data source
    };
    const std::vector<Case> cases{
        {"CommentedCommit", "INSERT+INTO+Written+VALUES+(1);--x%0ACOMMIT;SELECT+pg_sleep(30)",
         changed +
             ", inside which they run within its Connect Timeout (a COMMIT, ROLLBACK or PREPARE "
             "TRANSACTION, a savepoint rolled back to or released, the transaction's cursors closed, or a "
             "cursor kept past it): nothing of the connect stays; leave it out."},
        {"CommentedRollback", "--x%0AROLLBACK;SELECT+pg_sleep(30)", ", \"--x\nROLLBACK\"," + changed},
        {"CommentedRollbackLast", "SET+app.tenant=7;--x%0AROLLBACK", ", \"--x\nROLLBACK\"," + changed},
        {"CommentedPrepare",
         "INSERT+INTO+Written+VALUES+(1);--x%0APREPARE+TRANSACTION+'refused';SELECT+pg_sleep(30)",
         changed +
             ", inside which they run within its Connect Timeout (a COMMIT, ROLLBACK or PREPARE TRANSACTION, "
             "a savepoint rolled back to or released, the transaction's cursors closed, or a cursor kept "
             "past "
             "it): nothing of the connect stays; leave it out. The server said: ERROR: cannot PREPARE a "
             "transaction that has created a cursor WITH HOLD"},
        {"CommentedRollbackToASavepoint",
         "--x%0ASAVEPOINT+s;INSERT+INTO+Written+VALUES+(1);--x%0AROLLBACK+TO+s;SELECT+pg_sleep(30)",
         " failed: ERROR: savepoint \"s\" does not exist"},
        {"CursorsClosed", "--x%0ACLOSE+ALL;INSERT+INTO+Written+VALUES+(1);--x%0ACOMMIT", changed},
        {"CommitInADoBody", "DO E'BEGIN COMMIT\\073 END'; SELECT pg_sleep(30)", " failed:"},
        {"CommitInAProcedure", "CALL commits(); SELECT pg_sleep(30)", " failed:"},
    };
    std::string file;
    for (const Case& each : cases) {
        file += PostgresDataSource(each.Name, std::stoi(TestDatabases::PostgresServerValue("Port")),
                                   "PostgreSQL Unicode", database.Name()) +
                "ConnSettings=" + each.Statements + "\n";
    }
    const TestDatabases::DataSources sources(file);
    for (const Case& each : cases) {
        std::string error;
        const TimedWait wait = TimeWait([&, connect = "DSN=" + each.Name + ";Connect Timeout=2"] {
            error = TestDatabases::OpenError(connect);
        });
        EXPECT_EQ(MissedPromise(wait, 2 * 2), "") << each.Name << ": " << error;
        EXPECT_TRUE(error.starts_with("The connection is refused: a statement that the data source \"" +
                                      each.Name + "\" runs at each connect (its ConnSettings)" + each.Says))
            << each.Name << ": " << error;
    }
    EXPECT_EQ(owner.Query("SELECT count(*) FROM Written").Row(0).at(0), db::DbValue("0"));
    const db::DbValue prepared =
        owner.Query("SELECT count(*) FROM pg_prepared_xacts WHERE gid = 'refused'").Row(0).at(0);
    EXPECT_EQ(prepared, db::DbValue("0"));
    // Nothing holds a lock on the table the connects wrote.
    owner.Execute("SET lock_timeout = '2s'");
    EXPECT_NO_THROW(owner.Execute("TRUNCATE Written"));
    if (prepared != db::DbValue("0")) {
        owner.Execute("ROLLBACK PREPARED 'refused'");
    }
}

// A connect-time statement that begins or ends a transaction in plain sight
// is refused before anything runs, the refusal naming the data source and
// the statement: a COMMIT would end the connect's bound, and a BEGIN or a
// SAVEPOINT, which end nothing, would still run inside the connect's own
// transaction as the data source's author did not mean.
TEST(Connection, ATransactionStatementAmongTheConnectsIsRefusedByName) {
    const TestDatabases::PostgresDatabase database;
    struct Case {
        std::string Name;
        std::string Statements; // as odbc.ini holds them
        std::string Named;      // as the refusal names the statement
    };
    const std::vector<Case> cases{
        {"PlainCommit", "SET+app.tenant=7;COMMIT;SELECT+pg_sleep(30)", "COMMIT"},
        {"PlainBegin", "BEGIN;SET+app.tenant=7", "BEGIN"},
        {"Savepoint", "SET+app.tenant=7;SAVEPOINT+s", "SAVEPOINT s"},
    };
    std::string file;
    for (const Case& each : cases) {
        file += PostgresDataSource(each.Name, std::stoi(TestDatabases::PostgresServerValue("Port")),
                                   "PostgreSQL Unicode", database.Name()) +
                "ConnSettings=" + each.Statements + "\n";
    }
    const TestDatabases::DataSources sources(file);
    for (const Case& each : cases) {
        const std::string error = TestDatabases::OpenError("DSN=" + each.Name + ";Connect Timeout=2");
        EXPECT_TRUE(error.starts_with("The connection is refused: the ConnSettings of the data source \"" +
                                      each.Name + "\" holds \"" + each.Named +
                                      "\", a statement that begins or ends a transaction"))
            << each.Name << ": " << error;
    }
}

// A connect that fails before its bound runs out names the data source: the
// server's own words say which database, not which data source named it.
TEST(Connection, AFailedConnectNamesItsDataSource) {
    const TestDatabases::DataSources sources(
        PostgresDataSource("Missing", std::stoi(TestDatabases::PostgresServerValue("Port")),
                           "PostgreSQL Unicode", "no_such_db"));
    const std::string error = TestDatabases::OpenError("DSN=Missing;Connect Timeout=5");
    EXPECT_TRUE(error.starts_with("The connection to the data source \"Missing\" failed: ")) << error;
    EXPECT_NE(error.find("no_such_db"), std::string::npos) << error;
}

// A connection to a database of its own through a proxy that can fail its
// statements.
struct ThroughProxy {
    ThroughProxy() {
        connection.Open(TestDatabases::WithConnectionKey(database.ConnectionString(), "Port",
                                                         std::to_string(proxy.Port())));
    }
    const TestDatabases::PostgresDatabase database;
    ServerProxy proxy{TestDatabases::PostgresServerValue("Server"),
                      std::stoi(TestDatabases::PostgresServerValue("Port"))};
    db::Connection connection;
};

// A rollback that the driver's own call fails (here a proxy fails its
// ROLLBACK) is sent again as a statement; where that succeeds, the
// transaction has ended, nothing of it is committed, and the connection goes
// on as after any rollback.
TEST(Connection, ARollbackTheDriverFailsIsSentAgainAsAStatement) {
    ThroughProxy through;
    db::Connection& connection = through.connection;
    ServerProxy& proxy = through.proxy;
    connection.Execute("CREATE TABLE Rolled (ID integer)");
    connection.BeginTrans();
    connection.Execute("INSERT INTO Rolled VALUES (1)");
    proxy.Fail({"ROLLBACK"});
    EXPECT_NO_THROW(connection.RollbackTrans());
    EXPECT_EQ(proxy.Failed(), 1);
    EXPECT_EQ(connection.Query("SELECT count(*) FROM Rolled").Row(0).at(0), db::DbValue("0"));
}

// A statement kept prepared within a transaction (an INSERT run again) is let
// go before the transaction ends: a pooler that lends the server session by
// transaction (pgbouncer in transaction pooling) would send a DEALLOCATE after
// the COMMIT to another server session, and leave the name on this one, where
// the next statement prepared under it fails. In a transaction that a failed
// row aborted (whole transactions, no savepoint a statement) the rollback
// still ends it.
TEST(Connection, APreparedInsertIsLetGoInsideItsTransaction) {
    ThroughProxy through;
    db::Connection& connection = through.connection;
    connection.Execute("CREATE TABLE Kept (ID integer NOT NULL)");
    const db::ObjectName kept{.Name = "kept"};
    const std::string proxied = TestDatabases::WithConnectionKey(through.database.ConnectionString(), "Port",
                                                                 std::to_string(through.proxy.Port()));
    for (const bool commits : {true, false}) {
        const std::size_t before = through.proxy.Queries().size();
        db::Connection whole;
        whole.Open(proxied, {.StatementRollback = false});
        whole.BeginTrans();
        whole.InsertRow(kept, {{"ID", "1"}}, "");
        whole.InsertRow(kept, {{"ID", "2"}}, "");
        if (commits) {
            whole.CommitTrans();
        } else {
            EXPECT_THROW(whole.InsertRow(kept, {{"ID", std::nullopt}}, ""), db::DbError);
            EXPECT_NO_THROW(whole.RollbackTrans());
        }
        std::vector<std::string> sent = through.proxy.Queries();
        sent.erase(sent.begin(), sent.begin() + static_cast<std::ptrdiff_t>(before));
        const auto let = std::ranges::find_if(
            sent, [](const std::string& query) { return query.find("DEALLOCATE") != std::string::npos; });
        // In an aborted transaction the server takes nothing but the
        // rollback: the driver lets the statement go after it.
        if (commits) {
            EXPECT_LT(let, std::ranges::find(sent, "COMMIT"));
        }
        EXPECT_EQ(whole.Query("SELECT count(*) FROM Kept").Row(0).at(0), db::DbValue("2")) << commits;
    }
}

// An end of the session that cannot set its idle timeout (the proxy fails
// it) leaves the session as it found it: the other settings went with it,
// each for its transaction alone, so nothing of it stays on a server session
// that a pooler could lend on.
TEST(Connection, AnEndOfTheSessionThatFailsLeavesItsSettingsAsTheyWere) {
    ThroughProxy through;
    db::Connection& connection = through.connection;
    ServerProxy& proxy = through.proxy;
    connection.Execute("SET statement_timeout = '77s'");
    proxy.Fail({"*idle_in_transaction_session_timeout = 1"});
    connection.EndSession();
    EXPECT_GE(proxy.Failed(), 1);
    EXPECT_FALSE(connection.ConnectionDead());
    EXPECT_EQ(connection
                  .Query("SELECT current_setting('statement_timeout') || ' ' || current_setting('jit') || "
                         "' ' || (pg_catalog.now() = pg_catalog.statement_timestamp())")
                  .Row(0)
                  .at(0),
              db::DbValue("77s on true"));
}

// A text of the session's end that fails (a cancel meant for the call's
// statements) is rolled back and sent again, three times at most: after two
// that fail, the third ends the session.
TEST(Connection, AnEndOfTheSessionIsTriedAgainAfterItFails) {
    ThroughProxy through;
    through.proxy.Fail({"*idle_in_transaction_session_timeout = 1"}, 2);
    through.connection.EndSession();
    EXPECT_EQ(through.proxy.Failed(), 2);
    EXPECT_TRUE(through.connection.ConnectionDead());
}

// A connection closed inside its transaction rolls it back before the
// disconnect; where the driver's own rollback fails (here a proxy fails its
// ROLLBACK), the rollback is sent again as a statement. That ends the
// transaction, so the session is not taken for one that holds its writes:
// the server is not asked to end it. Nothing of the transaction is committed.
TEST(Connection, AClosesRollbackThatTheDriverFailsIsSentAgainAsAStatement) {
    const TestDatabases::PostgresDatabase database;
    ServerProxy proxy(TestDatabases::PostgresServerValue("Server"),
                      std::stoi(TestDatabases::PostgresServerValue("Port")));
    db::Connection connection;
    connection.Open(
        TestDatabases::WithConnectionKey(database.ConnectionString(), "Port", std::to_string(proxy.Port())));
    connection.Execute("CREATE TABLE Rolled (ID integer)");
    connection.BeginTrans();
    connection.Execute("INSERT INTO Rolled VALUES (1)");
    proxy.Fail({"ROLLBACK"});
    connection.Close();
    EXPECT_EQ(proxy.Failed(), 1);
    const std::vector<std::string> sent = proxy.Queries();
    ASSERT_FALSE(sent.empty());
    EXPECT_TRUE(sent.back().ends_with("ROLLBACK")) << sent.back();
    EXPECT_EQ(
        std::ranges::count_if(sent, [](const std::string& query) { return query.ends_with("ROLLBACK"); }), 2)
        << "the driver's rollback, then the statement";
    EXPECT_TRUE(std::ranges::none_of(sent, [](const std::string& query) {
        return query.find("idle_in_transaction_session_timeout = 1") != std::string::npos;
    })) << "the session was ended on the server";
    db::Connection reading;
    reading.Open(database.ConnectionString());
    EXPECT_EQ(reading.Query("SELECT count(*) FROM Rolled").Row(0).at(0), db::DbValue("0"));
}

// A cancel meant for the call's statements that meets the end's text once
// its BEGIN has run leaves the session's transaction block aborted, where a
// BEGIN would fail each time: the end rolls the block back before it tries
// again, and the session ends. The data source leaves the rollback after an
// error to the application (the PostgreSQL driver's Protocol=7.4-0), which
// the driver's default would otherwise send itself.
TEST(Connection, AnEndOfTheSessionCancelledInsideItsBlockEndsTheSessionAtTheNextTry) {
    const std::string end = "BEGIN;SET LOCAL statement_timeout = 0;SET LOCAL jit = off;"
                            "SET LOCAL idle_in_transaction_session_timeout = 1";
    const TestDatabases::PostgresDatabase database;
    ServerProxy proxy(TestDatabases::PostgresServerValue("Server"),
                      std::stoi(TestDatabases::PostgresServerValue("Port")));
    db::Connection connection;
    connection.Open(
        TestDatabases::WithConnectionKey(database.ConnectionString(), "Port", std::to_string(proxy.Port())) +
        "Protocol=7.4-0;");
    proxy.SendInstead(end, "BEGIN;SELECT pg_cancel_backend(pg_backend_pid()), pg_sleep(5)");
    connection.EndSession();
    EXPECT_EQ(std::ranges::count(proxy.Queries(), end), 2) << testing::PrintToString(proxy.Queries());
    EXPECT_TRUE(connection.ConnectionDead());
}

// Connects that each wait on the network overlap there, as plain ODBC's do:
// a string that names the driver, and a data source with connect-time
// statements that no hand-back could send again, whose sessions a pooled
// call ends after each call.
TEST(Connection, ConnectsOfManyThreadsOverlapOnTheNetwork) {
    const TestDatabases::PostgresDatabase database;
    const std::string direct = database.ConnectionString();
    const std::string serverPort = TestDatabases::PostgresServerValue("Port");
    for (const bool withStatements : {false, true}) {
        const DistantServer distant(std::stoi(serverPort));
        const TestDatabases::DataSources sources(
            PostgresDataSource("Distant", distant.Port(), "PostgreSQL Unicode", database.Name()) +
            "ConnSettings=CREATE TEMP TABLE scratch (n integer)\n");
        const std::string connectionString =
            withStatements ? "DSN=Distant;"
                           : TestDatabases::WithConnectionKey(direct, "Port", std::to_string(distant.Port()));
        constexpr int Threads = 8;
        std::atomic<int> ready{0};
        std::atomic<int> answered{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < Threads; ++t) {
            threads.emplace_back([&] {
                ++ready;
                while (ready < Threads) {
                    std::this_thread::yield();
                }
                db::Connection connection;
                connection.Open(connectionString);
                connection.Query(withStatements ? "SELECT count(*) FROM scratch" : "SELECT 1");
                ++answered;
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        EXPECT_EQ(answered, Threads) << connectionString;
        EXPECT_GE(distant.MostHeldAtOnce(), 2)
            << connectionString << ": the connects waited on the network one at a time";
    }
}

} // namespace

// A data source's connect-time statement with letters beyond ASCII, on a
// database whose own encoding is LATIN1, as a de_DE cluster's are: the
// statement reaches the server in UTF-8, and the client encoding, set before
// it, reads it so.
TEST(Connection, ConnectStatementsBeyondAsciiReachALatin1DatabaseAsWritten) {
    const TestDatabases::PostgresDatabase database;
    db::Connection owner;
    owner.Open(database.ConnectionString());
    const std::string latin1 = "halvek_latin1_" + std::to_string(getpid());
    owner.Execute("CREATE DATABASE " + latin1 +
                  " ENCODING 'LATIN1' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0");
    std::string city;
    try {
        const TestDatabases::DataSources sources(
            PostgresDataSource("Latin", std::stoi(TestDatabases::PostgresServerValue("Port")),
                               "PostgreSQL Unicode", latin1) +
            "ConnSettings=SET app.city = 'Zürich'\n");
        db::Connection connection;
        connection.Open("DSN=Latin");
        city = connection.Query("SELECT current_setting('app.city')").Row(0).at(0).value_or("");
    } catch (const db::DbError& error) {
        city = error.Description;
    }
    owner.Execute("DROP DATABASE " + latin1 + " WITH (FORCE)");
    EXPECT_EQ(city, "Zürich");
}

namespace {

// A fork while another thread connects: the connect holds locks of the driver
// manager and of the driver's libraries (libpq's Kerberos library for one), and
// a child that got one taken by a thread it lacks would wait on it for ever.
// The fork waits for the connect instead, and each child connects at once.
// The thread connects again and again for 5 to 19 milliseconds before each
// fork, so that the forks meet each stage of a connect; it rests while the
// child runs.
TEST(ForkWhileConnecting, EachChildConnectsAtOnce) {
    constexpr int Children = 30;
    TestDatabases::AnyDatabase database(Kind::PostgreSQL);
    PauseGate gate(false);
    std::thread connects([&] {
        while (gate.Pass()) {
            db::Connection other;
            other.Open(database.ConnectionString());
        }
    });
    std::vector<std::string> answers;
    for (int child = 0; child < Children; ++child) {
        gate.Open();
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + child % 15));
        gate.Close();
        answers.push_back(AnswerFromChild(
            [&] {
                db::Connection connection;
                connection.Open(database.ConnectionString());
                return connection.Query("SELECT 7").Row(0).at(0).value();
            },
            20));
    }
    gate.Stop();
    connects.join();
    EXPECT_EQ(answers, std::vector<std::string>(Children, "7"));
}

// A fork while another thread reads the settings files, held up inside the
// read by one of them (a named pipe whose writer has not written yet): a
// child reads them for itself at once, and the thread's read ends as written.
TEST(ForkWhileReadingSettings, AChildReadsThemForItself) {
    const TestDatabases::DataSources sources("[Listed]\nDriver=SQLite3\n");
    const std::string regular = std::getenv("ODBCINI");
    const TestDatabases::TemporaryFolder folder;
    const std::string pipe = (folder.Path() / "odbc.ini").string();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    setenv("ODBCINI", pipe.c_str(), 1);
    std::vector<db::DataSourceEntry> piped;
    std::thread reading([&] { piped = db::DataSources(); });
    // The pipe opens for writing once the thread has opened it for reading.
    int writer = -1;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while ((writer = open(pipe.c_str(), O_WRONLY | O_NONBLOCK)) == -1 &&
           std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const std::string child = AnswerFromChild(
        [&] {
            setenv("ODBCINI", regular.c_str(), 1);
            const std::vector<db::DataSourceEntry> listed = db::DataSources();
            return listed.size() == 1 ? listed[0].Name : std::to_string(listed.size()) + " sources";
        },
        20);
    // The driver manager opens the file again after the thread's read: by then
    // it is a plain file of the same text.
    const std::string text = "[Piped]\nDriver=SQLite3\n";
    std::ofstream(pipe + ".plain") << text;
    std::filesystem::rename(pipe + ".plain", pipe);
    const bool written =
        writer != -1 && write(writer, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (writer != -1) {
        close(writer);
    }
    reading.join();
    ASSERT_TRUE(written) << "the thread never opened the pipe";
    EXPECT_EQ(child, "Listed");
    ASSERT_EQ(piped.size(), 1u);
    EXPECT_EQ(piped[0].Name, "Piped");
}

} // namespace
