/*
 * Tests the rules the project-properties dialog applies once Form_Load has run. Covered are the
 * component-services box (chkMTS), which moves five boxes, forces transactions off and shows tab
 * 3, and the logging level, which picks a side option. Also covered are when the table-options
 * button and the logging warning appear, the connection dialog's outcomes, the output-format pick,
 * the autosave interval rule, tab focus and Cancel. RulesLoaded loads the form in its constructor,
 * so each test starts from a loaded form over TypicalProject or over a project changed only by
 * ProjectWith.
 */
#include "PropertiesUnderTest.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Expected text of warning number 5, raised when logging is ticked while both the connection and
// the table hold text.
constexpr char LoggingTableText[] =
    "After you have defined the Datasource and Table name required for logging, you MUST click the 'Options' "
    "button and create the table now or generate and run a script to create the table. Logging will NOT be "
    "performed unless the table has been created.";

// Starts from TypicalProject so that each case differs from the typical values only by what setup
// changes.
std::shared_ptr<MOXProject> ProjectWith(const std::function<void(MOXProject&)>& setup) {
    auto project = TypicalProject();
    setup(*project);
    return project;
}

// Form_Load runs in the constructor, so a fresh object per case keeps one case's form state out of
// the next.
struct RulesLoaded : PropertiesUnderTest {
    explicit RulesLoaded(std::shared_ptr<MOXProject> project = TypicalProject())
        : PropertiesUnderTest(std::move(project)) {
        form.Form_Load();
    }
};

TEST(ComponentServices, TransactionsComeBackFromTheProjectNotFromTheBox) {
    // The box is set to the opposite of the stored value before chkMTS is ticked. While ticked, it
    // reads 0 and is disabled. Unticking restores the project's value, not the one set beforehand:
    // for stored true it goes 1, 0, 1.
    for (const bool stored : {false, true}) {
        RulesLoaded t(ProjectWith([&](MOXProject& p) { p.UseTransactions = stored; }));
        t.form.SetValue("chkUseTransactions", stored ? 0 : 1);
        t.form.SetValue("chkMTS", 1);
        EXPECT_EQ(t.Control("chkUseTransactions").Value, 0);
        EXPECT_FALSE(t.Control("chkUseTransactions").Enabled);
        EXPECT_TRUE(t.form.Tabs[3].Visible);
        t.form.SetValue("chkMTS", 0);
        EXPECT_EQ(t.Control("chkUseTransactions").Value, stored ? 1 : 0);
        EXPECT_TRUE(t.Control("chkUseTransactions").Enabled);
        EXPECT_FALSE(t.form.Tabs[3].Visible);
    }
}

TEST(ComponentServices, TheLevelSelectsItsSideAndAnUnknownOneNone) {
    // Levels 0 and 3 both select optBoth, while 7 and -1 select no side. Each case checks all
    // three options, and with chkMTS ticked every one of them is visible.
    const std::pair<std::int32_t, const char*> cases[] = {{0, "optBoth"}, {1, "optServer"}, {2, "optClient"},
                                                          {3, "optBoth"}, {7, nullptr},     {-1, nullptr}};
    for (const auto& [level, side] : cases) {
        // The init-capture copies the structured binding into the lambda.
        RulesLoaded t(ProjectWith([level = level](MOXProject& p) { p.LoggingLevel = level; }));
        t.form.SetValue("chkMTS", 1);
        for (const char* option : {"optServer", "optClient", "optBoth"}) {
            EXPECT_EQ(t.Control(option).Value, side != nullptr && std::string_view(side) == option ? 1 : 0)
                << level << " " << option;
            EXPECT_TRUE(t.Control(option).Visible);
        }
    }
}

// Level 2 first selects optClient. Changing the level to 9 and toggling chkMTS twice leaves
// optClient set, since an unknown level clears nothing.
TEST(ComponentServices, AnUnknownLevelLeavesTheGroupAsItWas) {
    RulesLoaded t(ProjectWith([](MOXProject& p) { p.LoggingLevel = 2; }));
    t.form.SetValue("chkMTS", 1);
    t.Project().LoggingLevel = 9;
    t.form.SetValue("chkMTS", 0);
    t.form.SetValue("chkMTS", 1);
    EXPECT_EQ(t.Control("optClient").Value, 1);
}

