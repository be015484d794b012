/*
 * Tests the pickers for built-in methods, events and properties, which generate members on the
 * class being edited for the Employees table. Each helper builds a fresh picker on the editor's
 * context, state and view, selects rows and presses OK; the picker adds the chosen members, shows
 * a box for each one it refuses and asks the view to redraw a list. Events depend on what was
 * built before them: RecordDeleted takes its parameters from the keys behind a built-in Delete, so
 * tests pick methods before events.
 */
#include "EditorUnderTest.h"
#include "frmBuiltInEvents.h"
#include "frmBuiltInMethods.h"
#include "frmBuiltInProperties.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

using Strings = std::vector<std::string>;

// A parameter as "VariableName Index ByVal|ByRef Type", with the fields
// every built parameter shares checked on the way.
std::string Parameters(const ParameterList& list) {
    // Every built parameter is checked to be required, not an array and without a default or
    // column, so the text needs only name, Index, passing mode and type, for example "aEmployee 1
    // ByRef Employee;".
    std::ostringstream out;
    for (const auto& parameter : list) {
        EXPECT_FALSE(parameter->OptionalIndicator);
        EXPECT_FALSE(parameter->IsArray);
        EXPECT_EQ(parameter->DefaultValue, "");
        EXPECT_EQ(parameter->ColumnName, "");
        out << parameter->VariableName << " " << parameter->Index << " "
            << (parameter->ByValIndicator ? "ByVal" : "ByRef") << " " << parameter->ParameterDataType << ";";
    }
    return out.str();
}

std::string EventParameters(const JOVClass& Class, const std::string& event) {
    return Parameters(*Class.MOXEvents()->Item(event)->MOXEventParameters());
}

class Build : public testing::Test {
protected:
    Build() { editor.SetTable("Employees"); }

    void PickMethods(const Strings& keys) {
        // A fresh picker each time, since its rows are fixed when it is built, as the late-name
        // test shows.
        frmBuiltInMethods picker(editor.context, editor.state, editor.view);
        picker.SelectRows(keys);
        picker.cmdOK_Click();
    }

    void PickAllEvents() {
        frmBuiltInEvents picker(editor.context, editor.state, editor.view);
        picker.SelectAll();
        picker.cmdOK_Click();
    }

    EditorUnderTest editor;
};

TEST_F(Build, MethodsAreBuiltInPublicAndShapedByName) {
    editor.Class().CreateCollection = true;
    editor.Class().CollectionName = "Employees";
    editor.AddPrimaryKey({{"EmployeeID", "Long"}});
    PickMethods({"Add", "Update", "Clone", "Clear", "RetrieveList"});
    EXPECT_EQ(MethodNames(editor.Class()), (Strings{"Add", "Update", "Clone", "Clear", "RetrieveList"}));
    // Add and Update return Boolean, Clone returns the class itself, Clear returns nothing and
    // RetrieveList returns the collection name set above.
    const std::pair<const char*, const char*> returns[] = {{"Add", "Boolean"},
                                                           {"Update", "Boolean"},
                                                           {"Clone", "Employee"},
                                                           {"Clear", ""},
                                                           {"RetrieveList", "Employees"}};
    for (const auto& [name, returnType] : returns) {
        const auto method = editor.Class().MOXMethods()->Item(name);
        EXPECT_TRUE(method->PlusMethod);
        EXPECT_EQ(method->Scope, "Public");
        EXPECT_FALSE(method->DefaultMethod);
        EXPECT_FALSE(method->MethodIsSP);
        EXPECT_EQ(method->StoredProcedure, nullptr);
        EXPECT_EQ(method->ReturnDataType, returnType) << name;
        EXPECT_NE(editor.Class().MOXMembers()->Item(name), nullptr);
    }
    // LastIndex points at RetrieveList, the last method picked.
    EXPECT_EQ(editor.Class().MOXMethods()->LastIndex(), "RetrieveList");
    for (const char* name : {"Add", "Update", "Clone", "Clear"}) {
        EXPECT_EQ(editor.Class().MOXMethods()->Item(name)->Arguments()->Count(), 0) << name;
    }
    // RetrieveList alone gets an argument, an optional ByVal String where clause.
    const auto where = editor.Class().MOXMethods()->Item("RetrieveList")->Arguments()->Item("SQLWhereClause");
    EXPECT_EQ(where->VariableName, "SQLWhereClause");
    EXPECT_EQ(where->ParameterDataType, "String");
    EXPECT_EQ(where->Index, 1);
    EXPECT_TRUE(where->ByValIndicator);
    EXPECT_TRUE(where->OptionalIndicator);
    EXPECT_EQ(where->DefaultValue, "");
    EXPECT_EQ(where->ColumnName, "");
    EXPECT_FALSE(where->IsArray);
    // ListDisplays records each list the view was asked to redraw, here only the methods list.
    EXPECT_EQ(editor.view.ListDisplays, Strings{"DisplayMethods"});
}

