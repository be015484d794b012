/*
 * Drives the program's start-up routine Main against a main window built on the fixture's
 * temporary settings, and checks what it does before the window shows and on unattended runs.
 * RunMain builds the window with an end callback that only counts calls in ends, then hands Main
 * the same context, settings, temporary folder and arguments, so each test reads its results back
 * from context, window, settings, errors and the recorded boxes. A project, an output folder and
 * "/C" make an unattended run that is expected to end once with an ExitStatus. An empty argument
 * list is an ordinary start that leaves the window visible and never ends.
 */
#include "Main.h"
#include "Fixtures.h"
#include "MainWindowFixture.h"

#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

struct MainTest : MainWindowFixture, ::testing::Test {
    // Both the window and Main get a callback that increments ends, so a test can tell how often
    // the program asked to end, whichever of the two asked. The window has to exist before Main,
    // which takes it by reference.
    void RunMain(const std::vector<std::string>& arguments) {
        window = std::make_unique<frmMain>(
            context, *settings, [this] { ++ends; }, folder.Path().string());
        Main(*window, context, *settings, folder.Path(), arguments, [this] { ++ends; });
    }
};

// A left-over update file must be gone after the start even though it was made read-only. Colour
// options are read as numbers, and the word "black" is expected to read as 0.
TEST_F(MainTest, DeletesTheLeftUpdateAndReadsThePreviewColours) {
    const fs::path update = folder.Path() / "tmpHalvek.EXE";
    std::ofstream(update) << "old";
    // Owner read only, so the deletion is checked on a file that cannot be written to.
    fs::permissions(update, fs::perms::owner_read);
    settings->SetValue("Options", "PreviewPaneErrorTextColor", "255");
    settings->SetValue("Options", "PreviewPaneCodeTextColor", "black");
    RunMain({});
    EXPECT_FALSE(fs::exists(update));
    EXPECT_EQ(context.Colours.PreviewPaneErrorTextColor, 255);
    EXPECT_EQ(context.Colours.PreviewPaneCodeTextColor, 0);
    EXPECT_TRUE(window->isVisible());
    // An ordinary start never calls the end callback.
    EXPECT_EQ(ends, 0);
}

TEST_F(MainTest, AnUnattendedRunGeneratesAndEndsWithoutTouchingTheUsersLayout) {
    const fs::path project = folder.Path() / "OrderDesk.jov";
    fs::copy_file(FixturePath("generate/direct-v6/project.jov"), project);
    const fs::path out = folder.Path() / "out";
    fs::create_directory(out);
    // A TempFiles value stored beforehand must come through the run unchanged.
    settings->SetValue("TempFiles", "ABCDEFGHIJKL", "/elsewhere/Other.jov");
    context.Headless = true; // as a build script runs it
    RunMain({project.string(), out.string(), "/C"});
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(window->ExitStatus, 0);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(fs::exists(out / "OrderDeskData.vbp"));
    EXPECT_EQ(window->lstPreview->topLevelItemCount(), 0) << "a listing that nobody sees";
    ASSERT_GT(window->treMain->topLevelItemCount(), 0);
    EXPECT_TRUE(window->treMain->topLevelItem(0)->icon(0).isNull()) << "pictures that nobody sees";
    // The run never writes the window layout, so WindowState stays at the fixture's "(missing)"
    // marker for an absent value.
    EXPECT_EQ(Setting("Window", "WindowState"), "(missing)");
    EXPECT_EQ(Setting("TempFiles", "ABCDEFGHIJKL"), "/elsewhere/Other.jov");
}

// Where a display could show the window, the preview is built as always.
TEST_F(MainTest, AnUnattendedRunWithADisplayFillsThePreviewAsAlways) {
    const fs::path project = folder.Path() / "OrderDesk.jov";
    fs::copy_file(FixturePath("generate/direct-v6/project.jov"), project);
    const fs::path out = folder.Path() / "out";
    fs::create_directory(out);
    // Headless is left false, the only difference from the test above, so the preview listing and
    // the tree icons are expected to be filled.
    RunMain({project.string(), out.string(), "/C"});
    EXPECT_EQ(window->ExitStatus, 0);
    EXPECT_GT(window->lstPreview->topLevelItemCount(), 0);
    ASSERT_GT(window->treMain->topLevelItemCount(), 0);
    EXPECT_FALSE(window->treMain->topLevelItem(0)->icon(0).isNull());
}

TEST_F(MainTest, AnUnattendedRunWithoutAFolderGeneratesNothing) {
    const fs::path project = folder.Path() / "OrderDesk.jov";
    fs::copy_file(FixturePath("generate/direct-v6/project.jov"), project);
    // Only the project and /C are given. Without a folder argument the run ends once with status 2
    // and writes its reason to the error stream.
    RunMain({project.string(), "/C"});
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(window->ExitStatus, 2);
    EXPECT_NE(errors.str().find("No output folder was given, so nothing was generated."), std::string::npos);
}

// The parameter is the file name of the project that cannot be opened.
struct UnopenedProjectTest : MainTest, ::testing::WithParamInterface<const char*> {};

// With a display, an unattended run on a project that cannot be opened, a
// file that is no data file or a pipe, ends after the box with status 2.
TEST_P(UnopenedProjectTest, AnUnattendedRunEndsAfterTheBox) {
    const fs::path project = folder.Path() / GetParam();
    // Pipe.jov becomes a FIFO with mode 0600, which a plain open for reading waits on until a
    // writer appears. Any other name gets a text file that is no data file.
    if (project.filename() == "Pipe.jov") {
        ASSERT_EQ(::mkfifo(project.c_str(), 0600), 0);
    } else {
        std::ofstream(project) << "no data file";
    }
    const fs::path out = folder.Path() / "out";
    fs::create_directory(out);
    RunMain({project.string(), out.string(), "/C"});
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(window->ExitStatus, 2);
    EXPECT_FALSE(window->isVisible());
    // Exactly one message box, titled Invalid File, comes before the end.
    EXPECT_EQ(BoxTitles(), std::vector<std::string>{"Invalid File"});
    EXPECT_NE(errors.str().find("The project could not be opened, so nothing was generated."),
              std::string::npos);
    // A failed open must leave the output folder without a single file.
    EXPECT_TRUE(fs::is_empty(out));
}

INSTANTIATE_TEST_SUITE_P(Files, UnopenedProjectTest, ::testing::Values("Broken.jov", "Pipe.jov"));

// 65535 is read as a packed colour whose low byte is red, so it is expected to give red 255, green
// 255, blue 0. "True" reads as bold, "maybe" does not read as italic, and 12.5 keeps its fraction
// as a point size.
TEST_F(MainTest, ThePreviewTakesItsBackgroundAndFontFromTheOptions) {
    settings->SetValue("Options", "PreviewBackgroundColor", "65535");
    settings->SetValue("Options", "PreviewPaneFontSize", "12.5");
    settings->SetValue("Options", "PreviewPaneFontBold", "True");
    settings->SetValue("Options", "PreviewPaneFontItalic", "maybe");
    RunMain({});
    EXPECT_EQ(window->lstPreview->palette().color(QPalette::Base), QColor(255, 255, 0));
    EXPECT_DOUBLE_EQ(window->lstPreview->font().pointSizeF(), 12.5);
    EXPECT_TRUE(window->lstPreview->font().bold());
    EXPECT_FALSE(window->lstPreview->font().italic());
}

} // namespace
