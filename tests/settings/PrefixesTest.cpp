/*
 * Checks the prefix editor's input rule and the properties form's prefix list: row order, editing
 * through a fresh editor on each double-click, cancel, and the buttons that store or restore
 * defaults. PrefixesLoaded loads the form on construction and finds rows by key. Edit drives a
 * double-click, with editorAction scripting the editor it opens. Prefix edits change only the
 * form's rows until the form's OK commits them to the project, while the default buttons write to
 * the store at once and report through a message box.
 */
#include "PropertiesUnderTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;

// Order in which the store receives the thirteen type prefixes: alphabetical, which differs from
// the display order where Object and Other come last.
const std::vector<std::string> kWriteOrder{"Boolean", "Byte",    "Collection", "Currency", "Date",
                                           "Double",  "Integer", "Long",       "Object",   "Other",
                                           "Single",  "String",  "Variant"};

struct PrefixesLoaded : PropertiesUnderTest {
    PrefixesLoaded() { form.Form_Load(); }

    // Linear search over the rows that returns -1 when no row has the key, so PrefixOf and
    // SetPrefix need a key that is present.
    int Row(const std::string& key) const {
        for (std::size_t i = 0; i < form.lstPrefixes.size(); ++i) {
            if (form.lstPrefixes[i].Key == key) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    const std::string& PrefixOf(const std::string& key) const {
        return form.lstPrefixes[static_cast<std::size_t>(Row(key))].Prefix;
    }
    // Double-clicks the row, the editor typing the text and pressing OK.
    void Edit(const std::string& key, const std::string& typed) {
        form.SelectedPrefix = Row(key);
        // The action runs inside the editor the double-click opens, so it must be set before
        // lstPrefixes_DblClick.
        editorAction = [typed](frmEditPrefix& editor) {
            editor.txtPrefix_Change(typed);
            editor.cmdOK_Click();
        };
        form.lstPrefixes_DblClick();
    }
    void SetPrefix(const std::string& key, const std::string& prefix) {
        form.lstPrefixes[static_cast<std::size_t>(Row(key))].Prefix = prefix;
    }
};

struct PrefixCase {
    const char* Text;
    bool OkEnabled;
};

class PrefixRuleTest : public ::testing::TestWithParam<PrefixCase> {};

TEST_P(PrefixRuleTest, OnlyLowerCaseLettersOrNothingEnableOk) {
    frmEditPrefix editor({});
    editor.Prefix = "str";
    editor.Form_Load();
    // Each case types its text over a start of "str" and presses OK; a disabled OK must leave the
    // prefix as it was.
    editor.txtPrefix_Change(GetParam().Text);
    EXPECT_EQ(editor.cmdOKEnabled, GetParam().OkEnabled) << GetParam().Text;
    editor.cmdOK_Click();
    EXPECT_EQ(editor.Prefix, GetParam().OkEnabled ? GetParam().Text : "str");
}

// Backtick and open brace sit just before a and just after z in ASCII, testing both ends of the
// lowercase range; empty text is allowed.
INSTANTIATE_TEST_SUITE_P(Cases, PrefixRuleTest,
                         ::testing::Values(PrefixCase{"", true}, PrefixCase{"a", true},
                                           PrefixCase{"xyz", true}, PrefixCase{"Str", false},
                                           PrefixCase{"s1", false}, PrefixCase{"s_", false},
                                           PrefixCase{"s t", false}, PrefixCase{"{", false},
                                           PrefixCase{"`", false}));

TEST(Prefixes, APrefixThatBreaksTheRuleOpensWithOkDisabled) {
    frmEditPrefix editor({});
    editor.VariableType = "Long";
    editor.Prefix = "LNG";
    // The rule is checked at load too, so an uppercase stored prefix opens with OK off, and cancel
    // keeps it.
    editor.Form_Load();
    EXPECT_FALSE(editor.cmdOKEnabled);
    editor.cmdCancel_Click();
    EXPECT_TRUE(editor.Cancelled);
    EXPECT_EQ(editor.Prefix, "LNG");
}

TEST(Prefixes, TheRowsComeInTheirOrderAndOtherShowsTheVariantPicture) {
    PrefixesLoaded t;
    std::vector<std::string> keys;
    for (const PrefixRow& row : t.form.lstPrefixes) {
        keys.push_back(row.Key);
        // Each row's text is its type name.
        EXPECT_EQ(row.Text, row.Key);
    }
    EXPECT_THAT(keys, ElementsAre("Boolean", "Byte", "Collection", "Currency", "Date", "Double", "Integer",
                                  "Long", "Single", "String", "Variant", "Object", "Other"));
    // Other has no picture of its own and shows Variant's.
    EXPECT_EQ(t.form.lstPrefixes[static_cast<std::size_t>(t.Row("Other"))].Image, "Variant");
    EXPECT_EQ(t.form.lstPrefixes[static_cast<std::size_t>(t.Row("Byte"))].Image, "Byte");
}

TEST(Prefixes, ADoubleClickEditsTheSelectedRowInAFreshEditor) {
    PrefixesLoaded t;
    t.Project().PrefixCurrency = "cur";
    t.form.Form_Load();
    // A double-click with no selected row returns without opening an editor.
    t.form.lstPrefixes_DblClick();
    EXPECT_TRUE(t.editors.empty()) << "no row selected, nothing opens";
    t.Edit("Currency", "cy");
    t.Edit("Currency", "cz");
    ASSERT_EQ(t.editors.size(), 2u);
    // editors records each editor's prompt and starting prefix, in the order they opened.
    EXPECT_EQ(t.editors[0].first, "Please type a 3 character prefix for the Currency variable type:");
    EXPECT_EQ(t.editors[0].second, "cur");
    EXPECT_EQ(t.editors[1].second, "cy") << "the second editor starts from the edited row";
    EXPECT_EQ(t.PrefixOf("Currency"), "cz");
    EXPECT_EQ(t.Project().PrefixCurrency, "cur") << "the project waits for OK";
}

TEST(Prefixes, CancellingTheEditorKeepsTheRowAfterTyping) {
    PrefixesLoaded t;
    t.form.SelectedPrefix = t.Row("Date");
    const std::string before = t.PrefixOf("Date");
    t.editorAction = [](frmEditPrefix& editor) {
        editor.txtPrefix_Change("zzz");
        editor.cmdCancel_Click();
    };
    t.form.lstPrefixes_DblClick();
    EXPECT_EQ(t.PrefixOf("Date"), before);
}

TEST(Prefixes, SetAsDefaultStoresTheEditedRowsInOrderAndLeavesTheProject) {
    PrefixesLoaded t;
    // Long is edited to "l" and Other is emptied; both are then read back from the store.
    t.Edit("Long", "l");
    t.SetPrefix("Other", "");
    t.form.cmdSetAsDefault_Click();
    EXPECT_EQ(t.store.Writes, kWriteOrder);
    EXPECT_EQ(t.Stored("Long"), "l");
    EXPECT_EQ(t.Stored("Other"), " ") << "an empty value is stored as one blank";
    EXPECT_EQ(t.Project().PrefixLong, "");
    ASSERT_EQ(t.ui.Boxes.size(), 1u);
    EXPECT_EQ(t.ui.Boxes[0].Text, "Defaults have been saved.");
    EXPECT_EQ(t.ui.Boxes[0].Title, "Defaults Saved");
    EXPECT_EQ(t.ui.Boxes[0].Icon, MsgIcon::Information);
    EXPECT_EQ(t.ui.Boxes[0].Buttons, MsgButtons::OK);
}

TEST(Prefixes, RestoreDefaultsStoresAndShowsTheBuiltInsAndOnlyOkCommitsThem) {
    // Each pass builds a fresh fixture, so the cancel pass and the OK pass start from the same
    // project.
    for (const bool ok : {false, true}) {
        PrefixesLoaded t;
        // Restore writes the built-ins to the store and to the rows at once, with no message box;
        // the project changes only if OK follows.
        t.form.cmdRestorePrefixes_Click();
        EXPECT_EQ(t.store.Writes, kWriteOrder);
        EXPECT_TRUE(t.ui.Boxes.empty());
        EXPECT_EQ(t.PrefixOf("Boolean"), "bln");
        EXPECT_EQ(t.PrefixOf("Other"), "var");
        EXPECT_EQ(t.Stored("Object"), "obj");
        if (ok) {
            t.form.cmdOK_Click();
        } else {
            t.form.cmdCancel_Click();
        }
        EXPECT_EQ(t.Project().PrefixBoolean, ok ? "bln" : "");
        EXPECT_EQ(t.Project().PrefixOther, ok ? "var" : "");
        EXPECT_EQ(t.Project().PrefixVariant, ok ? "vnt" : "");
        EXPECT_EQ(t.Stored("Boolean"), "bln") << "the stored defaults stay restored";
    }
}

TEST(Prefixes, FileRestoreDefaultsEmptiesClassAndModuleAndStoresFrm) {
    PrefixesLoaded t;
    t.form.SetText("txtForms", "fm");
    // Class and module restore to empty, which is stored as a single blank, and forms restores to
    // frm; the project's class prefix stays as loaded.
    t.form.cmdRestoreDefaults_Click();
    EXPECT_EQ(t.Control("txtClass").Text, "");
    EXPECT_EQ(t.Control("txtModule").Text, "");
    EXPECT_EQ(t.Control("txtForms").Text, "frm");
    EXPECT_THAT(t.store.Writes, ElementsAre("ClassPrefix", "ModulePrefix", "FormPrefix"));
    EXPECT_EQ(t.Stored("FormPrefix"), "frm");
    EXPECT_EQ(t.Stored("ClassPrefix"), " ");
    EXPECT_TRUE(t.ui.Boxes.empty());
    EXPECT_EQ(t.Project().ClassPrefix, "cls");
}

TEST(Prefixes, FileSetAsDefaultStoresTheThreeBoxes) {
    PrefixesLoaded t;
    t.form.SetText("txtModule", "bas");
    t.form.cmdSetDefaults_Click();
    EXPECT_THAT(t.store.Writes, ElementsAre("ClassPrefix", "ModulePrefix", "FormPrefix"));
    EXPECT_EQ(t.Stored("ClassPrefix"), "cls");
    EXPECT_EQ(t.Stored("ModulePrefix"), "bas");
    ASSERT_EQ(t.ui.Boxes.size(), 1u);
    EXPECT_EQ(t.ui.Boxes[0].Text, "The file prefix defaults have been saved.");
    EXPECT_EQ(t.ui.Boxes[0].Title, "File Prefixes Stored");
    EXPECT_EQ(t.ui.Boxes[0].Icon, MsgIcon::Information);
}

TEST(Prefixes, ARefusedWriteShowsTheFailureBoxInsteadOfSuccess) {
    PrefixesLoaded t;
    t.store.RefuseWrites = true;
    // With writes refused, both buttons still try every write (13 prefixes, then 3 file prefixes)
    // before showing their failure box.
    t.form.cmdSetAsDefault_Click();
    t.form.cmdSetDefaults_Click();
    ASSERT_EQ(t.ui.Boxes.size(), 2u);
    EXPECT_EQ(t.ui.Boxes[0].Text, "The defaults could not be saved.");
    EXPECT_EQ(t.ui.Boxes[0].Title, "Defaults Not Saved");
    EXPECT_EQ(t.ui.Boxes[1].Text, "The file prefix defaults could not be saved.");
    EXPECT_EQ(t.ui.Boxes[1].Title, "File Prefixes Not Stored");
    EXPECT_EQ(t.ui.Boxes[1].Icon, MsgIcon::Information);
    EXPECT_EQ(t.store.Writes.size(), 16u) << "every write is still tried";
}

// A refused restore shows what the store still holds; a lone blank there is
// an empty prefix.
TEST(Prefixes, ARefusedRestoreReadsBackTheStoredValuesWithABlankAsEmpty) {
    PrefixesLoaded t;
    // Stored under the Options section; Long is left unset, so its read-back is missing.
    t.settings.SetValue("Options", "Boolean", " ");
    t.settings.SetValue("Options", "Byte", "b");
    t.store.RefuseWrites = true;
    t.form.cmdRestorePrefixes_Click();
    EXPECT_EQ(t.PrefixOf("Boolean"), "");
    EXPECT_EQ(t.PrefixOf("Byte"), "b");
    EXPECT_EQ(t.PrefixOf("Long"), "") << "a missing value is empty";
}

} // namespace
