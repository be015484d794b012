/*
 * Tests how the tables, views and procedures lists and the image combo are filled from a live
 * SQLite or PostgreSQL connection. Each test builds its database with Connect, which opens the
 * connection that ProgramParts shares and runs the given statements in order. It then calls
 * DisplayDataSourceTables through Fill, or DisplayDataSourceTablesInComboBox directly. Results are
 * read from the list items, the visibility flags, and the message boxes and mouse pointers that ui
 * records. Tests that loop over both database kinds call Connect again on each pass, so each pass
 * works on a newly built database.
 */
#include "DataSourceLists.h"
#include "DottedTables.h"
#include "ProgramParts.h"
#include "TableReference.h"
#include "TestDatabases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

using TestDatabases::Kind;

// The fore colour expected on items whose names hold invalid characters; items with plain names
// carry 0.
constexpr OleColor Red = 0x0000FF;

// Collects item keys in list order, so comparing against a vector also checks the order the fill
// produced.
std::vector<std::string> Keys(const ObjectList& list) {
    std::vector<std::string> keys;
    for (const ListItem& item : list.Items()) {
        keys.push_back(item.Key);
    }
    return keys;
}

// The same collection for the combo's items, used by the combo tests below.
std::vector<std::string> Keys(const ImageComboList& combo) {
    std::vector<std::string> keys;
    for (const ComboItem& item : combo.Items()) {
        keys.push_back(item.Key);
    }
    return keys;
}

// Holds the three lists and the combo that the code under test fills, plus the database behind the
// connection; context, connection, registry and ui come from ProgramParts.
class DataSourceListsTest : public testing::Test, protected ProgramParts {
protected:
    // Assigning a new database releases the previous one before the connection opens the new one.
    // Statements run in the order given, so a CREATE VIEW has to come after the table it reads.
    void Connect(Kind kind, const std::vector<std::string>& statements) {
        database = std::make_unique<TestDatabases::AnyDatabase>(kind);
        connection.Open(database->ConnectionString());
        for (const std::string& statement : statements) {
            connection.Connection().Execute(statement);
        }
    }

    // Writes the ShowSystemTables value under the program's Options key; the fill reads this
    // option, and the test below shows that only the text "1" turns it on.
    void ShowSystemTables(const std::string& value) {
        registry.UpdateKey(RegistryRoots::HKEY_CURRENT_USER, std::string(ProgramSettingsKey) + "Options",
                           "ShowSystemTables", value);
    }

    // tab picks the list the fill makes visible (0 tables, 1 views, 2 procedures) and tableImage
    // is the icon given to table items; an empty string leaves them without one. Returns the
    // fill's own result.
    bool Fill(int tab = 0, const std::string& tableImage = "Table") {
        return DisplayDataSourceTables(context, connection, registry, tables, views, procedures, tableImage,
                                       tab);
    }

    // Ordered tables, views, procedures, matching the vectors the tests compare against.
    std::vector<bool> Visible() const { return {tables.Visible, views.Visible, procedures.Visible}; }

    std::unique_ptr<TestDatabases::AnyDatabase> database;
    ObjectList tables;
    ObjectList views;
    ObjectList procedures;
    ImageComboList combo;
};

// With no database opened the fill returns false, yet each list gets one placeholder item and
// stays visible. The pointer still goes to the hourglass and back, and no box is shown. A tables
// width of 3000 gives a column width of 2730.
TEST_F(DataSourceListsTest, WithoutAConnectionStringEachListHoldsThePlaceholder) {
    tables.Width = 3000;
    EXPECT_FALSE(Fill());
    for (const ObjectList* list : {&tables, &views, &procedures}) {
        ASSERT_EQ(list->Items().size(), 1u);
        EXPECT_EQ(list->Items()[0].Key, "NONE");
        EXPECT_EQ(list->Items()[0].Text, "<no datasource defined>");
        EXPECT_TRUE(list->Visible);
    }
    EXPECT_EQ(tables.ColumnHeader, "Table Name");
    EXPECT_EQ(views.ColumnHeader, "View Name");
    EXPECT_EQ(procedures.ColumnHeader, "Stored Procedure Name");
    EXPECT_EQ(tables.ColumnWidth, 2730);
    EXPECT_EQ(ui.Pointers, (std::vector{MousePointer::Hourglass, MousePointer::Default}));
    EXPECT_TRUE(ui.Boxes.empty());
}

