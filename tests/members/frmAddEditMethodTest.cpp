/*
 * Exercises the method editor dialog against the fixture class, whose methods are Load and Save
 * and whose property ID is the default property. Tests open the dialog in add or edit mode and
 * change the name, return type, scope, default tick and arguments through its handlers. They then
 * check what OK or Cancel wrote back: method order, member entries, other members' default flags,
 * and the recorded message boxes with their titles, texts, buttons and icons. Queued answers
 * decide each question, and a refused OK or a confirmed Cancel must leave no pending edit behind.
 */
#include "frmAddEditMethod.h"
#include "MemberEditorFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class MethodEditorTest : public MemberEditorFixture {
protected:
    // Form_Load runs after the mode, method and class are set. A null method is what add mode
    // uses.
    void Open(int mode, std::shared_ptr<MOXMethod> method = nullptr) {
        form.FormMode = mode;
        form.Method = std::move(method);
        form.CurrentClass = editor.state.CurrentClass;
        form.Form_Load();
    }
    // Types the text one character at a time.
    void Type(const std::string& text) {
        // For "ab", SetMethodName receives "a" and then "ab". Starting at 1 means no empty prefix
        // is ever sent.
        for (std::size_t i = 1; i <= text.size(); ++i) {
            form.SetMethodName(text.substr(0, i));
        }
    }
    JOVClass& Class() { return editor.Class(); }

    frmAddEditMethod form{editor.context, argumentDialog};
};

// A blank raises the Invalid Name Detected box as soon as it is typed and again on OK, and the
// stored name has the blank replaced by an underscore. The new method goes last, gets a member
// entry, and defaults to Public scope with no return type.
TEST_F(MethodEditorTest, ANameWithABlankIsReportedWhileTypingAndSavedCleaned) {
    Open(MemberEditorModes::Add);
    EXPECT_EQ(form.Caption, "Add New Method");
    EXPECT_FALSE(form.cmdOK.Enabled);
    form.SetMethodName("a");
    EXPECT_TRUE(editor.ui.Boxes.empty());
    EXPECT_TRUE(form.cmdOK.Enabled);
    form.SetMethodName("a ");
    ASSERT_EQ(BoxTitles(), std::vector<std::string>{"Invalid Name Detected"})
        << "the box comes with the blank";
    form.SetMethodName("a b");
    // Clearing the recorded boxes here makes the later check count only the box raised by OK.
    editor.ui.Boxes.clear();

    EXPECT_TRUE(form.cmdOK_Click());
    EXPECT_EQ(BoxTitles(), std::vector<std::string>{"Invalid Name Detected"});
    EXPECT_EQ(MethodNames(Class()), (std::vector<std::string>{"Load", "Save", "a_b"}));
    EXPECT_EQ(Class().MOXMethods()->Item("a_b"), form.Method);
    EXPECT_EQ(Class().MOXMethods()->LastIndex(), "a_b");
    EXPECT_NE(Class().MOXMembers()->Item("a_b"), nullptr);
    EXPECT_EQ(form.Method->Scope, "Public");
    EXPECT_EQ(form.Method->ReturnDataType, "");
}

// Typing the word InvalidName leaves OK disabled, and so does emptying the name.
TEST_F(MethodEditorTest, InvalidNameKeepsOkDisabled) {
    Open(MemberEditorModes::Add);
    Type("InvalidName");
    EXPECT_FALSE(form.cmdOK.Enabled);
    form.SetMethodName("");
    EXPECT_FALSE(form.cmdOK.Enabled);
}

