/*
 * Checks which built-in rows the three pickers offer a class, depending on its shape: table set or
 * not, read only, collection, lookup with identity and primary key, and members it already holds.
 * Each OfferCase's Build shapes a fresh EditorUnderTest, and the pickers are built afterwards.
 * Their row texts must match the case's lists exactly and in catalogue order. Building them must
 * raise no box and no list display. Two more tests check row keys and catalogue descriptions.
 */
#include "EditorUnderTest.h"
#include "frmBuiltInEvents.h"
#include "frmBuiltInMethods.h"
#include "frmBuiltInProperties.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

// One class as the test builds it, and the rows each picker offers it.
struct OfferCase {
    // Suffix of the generated test name.
    const char* Name;
    // Shapes the class before any picker is built.
    std::function<void(EditorUnderTest&)> Build;
    // Expected row texts, in order; empty means the picker offers nothing.
    Strings Methods;
    Strings Events;
    Strings Properties;
};

// Setting a table is what brings Add, Delete, Update, Retrieve and the Deleted property into the
// offers.
void Table(EditorUnderTest& editor) {
    editor.SetTable("Employees");
}

// Read only drops every property and the IsModified event, and keeps only the methods that do not
// change data.
void ReadOnlyTable(EditorUnderTest& editor) {
    Table(editor);
    editor.state.ReadOnly = true;
}

// A lookup table with an identity column "EmployeeID" and a primary key.
void IdentityLookup(EditorUnderTest& editor) {
    Table(editor);
    // The domain-table flag, the identity property and the primary key are together what earn
    // RetrieveIdentity. The cases below each remove one of them and lose that row.
    editor.Class().IsDomainTable = true;
    editor.AddFieldProperty("EmployeeID", "EmployeeID", "Long", true);
    editor.AddIdentityKey("EmployeeID");
    editor.AddPrimaryKey({{"Code", "String"}});
}

// Names are added as given, case included, to show that held members match the catalogue
// regardless of case.
void WithMethods(EditorUnderTest& editor, const Strings& names) {
    for (const std::string& name : names) {
        editor.AddUserMethod(name);
    }
}

