#include "CSProcess.h"
#include "ErrorInformation.h"
#include "ExecutorDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Every name of a call reaches one of the application's tables or procedures,
// as the tables and procedures lists give them: a schema's names that need
// quoting, written "schema.name" as a class stores them, and never a table of
// the database's own, whatever the connection's role may do.
namespace {

using TestDatabases::Kind;

std::string RefusedName() {
    return "<Number>" + std::to_string(JOVCS::ExecutorErrors::RefusedName) + "</Number>";
}

// A schema as a real application writes it: most of its tables and
// functions have a dash in their names.
class DashedSchemaTest : public testing::Test {
protected:
    DashedSchemaTest() {
        database.Execute("CREATE SCHEMA jabberd");
        database.Execute("CREATE TABLE jabberd.\"roster-items\" (\"object-sequence\" SERIAL PRIMARY KEY, "
                         "\"collection-owner\" VARCHAR(20), jid VARCHAR(20))");
        database.Execute("CREATE TABLE jabberd.\"transaction-log\" (\"IDTransaction\" SERIAL UNIQUE, "
                         "\"TransactionXML\" TEXT, \"ByUser\" VARCHAR(20), \"Complete\" SMALLINT DEFAULT 0)");
        database.Execute(
            "CREATE FUNCTION jabberd.\"count-roster\"(owner VARCHAR, OUT n BIGINT) AS 'SELECT "
            "count(*) FROM jabberd.\"roster-items\" WHERE \"collection-owner\" = owner' LANGUAGE sql");
    }

    std::string Directive(const std::string& OP, const std::string& modification) const {
        return "<JOVCP CON=\"" + database.ConnectionString() + "\" OP=\"" + OP + "\" LogToDB=\"" +
               database.ConnectionString() + "\" LogToTable=\"jabberd.transaction-log\" User=\"ann\"><Mods>" +
               modification + "</Mods></JOVCP>";
    }