// Ticking the default on Load asks an OK/Cancel question that names ID, the current default
// property. ID keeps its flag until OK, which then clears it and marks Load.
TEST_F(MethodEditorTest, BecomingTheDefaultAsksAboutTheDefaultPropertyAndClearsItOnOk) {
    const auto load = Class().MOXMethods()->Item("Load");
    Open(MemberEditorModes::Edit, load);
    form.SetDefaultMethod(1);
    ASSERT_EQ(editor.ui.Boxes.size(), 1u);
    EXPECT_EQ(LastBox().Title, "Confirm Change Default Method");
    EXPECT_EQ(LastBox().Text, "The ID property is currently set as the default property.\r\n"
                              "Are you sure you want to change the default interface to Load?");
    EXPECT_EQ(LastBox().Buttons, MsgButtons::OKCancel);
    EXPECT_EQ(LastBox().Icon, MsgIcon::Information);
    EXPECT_TRUE(Class().MOXProperties()->Item("ID")->DefaultProperty) << "unchanged until OK";

    ASSERT_TRUE(form.cmdOK_Click());
    EXPECT_FALSE(Class().MOXProperties()->Item("ID")->DefaultProperty);
    EXPECT_TRUE(load->DefaultMethod);
}

// With no name typed yet, the question ends in "to ?". Answering Cancel unticks the box and leaves
// Save as the default method.
TEST_F(MethodEditorTest, ANewDefaultMethodIsAskedAboutWithoutAName) {
    Class().MOXMethods()->Item("Save")->DefaultMethod = true;
    Open(MemberEditorModes::Add);
    Answer(MsgResult::Cancel);
    form.SetDefaultMethod(1);
    ASSERT_EQ(editor.ui.Boxes.size(), 1u);
    EXPECT_EQ(LastBox().Text, "The Save method is currently set as the default method.\r\n"
                              "Are you sure you want to change the default method to ?");
    EXPECT_EQ(form.chkDefaultMethod.Value, 0) << "Cancel unticks the box";
    EXPECT_TRUE(Class().MOXMethods()->Item("Save")->DefaultMethod);
}

// With ID's flag cleared, Save is the only default member, so opening shows the tick without a
// question. Unticking and saving then leaves no method flagged as default.
TEST_F(MethodEditorTest, UntickingTheDefaultMethodLeavesTheClassWithoutOne) {
    Class().MOXProperties()->Item("ID")->DefaultProperty = false;
    const auto save = Class().MOXMethods()->Item("Save");
    save->DefaultMethod = true;
    Open(MemberEditorModes::Edit, save);
    EXPECT_EQ(form.chkDefaultMethod.Value, 1);
    EXPECT_TRUE(editor.ui.Boxes.empty()) << "no other default member: no question";
    form.SetDefaultMethod(0);
    ASSERT_TRUE(form.cmdOK_Click());
    for (const auto& method : *Class().MOXMethods()) {
        EXPECT_FALSE(method->DefaultMethod) << method->MethodName;
    }
}

// The name id clashes with the property ID despite the letter case, so OK is refused with
// Duplicate Member Name. None of the pending edits (default tick, Long type, Private scope) reach
// Load or ID's default flag.
TEST_F(MethodEditorTest, ARenameToAPropertysNameIsRefusedAndChangesNothing) {
    const auto load = Class().MOXMethods()->Item("Load");
    load->ReturnDataType = "String";
    Open(MemberEditorModes::Edit, load);
    form.SetDefaultMethod(1);
    form.PickDataType("Long");
    form.ClickScope(ScopeOption::Private);
    form.SetMethodName("id");
    editor.ui.Boxes.clear();

    EXPECT_FALSE(form.cmdOK_Click()) << "the dialog stays open";
    EXPECT_EQ(BoxTitles(), std::vector<std::string>{"Duplicate Member Name"});
    EXPECT_EQ(MethodNames(Class()), (std::vector<std::string>{"Load", "Save"}));
    EXPECT_EQ(Class().MOXMethods()->Item("Load"), load);
    EXPECT_EQ(load->MethodName, "Load");
    EXPECT_EQ(load->ReturnDataType, "String");
    EXPECT_EQ(load->Scope, "Public");
    EXPECT_FALSE(load->DefaultMethod);
    EXPECT_TRUE(Class().MOXProperties()->Item("ID")->DefaultProperty);
    EXPECT_NE(Class().MOXMembers()->Item("Load"), nullptr);
}

