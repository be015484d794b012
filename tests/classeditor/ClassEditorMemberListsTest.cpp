/*
 * Tests how the class editor's four lists (methods, events, field properties and additional
 * properties) answer right-clicks, keys, double-clicks, ticks, row clicks and header clicks. The
 * Lists fixture builds one class holding each kind of row and fills the lists through the editor's
 * own Display calls, except the field list, which it fills by hand. It also records every band the
 * editor pops up. The parameterized suites look up each list's handler by list name through
 * member-function pointers, run it, and compare the band's tools, the dialogs and boxes opened,
 * and ClassChanged against the case. Every test builds its own fixture, so no state carries from
 * one case to the next.
 */
#include "SP.h"
#include "ToolsUnderTest.h"
#include "VbKeys.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

using VbKeys::Delete;
using VbKeys::F2;
using VbKeys::Insert;

// A class editor on a class with every kind of row in the four lists:
// methods Clone, Retrieve, Delete (built in), Recalc (by hand) and GetRates
// (stored procedure); events IsModified (built in) and Changed (by hand);
// fields dept_id (property DeptID, two lookup fields DeptName and
// DeptCode), Name and Salary; the additional property Note and the built-in
// property Deleted.
struct Lists : Tools {
    // The model rows are all added before the Display calls at the end, so each list is filled
    // once from the finished class.
    Lists() {
        under.SetTable("Employees");
        for (const char* name : {"Clone", "Retrieve", "Delete"}) {
            AddBuiltInMethod(name);
        }
        under.AddUserMethod("Recalc");
        under.AddUserMethod("GetRates");
        // GetRates is added as an ordinary user method and then turned into a stored procedure
        // here. That is why the popup and key cases treat it apart from the by-hand method Recalc.
        const auto procedure = Class().MOXMethods()->Item("GetRates");
        procedure->MethodIsSP = true;
        procedure->StoredProcedure = std::make_shared<SP>();
        procedure->StoredProcedure->SPMethodName = "GetRates";
        AddEvent("IsModified");
        // Changed is registered both as an event and as a member under the same name. It is the
        // by-hand event in the event cases.
        Class().MOXEvents()->Add("Changed", nullptr, false, "Changed");
        Class().MOXMembers()->Add("Changed", "Changed");

        under.AddFieldProperty("DeptID", "dept_id", "Long");
        // DeptID gets a lookup table and two lookup fields, each also added as a member. These
        // become the lookup rows DeptName and DeptCode in the additional list, which the
        // highlighting tests mark from DeptID and back.
        const auto dept = Class().MOXProperties()->Item("DeptID");
        dept->LookupTable = "Departments";
        for (const char* lookup : {"DeptName", "DeptCode"}) {
            dept->MOXLookupFields()->Add(lookup, "String", lookup, lookup);
            Class().MOXMembers()->Add(lookup, lookup);
        }
        under.AddFieldProperty("Name", "Name", "String");
        // Salary is the field that starts with AddToClass false, as
        // WithoutASelectedRowNothingChanges and the InsertTicks case expect.
        under.AddFieldProperty("Salary", "Salary", "Currency", false, false);
        // Note and Deleted have no field name, so FillFieldRows leaves them out and they appear
        // only in the additional list. Deleted is then flagged PlusProperty, which makes it the
        // built-in additional row.
        under.AddFieldProperty("Note", "", "String");
        under.AddFieldProperty("Deleted", "", "Boolean");
        Class().MOXProperties()->Item("Deleted")->PlusProperty = true;

        editor.DisplayMethods();
        editor.DisplayEvents();
        // The field list is filled by hand rather than by reading the table, so the tests need no
        // database.
        FillFieldRows();
        editor.DisplayPlusProperties("");
        editor.Controls.fraProperties.Enabled = true;
        // The hook records the band name instead of showing a menu, so Popups tells which band a
        // right-click opened and how many times.
        editor.OnPopupMenu = [this](const std::string& band) { Popups.push_back(band); };
    }

    // The field list as the table's reading fills it.
    void FillFieldRows() {
        // Only properties with a field name get a row. Here that is DeptID, Name and Salary, in
        // the order the collection yields them. For DeptID the row's Key is "DeptID", its Text is
        // "dept_id" and its tick mirrors AddToClass.
        for (const auto& property : *Class().MOXProperties()) {
            if (!property->FieldName.empty()) {
                Fields().Rows.push_back({.Key = property->PropertyName,
                                         .Text = property->FieldName,
                                         .SubItems = {property->PropertyName},
                                         .Icon = "Field",
                                         .Checked = property->AddToClass});
            }
        }
    }

