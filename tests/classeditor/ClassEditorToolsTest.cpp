/*
 * Tests the class editor's toolbar tools with no database, through the Tools fixture. Each test
 * builds a fresh Tools and gives its class keys, properties, methods and events. It calls the
 * matching Display method so the lists hold rows, selects rows, and queues message-box answers or
 * scripted dialog answers. It then calls actBar_Click with a tool's name. The checks cover the
 * message boxes' texts, titles, buttons and order, what is left in the class's collections and
 * MOXMembers, the keys shown in the lists, the focus, and whether ClassChanged is set.
 */
#include "JOVArguments.h"
#include "JOVClasses.h"
#include "MOXProject.h"
#include "ToolsUnderTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

// Registers a new class with the given name and parent in the project, under its own name, and
// returns it so a test can add methods to it.
std::shared_ptr<JOVClass> AddProjectClass(ProgramContext& context, const std::string& name,
                                          const std::string& parent) {
    auto added = std::make_shared<JOVClass>(context);
    added->ClassName = name;
    added->ParentClassName = parent;
    context.Classes->AddExisting(added, name);
    return added;
}

// ---- DeleteMethod ----------------------------------------------------------

struct DeleteMethodCase {
    std::string Name;
    std::vector<std::string> Methods; // built in, except "Recalc"
    std::vector<std::string> Events;
    std::string Table;
    std::string Parent;    // a project class with the built-in Retrieve
    bool Subclass = false; // a project class names Employee as its parent
    std::vector<std::string> Selected;
    // Answers given to the message boxes, consumed in the order the boxes appear.
    std::vector<MsgResult> Answers;
    // Titles of every box expected, in the order shown; a case with fewer titles than answers
    // leaves answers unused.
    std::vector<std::string> Titles;
    // Expected names in class order, which the method list must also show in the same order.
    std::vector<std::string> MethodsLeft;
    std::vector<std::string> EventsLeft;
};

// Lets gtest print a failing case by its name rather than by its contents.
void PrintTo(const DeleteMethodCase& c, std::ostream* out) {
    *out << c.Name;
}

class DeleteMethod : public testing::TestWithParam<DeleteMethodCase> {};

// The boxes come in order; what was confirmed goes with its dependent event
// and member names, and both lists show what is left.
TEST_P(DeleteMethod, AsksAndRemovesByTheDependencyRules) {
    const DeleteMethodCase& c = GetParam();
    Tools t;
    t.under.SetTable(c.Table);
    if (!c.Parent.empty()) {
        // The parent gets a built-in Retrieve, which the ChildOfAParentWithRetrieve case expects
        // to block deleting Retrieve from this class.
        t.Class().ParentClassName = c.Parent;
        AddProjectClass(t.context(), c.Parent, "")
            ->MOXMethods()
            ->Add("Retrieve", true, nullptr, "", "Public", false, "Retrieve");
    }
    if (c.Subclass) {
        AddProjectClass(t.context(), "Child", "Employee");
    }
    // Recalc is the only name added as a user method; every other name is added as built in.
    for (const std::string& name : c.Methods) {
        if (name == "Recalc") {
            t.under.AddUserMethod(name);
        } else {
            t.AddBuiltInMethod(name);
        }
    }
    for (const std::string& name : c.Events) {
        t.AddEvent(name);
    }
    // Both lists are displayed before the selection, so the rows to select exist.
    t.editor.DisplayMethods();
    t.editor.DisplayEvents();
    t.Select(t.editor.Controls.lstMethods, c.Selected);
    t.under.ui.Answers.assign(c.Answers.begin(), c.Answers.end());

    t.editor.actBar_Click("DeleteMethod");

    // Titles() lists every box shown, so comparing the whole array checks that no box was skipped
    // or added.
    EXPECT_THAT(t.Titles(), ElementsAreArray(c.Titles));
    EXPECT_THAT(MethodNames(t.Class()), ElementsAreArray(c.MethodsLeft));
    EXPECT_THAT(EventNames(t.Class()), ElementsAreArray(c.EventsLeft));
    EXPECT_THAT(Tools::Keys(t.editor.Controls.lstMethods), ElementsAreArray(c.MethodsLeft));
    EXPECT_THAT(Tools::Keys(t.editor.Controls.lstEvents), ElementsAreArray(c.EventsLeft));
    // A selected method still has its member name exactly when it survived, so a deletion must
    // take the member name with it.
    for (const std::string& name : c.Selected) {
        const bool left = std::ranges::find(c.MethodsLeft, name) != c.MethodsLeft.end();
        EXPECT_EQ(t.Class().MOXMembers()->Item(name) != nullptr, left) << name;
    }
    EXPECT_EQ(t.editor.Controls.Focus, "lstMethods");
}