// Changing only the return type keeps Load in place. Renaming Fetch puts a new object named
// Retrieve at the end with Fetch's arguments and drops the member Fetch.
TEST_F(MethodEditorTest, ARenameMovesTheMethodLastAndATypeChangeKeepsItsPlace) {
    const auto fetch = AddMethod("Fetch", {"a", "b"});
    Open(MemberEditorModes::Edit, Class().MOXMethods()->Item("Load"));
    form.TypeDataType("Currency");
    ASSERT_TRUE(form.cmdOK_Click());
    EXPECT_EQ(MethodNames(Class()), (std::vector<std::string>{"Load", "Save", "Fetch"}));
    EXPECT_EQ(Class().MOXMethods()->Item("Load")->ReturnDataType, "Currency");

    // A fresh dialog is set up the same way Open sets up the fixture's form, and its Method must
    // stay on the old Fetch object after the rename.
    frmAddEditMethod rename(editor.context, argumentDialog);
    rename.FormMode = MemberEditorModes::Edit;
    rename.Method = fetch;
    rename.CurrentClass = editor.state.CurrentClass;
    rename.Form_Load();
    rename.SetMethodName("Retrieve");
    ASSERT_TRUE(rename.cmdOK_Click());
    EXPECT_EQ(MethodNames(Class()), (std::vector<std::string>{"Load", "Save", "Retrieve"}));
    const auto renamed = Class().MOXMethods()->Item("Retrieve");
    EXPECT_NE(renamed, fetch) << "a renamed method is a new object";
    EXPECT_EQ(rename.Method, fetch) << "the dialog answers the object it was given";
    EXPECT_EQ(ArgumentNames(*renamed->Arguments()), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Class().MOXMembers()->Item("Fetch"), nullptr);
    EXPECT_NE(Class().MOXMembers()->Item("Retrieve"), nullptr);
    EXPECT_EQ(Class().MOXMethods()->LastIndex(), "Retrieve");
}

// Renaming Load to LOAD raises no duplicate box but still moves the method last. The member entry
// found under Load now reports LOAD.
TEST_F(MethodEditorTest, ALetterCaseRenameIsNoClashWithItself) {
    Open(MemberEditorModes::Edit, Class().MOXMethods()->Item("Load"));
    form.SetMethodName("LOAD");
    ASSERT_TRUE(form.cmdOK_Click());
    EXPECT_TRUE(editor.ui.Boxes.empty());
    EXPECT_EQ(MethodNames(Class()), (std::vector<std::string>{"Save", "LOAD"}));
    EXPECT_EQ(Class().MOXMembers()->Item("Load")->MemberName, "LOAD");
}

// The combo shows (None) for an empty return type, and picking (None) later writes an empty string
// back.
TEST_F(MethodEditorTest, NoneIsAnEmptyReturnTypeBothWays) {
    const auto load = Class().MOXMethods()->Item("Load");
    Open(MemberEditorModes::Edit, load);
    EXPECT_EQ(form.cmbDataType, "(None)");
    form.PickDataType("Long");
    ASSERT_TRUE(form.cmdOK_Click());
    EXPECT_EQ(load->ReturnDataType, "Long");

    frmAddEditMethod again(editor.context, argumentDialog);
    again.FormMode = MemberEditorModes::Edit;
    again.Method = load;
    again.CurrentClass = editor.state.CurrentClass;
    again.Form_Load();
    EXPECT_EQ(again.cmbDataType, "Long");
    again.PickDataType("(None)");
    ASSERT_TRUE(again.cmdOK_Click());
    EXPECT_EQ(load->ReturnDataType, "");
}

