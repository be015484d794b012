/*
 * Checks what Form_Load shows for a project: which tabs are visible and current, the focus, box
 * values and enabled states, layout positions, the masked log connection, the prefix list and the
 * name check run at the end of the load. A table of LoadCase rows drives one parameterized test.
 * Each row starts from TypicalProject, applies its Setup lambda and overrides only the
 * expectations that differ from the LoadCase defaults. The remaining tests check single boxes, the
 * autosave interval, the prefix rows and the messages that the name check raises.
 */
#include "PropertiesUnderTest.h"

#include <array>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The field defaults describe what the typical project shows. Rows override fields with designated
// initializers, which must follow this declaration order.
struct LoadCase {
    const char* Name;
    // Runs on the project before the form is built and loaded.
    std::function<void(MOXProject&)> Setup;
    // Copied onto the form before the load. When set, the load opens the Component Services tab
    // and focuses chkDontRetrieve.
    bool MTSProperties = false;
    // Component Services on: their tab, the transactions box disabled, the
    // three sides shown and the "on" layout.
    bool ComponentServices = false;
    // What the load shows.
    const char* VBVersionSelected = "VB6";
    bool FormsTab = false;
    // Index into the form's tabs. Tab 3 is the one that Component Services makes visible.
    int CurrentTab = 0;
    const char* Focus = "txtProjectName";
    int UseTransactions = 0;
    // nullptr means none of the three side options is expected to be selected.
    const char* SelectedOption = nullptr;
    bool OptionsEnabled = true;
    const char* FormsCaption = "Enable Visual Basic Form Generation";
    bool LogFrameVisible = false;
    const char* ConnectionBox = "";
    const char* TableBox = "TransactionAuditTrail";
    bool TableOptionsEnabled = false;
};

// Carries a password field, which the load must show as asterisks in the box while keeping the
// stored string unchanged.
constexpr char LogConnection[] = "DRIVER=SQLite3;Database=/tmp/log.db;PWD=secret;UID=ann";

// Both VBVersion 1 and the negative -1 select VB5; the test also checks that the stored number is
// left as it was.
const LoadCase LoadCases[] = {
    {.Name = "TypicalProject", .Setup = [](MOXProject&) {}},
    {.Name = "VBVersion1ShowsVB5",
     .Setup = [](MOXProject& p) { p.VBVersion = 1; },
     .VBVersionSelected = "VB5"},
    {.Name = "VBVersionMinus1ShowsVB5",
     .Setup = [](MOXProject& p) { p.VBVersion = -1; },
     .VBVersionSelected = "VB5"},
    {
        .Name = "ComponentServicesTakeTransactionsAndSelectTheLevel",
        .Setup =
            [](MOXProject& p) {
                // UseTransactions is stored true, yet the row expects the box unchecked and
                // disabled, because Component Services takes transactions over. Level 2 selects
                // optClient.
                p.MTSEnabled = true;
                p.UseTransactions = true;
                p.WriteErrorsToApplicationLog = true;
                p.LoggingLevel = 2;
            },
        .ComponentServices = true,
        .SelectedOption = "optClient",
    },
    {
        .Name = "ComponentServicesWithoutErrorLogDisableTheSides",
        .Setup =
            [](MOXProject& p) {
                p.MTSEnabled = true;
                // Level 0 still selects optBoth, but with error logging off all three sides are
                // disabled.
                p.LoggingLevel = 0;
            },
        .ComponentServices = true,
        .SelectedOption = "optBoth",
        .OptionsEnabled = false,
    },
    {
        .Name = "ComponentServicesTabFirstWhenAsked",
        .Setup = [](MOXProject& p) { p.MTSEnabled = true; },
        .MTSProperties = true,
        .ComponentServices = true,
        .CurrentTab = 3,
        .Focus = "chkDontRetrieve",
        .SelectedOption = "optBoth",
        .OptionsEnabled = false,
    },
    {.Name = "TransactionsFromTheProjectWithoutComponentServices",
     .Setup = [](MOXProject& p) { p.UseTransactions = true; },
     .UseTransactions = 1},
    {.Name = "WebFormsShowTheFormsTab",
     .Setup =
         [](MOXProject& p) {
             p.FormsEnabled = true;
             p.MakeWebCompatible = true;
         },
     .FormsTab = true,
     .FormsCaption = "Enable HTML/ASP Form Generation"},
    {.Name = "LogSettingsFilledShowMaskedConnection",
     .Setup =
         [](MOXProject& p) {
             p.MTSEnabled = true;
             p.LogTransactions = true;
             p.LogDatabaseConnection = LogConnection;
             p.LogTableName = "Audit";
         },
     .ComponentServices = true,
     .SelectedOption = "optBoth",
     .OptionsEnabled = false,
     .LogFrameVisible = true,
     .ConnectionBox = "DRIVER=SQLite3;Database=/tmp/log.db;PWD=****;UID=ann",
     .TableBox = "Audit",
     .TableOptionsEnabled = true},
    {.Name = "LogSettingsEmpty",
     .Setup =
         [](MOXProject& p) {
             p.MTSEnabled = true;
             p.LogTransactions = true;
             // An empty table name shows an empty box and leaves Table Options disabled, while the
             // log frame is still shown.
             p.LogTableName.clear();
         },
     .ComponentServices = true,
     .SelectedOption = "optBoth",
     .OptionsEnabled = false,
     .LogFrameVisible = true,
     .TableBox = ""},
};