// Only the exact text "1" adds sqlite_sequence, the table SQLite creates for AUTOINCREMENT; an
// empty value, "0" and "yes" all leave it out. On SQLite the view OrderView does not appear in the
// views list.
TEST_F(DataSourceListsTest, SystemTablesAreListedOnlyWhileTheOptionIsOne) {
    Connect(Kind::SQLite, {"CREATE TABLE Orders (ID INTEGER PRIMARY KEY AUTOINCREMENT)",
                           "CREATE VIEW OrderView AS SELECT ID FROM Orders"});
    for (const auto& [value, expected] :
         std::vector<std::pair<std::string, std::vector<std::string>>>{{"", {"Orders"}},
                                                                       {"0", {"Orders"}},
                                                                       {"1", {"Orders", "sqlite_sequence"}},
                                                                       {"yes", {"Orders"}}}) {
        ShowSystemTables(value);
        EXPECT_TRUE(Fill());
        EXPECT_EQ(Keys(tables), expected) << value;
        EXPECT_TRUE(views.Items().empty());
        EXPECT_TRUE(procedures.Items().empty());
    }
    // After the last pass ("yes") Orders is the only item. Its tag equals its text, and its icon
    // is the "Table" image that Fill passes by default.
    const ListItem& orders = tables.Items()[0];
    EXPECT_EQ(orders.Text, "Orders");
    EXPECT_EQ(orders.Tag, "Orders");
    EXPECT_EQ(orders.Icon, "Table");
    EXPECT_EQ(orders.ForeColor, 0);
    EXPECT_FALSE(orders.Bold);
    EXPECT_TRUE(ui.Boxes.empty());
}

// A hyphen and a full stop count as invalid, while a blank and a leading # do not. Two invalid
// names still raise exactly one warning box, and Fill(0, "") leaves every icon empty.
TEST_F(DataSourceListsTest, NamesWithInvalidCharactersAreRedAndBoldWithOneBox) {
    Connect(Kind::SQLite, {"CREATE TABLE \"A-B\" (x INTEGER)", "CREATE TABLE \"A B\" (x INTEGER)",
                           "CREATE TABLE \"#A\" (x INTEGER)", "CREATE TABLE \"C.D\" (x INTEGER)"});
    EXPECT_TRUE(Fill(0, ""));
    ASSERT_EQ(tables.Items().size(), 4u);
    for (const ListItem& item : tables.Items()) {
        const bool invalid = item.Key == "A-B" || item.Key == "C.D";
        EXPECT_EQ(item.ForeColor, invalid ? Red : 0) << item.Key;
        EXPECT_EQ(item.Bold, invalid) << item.Key;
        EXPECT_EQ(item.Icon, "") << item.Key;
    }
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Title, "Invalid Characters Detected");
    EXPECT_EQ(ui.Boxes[0].Icon, MsgIcon::Exclamation);
    EXPECT_EQ(ui.Boxes[0].Buttons, MsgButtons::OK);
    EXPECT_EQ(ui.Boxes[0].Text,
              "Warning: One or more tables have characters in the name that are invalid. They have been "
              "highlighted "
              "in red.\r\nYou might experience problems with the compiled source code, if you do, rename the "
              "table, and edit the old table in your project.");
}

// A name that model text cannot hold is listed with "?" for what it lacks,
// and marked so that no class is made from it; Latin letters are kept.
TEST_F(DataSourceListsTest, NamesThatModelTextCannotHoldAreMarked) {
    for (const Kind kind : {Kind::SQLite, Kind::PostgreSQL}) {
        SCOPED_TRACE(testing::PrintToString(kind));
        Connect(kind, {"CREATE TABLE \"Заказы\" (x INTEGER)", "CREATE TABLE \"注文\" (x INTEGER)",
                       "CREATE TABLE \"Straße\" (x INTEGER)"});
        EXPECT_TRUE(Fill());
        // Keying by text makes the check independent of list order. The three texts differ, so
        // none overwrite another: the Cyrillic name turns into six "?" and the Japanese one into
        // two.
        std::map<std::string, bool> lost;
        for (const ListItem& item : tables.Items()) {
            lost[item.Text] = item.NameLost;
        }
        EXPECT_EQ(lost, (std::map<std::string, bool>{{"??????", true},
                                                     {"??", true},
                                                     {"Stra\xDF"
                                                      "e",
                                                      false}}));
    }
}