constexpr MsgResult OK = MsgResult::OK;
constexpr MsgResult Cancel = MsgResult::Cancel;

// With Retrieve listed before Clear, both are confirmed and RecordRetrieved goes with Retrieve;
// with Clear first, the refusal box ends the action and nothing is removed. Add takes RecordAdded
// and leaves ErrorOccurred. OK, Cancel, OK deletes Add and Recalc and keeps only Update with
// RecordUpdated. The Department parent's Retrieve blocks only Retrieve, and RetrieveList is still
// deleted. A table plus a subclass naming Employee adds one warning before the confirmations;
// without a table there is none.
INSTANTIATE_TEST_SUITE_P(
    Selections, DeleteMethod,
    testing::Values(DeleteMethodCase{.Name = "RetrieveBeforeClear",
                                     .Methods = {"Retrieve", "Clear"},
                                     .Events = {"RecordRetrieved"},
                                     .Selected = {"Retrieve", "Clear"},
                                     .Answers = {OK, OK},
                                     .Titles = {"Confirm Delete Method", "Confirm Delete Method"},
                                     .MethodsLeft = {},
                                     .EventsLeft = {}},
                    DeleteMethodCase{.Name = "ClearBeforeRetrieve",
                                     .Methods = {"Clear", "Retrieve"},
                                     .Events = {"RecordRetrieved"},
                                     .Selected = {"Clear", "Retrieve"},
                                     .Answers = {OK, OK},
                                     .Titles = {"Dependant Method"},
                                     .MethodsLeft = {"Clear", "Retrieve"},
                                     .EventsLeft = {"RecordRetrieved"}},
                    DeleteMethodCase{.Name = "AddWithRecordAdded",
                                     .Methods = {"Add", "Recalc"},
                                     .Events = {"RecordAdded", "ErrorOccurred"},
                                     .Selected = {"Add", "Recalc"},
                                     .Answers = {OK, OK},
                                     .Titles = {"Confirm Delete Method", "Confirm Delete Method"},
                                     .MethodsLeft = {},
                                     .EventsLeft = {"ErrorOccurred"}},
                    DeleteMethodCase{.Name = "AddWithoutRecordAdded",
                                     .Methods = {"Add"},
                                     .Events = {"ErrorOccurred"},
                                     .Selected = {"Add"},
                                     .Answers = {OK},
                                     .Titles = {"Confirm Delete Method"},
                                     .MethodsLeft = {},
                                     .EventsLeft = {"ErrorOccurred"}},
                    DeleteMethodCase{
                        .Name = "CancelAtTheSecondOfThree",
                        .Methods = {"Add", "Update", "Recalc"},
                        .Events = {"RecordAdded", "RecordUpdated"},
                        .Selected = {"Add", "Update", "Recalc"},
                        .Answers = {OK, Cancel, OK},
                        .Titles = {"Confirm Delete Method", "Confirm Delete Method", "Confirm Delete Method"},
                        .MethodsLeft = {"Update"},
                        .EventsLeft = {"RecordUpdated"}},
                    DeleteMethodCase{.Name = "ChildOfAParentWithRetrieve",
                                     .Methods = {"Retrieve", "RetrieveList"},
                                     .Events = {"RecordRetrieved"},
                                     .Table = "Employees",
                                     .Parent = "Department",
                                     .Selected = {"Retrieve", "RetrieveList"},
                                     .Answers = {OK, OK},
                                     .Titles = {"Cannot Delete Plus Property", "Confirm Delete Method"},
                                     .MethodsLeft = {"Retrieve"},
                                     .EventsLeft = {"RecordRetrieved"}},
                    DeleteMethodCase{.Name = "RootWithSubclass",
                                     .Methods = {"Add", "Update"},
                                     .Table = "Employees",
                                     .Subclass = true,
                                     .Selected = {"Add", "Update"},
                                     .Answers = {OK, OK, OK},
                                     .Titles = {"Dependancies about to be broken", "Confirm Delete Method",
                                                "Confirm Delete Method"},
                                     .MethodsLeft = {},
                                     .EventsLeft = {}},
                    DeleteMethodCase{.Name = "SubclassButNoTable",
                                     .Methods = {"Add", "Update"},
                                     .Subclass = true,
                                     .Selected = {"Add", "Update"},
                                     .Answers = {OK, OK},
                                     .Titles = {"Confirm Delete Method", "Confirm Delete Method"},
                                     .MethodsLeft = {},
                                     .EventsLeft = {}}),
    [](const auto& info) { return info.param.Name; });

