/*
 * Drives ScriptedBuiltInPickers only through the BuiltInPickers interface, on a fresh class with
 * no table, and checks the members it ends up with. Selecting by key, selecting every row, and
 * cancelling each get a test.
 */
#include "ScriptedBuiltInPickers.h"
#include "EditorUnderTest.h"

#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

// The class editor's tools reach the pickers through the interface only.
void AddBuiltInMembers(BuiltInPickers& pickers, EditorUnderTest& editor) {
    // Properties come first, then methods, then events, as one sequence a tool might run.
    pickers.ShowBuiltInProperties(editor.state, editor.view);
    pickers.ShowBuiltInMethods(editor.state, editor.view);
    pickers.ShowBuiltInEvents(editor.state, editor.view);
}

TEST(ScriptedBuiltInPickers, OKAddsTheRowsOfTheGivenKeys) {
    EditorUnderTest editor;
    ScriptedBuiltInPickers pickers(editor.context);
    // Clone matches a method row and FormatProperties a property row. Event rows have empty keys,
    // so no event is added.
    pickers.SelectedKeys = {"Clone", "FormatProperties"};
    AddBuiltInMembers(pickers, editor);
    EXPECT_EQ(MethodNames(editor.Class()), Strings{"Clone"});
    EXPECT_EQ(PropertyNames(editor.Class()), Strings{"FormatProperties"});
    EXPECT_TRUE(EventNames(editor.Class()).empty());
}

TEST(ScriptedBuiltInPickers, EveryRowSelectsEventsToo) {
    EditorUnderTest editor;
    ScriptedBuiltInPickers pickers(editor.context);
    // Selecting every row is the only way to reach event rows, since they have no key.
    pickers.SelectEveryRow = true;
    AddBuiltInMembers(pickers, editor);
    // Without a table, the method picker offers exactly Clone and Clear, and all of them are
    // taken.
    EXPECT_EQ(MethodNames(editor.Class()), (Strings{"Clone", "Clear"}));
    EXPECT_EQ(EventNames(editor.Class()), (Strings{"IsModified", "ErrorOccurred"}));
}

TEST(ScriptedBuiltInPickers, CancelChangesNothing) {
    EditorUnderTest editor;
    ScriptedBuiltInPickers pickers(editor.context);
    pickers.SelectEveryRow = true;
    pickers.PressOK = false;
    AddBuiltInMembers(pickers, editor);
    // With OK never pressed, nothing is added and no list display is requested.
    EXPECT_EQ(editor.Class().MOXMembers()->Count(), 0);
    EXPECT_TRUE(editor.view.ListDisplays.empty());
}

} // namespace