// Two tables whose listed names are one text are both listed: the one that
// text does not reach shows its name as SQL spells it. Every item carries
// the catalogue's own spelling of its table, and the class's table name.
TEST_F(DataSourceListsTest, EveryTableIsListedOnceWithItsCatalogueName) {
    for (const Kind kind : {Kind::SQLite, Kind::PostgreSQL}) {
        SCOPED_TRACE(testing::PrintToString(kind));
        Connect(kind, DottedTableStatements(kind));
        // The previous kind's pass left its own warning box; clearing it lets each pass count
        // exactly one.
        ui.Boxes.clear();
        EXPECT_TRUE(Fill());
        std::vector<DottedTable> listed;
        for (const ListItem& item : tables.Items()) {
            EXPECT_EQ(item.Key, item.Text);
            // Only the fields an item carries are filled; InSql, Column and Reached are left empty
            // or false and are not compared.
            listed.push_back({item.Text, item.Tag, item.CatalogueSchema, item.CatalogueName, "", "", false});
        }
        // DottedTables lists its entries in text order, so after this sort the entries pair by
        // index. For PostgreSQL the leading quote sorts before "dotted.table", and "sales.Invoice
        // Items" sorts before "sales.invoice".
        std::ranges::sort(listed, {}, &DottedTable::Text);
        std::vector<DottedTable> expected = DottedTables(kind);
        ASSERT_EQ(listed.size(), expected.size());
        for (std::size_t i = 0; i < listed.size(); ++i) {
            EXPECT_EQ(listed[i].Text, expected[i].Text);
            EXPECT_EQ(listed[i].TableName, expected[i].TableName) << expected[i].Text;
            EXPECT_EQ(listed[i].Schema, expected[i].Schema) << expected[i].Text;
            EXPECT_EQ(listed[i].Name, expected[i].Name) << expected[i].Text;
        }
        // At least one listed name holds an invalid character, so each pass shows one warning box.
        ASSERT_EQ(ui.Boxes.size(), 1u);
        EXPECT_EQ(ui.Boxes[0].Title, "Invalid Characters Detected");
    }
}

// A listed table's name reaches that table, or the drop is told it does not;
// the table reached is read.
TEST_F(DataSourceListsTest, AListedNameReachesItsOwnTableOrIsKnownNotTo) {
    for (const Kind kind : {Kind::SQLite, Kind::PostgreSQL}) {
        SCOPED_TRACE(testing::PrintToString(kind));
        Connect(kind, DottedTableStatements(kind));
        db::Connection& connection = this->connection.Connection();
        for (const DottedTable& table : DottedTables(kind)) {
            const db::ObjectName listed{.Schema = table.Schema, .Name = table.Name};
            // MissesTable must answer true exactly for the entries whose TableName does not reach
            // them. For example, SQLite reads "main.shadow" as schema main and table shadow, which
            // lands on the plain shadow table rather than the dotted one.
            EXPECT_EQ(MissesTable(connection, table.TableName, listed), !table.Reached) << table.Text;
            if (table.Reached) {
                // The single column read tells apart tables with similar names: on SQLite, sid
                // belongs to "main.shadow" and plain_id to shadow.
                const auto columns =
                    connection.Catalogue().Columns(TableInCatalogue(connection, table.TableName));
                ASSERT_EQ(columns.size(), 1u);
                EXPECT_EQ(columns[0].Name, table.Column);
            }
        }
        // A table that has gone is left to the read that finds it missing.
        const DottedTable gone = DottedTables(kind).front();
        connection.Execute("DROP TABLE " + gone.InSql);
        // Before the drop this entry's answer was true; once its own table is gone, MissesTable
        // answers false.
        EXPECT_FALSE(MissesTable(connection, gone.TableName, {.Schema = gone.Schema, .Name = gone.Name}));
    }
}

// Names that model text cannot hold may become one text: each table is
// still listed, under a key of its own.
TEST_F(DataSourceListsTest, NamesThatBecomeOneTextAreEachListed) {
    for (const Kind kind : {Kind::SQLite, Kind::PostgreSQL}) {
        SCOPED_TRACE(testing::PrintToString(kind));
        Connect(kind, {"CREATE TABLE \"注文\" (x INTEGER)", "CREATE TABLE \"顧客\" (x INTEGER)"});
        EXPECT_TRUE(Fill());
        ASSERT_EQ(tables.Items().size(), 2u);
        EXPECT_EQ(tables.Items()[0].Text, "??");
        EXPECT_EQ(tables.Items()[1].Text, "??");
        EXPECT_NE(tables.Items()[0].Key, tables.Items()[1].Key);
        EXPECT_TRUE(ui.Boxes.empty());
    }
}