TEST(ComponentServices, TheErrorLogEnablesTheSidesWithoutMovingAnything) {
    RulesLoaded t;
    t.form.SetValue("chkMTS", 1);
    EXPECT_FALSE(t.Control("optServer").Enabled);
    // The place is copied before the tick so the later comparison shows that enabling the sides
    // moves none of them.
    const TwipsRect before = *t.Control("optServer").Place;
    t.form.SetValue("chkWriteToLog", 1);
    for (const char* option : {"optServer", "optClient", "optBoth"}) {
        EXPECT_TRUE(t.Control(option).Enabled) << option;
        EXPECT_TRUE(t.Control(option).Visible) << option;
    }
    EXPECT_EQ(*t.Control("optServer").Place, before);
    t.form.SetValue("chkWriteToLog", 0);
    EXPECT_FALSE(t.Control("optBoth").Enabled);
}

TEST(ComponentServices, TheTwoLayoutsMoveTheFiveBoxes) {
    RulesLoaded t;
    // Each tuple holds a box's top with chkMTS ticked and with it clear. For example chkWeb sits
    // at 1185 when ticked and 945 when clear, 240 twips apart.
    const std::tuple<const char*, int, int> tops[] = {{"chkWeb", 1185, 945},
                                                      {"chkDoNotExposeChildren", 1500, 1260},
                                                      {"chkTrackPropertyChanges", 1860, 1615},
                                                      {"chkMTS", 2135, 1900},
                                                      {"chkForms", 2455, 2215}};
    // Passes 1, 0, 1 show that the layout can be switched back and forth, not just applied once.
    for (const int pass : {1, 0, 1}) {
        t.form.SetValue("chkMTS", pass);
        for (const auto& [box, on, off] : tops) {
            EXPECT_EQ(t.Control(box).Place->Top, pass ? on : off) << box;
            EXPECT_EQ(t.Control(box).Place->Left, 330) << box;
        }
    }
    // These two boxes keep their tops of 345 and 660 in both layouts.
    for (const char* fixed : {"chkUseTransactions", "chkWriteToLog"}) {
        EXPECT_EQ(t.Control(fixed).Place->Top, std::string_view(fixed) == "chkWriteToLog" ? 660 : 345);
    }
}

// Silenced feeds warningsSilenced. OptionsEnabled and MessageShown are the expected button state
// and whether a warning is recorded.
struct LoggingCase {
    const char* Name;
    const char* Connection;
    const char* Table;
    bool Silenced;
    bool OptionsEnabled;
    bool MessageShown;
};

class LoggingBoxes : public testing::TestWithParam<LoggingCase> {};

// The frame shows and enables whatever the boxes hold. The button and the message need both
// strings to be non-empty. Unticking disables all three whatever was enabled before.
TEST_P(LoggingBoxes, TickingShowsTheFrameAndMessageFiveWhenBothBoxesHoldText) {
    const LoggingCase& c = GetParam();
    RulesLoaded t(ProjectWith([&](MOXProject& p) {
        p.MTSEnabled = true;
        p.LogDatabaseConnection = c.Connection;
        p.LogTableName = c.Table;
    }));
    t.warningsSilenced = c.Silenced;
    t.form.SetValue("chkLogTransactions", 1);
    EXPECT_TRUE(t.Control("fraDBOptions").Visible);
    EXPECT_TRUE(t.Control("fraDBOptions").Enabled);
    EXPECT_EQ(t.Control("cmdTableOptions").Enabled, c.OptionsEnabled);
    // ASSERT stops the test before warnings[0] is read from an empty vector.
    ASSERT_EQ(t.warnings.size(), c.MessageShown ? 1u : 0u);
    if (c.MessageShown) {
        EXPECT_EQ(t.warnings[0], std::make_pair(std::string(LoggingTableText), 5L));
    }
    t.form.SetValue("chkLogTransactions", 0);
    EXPECT_FALSE(t.Control("fraDBOptions").Visible);
    EXPECT_FALSE(t.Control("fraDBOptions").Enabled);
    EXPECT_FALSE(t.Control("cmdTableOptions").Enabled);
}

// The silenced case keeps the button enabled, so silencing drops only the message. Each Name
// becomes the test-name suffix.
INSTANTIATE_TEST_SUITE_P(Boxes, LoggingBoxes,
                         testing::Values(LoggingCase{"BothEmpty", "", "", false, false, false},
                                         LoggingCase{"ConnectionEmpty", "", "Audit", false, false, false},
                                         LoggingCase{"TableEmpty", "DSN=Log", "", false, false, false},
                                         LoggingCase{"BothFilled", "DSN=Log", "Audit", false, true, true},
                                         LoggingCase{"BothFilledMessageSilenced", "DSN=Log", "Audit", true,
                                                     true, false}),
                         [](const testing::TestParamInfo<LoggingCase>& info) { return info.param.Name; });