    // The bands popped up, in order.
    std::vector<std::string> Popups;

    // Shorthands for the two lists the tick and highlight tests touch most; List finds any list by
    // its control name.
    ListState& Fields() { return editor.Controls.lstProperties; }
    ListState& Plus() { return editor.Controls.lstPlusProperties; }
    ListState& List(const std::string& name) { return *editor.Controls.FindList(name); }

    // The band's tools in menu order: the caption of a shown tool, with
    // " [x]" when it is checked; "-" for a hidden one.
    std::vector<std::string> Band(const std::string& band) const {
        // Example: a band holding a shown "Edit", a shown and checked "By Key", and a hidden tool
        // yields {"Edit", "By Key [x]", "-"}. Hidden tools keep their place, so positions stay
        // comparable between cases.
        std::vector<std::string> tools;
        for (const ToolState& tool : editor.Controls.Tools) {
            if (tool.Band == band) {
                tools.push_back(tool.Visible ? tool.Caption + (tool.Checked ? " [x]" : "") : "-");
            }
        }
        return tools;
    }

    // Keys of the bold rows in list order; an empty result means nothing in the list is
    // highlighted.
    static std::vector<std::string> BoldKeys(const ListState& list) {
        std::vector<std::string> keys;
        for (const ListRow& row : list.Rows) {
            if (row.Bold) {
                keys.push_back(row.Key);
            }
        }
        return keys;
    }

    // What the input opened: the member dialogs shown and the boxes asked.
    std::vector<std::string> Opened() const {
        // The scripted dialog calls come first and the boxes after, each prefixed "box ". So a
        // case's Opened list follows that grouping, not the order in which things actually
        // happened.
        std::vector<std::string> opened = scripted.Calls;
        for (const std::string& title : under.BoxTitles()) {
            opened.push_back("box " + title);
        }
        return opened;
    }
};

// ---- Popups ------------------------------------------------------------------

struct PopupCase {
    // The case's name, used for the test name and by PrintTo.
    std::string Name;
    std::string List;
    std::vector<std::string> Selected;
    std::vector<std::string> Band;
    // Keys is 2 by default, so every case has both a primary key and an identity column unless it
    // sets 1.
    int Keys = 2;      // 1 primary key only, 2 also an identity column
    bool ByKey = true; // Retrieve's and Delete's flags: by primary key, else by identity column
    // Copied onto the editor before the click. The field cases that set it true are the ones that
    // show "&Set as Primary Key".
    bool SetKeysManually = false;
};

// Lets gtest print a failing case by its name instead of dumping its fields.
void PrintTo(const PopupCase& c, std::ostream* out) {
    *out << c.Name;
}

using MouseUp = void (frmAddEditClass::*)(int Button, int Shift, float x, float y);

// Each list's MouseUp and the band it opens.
std::pair<MouseUp, std::string> PopupOf(const std::string& list) {
    // at throws std::out_of_range for a list name missing from the map, so a mistyped case fails
    // loudly instead of clicking nothing.
    const std::map<std::string, std::pair<MouseUp, std::string>> popups{
        {"lstMethods", {&frmAddEditClass::lstMethods_MouseUp, "popMethods"}},
        {"lstEvents", {&frmAddEditClass::lstEvents_MouseUp, "popEvents"}},
        {"lstProperties", {&frmAddEditClass::lstProperties_MouseUp, "popField"}},
        {"lstPlusProperties", {&frmAddEditClass::lstPlusProperties_MouseUp, "popPlusProperties"}}};
    return popups.at(list);
}

class Popup : public testing::TestWithParam<PopupCase> {};

