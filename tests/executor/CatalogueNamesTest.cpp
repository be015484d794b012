#include "CSProcess.h"
#include "ErrorInformation.h"
#include "ExecutorDatabase.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

// The names of a directive reach the tables the catalogue lists under them:
// the same spelling in the schema named (else the current one), else the one
// spelling there that differs only in letter case, on PostgreSQL, which folds
// names given without quotes to lower case.
namespace {

using TestDatabases::Kind;

class CatalogueNamesTest : public testing::Test {
protected:
    CatalogueNamesTest() {
        database.Execute("CREATE TABLE \"Customers\" (\"Name\" VARCHAR(20))");
        database.Execute("CREATE TABLE customers (\"Name\" VARCHAR(20))");
        database.Execute("CREATE SCHEMA \"Shop\"");
        database.Execute("CREATE TABLE \"Shop\".\"OrderLines\" (\"Name\" VARCHAR(20))");
        database.Execute("CREATE TABLE \"OrderLines\" (\"Name\" VARCHAR(20))");
        database.Execute("CREATE TABLE \"Pairs\" (\"Name\" VARCHAR(20), \"NAME\" VARCHAR(20))");
        database.Execute("CREATE TABLE \"Shop\".\"Items\" (\"Name\" VARCHAR(20))");
        database.Execute("CREATE TABLE \"ITEMS\" (\"Name\" VARCHAR(20))");
        database.Execute("CREATE TABLE \"Straße\" (\"Name\" VARCHAR(20))");
        database.Execute("CREATE TABLE \"Order Lines\" (\"Name\" VARCHAR(20))");
        database.Execute("CREATE TABLE \"\\%Odd\" (\"Name\" VARCHAR(20))");
        database.Execute("CREATE TABLE \"OddXNy%\" (\"Name\" VARCHAR(20))");
        database.Execute("CREATE TABLE \"Q'?\" (\"Name\" VARCHAR(20))");
    }

    std::string AddNew(const std::string& modifications, const std::string& logging = "") {
        return process.ExecuteDirectives("<JOVCP CON=\"" + database.ConnectionString() + "\" OP=\"AddNew\"" +
                                         logging + "><Mods>" + modifications + "</Mods></JOVCP>");
    }
    static std::string Modification(const std::string& element, const std::string& table,
                                    const std::string& field, const std::string& value) {
        return "<" + element + " Table=\"" + table + "\"><Fields><N F=\"" + field + "\" V=\"" + value +
               "\"/></Fields></" + element + ">";
    }
    std::vector<std::string> Names(const std::string& table) {
        return database.Rows("SELECT \"Name\" FROM " + table + " ORDER BY \"Name\"");
    }