// The combo leaves out names that model text cannot hold: a lookup table
// of that name could not be stored, and two of them would show alike.
TEST_F(DataSourceListsTest, TheComboLeavesOutNamesThatModelTextCannotHold) {
    for (const Kind kind : {Kind::SQLite, Kind::PostgreSQL}) {
        SCOPED_TRACE(testing::PrintToString(kind));
        Connect(kind, {"CREATE TABLE \"注文\" (x INTEGER)", "CREATE TABLE \"顧客\" (x INTEGER)",
                       "CREATE TABLE Status (x INTEGER)"});
        EXPECT_TRUE(DisplayDataSourceTablesInComboBox(context, connection, combo, "Table"));
        // Only the plain table is left. PostgreSQL folds the unquoted name Status to lower case,
        // which is why the expected key depends on the kind.
        EXPECT_EQ(Keys(combo), std::vector<std::string>{kind == Kind::SQLite ? "Status" : "status"});
        EXPECT_TRUE(ui.Boxes.empty());
    }
}

TEST_F(DataSourceListsTest, ThePanesTabSaysWhichListIsShown) {
    Connect(Kind::SQLite, {"CREATE TABLE Orders (ID INTEGER)"});
    // Tabs 0 to 2 each show only their own list; any other tab, such as 3, hides all three while
    // the fill still returns true.
    for (const auto& [tab, visible] :
         std::vector<std::pair<int, std::vector<bool>>>{{0, {true, false, false}},
                                                        {1, {false, true, false}},
                                                        {2, {false, false, true}},
                                                        {3, {false, false, false}}}) {
        EXPECT_TRUE(Fill(tab));
        EXPECT_EQ(Visible(), visible) << tab;
    }
}

TEST_F(DataSourceListsTest, ProceduresAreListedWithTheirIcon) {
    Connect(Kind::PostgreSQL, {"CREATE TABLE Orders (ID INTEGER)",
                               "CREATE FUNCTION Total(a INTEGER) RETURNS INTEGER AS 'SELECT a' LANGUAGE sql",
                               "CREATE PROCEDURE Store(a INTEGER) AS 'SELECT 1' LANGUAGE sql"});
    // On PostgreSQL both the function and the procedure land in the procedures list, under
    // lower-cased names and in the order asserted. Fill(2, "") gives tables no icon, while
    // procedures still get "SP".
    EXPECT_TRUE(Fill(2, ""));
    EXPECT_EQ(Keys(tables), std::vector<std::string>{"orders"});
    EXPECT_EQ(Keys(procedures), (std::vector<std::string>{"total", "store"}));
    EXPECT_EQ(procedures.Items()[0].Text, "total");
    EXPECT_EQ(procedures.Items()[0].Icon, "SP");
    EXPECT_EQ(Visible(), (std::vector{false, false, true}));
}

// A table outside the default schema is listed with its schema, so two
// tables of one name are two rows; the full stop is no invalid character.
TEST_F(DataSourceListsTest, TablesOfOtherSchemasAreListedWithTheirSchema) {
    Connect(Kind::PostgreSQL, {"CREATE SCHEMA Other", "CREATE TABLE Other.Orders (ID INTEGER)",
                               "CREATE TABLE Orders (ID INTEGER)", "CREATE TABLE Zebra (ID INTEGER)"});
    EXPECT_TRUE(Fill(2));
    // The table in schema Other is keyed "other.orders" and comes first, ahead of the default
    // schema's orders and zebra.
    EXPECT_EQ(Keys(tables), (std::vector<std::string>{"other.orders", "orders", "zebra"}));
    EXPECT_EQ(tables.Items()[0].ForeColor, 0);
    EXPECT_FALSE(tables.Items()[0].Bold);
    EXPECT_TRUE(ui.Boxes.empty());
    // The pointer ends on Default once the fill is over.
    EXPECT_EQ(ui.Pointers.back(), MousePointer::Default);
}

// Overloaded functions are one procedure name, listed once; the fill goes on.
TEST_F(DataSourceListsTest, OverloadedFunctionsAreListedOnce) {
    Connect(Kind::PostgreSQL, {"CREATE TABLE Orders (ID INTEGER)",
                               "CREATE FUNCTION Total(a INTEGER) RETURNS INTEGER AS 'SELECT a' LANGUAGE sql",
                               "CREATE FUNCTION Total(a TEXT) RETURNS TEXT AS 'SELECT a' LANGUAGE sql"});
    EXPECT_TRUE(Fill());
    EXPECT_EQ(Keys(tables), std::vector<std::string>{"orders"});
    // The two overloads of Total share one name and give a single item.
    EXPECT_EQ(Keys(procedures), std::vector<std::string>{"total"});
    EXPECT_TRUE(ui.Boxes.empty());
}