// Sets up the keys and the Retrieve/Delete flags, selects the case's rows, right-clicks the list,
// and checks that exactly one band popped up with the expected tools.
TEST_P(Popup, ShowsTheToolsOfTheSelectedRows) {
    const PopupCase& c = GetParam();
    Lists t;
    t.under.AddPrimaryKey({{"EmployeeID", "Long"}});
    if (c.Keys > 1) {
        t.under.AddIdentityKey("EmployeeID");
    }
    // One ByKey value sets both Retrieve's and Delete's flags, so by primary key and by identity
    // column are never both set or both unset.
    t.Class().RetrieveByPrimaryKey = t.Class().DeleteByPrimaryKey = c.ByKey;
    t.Class().RetrieveByIdentityCol = t.Class().DeleteByIdentityColumn = !c.ByKey;
    t.editor.SetKeysManually = c.SetKeysManually;
    t.Select(t.List(c.List), c.Selected);
    const auto& [mouseUp, band] = PopupOf(c.List);

    (t.editor.*mouseUp)(VbKeys::RightButton, 0, 0, 0);

    EXPECT_THAT(t.Popups, ElementsAre(band));
    EXPECT_THAT(t.Band(band), ElementsAreArray(c.Band));
}

// The three tools that lead popMethods whatever is selected.
const std::vector<std::string> NewMethodTools{"&New Method...", "&Add Built-in Method...",
                                              "Add &Stored Procedure..."};

// Appends the four row-dependent tools, so every method band has seven entries. For example, index
// 5 is the by-primary-key check tool.
std::vector<std::string> MethodBand(std::vector<std::string> rowTools) {
    std::vector<std::string> band = NewMethodTools;
    band.insert(band.end(), rowTools.begin(), rowTools.end());
    return band;
}

// The check tools show only for Retrieve and Delete, and only with both keys: with Keys 1,
// Retrieve shows them hidden. The " [x]" follows ByKey, as the Retrieve (true) and Delete (false)
// cases show.
INSTANTIATE_TEST_SUITE_P(
    Methods, Popup,
    testing::Values(
        PopupCase{"None", "lstMethods", {}, MethodBand({"-", "-", "-", "-"})},
        PopupCase{
            "BuiltIn", "lstMethods", {"Clone"}, MethodBand({"-", "&Remove Built-in Method...", "-", "-"})},
        PopupCase{"RetrieveWithPrimaryKeyOnly",
                  "lstMethods",
                  {"Retrieve"},
                  MethodBand({"-", "&Remove Built-in Method...", "-", "-"}),
                  1},
        PopupCase{
            "RetrieveByPrimaryKey",
            "lstMethods",
            {"Retrieve"},
            MethodBand({"-", "&Remove Built-in Method...", "By &PrimaryKey [x]", "&By Identity Column"})},
        PopupCase{
            "DeleteByIdentityColumn",
            "lstMethods",
            {"Delete"},
            MethodBand({"-", "&Remove Built-in Method...", "By &PrimaryKey", "&By Identity Column [x]"}),
            2,
            false},
        PopupCase{"StoredProcedure",
                  "lstMethods",
                  {"GetRates"},
                  MethodBand({"&Edit Stored Procedure...", "&Delete Method...", "-", "-"})},
        PopupCase{"ByHand",
                  "lstMethods",
                  {"Recalc"},
                  MethodBand({"&Edit Method...", "&Delete Method...", "-", "-"})}),
    [](const auto& info) { return info.param.Name; });

// The built-in event IsModified shows only the remove tool; the by-hand event Changed shows edit
// and delete; the first two tools show with or without a selection.
INSTANTIATE_TEST_SUITE_P(
    Events, Popup,
    testing::Values(PopupCase{"None", "lstEvents", {}, {"&New Event...", "&Add Built-in Event", "-", "-"}},
                    PopupCase{"BuiltIn",
                              "lstEvents",
                              {"IsModified"},
                              {"&New Event...", "&Add Built-in Event", "-", "&Remove Built-in Event..."}},
                    PopupCase{
                        "ByHand",
                        "lstEvents",
                        {"Changed"},
                        {"&New Event...", "&Add Built-in Event", "&Edit Event...", "&Delete Event..."}}),
    [](const auto& info) { return info.param.Name; });

