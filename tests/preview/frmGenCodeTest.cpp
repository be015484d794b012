/*
 * Drives the frmGenCode wizard through its load, status, result and timer handlers and checks the
 * state fields it exposes. Each test builds a fixture with a temporary folder, a recording user
 * interface that keeps message boxes, a context with a fresh project and class set, and a settings
 * store under the folder. Form_Load runs first in every test, and the load tests store their
 * settings before the wizard is built so that load reads them. The unattended tests start
 * generation through tmrStart_Timer. They check whether the form unloads itself or shows one box,
 * and that a later GenerateCode call, after the wizard is destroyed, adds no box.
 */
#include "frmGenCode.h"
#include "CodeGeneration.h"
#include "JOVClasses.h"
#include "MOXProject.h"
#include "QtSettingsStore.h"
#include "RecordingUserInterface.h"
#include "TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>

namespace {

using ::testing::ElementsAre;

// Members are built in declaration order: context needs ui, settings needs folder's path, and MOX
// needs context, so reordering them breaks construction.
struct GenCodeFixture {
    TempFolder folder;
    RecordingUserInterface ui;
    ProgramContext context{ui};
    std::ostringstream errors;
    QtSettingsStore settings{folder.Path() / "config"};
    CodeGeneration MOX{context};

    // The project and classes are attached after the members exist, because JOVClasses is built
    // from the already-constructed context.
    GenCodeFixture() {
        context.ErrorStream = &errors;
        context.Project = std::make_shared<MOXProject>();
        context.Classes = std::make_shared<JOVClasses>(context);
    }
};

// The four strings are what gets stored under GenerateCodeSettings, where an empty optional means
// the key is never written. The other fields are the option flags, checkbox value and
// file-handling code expected after load.
struct StoredChoices {
    std::optional<std::string> Prompt, Leave, Overwrite, AutoCompile;
    bool optPrompt, optLeave, optOverwrite;
    int chkCompile;
    long FileHandling;
};

// Names each parameter by its four stored values, with '-' for an unstored key, so a failing case
// can be told apart.
void PrintTo(const StoredChoices& c, std::ostream* out) {
    *out << c.Prompt.value_or("-") << "/" << c.Leave.value_or("-") << "/" << c.Overwrite.value_or("-") << "/"
         << c.AutoCompile.value_or("-");
}

struct StoredChoicesTest : GenCodeFixture, ::testing::TestWithParam<StoredChoices> {};

TEST_P(StoredChoicesTest, TheLoadRestoresTheLastChoices) {
    const StoredChoices& c = GetParam();
    // An empty optional skips the write, so the load sees a missing key rather than an empty
    // value.
    const auto store = [&](const char* name, const std::optional<std::string>& value) {
        if (value) {
            settings.SetValue("GenerateCodeSettings", name, *value);
        }
    };
    store("Prompt", c.Prompt);
    store("Leave", c.Leave);
    store("Overwrite", c.Overwrite);
    store("AutoCompile", c.AutoCompile);
    // Built only after the values are stored, so Form_Load reads them.
    frmGenCode wizard(context, settings, MOX);
    wizard.Form_Load();
    EXPECT_EQ(wizard.optPrompt, c.optPrompt);
    EXPECT_EQ(wizard.optLeave, c.optLeave);
    EXPECT_EQ(wizard.optOverwrite, c.optOverwrite);
    EXPECT_EQ(wizard.chkCompile, c.chkCompile);
    EXPECT_EQ(wizard.FileHandlingCode(), c.FileHandling);
}

// In these cases, Prompt, Leave and Overwrite selected go with file-handling codes 1, 2 and 3.
// Overwrite wins when Leave and Overwrite are both "True". AutoCompile stored as "0" clears
// chkCompile, while a blank, "yes" or a missing key leaves it at 1.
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

// Complete picks which handler runs; the other fields are the expected heading, label and text,
// and whether the open-project link shows.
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
    if (r.Complete) {
        wizard.Process_OperationComplete(r.Warnings);
    } else {
        wizard.Process_OperationAborted(r.Warnings);
    }
    // Either ending moves to page 4, hides Next and Back, relabels Cancel as Close and leaves the
    // form loaded with no message box.
    EXPECT_EQ(wizard.Page, 4);
    EXPECT_EQ(wizard.lblInst15, r.Heading);
    EXPECT_EQ(wizard.lblWarnings, r.Label);
    EXPECT_EQ(wizard.txtWarnings, r.Text);
    EXPECT_EQ(wizard.lblOpenProjectVisible, r.Link);
    EXPECT_TRUE(wizard.txtWarningsVisible);
    EXPECT_FALSE(wizard.cmdNextVisible);
    EXPECT_FALSE(wizard.cmdBackVisible);
    EXPECT_EQ(wizard.cmdCancelCaption, "&Close");
    EXPECT_FALSE(wizard.Unloaded);
    EXPECT_TRUE(ui.Boxes.empty());
}

// Empty warnings give a fixed success or failure text. Non-empty warnings are shown as given,
// under a label naming "messages" on completion and "warnings" on abort; the link shows only on
// completion.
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

TEST_F(GenCodeTest, TheStepRowsTickTheStepsBeforeTheCurrentOne) {
    frmGenCode wizard(context, settings, MOX);
    wizard.Form_Load();
    wizard.Process_StatusChanged(1, "Creates frmTest.frm...");
    wizard.Process_StatusChanged(2, "Compiles your ActiveX COM Object...");
    // After status 2 arrives, only step 1 is ticked and only row 2 is bold; each status text stays
    // in the row its number names, and row 3 stays empty.
    EXPECT_THAT(wizard.imgStep, ElementsAre(true, false, false));
    EXPECT_THAT(wizard.lblProcessBold, ElementsAre(false, true, false));
    EXPECT_THAT(wizard.lblProcess,
                ElementsAre("Creates frmTest.frm...", "Compiles your ActiveX COM Object...", ""));
}

TEST_F(GenCodeTest, AnUnattendedRunClosesItselfWhenComplete) {
    context.Unattended = true;
    frmGenCode wizard(context, settings, MOX);
    wizard.Form_Load();
    // The output folder is created before the run; the abort test below points at a folder it
    // never creates.
    wizard.OutputPath = (folder.Path() / "out").string();
    std::filesystem::create_directory(wizard.OutputPath);
    // By the time the timer handler returns, the run has ended, so the outcome, unload and
    // progress can be checked at once.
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
        wizard.OutputPath = (folder.Path() / "nowhere").string();
        wizard.tmrStart_Timer();
        EXPECT_EQ(wizard.Outcome, GenerationOutcome::Aborted);
        EXPECT_FALSE(wizard.Unloaded);
        ASSERT_EQ(ui.Boxes.size(), 1u);
        EXPECT_EQ(ui.Boxes[0].Title, "Errors Occurred");
        EXPECT_EQ(ui.Boxes[0].Icon, MsgIcon::Exclamation);
        // The box is flagged to show even though the run is unattended.
        EXPECT_TRUE(ui.Boxes[0].ShowWhenUnattended);
        EXPECT_THAT(ui.Boxes[0].Text, ::testing::StartsWith("Unable to write to destination directory. "));
    }
    // The wizard is gone: a later run of the same generator must not reach it.
    MOX.GenerateCode(*context.Project, *context.Classes, (folder.Path() / "nowhere").string(), 3, false);
    // Still only the box from the wizard's run.
    EXPECT_EQ(ui.Boxes.size(), 1u);
}

} // namespace
