/*
 * Tests the class editor's logic without windows: the Editor fixture pairs a
 * RecordingUserInterface with a context holding a fresh project and class list, a closed
 * connection and a new empty class. Tests drive the editor through its control setters (SetText,
 * SetValue, SetTab, GotFocus) and its display routines, then read back the recorded control state,
 * the class's member lists and the message boxes shown. Covered are the names derived from a table
 * on load, error handling in Form_Load, ArgumentText, the rule that enables OK, the name boxes,
 * tab switching, the collection check box and the property and method lists.
 */
#include "frmAddEditClass.h"
#include "ArgumentText.h"
#include "DataSourceConnection.h"
#include "JOVArguments.h"
#include "JOVClasses.h"
#include "MOXProject.h"
#include "RecordingUserInterface.h"
#include "TestDatabases.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using testing::ElementsAre;

// A class editor on a closed connection: nothing here reads the data
// source, and the class under edit is built by the test.
struct Editor {
    Editor() {
        context.Project = std::make_shared<MOXProject>();
        context.Classes = std::make_shared<JOVClasses>(context);
        editor.CurrentClass = std::make_shared<JOVClass>(context);
    }

    // Dereferences CurrentClass, so it must not be called after a test sets that pointer to null.
    JOVClass& Class() const { return *editor.CurrentClass; }

    // Counts the recorded boxes whose Title equals title, by projecting each box to its title.
    int BoxesTitled(const std::string& title) const {
        return static_cast<int>(
            std::ranges::count(ui.Boxes, title, [](const MessageBoxRequest& box) { return box.Title; }));
    }

    // Declaration order is construction order: ui must exist before the context that refers to it,
    // and the context before the connection and editor.
    RecordingUserInterface ui;
    ProgramContext context{ui};
    DataSourceConnection connection{context};
    frmAddEditClass editor{context, connection};
};

// ---- Names of a new class ------------------------------------------------

struct NamesCase {
    std::string Table;
    std::string ClassName;
    std::string CollectionName;
    int InvalidNameBoxes;
    bool OKEnabled;
};

void PrintTo(const NamesCase& c, std::ostream* out) {
    *out << c.Table;
}

class NewClassNames : public testing::TestWithParam<NamesCase> {};

// A table dropped on the Parent/Children node names the class and its
// collection; a name that needs cleaning shows its box once per name.
TEST_P(NewClassNames, ComeFromTheCleanedTableName) {
    const NamesCase& c = GetParam();
    TestDatabases::SqliteDatabase database;
    Editor e;
    // Only this test opens a data source, so Form_Load can read the new table's columns.
    e.connection.Open(database.ConnectionString());
    std::string quoted = c.Table;
    // The table name is quoted so names with blanks, leading digits or symbols, such as "Order
    // Details", "2000Sales" or "###", still make a valid table.
    e.connection.Connection().Execute("CREATE TABLE \"" + c.Table + "\" (ID INTEGER PRIMARY KEY)");
    e.editor.FormMode = 0;
    e.editor.TableName = c.Table;
    // FormMode 0 loads the editor for a new class, which takes its names from TableName.
    ASSERT_TRUE(e.editor.Form_Load());
    EXPECT_EQ(e.Class().ClassName, c.ClassName);
    EXPECT_EQ(e.Class().CollectionName, c.CollectionName);
    EXPECT_EQ(e.editor.Controls.txtClassName.Text, c.ClassName);
    EXPECT_EQ(e.editor.Controls.txtCollectionName.Text, c.CollectionName);
    // Each name that needs cleaning shows one box, so the class name and the collection name can
    // add up to two.
    EXPECT_EQ(e.BoxesTitled("Invalid Name Detected"), c.InvalidNameBoxes);
    EXPECT_EQ(e.editor.Controls.cmdOK.Enabled, c.OKEnabled);
}

