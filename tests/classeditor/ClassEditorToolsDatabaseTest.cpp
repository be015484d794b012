/*
 * Drives the class editor's toolbar tools against a real SQLite database. DatabaseEditor opens a
 * test database, runs the given schema, puts the recording FieldDialog in place of the
 * field-properties dialog, and names the table and parent. Load runs Form_Load separately, so a
 * test can change the project between construction and Load. Each test selects rows by field name
 * and calls actBar_Click with a tool's name. It then checks the dialog's calls, the lists'
 * selection and scroll position, the focus, the class's keys and relationships, and ClassChanged.
 */
#include "DataSourceConnection.h"
#include "JOVClasses.h"
#include "MOXProject.h"
#include "RecordingUserInterface.h"
#include "TestDatabases.h"
#include "frmAddEditClass.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::ElementsAre;

// Records the field dialog's shows; OK clears AddToClass.
class FieldDialog : public FieldPropertiesLauncher {
public:
    // Returns false after OK and true after Cancel. A call that edits lookups is recorded as the
    // field name followed by " lookups", as in "DeptID lookups".
    bool ShowFieldProperties(const std::shared_ptr<MOXProperty>& Field, const std::shared_ptr<JOVClass>&,
                             bool EditLookups) override {
        Calls.push_back(Field->PropertyName + (EditLookups ? " lookups" : ""));
        if (PressOK) {
            Field->AddToClass = false;
        }
        return !PressOK;
    }

    std::vector<std::string> Calls;
    bool PressOK = true;
};

// A new class on a table of a SQLite database, loaded in the class editor
// and showing its Fields/Properties tab.
struct DatabaseEditor {
    explicit DatabaseEditor(const std::string& schema, const std::string& table,
                            const std::string& parent = {}) {
        context.Project = std::make_shared<MOXProject>();
        context.Classes = std::make_shared<JOVClasses>(context);
        connection.Open(database.ConnectionString());
        // Splits the schema at each ';' and runs the pieces one by one: "A;B" runs "A" then "B".
        // With no ';' left, substr takes the rest and start jumps to the end, so a trailing ';'
        // adds no empty statement.
        for (std::size_t start = 0; start < schema.size();) {
            const std::size_t end = schema.find(';', start);
            connection.Connection().Execute(schema.substr(start, end - start));
            start = end == std::string::npos ? schema.size() : end + 1;
        }
        // Set before any tool runs, so every field dialog the tools open is recorded by this
        // dialog.
        editor.Editors.FieldProperties = &dialog;
        editor.TableName = table;
        editor.ParentClassName = parent;
    }

    bool Load() {
        const bool loaded = editor.Form_Load();
        // The tab is switched whether or not Form_Load succeeded; the caller only sees Form_Load's
        // result.
        editor.SetTab(2);
        return loaded;
    }

    // Matches on the row's Text, not its Key. The pointer points into Rows, and a refill of the
    // list can invalidate it, so tests look a row up again after each tool.
    ListRow* FieldRow(const std::string& fieldName) {
        auto& rows = editor.Controls.lstProperties.Rows;
        const auto found = std::ranges::find(rows, fieldName, &ListRow::Text);
        return found == rows.end() ? nullptr : &*found;
    }

    std::vector<std::string> Selected(const ListState& list) const {
        std::vector<std::string> keys;
        for (const ListRow& row : list.Rows) {
            if (row.Selected) {
                keys.push_back(row.Key);
            }
        }
        return keys;
    }

    // Declared in this order because each member is built from the ones above it: the context from
    // ui, the connection from the context, and the editor from both.
    TestDatabases::SqliteDatabase database;
    RecordingUserInterface ui;
    ProgramContext context{ui};
    DataSourceConnection connection{context};
    FieldDialog dialog;
    frmAddEditClass editor{context, connection};
};

TEST(FieldProperties, OKRefillsTheListsAndReselectsTheField) {
    DatabaseEditor e("CREATE TABLE Staff (StaffID INTEGER PRIMARY KEY, FullName TEXT, DeptID INTEGER)",
                     "Staff");
    ASSERT_TRUE(e.Load());
    e.FieldRow("FullName")->Selected = true;

    // OK clears AddToClass. So afterwards the FullName row must be unticked, and the tool must
    // have refilled the lists, selected FullName again, scrolled to it and focused the field list.
    e.editor.actBar_Click("FieldProperties");

    EXPECT_THAT(e.dialog.Calls, ElementsAre("FullName"));
    EXPECT_FALSE(e.FieldRow("FullName")->Checked);
    EXPECT_THAT(e.Selected(e.editor.Controls.lstProperties), ElementsAre("FullName"));
    EXPECT_EQ(e.editor.Controls.lstProperties.ScrolledTo, "FullName");
    EXPECT_EQ(e.editor.Controls.Focus, "lstProperties");
    EXPECT_TRUE(e.editor.ClassChanged());
}

