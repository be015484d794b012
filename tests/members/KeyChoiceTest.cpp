/*
 * Drives the built-in methods picker against an editor whose Orders table has no key, only an
 * identity column, only a primary key or both, and checks which key the Retrieve or Delete method
 * is built on. Each case builds the keys, queues answers for the Yes/No question the picker asks
 * when both keys exist, selects the rows and presses OK. The test then reads the class's four key
 * flags, the added method's arguments and the titles of the boxes shown. The remaining tests pin
 * the box texts, the order of questions across two methods and what happens when the method name
 * is already taken.
 */
#include "EditorUnderTest.h"
#include "frmBuiltInMethods.h"

#include <functional>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using Strings = std::vector<std::string>;

// Opening text of the refusal shown when the table has no key; the two tests below append
// different closing advice depending on SetKeysManually.
const std::string NoKeyBox =
    "Unable to add the Retrieve Method to this class.\r\n"
    "There is no Identity Column (a.k.a. AutoNumber) field or Primary Key defined for "
    "this database table. \r\n"
    "Unable to add method at this time.\r\n"
    "Please set a Primary Key or Identity Column for this table. \r\n";

// An argument as "VariableName Index ColumnName ParameterDataType", with
// the flags every key argument shares checked on the way.
std::string Arguments(const MOXMethod& method) {
    // Writes each argument as name, index, column and type followed by a semicolon, for instance
    // anOrderID 1 OrderID Long;, and on the way checks that every key argument is ByVal, not
    // optional, not an array and without a default.
    std::ostringstream out;
    for (const auto& argument : *method.Arguments()) {
        EXPECT_TRUE(argument->ByValIndicator);
        EXPECT_FALSE(argument->OptionalIndicator);
        EXPECT_FALSE(argument->IsArray);
        EXPECT_EQ(argument->DefaultValue, "");
        out << argument->VariableName << " " << argument->Index << " " << argument->ColumnName << " "
            << argument->ParameterDataType << ";";
    }
    return out.str();
}

// The class's keys and the answer to the question, the method picked, and
// what it leaves: the two flags, the arguments and the boxes.
struct KeyCase {
    const char* Name;
    const char* Method; // "Retrieve" or "Delete"
    // Adds the fields and keys to the editor before the picker is made.
    std::function<void(EditorUnderTest&)> Build;
    // Copied in order into the user interface's answer queue, one answer per question asked.
    std::vector<MsgResult> Answers;
    // Expected key flags of the picked method only; the other method's flags must stay false.
    bool IdentityFlag;
    bool PrimaryKeyFlag;
    const char* Arguments; // empty: the method is not added
    // Expected box titles in the order they are shown.
    Strings BoxTitles;
};

// An identity column whose name holds a space, so building a key argument from it shows the
// Invalid Name Detected box.
void IdentityOnly(EditorUnderTest& editor) {
    editor.AddFieldProperty("Employee ID", "Employee ID", "Long", true);
    editor.AddIdentityKey("Employee ID");
}

void PrimaryKeyOnly(EditorUnderTest& editor) {
    editor.AddFieldProperty("OrderID", "OrderID", "Long");
    editor.AddPrimaryKey({{"OrderID", "Long"}});
}

// Both keys exist, so the picker has to ask which one to use; the primary key spans Region and
// Date.
void Both(EditorUnderTest& editor) {
    IdentityOnly(editor);
    editor.AddPrimaryKey({{"Region", "String"}, {"Date", "Date"}});
}