// Each entry gives name, build step, then the expected methods, events and properties.
const OfferCase OfferCases[] = {
    {"NoTable",
     [](EditorUnderTest&) {},
     {"Clone", "Clear"},
     {"IsModified", "ErrorOccurred"},
     {"Modified", "FormatProperties"}},
    {"NoTableReadOnly",
     [](EditorUnderTest& e) { e.state.ReadOnly = true; },
     {"Clone", "Clear"},
     {"ErrorOccurred"},
     {}},
    {"Table",
     Table,
     {"Add", "Delete", "Update", "Clone", "Clear", "Retrieve"},
     {"IsModified", "ErrorOccurred"},
     {"Modified", "Deleted", "FormatProperties"}},
    {"ReadOnlyTable", ReadOnlyTable, {"Clone", "Clear", "Retrieve"}, {"ErrorOccurred"}, {}},
    {"ReadOnlyTableWithCollection",
     [](EditorUnderTest& e) {
         ReadOnlyTable(e);
         // With a table, the collection flag adds RetrieveList. CollectionWithoutTable shows that
         // without a table the offers are the same as NoTable.
         e.Class().CreateCollection = true;
     },
     {"Clone", "Clear", "Retrieve", "RetrieveList"},
     {"ErrorOccurred"},
     {}},
    {"CollectionWithoutTable",
     [](EditorUnderTest& e) { e.Class().CreateCollection = true; },
     {"Clone", "Clear"},
     {"IsModified", "ErrorOccurred"},
     {"Modified", "FormatProperties"}},
    {"LookupWithIdentityAndPrimaryKey",
     IdentityLookup,
     {"Add", "Delete", "Update", "Clone", "Clear", "Retrieve", "RetrieveIdentity"},
     {"IsModified", "ErrorOccurred"},
     {"Modified", "Deleted", "FormatProperties"}},
    {"ReadOnlyLookupWithIdentityAndPrimaryKey",
     [](EditorUnderTest& e) {
         IdentityLookup(e);
         e.state.ReadOnly = true;
     },
     {"Clone", "Clear", "Retrieve", "RetrieveIdentity"},
     {"ErrorOccurred"},
     {}},
    {"LookupWithoutPrimaryKey",
     [](EditorUnderTest& e) {
         ReadOnlyTable(e);
         // Read-only domain table with an identity property and key but no primary key, so
         // RetrieveIdentity is not offered.
         e.Class().IsDomainTable = true;
         e.AddFieldProperty("EmployeeID", "EmployeeID", "Long", true);
         e.AddIdentityKey("EmployeeID");
     },
     {"Clone", "Clear", "Retrieve"},
     {"ErrorOccurred"},
     {}},
    {"LookupWithoutIdentityProperty",
     [](EditorUnderTest& e) {
         ReadOnlyTable(e);
         e.Class().IsDomainTable = true;
         // The identity key names EmployeeID, but no such field property exists, so
         // RetrieveIdentity is not offered.
         e.AddIdentityKey("EmployeeID");
         e.AddPrimaryKey({{"Code", "String"}});
     },
     {"Clone", "Clear", "Retrieve"},
     {"ErrorOccurred"},
     {}},
    {"IdentityAndPrimaryKeyNotLookup",
     [](EditorUnderTest& e) {
         IdentityLookup(e);
         // Clearing the domain-table flag after IdentityLookup keeps both keys but loses
         // RetrieveIdentity.
         e.Class().IsDomainTable = false;
         e.state.ReadOnly = true;
     },
     {"Clone", "Clear", "Retrieve"},
     {"ErrorOccurred"},
     {}},
    {"LookupWithoutTable",
     [](EditorUnderTest& e) {
         IdentityLookup(e);
         // An empty table name undoes the table, so the offers fall back to those of NoTable
         // despite the lookup setup.
         e.SetTable("");
     },
     {"Clone", "Clear"},
     {"IsModified", "ErrorOccurred"},
     {"Modified", "FormatProperties"}},
    {"MembersHeld",
     [](EditorUnderTest& e) {
         Table(e);
         e.Class().CreateCollection = true;
         // Held members match the catalogue case-insensitively, so clone, UPDATE, RetrieveList and
         // isModified drop out of the offers. The held Update brings its RecordUpdated event, and
         // the Modified field property removes the Modified row.
         WithMethods(e, {"clone", "UPDATE", "RetrieveList", "isModified"});
         e.AddFieldProperty("Modified", "Modified", "Boolean");
     },
     {"Add", "Delete", "Clear", "Retrieve"},
     {"RecordUpdated", "ErrorOccurred"},
     {"Deleted", "FormatProperties"}},
    {"UserMethodsBringTheirEvents",
     [](EditorUnderTest& e) {
         Table(e);
         // Held Add, Update, Delete and Retrieve leave the method offers and bring their four
         // Record events. These appear before IsModified, in catalogue order.
         WithMethods(e, {"Add", "Update", "Delete", "Retrieve"});
     },
     {"Clone", "Clear"},
     {"RecordAdded", "RecordUpdated", "RecordDeleted", "IsModified", "RecordRetrieved", "ErrorOccurred"},
     {"Modified", "Deleted", "FormatProperties"}},
    {"ReadOnlyWithMethods",
     [](EditorUnderTest& e) {
         ReadOnlyTable(e);
         // Read only keeps RecordRetrieved alone among the events the held methods bring.
         WithMethods(e, {"Add", "Update", "Delete", "Retrieve"});
     },
     {"Clone", "Clear"},
     {"RecordRetrieved", "ErrorOccurred"},
     {}},
    {"MethodsWithoutTable",
     [](EditorUnderTest& e) {
         // Without a table the held methods bring no events, and a method named ErrorOccurred
         // removes that event row.
         WithMethods(e, {"Add", "Retrieve", "ErrorOccurred"});
     },
     {"Clone", "Clear"},
     {"IsModified"},
     {"Modified", "FormatProperties"}},
    {"FieldPropertyDeleted",
     [](EditorUnderTest& e) {
         Table(e);
         // A held Deleted field property leaves the property offers and brings the
         // RecordMarkedForDeletion event.
         e.AddFieldProperty("Deleted", "Deleted", "Boolean");
     },
     {"Add", "Delete", "Update", "Clone", "Clear", "Retrieve"},
     {"RecordMarkedForDeletion", "IsModified", "ErrorOccurred"},
     {"Modified", "FormatProperties"}},
    {"ReadOnlyFieldPropertyDeleted",
     [](EditorUnderTest& e) {
         ReadOnlyTable(e);
         // Read only drops RecordMarkedForDeletion along with the other changing events.
         e.AddFieldProperty("Deleted", "Deleted", "Boolean");
     },
     {"Clone", "Clear", "Retrieve"},
     {"ErrorOccurred"},
     {}},
};