// The owning field's dialog opens on its lookup settings; after Cancel
// nothing is rebuilt but the lookup row is selected again.
TEST(EditPlusProperty, ALookupRowOpensItsFieldsDialog) {
    DatabaseEditor e("CREATE TABLE Staff (StaffID INTEGER PRIMARY KEY, FullName TEXT, DeptID INTEGER)",
                     "Staff");
    ASSERT_TRUE(e.Load());
    // Gives DeptID a lookup table and a DeptName lookup field, then redisplays the additional
    // properties so lstPlusProperties gains a DeptName row belonging to DeptID.
    const auto dept = e.editor.CurrentClass->MOXProperties()->Item("DeptID");
    dept->LookupTable = "Departments";
    dept->MOXLookupFields()->Add("Name", "String", "DeptName", "DeptName");
    e.editor.DisplayPlusProperties("");
    e.editor.Controls.lstPlusProperties.Find("DeptName")->Selected = true;
    e.FieldRow("FullName")->Selected = true;
    // Cancel: FullName stays ticked, yet its selection in the field list is cleared and DeptName
    // is selected again.
    e.dialog.PressOK = false;

    e.editor.actBar_Click("EditPlusProperty");

    EXPECT_THAT(e.dialog.Calls, ElementsAre("DeptID lookups"));
    EXPECT_TRUE(e.Selected(e.editor.Controls.lstProperties).empty());
    EXPECT_THAT(e.Selected(e.editor.Controls.lstPlusProperties), ElementsAre("DeptName"));
    EXPECT_EQ(e.editor.Controls.Focus, "lstPlusProperties");
    EXPECT_TRUE(e.FieldRow("FullName")->Checked);
    EXPECT_TRUE(e.editor.ClassChanged());
}

TEST(GetNewFields, AddsTheFieldsAddedToTheTable) {
    DatabaseEditor e("CREATE TABLE Staff (StaffID INTEGER PRIMARY KEY, FullName TEXT)", "Staff");
    ASSERT_TRUE(e.Load());
    // The column is added after Load, so only GetNewFields can bring Phone into the class and the
    // field list.
    e.connection.Connection().Execute("ALTER TABLE Staff ADD COLUMN Phone TEXT");

    e.editor.actBar_Click("GetNewFields");

    ASSERT_NE(e.FieldRow("Phone"), nullptr);
    EXPECT_TRUE(e.editor.CurrentClass->MOXProperties()->Item("Phone"));
    EXPECT_TRUE(e.editor.ClassChanged());
}

// Keys by hand: one key "0" of the selected fields in list order, typed by
// their properties; the field list shows them as key fields.
TEST(SetAsPrimaryKey, ThreeSelectedFieldsMakeOneKeyInListOrder) {
    DatabaseEditor e("CREATE TABLE People (First TEXT, Age INTEGER, Born DATE, Note TEXT)", "People");
    ASSERT_TRUE(e.Load());
    e.editor.SetKeysManually = true;
    e.ui.Boxes.clear(); // the load's warnings about a class without keys
    // Note is left unselected so the test can see that only the chosen fields get the key icon.
    for (const char* field : {"First", "Age", "Born"}) {
        e.FieldRow(field)->Selected = true;
    }

    e.editor.actBar_Click("SetAsPrimaryKey");

    EXPECT_TRUE(e.ui.Boxes.empty());
    const auto keys = e.editor.CurrentClass->MOXKeys();
    ASSERT_EQ(keys->Count(), 1);
    const auto key = keys->Item("0");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->KeyType, 0);
    std::vector<std::string> columns;
    for (const auto& column : *key->MOXColumns()) {
        columns.push_back(column->ColumnName + "/" + column->ColumnDataType);
    }
    const auto type = [&](const char* name) {
        return e.editor.CurrentClass->MOXProperties()->Item(name)->DataType;
    };
    EXPECT_THAT(columns, ElementsAre("First/" + type("First"), "Age/" + type("Age"), "Born/" + type("Born")));
    EXPECT_EQ(e.FieldRow("Age")->Icon, "FieldKey");
    EXPECT_EQ(e.FieldRow("Note")->Icon, "Field");
    EXPECT_EQ(e.editor.Controls.Focus, "lstProperties");
    EXPECT_TRUE(e.editor.ClassChanged());
}

// A deleted relationship comes back from the data source, its row tagged
// with its key name, and OK is enabled again.
TEST(GetNewRelationships, ReadsTheForeignKeysToTheParentAgain) {
    // Two statements joined by ';' exercise the schema split. The parent class Customer is
    // registered before Load so that the foreign key from Orders to Customers is read as a
    // relationship.
    DatabaseEditor e("CREATE TABLE Customers (CustomerID INTEGER PRIMARY KEY, Name TEXT);"
                     "CREATE TABLE Orders (OrderID INTEGER PRIMARY KEY, "
                     "CustomerID INTEGER REFERENCES Customers(CustomerID))",
                     "Orders", "Customer");
    auto parent = std::make_shared<JOVClass>(e.context);
    parent->ClassName = "Customer";
    parent->TableName = "Customers";
    e.context.Classes->AddExisting(parent, "Customer");
    ASSERT_TRUE(e.Load());
    ASSERT_EQ(e.editor.Controls.lstJoins.Rows.size(), 1U);
    // The key name is taken from the row's Tag before deleting, to check that GetNewRelationships
    // brings back the same name.
    const std::string keyName = e.editor.Controls.lstJoins.Rows[0].Tag;
    e.editor.Controls.lstJoins.Rows[0].Selected = true;
    e.ui.Answers = {MsgResult::OK};
    e.editor.actBar_Click("DeleteRelationship");
    ASSERT_TRUE(e.editor.Controls.lstJoins.Rows.empty());
    EXPECT_FALSE(e.editor.Controls.cmdOK.Enabled);

    e.editor.actBar_Click("GetNewRelationships");

    ASSERT_EQ(e.editor.Controls.lstJoins.Rows.size(), 1U);
    EXPECT_EQ(e.editor.Controls.lstJoins.Rows[0].Tag, keyName);
    EXPECT_TRUE(e.editor.CurrentClass->MOXRelationships()->Item(keyName));
    EXPECT_TRUE(e.editor.Controls.cmdOK.Enabled);
}

} // namespace