// Properties and Refresh show only for a single selected row. Set as Primary Key shows only when
// SetKeysManually is set, for any number of rows. The tool that gets newly added fields shows in
// every case here.
INSTANTIATE_TEST_SUITE_P(
    Fields, Popup,
    testing::Values(PopupCase{"None",
                              "lstProperties",
                              {},
                              {"-", "-", "&Get Newly Added Fields from Table", "-"},
                              2,
                              true,
                              true},
                    PopupCase{
                        "OneKeysRead",
                        "lstProperties",
                        {"Name"},
                        {"&Properties...", "-", "&Get Newly Added Fields from Table", "&Refresh Field..."}},
                    PopupCase{"OneKeysByHand",
                              "lstProperties",
                              {"Name"},
                              {"&Properties...", "&Set as Primary Key", "&Get Newly Added Fields from Table",
                               "&Refresh Field..."},
                              2,
                              true,
                              true},
                    PopupCase{"TwoKeysRead",
                              "lstProperties",
                              {"Name", "Salary"},
                              {"-", "-", "&Get Newly Added Fields from Table", "-"}},
                    PopupCase{"ThreeKeysByHand",
                              "lstProperties",
                              {"DeptID", "Name", "Salary"},
                              {"-", "&Set as Primary Key", "&Get Newly Added Fields from Table", "-"},
                              2,
                              true,
                              true}),
    [](const auto& info) { return info.param.Name; });

// Edit shows for the plain property Note and the lookup DeptName. Delete shows only for Note, and
// Remove only for the built-in Deleted.
INSTANTIATE_TEST_SUITE_P(
    AdditionalProperties, Popup,
    testing::Values(
        PopupCase{
            "None", "lstPlusProperties", {}, {"&New Property...", "&Add Built-in Property...", "-", "-"}},
        PopupCase{"Property",
                  "lstPlusProperties",
                  {"Note"},
                  {"&New Property...", "&Add Built-in Property...", "&Edit Property...", "&Delete Property"}},
        PopupCase{"Plus",
                  "lstPlusProperties",
                  {"Deleted"},
                  {"&New Property...", "&Add Built-in Property...", "-", "&Remove Built-in Property"}},
        PopupCase{"Lookup",
                  "lstPlusProperties",
                  {"DeptName"},
                  {"&New Property...", "&Add Built-in Property...", "&Edit Property...", "-"}}),
    [](const auto& info) { return info.param.Name; });

// The band keeps what the last right-click set, until the next one sets it.
TEST(Popups, AUserMethodAfterRetrieveHidesTheCheckToolsAgain) {
    // The first right-click on Retrieve shows the check tools. The left click on Recalc must leave
    // them as they were; only the second right-click recomputes the band.
    Lists t;
    t.under.AddPrimaryKey({{"EmployeeID", "Long"}});
    t.under.AddIdentityKey("EmployeeID");
    t.Select(t.editor.Controls.lstMethods, {"Retrieve"});
    t.editor.lstMethods_MouseUp(VbKeys::RightButton, 0, 0, 0);
    t.Select(t.editor.Controls.lstMethods, {"Recalc"});
    t.editor.lstMethods_MouseUp(VbKeys::LeftButton, 0, 0, 0);
    // Index 5 is the by-primary-key tool, still shown from the Retrieve right-click.
    EXPECT_EQ(t.Band("popMethods")[5], "By &PrimaryKey");

    t.editor.lstMethods_MouseUp(VbKeys::RightButton, 0, 0, 0);

    EXPECT_THAT(t.Band("popMethods"),
                ElementsAreArray(MethodBand({"&Edit Method...", "&Delete Method...", "-", "-"})));
}

// A row whose Tag matches none of the fixture's rows opens no popup and leaves every band
// unchanged.
TEST(Popups, AnAdditionalRowOfAnotherKindShowsNone) {
    Lists t;
    // Selected is set directly on the row rather than through Select.
    t.Plus().Rows.push_back({.Key = "Stray", .Text = "Stray", .Tag = "Other", .Selected = true});
    // A copy of every tool's state, compared whole after the click.
    const auto before = t.editor.Controls.Tools;

    t.editor.lstPlusProperties_MouseUp(VbKeys::RightButton, 0, 0, 0);

    EXPECT_TRUE(t.Popups.empty());
    EXPECT_EQ(t.editor.Controls.Tools, before);
}

