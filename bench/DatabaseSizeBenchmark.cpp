#include "CSProcess.h"
#include "CallRounds.h"
#include "OdbcInsertFloor.h"
#include "PlainOdbcCalls.h"
#include "TestDatabases.h"
#include "db/Connection.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unistd.h>

// A call's cost as the database grows: 8 short calls from one thread through
// the executor (an AddNew of one row, the same naming its table in other
// letter case than the catalogue's, an Update of one row, a Delete that
// finds none, and on PostgreSQL an ExecuteSP of a function), beside plain C
// on unixODBC (connect, one INSERT on autocommit, disconnect), on a database
// with the calls' table alone and on one with 2,000 tables more, named
// otherN, or orderlines_N, whose names begin as the calls' table's. And a
// pooled AddNew on a table of a million rows under a row-level policy, made
// as the application's role (the owner, a superuser, passes every policy),
// beside the same on a table of a hundred. bench/ratios.sh runs these with
// pooling off and on and sets each time against its small twin's. PostgreSQL
// needs the server of scripts/postgres.sh (HALVEK_TEST_PG_CONNECTION).
//
// The calls name the table as the catalogue spells it, as generated code
// names it: in lower case, which PostgreSQL gives a name written without
// quotes; the AddNew in other letter case names it OrderLines, as SQL
// written without quotes may name it.
namespace {

using TestDatabases::Kind;

constexpr int CallsEach = 8;
constexpr int MoreTables = 2000;
constexpr long LargeTable = 1000000;

void Run(db::Connection& connection, const std::string& sql) {
    connection.Execute(sql);
}

// The calls' table, a row for the Update, a function, and extra tables
// beside them, each named the prefix and its number.
class Database {
public:
    Database(Kind kind, int moreTables, const std::string& prefix) : database_(kind) {
        db::Connection connection;
        connection.Open(database_.ConnectionString());
        Run(connection, "CREATE TABLE orderlines (ID " + database_.IdentityColumnType() +
                            ", OrderID INTEGER, Item VARCHAR(40), Qty INTEGER)");
        Run(connection, "INSERT INTO OrderLines (OrderID, Item, Qty) VALUES (1, 'Item', 1)");
        if (kind == Kind::PostgreSQL) {
            Run(connection,
                "CREATE FUNCTION line_count(wanted VARCHAR, OUT n BIGINT) AS 'SELECT count(*) FROM "
                "OrderLines WHERE Item = wanted' LANGUAGE sql");
            Run(connection, "DO $$ BEGIN FOR i IN 1.." + std::to_string(moreTables) +
                                " LOOP EXECUTE format('CREATE TABLE " + prefix +
                                "%s (ID INTEGER PRIMARY KEY, Name VARCHAR(40))', i); END LOOP; END $$");
        } else {
            connection.BeginTrans();
            for (int i = 1; i <= moreTables; ++i) {
                Run(connection,
                    "CREATE TABLE " + prefix + std::to_string(i) + " (ID INTEGER PRIMARY KEY, Name TEXT)");
            }
            connection.CommitTrans();
        }
    }
    virtual ~Database() = default;
    virtual std::string ConnectionString() const { return database_.ConnectionString(); }

protected:
    TestDatabases::AnyDatabase database_;
};

// On PostgreSQL: the calls' table with rows rows of many tenants under a
// policy that shows each session its tenant's, reached as a role of the
// application's, which may read and add rows.
class PolicyDatabase : public Database {
public:
    explicit PolicyDatabase(long rows)
        : Database(Kind::PostgreSQL, 0, ""),
          role_("halvek_bench_" + std::to_string(getpid()) + "_" + std::to_string(rows)) {
        db::Connection connection;
        connection.Open(database_.ConnectionString());
        for (const std::string& statement :
             {std::string("ALTER TABLE OrderLines ADD COLUMN Tenant INTEGER DEFAULT 7"),
              "INSERT INTO OrderLines (OrderID, Item, Qty, Tenant) SELECT i, 'Item', 1, i % 100 FROM "
              "generate_series(1, " +
                  std::to_string(rows) + ") i",
              std::string("ANALYZE OrderLines"),
              std::string("ALTER TABLE OrderLines ENABLE ROW LEVEL SECURITY"),
              std::string(
                  "CREATE POLICY tenant ON OrderLines USING "
                  "(Tenant = nullif(current_setting('app.tenant', true), '')::int) WITH CHECK (true)"),
              "CREATE ROLE " + role_ + " LOGIN", "GRANT SELECT, INSERT, UPDATE ON OrderLines TO " + role_,
              "GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO " + role_}) {
            Run(connection, statement);
        }
    }
    ~PolicyDatabase() override {
        try {
            db::Connection connection;
            connection.Open(database_.ConnectionString());
            Run(connection,
                "SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE usename = '" + role_ +
                    "'");
            Run(connection, "DROP OWNED BY " + role_);
            Run(connection, "DROP ROLE " + role_);
        } catch (const std::exception&) {
            // The server's own run ends with the process that started it.
        }
    }
    std::string ConnectionString() const override {
        return TestDatabases::WithConnectionKey(database_.ConnectionString(), "UID", role_);
    }

private:
    std::string role_;
};

// Each database made once in the process, as the repetitions of one
// benchmark and its twins share them.
const Database& DatabaseOf(Kind kind, int moreTables, const std::string& prefix, long rows) {
    static std::map<std::tuple<Kind, int, std::string, long>, std::unique_ptr<Database>> made;
    std::unique_ptr<Database>& database = made[{kind, moreTables, prefix, rows}];
    if (!database) {
        database = rows > 0 ? std::make_unique<PolicyDatabase>(rows)
                            : std::make_unique<Database>(kind, moreTables, prefix);
    }
    return *database;
}

enum class Call { AddNew, AddNewOtherCase, Update, Delete, ExecuteSP, PlainOdbc };

// An AddNew of one row into the calls' table, named table.
std::string AddNewOnce(JOVCS::CSProcess& process, const std::string& connection, const std::string& table) {
    const std::string reply = process.ExecuteDirectives(
        "<JOVCP CON=\"" + connection + "\" OP=\"AddNew\"><Mods><Line Table=\"" + table +
        "\"><Fields><OrderID F=\"OrderID\" V=\"1\"/><Item F=\"Item\" V=\"Item\"/><Qty F=\"Qty\" "
        "V=\"1\"/></Fields></Line></Mods></JOVCP>");
    return reply.starts_with("<JOVRET") ? "" : reply;
}

// One call; an error text, or empty when it succeeded.
std::string CallOnce(JOVCS::CSProcess& process, Call call, const std::string& connection) {
    const std::string con = "<JOVCP CON=\"" + connection + "\" ";
    switch (call) {
    case Call::AddNew:
        return AddNewOnce(process, connection, "orderlines");
    case Call::AddNewOtherCase:
        return AddNewOnce(process, connection, "OrderLines");
    case Call::Update: {
        const std::string reply = process.ExecuteDirectives(
            con + "OP=\"Update\"><Mods><Line Table=\"orderlines\" Operation=\"U\" Query=\"a.ID = 1\"><Fields>"
                  "<Qty F=\"Qty\" V=\"2\"/></Fields></Line></Mods></JOVCP>");
        return reply.starts_with("<JOVRET") ? "" : reply;
    }
    case Call::Delete: {
        std::int32_t number = 0;
        std::string description;
        process.Delete(connection, "SELECT * FROM orderlines a WHERE a.ID = -1", number, description);
        return number == 0 ? "" : description;
    }
    case Call::ExecuteSP: {
        std::string directive = "<JOVSP CON=\"" + connection +
                                "\" Timeout=\"60\" SPName=\"line_count\" DiscardRecordset=\"True\"><Params>"
                                "<wanted V=\"Item\" D=\"1\" T=\"200\" SZ=\"40\" NS=\"\" PC=\"\"/>"
                                "<n V=\"\" D=\"2\" T=\"20\" SZ=\"\" NS=\"\" PC=\"\"/></Params></JOVSP>";
        return process.ExecuteSP(directive) ? "" : directive;
    }
    case Call::PlainOdbc:
        break;
    }
    return "";
}

std::string Calls(Call call, const std::string& connection) {
    if (call == Call::PlainOdbc) {
        return PlainOdbcCalls(connection, CallsEach, OdbcFloorKeepSession);
    }
    JOVCS::CSProcess process;
    for (int i = 0; i < CallsEach; ++i) {
        if (std::string failure = CallOnce(process, call, connection); !failure.empty()) {
            return failure;
        }
    }
    return "";
}

void Calls(benchmark::State& state, Kind kind, Call call, int moreTables, const std::string& prefix,
           long rows) {
    const std::string connection = DatabaseOf(kind, moreTables, prefix, rows).ConnectionString();
    const auto round = [&] { return Calls(call, connection); };
    TimeRounds(state, round, CallsEach);
}

void Register(const std::string& name, Kind kind, Call call, int moreTables, const std::string& prefix,
              long rows) {
    benchmark::RegisterBenchmark(
        name.c_str(), [=](benchmark::State& state) { Calls(state, kind, call, moreTables, prefix, rows); })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
}

const bool registered = [] {
    const std::map<Call, std::string> calls{
        {Call::AddNew, "AddNew"},       {Call::AddNewOtherCase, "AddNewOtherCase"},
        {Call::Update, "Update"},       {Call::Delete, "Delete"},
        {Call::ExecuteSP, "ExecuteSP"}, {Call::PlainOdbc, "PlainOdbc"}};
    for (const auto& [kind, database] :
         {std::pair{Kind::SQLite, "SQLite"}, std::pair{Kind::PostgreSQL, "PostgreSQL"}}) {
        for (const auto& [call, name] : calls) {
            if (call == Call::ExecuteSP && kind == Kind::SQLite) {
                continue;
            }
            const std::string named = std::string("Tables") + database + "/" + name;
            Register(named + "/more:0", kind, call, 0, "", 0);
            Register(named + "/more:" + std::to_string(MoreTables), kind, call, MoreTables, "other", 0);
            Register(named + "/alike:" + std::to_string(MoreTables), kind, call, MoreTables, "orderlines_",
                     0);
        }
    }
    for (const long rows : {100L, LargeTable}) {
        Register("PolicyPostgreSQL/AddNew/rows:" + std::to_string(rows), Kind::PostgreSQL, Call::AddNew, 0,
                 "", rows);
    }
    return true;
}();

} // namespace
