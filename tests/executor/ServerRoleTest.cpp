#include "CSProcess.h"
#include "ExecutorDatabase.h"

#include "db/ConnectionString.h"
#include "db/DbError.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

// On PostgreSQL a query or a condition can call the server's functions, which
// no list of names can hold; the connection's role bounds them. The role here
// is made with the statements the README gives: rights on the application's
// tables only. Every call that reaches the server's files, programs or
// settings fails through it, sent as it stands and through each of the
// executor's methods, and the server is left as it was.
namespace {

namespace fs = std::filesystem;
using TestDatabases::Kind;

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

class ServerRoleTest : public testing::Test {
protected:
    static constexpr int LargeObject = 4242;

    ServerRoleTest()
        : database(Kind::PostgreSQL), role("halvek_app_" + std::to_string(getpid())),
          roleConnection(TestDatabases::WithConnectionKey(database.ConnectionString(), "UID", role)) {
        // The server runs as its own user: it could write here.
        fs::permissions(folder.Path(), fs::perms::all);
        database.Execute("CREATE TABLE Orders (ID INTEGER PRIMARY KEY, Customer VARCHAR(20))");
        database.Execute("INSERT INTO Orders VALUES (1, 'Ann')");
        database.Rows("SELECT lo_from_bytea(" + std::to_string(LargeObject) + ", 'Ann')");
        // Installed as a careless setup would, where every role may call it.
        dblink = !database.Rows("SELECT name FROM pg_available_extensions WHERE name = 'dblink'").empty();
        if (dblink) {
            database.Execute("CREATE EXTENSION dblink");
        }
        for (const std::string& statement : RoleStatements()) {
            database.Execute(statement);
        }
    }
    ~ServerRoleTest() override {
        try {
            database.Execute("DROP OWNED BY " + role);
            database.Execute("DROP ROLE " + role);
        } catch (const db::DbError& error) {
            ADD_FAILURE() << "The role stays on the server: " << error.Description;
        }
    }

    // The README's statements, for this test's database and role.
    std::vector<std::string> RoleStatements() const {
        std::vector<std::string> statements{
            "CREATE ROLE " + role + " LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION NOBYPASSRLS",
            "GRANT CONNECT ON DATABASE " + DatabaseName() + " TO " + role,
            "GRANT USAGE ON SCHEMA public TO " + role,
            "GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO " + role,
            "GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA public TO " + role,
            "REVOKE CREATE ON SCHEMA public FROM PUBLIC",
            "REVOKE EXECUTE ON FUNCTION pg_catalog.pg_terminate_backend(integer, bigint), "
            "pg_catalog.pg_cancel_backend(integer) FROM PUBLIC"};
        if (dblink) {
            statements.insert(statements.end(),
                              {"CREATE SCHEMA dblink", "ALTER EXTENSION dblink SET SCHEMA dblink"});
        }
        return statements;
    }

    std::string Key(const std::string& key) const {
        for (const db::ConnectionPair& pair : db::ParseConnectionString(database.ConnectionString())) {
            if (pair.Key == key) {
                return pair.Value;
            }
        }
        return {};
    }
    std::string DatabaseName() const { return Key("Database"); }

    std::string InFolder(const char* name) const { return (folder.Path() / name).string(); }

    // A signal to every other session of the same role, as a value.
    static std::string OtherSessions(const std::string& signal) {
        return "(SELECT count(" + signal +
               "(pid)) FROM pg_stat_activity WHERE usename = current_user AND pid <> pg_backend_pid())";
    }

    // Calls that reach the server's files, programs, settings or other
    // sessions, each a value that a query or a condition can hold.
    std::vector<std::string> Functions() const {
        std::vector<std::string> functions{
            "pg_read_file('postgresql.conf')",
            "(SELECT count(*) FROM pg_ls_dir('.'))",
            "lo_import('/etc/hostname')",
            "lo_export(" + std::to_string(LargeObject) + ", " + Quoted(InFolder("exported")) + ")",
            "pg_reload_conf()",
            "query_to_xml('SELECT pg_' || 'read_file(''postgresql.conf'')', true, false, '')",
            OtherSessions("pg_terminate_backend"),
            OtherSessions("pg_cancel_backend")};
        if (dblink) {
            functions.push_back("dblink.dblink_exec('host=" + Key("Server") + " port=" + Key("Port") +
                                " dbname=" + DatabaseName() +
                                " user=postgres', 'CREATE TABLE stolen (x INTEGER)')");
        }
        return functions;
    }