// E.g. "Order Details" loses its blank and trailing s, giving "OrderDetail" and "OrderDetails"
// with two boxes; "###" cleans to an empty class name, so the collection is just "s" and OK stays
// disabled.
INSTANTIATE_TEST_SUITE_P(Tables, NewClassNames,
                         testing::Values(NamesCase{"Customers", "Customer", "Customers", 0, true},
                                         NamesCase{"Customer", "Customer", "Customers", 0, true},
                                         NamesCase{"Categories", "Category", "Categories", 0, true},
                                         NamesCase{"Address", "Address", "Addresses", 0, true},
                                         NamesCase{"Company", "Company", "Companies", 0, true},
                                         NamesCase{"Order Details", "OrderDetail", "OrderDetails", 2, true},
                                         NamesCase{"tbl_Order", "tblOrder", "tblOrders", 0, true},
                                         NamesCase{"2000Sales", "A2000Sale", "A2000Sales", 2, true},
                                         NamesCase{"_2000", "2000", "2000s", 0, true},
                                         NamesCase{"###", "", "s", 2, false},
                                         NamesCase{"Status", "Statu", "Status", 0, true},
                                         NamesCase{"type", "atype", "atypes", 2, true},
                                         NamesCase{"debug", "adebug", "adebugs", 2, true},
                                         NamesCase{"events", "aevent", "events", 1, true},
                                         NamesCase{"_type", "atype", "types", 1, true},
                                         NamesCase{"a", "a", "aas", 1, true}));

// An error that escapes the load is reported once and ends the dialog; the
// pointer returns to the default.
TEST(Form_Load, ReportsAnEscapingErrorOnceAndEndsTheDialog) {
    // The same failure is checked once with a class whose method cannot be loaded and once with no
    // class at all.
    for (const bool withClass : {true, false}) {
        Editor e;
        e.editor.FormMode = 1;
        if (withClass) {
            auto broken =
                e.Class().MOXMethods()->Add("Totals", false, nullptr, "", "Public", false, "Totals");
            broken->MethodIsSP = true; // without its stored procedure
        } else {
            e.editor.CurrentClass = nullptr;
        }
        int closes = 0;
        // Counts how often the dialog ends, which must be exactly once.
        e.editor.OnUnload = [&closes] { ++closes; };
        EXPECT_FALSE(e.editor.Form_Load());
        ASSERT_EQ(e.ui.Boxes.size(), 1U);
        // The report starts with the class and routine lines separated by CR LF.
        EXPECT_THAT(e.ui.Boxes[0].Text,
                    testing::StartsWith("Class Name: frmAddEditClass\r\nRoutine: Form_Load\r\n"));
        EXPECT_THAT(e.ui.Boxes[0].Text, testing::HasSubstr("Last Error Number: 91."));
        EXPECT_EQ(e.ui.Boxes[0].Icon, MsgIcon::Exclamation);
        EXPECT_TRUE(e.editor.Unloaded());
        EXPECT_EQ(closes, 1);
        ASSERT_FALSE(e.ui.Pointers.empty());
        // However the load ends, the last pointer shown must be the default one.
        EXPECT_EQ(e.ui.Pointers.back(), MousePointer::Default);
    }
}

// ---- Argument texts -------------------------------------------------------

std::shared_ptr<MOXParameter> Argument(const std::string& name, const std::string& type, std::int16_t index) {
    // Builds a bare argument of the given name, type and position; mode flags default and are set
    // by each case.
    auto argument = std::make_shared<MOXParameter>();
    argument->VariableName = name;
    argument->ParameterDataType = type;
    argument->Index = index;
    return argument;
}

TEST(ArgumentText, WritesEachArgumentByIndexWithItsModeAndDefault) {
    struct Case {
        std::function<void(JOVArguments&)> Fill;
        std::string Text;
    };
    // The first case is an empty list, which must give an empty string.
    const std::vector<Case> cases{
        {[](JOVArguments&) {}, ""},
        {[](JOVArguments& a) {
             auto id = Argument("aCustomerID", "Long", 1);
             id->ByValIndicator = true;
             a.AddExisting(id, "aCustomerID");
         },
         "ByVal aCustomerID as Long"},
        {[](JOVArguments& a) {
             auto where = Argument("SQLWhereClause", "String", 1);
             where->OptionalIndicator = true;
             where->DefaultValue = "\"\"";
             a.AddExisting(where, "SQLWhereClause");
         },
         "Optional ByRef SQLWhereClause as String=\"\""},
        {[](JOVArguments& a) {
             auto values = Argument("Values", "Variant", 1);
             values->IsArray = true;
             a.AddExisting(values, "Values");
         },
         "ByRef Values() as Variant"},
        // Shown by Index, not by list order; an Index beyond the count is left out.
        {[](JOVArguments& a) {
             a.AddExisting(Argument("Second", "Long", 2), "Second");
             a.AddExisting(Argument("First", "String", 1), "First");
             a.AddExisting(Argument("Lost", "Date", 7), "Lost");
         },
         "ByRef First as String, ByRef Second as Long"},
        // Two of one Index both show, in list order.
        {[](JOVArguments& a) {
             a.AddExisting(Argument("A", "Long", 1), "A");
             a.AddExisting(Argument("B", "Long", 1), "B");
         },
         "ByRef A as Long, ByRef B as Long"},
    };
    // Each case fills a fresh argument list, so no case sees another's arguments.
    for (const Case& c : cases) {
        JOVArguments arguments;
        c.Fill(arguments);
        EXPECT_EQ(ArgumentText(arguments), c.Text);
    }
}