// Fetch's argument list is kept so the test can confirm that Cancel restores that very object,
// with the names a and b and indexes 1 and 2. This must hold after adding c, deleting a, renaming,
// and choosing Friend scope.
TEST_F(MethodEditorTest, CancelAfterArgumentChangesPutsTheSameMethodBackInItsPlace) {
    const auto fetch = AddMethod("Fetch", {"a", "b"});
    fetch->PlusMethod = true;
    const auto arguments = fetch->Arguments();
    Open(MemberEditorModes::Edit, fetch);
    script.Ok("c");
    form.actBar_Click("New");
    form.lstArgue.Select("a");
    Answer(MsgResult::OK);
    form.actBar_Click("Delete");
    form.SetMethodName("Other");
    form.ClickScope(ScopeOption::Friend);
    ASSERT_EQ(ArgumentNames(*fetch->Arguments()), (std::vector<std::string>{"b", "c"}));
    editor.ui.Boxes.clear();

    // Answering No keeps the dialog open. The question's default button is the second one, No.
    Answer(MsgResult::No);
    EXPECT_FALSE(form.cmdCancel_Click()) << "No keeps the dialog open";
    ASSERT_EQ(editor.ui.Boxes.size(), 1u);
    EXPECT_EQ(LastBox().Title, "Discard Changes?");
    EXPECT_EQ(LastBox().Text,
              "This method has been modified, do you want to discard all changes to this method?");
    EXPECT_EQ(LastBox().Buttons, MsgButtons::YesNo);
    EXPECT_EQ(LastBox().Icon, MsgIcon::Question);
    EXPECT_EQ(LastBox().DefaultButton, 2);

    Answer(MsgResult::Yes);
    EXPECT_TRUE(form.cmdCancel_Click());
    EXPECT_EQ(MethodNames(Class()), (std::vector<std::string>{"Load", "Save", "Fetch"}));
    EXPECT_EQ(Class().MOXMethods()->Item("Fetch"), fetch);
    EXPECT_EQ(fetch->Arguments(), arguments) << "the same list object";
    EXPECT_EQ(ArgumentNames(*arguments), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(ArgumentIndexes(*arguments), (std::vector<int>{1, 2}));
    EXPECT_EQ(fetch->MethodName, "Fetch");
    EXPECT_EQ(fetch->Scope, "Public");
    EXPECT_TRUE(fetch->PlusMethod);
}

// With nothing changed, Cancel closes at once without asking.
TEST_F(MethodEditorTest, CancelWithoutAChangeAsksNothing) {
    Open(MemberEditorModes::Edit, Class().MOXMethods()->Item("Load"));
    EXPECT_FALSE(form.IsModified());
    EXPECT_TRUE(form.cmdCancel_Click());
    EXPECT_TRUE(editor.ui.Boxes.empty());
}

// OK on an unchanged built-in method clears PlusMethod and keeps the Friend scope, which the
// dialog showed as its Friend option.
TEST_F(MethodEditorTest, SavingABuiltInMethodMakesItUserDefined) {
    const auto load = Class().MOXMethods()->Item("Load");
    load->PlusMethod = true;
    load->Scope = "Friend";
    Open(MemberEditorModes::Edit, load);
    EXPECT_EQ(form.Scope, ScopeOption::Friend);
    ASSERT_TRUE(form.cmdOK_Click());
    EXPECT_FALSE(load->PlusMethod);
    EXPECT_EQ(load->Scope, "Friend");
}

TEST_F(MethodEditorTest, TheKeyHelpLinesLineUpTheirDashes) {
    Open(MemberEditorModes::Add);
    form.Image1_Click();
    ASSERT_EQ(editor.ui.Boxes.size(), 1u);
    EXPECT_EQ(LastBox().Title, "Help");
    EXPECT_EQ(LastBox().Icon, MsgIcon::Information);
    EXPECT_EQ(LastBox().Text, "'Insert'           - Adds a new argument.\r\n"
                              "'Delete'           - Deletes the currently selected argument\r\n"
                              "'CTRL-Up Arrow     - Moves the selected argument up one\r\n"
                              "'CTRL-Down Arrow   - Moves the selected argument down one");
    // Each line's " - " is searched from the line start. For 'Insert' (8 characters) plus 11
    // blanks, the match begins at offset 18, so the dash sits at offset 19. The hyphen in CTRL-Up
    // is not matched because it lacks a blank on each side.
    std::size_t start = 0;
    while (start < LastBox().Text.size()) {
        EXPECT_EQ(LastBox().Text.find(" - ", start) + 1 - start, 19u) << "the dash in column 20";
        const std::size_t end = LastBox().Text.find("\r\n", start);
        // The last line has no CRLF, so start jumps to the end and the loop stops. Otherwise start
        // moves past the two CRLF characters.
        start = end == std::string::npos ? LastBox().Text.size() : end + 2;
    }
}

} // namespace