TEST(DeleteMethodTexts, WarningQuestionsAndRefusalsSayWhatTheyMean) {
    Tools t;
    t.under.SetTable("Employees");
    AddProjectClass(t.context(), "Child", "Employee");
    t.AddBuiltInMethod("Add");
    t.AddBuiltInMethod("Update");
    t.under.AddUserMethod("Recalc");
    t.AddEvent("RecordAdded");
    t.editor.DisplayMethods();
    t.Select(t.editor.Controls.lstMethods, {"Add", "Update", "Recalc"});
    // The first OK closes the warning, which names only the built-in Add and Update. The three
    // Cancels refuse every deletion, so the class is left unchanged.
    t.Answer({OK, Cancel, Cancel, Cancel});

    t.editor.actBar_Click("DeleteMethod");

    const auto& boxes = t.Boxes();
    ASSERT_EQ(boxes.size(), 4U);
    EXPECT_EQ(boxes[0].Text,
              "Removing Add may cause your generated code to not function properly.\r\n"
              "Removing Update may cause your generated code to not function properly.\r\n\r\n"
              "This is only a warning, you will now be prompted to delete the selected method(s).");
    EXPECT_EQ(boxes[0].Buttons, MsgButtons::OK);
    EXPECT_EQ(boxes[0].Icon, MsgIcon::Exclamation);
    EXPECT_EQ(boxes[1].Text,
              "Are you sure you want to delete the 'Add' method from this class?\r\n"
              "The RecordAdded plus event will also be removed because it is dependant on this "
              "method.");
    EXPECT_EQ(boxes[1].DefaultButton, 2);
    // Only Add has a dependent event here, so the Update and Recalc questions end in a bare line
    // break.
    EXPECT_EQ(boxes[2].Text, "Are you sure you want to delete the 'Update' method from this class?\r\n");
    EXPECT_EQ(boxes[3].Text, "Are you sure you want to delete the 'Recalc' method from this class?\r\n");
    EXPECT_FALSE(t.editor.ClassChanged());
}

TEST(DeleteMethodTexts, ClearRefusalAndParentRefusalNameTheMethod) {
    Tools t;
    t.Class().ParentClassName = "Department";
    AddProjectClass(t.context(), "Department", "")
        ->MOXMethods()
        ->Add("Update", true, nullptr, "", "Public", false, "Update");
    t.AddBuiltInMethod("Update");
    t.AddBuiltInMethod("Retrieve");
    t.AddBuiltInMethod("Clear");
    t.editor.DisplayMethods();
    t.Select(t.editor.Controls.lstMethods, {"Update", "Clear"});

    // No answers are queued, and both boxes refuse. The parent's Update is refused first, then
    // Clear, because the unselected Retrieve still needs it.
    t.editor.actBar_Click("DeleteMethod");

    ASSERT_EQ(t.Boxes().size(), 2U);
    EXPECT_EQ(t.Boxes()[0].Text,
              "You cannot delete the Update method because it is a dependant of the parent class. Delete the "
              "method from the parent class first, then delete the method from this class.");
    EXPECT_EQ(t.Boxes()[1].Text,
              "The Clear Method is needed by the Retrieve method. Please delete the Retrieve Method first.");
    EXPECT_EQ(t.Boxes()[1].Icon, MsgIcon::Information);
}

// ---- Row identification ----------------------------------------------------

struct RowIdCase {
    std::string Name;
    std::string Method;
    // Toolbar tool name, either ByPrimaryKey or ByIdentityColumn.
    std::string Tool;
    // Name and data type of each primary key column, in key order.
    std::vector<std::pair<std::string, std::string>> PrimaryKey;
    bool IdentityProperty = false;
    std::vector<std::string> Arguments; // name/index/column/type
    // Expected flags after the tool; only the pair belonging to Method is checked.
    bool RetrieveByPrimaryKey, RetrieveByIdentityCol, DeleteByPrimaryKey, DeleteByIdentityColumn;
};

void PrintTo(const RowIdCase& c, std::ostream* out) {
    *out << c.Name;
}

class RowIdentification : public testing::TestWithParam<RowIdCase> {};