    ExecutorDatabase database{Kind::PostgreSQL};
    JOVCS::CSProcess process;
};

TEST_F(CatalogueNamesTest, EachTableNameReachesTheTableTheCatalogueSpellsSo) {
    // The Table attribute as the directive holds it, and the table its row reaches.
    const std::vector<std::pair<std::string, std::string>> named{
        {"Customers", "\"Customers\""},
        {"customers", "customers"},
        {"[Customers]", "\"Customers\""},
        {"&quot;customers&quot;", "customers"},
        {"Shop.OrderLines", "\"Shop\".\"OrderLines\""},
        {"shop.orderlines", "\"Shop\".\"OrderLines\""},
        {"[Shop].[ORDERLINES]", "\"Shop\".\"OrderLines\""},
        {"OrderLines", "public.\"OrderLines\""},
        {"orderlines", "public.\"OrderLines\""},
        // The very name in another schema than the one wanted is not the table.
        {"Items", "public.\"ITEMS\""},
        {"shop.items", "\"Shop\".\"Items\""},
        {"Shop.Items", "\"Shop\".\"Items\""},
        {"Straße", "\"Straße\""},
        {"STRAßE", "\"Straße\""},
        {"[order lines]", "\"Order Lines\""},
        {"&quot;Order Lines&quot;", "\"Order Lines\""},
        // The beginnings of names compared stand for themselves, not patterns.
        {"\\%oDD", "\"\\%Odd\""},
        {"ODDXNY%", "\"OddXNy%\""},
        // Nor do a quote and a parameter's mark.
        {"q'?", "\"Q'?\""},
    };
    std::string modifications;
    std::map<std::string, std::vector<std::string>> expected;
    for (std::size_t i = 0; i < named.size(); ++i) {
        const std::string label = "M" + std::to_string(i);
        modifications += Modification(label, named[i].first, "name", label);
        expected[named[i].second].push_back(label);
    }
    const std::string reply = AddNew(modifications);
    ASSERT_TRUE(reply.starts_with("<JOVRET>")) << reply;
    for (const auto& [table, labels] : expected) {
        EXPECT_EQ(Names(table), labels) << table;
    }
}

// Each name asked for reaches the one table the catalogue spells so or in
// other ASCII letter case, or none, whatever the database's collation (the
// tests' cluster's folds letters beyond ASCII): among 2,000 names that begin
// as it does, by letters beyond ASCII, through a backslash, and by a name of
// one ASCII letter, whose spellings (as given, lower and upper case) are all
// read at once.
TEST_F(CatalogueNamesTest, ANameReachesItsOneSpellingInASCIILetterCaseOrNone) {
    database.Execute("DO $$ BEGIN FOR i IN 1..2000 LOOP EXECUTE format('CREATE TABLE %I ()', 'App_T' || i); "
                     "END LOOP; END $$");
    for (const char* table : {"\"App_T\"", "app_t", "\"Ord\"", "\"\\abc\"", "\"Äpfel\"", "Ärzte", "\"ÉCOLE\"",
                              "\"Shop\".\"Ord\"", "T", "x", "\"Äb\"", "ab", "\"aB\""}) {
        database.Execute("CREATE TABLE " + std::string(table) + " (\"Name\" VARCHAR(20))");
    }
    // The Table attribute, and the table its row reaches; empty for none.
    const std::vector<std::pair<std::string, std::string>> named{
        {"App_T", "\"App_T\""},
        {"app_t", "app_t"},
        {"APP_T", ""},
        {"ORD", "public.\"Ord\""},
        {"\\abc", "\"\\abc\""},
        {"\\ABC", "\"\\abc\""},
        {"Äpfel", "\"Äpfel\""},
        {"ÄPFEL", "\"Äpfel\""},
        {"äpfel", ""},
        {"Ärzte", "\"Ärzte\""},
        {"ÄRZTE", "\"Ärzte\""},
        {"ÉCOLE", "\"ÉCOLE\""},
        {"École", "\"ÉCOLE\""},
        {"école", ""},
        {"shop.ord", "\"Shop\".\"Ord\""},
        {"App_T2000.Ord", ""},
        {"T", "t"},
        {"x", "x"},
        {"ÄB", "\"Äb\""},
        {"äB", ""},
        // Two letters have spellings beyond the three read at once.
        {"AB", ""},
    };
    for (const auto& [asked, table] : named) {
        const std::string reply = AddNew(Modification("Row", asked, "name", asked));
        if (table.empty()) {
            EXPECT_NE(reply.find("lists as the application's"), std::string::npos) << asked << ": " << reply;
        } else {
            ASSERT_TRUE(reply.starts_with("<JOVRET>")) << asked << ": " << reply;
            EXPECT_EQ(database.Rows("SELECT \"Name\" FROM " + table + " WHERE \"Name\" = '" + asked + "'"),
                      std::vector<std::string>{asked})
                << asked;
        }
    }
}

// A field name that fits two columns only in letter case reaches neither:
// the directive fails and writes nothing. Its exact spelling reaches its own.
TEST_F(CatalogueNamesTest, AFieldNameFitsOneColumnOrNone) {
    const std::string reply = AddNew(Modification("A", "Customers", "NAME", "first") +
                                     Modification("B", "Pairs", "name", "second"));
    EXPECT_TRUE(reply.starts_with("<ERROR>")) << reply;
    EXPECT_NE(reply.find("more than one column named \"name\""), std::string::npos) << reply;
    EXPECT_TRUE(Names("\"Customers\"").empty());

    ASSERT_TRUE(AddNew(Modification("A", "Pairs", "NAME", "upper")).starts_with("<JOVRET>"));
    EXPECT_EQ(database.Rows("SELECT \"Name\", \"NAME\" FROM \"Pairs\""),
              std::vector<std::string>{"NULL|upper"});
}

TEST_F(CatalogueNamesTest, TheLogTableIsFoundAsTheCatalogueSpellsIt) {
    database.Execute("CREATE TABLE \"AuditLog\" (\"IDTransaction\" SERIAL UNIQUE, \"TransactionXML\" TEXT, "
                     "\"ByUser\" VARCHAR(20), \"Complete\" SMALLINT NOT NULL DEFAULT 0)");
    const std::string reply =
        AddNew(Modification("A", "Customers", "Name", "logged"),
               " LogToDB=\"" + database.ConnectionString() + "\" LogToTable=\"AuditLog\" User=\"ann\"");
    ASSERT_TRUE(reply.starts_with("<JOVRET>")) << reply;
    EXPECT_EQ(database.Rows("SELECT \"Complete\", \"ByUser\" FROM \"AuditLog\""),
              std::vector<std::string>{"1|ann"});
}

// The read of a table's columns reads none of its rows, also where a
// row-level policy guards them: here reading a row the policy checks fails.
// An AddNew through a role the policy holds for reaches the table's columns.
TEST(ColumnRead, ATableUnderAPolicyGivesItsColumnsAndNoRow) {
    ExecutorDatabase database(Kind::PostgreSQL);
    const std::string role = "halvek_policy_" + std::to_string(getpid());
    for (const std::string& statement :
         {std::string("CREATE TABLE \"Guarded\" (\"ID\" INTEGER, \"Name\" VARCHAR(20))"),
          std::string("INSERT INTO \"Guarded\" VALUES (1, 'kept'), (2, 'kept')"),
          std::string("CREATE FUNCTION refused(id INTEGER) RETURNS BOOLEAN AS $$ BEGIN RAISE EXCEPTION "
                      "'row % was read', id; END $$ LANGUAGE plpgsql"),
          std::string("ALTER TABLE \"Guarded\" ENABLE ROW LEVEL SECURITY"),
          std::string("CREATE POLICY reading ON \"Guarded\" FOR SELECT USING (refused(\"ID\"))"),
          std::string("CREATE POLICY writing ON \"Guarded\" FOR INSERT WITH CHECK (true)"),
          "CREATE ROLE " + role + " LOGIN", "GRANT SELECT, INSERT ON \"Guarded\" TO " + role}) {
        database.Execute(statement);
    }
    JOVCS::CSProcess process;
    const std::string reply = process.ExecuteDirectives(
        "<JOVCP CON=\"" + TestDatabases::WithConnectionKey(database.ConnectionString(), "UID", role) +
        "\" OP=\"AddNew\"><Mods><Row Table=\"guarded\"><Fields><I F=\"id\" V=\"3\"/><N F=\"NAME\" V=\"new\"/>"
        "</Fields></Row></Mods></JOVCP>");
    EXPECT_TRUE(reply.starts_with("<JOVRET>")) << reply;
    EXPECT_EQ(database.Rows("SELECT \"ID\", \"Name\" FROM \"Guarded\" ORDER BY \"ID\""),
              (std::vector<std::string>{"1|kept", "2|kept", "3|new"}));
    database.Execute("DROP OWNED BY " + role);
    database.Execute("DROP ROLE " + role);
}

// Under a row-level policy the server may plan the read of a table's columns
// as a parallel read of its rows; the read runs none of it: no worker starts,
// no row is scanned. Parallel plans cost nothing here, so that even a small
// table gets one.
TEST(ColumnRead, ItsPlanUnderAPolicyRunsNoReadOfTheTable) {
    ExecutorDatabase database(Kind::PostgreSQL);
    const std::string role = "halvek_plan_" + std::to_string(getpid());
    for (const std::string& statement :
         {std::string("CREATE TABLE \"Guarded\" (\"ID\" INTEGER, \"Name\" VARCHAR(20))"),
          std::string("INSERT INTO \"Guarded\" SELECT g, 'kept' FROM generate_series(1, 1000) AS g"),
          std::string("CREATE FUNCTION allowed(id INTEGER) RETURNS BOOLEAN AS $$ BEGIN RETURN true; END $$ "
                      "LANGUAGE plpgsql PARALLEL SAFE"),
          std::string("ALTER TABLE \"Guarded\" ENABLE ROW LEVEL SECURITY"),
          std::string("CREATE POLICY reading ON \"Guarded\" FOR SELECT USING (allowed(\"ID\"))"),
          "CREATE ROLE " + role + " LOGIN", "GRANT SELECT ON \"Guarded\" TO " + role,
          std::string("ANALYZE \"Guarded\"")}) {
        database.Execute(statement);
    }
    db::Connection connection;
    connection.Open(TestDatabases::WithConnectionKey(database.ConnectionString(), "UID", role));
    for (const char* setting : {"SET parallel_setup_cost = 0", "SET parallel_tuple_cost = 0",
                                "SET min_parallel_table_scan_size = 0"}) {
        connection.Execute(setting);
    }
    const std::vector<std::string> plan =
        connection
            .Query("EXPLAIN (ANALYZE, COSTS OFF, TIMING OFF, SUMMARY OFF) " +
                   connection.Catalogue().ColumnsRead("\"Guarded\""))
            .Texts(0);
    std::string listed;
    for (const std::string& line : plan) {
        listed += line + "\n";
    }
    ASSERT_NE(listed.find("Gather"), std::string::npos) << listed;
    for (const std::string& line : plan) {
        if (line.find("Gather") != std::string::npos || line.find("Scan") != std::string::npos) {
            EXPECT_NE(line.find("never executed"), std::string::npos) << listed;
        }
    }
    connection.Close();
    database.Execute("DROP OWNED BY " + role);
    database.Execute("DROP ROLE " + role);
}

} // namespace