// With both keys, Yes picks the identity column and No the primary key; only the identity name
// needs cleaning here, so a No answer shows the question alone, while Date still becomes anaDate
// through KeyArgumentName.
const KeyCase KeyCases[] = {
    {"RetrieveWithoutKey",
     "Retrieve",
     [](EditorUnderTest&) {},
     {},
     false,
     false,
     "",
     {"No Row Identifier Found"}},
    {"DeleteWithoutKey",
     "Delete",
     [](EditorUnderTest&) {},
     {},
     false,
     false,
     "",
     {"No Row Identifier Found"}},
    {"PrimaryKeyOnly", "Retrieve", PrimaryKeyOnly, {}, false, true, "anOrderID 1 OrderID Long;", {}},
    {"IdentityOnly",
     "Delete",
     IdentityOnly,
     {},
     true,
     false,
     "anEmployee_ID 1 Employee ID Long;",
     {"Invalid Name Detected"}},
    {"BothRetrieveYes",
     "Retrieve",
     Both,
     {MsgResult::Yes},
     true,
     false,
     "anEmployee_ID 1 Employee ID Long;",
     {"Choose Retrieval Method", "Invalid Name Detected"}},
    {"BothRetrieveNo",
     "Retrieve",
     Both,
     {MsgResult::No},
     false,
     true,
     "aRegion 1 Region String;anaDate 2 Date Date;",
     {"Choose Retrieval Method"}},
    {"BothDeleteYes",
     "Delete",
     Both,
     {MsgResult::Yes},
     true,
     false,
     "anEmployee_ID 1 Employee ID Long;",
     {"Add Delete Method to Class", "Invalid Name Detected"}},
    {"BothDeleteNo",
     "Delete",
     Both,
     {MsgResult::No},
     false,
     true,
     "aRegion 1 Region String;anaDate 2 Date Date;",
     {"Add Delete Method to Class"}},
    {"TwoColumnKey",
     "Delete",
     [](EditorUnderTest& e) {
         // Arguments are numbered in key order from 1, here 1stKey then CustomerID.
         e.AddPrimaryKey({{"1stKey", "Integer"}, {"CustomerID", "String"}});
     },
     {},
     false,
     true,
     "anA1stKey 1 1stKey Integer;aCustomerID 2 CustomerID String;",
     {}},
    {"ColumnsThatCleanAlike",
     "Retrieve",
     [](EditorUnderTest& e) {
         // All three columns clean to the same base name, so the second and third take the numbers
         // 2 and 3; order-id keeps its lower case.
         e.AddPrimaryKey({{"Order ID", "Long"}, {"Order_ID", "Long"}, {"order-id", "Long"}});
     },
     {},
     false,
     true,
     "anOrder_ID 1 Order ID Long;anOrder_ID2 2 Order_ID Long;anorder_id3 3 order-id Long;",
     {}},
};

class KeyChoice : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyChoice, SetsTheFlagsAndArgumentsOrRefusesTheRow) {
    const KeyCase& key = GetParam();
    EditorUnderTest editor;
    editor.SetTable("Orders");
    key.Build(editor);
    // Answers are queued before OK is pressed, since the questions come up during cmdOK_Click.
    editor.ui.Answers.assign(key.Answers.begin(), key.Answers.end());
    frmBuiltInMethods picker(editor.context, editor.state, editor.view);
    picker.SelectRows({key.Method});
    picker.cmdOK_Click();

    const JOVClass& Class = editor.Class();
    const bool retrieve = std::string(key.Method) == "Retrieve";
    EXPECT_EQ(retrieve ? Class.RetrieveByIdentityCol : Class.DeleteByIdentityColumn, key.IdentityFlag);
    EXPECT_EQ(retrieve ? Class.RetrieveByPrimaryKey : Class.DeleteByPrimaryKey, key.PrimaryKeyFlag);
    // Choosing a key for one method must leave the other method's flags unset.
    EXPECT_FALSE(retrieve ? Class.DeleteByIdentityColumn || Class.DeleteByPrimaryKey
                          : Class.RetrieveByIdentityCol || Class.RetrieveByPrimaryKey);
    const auto method = Class.MOXMethods()->Item(key.Method);
    // A refused row adds neither a method nor a member name.
    if (std::string(key.Arguments).empty()) {
        EXPECT_EQ(method, nullptr);
        EXPECT_EQ(Class.MOXMembers()->Item(key.Method), nullptr);
    } else {
        ASSERT_NE(method, nullptr);
        EXPECT_EQ(Arguments(*method), key.Arguments);
        EXPECT_EQ(method->ReturnDataType, "Boolean");
    }
    EXPECT_EQ(editor.BoxTitles(), key.BoxTitles);
    // The method list is redisplayed exactly once, whether the row was added or refused.
    EXPECT_EQ(editor.view.ListDisplays, Strings{"DisplayMethods"});
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyChoice, testing::ValuesIn(KeyCases),
                         [](const auto& info) { return info.param.Name; });

TEST(KeyChoice, WithoutKeyTheBoxTellsHowToAddOne) {
    EditorUnderTest editor;
    editor.SetTable("Orders");
    frmBuiltInMethods picker(editor.context, editor.state, editor.view);
    picker.SelectRows({"Retrieve"});
    picker.cmdOK_Click();
    ASSERT_EQ(editor.ui.Boxes.size(), 1u);
    const MessageBoxRequest& box = editor.ui.Boxes.front();
    EXPECT_EQ(box.Text, NoKeyBox + "You will need to modify the database table and add either: \r\n"
                                   "     1) A Primary Key to a field or fields with a unique value.\r\n"
                                   "     2) An Identity (a.k.a. AutoNumber) column to the table.");
    EXPECT_EQ(box.Buttons, MsgButtons::OK);
    EXPECT_EQ(box.Icon, MsgIcon::Exclamation);
}