TEST_P(RowIdentification, RebuildsTheArgumentsAndSetsTheFlags) {
    const RowIdCase& c = GetParam();
    Tools t;
    if (!c.PrimaryKey.empty()) {
        t.under.AddPrimaryKey(c.PrimaryKey);
    }
    // The second argument, "Employee ID", is what the IdentityColumn case expects as the
    // argument's column name.
    if (c.IdentityProperty) {
        t.under.AddFieldProperty("EmployeeID", "Employee ID", "Long", true);
    }
    t.AddBuiltInMethod(c.Method);
    // A stale argument the tool must throw away; every case expects it gone.
    t.Class().MOXMethods()->Item(c.Method)->Arguments()->Add("Old", 1, true, "anOld", "Long", false, "",
                                                             false, "anOld");
    // Each flag starts opposite to its expected value, so a tool that left it alone would fail.
    t.Class().RetrieveByPrimaryKey = t.Class().DeleteByPrimaryKey = !c.RetrieveByPrimaryKey;
    t.Class().RetrieveByIdentityCol = t.Class().DeleteByIdentityColumn = !c.RetrieveByIdentityCol;
    t.editor.DisplayMethods();
    t.Select(t.editor.Controls.lstMethods, {c.Method});

    t.editor.actBar_Click(c.Tool);

    std::vector<std::string> arguments;
    // Each argument is written as name/index/column/type, with /ByRef added when it is not passed
    // by value.
    for (const auto& argument : *t.Class().MOXMethods()->Item(c.Method)->Arguments()) {
        arguments.push_back(argument->VariableName + "/" + std::to_string(argument->Index) + "/" +
                            argument->ColumnName + "/" + argument->ParameterDataType +
                            (argument->ByValIndicator ? "" : "/ByRef"));
    }
    EXPECT_THAT(arguments, ElementsAreArray(c.Arguments));
    if (c.Method == "Retrieve") {
        EXPECT_EQ(t.Class().RetrieveByPrimaryKey, c.RetrieveByPrimaryKey);
        EXPECT_EQ(t.Class().RetrieveByIdentityCol, c.RetrieveByIdentityCol);
    } else {
        EXPECT_EQ(t.Class().DeleteByPrimaryKey, c.DeleteByPrimaryKey);
        EXPECT_EQ(t.Class().DeleteByIdentityColumn, c.DeleteByIdentityColumn);
    }
    // Rebuilding the arguments and setting the flags must not set ClassChanged.
    EXPECT_FALSE(t.editor.ClassChanged());
}

// Variable names are "an" plus the column name, so OrderID gives anOrderID and Date becomes
// anaDate. "Order ID" gives anOrder_ID, so the next column, Order_ID, gets anOrder_ID2. Indexes
// count from 1 in key order. With no primary key, or no identity property, the argument list is
// left empty, yet the flag is still set. The identity case builds its one argument from EmployeeID
// and ignores the primary key.
INSTANTIATE_TEST_SUITE_P(
    Keys, RowIdentification,
    testing::Values(RowIdCase{"TwoKeyColumns",
                              "Retrieve",
                              "ByPrimaryKey",
                              {{"OrderID", "Long"}, {"CustomerID", "String"}},
                              false,
                              {"anOrderID/1/OrderID/Long", "aCustomerID/2/CustomerID/String"},
                              true,
                              false,
                              true,
                              false},
                    RowIdCase{"ReservedWordColumn",
                              "Retrieve",
                              "ByPrimaryKey",
                              {{"Date", "Date"}},
                              false,
                              {"anaDate/1/Date/Date"},
                              true,
                              false,
                              true,
                              false},
                    RowIdCase{"CollidingNames",
                              "Delete",
                              "ByPrimaryKey",
                              {{"Order ID", "Long"}, {"Order_ID", "Long"}},
                              false,
                              {"anOrder_ID/1/Order ID/Long", "anOrder_ID2/2/Order_ID/Long"},
                              true,
                              false,
                              true,
                              false},
                    RowIdCase{
                        "NoPrimaryKey", "Delete", "ByPrimaryKey", {}, true, {}, true, false, true, false},
                    RowIdCase{"IdentityColumn",
                              "Retrieve",
                              "ByIdentityColumn",
                              {{"OrderID", "Long"}},
                              true,
                              {"anEmployeeID/1/Employee ID/Long"},
                              false,
                              true,
                              false,
                              true},
                    RowIdCase{"NoIdentityProperty",
                              "Delete",
                              "ByIdentityColumn",
                              {{"OrderID", "Long"}},
                              false,
                              {},
                              false,
                              true,
                              false,
                              true}),
    [](const auto& info) { return info.param.Name; });