// Left and middle buttons open nothing and leave the bands as they were.
TEST(Popups, OnlyTheRightButtonOpensOne) {
    // Each list has a selected row, so only the button could keep a band from opening.
    Lists t;
    t.Select(t.editor.Controls.lstMethods, {"Clone"});
    t.Select(t.editor.Controls.lstEvents, {"Changed"});
    t.Select(t.Fields(), {"Name"});
    t.Select(t.Plus(), {"Note"});
    const auto before = t.editor.Controls.Tools;
    // Eight calls in all: two buttons on each of the four lists.
    for (const short button : {VbKeys::LeftButton, VbKeys::MiddleButton}) {
        for (const auto& list : {"lstMethods", "lstEvents", "lstProperties", "lstPlusProperties"}) {
            (t.editor.*PopupOf(list).first)(button, 0, 0, 0);
        }
    }
    EXPECT_TRUE(t.Popups.empty());
    EXPECT_EQ(t.editor.Controls.Tools, before);
}

// ---- Keys and double-clicks ---------------------------------------------------

constexpr short DblClick = 0;

// Key holds either a key code or DblClick; the test uses DblClick to choose the double-click
// handler.
struct InputCase {
    std::string Name;
    std::string List;
    std::string Row; // the selected row's key; empty for none
    short Key;       // a key code, or DblClick
    // Expected output of Opened(): dialog calls as scripted records them, then "box " entries.
    std::vector<std::string> Opened;
    // ClassChanged is expected false unless the case sets it.
    bool ClassChanged = false;
};

// Lets gtest print a failing case by its name.
void PrintTo(const InputCase& c, std::ostream* out) {
    *out << c.Name;
}

class ListInput : public testing::TestWithParam<InputCase> {};

// Every box is answered Cancel, so only the tools' own marks change
// ClassChanged.
TEST_P(ListInput, RunsTheToolOfTheKeyAndRow) {
    // Selects the case's row, or an empty key for none, and answers Cancel. Then it runs either
    // the key or the double-click handler and checks what opened, ClassChanged, and that no
    // property was added or removed.
    const InputCase& c = GetParam();
    Lists t;
    t.Select(t.List(c.List), {c.Row});
    // With Cancel answered, the Delete cases only ask their confirm box and remove nothing; the
    // property check at the end depends on this.
    t.Answer({MsgResult::Cancel});
    frmAddEditClass& e = t.editor;
    const std::map<std::string,
                   std::pair<void (frmAddEditClass::*)(short, short), void (frmAddEditClass::*)()>>
        handlers{
            {"lstMethods", {&frmAddEditClass::lstMethods_KeyDown, &frmAddEditClass::lstMethods_DblClick}},
            {"lstEvents", {&frmAddEditClass::lstEvents_KeyDown, &frmAddEditClass::lstEvents_DblClick}},
            {"lstProperties",
             {&frmAddEditClass::lstProperties_KeyDown, &frmAddEditClass::lstProperties_DblClick}},
            {"lstPlusProperties",
             {&frmAddEditClass::lstPlusProperties_KeyDown, &frmAddEditClass::lstPlusProperties_DblClick}}};
    // Throws std::out_of_range on an unknown list name, so a mistyped case fails.
    const auto& [keyDown, dblClick] = handlers.at(c.List);

    // DblClick is 0, so a case with Key 0 never reaches KeyDown.
    if (c.Key == DblClick) {
        (e.*dblClick)();
    } else {
        (e.*keyDown)(c.Key, VbKeys::ShiftMask);
    }

    EXPECT_THAT(t.Opened(), ElementsAreArray(c.Opened));
    EXPECT_EQ(e.ClassChanged(), c.ClassChanged);
    // The property order is the order the fixture added them; any addition, removal or reordering
    // fails here.
    EXPECT_EQ(PropertyNames(t.Class()),
              (std::vector<std::string>{"DeptID", "Name", "Salary", "Note", "Deleted"}));
}