// ---- The OK rule ------------------------------------------------------------

struct OkCase {
    std::string ClassName;
    std::string CollectionName;
    bool RelationshipTab;
    int Joins;
    int Collection;
    bool Enabled;
};

// The cases show the rule: a class name (blanks count); when the collection is ticked, a
// collection name that differs from the class name with letter case significant; and, when the
// relationship tab is visible, at least one join row.
TEST(UpdateOkEnabled, HoldsExactlyWhenAllFourConditionsHold) {
    const std::vector<OkCase> cases{
        {"Order", "Orders", false, 0, 1, true},
        {"", "s", false, 0, 1, false},            // no class name
        {" ", "s", false, 0, 1, true},            // blanks count as text
        {"Status", "Status", false, 0, 1, false}, // the same text
        {"Order", "ORDER", false, 0, 1, true},    // differs in letter case only
        {"Order", "Orders", true, 0, 1, false},   // a child without relationship
        {"Order", "Orders", true, 1, 1, true},    //
        {"Order", "", false, 0, 1, false},        // a collection without name
        {"Order", "", false, 0, 0, true},         // no collection
        {"Order", "", true, 0, 0, false},         //
    };
    for (const OkCase& c : cases) {
        Editor e;
        // The class gets a parent, so the relationship-tab condition applies to it.
        e.Class().ParentClassName = "Customer";
        ClassEditorControls& controls = e.editor.Controls;
        controls.Tabs[1].Visible = c.RelationshipTab;
        controls.lstJoins.Rows.resize(static_cast<std::size_t>(c.Joins));
        e.editor.SetValue(controls.chkGenerateCollection, c.Collection);
        // The class name is set before the collection name because setting it refills the
        // collection box with its plural.
        e.editor.SetText(controls.txtClassName, c.ClassName);
        // Writing a different text first makes the final SetText a real change, so its handler
        // runs; e.g. class "Order" has already filled "Orders", and setting "Orders" again would
        // run nothing.
        e.editor.SetText(controls.txtCollectionName, c.CollectionName + "x");
        e.editor.SetText(controls.txtCollectionName, c.CollectionName);
        EXPECT_EQ(controls.cmdOK.Enabled, c.Enabled) << "\"" << c.ClassName << "\" \"" << c.CollectionName
                                                     << "\" " << c.RelationshipTab << c.Joins << c.Collection;
    }
}

// ---- The name boxes -----------------------------------------------------

TEST(NameBoxes, TheClassNameFillsTheCollectionAndTheReturnTypesOfCloneAndRetrieveList) {
    Editor e;
    e.Class().MOXMethods()->Add("Clone", true, nullptr, "Customer", "Public", false, "Clone");
    e.Class().MOXMethods()->Add("RetrieveList", true, nullptr, "Customers", "Public", false, "RetrieveList");
    ClassEditorControls& controls = e.editor.Controls;
    // Text typed in the collection box is overwritten once the class name changes.
    e.editor.SetText(controls.txtCollectionName, "Typed");
    e.editor.SetText(controls.txtClassName, "Order");
    EXPECT_EQ(controls.txtCollectionName.Text, "Orders");
    EXPECT_EQ(e.Class().MOXMethods()->Item("Clone")->ReturnDataType, "Order");
    EXPECT_EQ(e.Class().MOXMethods()->Item("RetrieveList")->ReturnDataType, "Orders");
    // Row 1 is RetrieveList, whose return type is shown as the new collection name.
    EXPECT_THAT(controls.lstMethods.Rows[1].SubItems, ElementsAre("Orders", ""));
    EXPECT_TRUE(e.editor.ClassChanged());
    // The box's own text set again changes nothing and runs nothing.
    e.Class().MOXMethods()->Item("Clone")->ReturnDataType = "Kept";
    // Repeating the box's current text runs no handler, so the changed return type stays.
    e.editor.SetText(controls.txtClassName, "Order");
    EXPECT_EQ(e.Class().MOXMethods()->Item("Clone")->ReturnDataType, "Kept");
}

