/*
 * Tests the list that shows and edits a method's arguments, with the argument dialog run by a
 * script of steps and message boxes answered from a queue. Each test fills the arguments
 * collection, redraws the list with DisplayArguments, then drives it through ToolClick, KeyDown,
 * DblClick or Select. It checks the collection, the rows and their order, the selection and how
 * many times the modified callback fired. Rows follow each argument's Index rather than insertion
 * order, and optional arguments are kept after required ones on add and on move up.
 */
#include "ArgumentList.h"
#include "JOVArguments.h"
#include "MemberEditorFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class ArgumentListTest : public MemberEditorFixture {
protected:
    // The body runs after every member is built, so the list is bound to the same collection the
    // tests fill; rows only appear after a later DisplayArguments.
    ArgumentListTest() { list.SetArguments(arguments); }

    std::vector<std::string> RowKeys() const {
        std::vector<std::string> keys;
        for (const ArgumentRow& row : list.Rows()) {
            keys.push_back(row.Key);
        }
        return keys;
    }
    // Adds a, b, ... with Index 1, 2, ...; the named ones Optional.
    void Arguments(const std::string& names, const std::string& optional = {}) {
        int index = 0;
        for (const char name : names) {
            AddArgument(*arguments, std::string(1, name), ++index, optional.find(name) != std::string::npos);
        }
        list.DisplayArguments();
    }
    bool Optional(const std::string& name) const { return arguments->Item(name)->OptionalIndicator; }
    int IndexOf(const std::string& name) const { return arguments->Item(name)->Index; }

    std::shared_ptr<JOVArguments> arguments = std::make_shared<JOVArguments>();
    int modified = 0;
    // Declared after arguments and modified so both exist when it is built; the callback counts
    // each change the list reports.
    ArgumentList list{editor.context, argumentDialog, false, [this] { ++modified; }};
};

TEST(ArgumentTextTest, RowTextsFollowTheSignature) {
    MOXParameter n{.VariableName = "n",
                   .ParameterDataType = "Long",
                   .ByValIndicator = true,
                   .OptionalIndicator = true,
                   .DefaultValue = "5"};
    // Optional and ByVal come before the name, the type follows "as" and a default is appended
    // after "="; an array adds "()" to the name.
    EXPECT_EQ(ArgumentText(n), "Optional ByVal n as Long=5");
    MOXParameter items{.VariableName = "Items", .ParameterDataType = "Variant", .IsArray = true};
    EXPECT_EQ(ArgumentText(items), "Items() as Variant");
}