// Delete asks a confirm box for by-hand and built-in rows alike, and with Cancel ClassChanged
// stays false. Insert and F2 on a by-hand method set ClassChanged; F2 on the stored procedure
// opens its display but does not. Built-in rows, no row and the unbound key open nothing.
INSTANTIATE_TEST_SUITE_P(
    Methods, ListInput,
    testing::Values(InputCase{"DeleteNone", "lstMethods", "", Delete, {}},
                    InputCase{"DeleteByHand", "lstMethods", "Recalc", Delete, {"box Confirm Delete Method"}},
                    InputCase{"DeleteBuiltIn", "lstMethods", "Clone", Delete, {"box Confirm Delete Method"}},
                    InputCase{"InsertNone", "lstMethods", "", Insert, {"Method 0"}, true},
                    InputCase{"F2ByHand", "lstMethods", "Recalc", F2, {"Method 1 Recalc"}, true},
                    InputCase{"F2StoredProcedure", "lstMethods", "GetRates", F2, {"Display 1 "}},
                    InputCase{"F2BuiltIn", "lstMethods", "Clone", F2, {}},
                    InputCase{"F2None", "lstMethods", "", F2, {}},
                    InputCase{"OtherKey", "lstMethods", "Recalc", 65, {}},
                    InputCase{"DblClickByHand", "lstMethods", "Recalc", DblClick, {"Method 1 Recalc"}, true},
                    InputCase{"DblClickBuiltIn", "lstMethods", "Retrieve", DblClick, {}},
                    InputCase{"DblClickNone", "lstMethods", "", DblClick, {}}),
    [](const auto& info) { return info.param.Name; });

// The events behave like the methods: built-in rows open nothing on F2 or double-click, by-hand
// rows open the event dialog and set ClassChanged.
INSTANTIATE_TEST_SUITE_P(
    Events, ListInput,
    testing::Values(InputCase{"DeleteNone", "lstEvents", "", Delete, {}},
                    InputCase{
                        "DeleteBuiltIn", "lstEvents", "IsModified", Delete, {"box Confirm Delete Event"}},
                    InputCase{"InsertNone", "lstEvents", "", Insert, {"Event 0"}, true},
                    InputCase{"F2ByHand", "lstEvents", "Changed", F2, {"Event 1 Changed"}, true},
                    InputCase{"F2BuiltIn", "lstEvents", "IsModified", F2, {}},
                    InputCase{"DblClickByHand", "lstEvents", "Changed", DblClick, {"Event 1 Changed"}, true},
                    InputCase{"DblClickBuiltIn", "lstEvents", "IsModified", DblClick, {}}),
    [](const auto& info) { return info.param.Name; });

// F2 and double-click on DeptID open the same field dialog, but only F2 leaves ClassChanged set.
INSTANTIATE_TEST_SUITE_P(
    Fields, ListInput,
    testing::Values(InputCase{"F2", "lstProperties", "DeptID", F2, {"FieldProperties DeptID"}, true},
                    InputCase{"F2None", "lstProperties", "", F2, {}},
                    InputCase{"DblClick", "lstProperties", "DeptID", DblClick, {"FieldProperties DeptID"}},
                    InputCase{"DblClickNone", "lstProperties", "", DblClick, {}}),
    [](const auto& info) { return info.param.Name; });

// A lookup row cannot be deleted from here. Its F2 and double-click open the dialog of the field
// that owns it, DeptID. The built-in Deleted opens nothing on F2 or double-click, but Delete still
// asks for confirmation.
INSTANTIATE_TEST_SUITE_P(
    AdditionalProperties, ListInput,
    testing::Values(
        InputCase{"DeleteProperty", "lstPlusProperties", "Note", Delete, {"box Confirm Delete Property"}},
        InputCase{"DeletePlus", "lstPlusProperties", "Deleted", Delete, {"box Confirm Delete Property"}},
        InputCase{"DeleteLookup", "lstPlusProperties", "DeptName", Delete, {}},
        InputCase{"DeleteNone", "lstPlusProperties", "", Delete, {}},
        InputCase{"InsertNone", "lstPlusProperties", "", Insert, {"Property 0"}, true},
        InputCase{"F2Property", "lstPlusProperties", "Note", F2, {"Property 1 Note"}, true},
        InputCase{"F2Lookup", "lstPlusProperties", "DeptName", F2, {"FieldProperties DeptID lookups"}, true},
        InputCase{"F2Plus", "lstPlusProperties", "Deleted", F2, {}},
        InputCase{"F2None", "lstPlusProperties", "", F2, {}},
        InputCase{"DblClickProperty", "lstPlusProperties", "Note", DblClick, {"Property 1 Note"}},
        InputCase{
            "DblClickLookup", "lstPlusProperties", "DeptName", DblClick, {"FieldProperties DeptID lookups"}},
        InputCase{"DblClickPlus", "lstPlusProperties", "Deleted", DblClick, {}}),
    [](const auto& info) { return info.param.Name; });

// ---- Ticks ---------------------------------------------------------------------