// A name whose plural is itself leaves both boxes equal: OK stays disabled
// until the collection name is changed.
TEST(NameBoxes, ANameThatIsItsOwnPluralDisablesOK) {
    Editor e;
    ClassEditorControls& controls = e.editor.Controls;
    // With the relationship tab hidden only the name rule decides OK.
    controls.Tabs[1].Visible = false;
    e.editor.SetText(controls.txtClassName, "Status");
    EXPECT_EQ(controls.txtCollectionName.Text, "Status");
    EXPECT_FALSE(controls.cmdOK.Enabled);
    e.editor.SetText(controls.txtCollectionName, "Statuses");
    EXPECT_TRUE(controls.cmdOK.Enabled);
}

TEST(NameBoxes, FocusShowsTheHelpOfTheCollectionControls) {
    Editor e;
    ClassEditorControls& controls = e.editor.Controls;
    // The steps run in order: lstMethods is expected to show the help left by the step before it,
    // and txtClassName clears the help.
    const std::vector<std::pair<std::string, std::string>> focus{
        {"txtCollectionName", "This is the object name of the Class Collection."},
        {"chkNewKey", controls.chkNewKey.Tag},
        {"txtClassName", ""},
        {"chkIncludeAddExisting", controls.chkIncludeAddExisting.Tag},
        {"lstMethods", controls.chkIncludeAddExisting.Tag}, // keeps the text
        {"chkGenerateCollection", "Click this to create a collection based on the structure of this class."},
    };
    for (const auto& [control, help] : focus) {
        e.editor.GotFocus(control);
        EXPECT_EQ(controls.lblHelp.Caption, help) << control;
    }
}

// ---- Tabs -------------------------------------------------------------------

TEST(tabMain, EnablesTheNewTabsControlsAndMovesTheFocus) {
    Editor e;
    ClassEditorControls& c = e.editor.Controls;
    const std::vector<std::string> focus{"txtClassName", "lstJoins", "lstProperties", "lstMethods",
                                         "lstEvents"};
    // Visiting tab 0 last checks that the first tab is enabled again after the others.
    for (int tab : {1, 2, 3, 4, 0}) {
        e.editor.SetTab(tab);
        EXPECT_EQ(c.Focus, focus[static_cast<std::size_t>(tab)]);
        EXPECT_THAT((std::vector<bool>{c.fraTable.Enabled, c.fraClass.Enabled, c.fraRelationship.Enabled,
                                       c.fraProperties.Enabled, c.lstMethods.Enabled, c.lstEvents.Enabled}),
                    ElementsAre(tab == 0, tab == 0, tab == 1, tab == 2, tab == 3, tab == 4));
    }
    const int moves = c.FocusMoves;
    // A tab number past the five disables the table, class, properties and methods controls but
    // moves no focus.
    e.editor.SetTab(5);
    EXPECT_FALSE(c.fraTable.Enabled || c.fraClass.Enabled || c.fraProperties.Enabled || c.lstMethods.Enabled);
    EXPECT_EQ(c.FocusMoves, moves);
}

// A control that cannot take the focus leaves it where it was; the other
// steps still run.
TEST(tabMain, IgnoresAFocusThatCannotMove) {
    Editor e;
    ClassEditorControls& c = e.editor.Controls;
    // A hidden list cannot take the focus.
    c.lstProperties.Visible = false;
    e.editor.SetTab(3);
    // Switching to tab 2 cannot focus lstProperties, so the focus stays on lstMethods from tab 3
    // while the frames still switch.
    e.editor.SetTab(2);
    EXPECT_EQ(c.Focus, "lstMethods");
    EXPECT_TRUE(c.fraProperties.Enabled);
    EXPECT_FALSE(c.lstMethods.Enabled);
}

// ---- The collection box ---------------------------------------------------

struct CollectionCase {
    std::string Parent;
    bool HasRetrieveList;
    MsgResult Answer;
    int Value;             // the box afterwards
    bool RetrieveListKept; // the method afterwards
    bool AddExistingEnabled;
};