// googletest creates one instance of this test for each LoadCase row.
class Load : public testing::TestWithParam<LoadCase> {};

TEST_P(Load, ShowsTheProjectOnItsTabs) {
    const LoadCase& c = GetParam();
    auto project = TypicalProject();
    c.Setup(*project);
    // Captured before the load to prove that the load writes no version back, even for the
    // out-of-range rows.
    const std::int32_t version = project->VBVersion;
    PropertiesUnderTest t(project);
    t.form.MTSProperties = c.MTSProperties;
    t.form.Form_Load();

    EXPECT_EQ(t.form.VBVersionSelected, c.VBVersionSelected);
    EXPECT_EQ(t.Project().VBVersion, version) << "the load writes no version";
    EXPECT_FALSE(t.Project().Modified());
    const bool on = c.ComponentServices;
    // The expected tabs start from the design states; only tab 3 and tab 4 vary by row.
    std::array<TabState, frmProjectProperties::TabCount> tabs = ProjectPropertiesTabs();
    tabs[3].Visible = on;
    tabs[4].Visible = c.FormsTab;
    EXPECT_EQ(t.form.Tabs, tabs);
    EXPECT_EQ(t.form.Tabs[5].Caption, "Var&iables");
    EXPECT_EQ(t.form.CurrentTab, c.CurrentTab);
    EXPECT_EQ(t.form.Focus, c.Focus);
    // Exactly one frame is enabled, the one belonging to the current tab.
    for (int tab = 0; tab < frmProjectProperties::TabCount; ++tab) {
        EXPECT_EQ(t.Control(ProjectPropertiesTabFrames[tab]).Enabled, tab == c.CurrentTab) << tab;
    }
    EXPECT_EQ(t.Control("chkUseTransactions").Value, c.UseTransactions);
    EXPECT_EQ(t.Control("chkUseTransactions").Enabled, !on);
    for (const char* option : {"optServer", "optClient", "optBoth"}) {
        // The pointers differ, so the names are compared as text.
        const bool selected = c.SelectedOption != nullptr && std::string_view(option) == c.SelectedOption;
        EXPECT_EQ(t.Control(option).Visible, on) << option;
        EXPECT_EQ(t.Control(option).Value, selected ? 1 : 0) << option;
        if (on) {
            EXPECT_EQ(t.Control(option).Enabled, c.OptionsEnabled) << option;
        }
    }
    // Turning Component Services on moves chkWeb and chkForms down by 240: from 945 to 1185 and
    // from 2215 to 2455.
    EXPECT_EQ(t.Control("chkWeb").Place->Top, on ? 1185 : 945);
    EXPECT_EQ(t.Control("chkForms").Place->Top, on ? 2455 : 2215);
    EXPECT_EQ(t.Control("chkForms").Caption, c.FormsCaption);
    EXPECT_EQ(t.Control("fraDBOptions").Visible, c.LogFrameVisible);
    EXPECT_EQ(t.Control("txtDBConnection").Text, c.ConnectionBox);
    // The form still hands back the unmasked stored string, although the box shows the masked one.
    EXPECT_EQ(t.form.LogDatabaseConnection(), t.Project().LogDatabaseConnection);
    EXPECT_EQ(t.Control("txtTableName").Text, c.TableBox);
    EXPECT_EQ(t.Control("cmdTableOptions").Enabled, c.TableOptionsEnabled);
    EXPECT_TRUE(t.ui.Boxes.empty());
    EXPECT_TRUE(t.warnings.empty()) << "the connection box is still empty when the log box's rule runs";
    EXPECT_FALSE(t.form.Cancelled);
}

