/*
 * Tests the argument dialog frmAddEditArgument through AddArgument, EditArgument and, once, the
 * ArgumentList toolbar. ArgumentScript plays the form: each queued step acts on the shown form,
 * and script.shown is read for what each show displayed. The fixture supplies the editor, the
 * scripted form and a dialog wired to both, and message box answers are queued in advance. The
 * tests cover forced and hidden optional settings, name cleaning, duplicate names, rename
 * detection through the out-arguments, and the question raised when the optional setting would
 * leave required arguments after an optional one.
 */
#include "ArgumentList.h"
#include "JOVArguments.h"
#include "MemberEditorFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Three required Long arguments a, b and c, with Index 1 to 3, in a list separate from any method.
class ArgumentDialogTest : public MemberEditorFixture {
protected:
    ArgumentDialogTest() {
        a = AddArgument(*arguments, "a", 1);
        b = AddArgument(*arguments, "b", 2);
        c = AddArgument(*arguments, "c", 3);
    }

    // EditArgument on an entry, the out-arguments starting as the caller's.
    bool Edit(MOXParameter& argument, bool hideOptional = false) {
        // The fixture's fields are passed as the out-arguments. Their starting values "old" and
        // "new" show whether the dialog wrote to them.
        return argumentDialog.EditArgument(argument, nameChanged, oldName, newName, hideOptional, *arguments,
                                           madeOptional);
    }

    std::shared_ptr<JOVArguments> arguments = std::make_shared<JOVArguments>();
    std::shared_ptr<MOXParameter> a, b, c;
    bool nameChanged = false;
    std::string oldName = "old";
    std::string newName = "new";
    // Arguments the dialog reports as made optional by propagation.
    std::vector<std::shared_ptr<MOXParameter>> madeOptional;
};

// With force-optional set, the box stays ticked and disabled even after the step tries to untick
// it, and the type shown is Variant. Adding asks no propagation question, and the new argument
// gets Index 0 and an empty ColumnName.
TEST_F(ArgumentDialogTest, ForceOptionalTicksOptionalForGood) {
    script.Ok("x", [](frmAddEditArgument& form) { form.SetOptional(0); });
    const auto added = argumentDialog.AddArgument(true, false, *arguments);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(script.shown[0].Optional.Value, 1);
    EXPECT_FALSE(script.shown[0].Optional.Enabled);
    EXPECT_EQ(script.shown[0].DataType, "Variant");
    EXPECT_TRUE(script.shown[0].OptionalFrame);
    EXPECT_TRUE(editor.ui.Boxes.empty()) << "no propagation question when adding";
    EXPECT_EQ(added->Index, 0);
    EXPECT_EQ(added->ColumnName, "");
}

// With hide-optional set, the optional frame and the array control are hidden, and nothing
// optional is saved. ByVal and the chosen type are still stored.
TEST_F(ArgumentDialogTest, HideOptionalSavesNoOptionalSettings) {
    script.Ok("x", [](frmAddEditArgument& form) {
        form.chkByVal.Value = 1;
        form.cmbDataType = "Long";
    });
    const auto added = argumentDialog.AddArgument(false, true, *arguments);
    ASSERT_NE(added, nullptr);
    EXPECT_FALSE(script.shown[0].OptionalFrame);
    EXPECT_FALSE(script.shown[0].ArrayVisible);
    EXPECT_FALSE(added->OptionalIndicator);
    EXPECT_FALSE(added->IsArray);
    EXPECT_EQ(added->DefaultValue, "");
    EXPECT_TRUE(added->ByValIndicator);
    EXPECT_EQ(added->ParameterDataType, "Long");
}

TEST_F(ArgumentDialogTest, NamesAreCleanedIntoMemberNames) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"first name", "firstname"}, {"", "InvalidName"}, {"Da_te", "aDate"}, {"_1_a", "A1a"}};
    for (const auto& [typed, saved] : cases) {
        script.Ok(typed);
        const auto added = argumentDialog.AddArgument(false, false, *arguments);
        ASSERT_NE(added, nullptr) << typed;
        EXPECT_EQ(added->VariableName, saved) << typed;
    }
    EXPECT_EQ(editor.ui.Boxes[0].Text,
              "The name: 'first name' is invalid because it is either a reserved word or "
              "contains invalid characters. It has been changed to 'first_name'");
}