// FormMode and Box are the expected mode passed to the logon dialog and the text the locked box
// then shows.
struct ConnectionCase {
    const char* Name;
    const char* Connection;
    const char* Table;
    std::optional<std::string> Chosen; // none: cancelled
    int FormMode;
    const char* Box;
    bool OptionsEnabled;
};

class ConnectionDialog : public testing::TestWithParam<ConnectionCase> {};

// In the cases, the logon dialog opens in mode 1 with the stored string when one is held, and in
// mode 0 with an empty string otherwise. Blanks count as none. After it closes, focus returns to
// the box and the help title names it.
TEST_P(ConnectionDialog, OutcomesSetTheBoxAndTheOptionsButton) {
    const ConnectionCase& c = GetParam();
    RulesLoaded t(ProjectWith([&](MOXProject& p) {
        p.MTSEnabled = true;
        p.LogTransactions = true;
        p.LogDatabaseConnection = c.Connection;
        p.LogTableName = c.Table;
    }));
    t.form.tabMain_Click(3);
    t.logonChoice = c.Chosen;
    t.form.cmdEditDBConnection_Click();
    ASSERT_EQ(t.logons.size(), 1u);
    EXPECT_EQ(t.logons[0].FormMode, c.FormMode);
    // Only mode 1 hands the dialog the stored connection; mode 0 hands it an empty string.
    EXPECT_EQ(t.logons[0].ConnectionString, c.FormMode == 1 ? c.Connection : "");
    EXPECT_EQ(t.Control("txtDBConnection").Text, c.Box);
    EXPECT_EQ(t.Control("cmdTableOptions").Enabled, c.OptionsEnabled);
    EXPECT_EQ(t.form.Focus, "txtDBConnection");
    EXPECT_EQ(t.Control("lblTitle").Caption, "Database Connection");
}

// Cancelling over "DSN=Log;PWD=pw" keeps the string and shows it as "DSN=Log;PWD=****". A chosen
// "Password=x" shows as "Password=****". The button follows whether a table is named, except that
// an empty connection leaves it off.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, ConnectionDialog,
    testing::Values(ConnectionCase{"CancelKeepsTheStringWithATable", "DSN=Log;PWD=pw", "Audit", std::nullopt,
                                   1, "DSN=Log;PWD=****", true},
                    ConnectionCase{"CancelKeepsTheStringWithoutATable", "DSN=Log;PWD=pw", "", std::nullopt, 1,
                                   "DSN=Log;PWD=****", false},
                    ConnectionCase{"CancelWithNoStringLooksAtTheConnectionOnly", "", "Audit", std::nullopt, 0,
                                   "", false},
                    ConnectionCase{"BlanksCountAsNoString", "   ", "Audit", std::nullopt, 0, "   ", true},
                    ConnectionCase{"ChosenWithATable", "", "Audit", "DSN=New;Password=x", 0,
                                   "DSN=New;Password=****", true},
                    ConnectionCase{"ChosenWithoutATable", "DSN=Old", "", "DSN=New", 1, "DSN=New", false}),
    [](const testing::TestParamInfo<ConnectionCase>& info) { return info.param.Name; });

// The box shows a masked string, but the form keeps the real one. The real string is what it
// passes on to the logging-table dialog and back to a second logon call. The project stays
// unchanged until OK.
TEST(ConnectionDialogResult, TheRealStringGoesToTheLogTableDialog) {
    RulesLoaded t(ProjectWith([](MOXProject& p) {
        p.MTSEnabled = true;
        p.LogTransactions = true;
        p.LogTableName = "Audit";
    }));
    t.logonChoice = "DSN=Log;PWD=secret";
    t.form.cmdEditDBConnection_Click();
    EXPECT_EQ(t.form.LogDatabaseConnection(), "DSN=Log;PWD=secret");
    t.form.SetText("txtTableName", "Audit2");
    t.form.cmdTableOptions_Click();
    ASSERT_EQ(t.loggingTables.size(), 1u);
    EXPECT_EQ(t.loggingTables[0], std::make_pair(std::string("DSN=Log;PWD=secret"), std::string("Audit2")));
    t.form.cmdEditDBConnection_Click();
    EXPECT_EQ(t.logons.back().ConnectionString, "DSN=Log;PWD=secret") << "the dialog edits the real string";
    EXPECT_EQ(t.Project().LogDatabaseConnection, "") << "nothing reaches the project before OK";
}

// The typical project has no connection, so the box stays empty after typing into it.
TEST(ConnectionDialogResult, TheLockedBoxTakesNoTypedText) {
    RulesLoaded t;
    t.form.SetText("txtDBConnection", "typed");
    EXPECT_EQ(t.Control("txtDBConnection").Text, "");
}