TEST(chkGenerateCollection, UntickingAsksForRetrieveListAndEnablesTheCollectionControls) {
    // Only a root class gets RetrieveList when ticked, so only it asks "Confirm Change" on
    // unticking; Cancel keeps the box ticked and the method, and OK removes both the method and
    // its member name.
    const std::vector<CollectionCase> cases{
        {"", true, MsgResult::OK, 0, false, false},
        {"", true, MsgResult::Cancel, 1, true, false},
        {"Customer", false, MsgResult::OK, 0, false, false},
        {"n/a", false, MsgResult::OK, 0, false, false},
    };
    for (const CollectionCase& c : cases) {
        Editor e;
        ClassEditorControls& controls = e.editor.Controls;
        e.Class().ParentClassName = c.Parent;
        e.Class().CollectionName = "Orders";
        controls.txtCollectionName.Text = "Orders";
        // Ticking first creates the state that unticking then undoes.
        e.editor.SetValue(controls.chkGenerateCollection, 1);
        ASSERT_EQ(e.Class().MOXMethods()->Item("RetrieveList") != nullptr, c.HasRetrieveList) << c.Parent;
        // Add Existing is enabled only for a class with a parent, "n/a" included.
        EXPECT_EQ(controls.chkIncludeAddExisting.Enabled, !c.Parent.empty());
        // The queued answer is used by the confirmation box if one is shown.
        e.ui.Answers.push_back(c.Answer);
        e.editor.SetValue(controls.chkGenerateCollection, 0);
        EXPECT_EQ(e.BoxesTitled("Confirm Change"), c.HasRetrieveList ? 1 : 0) << c.Parent;
        EXPECT_EQ(controls.chkGenerateCollection.Value, c.Value) << c.Parent;
        EXPECT_EQ(e.Class().MOXMethods()->Item("RetrieveList") != nullptr, c.RetrieveListKept) << c.Parent;
        EXPECT_EQ(e.Class().MOXMembers()->Item("RetrieveList") != nullptr, c.RetrieveListKept) << c.Parent;
        EXPECT_EQ(controls.txtCollectionName.Enabled, c.Value == 1) << c.Parent;
        EXPECT_EQ(controls.txtCollectionName.Locked, c.Value == 0) << c.Parent;
        EXPECT_EQ(controls.chkNewKey.Enabled, c.Value == 1) << c.Parent;
        EXPECT_EQ(controls.chkIncludeAddExisting.Enabled,
                  c.AddExistingEnabled || (c.Value == 1 && !c.Parent.empty()));
        EXPECT_FALSE(e.Class().CreateCollection) << "the box does not write the class";
    }
}

TEST(chkGenerateCollection, TickingARootClassAddsRetrieveListReturningTheCollectionName) {
    Editor e;
    e.Class().CollectionName = "Orders";
    e.editor.SetValue(e.editor.Controls.chkGenerateCollection, 1);
    // The method added on ticking is a plus method returning the collection name and is also
    // registered as a member.
    const auto method = e.Class().MOXMethods()->Item("RetrieveList");
    ASSERT_NE(method, nullptr);
    EXPECT_TRUE(method->PlusMethod);
    EXPECT_EQ(method->ReturnDataType, "Orders");
    EXPECT_EQ(method->Scope, "Public");
    EXPECT_NE(e.Class().MOXMembers()->Item("RetrieveList"), nullptr);
    EXPECT_EQ(e.editor.Controls.lstMethods.Rows.size(), 1U);
}

// ---- The additional properties --------------------------------------------

std::shared_ptr<MOXProperty> Additional(const std::string& name, bool get, bool let) {
    // Builds a public String property with the given Get and Let/Set flags.
    auto property = std::make_shared<MOXProperty>();
    property->PropertyName = name;
    property->Scope = "Public";
    property->DataType = "String";
    property->PropertyGet = get;
    property->PropertyLetSet = let;
    return property;
}