struct TickCase {
    // The field row to tick or untick; its key is the property name.
    std::string Name;
    std::string Row;
    short Key;
    bool AddToClass; // the row's property afterwards
};

void PrintTo(const TickCase& c, std::ostream* out) {
    *out << c.Name;
}

class TickKeys : public testing::TestWithParam<TickCase> {};

// Delete and Insert tick the selected field row through ItemCheck: the
// highlights go, the other fields and ClassChanged stay.
TEST_P(TickKeys, SetTheTickAndAddToClass) {
    // Clicks DeptID first so its lookup rows are bold; the test then checks that the key clears
    // them.
    const TickCase& c = GetParam();
    Lists t;
    t.editor.lstProperties_ItemClick("DeptID");
    t.Select(t.Fields(), {c.Row});

    // Shift is 0 here, unlike the ListInput test, which passes ShiftMask.
    t.editor.lstProperties_KeyDown(c.Key, 0);

    const auto property = t.Class().MOXProperties()->Item(c.Row);
    EXPECT_EQ(property->AddToClass, c.AddToClass);
    EXPECT_EQ(t.Fields().Find(c.Row)->Checked, c.AddToClass);
    EXPECT_TRUE(Lists::BoldKeys(t.Plus()).empty());
    // DeptID is not the selected row in either case, so its AddToClass must stay true.
    EXPECT_TRUE(t.Class().MOXProperties()->Item("DeptID")->AddToClass);
    EXPECT_FALSE(t.editor.ClassChanged());
}

// Delete on the ticked Name unticks it, and Insert on the unticked Salary ticks it.
INSTANTIATE_TEST_SUITE_P(Keys, TickKeys,
                         testing::Values(TickCase{"DeleteUnticks", "Name", Delete, false},
                                         TickCase{"InsertTicks", "Salary", Insert, true}),
                         [](const auto& info) { return info.param.Name; });

TEST(TickKeys, WithoutASelectedRowNothingChanges) {
    Lists t;
    // Both keys run on the same fixture with no row selected, so neither tick nor any dialog may
    // follow.
    for (const short key : {Delete, Insert}) {
        t.editor.lstProperties_KeyDown(key, 0);
    }
    EXPECT_TRUE(t.Class().MOXProperties()->Item("Name")->AddToClass);
    EXPECT_FALSE(t.Class().MOXProperties()->Item("Salary")->AddToClass);
    EXPECT_TRUE(t.Opened().empty());
}

// The property is the one of the row's "Property Name" column, not of the
// field's name.
TEST(ItemCheck, WritesTheTickToThePropertyOfTheRow) {
    // The DeptID row's Key and sub item hold "DeptID" while its Text holds "dept_id". Unticking it
    // must reach property DeptID and no other.
    Lists t;
    t.Fields().Find("DeptID")->Checked = false;

    // ItemCheck reads the row's current Checked value, so the row is unticked first.
    t.editor.lstProperties_ItemCheck("DeptID");

    EXPECT_FALSE(t.Class().MOXProperties()->Item("DeptID")->AddToClass);
    EXPECT_TRUE(t.Class().MOXProperties()->Item("Name")->AddToClass);
    EXPECT_FALSE(t.editor.ClassChanged());
}

// ---- Highlighting ----------------------------------------------------------------

TEST(Highlighting, AFieldMarksItsLookupRows) {
    // Clicking a field bolds only its lookup rows in the additional list, never the field row
    // itself. Clicking a field without lookups clears them.
    Lists t;
    t.editor.lstProperties_ItemClick("DeptID");
    EXPECT_THAT(Lists::BoldKeys(t.Plus()), ElementsAre("DeptName", "DeptCode"));
    EXPECT_TRUE(Lists::BoldKeys(t.Fields()).empty());

    t.editor.lstProperties_ItemClick("Name");
    EXPECT_TRUE(Lists::BoldKeys(t.Plus()).empty());
}

// DeptID is clicked first so DeptName and DeptCode are bold; clicking the lookup DeptCode then
// moves the highlight to its field and clears the lookup rows.
TEST(Highlighting, ALookupRowMarksItsFieldAndScrollsToIt) {
    Lists t;
    t.editor.lstProperties_ItemClick("DeptID");

    t.editor.lstPlusProperties_ItemClick("DeptCode");

    EXPECT_THAT(Lists::BoldKeys(t.Fields()), ElementsAre("DeptID"));
    EXPECT_EQ(t.Fields().ScrolledTo, "DeptID");
    EXPECT_TRUE(Lists::BoldKeys(t.Plus()).empty());
}

