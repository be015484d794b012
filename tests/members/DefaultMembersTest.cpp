/*
 * Tests AddDefaultMembers, which gives a new class its starting built-in properties, methods and
 * events. What it adds depends on whether the class has a table, which keys the table has and
 * whether the editor is read-only, and it asks questions through the recording message boxes. Each
 * NewClassCase builds the editor, queues the answers, and lists the expected member names in order
 * along with the titles of the boxes shown. Every case expects the same three list refreshes in
 * the same order. A separate test checks which flags and argument names the answers choose.
 */
#include "DefaultMembers.h"
#include "EditorUnderTest.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

// A new class and the members it starts with.
struct NewClassCase {
    const char* Name;
    std::function<void(EditorUnderTest&)> Build;
    // The boxes use these answers in the order they are shown; a case with fewer answers than
    // boxes relies on the recording interface's default answer.
    std::vector<MsgResult> Answers;
    Strings Properties;
    Strings Methods;
    Strings Events;
    // The titles of the boxes shown, in order.
    Strings Boxes;
};

// A table with an identity column "EmployeeID" and a primary key "Badge".
void BothKeys(EditorUnderTest& editor) {
    editor.SetTable("Employees");
    // The final argument marks EmployeeID as the identity column.
    editor.AddFieldProperty("EmployeeID", "EmployeeID", "Long", true);
    editor.AddFieldProperty("Badge", "Badge", "String");
    editor.AddIdentityKey("EmployeeID");
    editor.AddPrimaryKey({{"Badge", "String"}});
}

const Strings AllEvents{"RecordAdded", "RecordUpdated",   "RecordDeleted", "RecordMarkedForDeletion",
                        "IsModified",  "RecordRetrieved", "ErrorOccurred"};

// TableNotReadOnly answers No to the delete question and Yes to the retrieval question; with both
// keys present, each question is asked once.
const NewClassCase Cases[] = {
    {"TableNotReadOnly",
     BothKeys,
     {MsgResult::No, MsgResult::Yes},
     {"EmployeeID", "Badge", "Modified", "Deleted"},
     {"Add", "Delete", "Update", "Clone", "Clear", "Retrieve"},
     AllEvents,
     {"Add Delete Method to Class", "Choose Retrieval Method"}},
    {"LookupTable",
     [](EditorUnderTest& e) {
         BothKeys(e);
         // A lookup table that also creates a collection gets the extra method RetrieveIdentity
         // and no other change.
         e.Class().IsDomainTable = true;
         e.Class().CreateCollection = true;
     },
     {},
     {"EmployeeID", "Badge", "Modified", "Deleted"},
     {"Add", "Delete", "Update", "Clone", "Clear", "Retrieve", "RetrieveIdentity"},
     AllEvents,
     {"Add Delete Method to Class", "Choose Retrieval Method"}},
    {"TableWithoutKeys",
     [](EditorUnderTest& e) { e.SetTable("Notes"); },
     {},
     {"Modified", "Deleted"},
     {"Add", "Update", "Clone", "Clear"},
     {"RecordAdded", "RecordUpdated", "RecordMarkedForDeletion", "IsModified", "ErrorOccurred"},
     {"No Row Identifier Found", "No Row Identifier Found"}},
    {"TableReadOnly",
     [](EditorUnderTest& e) {
         BothKeys(e);
         // In read-only mode Add, Delete, Update and the Modified and Deleted properties are
         // dropped, and only the retrieval question is asked.
         e.state.ReadOnly = true;
     },
     {MsgResult::No},
     {"EmployeeID", "Badge"},
     {"Clone", "Clear", "Retrieve"},
     {"RecordRetrieved", "ErrorOccurred"},
     {"Choose Retrieval Method"}},
    {"TableReadOnlyWithoutKeys",
     [](EditorUnderTest& e) {
         e.SetTable("Notes");
         // With no key and read-only mode, only the "No Row Identifier Found" box is shown, and
         // only Clone, Clear and ErrorOccurred are left.
         e.state.ReadOnly = true;
     },
     {},
     {},
     {"Clone", "Clear"},
     {"ErrorOccurred"},
     {"No Row Identifier Found"}},
    {"WithoutTable",
     [](EditorUnderTest&) {},
     {},
     {"Modified"},
     {"Clone", "Clear"},
     {"IsModified", "ErrorOccurred"},
     {}},
    {"WithoutTableReadOnly",
     [](EditorUnderTest& e) { e.state.ReadOnly = true; },
     {},
     {},
     {"Clone", "Clear"},
     {"ErrorOccurred"},
     {}},
    {"FieldNamedModified",
     [](EditorUnderTest& e) {
         e.SetTable("Notes");
         // The class already has a field property named Modified, and the expected list shows
         // Modified only once.
         e.AddFieldProperty("Modified", "Modified", "Date");
         // This table has a primary key and no identity key, and the case expects no box at all.
         e.AddPrimaryKey({{"NoteID", "Long"}});
     },
     {},
     {"Modified", "Deleted"},
     {"Add", "Delete", "Update", "Clone", "Clear", "Retrieve"},
     AllEvents,
     {}},
};