TEST_F(DataSourceListsTest, AClosedConnectionEndsTheFillWithItsErrors) {
    Connect(Kind::SQLite, {"CREATE TABLE Orders (ID INTEGER)"});
    // Closing the connection after Connect makes the catalogue reads fail.
    connection.Connection().Close();
    EXPECT_FALSE(Fill());
    EXPECT_TRUE(tables.Items().empty());
    // Unlike a successful fill on tab 0, views and procedures are not hidden.
    EXPECT_EQ(Visible(), (std::vector{true, true, true}));
    ASSERT_EQ(ui.Boxes.size(), 1u);
    // The one box holds the last error number followed by the connection's errors. After the
    // report, the connection's error list is empty.
    EXPECT_NE(ui.Boxes[0].Text.find("Last Error Number: 3709."), std::string::npos);
    EXPECT_NE(ui.Boxes[0].Text.find("ADO Errors Follow:"), std::string::npos);
    EXPECT_TRUE(connection.Connection().Errors().empty());
}

TEST_F(DataSourceListsTest, TheComboOffersTablesAndViewsThatPassTheFilter) {
    // dtproperties, VIEWS, MSysObjects, sysindexes and SystemSettings are left out by name, and
    // Order-Items for its hyphen. Both tables and views are offered, and no box is shown.
    Connect(Kind::SQLite, {"CREATE TABLE dtproperties (x INTEGER)", "CREATE TABLE VIEWS (x INTEGER)",
                           "CREATE TABLE MSysObjects (x INTEGER)", "CREATE TABLE sysindexes (x INTEGER)",
                           "CREATE TABLE SystemSettings (x INTEGER)", "CREATE TABLE Customers (x INTEGER)",
                           "CREATE TABLE \"Order-Items\" (x INTEGER)",
                           "CREATE VIEW CustomerView AS SELECT x FROM Customers"});
    EXPECT_TRUE(DisplayDataSourceTablesInComboBox(context, connection, combo, "Table"));
    EXPECT_EQ(Keys(combo), (std::vector<std::string>{"Customers", "CustomerView"}));
    EXPECT_EQ(combo.Items()[0].Text, "Customers");
    EXPECT_EQ(combo.Items()[0].Image, "Table");
    EXPECT_TRUE(combo.Visible);
    // Filling again with an empty image name leaves the second item, CustomerView, without an
    // image.
    EXPECT_TRUE(DisplayDataSourceTablesInComboBox(context, connection, combo, ""));
    EXPECT_EQ(combo.Items()[1].Image, "");
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_EQ(ui.Pointers.back(), MousePointer::Default);
}

TEST_F(DataSourceListsTest, TheComboWithoutAConnectionReportsAndStaysHidden) {
    // Without Connect the combo fill returns false and the combo stays hidden.
    EXPECT_FALSE(DisplayDataSourceTablesInComboBox(context, connection, combo, "Table"));
    EXPECT_FALSE(combo.Visible);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    // rfind with position 0 only matches at the start, so this checks that the error text begins
    // with the class and routine lines.
    EXPECT_EQ(ui.Boxes[0].Text.rfind(
                  "Class Name: ActiveAmbrel\r\nRoutine: DisplayDataSourceTablesInComboBox\r\n", 0),
              0u);
    EXPECT_EQ(ui.Pointers.back(), MousePointer::Default);
}

TEST_F(DataSourceListsTest, TheComboOffersTablesOfOtherSchemasWithTheirSchema) {
    Connect(Kind::PostgreSQL, {"CREATE SCHEMA Other", "CREATE TABLE Other.Orders (ID INTEGER)",
                               "CREATE TABLE Orders (ID INTEGER)"});
    EXPECT_TRUE(DisplayDataSourceTablesInComboBox(context, connection, combo, "Table"));
    // As in the lists, the table from the other schema is keyed with its schema and comes first.
    EXPECT_EQ(Keys(combo), (std::vector<std::string>{"other.orders", "orders"}));
    EXPECT_TRUE(combo.Visible);
    EXPECT_TRUE(ui.Boxes.empty());
}

} // namespace