// ---- Keys set by hand ------------------------------------------------------

TEST(SetAsPrimaryKey, WithKeysAsksAndCancelKeepsThem) {
    Tools t;
    t.under.AddFieldProperty("Age", "Age", "Integer");
    t.under.AddPrimaryKey({{"Name", "String"}});
    // The row is added by hand with no display call, so the list holds only Age.
    t.editor.Controls.lstProperties.Rows.push_back(
        {.Key = "Age", .Text = "Age", .SubItems = {"Age"}, .Selected = true});
    // Cancel at the replace question keeps the existing key "0" with its Name column and leaves
    // ClassChanged unset.
    t.Answer({Cancel});

    t.editor.actBar_Click("SetAsPrimaryKey");

    ASSERT_EQ(t.Boxes().size(), 1U);
    EXPECT_EQ(t.Boxes()[0].Text,
              "Are you sure you want to set the selected field(s) to be the Primary Key?\r\n"
              "(The existing Primary Key will be removed)");
    EXPECT_EQ(t.Boxes()[0].Title, "Confirm Replace Primary Key");
    EXPECT_EQ(t.Boxes()[0].DefaultButton, 1);
    EXPECT_EQ(t.Class().MOXKeys()->Item("0")->MOXColumns()->Item("Name")->ColumnName, "Name");
    EXPECT_FALSE(t.editor.ClassChanged());
}

// ---- Stored procedures -----------------------------------------------------

struct AddSPCase {
    std::string Name;
    // When false, no procedures are set for the picker, as in the PickerCancelled case.
    bool Picked;
    // Answers to the stored-procedure dialogs, one per dialog shown.
    std::vector<std::int32_t> Answers;
    std::vector<std::string> Displayed;
    std::vector<std::string> Methods;
    bool Changed;
};

void PrintTo(const AddSPCase& c, std::ostream* out) {
    *out << c.Name;
}

class AddSP : public testing::TestWithParam<AddSPCase> {};

TEST_P(AddSP, ShowsTheMethodDialogPerChosenProcedure) {
    const AddSPCase& c = GetParam();
    Tools t;
    if (c.Picked) {
        // Four procedures, of which Unchosen has no method name; no expected list displays it.
        t.scripted.Procedures = std::make_shared<SPs>();
        for (const char* name : {"GetOne", "Unchosen", "GetTwo", "GetThree"}) {
            t.scripted.Procedures->Add(name)->SPMethodName = std::string(name) == "Unchosen" ? "" : name;
        }
    }
    t.scripted.SPAnswers.assign(c.Answers.begin(), c.Answers.end());

    t.editor.actBar_Click("AddSP");

    // The first recorded call is left out; the rest are the dialogs shown for each chosen
    // procedure.
    std::vector<std::string> displayed(t.scripted.Calls.begin() + 1, t.scripted.Calls.end());
    EXPECT_THAT(displayed, ElementsAreArray(c.Displayed));
    EXPECT_THAT(Tools::Keys(t.editor.Controls.lstMethods), ElementsAreArray(c.Methods));
    EXPECT_EQ(t.editor.ClassChanged(), c.Changed);
}

// In these cases 0 adds the procedure's method, 1 skips only that procedure, and 2 skips it and
// every later one, so {0, 2, 0} never shows GetThree. When nothing is added, ClassChanged stays
// unset.
INSTANTIATE_TEST_SUITE_P(
    Sequences, AddSP,
    testing::Values(AddSPCase{"CancelInTheSecond",
                              true,
                              {0, 1, 0},
                              {"Display 0 GetOne", "Display 0 GetTwo", "Display 0 GetThree"},
                              {"GetOne", "GetThree"},
                              true},
                    AddSPCase{"CancelAllInTheSecond",
                              true,
                              {0, 2, 0},
                              {"Display 0 GetOne", "Display 0 GetTwo"},
                              {"GetOne"},
                              true},
                    AddSPCase{"CancelEverywhere",
                              true,
                              {1, 1, 1},
                              {"Display 0 GetOne", "Display 0 GetTwo", "Display 0 GetThree"},
                              {},
                              false},
                    AddSPCase{"PickerCancelled", false, {}, {}, {}, false}),
    [](const auto& info) { return info.param.Name; });