// Underscores alone, typed or made by the cleaning, leave no name: a new
// argument comes back without one, which the list takes for a cancel; an
// edited one keeps its name and takes the rest.
TEST_F(ArgumentDialogTest, ANameOfUnderscoresAloneLeavesNoName) {
    // "___" saves an empty name with no box. " _-" first raises a box saying it became '___', then
    // also ends empty.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases{
        {"___", {}},
        {" _-",
         {"The name: ' _-' is invalid because it is either a reserved word or contains "
          "invalid characters. It has been changed to '___'"}}};
    for (const auto& [typed, boxes] : cases) {
        SCOPED_TRACE(typed);
        // Cleared for each case, so only this case's boxes are compared.
        editor.ui.Boxes.clear();
        script.Ok(typed);
        const auto added = argumentDialog.AddArgument(false, false, *arguments);
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->VariableName, "");
        std::vector<std::string> texts;
        for (const MessageBoxRequest& box : editor.ui.Boxes) {
            texts.push_back(box.Text);
        }
        EXPECT_EQ(texts, boxes);

        // The same text on an edit returns true with no rename, keeps a's name and still applies
        // ByVal.
        script.Ok(typed, [](frmAddEditArgument& form) { form.chkByVal.Value = 1; });
        ASSERT_TRUE(Edit(*a));
        EXPECT_FALSE(nameChanged);
        EXPECT_EQ(a->VariableName, "a");
        EXPECT_TRUE(a->ByValIndicator);
    }
}

// Cancel returns nullptr from AddArgument and false from EditArgument, and leaves b's name as it
// was.
TEST_F(ArgumentDialogTest, CancelReturnsNothing) {
    script.Cancel();
    EXPECT_EQ(argumentDialog.AddArgument(false, false, *arguments), nullptr);
    script.Cancel();
    EXPECT_FALSE(Edit(*b));
    EXPECT_EQ(b->VariableName, "b");
}

TEST_F(ArgumentDialogTest, NoneIsKeptAsTheTypeText) {
    // "(None)" is stored verbatim as the type rather than being treated as empty.
    script.Ok("x", [](frmAddEditArgument& form) { form.cmbDataType = "(None)"; });
    EXPECT_EQ(argumentDialog.AddArgument(false, false, *arguments)->ParameterDataType, "(None)");
}

// "B" collides with b regardless of case. That OK returns false after an Information box, and the
// dialog stays open, so the second OK with "d" saves.
TEST_F(ArgumentDialogTest, ANameAnotherEntryHoldsIsRefusedAndTheDialogStaysOpen) {
    bool firstOk = true;
    script.steps.push_back([&](frmAddEditArgument& form) {
        form.txtArgumentName = "B";
        firstOk = form.cmdOK_Click();
        form.txtArgumentName = "d";
        form.cmdOK_Click();
    });
    const auto added = argumentDialog.AddArgument(false, false, *arguments);
    EXPECT_FALSE(firstOk);
    ASSERT_EQ(editor.ui.Boxes.size(), 1u);
    EXPECT_EQ(LastBox().Title, "Duplicate Argument Name");
    EXPECT_EQ(LastBox().Text, "The Argument Name: 'B' has already been used. Argument names must be unique. "
                              "Please change the name and try again.");
    EXPECT_EQ(LastBox().Icon, MsgIcon::Information);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->VariableName, "d");

    // An edit that renames c to a's name is refused the same way. Cancelling afterwards makes
    // EditArgument return false with c unchanged.
    script.steps.push_back([&](frmAddEditArgument& form) {
        form.txtArgumentName = "a";
        firstOk = form.cmdOK_Click();
        form.cmdCancel_Click();
    });
    EXPECT_FALSE(Edit(*c));
    EXPECT_FALSE(firstOk) << "a rename to another entry's name";
    EXPECT_EQ(c->VariableName, "c");
}

// Saving b under its own name leaves nameChanged false and the out-arguments at "old" and "new".
// "B" counts as a rename (b to B) and raises no duplicate box, since it matches the entry itself.
TEST_F(ArgumentDialogTest, AnEditWithoutRenameLeavesTheOutArgumentsAndACaseChangeRenames) {
    script.Ok("b");
    ASSERT_TRUE(Edit(*b));
    EXPECT_FALSE(nameChanged);
    EXPECT_EQ(oldName, "old");
    EXPECT_EQ(newName, "new");
    EXPECT_EQ(script.shown[0].Name, "b");
    EXPECT_EQ(script.shown[0].DataType, "Long");

    script.Ok("B");
    ASSERT_TRUE(Edit(*b));
    EXPECT_TRUE(nameChanged);
    EXPECT_EQ(oldName, "b");
    EXPECT_EQ(newName, "B");
    EXPECT_TRUE(editor.ui.Boxes.empty());
}