TEST(KeyChoice, WithKeysSetByHandTheBoxPointsToSetAsPrimaryKey) {
    EditorUnderTest editor;
    editor.SetTable("Orders");
    // With keys set by hand the closing advice points to the Properties tab instead of the
    // database table.
    editor.state.SetKeysManually = true;
    frmBuiltInMethods picker(editor.context, editor.state, editor.view);
    picker.SelectRows({"Retrieve"});
    picker.cmdOK_Click();
    ASSERT_EQ(editor.ui.Boxes.size(), 1u);
    EXPECT_EQ(editor.ui.Boxes.front().Text, NoKeyBox +
                                                "In the 'Properties' tab, click on the field(s) you want as "
                                                "the key, then right-click and select 'Set as Primary Key'");
}

TEST(KeyChoice, TheQuestionsAskYesOrNoWithYesTheDefault) {
    EditorUnderTest editor;
    editor.SetTable("Orders");
    Both(editor);
    frmBuiltInMethods picker(editor.context, editor.state, editor.view);
    picker.SelectRows({"Retrieve", "Delete"});
    picker.cmdOK_Click();
    // Delete is handled before Retrieve whatever the selection order, so its question is box 0 and
    // Retrieve's is box 2.
    ASSERT_EQ(editor.ui.Boxes.size(), 4u); // each question, then each identity name's cleaning
    const MessageBoxRequest& deleteQuestion = editor.ui.Boxes[0];
    EXPECT_EQ(deleteQuestion.Title, "Add Delete Method to Class");
    EXPECT_EQ(
        deleteQuestion.Text,
        "A Delete Method will be added to this class (NO RECORDS WILL EVER BE AFFECTED BY THIS "
        "APPLICATION).\r\n"
        "Do you want the delete method in this class to delete rows based on the Identity Column or the "
        "Primary Key?\r\n"
        "Click 'Yes' to have the delete method use the Identity Column value OR\r\n"
        "Click 'No' to have the delete method use the Primary Key value(s).");
    const MessageBoxRequest& retrieveQuestion = editor.ui.Boxes[2];
    EXPECT_EQ(retrieveQuestion.Title, "Choose Retrieval Method");
    EXPECT_EQ(retrieveQuestion.Text,
              "Do you want to retrieve records by the Identity Column or the Primary Key?\r\n"
              "Click 'Yes' to retrieve records by their Identity Column value OR\r\n"
              "Click 'No' to retrieve records by their Primary Key value(s).");
    for (const MessageBoxRequest* question : {&deleteQuestion, &retrieveQuestion}) {
        EXPECT_EQ(question->Buttons, MsgButtons::YesNo);
        EXPECT_EQ(question->Icon, MsgIcon::Question);
        EXPECT_EQ(question->DefaultButton, 1);
    }
    EXPECT_TRUE(editor.Class().RetrieveByIdentityCol);
    EXPECT_TRUE(editor.Class().DeleteByIdentityColumn);
}

TEST(KeyChoice, TheFlagsStayWhenTheRowIsDroppedAtRegistration) {
    EditorUnderTest editor;
    editor.SetTable("Orders");
    PrimaryKeyOnly(editor);
    frmBuiltInMethods picker(editor.context, editor.state, editor.view);
    // A user method named Retrieve exists before OK, so registration reports a duplicate; the key
    // flag is still set, but the stored method keeps PlusMethod false.
    editor.AddUserMethod("Retrieve");
    picker.SelectRows({"Retrieve"});
    picker.cmdOK_Click();
    EXPECT_TRUE(editor.Class().RetrieveByPrimaryKey);
    EXPECT_FALSE(editor.Class().MOXMethods()->Item("Retrieve")->PlusMethod);
    EXPECT_EQ(editor.BoxTitles(), Strings{"Duplicate Member Name"});
}

TEST(KeyChoice, DeleteRetrieveAndRetrieveIdentityAnsweredNoNumberTheirKeyArgumentsAlike) {
    EditorUnderTest editor;
    editor.SetTable("Regions");
    editor.Class().IsDomainTable = true;
    editor.AddFieldProperty("RegionID", "RegionID", "Long", true);
    editor.AddIdentityKey("RegionID");
    editor.AddPrimaryKey({{"Country", "String"}, {"Code", "String"}});
    // Two No answers are queued for the three selected methods; all three end up with the primary
    // key's arguments, numbered 1 and 2 alike.
    editor.ui.Answers = {MsgResult::No, MsgResult::No};
    frmBuiltInMethods picker(editor.context, editor.state, editor.view);
    picker.SelectRows({"Delete", "Retrieve", "RetrieveIdentity"});
    picker.cmdOK_Click();
    for (const char* name : {"Delete", "Retrieve", "RetrieveIdentity"}) {
        EXPECT_EQ(Arguments(*editor.Class().MOXMethods()->Item(name)),
                  "aCountry 1 Country String;aCode 2 Code String;")
            << name;
    }
    // RetrieveIdentity returns Long, while the Retrieve and Delete cases above expect Boolean.
    EXPECT_EQ(editor.Class().MOXMethods()->Item("RetrieveIdentity")->ReturnDataType, "Long");
}

} // namespace