TEST(Highlighting, AnyOtherAdditionalRowLeavesNothingBold) {
    // A fresh fixture for each row, so the second row starts from the same state the first did.
    for (const char* row : {"Note", "Deleted"}) {
        Lists t;
        // Clicking the lookup first makes DeptID bold, so the check shows that a plain or built-in
        // row clears it.
        t.editor.lstPlusProperties_ItemClick("DeptName");

        t.editor.lstPlusProperties_ItemClick(row);

        EXPECT_TRUE(Lists::BoldKeys(t.Fields()).empty()) << row;
        EXPECT_TRUE(Lists::BoldKeys(t.Plus()).empty()) << row;
    }
}

// A lookup row whose field the list no longer shows marks nothing.
TEST(Highlighting, ALookupOfAFieldNotListedMarksNothing) {
    Lists t;
    // Drops the first field row, which FillFieldRows adds for DeptID, the owner of DeptName.
    t.Fields().Rows.erase(t.Fields().Rows.begin());
    // Cleared so an empty ScrolledTo at the end shows no scroll happened.
    t.Fields().ScrolledTo.clear();

    t.editor.lstPlusProperties_ItemClick("DeptName");

    EXPECT_TRUE(Lists::BoldKeys(t.Fields()).empty());
    EXPECT_EQ(t.Fields().ScrolledTo, "");
}

// The field dialog, also cancelled, ends by clicking the row it started
// from, in whichever list that is.
TEST(Highlighting, TheFieldDialogClicksTheRowItStartedFrom) {
    // No answer is scripted here; both dialogs still end by clicking their starting row, so the
    // highlight moves each time.
    Lists t;
    t.Select(t.Plus(), {"DeptName"});
    t.editor.lstPlusProperties_DblClick();
    EXPECT_THAT(Lists::BoldKeys(t.Fields()), ElementsAre("DeptID"));

    t.Select(t.Fields(), {"DeptID"});
    t.editor.lstProperties_DblClick();
    // Starting from the field list, the lookup rows become bold and the bold DeptID from the first
    // dialog is cleared.
    EXPECT_THAT(Lists::BoldKeys(t.Plus()), ElementsAre("DeptName", "DeptCode"));
    EXPECT_TRUE(Lists::BoldKeys(t.Fields()).empty());
}

// ---- Sorting -----------------------------------------------------------------------

TEST(Sorting, TwoHeaderClicksSortInOppositeOrders) {
    // lstEvents is not in the map, so its header clicks are not tested. Each list starts unsorted.
    Lists t;
    const std::map<std::string, void (frmAddEditClass::*)(int)> lists{
        {"lstMethods", &frmAddEditClass::lstMethods_ColumnClick},
        {"lstProperties", &frmAddEditClass::lstProperties_ColumnClick},
        {"lstPlusProperties", &frmAddEditClass::lstPlusProperties_ColumnClick}};
    for (const auto& [name, columnClick] : lists) {
        const ListState& list = t.List(name);
        EXPECT_FALSE(list.Sorted) << name;

        (t.editor.*columnClick)(1);
        EXPECT_TRUE(list.Sorted) << name;
        EXPECT_EQ(list.SortKey, 1) << name;
        EXPECT_FALSE(list.SortDescending) << name;

        (t.editor.*columnClick)(0);
        EXPECT_EQ(list.SortKey, 0) << name;
        EXPECT_TRUE(list.SortDescending) << name;

        (t.editor.*columnClick)(0);
        EXPECT_FALSE(list.SortDescending) << name;
    }
}

TEST(Sorting, ARefilledListStaysSorted) {
    Lists t;
    // Two clicks on column 2 leave it sorted descending, first ascending, then flipped.
    t.editor.lstMethods_ColumnClick(2);
    t.editor.lstMethods_ColumnClick(2);

    // Refilling the list must keep the sort column and order the clicks set.
    t.editor.DisplayMethods();

    const ListState& list = t.editor.Controls.lstMethods;
    EXPECT_TRUE(list.Sorted);
    EXPECT_EQ(list.SortKey, 2);
    EXPECT_TRUE(list.SortDescending);
}

} // namespace