// Ticking Optional on a, the first of three arguments, asks one OK/Cancel question while the
// dialog is open. Nothing changes until the dialog's own OK. Question Cancel or dialog Cancel
// leave all three required, and OK on both makes all three optional.
TEST_F(ArgumentDialogTest, OptionalOnTheFirstOfThreeWaitsForOk) {
    struct Case {
        const char* Name;
        MsgResult Question;
        bool DialogOk;
        bool FirstOptional;
        bool OthersOptional;
    };
    const std::vector<Case> cases{
        {"question cancelled", MsgResult::Cancel, true, false, false},
        {"question OK, dialog cancelled", MsgResult::OK, false, false, false},
        {"question OK, dialog OK", MsgResult::OK, true, true, true},
    };
    for (const Case& test : cases) {
        // Each case gets its own editor, form, dialog and ArgumentList, so answers and boxes from
        // earlier cases do not carry over.
        EditorUnderTest fresh;
        ArgumentScript form;
        frmAddEditArgument dialog(fresh.context, form.Form());
        auto args = std::make_shared<JOVArguments>();
        AddArgument(*args, "a", 1);
        AddArgument(*args, "b", 2);
        AddArgument(*args, "c", 3);
        ArgumentList list(fresh.context, dialog, false, [] {});
        list.SetArguments(args);
        list.Select("a");
        // The answer is queued before the edit starts, because the question is asked while the
        // step runs.
        fresh.ui.Answers.push_back(test.Question);
        int questions = 0;
        form.steps.push_back([&](frmAddEditArgument& shown) {
            shown.SetOptional(1);
            // Counted right after the tick, which shows the question comes from ticking rather
            // than from OK.
            questions = static_cast<int>(fresh.ui.Boxes.size());
            EXPECT_FALSE(args->Item("b")->OptionalIndicator) << test.Name << ": nothing changes before OK";
            if (test.DialogOk) {
                shown.cmdOK_Click();
            } else {
                shown.cmdCancel_Click();
            }
        });
        list.ToolClick("Edit");
        EXPECT_EQ(questions, 1) << test.Name;
        EXPECT_EQ(fresh.ui.Boxes[0].Title, "Optional Setting Not Propogated");
        EXPECT_EQ(fresh.ui.Boxes[0].Buttons, MsgButtons::OKCancel);
        EXPECT_EQ(fresh.ui.Boxes[0].Icon, MsgIcon::Question);
        EXPECT_EQ(args->Item("a")->OptionalIndicator, test.FirstOptional) << test.Name;
        EXPECT_EQ(args->Item("b")->OptionalIndicator, test.OthersOptional) << test.Name;
        EXPECT_EQ(args->Item("c")->OptionalIndicator, test.OthersOptional) << test.Name;
    }
}

// Editing a when it is already optional and b and c are required asks before the dialog appears.
// Answering Cancel shows the box unticked, saves a as required and reports nothing made optional.
TEST_F(ArgumentDialogTest, AnOptionalBeforeARequiredArgumentAsksBeforeTheDialogShows) {
    a->OptionalIndicator = true;
    int boxesWhenShown = -1;
    script.steps.push_back([&](frmAddEditArgument& form) {
        boxesWhenShown = static_cast<int>(editor.ui.Boxes.size());
        form.cmdOK_Click();
    });
    Answer(MsgResult::Cancel);
    ASSERT_TRUE(Edit(*a));
    EXPECT_EQ(boxesWhenShown, 1);
    EXPECT_EQ(script.shown[0].Optional.Value, 0) << "Cancel unticks the box";
    EXPECT_FALSE(a->OptionalIndicator);
    EXPECT_TRUE(madeOptional.empty());
}

TEST_F(ArgumentDialogTest, EventParametersAskNoOptionalQuestion) {
    a->OptionalIndicator = true;
    script.Ok("a");
    // Passing true for hideOptional, as for event parameters, skips the question even though a is
    // optional before required arguments.
    ASSERT_TRUE(Edit(*a, true));
    EXPECT_TRUE(editor.ui.Boxes.empty());
    EXPECT_TRUE(madeOptional.empty());
}

} // namespace