// Names each instantiation after its row, so a failure reports the row's Name.
INSTANTIATE_TEST_SUITE_P(Projects, Load, testing::ValuesIn(LoadCases),
                         [](const testing::TestParamInfo<LoadCase>& info) { return info.param.Name; });

TEST(LoadValues, EveryBoxShowsItsSettingAndTheFixedStatesHold) {
    PropertiesUnderTest t;
    t.context.ProductTitle = "Verimond Test";
    t.form.Form_Load();
    const std::pair<const char*, const char*> texts[] = {
        {"txtProjectName", "Orders"},
        {"txtProjectDescription", "Order entry"},
        {"txtAuthor", "Ann Smith"},
        {"txtAutoSave", "10"},
        {"txtClass", "cls"},
        {"txtModule", "mod"},
        {"txtForms", "frm"},
        {"txtVBProjectName", "OrdersLib"},
        {"txtVBProjectDescription", "Orders component"},
        {"txtWrapperClass", "Orders"},
    };
    for (const auto& [box, text] : texts) {
        EXPECT_EQ(t.Control(box).Text, text) << box;
    }
    EXPECT_EQ(t.Control("txtProjectName").Caption, "Verimond Test Project &Name:");
    EXPECT_EQ(t.Control("chkAutoSave").Value, 1);
    EXPECT_TRUE(t.Control("txtAutoSave").Enabled);
    EXPECT_TRUE(t.Control("lblMinutes").Enabled);
    EXPECT_EQ(t.Control("chkWrapClasses").Value, 1);
    EXPECT_FALSE(t.Control("chkWrapClasses").Enabled);
    EXPECT_TRUE(t.Control("txtWrapperClass").Enabled);
    EXPECT_FALSE(t.Control("txtWrapperClass").Locked);
    EXPECT_FALSE(t.Control("chkUseGlobalAdoCon").Visible);
    EXPECT_FALSE(t.Control("chkUseGlobalAdoCon").Enabled);
    EXPECT_FALSE(t.Control("lblInst").Visible);
    EXPECT_TRUE(t.Control("imgForm").Visible);
    EXPECT_TRUE(t.Control("txtForms").Visible);
    EXPECT_TRUE(t.Control("chkMTS").Enabled);
    EXPECT_TRUE(t.Control("chkForms").Enabled);
    EXPECT_TRUE(t.Control("cmdOK").Enabled);
    EXPECT_EQ(t.Control("txtDBConnection").BackColor, 0x8000000Bu);
    EXPECT_TRUE(t.Control("txtDBConnection").Locked);
    EXPECT_EQ(t.Control("lblHelp").Caption, frmProjectProperties::DesignHelpText);
    EXPECT_EQ(t.form.VBVersionItems, (std::vector<std::string>{"VB5", "VB6"}));
}

TEST(LoadValues, WrappingOffLocksTheWrapperBox) {
    auto project = TypicalProject();
    project->WrapClasses = false;
    PropertiesUnderTest t(project);
    t.form.Form_Load();
    EXPECT_FALSE(t.Control("txtWrapperClass").Enabled);
    EXPECT_TRUE(t.Control("txtWrapperClass").Locked);
}