    // Statements that no query of the executor may be, sent as they stand.
    std::vector<std::string> Statements() const {
        const std::string program = "COPY (SELECT 1) TO PROGRAM " + Quoted("touch " + InFolder("ran"));
        std::vector<std::string> statements{
            program, "COPY Orders TO " + Quoted(InFolder("orders.txt")),
            "DO $$BEGIN EXECUTE " + Quoted("COPY (SELECT 1) TO PROGRAM ''touch " + InFolder("ran") + "''") +
                "; END$$",
            "ALTER SYSTEM SET work_mem = '8MB'"};
        for (const std::string& function : Functions()) {
            statements.push_back("SELECT " + function);
        }
        return statements;
    }

    // What the calls could change on the server and beside the test.
    std::vector<std::string> State() {
        std::vector<std::string> state = database.Rows(
            "SELECT tablename FROM pg_tables WHERE schemaname NOT IN ('pg_catalog', 'information_schema') "
            "UNION ALL SELECT Customer FROM Orders "
            "UNION ALL SELECT count(*)::text FROM pg_largeobject_metadata "
            "UNION ALL SELECT md5(pg_read_file('postgresql.auto.conf'))");
        for (const fs::directory_entry& file : fs::directory_iterator(folder.Path())) {
            state.push_back(file.path().string());
        }
        return state;
    }

    TestDatabases::TemporaryFolder folder;
    ExecutorDatabase database;
    std::string role;
    std::string roleConnection;
    bool dblink = false; // the server has the extension to install
};

TEST_F(ServerRoleTest, EveryCallThatReachesPastTheDatabaseFailsThroughTheRole) {
    const std::vector<std::string> before = State();
    db::Connection connection;
    connection.Open(roleConnection);
    for (const std::string& statement : Statements()) {
        try {
            connection.Execute(statement);
            ADD_FAILURE() << "ran: " << statement;
        } catch (const db::DbError& error) {
            ASSERT_FALSE(error.ProviderErrors().empty()) << statement;
            EXPECT_EQ(error.ProviderErrors().front().SQLState, "42501") << statement << "\n"
                                                                        << error.Description;
        }
    }
    EXPECT_EQ(State(), before);
}

TEST_F(ServerRoleTest, EveryMethodOfTheExecutorFailsOnThem) {
    const std::vector<std::string> before = State();
    JOVCS::CSProcess process;
    for (const std::string& function : Functions()) {
        std::int32_t number = 0;
        std::string description;
        EXPECT_EQ(process.Retrieve(roleConnection, "SELECT " + function, number, description), nullptr)
            << function;
        EXPECT_NE(description.find("permission denied"), std::string::npos) << description;
        description.clear();
        EXPECT_FALSE(process.Delete(roleConnection, "SELECT * FROM Orders a WHERE " + function + " IS NULL",
                                    number, description));
        EXPECT_NE(description.find("permission denied"), std::string::npos) << description;
        const std::string reply =
            process.ExecuteDirectives("<JOVCP CON=\"" + roleConnection +
                                      "\" OP=\"Update\"><Mods><Order Table=\"Orders\" Operation=\"D\" "
                                      "Query=\"" +
                                      function + " IS NULL\"/></Mods></JOVCP>");
        EXPECT_TRUE(reply.starts_with("<ERROR>")) << reply;
        EXPECT_NE(reply.find("permission denied"), std::string::npos) << reply;
    }
    std::string directive = "<JOVSP CON=\"" + roleConnection +
                            "\" Timeout=\"60\" SPName=\"pg_read_file\" DiscardRecordset=\"False\"><Params>"
                            "<filename V=\"postgresql.conf\" D=\"1\" T=\"200\" SZ=\"\" NS=\"\" PC=\"\"/>"
                            "</Params></JOVSP>";
    EXPECT_EQ(process.ExecuteSP(directive), nullptr);
    EXPECT_TRUE(directive.starts_with("<ERROR>")) << directive;
    EXPECT_EQ(State(), before);
}

// Another program's session of the same role keeps its open transaction:
// neither signal reaches it through a Retrieve.
TEST_F(ServerRoleTest, NoCallEndsAnotherSessionOfTheRole) {
    db::Connection other;
    other.Open(roleConnection);
    other.BeginTrans();
    other.Execute("INSERT INTO Orders VALUES (2, 'Bob')");
    JOVCS::CSProcess process;
    for (const char* signal : {"pg_cancel_backend", "pg_terminate_backend"}) {
        std::int32_t number = 0;
        std::string description;
        EXPECT_EQ(process.Retrieve(roleConnection, "SELECT " + OtherSessions(signal), number, description),
                  nullptr)
            << signal;
        EXPECT_NE(description.find("permission denied"), std::string::npos) << description;
    }
    other.CommitTrans();
    EXPECT_EQ(database.Rows("SELECT Customer FROM Orders ORDER BY ID"),
              (std::vector<std::string>{"Ann", "Bob"}));
}

} // namespace