// Table text alone decides here: one character enables the button even in a project with no
// connection.
TEST(TableName, ClearingDisablesOptionsAndOneCharacterEnablesWhateverTheConnection) {
    RulesLoaded t(ProjectWith([](MOXProject& p) {
        p.MTSEnabled = true;
        p.LogTransactions = true;
        p.LogDatabaseConnection = "DSN=Log";
    }));
    t.form.SetText("txtTableName", "");
    EXPECT_FALSE(t.Control("cmdTableOptions").Enabled);
    t.form.SetText("txtTableName", "A");
    EXPECT_TRUE(t.Control("cmdTableOptions").Enabled);

    RulesLoaded empty(ProjectWith([](MOXProject& p) {
        p.MTSEnabled = true;
        p.LogTransactions = true;
    }));
    empty.form.SetText("txtTableName", "B");
    EXPECT_TRUE(empty.Control("cmdTableOptions").Enabled);
}

// The typical table name "TransactionAuditTrail" has 21 characters, so focus selects all of it.
// Focus also applies the enabling rule that loading left off.
TEST(TableName, FocusShowsHelpSelectsTheTextAndAppliesTheRule) {
    RulesLoaded t(ProjectWith([](MOXProject& p) {
        p.MTSEnabled = true;
        p.LogTransactions = true;
    }));
    EXPECT_FALSE(t.Control("cmdTableOptions").Enabled) << "the loaded name equals the form's own text";
    t.form.GotFocus("txtTableName");
    EXPECT_EQ(t.Control("txtTableName").SelStart, 0);
    EXPECT_EQ(t.Control("txtTableName").SelLength, 21);
    EXPECT_TRUE(t.Control("cmdTableOptions").Enabled);
    EXPECT_EQ(t.Control("lblTitle").Caption, "Table Name");
}

// VB5 is stored as 1 and written at the pick, so Cancel does not undo it and the project stays
// modified.
TEST(OutputCodeFormat, APickIsWrittenAtOnceMarksModifiedAndCancelKeepsIt) {
    RulesLoaded t;
    t.form.cmbVBVersion_Click("VB5");
    t.form.cmdCancel_Click();
    EXPECT_EQ(t.Project().VBVersion, 1);
    EXPECT_TRUE(t.Project().Modified());
    EXPECT_TRUE(t.form.Cancelled);
    EXPECT_FALSE(t.form.Shown);
}

// Picking the format already held leaves Modified false; switching to VB6 stores 0 and marks it.
TEST(OutputCodeFormat, PickingTheFormatHeldChangesNothing) {
    RulesLoaded t(ProjectWith([](MOXProject& p) { p.VBVersion = 1; }));
    t.form.cmbVBVersion_Click("VB5");
    EXPECT_EQ(t.Project().VBVersion, 1);
    EXPECT_FALSE(t.Project().Modified());
    t.form.cmbVBVersion_Click("VB6");
    EXPECT_EQ(t.Project().VBVersion, 0);
    EXPECT_TRUE(t.Project().Modified());
}

// -1 counts as a different version, so VB5 is written as 1 and marks the project modified.
TEST(OutputCodeFormat, VB5PickedOnAVersionMinusOneBecomesOne) {
    RulesLoaded t(ProjectWith([](MOXProject& p) { p.VBVersion = -1; }));
    t.form.cmbVBVersion_Click("VB5");
    EXPECT_EQ(t.Project().VBVersion, 1);
    EXPECT_TRUE(t.Project().Modified());
}

TEST(AutosaveInterval, TheRuleKeepsWholeNumbersFromOneToThirty) {
    // Whole numbers from 1 to 30 are kept. Anything else becomes 5: out-of-range values ("0",
    // "31", "45"), non-numbers ("", "-", "7.5"), negatives, and a number too large for an int.
    const std::pair<const char*, const char*> cases[] = {
        {"7", "7"}, {"4", "4"},  {"30", "30"}, {"45", "5"},  {"0", "5"},  {"", "5"},
        {"-", "5"}, {"31", "5"}, {"100", "5"}, {"7.5", "5"}, {"-3", "5"}, {"99999999999", "5"}};
    for (const auto& [typed, kept] : cases) {
        RulesLoaded t;
        t.form.SetText("txtAutoSave", typed);
        t.form.LostFocus("txtAutoSave");
        EXPECT_EQ(t.Control("txtAutoSave").Text, kept) << typed;
    }
}