TEST_F(Build, AddReturnsLongForAnIdentityPropertyEvenOneLeftOutOfTheClass) {
    // With an identity property Add returns Long instead of Boolean; per the test name this holds
    // even though the property is left out of the class.
    editor.AddFieldProperty("EmployeeID", "EmployeeID", "Long", true, false);
    PickMethods({"Add"});
    EXPECT_EQ(editor.Class().MOXMethods()->Item("Add")->ReturnDataType, "Long");
}

TEST_F(Build, OKWithNothingSelectedOnlyRefreshesTheList) {
    PickMethods({});
    EXPECT_EQ(editor.Class().MOXMethods()->Count(), 0);
    EXPECT_EQ(editor.Class().MOXMembers()->Count(), 0);
    EXPECT_EQ(editor.view.ListDisplays, Strings{"DisplayMethods"});
}

TEST_F(Build, ANameRegisteredAfterTheListWasFilledDropsThatRowOnly) {
    // The picker is filled before a user method named Update exists; on OK that row alone is
    // refused with a Duplicate Member Name box, and the others are added after the existing
    // Update, which stays a user method.
    frmBuiltInMethods picker(editor.context, editor.state, editor.view);
    editor.AddUserMethod("Update");
    picker.SelectRows({"Add", "Update", "Clone"});
    picker.cmdOK_Click();
    EXPECT_EQ(MethodNames(editor.Class()), (Strings{"Update", "Add", "Clone"}));
    EXPECT_FALSE(editor.Class().MOXMethods()->Item("Update")->PlusMethod);
    ASSERT_EQ(editor.ui.Boxes.size(), 1u);
    EXPECT_EQ(editor.ui.Boxes.front().Title, "Duplicate Member Name");
    EXPECT_EQ(editor.ui.Boxes.front().Text,
              "The Class Member Name: 'Update' has already been used. Class Member "
              "Names must be unique. Please change the name and try again.");
}

TEST_F(Build, ATableWithoutKeysRefusesDeleteThenRetrieveAndAddsTheOthers) {
    // Without a key Delete and Retrieve are refused, one box each in pick order, and the rest
    // still go in.
    PickMethods({"Add", "Delete", "Update", "Retrieve", "Clear"});
    EXPECT_EQ(MethodNames(editor.Class()), (Strings{"Add", "Update", "Clear"}));
    ASSERT_EQ(editor.BoxTitles(), (Strings{"No Row Identifier Found", "No Row Identifier Found"}));
    EXPECT_TRUE(editor.ui.Boxes[0].Text.starts_with("Unable to add the Delete Method to this class.\r\n"));
    EXPECT_TRUE(editor.ui.Boxes[1].Text.starts_with("Unable to add the Retrieve Method to this class.\r\n"));
}

TEST_F(Build, EventsTakeTheClassParameterTheErrorPairOrTheKeysOfDelete) {
    // EmployeeID is an identity property and key, so the built Delete gives RecordDeleted one
    // ByVal Long parameter named with "an" before it.
    editor.AddFieldProperty("Deleted", "", "Boolean");
    editor.AddFieldProperty("EmployeeID", "EmployeeID", "Long", true);
    editor.AddIdentityKey("EmployeeID");
    PickMethods({"Add", "Update", "Delete", "Retrieve"});
    PickAllEvents();
    const JOVClass& Class = editor.Class();
    EXPECT_EQ(EventNames(Class),
              (Strings{"RecordAdded", "RecordUpdated", "RecordDeleted", "RecordMarkedForDeletion",
                       "IsModified", "RecordRetrieved", "ErrorOccurred"}));
    // These events take the class object ByRef, named "a" plus the class name, and are registered
    // as members like the methods.
    for (const char* name :
         {"RecordAdded", "RecordUpdated", "RecordMarkedForDeletion", "IsModified", "RecordRetrieved"}) {
        EXPECT_EQ(EventParameters(Class, name), "aEmployee 1 ByRef Employee;") << name;
        EXPECT_TRUE(Class.MOXEvents()->Item(name)->PlusEvent);
        EXPECT_NE(Class.MOXMembers()->Item(name), nullptr);
    }
    // ErrorOccurred instead takes an error number and message, both ByVal.
    EXPECT_EQ(EventParameters(Class, "ErrorOccurred"),
              "ErrorNumber 1 ByVal Long;ErrorMessage 2 ByVal String;");
    EXPECT_EQ(EventParameters(Class, "RecordDeleted"), "anEmployeeID 1 ByVal Long;");
    EXPECT_EQ(editor.view.ListDisplays, (Strings{"DisplayMethods", "DisplayEvents"}));
}