    ExecutorDatabase database{Kind::PostgreSQL};
    JOVCS::CSProcess process;
};

TEST_F(DashedSchemaTest, EveryCallReachesTheSchemasTablesAndFunctions) {
    const std::string added = process.ExecuteDirectives(
        Directive("AddNew", "<Item Table=\"jabberd.roster-items\"><Fields><Seq F=\"object-sequence\" V=\"0\" "
                            "IsID=\"1\"/><Owner F=\"collection-owner\" V=\"ann\"/><Jid F=\"jid\" "
                            "V=\"bob@example.com\"/></Fields></Item>"));
    ASSERT_TRUE(added.starts_with("<JOVRET>")) << added;
    EXPECT_NE(added.find("<Seq V=\"1\"/>"), std::string::npos) << added;

    const std::string updated = process.ExecuteDirectives(
        Directive("Update", "<Item Table=\"jabberd.roster-items\" Operation=\"U\" "
                            "Query=\"a.&quot;object-sequence&quot; = 1\"><Fields><Jid F=\"jid\" "
                            "V=\"cy@example.com\"/></Fields></Item>"));
    ASSERT_TRUE(updated.starts_with("<JOVRET>")) << updated;
    EXPECT_EQ(database.Rows("SELECT \"collection-owner\", jid FROM jabberd.\"roster-items\""),
              std::vector<std::string>{"ann|cy@example.com"});
    EXPECT_EQ(database.Rows("SELECT \"Complete\", \"ByUser\" FROM jabberd.\"transaction-log\""),
              (std::vector<std::string>{"1|ann", "1|ann"}));

    std::string call = "<JOVSP CON=\"" + database.ConnectionString() +
                       "\" Timeout=\"60\" SPName=\"jabberd.count-roster\" DiscardRecordset=\"True\"><Params>"
                       "<owner V=\"ann\" D=\"1\" T=\"200\" SZ=\"20\" NS=\"\" PC=\"\"/>"
                       "<n V=\"\" D=\"2\" T=\"20\" SZ=\"\" NS=\"\" PC=\"\"/></Params></JOVSP>";
    ASSERT_NE(process.ExecuteSP(call), nullptr) << call;
    EXPECT_NE(call.find("<n V=\"1\""), std::string::npos) << call;

    std::int32_t number = 0;
    std::string description;
    EXPECT_TRUE(process.Delete(database.ConnectionString(),
                               "SELECT * FROM jabberd.\"roster-items\" a WHERE a.jid = 'cy@example.com'",
                               number, description))
        << description;
    EXPECT_TRUE(database.Rows("SELECT jid FROM jabberd.\"roster-items\"").empty());
}

// A table of the default schema named as the whole text is not the one the
// generated code reaches: the code writers split at the dot after a schema,
// and so does every call.
TEST_F(DashedSchemaTest, TheSchemasTableComesBeforeANamesakeOfTheWholeText) {
    database.Execute("CREATE TABLE public.\"jabberd.roster-items\" (\"object-sequence\" SERIAL PRIMARY KEY, "
                     "\"collection-owner\" VARCHAR(20), jid VARCHAR(20))");
    const std::string added = process.ExecuteDirectives(
        Directive("AddNew", "<Item Table=\"jabberd.roster-items\"><Fields><Owner F=\"collection-owner\" "
                            "V=\"ann\"/><Jid F=\"jid\" V=\"bob@example.com\"/></Fields></Item>"));
    ASSERT_TRUE(added.starts_with("<JOVRET>")) << added;
    EXPECT_EQ(database.Rows("SELECT jid FROM jabberd.\"roster-items\""),
              std::vector<std::string>{"bob@example.com"});
    EXPECT_TRUE(database.Rows("SELECT jid FROM public.\"jabberd.roster-items\"").empty());
}

// Through a superuser's connection, which the server would let delete
// catalogue rows: Delete and a directive's Table reach none of them, nor a
// table the catalogue does not list. Each is refused before anything runs.
TEST(ApplicationTables, NoCallReachesATableOfTheDatabasesOwn) {
    ExecutorDatabase database(Kind::PostgreSQL);
    database.Execute("CREATE TABLE victim (id INTEGER)");
    const std::vector<std::string> before =
        database.Rows("SELECT count(*) FROM information_schema.sql_features");
    JOVCS::CSProcess process;
    for (const std::string query :
         {"SELECT * FROM pg_catalog.pg_class a WHERE a.relname = 'victim'",
          "SELECT * FROM pg_class a WHERE a.relname = 'victim'",
          "SELECT * FROM PG_CATALOG.\"pg_namespace\" a WHERE a.nspname = 'public'",
          "SELECT * FROM information_schema.sql_features a WHERE a.feature_id <> ''",
          "SELECT * FROM missing a WHERE a.id = 1"}) {
        std::int32_t number = 0;
        std::string description;
        EXPECT_FALSE(process.Delete(database.ConnectionString(), query, number, description)) << query;
        EXPECT_EQ(number, JOVCS::ExecutorErrors::RefusedName) << query;
        EXPECT_NE(description.find("lists as the application's"), std::string::npos) << description;
    }
    for (const std::string table : {"pg_catalog.pg_class", "pg_class", "information_schema.sql_features"}) {
        const std::string reply = process.ExecuteDirectives(
            "<JOVCP CON=\"" + database.ConnectionString() + "\" OP=\"Update\"><Mods><Gone Table=\"" + table +
            "\" Operation=\"D\" Query=\"a.relname = 'victim'\"/></Mods></JOVCP>");
        EXPECT_NE(reply.find(RefusedName()), std::string::npos) << reply;
    }
    EXPECT_EQ(database.Rows("SELECT count(*) FROM victim"), std::vector<std::string>{"0"});
    EXPECT_EQ(database.Rows("SELECT count(*) FROM information_schema.sql_features"), before);
}

// SQLite's own tables are no table of the application's; the application's
// are reached as the code writers write them, in brackets or double quotes.
TEST(ApplicationTables, SqlitesOwnTablesAreRefusedAndTheApplicationsReached) {
    ExecutorDatabase database(Kind::SQLite);
    database.Execute("CREATE TABLE [Order Details] (OrderID INTEGER PRIMARY KEY AUTOINCREMENT, ProductID "
                     "INTEGER)");
    database.Execute("CREATE TABLE [Straße] ([Größe] VARCHAR(10))");
    database.Execute("INSERT INTO [Order Details] (ProductID) VALUES (1), (1)");
    database.Execute("INSERT INTO [Straße] VALUES ('groß')");
    JOVCS::CSProcess process;
    std::int32_t number = 0;
    std::string description;
    EXPECT_FALSE(process.Delete(database.ConnectionString(),
                                "SELECT * FROM sqlite_sequence a WHERE a.name = 'Order Details'", number,
                                description));
    EXPECT_EQ(number, JOVCS::ExecutorErrors::RefusedName) << description;
    EXPECT_EQ(database.Rows("SELECT seq FROM sqlite_sequence"), std::vector<std::string>{"2"});

    // As a generated Delete writes them.
    for (const std::string query : {"SELECT * FROM [Order Details] a WHERE a.OrderID = 1 AND a.ProductID = 1",
                                    "SELECT * FROM \"Order Details\" a WHERE a.OrderID = 2",
                                    "SELECT * FROM [Straße] a WHERE a.[Größe] = 'groß'"}) {
        number = 0;
        EXPECT_TRUE(process.Delete(database.ConnectionString(), query, number, description)) << description;
    }
    EXPECT_TRUE(
        database.Rows("SELECT OrderID FROM [Order Details] UNION ALL SELECT * FROM [Straße]").empty());
}

} // namespace
