/*
 * Tests frmGenCode, the wizard's logic without widgets: page moves, the result page, step rows,
 * settings round trips, folder choice and creation, and unattended runs. GenCodeFixture wires a
 * recording UI, a settings store in a temporary folder, an empty project, its classes and the
 * CodeGeneration generator into one ProgramContext. Tests call the handlers (Form_Load,
 * cmdNext_Click, tmrStart_Timer and others) in the order a user would trigger them, then read the
 * public fields that stand for control state. Boxes are read from ui.Boxes, and stored choices
 * from the GenerateCodeSettings section.
 */
#include "frmGenCode.h"
#include "CodeGeneration.h"
#include "JOVClasses.h"
#include "MOXProject.h"
#include "QtSettingsStore.h"
#include "RecordingUserInterface.h"
#include "TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>

namespace {

using ::testing::ElementsAre;

// Declaration order matters: context takes ui, settings takes the folder path, and MOX takes
// context, so each member is declared after the ones it uses.
struct GenCodeFixture {
    TempFolder folder;
    RecordingUserInterface ui;
    ProgramContext context{ui};
    std::ostringstream errors;
    QtSettingsStore settings{folder.Path() / "config"};
    CodeGeneration MOX{context};

    GenCodeFixture() {
        context.ErrorStream = &errors;
        context.Project = std::make_shared<MOXProject>();
        context.Classes = std::make_shared<JOVClasses>(context);
    }
};

// One case: the stored strings, where nullopt means the key is absent, followed by the option
// states, the check value and the file-handling code that Form_Load must derive from them.
struct StoredChoices {
    std::optional<std::string> Prompt, Leave, Overwrite, AutoCompile;
    bool optPrompt, optLeave, optOverwrite;
    int chkCompile;
    long FileHandling;
};

// gtest prints a parameter through PrintTo; the four stored strings, with "-" for an absent one,
// name the case in failure output.
void PrintTo(const StoredChoices& c, std::ostream* out) {
    *out << c.Prompt.value_or("-") << "/" << c.Leave.value_or("-") << "/" << c.Overwrite.value_or("-") << "/"
         << c.AutoCompile.value_or("-");
}

struct StoredChoicesTest : GenCodeFixture, ::testing::TestWithParam<StoredChoices> {};

TEST_P(StoredChoicesTest, TheLoadRestoresTheLastChoices) {
    const StoredChoices& c = GetParam();
    // A nullopt value writes nothing, so the key stays absent rather than empty.
    const auto store = [&](const char* name, const std::optional<std::string>& value) {
        if (value) {
            settings.SetValue("GenerateCodeSettings", name, *value);
        }
    };
    store("Prompt", c.Prompt);
    store("Leave", c.Leave);
    store("Overwrite", c.Overwrite);
    store("AutoCompile", c.AutoCompile);
    frmGenCode wizard(context, settings, MOX);
    wizard.Form_Load();
    EXPECT_EQ(wizard.optPrompt, c.optPrompt);
    EXPECT_EQ(wizard.optLeave, c.optLeave);
    EXPECT_EQ(wizard.optOverwrite, c.optOverwrite);
    EXPECT_EQ(wizard.chkCompile, c.chkCompile);
    EXPECT_EQ(wizard.FileHandlingCode(), c.FileHandling);
}

// Traced from the rows, an Overwrite of "True" wins over Leave: ("True","False","True") and
// ("False","True","True") both give 3. A Leave of "True" comes next with 2, and anything else
// falls back to Prompt with 1. "maybe" and "no" do not count as true, so ("maybe","True","no")
// gives Leave. An AutoCompile of "0" clears the check box, while absent, blank or "yes" leaves it
// at 1.
INSTANTIATE_TEST_SUITE_P(
    Choices, StoredChoicesTest,
    ::testing::Values(StoredChoices{{}, {}, {}, {}, true, false, false, 1, 1},
                      StoredChoices{" ", " ", " ", " ", true, false, false, 1, 1},
                      // No option selected would overwrite unasked: Prompt stays selected.
                      StoredChoices{"False", "False", "False", {}, true, false, false, 1, 1},
                      StoredChoices{"True", "True", "False", {}, false, true, false, 1, 2},
                      StoredChoices{"True", "False", "True", {}, false, false, true, 1, 3},
                      StoredChoices{"False", "True", "True", {}, false, false, true, 1, 3},
                      StoredChoices{"maybe", "True", "no", {}, false, true, false, 1, 2},
                      StoredChoices{{}, {}, {}, "0", true, false, false, 0, 1},
                      StoredChoices{{}, {}, {}, "yes", true, false, false, 1, 1}));

// Expected result-page texts for a complete or aborted run, with or without warning text.
struct ResultTexts {
    bool Complete;
    std::string Warnings;
    std::string Heading, Label, Text;
    bool Link;
};

void PrintTo(const ResultTexts& r, std::ostream* out) {
    *out << (r.Complete ? "complete" : "aborted") << " '" << r.Warnings << "'";
}

struct ResultPageTest : GenCodeFixture, ::testing::TestWithParam<ResultTexts> {};

TEST_P(ResultPageTest, TheResultPageTellsHowTheRunEnded) {
    const ResultTexts& r = GetParam();
    frmGenCode wizard(context, settings, MOX);
    wizard.Form_Load();
    // The generator's events are called directly, without a run.
    if (r.Complete) {
        wizard.Process_OperationComplete(r.Warnings);
    } else {
        wizard.Process_OperationAborted(r.Warnings);
    }
    EXPECT_EQ(wizard.Page, 4);
    EXPECT_EQ(wizard.lblInst15, r.Heading);
    EXPECT_EQ(wizard.lblWarnings, r.Label);
    EXPECT_EQ(wizard.txtWarnings, r.Text);
    EXPECT_EQ(wizard.lblOpenProjectVisible, r.Link);
    EXPECT_TRUE(wizard.txtWarningsVisible);
    EXPECT_FALSE(wizard.cmdNextVisible);
    EXPECT_FALSE(wizard.cmdBackVisible);
    EXPECT_EQ(wizard.cmdCancelCaption, "&Close");
    // An attended run keeps the form loaded on the result page; only unattended runs unload it.
    EXPECT_FALSE(wizard.Unloaded);
    EXPECT_TRUE(ui.Boxes.empty());
}

// The warning text chooses the label. Empty text gives the summary label and a fixed sentence for
// each outcome. Non-empty text is shown as it is, under a "messages" label on success or a
// "warnings" label on abort. The open-project link shows only on success.
INSTANTIATE_TEST_SUITE_P(
    Results, ResultPageTest,
    ::testing::Values(
        ResultTexts{true, "", "Code Generation Complete!",
                    "Code Generation Summary:", "The operation completed successfully.", true},
        ResultTexts{true, "Clear added.", "Code Generation Complete!",
                    "The operation completed with the following messages:", "Clear added.", true},
        ResultTexts{false, "", "Code Generation Incomplete...",
                    "Code Generation Summary:", "The operation did not complete successfully.", false},
        ResultTexts{false, "User Cancelled Operation", "Code Generation Incomplete...",
                    "The operation completed with the following warnings:", "User Cancelled Operation",
                    false}));

struct GenCodeTest : GenCodeFixture, ::testing::Test {};

// Status step N ticks the steps before N and makes only step N bold. Each call also runs
// RunEventShown once, so three calls give 3.
TEST_F(GenCodeTest, TheStepRowsTickTheStepsBeforeTheCurrentOne) {
    frmGenCode wizard(context, settings, MOX);
    wizard.Form_Load();
    int shown = 0;
    wizard.RunEventShown = [&] { ++shown; };
    wizard.Process_StatusChanged(1, "Creates frmTest.frm...");
    EXPECT_THAT(wizard.imgStep, ElementsAre(false, false, false));
    EXPECT_THAT(wizard.lblProcessBold, ElementsAre(true, false, false));
    wizard.Process_StatusChanged(2, "Compiles your ActiveX COM Object...");
    EXPECT_THAT(wizard.imgStep, ElementsAre(true, false, false));
    EXPECT_THAT(wizard.lblProcessBold, ElementsAre(false, true, false));
    wizard.Process_StatusChanged(3, "Completes processing...");
    EXPECT_THAT(wizard.imgStep, ElementsAre(true, true, false));
    EXPECT_THAT(wizard.lblProcessBold, ElementsAre(false, false, true));
    EXPECT_THAT(wizard.lblProcess,
                ElementsAre("Creates frmTest.frm...", "Compiles your ActiveX COM Object...",
                            "Completes processing..."));
    EXPECT_EQ(shown, 3);
}

TEST_F(GenCodeTest, AnUnattendedRunClosesItselfWhenComplete) {
    // An unattended run with an existing output folder finishes inside tmrStart_Timer, unloads the
    // form and raises no box.
    context.Unattended = true;
    frmGenCode wizard(context, settings, MOX);
    wizard.Form_Load();
    wizard.OutputPath = (folder.Path() / "out").string();
    std::filesystem::create_directory(wizard.OutputPath);
    wizard.tmrStart_Timer();
    EXPECT_EQ(wizard.Outcome, GenerationOutcome::Complete);
    EXPECT_TRUE(wizard.Unloaded);
    EXPECT_EQ(wizard.ProgressValue, 100);
    EXPECT_TRUE(ui.Boxes.empty());
}

TEST_F(GenCodeTest, AnAbortedUnattendedRunShowsItsMessagesInABox) {
    context.Unattended = true;
    {
        frmGenCode wizard(context, settings, MOX);
        wizard.Form_Load();
        // A folder that does not exist aborts the run. Even unattended, the messages go to a box
        // flagged ShowWhenUnattended, and the form stays loaded so it can be seen.
        wizard.OutputPath = (folder.Path() / "nowhere").string();
        wizard.tmrStart_Timer();
        EXPECT_EQ(wizard.Outcome, GenerationOutcome::Aborted);
        EXPECT_FALSE(wizard.Unloaded);
        ASSERT_EQ(ui.Boxes.size(), 1u);
        EXPECT_EQ(ui.Boxes[0].Title, "Errors Occurred");
        EXPECT_EQ(ui.Boxes[0].Icon, MsgIcon::Exclamation);
        EXPECT_TRUE(ui.Boxes[0].ShowWhenUnattended);
        EXPECT_THAT(ui.Boxes[0].Text, ::testing::StartsWith("Unable to write to destination directory. "));
    }
    // The wizard is gone: a later run of the same generator must not reach it.
    MOX.GenerateCode(*context.Project, *context.Classes, (folder.Path() / "nowhere").string(), 3, false);
    // Still one box: once the wizard is destroyed, the same generator's aborted run must not call
    // back into it.
    EXPECT_EQ(ui.Boxes.size(), 1u);
}

// The wizard on the open project, loaded, with a documents folder.
struct WizardTest : GenCodeFixture, ::testing::Test {
    // The Documents folder is created because an empty or unusable OutputPath falls back to it on
    // the folder page.
    WizardTest() {
        ui.Documents = (folder.Path() / "Documents").string();
        std::filesystem::create_directory(ui.Documents);
        wizard.Form_Load();
    }
    // An absent key reads as "", so an empty result means the choice was never stored.
    std::string Stored(const char* name) { return settings.Value("GenerateCodeSettings", name).value_or(""); }
    std::string Folder(const std::string& name) {
        const std::filesystem::path path = folder.Path() / name;
        std::filesystem::create_directories(path);
        return path.string();
    }