TEST_F(Build, TheClassParameterAlwaysTakesA) {
    editor.Class().ClassName = "Order";
    PickAllEvents();
    // Unlike the "an" of RecordDeleted's key parameters, the class parameter is always prefixed
    // "a", so Order gives "aOrder".
    EXPECT_EQ(EventParameters(editor.Class(), "IsModified"), "aOrder 1 ByRef Order;");
}

TEST_F(Build, RecordDeletedByATwoColumnKeyNumbersItsParameters) {
    // Both key columns clean to Order_ID, so the second parameter gets a 2 appended; each keeps
    // its own type and Index.
    editor.AddPrimaryKey({{"Order ID", "Long"}, {"Order_ID", "String"}});
    PickMethods({"Delete"});
    PickAllEvents();
    EXPECT_EQ(EventParameters(editor.Class(), "RecordDeleted"),
              "anOrder_ID 1 ByVal Long;anOrder_ID2 2 ByVal String;");
}

TEST_F(Build, RecordDeletedWithoutDeleteFlagsHasNoParameters) {
    // A user-written Delete supplies no keys, so RecordDeleted has no parameters.
    editor.AddUserMethod("Delete");
    PickAllEvents();
    EXPECT_EQ(editor.Class().MOXEvents()->Item("RecordDeleted")->MOXEventParameters()->Count(), 0);
}

TEST_F(Build, RecordDeletedByIdentityCleansThePropertyNameWithItsBox) {
    editor.AddFieldProperty("Employee ID", "Employee ID", "Long", true);
    editor.AddIdentityKey("Employee ID");
    PickMethods({"Delete"});
    // Boxes from building Delete are cleared so only the event step's box is counted: cleaning
    // "Employee ID" to "Employee_ID" shows one Invalid Name Detected box.
    editor.ui.Boxes.clear();
    PickAllEvents();
    EXPECT_EQ(EventParameters(editor.Class(), "RecordDeleted"), "anEmployee_ID 1 ByVal Long;");
    EXPECT_EQ(editor.BoxTitles(), Strings{"Invalid Name Detected"});
}

TEST_F(Build, PropertiesAreBooleanBuiltInsWithoutAField) {
    frmBuiltInProperties picker(editor.context, editor.state, editor.view);
    picker.SelectAll();
    picker.cmdOK_Click();
    // All three properties are Boolean built-ins marked for the class, with no field, no Get or
    // Let/Set flags and no lookup, and each is registered as a member.
    EXPECT_EQ(PropertyNames(editor.Class()), (Strings{"Modified", "Deleted", "FormatProperties"}));
    for (const auto& property : *editor.Class().MOXProperties()) {
        EXPECT_EQ(property->DataType, "Boolean");
        EXPECT_EQ(property->Scope, "Public");
        EXPECT_TRUE(property->PlusProperty);
        EXPECT_TRUE(property->AddToClass);
        EXPECT_EQ(property->FieldDataType, "");
        EXPECT_EQ(property->FieldName, "");
        EXPECT_FALSE(property->PropertyGet);
        EXPECT_FALSE(property->PropertyLetSet);
        EXPECT_FALSE(property->FieldIsIdentityCol);
        EXPECT_FALSE(property->DefaultProperty);
        EXPECT_FALSE(property->ReadOnly);
        EXPECT_EQ(property->MaxLength, 0);
        EXPECT_EQ(property->LookupTable, "");
        EXPECT_EQ(property->MOXLookupFields()->Count(), 0);
        EXPECT_NE(editor.Class().MOXMembers()->Item(property->PropertyName), nullptr);
    }
    EXPECT_EQ(editor.Class().MOXProperties()->LastIndex(), "FormatProperties");
    EXPECT_EQ(editor.view.ListDisplays, Strings{"DisplayPlusProperties()"});
}

TEST_F(Build, ADuplicatePropertyOrEventNameIsDroppedWithItsBox) {
    // Both pickers are filled before the user methods named Modified and ErrorOccurred exist, so
    // on OK the property Modified and the event ErrorOccurred are each refused with a box, leaving
    // IsModified as the only event.
    frmBuiltInProperties properties(editor.context, editor.state, editor.view);
    frmBuiltInEvents events(editor.context, editor.state, editor.view);
    editor.AddUserMethod("Modified");
    editor.AddUserMethod("ErrorOccurred");
    properties.SelectAll();
    properties.cmdOK_Click();
    events.SelectAll();
    events.cmdOK_Click();
    EXPECT_EQ(PropertyNames(editor.Class()), (Strings{"Deleted", "FormatProperties"}));
    EXPECT_EQ(EventNames(editor.Class()), Strings{"IsModified"});
    EXPECT_EQ(editor.BoxTitles(), (Strings{"Duplicate Member Name", "Duplicate Member Name"}));
}

} // namespace