class Offers : public testing::TestWithParam<OfferCase> {};

TEST_P(Offers, ListTheRowsTheClassMayStillTakeInCatalogueOrder) {
    EditorUnderTest editor;
    // The pickers are built only after Build, because they read the class as it stands when
    // constructed.
    GetParam().Build(editor);
    EXPECT_EQ(RowTexts(frmBuiltInMethods(editor.context, editor.state, editor.view)), GetParam().Methods);
    EXPECT_EQ(RowTexts(frmBuiltInEvents(editor.context, editor.state, editor.view)), GetParam().Events);
    EXPECT_EQ(RowTexts(frmBuiltInProperties(editor.context, editor.state, editor.view)),
              GetParam().Properties);
    // Loading a picker must not show a message box or refresh the member list.
    EXPECT_TRUE(editor.ui.Boxes.empty());
    EXPECT_TRUE(editor.view.ListDisplays.empty());
}

// Each instance is named after its case, for example
// Classes/Offers.ListTheRowsTheClassMayStillTakeInCatalogueOrder/NoTable.
INSTANTIATE_TEST_SUITE_P(Classes, Offers, testing::ValuesIn(OfferCases),
                         [](const auto& info) { return info.param.Name; });

// Event rows have an empty key, so selecting by key never reaches them, which
// ScriptedBuiltInPickers relies on.
TEST(Offers, MethodAndPropertyRowsAreKeyedByNameEventRowsHaveNoKey) {
    EditorUnderTest editor;
    editor.SetTable("Employees");
    const frmBuiltInMethods methods(editor.context, editor.state, editor.view);
    for (const BuiltInRow& row : methods.Rows()) {
        EXPECT_EQ(row.Key, row.Text);
        EXPECT_FALSE(row.Selected);
    }
    const frmBuiltInProperties properties(editor.context, editor.state, editor.view);
    for (const BuiltInRow& row : properties.Rows()) {
        EXPECT_EQ(row.Key, row.Text);
    }
    const frmBuiltInEvents events(editor.context, editor.state, editor.view);
    for (const BuiltInRow& row : events.Rows()) {
        EXPECT_EQ(row.Key, "");
    }
}

TEST(Offers, RowsCarryTheCatalogueDescriptions) {
    EditorUnderTest editor;
    // Table and collection together make Add the first method row and RetrieveList the last.
    editor.SetTable("Employees");
    editor.Class().CreateCollection = true;
    const frmBuiltInMethods methods(editor.context, editor.state, editor.view);
    EXPECT_EQ(methods.Rows().front().Description,
              "Add the class as a record to the datasource table using current property values.");
    EXPECT_EQ(methods.Rows().back().Description, "Retrieve a list of records (Useful for populating lists)");
    const frmBuiltInEvents events(editor.context, editor.state, editor.view);
    EXPECT_EQ(events.Rows().back().Description,
              "This event triggers whenever there is an error in any property or method.");
    const frmBuiltInProperties properties(editor.context, editor.state, editor.view);
    EXPECT_EQ(properties.Rows().back().Description,
              "Turn Property Formatting on or off for this class. (Default = On)");
}

} // namespace