// ---- Editing methods and events -------------------------------------------

TEST(EditMethod, ACopyHandedBackTakesThePlaceOfTheMethodLastInTheList) {
    Tools t;
    t.under.AddUserMethod("Recalc");
    t.AddBuiltInMethod("Clear");
    // Kept so the test can show afterwards that the class no longer holds this object.
    const auto recalc = t.Class().MOXMethods()->Item("Recalc");
    recalc->Arguments()->Add("", 1, true, "aRate", "Double", false, "", false, "aRate");
    recalc->Arguments()->Add("", 2, true, "aYear", "Long", false, "", false, "aYear");
    t.editor.DisplayMethods();
    t.Select(t.editor.Controls.lstMethods, {"Recalc"});
    // Hands back a clone taken before a third argument is added to the original, so the class must
    // end with the clone's two arguments.
    t.scripted.HandBackMethod = [](const std::shared_ptr<MOXMethod>& passed) {
        auto copy = passed->Clone();
        passed->Arguments()->Add("", 3, true, "aThird", "Long", false, "", false, "aThird");
        return copy;
    };

    t.editor.actBar_Click("EditMethod");

    EXPECT_THAT(t.scripted.Calls, ElementsAre("Method 1 Recalc"));
    // The handed-back copy moves to the end of the method order, after Clear, while its member
    // name stays registered.
    EXPECT_THAT(MethodNames(t.Class()), ElementsAre("Clear", "Recalc"));
    EXPECT_NE(t.Class().MOXMethods()->Item("Recalc"), recalc);
    EXPECT_EQ(t.Class().MOXMethods()->Item("Recalc")->Arguments()->Count(), 2);
    EXPECT_THAT(Tools::Keys(t.editor.Controls.lstMethods), ElementsAre("Clear", "Recalc"));
    EXPECT_TRUE(t.Class().MOXMembers()->Item("Recalc"));
    EXPECT_TRUE(t.editor.ClassChanged());
}

TEST(EditMethod, TheSameObjectHandedBackStaysInPlace) {
    Tools t;
    t.under.AddUserMethod("Recalc");
    t.AddBuiltInMethod("Clear");
    t.editor.DisplayMethods();
    t.Select(t.editor.Controls.lstMethods, {"Recalc"});

    // With no HandBackMethod set, the same object comes back; it keeps its place, yet ClassChanged
    // is still set.
    t.editor.actBar_Click("EditMethod");

    EXPECT_THAT(MethodNames(t.Class()), ElementsAre("Recalc", "Clear"));
    EXPECT_TRUE(t.editor.ClassChanged());
}

TEST(EditMethod, AStoredProcedureMethodGoesToItsDialogAndOnlyOKChangesTheClass) {
    // A stored-procedure method opens the stored-procedure dialog instead of the method dialog. An
    // answer of 0 sets ClassChanged; 1 leaves it unset. Each answer gets a fresh Tools.
    for (const std::int32_t answer : {0, 1}) {
        Tools t;
        const auto method =
            t.Class().MOXMethods()->Add("CallGetOne", false, nullptr, "", "Public", false, "CallGetOne");
        method->MethodIsSP = true;
        method->StoredProcedure = std::make_shared<SP>();
        method->StoredProcedure->SPName = "GetOne";
        method->StoredProcedure->SPMethodName = "CallGetOne";
        t.editor.DisplayMethods();
        t.Select(t.editor.Controls.lstMethods, {"CallGetOne"});
        t.scripted.SPAnswers = {answer};

        t.editor.actBar_Click("EditMethod");

        EXPECT_THAT(t.scripted.Calls, ElementsAre("Display 1 GetOne"));
        EXPECT_EQ(t.editor.ClassChanged(), answer == 0);
    }
}

// ---- Events ----------------------------------------------------------------