class DefaultMembers : public testing::TestWithParam<NewClassCase> {};

TEST_P(DefaultMembers, ANewClassStartsWithWhatThePickersOffer) {
    const NewClassCase& newClass = GetParam();
    EditorUnderTest editor;
    newClass.Build(editor);
    // The answers are copied into the recording interface before the call that uses them.
    editor.ui.Answers.assign(newClass.Answers.begin(), newClass.Answers.end());
    AddDefaultMembers(editor.context, editor.state, editor.view);
    EXPECT_EQ(PropertyNames(editor.Class()), newClass.Properties);
    EXPECT_EQ(MethodNames(editor.Class()), newClass.Methods);
    EXPECT_EQ(EventNames(editor.Class()), newClass.Events);
    EXPECT_EQ(editor.BoxTitles(), newClass.Boxes);
    EXPECT_EQ(editor.view.ListDisplays,
              (Strings{"DisplayPlusProperties()", "DisplayMethods", "DisplayEvents"}));
}

INSTANTIATE_TEST_SUITE_P(NewClasses, DefaultMembers, testing::ValuesIn(Cases),
                         [](const auto& info) { return info.param.Name; });

TEST(DefaultMembersAnswers, NoToDeleteAndYesToRetrieveSetTheFlagsApart) {
    EditorUnderTest editor;
    BothKeys(editor);
    editor.ui.Answers = {MsgResult::No, MsgResult::Yes};
    AddDefaultMembers(editor.context, editor.state, editor.view);
    const JOVClass& Class = editor.Class();
    // No to the delete question selects delete by primary key, and Yes to the retrieval question
    // selects retrieval by identity column.
    EXPECT_TRUE(Class.DeleteByPrimaryKey);
    EXPECT_FALSE(Class.DeleteByIdentityColumn);
    EXPECT_TRUE(Class.RetrieveByIdentityCol);
    EXPECT_FALSE(Class.RetrieveByPrimaryKey);
    // Delete takes the Badge key column as aBadge, Retrieve takes the identity column as
    // anEmployeeID, and the RecordDeleted event follows Delete's choice.
    EXPECT_EQ(Class.MOXMethods()->Item("Delete")->Arguments()->Item(1)->VariableName, "aBadge");
    EXPECT_EQ(Class.MOXMethods()->Item("Retrieve")->Arguments()->Item(1)->VariableName, "anEmployeeID");
    EXPECT_EQ(Class.MOXEvents()->Item("RecordDeleted")->MOXEventParameters()->Item(1)->VariableName,
              "aBadge");
    // Add returns the identity column's type, Long.
    EXPECT_EQ(Class.MOXMethods()->Item("Add")->ReturnDataType, "Long");
}

} // namespace