TEST(DisplayPlusProperties, ShowsScopeAndAccessWithTheTrailingBlank) {
    Editor e;
    for (const auto& [name, get, let] :
         std::vector<std::tuple<std::string, bool, bool>>{{"Both", true, true},
                                                          {"GetOnly", true, false},
                                                          {"LetOnly", false, true},
                                                          {"Neither", false, false}}) {
        e.Class().MOXProperties()->AddExisting(Additional(name, get, let), name);
    }
    auto plus = Additional("Modified", false, false);
    plus->PlusProperty = true;
    e.Class().MOXProperties()->AddExisting(plus, "Modified");
    e.editor.DisplayPlusProperties("");
    std::vector<std::string> scopes;
    for (const ListRow& row : e.editor.Controls.lstPlusProperties.Rows) {
        scopes.push_back(row.SubItems.at(0));
    }
    // The scope column appends " Get" and " Let/Set" as flagged, so a property with neither shows
    // "Public " with its trailing blank; the plus property shows "Public Get/Let" although both
    // its flags are false.
    EXPECT_THAT(scopes, ElementsAre("Public Get Let/Set", "Public Get", "Public Let/Set", "Public ",
                                    "Public Get/Let"));
}

// A property whose lookup table is gone loses its lookup fields, and their
// names are free for new members again.
TEST(DisplayPlusProperties, ClearsLookupFieldsWithoutALookupTableAndFreesTheirNames) {
    Editor e;
    auto field = std::make_shared<MOXProperty>();
    field->PropertyName = field->FieldName = "ShipVia";
    field->DataType = "Long";
    field->MOXLookupFields()->Add("CompanyName", "String", "ShipperName", "ShipperName");
    e.Class().MOXProperties()->AddExisting(field, "ShipVia");
    // The lookup field's name is taken in the member names as well.
    e.Class().MOXMembers()->Add("ShipperName", "ShipperName");

    field->LookupTable = "Shippers";
    e.editor.DisplayPlusProperties("");
    ASSERT_EQ(e.editor.Controls.lstPlusProperties.Rows.size(), 1U);
    const ListRow& row = e.editor.Controls.lstPlusProperties.Rows[0];
    // Each lookup field shows as a read-only row keyed by its own name, typed as the key field and
    // tagged with its property.
    EXPECT_THAT((std::vector<std::string>{row.Key, row.SubItems[0], row.SubItems[1], row.Icon, row.Tag}),
                ElementsAre("ShipperName", "Public Get", "Long", "Lookup", "Lookup:ShipVia"));

    field->LookupTable.clear();
    e.editor.DisplayPlusProperties("");
    EXPECT_TRUE(e.editor.Controls.lstPlusProperties.Rows.empty());
    EXPECT_EQ(field->MOXLookupFields()->Count(), 0);
    // Adding the name again succeeds only because the redisplay freed it.
    EXPECT_NE(e.Class().MOXMembers()->Add("ShipperName", "ShipperName"), nullptr);
}

// ---- Method and event lists -----------------------------------------------

TEST(DisplayMethods, KeepsTheSelectedRowAndShowsAProceduresMethodName) {
    Editor e;
    e.Class().MOXMethods()->Add("Clear", true, nullptr, "", "Public", false, "Clear");
    // The procedure's method is keyed by its own name but shown under the stored procedure's
    // method name.
    auto sp =
        e.Class().MOXMethods()->Add("usp_Totals", false, nullptr, "Boolean", "Public", false, "usp_Totals");
    sp->MethodIsSP = true;
    sp->StoredProcedure = std::make_shared<SP>();
    sp->StoredProcedure->SPMethodName = "Totals";
    e.Class().MOXMethods()->Add("Ship", false, nullptr, "", "Public", false, "Ship");
    ListState& list = e.editor.Controls.lstMethods;
    e.editor.DisplayMethods();
    // Icons distinguish a built-in method, a stored-procedure method and an ordinary one.
    EXPECT_THAT((std::vector<std::string>{list.Rows[0].Icon, list.Rows[1].Icon, list.Rows[2].Icon}),
                ElementsAre("MethodPlus", "SP", "Method"));
    EXPECT_EQ(list.Rows[1].Key, "usp_Totals");
    EXPECT_EQ(list.Rows[1].Text, "Totals");

    // With two rows selected, the redisplay keeps only the first one selected and scrolls to it.
    list.Rows[0].Selected = list.Rows[2].Selected = true;
    e.editor.DisplayMethods();
    EXPECT_THAT((std::vector<bool>{list.Rows[0].Selected, list.Rows[1].Selected, list.Rows[2].Selected}),
                ElementsAre(true, false, false));
    EXPECT_EQ(list.ScrolledTo, "Clear");

    // When the selected method is removed, the next display selects no row.
    e.Class().MOXMethods()->Remove("Clear");
    e.editor.DisplayMethods();
    EXPECT_TRUE(std::ranges::none_of(list.Rows, &ListRow::Selected));
}

} // namespace