TEST(DeleteEvent, CancelAtTheSecondOfThreeEndsTheQuestions) {
    Tools t;
    for (const char* name : {"RecordAdded", "IsModified", "ErrorOccurred", "RecordUpdated"}) {
        t.AddEvent(name);
    }
    t.editor.DisplayEvents();
    t.Select(t.editor.Controls.lstEvents, {"RecordAdded", "IsModified", "ErrorOccurred"});
    // Cancel at the second question ends the whole action. ErrorOccurred is never asked about and
    // stays, while RecordAdded, confirmed first, is gone from the events and from MOXMembers.
    t.Answer({OK, Cancel, OK});

    t.editor.actBar_Click("DeleteEvent");

    ASSERT_EQ(t.Boxes().size(), 2U);
    EXPECT_EQ(t.Boxes()[0].Text, "Are you sure you want to delete the 'RecordAdded' event from this class?");
    EXPECT_EQ(t.Boxes()[1].Title, "Confirm Delete Event");
    EXPECT_EQ(t.Boxes()[1].DefaultButton, 2);
    EXPECT_THAT(EventNames(t.Class()), ElementsAre("IsModified", "ErrorOccurred", "RecordUpdated"));
    EXPECT_THAT(Tools::Keys(t.editor.Controls.lstEvents),
                ElementsAre("IsModified", "ErrorOccurred", "RecordUpdated"));
    EXPECT_FALSE(t.Class().MOXMembers()->Item("RecordAdded"));
    EXPECT_EQ(t.editor.Controls.Focus, "lstEvents");
    EXPECT_TRUE(t.editor.ClassChanged());
}

// ---- Relationships ---------------------------------------------------------

TEST(DeleteRelationship, AsksAboutAndRemovesTheWholeKeyName) {
    for (const std::string name : {"FK_Orders", "FK.Orders.Customers"}) {
        Tools t;
        t.under.SetTable("Orders");
        // A second relationship on the same column checks that only the selected key name is
        // removed.
        for (const std::string& key : {name, std::string("FK_Other")}) {
            auto columns = std::make_shared<Columns>(t.context());
            columns->Add("CustomerID", "Long", "CustomerID", "CustomerID");
            t.Class().MOXRelationships()->Add(key, "Customers", columns, key);
        }
        t.editor.Keys().DisplayRelationships();
        // List keys join the relationship name and its column with a dot, so
        // FK.Orders.Customers.CustomerID must still resolve to the whole name FK.Orders.Customers.
        t.Select(t.editor.Controls.lstJoins, {name + ".CustomerID"});
        t.Answer({OK});

        t.editor.actBar_Click("DeleteRelationship");

        ASSERT_EQ(t.Boxes().size(), 1U);
        EXPECT_EQ(t.Boxes()[0].Text,
                  "Are you sure you want to delete the '" + name + "' Relationship from this class?");
        EXPECT_EQ(t.Boxes()[0].DefaultButton, 2);
        EXPECT_FALSE(t.Class().MOXRelationships()->Item(name)) << name;
        EXPECT_THAT(Tools::Keys(t.editor.Controls.lstJoins), ElementsAre("FK_Other.CustomerID"));
        EXPECT_TRUE(t.editor.ClassChanged());
    }
}

// ---- Additional properties -------------------------------------------------

struct PlusRowCase {
    std::string Row;
    // Whether one confirmation box is expected.
    bool Asked;
    // Whether the row, its member name and its property are all expected to be gone.
    bool Removed;
};

class DeletePlusProperty : public testing::TestWithParam<PlusRowCase> {};

// A lookup row's name belongs to its field's lookup settings: nothing is
// asked and the name stays registered.
TEST_P(DeletePlusProperty, RemovesOnlyAPropertysOwnRow) {
    const PlusRowCase& c = GetParam();
    Tools t;
    // DeptID owns a lookup field DeptName whose name is registered as a member; Deleted is marked
    // as a plus property and Note is a plain field property.
    t.under.AddFieldProperty("DeptID", "DeptID", "Long");
    const auto field = t.Class().MOXProperties()->Item("DeptID");
    field->LookupTable = "Departments";
    field->MOXLookupFields()->Add("Name", "String", "DeptName", "DeptName");
    t.Class().MOXMembers()->Add("DeptName", "DeptName");
    t.under.AddFieldProperty("Note", "", "String");
    t.under.AddFieldProperty("Deleted", "", "Boolean");
    t.Class().MOXProperties()->Item("Deleted")->PlusProperty = true;
    // This event must survive deleting the Deleted property.
    t.AddEvent("RecordMarkedForDeletion");
    t.editor.DisplayPlusProperties("");
    t.Select(t.editor.Controls.lstPlusProperties, {c.Row});
    t.Answer({OK});

    t.editor.actBar_Click("DeletePlusProperty");

    EXPECT_EQ(t.Boxes().size(), c.Asked ? 1U : 0U);
    EXPECT_EQ(t.Class().MOXMembers()->Item(c.Row) == nullptr, c.Removed);
    // DeptName is a lookup field, not a property, so it is absent in every case; the others are
    // absent only once removed.
    EXPECT_EQ(t.Class().MOXProperties()->Item(c.Row) == nullptr, c.Removed || c.Row == "DeptName");
    EXPECT_EQ(t.editor.Controls.lstPlusProperties.Find(c.Row) == nullptr, c.Removed);
    EXPECT_TRUE(t.Class().MOXEvents()->Item("RecordMarkedForDeletion"));
    EXPECT_EQ(t.editor.ClassChanged(), c.Removed);
}