TEST_F(ArgumentListTest, NewAfterAnOptionalArgumentIsForcedOptionalAndNumberedLast) {
    Arguments("ab", "b");
    script.Ok("c");
    list.ToolClick("New");
    ASSERT_EQ(script.shown.size(), 1u);
    EXPECT_EQ(script.shown[0].Caption, "Add Argument");
    // b is optional, so the dialog opens with Optional ticked and locked; the new argument takes
    // the next Index, 3, shown zero-padded as "03", and becomes the selection.
    EXPECT_EQ(script.shown[0].Optional.Value, 1);
    EXPECT_FALSE(script.shown[0].Optional.Enabled);
    EXPECT_EQ(IndexOf("c"), 3);
    EXPECT_TRUE(Optional("c"));
    EXPECT_EQ(RowKeys(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(list.Rows()[2].Text, "Optional c as Variant");
    EXPECT_EQ(list.Rows()[2].IndexText, "03");
    EXPECT_EQ(list.SelectedKey(), "c");
    EXPECT_EQ(modified, 1);
}

TEST_F(ArgumentListTest, ANewArgumentOfUnderscoresAloneIsNotAdded) {
    Arguments("ab");
    // A name of underscores alone is dropped with no message box and no change reported.
    script.Ok("___");
    list.ToolClick("New");
    EXPECT_EQ(ArgumentNames(*arguments), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(RowKeys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(modified, 0);
    EXPECT_TRUE(editor.ui.Boxes.empty());
}

TEST_F(ArgumentListTest, ToolsThatChangeNothingLeaveTheModifiedFlag) {
    Arguments("ab");
    // With no scripted step the dialog closes as if cancelled; Edit, Delete, MoveUp and Rename
    // then do nothing while no row is selected, so only this show and the later Edit are recorded.
    list.ToolClick("New"); // the dialog cancelled
    list.ToolClick("Edit");
    list.ToolClick("Delete");
    list.ToolClick("MoveUp");
    list.ToolClick("Rename");
    list.Select("a");
    Answer(MsgResult::Cancel);
    list.ToolClick("Delete");
    list.ToolClick("Edit"); // cancelled
    EXPECT_EQ(modified, 0);
    EXPECT_EQ(ArgumentNames(*arguments), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(script.shown.size(), 2u) << "Edit without a selection shows nothing";
}

TEST_F(ArgumentListTest, DeletingIndexTwoOfFourRenumbersTheRest) {
    Arguments("abcd");
    list.Select("b");
    // No answer is queued, yet the delete goes through; the remaining Index values 1, 3, 4 are
    // renumbered to 1, 2, 3 and the selection is cleared.
    list.ToolClick("Delete");
    ASSERT_EQ(editor.ui.Boxes.size(), 1u);
    EXPECT_EQ(LastBox().Title, "Confirm Delete");
    EXPECT_EQ(LastBox().Text, "Are you sure you want to delete the b argument?");
    EXPECT_EQ(LastBox().Buttons, MsgButtons::OKCancel);
    EXPECT_EQ(LastBox().Icon, MsgIcon::Question);
    EXPECT_EQ(ArgumentNames(*arguments), (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_EQ(ArgumentIndexes(*arguments), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(RowKeys(), (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_EQ(list.SelectedKey(), "");
    EXPECT_EQ(modified, 1);
}

TEST_F(ArgumentListTest, MovesFollowTheOptionalRule) {
    struct Case {
        const char* Name;
        const char* Selected;
        const char* Tool;
        MsgResult Answer;
        std::vector<std::string> Rows;
        bool AOptional;
        int Questions;
        int Modified;
    };
    // a has Index 1 and is required, b has Index 2 and is optional. Moving b up would put required
    // a after optional b, so the list asks and on OK makes a optional; moving a down gives the
    // same order without asking and leaves a required.
    const std::vector<Case> cases{
        {"up, cancelled", "b", "MoveUp", MsgResult::Cancel, {"a", "b"}, false, 1, 0},
        {"up, confirmed", "b", "MoveUp", MsgResult::OK, {"b", "a"}, true, 1, 1},
        {"down, never asked", "a", "MoveDown", MsgResult::OK, {"b", "a"}, false, 0, 1},
    };
    for (const Case& test : cases) {
        // Each case builds its own editor, dialog and collection so message boxes and queued
        // answers do not carry over between cases.
        EditorUnderTest fresh;
        ArgumentScript noForm;
        frmAddEditArgument dialog(fresh.context, noForm.Form());
        auto args = std::make_shared<JOVArguments>();
        AddArgument(*args, "a", 1);
        AddArgument(*args, "b", 2, true);
        int changes = 0;
        ArgumentList moves(fresh.context, dialog, false, [&] { ++changes; });
        moves.SetArguments(args);
        moves.Select(test.Selected);
        fresh.ui.Answers.push_back(test.Answer);
        moves.ToolClick(test.Tool);

        std::vector<std::string> rows;
        for (const ArgumentRow& row : moves.Rows()) {
            rows.push_back(row.Key);
        }
        EXPECT_EQ(rows, test.Rows) << test.Name;
        EXPECT_EQ(args->Item("a")->OptionalIndicator, test.AOptional) << test.Name;
        EXPECT_EQ(static_cast<int>(fresh.ui.Boxes.size()), test.Questions) << test.Name;
        EXPECT_EQ(changes, test.Modified) << test.Name;
        EXPECT_EQ(moves.SelectedKey(), test.Selected) << test.Name << ": the moved row stays selected";
        if (test.Questions == 1) {
            EXPECT_EQ(fresh.ui.Boxes[0].Title, "Optional Parameter Move Confirmation");
            EXPECT_EQ(fresh.ui.Boxes[0].Text,
                      "Moving this Argument up will force the 'a' argument to become an "
                      "'Optional' parameter. Are you sure you want to do this?");
        }
    }
}

TEST_F(ArgumentListTest, CtrlArrowsMoveBetweenTheEndsOnlyAndAreSwallowedWhenTheyDo) {
    Arguments("abc");
    struct Key {
        const char* Selected;
        short KeyCode;
        short Shift;
        short Left; // the key code after the list saw it
        std::vector<std::string> Rows;
    };
    // Shift 2 is Ctrl, as the row comments show; a row moves only with Ctrl alone and only when it
    // is not already at the end it would move past, and then the code is set to 0 so nothing else
    // handles the key. The list carries over between rows: the fifth moves b to the end and the
    // sixth moves it back, giving the two changes counted below.
    const std::vector<Key> keys{
        {"a", 38, 2, 38, {"a", "b", "c"}}, // Ctrl+Up on the first row
        {"c", 40, 2, 40, {"a", "b", "c"}}, // Ctrl+Down on the last row
        {"b", 38, 0, 38, {"a", "b", "c"}}, // Up without Ctrl
        {"b", 40, 3, 40, {"a", "b", "c"}}, // Shift+Ctrl+Down
        {"b", 40, 2, 0, {"a", "c", "b"}},  {"b", 38, 2, 0, {"a", "b", "c"}},
    };
    for (const Key& key : keys) {
        list.Select(key.Selected);
        short code = key.KeyCode;
        list.KeyDown(code, key.Shift);
        EXPECT_EQ(code, key.Left) << key.Selected << " " << key.KeyCode << " " << key.Shift;
        EXPECT_EQ(RowKeys(), key.Rows) << key.Selected << " " << key.KeyCode << " " << key.Shift;
    }
    EXPECT_EQ(modified, 2);
}

TEST_F(ArgumentListTest, EqualIndexValuesStillMove) {
    AddArgument(*arguments, "a", 1);
    AddArgument(*arguments, "b", 1);
    list.DisplayArguments();
    list.Select("b");
    list.ToolClick("MoveUp");
    EXPECT_EQ(RowKeys(), (std::vector<std::string>{"b", "a"}));
    // With both at Index 1, moving b up leaves it at Index 0, one below a, so the order changes
    // even from a tie; moving a up then restores a, b.
    EXPECT_EQ(IndexOf("b"), 0);
    list.Select("a");
    list.ToolClick("MoveUp");
    EXPECT_EQ(RowKeys(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(ArgumentListTest, PopupStatesFollowTheSelectedRow) {
    Arguments("abc");
    const auto states = [this](const std::string& key) {
        list.Select(key);
        const ArgueToolStates s = list.PopupStates();
        return std::vector<bool>{s.Edit, s.Delete, s.MoveUp, s.MoveDown};
    };
    // Nothing selected disables every tool; the first row cannot move up and the last cannot move
    // down.
    EXPECT_EQ(states(""), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(states("a"), (std::vector<bool>{true, true, false, true}));
    EXPECT_EQ(states("b"), (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(states("c"), (std::vector<bool>{true, true, true, false}));
}

TEST_F(ArgumentListTest, KeysAndDoubleClickRunTheirTools) {
    Arguments("ab");
    short insert = 45;
    // Insert opens the new-argument dialog, which closes as cancelled since no step is scripted.
    list.KeyDown(insert, 1); // Shift is ignored
    EXPECT_EQ(script.shown.size(), 1u);
    short f2 = 113;
    list.KeyDown(f2, 0);
    EXPECT_EQ(script.shown.size(), 1u) << "F2 without a selection";
    list.Select("b");
    list.KeyDown(f2, 0);
    // F2 and a double click on b both open the edit dialog, making three shows; the Delete key
    // then removes b once OK is answered.
    list.DblClick();
    EXPECT_EQ(script.shown.size(), 3u);
    EXPECT_EQ(script.shown[2].Caption, "Edit Argument");
    Answer(MsgResult::OK);
    short del = 46;
    list.KeyDown(del, 0);
    EXPECT_EQ(RowKeys(), std::vector<std::string>{"a"});
}

TEST_F(ArgumentListTest, ARenameKeepsTheIndexAndAnEditWithoutOneKeepsTheEntry) {
    Arguments("abc");
    const auto b = arguments->Item("b");
    list.Select("b");
    script.Ok("b", [](frmAddEditArgument& form) { form.chkByVal.Value = 1; });
    list.ToolClick("Edit");
    // Keeping the name updates the same object in place rather than replacing it.
    EXPECT_EQ(arguments->Item("b"), b);
    EXPECT_EQ(ArgumentNames(*arguments), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(list.Rows()[1].Text, "ByVal b as Long");

    script.Ok("Total");
    list.ToolClick("Edit");
    // The renamed entry moves to the end of the collection under its new key but keeps Index 2, so
    // the rows still show it second and it stays selected.
    EXPECT_EQ(ArgumentNames(*arguments), (std::vector<std::string>{"a", "c", "Total"}));
    EXPECT_EQ(IndexOf("Total"), 2);
    EXPECT_EQ(RowKeys(), (std::vector<std::string>{"a", "Total", "c"}));
    EXPECT_EQ(list.SelectedKey(), "Total");
    EXPECT_EQ(modified, 2);
}

TEST_F(ArgumentListTest, AnEmptyDefaultShowsNoEqualsSign) {
    // No Arguments call here, so the list starts empty and each New appends a row.
    script.Ok("x", [](frmAddEditArgument& form) { form.txtDefault = ""; });
    script.Ok("y", [](frmAddEditArgument& form) {
        form.SetOptional(1);
        form.txtDefault = "\"none\"";
    });
    list.ToolClick("New");
    list.ToolClick("New");
    EXPECT_EQ(list.Rows()[0].Text, "x as Variant");
    EXPECT_EQ(list.Rows()[1].Text, "Optional y as Variant=\"none\"");
}

TEST_F(ArgumentListTest, AHundredArgumentsStayInIndexOrder) {
    // Added from 100 down to 1, so the rows must be sorted by Index, not by insertion.
    for (int index = 100; index >= 1; --index) {
        AddArgument(*arguments, "p" + std::to_string(index), index);
    }
    list.DisplayArguments();
    ASSERT_EQ(list.Rows().size(), 100u);
    for (int index = 1; index <= 100; ++index) {
        EXPECT_EQ(list.Rows()[static_cast<std::size_t>(index - 1)].Key, "p" + std::to_string(index));
    }
    // IndexText pads to two digits, so 9 reads "09" while 100 keeps its three digits.
    EXPECT_EQ(list.Rows()[8].IndexText, "09");
    EXPECT_EQ(list.Rows()[99].IndexText, "100");
}

} // namespace