// While autosave is clear, the text and label are disabled and typed text is not checked. Ticking
// applies the rule, turning "45" into "5".
TEST(AutosaveInterval, TickingAppliesTheRuleAndClearingLeavesTheTextDisabled) {
    RulesLoaded t;
    t.form.SetValue("chkAutoSave", 0);
    t.form.SetText("txtAutoSave", "45");
    EXPECT_FALSE(t.Control("txtAutoSave").Enabled);
    EXPECT_FALSE(t.Control("lblMinutes").Enabled);
    EXPECT_EQ(t.Control("txtAutoSave").Text, "45");
    t.form.SetValue("chkAutoSave", 1);
    EXPECT_EQ(t.Control("txtAutoSave").Text, "5");
    EXPECT_TRUE(t.Control("txtAutoSave").Enabled);
    EXPECT_TRUE(t.Control("lblMinutes").Enabled);
    t.form.SetText("txtAutoSave", "");
    t.form.LostFocus("txtAutoSave");
    EXPECT_EQ(t.Control("txtAutoSave").Text, "5");
}

TEST(FormGeneration, TheCaptionFollowsTheWebBox) {
    RulesLoaded t;
    t.form.SetValue("chkWeb", 1);
    EXPECT_EQ(t.Control("chkForms").Caption, "Enable HTML/ASP Form Generation");
    t.form.SetValue("chkWeb", 0);
    EXPECT_EQ(t.Control("chkForms").Caption, "Enable Visual Basic Form Generation");
}

// Tab 4 follows chkForms, while tab 5 stays visible either way.
TEST(FormGeneration, TheFormsBoxShowsAndHidesItsTab) {
    RulesLoaded t;
    t.form.SetValue("chkForms", 1);
    EXPECT_TRUE(t.form.Tabs[4].Visible);
    t.form.SetValue("chkForms", 0);
    EXPECT_FALSE(t.form.Tabs[4].Visible);
    EXPECT_TRUE(t.form.Tabs[5].Visible);
}

// Choosing a tab enables its frame, disables the others and moves focus to its first control. Tab
// 5 moves none, so focus stays where tab 2 put it.
TEST(Tabs, ChoosingATabEnablesItsFrameAndMovesTheFocus) {
    RulesLoaded t;
    t.form.tabMain_Click(1);
    EXPECT_EQ(t.form.CurrentTab, 1);
    EXPECT_EQ(t.form.Focus, "txtVBProjectName");
    EXPECT_TRUE(t.Control("fraVBProjectSettings").Enabled);
    EXPECT_FALSE(t.Control("fraGeneral").Enabled);
    t.form.tabMain_Click(2);
    EXPECT_EQ(t.form.Focus, "chkUseTransactions");
    EXPECT_EQ(t.Control("lblControl").Caption, "Use Database Transactions Help:");
    t.form.tabMain_Click(5);
    EXPECT_EQ(t.form.Focus, "chkUseTransactions") << "the Variables tab moves no focus";
}

// With chkMTS ticked, tab 2's focus target is disabled. The tab is still chosen and its frame
// enabled, but the unchanged FocusMoves count shows no focus move was attempted.
TEST(Tabs, ADisabledTargetLeavesTheFocusWhereItWas) {
    RulesLoaded t;
    t.form.tabMain_Click(1);
    t.form.SetValue("chkMTS", 1);
    const int moves = t.form.FocusMoves;
    t.form.tabMain_Click(2);
    EXPECT_EQ(t.form.CurrentTab, 2);
    EXPECT_EQ(t.form.Focus, "txtVBProjectName");
    EXPECT_EQ(t.form.FocusMoves, moves);
    EXPECT_TRUE(t.Control("fraCodeGenerationOptions").Enabled);
}

// In the typical project tabs 3 and 4 are hidden, and 6 and -1 lie outside the tabs, so CurrentTab
// stays 0.
TEST(Tabs, AHiddenTabOrAnIndexOutsideTheTabsIsNotChosen) {
    RulesLoaded t;
    for (const int index : {3, 4, 6, -1}) {
        t.form.tabMain_Click(index);
        EXPECT_EQ(t.form.CurrentTab, 0) << index;
    }
}

// The author and chkMTS changes both vanish and Modified stays false, unlike an output-format
// pick.
TEST(Cancel, HidesAndDropsEveryChangeButTheFormat) {
    RulesLoaded t;
    t.form.SetText("txtAuthor", "Bob");
    t.form.SetValue("chkMTS", 1);
    t.form.cmdCancel_Click();
    EXPECT_TRUE(t.form.Cancelled);
    EXPECT_EQ(t.Project().Author, "Ann Smith");
    EXPECT_FALSE(t.Project().MTSEnabled);
    EXPECT_FALSE(t.Project().Modified());
}

} // namespace