INSTANTIATE_TEST_SUITE_P(RowKinds, DeletePlusProperty,
                         testing::Values(PlusRowCase{"Note", true, true}, PlusRowCase{"Deleted", true, true},
                                         PlusRowCase{"DeptName", false, false}),
                         [](const auto& info) { return info.param.Row; });

// ---- The seams answering Cancel --------------------------------------------

struct SeamCase {
    std::string Tool;
    // Name of the list holding the row to select, looked up through FindList.
    std::string List;
    std::string Row;
};

void PrintTo(const SeamCase& c, std::ostream* out) {
    *out << c.Tool;
}

class SeamAnsweringCancel : public testing::TestWithParam<SeamCase> {};

// Editors that change nothing and hand back what they were given.
TEST_P(SeamAnsweringCancel, LeavesTheClassAsItWasAndSetsClassChanged) {
    const SeamCase& c = GetParam();
    Tools t;
    t.under.AddFieldProperty("Note", "", "String");
    t.under.AddUserMethod("Recalc");
    t.AddEvent("Changed");
    t.editor.DisplayPlusProperties("");
    t.editor.DisplayMethods();
    t.editor.DisplayEvents();
    ListState* list = t.editor.Controls.FindList(c.List);
    t.Select(*list, {c.Row});
    // Snapshot of the three name lists; the tool must leave all of them as they were even though
    // ClassChanged is set.
    const auto before =
        std::make_tuple(PropertyNames(t.Class()), MethodNames(t.Class()), EventNames(t.Class()));

    t.editor.actBar_Click(c.Tool);

    EXPECT_EQ(std::make_tuple(PropertyNames(t.Class()), MethodNames(t.Class()), EventNames(t.Class())),
              before);
    // Exactly one scripted dialog is opened for each tool.
    EXPECT_EQ(t.scripted.Calls.size(), 1U);
    EXPECT_TRUE(t.editor.ClassChanged());
    // The row that was selected before the tool is selected again afterwards.
    EXPECT_EQ(list->Find(c.Row)->Selected, true);
}

INSTANTIATE_TEST_SUITE_P(Tools, SeamAnsweringCancel,
                         testing::Values(SeamCase{"NewPlusProperty", "lstPlusProperties", "Note"},
                                         SeamCase{"EditPlusProperty", "lstPlusProperties", "Note"},
                                         SeamCase{"NewMethod", "lstMethods", "Recalc"},
                                         SeamCase{"EditMethod", "lstMethods", "Recalc"},
                                         SeamCase{"NewEvent", "lstEvents", "Changed"},
                                         SeamCase{"EditEvent", "lstEvents", "Changed"}),
                         [](const auto& info) { return info.param.Tool; });

TEST(Tools, WithoutASelectedRowNothingHappens) {
    // Methods are displayed but none is selected, and NoSuchTool names no tool. Every name must
    // leave the boxes, dialogs, ClassChanged, the single key and the Retrieve flag untouched.
    for (const char* tool : {"FieldProperties", "SetAsPrimaryKey", "RefreshField", "EditPlusProperty",
                             "DeletePlusProperty", "DeleteRelationship", "EditMethod", "DeleteMethod",
                             "ByPrimaryKey", "ByIdentityColumn", "EditEvent", "DeleteEvent", "NoSuchTool"}) {
        Tools t;
        // A key and a Retrieve method exist, so the key and row-identification tools would have
        // something to act on if a row were selected.
        t.under.AddPrimaryKey({{"ID", "Long"}});
        t.AddBuiltInMethod("Retrieve");
        t.editor.DisplayMethods();

        t.editor.actBar_Click(tool);

        EXPECT_TRUE(t.Boxes().empty()) << tool;
        EXPECT_TRUE(t.scripted.Calls.empty()) << tool;
        EXPECT_FALSE(t.editor.ClassChanged()) << tool;
        EXPECT_EQ(t.Class().MOXKeys()->Count(), 1) << tool;
        EXPECT_FALSE(t.Class().RetrieveByPrimaryKey) << tool;
    }
}

} // namespace