    // Members are built before the constructor body, so the Form_Load there acts on this wizard,
    // and the base fixture's context is ready first.
    frmGenCode wizard{context, settings, MOX};
};

// One row of the page table: the button pressed, then the page and the button states expected
// afterwards.
struct PageState {
    const char* Button;
    int Page;
    bool BackEnabled, NextEnabled;
    std::string NextCaption;
};

TEST_F(WizardTest, NextAndBackMoveThroughThePagesAsTheTableSays) {
    // Pages run 0 (welcome), 1 (folder) and 2 (options), where Next reads "&Finish". Next there
    // moves to page 3 with both Back and Next disabled, so any later Back or Next leaves page 3.
    const PageState steps[] = {
        {"", 0, false, true, "&Next >"},      {"Next", 1, true, true, "&Next >"},
        {"Back", 0, false, true, "&Next >"},  {"Next", 1, true, true, "&Next >"},
        {"Next", 2, true, true, "&Finish"},   {"Back", 1, true, true, "&Next >"},
        {"Next", 2, true, true, "&Finish"},   {"Next", 3, false, false, "&Finish"},
        {"Back", 3, false, false, "&Finish"}, {"Next", 3, false, false, "&Finish"},
    };
    for (const PageState& step : steps) {
        if (step.Button == std::string("Next")) {
            wizard.cmdNext_Click();
        } else if (step.Button == std::string("Back")) {
            wizard.cmdBack_Click();
        }
        SCOPED_TRACE(std::string(step.Button) + " to page " + std::to_string(step.Page));
        EXPECT_EQ(wizard.Page, step.Page);
        EXPECT_EQ(wizard.cmdBackEnabled, step.BackEnabled);
        EXPECT_EQ(wizard.cmdNextEnabled, step.NextEnabled);
        EXPECT_EQ(wizard.cmdNextCaption, step.NextCaption);
        EXPECT_EQ(wizard.cmdCancelCaption, "&Cancel");
    }
    EXPECT_TRUE(wizard.tmrStartEnabled);
    // Finish enables the start timer instead of running at once; the UI records two event passes
    // and no box along the way.
    EXPECT_EQ(ui.EventPasses, 2);
    EXPECT_TRUE(ui.Boxes.empty());
}

TEST_F(WizardTest, TheIntroductionNamesComponentServicesOnlyWhenTheProjectUsesThem) {
    // Without MTSEnabled the introduction ends after "target directory. ".
    EXPECT_EQ(
        wizard.lblIntroduction,
        "This wizard will generate a complete Visual Basic Project based on the objects you have defined. "
        "You can specify the directory that these files will be saved to. Interface forms will also be "
        "generated and placed into the target directory. ");
    context.Project->MTSEnabled = true;
    // The introduction is built in Form_Load, so loading again is needed to pick up MTSEnabled; an
    // extra paragraph then appears between "saved to." and "Interface forms".
    wizard.Form_Load();
    EXPECT_THAT(wizard.lblIntroduction,
                ::testing::AllOf(::testing::HasSubstr("saved to. The generated COM Object code requires the "
                                                      "Corvellan\x99 Merivane application"),
                                 ::testing::HasSubstr("with your COM Object. (https://www.example.com/"),
                                 ::testing::HasSubstr(")Interface forms will also be generated")));
}

TEST_F(WizardTest, TheFolderPageOpensOnTheOutputPathOrItsNearestExistingFolder) {
    const std::string stored = Folder("out");
    const std::string missing = (folder.Path() / "out" / "gone" / "deeper").string();
    // An empty path gives Documents. An existing folder gives itself. A missing path two levels
    // below out gives out, its nearest existing ancestor. A path with none of its parents existing
    // here gives Documents.
    const std::pair<std::string, std::string> cases[] = {
        {"", ui.Documents}, {stored, stored}, {missing, stored}, {"C:\\Output", ui.Documents}};
    for (const auto& [OutputPath, selected] : cases) {
        frmGenCode fresh(context, settings, MOX);
        fresh.Form_Load();
        context.Project->OutputPath = OutputPath;
        fresh.cmdNext_Click();
        EXPECT_EQ(fresh.SelectedFolder, selected) << OutputPath;
        // Process() returns the generator passed to the constructor.
        EXPECT_EQ(fresh.Process(), &MOX);
    }
}

TEST_F(WizardTest, LeavingTheFolderPageTakesADifferentFolderAsOutputPath) {
    const std::string first = Folder("first");
    context.Project->OutputPath = first;
    wizard.cmdNext_Click();
    wizard.cmdNext_Click();
    // Leaving the folder page with the folder that is already the OutputPath does not mark the
    // project modified.
    EXPECT_FALSE(context.Project->Modified());
    wizard.cmdBack_Click();
    wizard.SelectedFolder = Folder("second");
    wizard.cmdNext_Click();
    // A different folder becomes OutputPath and marks the project modified; going back and forth
    // once more with no change leaves the flag clear.
    EXPECT_EQ(context.Project->OutputPath, wizard.SelectedFolder);
    EXPECT_TRUE(context.Project->Modified());
    context.Project->SetModified(false);
    wizard.cmdBack_Click();
    wizard.cmdNext_Click();
    EXPECT_FALSE(context.Project->Modified());
    EXPECT_TRUE(ui.Boxes.empty());
}

TEST_F(WizardTest, CancelOnTheOptionsPageKeepsTheNewFolderAndTheOldChoices) {
    settings.SetValue("GenerateCodeSettings", "Leave", "True");
    wizard.Form_Load();
    wizard.cmdNext_Click();
    wizard.cmdNext_Click();
    wizard.optLeave = false;
    wizard.optOverwrite = true;
    wizard.cmdCancel_Click();
    EXPECT_TRUE(wizard.Unloaded);
    // The folder taken on leaving page 1, here the Documents fallback, stays as OutputPath. The
    // option change made on page 2 is not stored, since only Finish stores choices.
    EXPECT_EQ(context.Project->OutputPath, ui.Documents);
    EXPECT_TRUE(context.Project->Modified());
    EXPECT_EQ(Stored("Leave"), "True");
    EXPECT_EQ(Stored("Overwrite"), "");
}

TEST_F(WizardTest, FinishStoresTheChoices) {
    wizard.cmdNext_Click();
    wizard.cmdNext_Click();
    wizard.optPrompt = false;
    wizard.optOverwrite = true;
    wizard.chkCompile = 0;
    wizard.cmdNext_Click();
    // Finish writes all four keys: "True" or "False" for each option and the check value as a
    // number.
    EXPECT_EQ(Stored("Prompt"), "False");
    EXPECT_EQ(Stored("Leave"), "False");
    EXPECT_EQ(Stored("Overwrite"), "True");
    EXPECT_EQ(Stored("AutoCompile"), "0");
}

TEST_F(WizardTest, AFolderThatIsNoAbsolutePathIsWarnedAboutAndNoFolderStops) {
    wizard.cmdNext_Click();
    wizard.SelectedFolder = "";
    // An empty folder keeps Next on page 1 with a box. A relative name only warns, and the wizard
    // moves on to page 2.
    wizard.cmdNext_Click();
    EXPECT_EQ(wizard.Page, 1);
    wizard.SelectedFolder = "relative";
    wizard.cmdNext_Click();
    EXPECT_EQ(wizard.Page, 2);
    ASSERT_EQ(ui.Boxes.size(), 2u);
    for (const MessageBoxRequest& box : ui.Boxes) {
        EXPECT_EQ(box.Title, "Invalid Folder Name");
        EXPECT_EQ(box.Icon, MsgIcon::Exclamation);
        EXPECT_EQ(box.Buttons, MsgButtons::OK);
    }
    EXPECT_EQ(ui.Boxes[1].Text,
              "The folder named: relative you selected is not valid. \r\nThe Code Generation wizard "
              "requires a fully qualified path. You can continue, however errors may occur code "
              "generation.");
}

TEST_F(WizardTest, AnInteractiveRunGoesIntoTheSelectedFolderWithTheDialogAsResolver) {
    // A resolver that records each asked file name and returns 4 to cancel at the first conflict.
    struct Answer : FileConflictResolver {
        long ResolveConflict(const std::string&, const std::string& FileName) override {
            asked.push_back(FileName);
            return 4;
        }
        std::vector<std::string> asked;
    } answer;
    context.Project->VBProjectName = "Desk";
    // The wizard hands this resolver to the generator for the run; afterwards MOX.ConflictResolver
    // is null again.
    wizard.ConflictResolver = &answer;
    wizard.cmdNext_Click();
    wizard.SelectedFolder = Folder("run");
    // The project file is named after VBProjectName, so a file already at Desk.vbp ensures a
    // conflict on it.
    std::ofstream(folder.Path() / "run" / "Desk.vbp") << "old";
    wizard.cmdNext_Click();
    wizard.chkCompile = 0;
    wizard.cmdNext_Click();
    // tmrStart_Timer runs the generation once and switches the timer off.
    wizard.tmrStart_Timer();
    EXPECT_FALSE(wizard.tmrStartEnabled);
    EXPECT_THAT(answer.asked, ElementsAre("Desk.vbp"));
    EXPECT_EQ(wizard.txtWarnings, "User Cancelled Operation");
    EXPECT_EQ(MOX.ConflictResolver, nullptr);
    // The group file is Test<VBProjectName>.vbg in the selected folder.
    EXPECT_EQ(wizard.OpenProjectPath(), wizard.SelectedFolder + "/TestDesk.vbg");
}

struct NewFolderCase {
    std::string Name;
    std::string Selected; // below the temporary folder; "-" the folder before
    std::string BoxTitle; // "" none; "report" the error report
};

struct NewFolderTest : WizardTest, ::testing::WithParamInterface<NewFolderCase> {};

TEST_P(NewFolderTest, TheNewFolderToolCreatesAndSelectsTheFolder) {
    const NewFolderCase& c = GetParam();
    Folder("base/existing");
    std::ofstream(folder.Path() / "base" / "file") << "x";
    const std::string base = (folder.Path() / "base").string();
    wizard.SelectedFolder = base;
    int asked = 0;
    // This hook replaces the name prompt and counts how often it is asked.
    wizard.NewFolderName = [&] {
        ++asked;
        return c.Name;
    };
    // Only the NewFolder key asks for a name; any other key does nothing.
    wizard.actBar_ToolClick("Other");
    EXPECT_EQ(asked, 0);
    wizard.actBar_ToolClick("NewFolder");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(wizard.SelectedFolder, c.Selected == "-" ? base : base + "/" + c.Selected);
    if (c.Selected != "-") {
        EXPECT_TRUE(std::filesystem::is_directory(wizard.SelectedFolder));
    }
    ASSERT_EQ(ui.Boxes.size(), c.BoxTitle.empty() ? 0u : 1u);
    if (c.BoxTitle == "report") {
        EXPECT_THAT(ui.Boxes[0].Text,
                    ::testing::StartsWith("Class Name: frmGenCode\r\nRoutine: CreateFolder\r\n"));
    } else if (!c.BoxTitle.empty()) {
        EXPECT_EQ(ui.Boxes[0].Text, "The folder name already exists in this directory.");
        EXPECT_EQ(ui.Boxes[0].Title, "");
        EXPECT_EQ(ui.Boxes[0].Icon, MsgIcon::None);
    }
}

// An empty name makes nothing and keeps the selection. Plain and space-padded names are created
// and selected with their spaces kept. An existing name shows one box with no title or icon and
// selects that folder. A NUL in the name, the name of a file, or a name under a missing parent
// gives the error report for CreateFolder and keeps the selection.
INSTANTIATE_TEST_SUITE_P(Names, NewFolderTest,
                         ::testing::Values(NewFolderCase{"", "-", ""}, NewFolderCase{"Output", "Output", ""},
                                           NewFolderCase{" spaced name ", " spaced name ", ""},
                                           NewFolderCase{"existing", "existing", "exists"},
                                           NewFolderCase{std::string("cut\0off", 7), "-", "report"},
                                           NewFolderCase{"file", "-", "report"},
                                           NewFolderCase{"missing/child", "-", "report"}));

TEST_F(WizardTest, ANulInTheNameIsBadFileName) {
    wizard.SelectedFolder = folder.Path().string();
    // The name is cut at the NUL, yet no folder "a" is made, and the report carries number 52.
    wizard.NewFolderName = [] { return std::string("a\0b", 3); };
    wizard.actBar_ToolClick("NewFolder");
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_THAT(ui.Boxes[0].Text, ::testing::HasSubstr("Last Error Number: 52."));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "a"));
}

TEST_F(WizardTest, ARefusedFolderIsPermissionDeniedAndOtherFailuresAreReported) {
    // Both refusal codes give the same Permission Denied box; any other code goes to the error
    // report with number 61.
    for (const std::errc refusal : {std::errc::permission_denied, std::errc::operation_not_permitted}) {
        wizard.ShowCreateFolderFailure(std::make_error_code(refusal));
    }
    wizard.ShowCreateFolderFailure(std::make_error_code(std::errc::no_space_on_device));
    ASSERT_EQ(ui.Boxes.size(), 3u);
    for (int i : {0, 1}) {
        EXPECT_EQ(ui.Boxes[i].Title, "Permission Denied");
        EXPECT_EQ(ui.Boxes[i].Icon, MsgIcon::Exclamation);
        EXPECT_EQ(
            ui.Boxes[i].Text,
            "You do not have sufficient permissions to create a directory here. \r\nPlease check with your "
            "system administrator or help desk for assistance, or try creating the directory using Windows "
            "Explorer.");
    }
    EXPECT_THAT(ui.Boxes[2].Text, ::testing::HasSubstr("Last Error Number: 61."));
}

} // namespace