// An interval of 45 is replaced by 5 only while autosave is on. With autosave off the stored 45
// shows unchanged in a disabled box.
TEST(LoadValues, AnIntervalOutOfRangeShowsFiveOnlyWhileAutosaving) {
    for (const bool autosave : {true, false}) {
        auto project = TypicalProject();
        project->AutosaveProject = autosave;
        project->AutosaveProjectInterval = 45;
        PropertiesUnderTest t(project);
        t.form.Form_Load();
        EXPECT_EQ(t.Control("txtAutoSave").Text, autosave ? "5" : "45");
        EXPECT_EQ(t.Control("txtAutoSave").Enabled, autosave);
    }
}

// The thirteen rows come in a fixed order and use their type name as both key and text. "Other"
// borrows the Variant image, and a type with no stored prefix, such as Byte at index 1, shows an
// empty prefix.
TEST(LoadPrefixes, ThirteenRowsInOrderWithTheProjectsPrefixes) {
    auto project = TypicalProject();
    project->PrefixBoolean = "b";
    project->PrefixString = "s";
    project->PrefixOther = "o";
    PropertiesUnderTest t(project);
    t.form.Form_Load();
    const std::vector<std::string> keys{"Boolean", "Byte",    "Collection", "Currency", "Date",
                                        "Double",  "Integer", "Long",       "Single",   "String",
                                        "Variant", "Object",  "Other"};
    ASSERT_EQ(t.form.lstPrefixes.size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const PrefixRow& row = t.form.lstPrefixes[i];
        EXPECT_EQ(row.Key, keys[i]);
        EXPECT_EQ(row.Text, keys[i]);
        EXPECT_EQ(row.Image, keys[i] == "Other" ? "Variant" : keys[i]);
    }
    EXPECT_EQ(t.form.lstPrefixes[0].Prefix, "b");
    EXPECT_EQ(t.form.lstPrefixes[9].Prefix, "s");
    EXPECT_EQ(t.form.lstPrefixes[12].Prefix, "o");
    EXPECT_EQ(t.form.lstPrefixes[1].Prefix, "");
}

// The name check runs once, at the end of the load, on the project's names:
// the box's design text never makes a message.
TEST(LoadNames, TooLongNamesAreReportedOnceAndDirtyNamesCleaned) {
    // A 30-character project name and a wrapper name containing a blank raise two messages in this
    // order. The box shows the blank replaced by an underscore, and OK ends disabled.
    auto project = TypicalProject();
    project->VBProjectName = std::string(30, 'N');
    project->WrapperClassName = "Wrapper Class";
    PropertiesUnderTest t(project);
    t.form.Form_Load();
    EXPECT_EQ(t.Control("txtWrapperClass").Text, "Wrapper_Class");
    EXPECT_EQ(t.BoxTitles(), (std::vector<std::string>{"Invalid Name Detected", "Programmatic ID Too Long"}));
    EXPECT_FALSE(t.Control("cmdOK").Enabled);
}

// With the one-letter wrapper the same 30-character project name raises no message, so the length
// check also depends on the wrapper name.
TEST(LoadNames, ALongNameBesideTheDesignWrapperShowsNoMessage) {
    auto project = TypicalProject();
    project->VBProjectName = std::string(30, 'N');
    project->WrapperClassName = "W";
    PropertiesUnderTest t(project);
    t.form.Form_Load();
    EXPECT_TRUE(t.ui.Boxes.empty());
    EXPECT_TRUE(t.Control("cmdOK").Enabled);
}

// 5000 characters plus a byte above 0x7F and the characters &, < and > load unchanged, and an
// empty author stays empty.
TEST(LoadNames, ProjectTextsOfAnyLengthLoadAsTheyStand) {
    auto project = TypicalProject();
    project->ProjectDescription = std::string(5000, 'd') + "\xE9&<>";
    project->Author = "";
    PropertiesUnderTest t(project);
    t.form.Form_Load();
    EXPECT_EQ(t.Control("txtProjectDescription").Text, project->ProjectDescription);
    EXPECT_EQ(t.Control("txtAuthor").Text, "");
}

} // namespace
