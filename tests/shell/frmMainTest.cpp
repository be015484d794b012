/*
 * Tests of the main window, each built on MainWindowFixture: a test may seed the settings store,
 * calls Load with command-line words, then checks widgets, timers, stored settings and what the
 * fixture's ui recorded, such as message boxes, file dialogs and top-most calls. Answers to
 * message boxes are queued in ui.Answers before the call that asks. The Autosave helper creates a
 * TempFiles entry the way an autosave does, so tests can check which entries closing, answering or
 * saving removes. A value the tests expect to be absent is compared with "(missing)".
 */
#include "CommandLine.h"
#include "Fixtures.h"
#include "MainWindowFixture.h"
#include "PaneSplitter.h"
#include "TreeColumnFit.h"
#include "Twips.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// Fixed caption start; the window title adds " - [" plus the project name plus "]", so a fresh
// project reads "... - [New Project]".
constexpr char WindowTitle[] = "Verimond+ Enterprise Edition +Forms";

// Adds helpers over the fixture's window, settings store and temporary folder.
struct MainWindowTest : MainWindowFixture, ::testing::Test {
    // Autosaves the open project, as the autosave timer does: its entry is this run's.
    std::string Autosave() {
        // Marked modified first, so the save call has changes to write.
        window->Project->SetModified(true);
        EXPECT_TRUE(window->FileManagement->SaveProject(*window->Project, *window->Classes, true, false));
        // Marked modified again after the save, so later calls still see unsaved changes;
        // QuerySaveChanges then asks instead of dropping the project without a question.
        window->Project->SetModified(true);
        // The TempFiles entry is keyed by the temp file's bare name and holds its full path, which
        // the close test asserts.
        return fs::path(window->Project->TempFileName).filename().string();
    }
    // Writes the bytes unchanged in binary mode, so "\r\n" stays as two bytes, and returns the
    // full path inside the temporary folder.
    std::string WriteFile(const std::string& name, const std::string& bytes) {
        const fs::path path = folder.Path() / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    // The project fixture of the whole-run tests, copied.
    std::string OrderDeskProject() {
        // A copy under a fixed name in the temporary folder, so tests may open, save or use a
        // relative name without touching the shared fixture.
        const fs::path path = folder.Path() / "OrderDesk.jov";
        fs::copy_file(FixturePath("generate/direct-v6/project.jov"), path);
        return path.string();
    }
};

// Flattens a tree branch depth-first, parent before children; each line is two spaces per depth,
// the node's Key role, a space and its text, e.g. a root child gives "  JOVParent Parent/Children
// Classes".
std::vector<std::string> NodeLines(QTreeWidgetItem* node, int depth = 0) {
    std::vector<std::string> lines = {std::string(depth * 2, ' ') +
                                      node->data(0, TreeRoles::Key).toString().toStdString() + " " +
                                      node->text(0).toStdString()};
    for (int i = 0; i < node->childCount(); ++i) {
        for (std::string& line : NodeLines(node->child(i), depth + 1)) {
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

// With nothing stored, the window opens maximised on a fresh project, with its tree, timers and
// panes in their defaults.
TEST_F(MainWindowTest, FirstStartOnEmptySettings) {
    frmMain& w = Load();
    EXPECT_TRUE(w.isMaximized());
    EXPECT_EQ(w.windowTitle().toStdString(), std::string(WindowTitle) + " - [New Project]");
    EXPECT_EQ(w.adPanel->text().toStdString(), "  Project: New Project");
    ASSERT_EQ(w.treMain->topLevelItemCount(), 1);
    EXPECT_THAT(NodeLines(w.treMain->topLevelItem(0)),
                ElementsAre("Root New Project", "  JOVParent Parent/Children Classes",
                            "  TypeOf Lookup/Domain Classes", "  Class Additional Classes/Collections",
                            "  JOVRequired Required Files", "    JOVRequiredProjects Projects",
                            "      VBProjectFile NewProject.vbp",
                            "      VBProjectTestFile TestNewProject.vbp",
                            "      VBProjectGroupFile TestNewProject.vbg", "    JOVRequiredModules Modules",
                            "      JOVGlobals Globals (Globals.bas)",
                            "    JOVRequiredClassModules Class Modules", "      JOVWRAPPER Auto (Auto.cls)"));
    EXPECT_TRUE(w.treMain->topLevelItem(0)->isSelected());
    EXPECT_EQ(Setting("Options", "RecentFileCount"), "10");
    // Startup timer fires once after 150 ms; the autosave timer repeats every 30000 ms; the exit
    // timer is set to 1000 ms but not started.
    EXPECT_TRUE(w.tmrStartup->isActive() && w.tmrStartup->isSingleShot());
    EXPECT_EQ(w.tmrStartup->interval(), 150);
    EXPECT_TRUE(w.tmrAutosave->isActive());
    EXPECT_EQ(w.tmrAutosave->interval(), 30000);
    EXPECT_FALSE(w.tmrExit->isActive());
    EXPECT_EQ(w.tmrExit->interval(), 1000);
    // Of the datasource tabs, index 1 is hidden and index 2 shown.
    EXPECT_FALSE(w.tabDatasource->isTabVisible(1));
    EXPECT_TRUE(w.tabDatasource->isTabVisible(2));
    EXPECT_THAT(ui.MenuStates, ElementsAre(1, 2));
    EXPECT_TRUE(ui.Boxes.empty());
    // On the small offscreen screen the preview gives up width for the tree's
    // texts, and still reads back at six tenths of the window.
    EXPECT_DOUBLE_EQ(w.Splitter->PaneWidth("Preview"), static_cast<float>(PixelsToTwips(w.width()) * 0.6));
    // The tree is left at least as wide as its columns need, even after giving the preview its
    // share.
    EXPECT_GE(w.treMain->width(), w.ColumnFit->WidthNeeded());
}

// The splash opens visible and top-most with a "Version " label; a click on one of its labels
// closes it and clears both references to it in the context.
TEST_F(MainWindowTest, TheSplashIsShownTopMostAndAClickClosesIt) {
    Load();
    auto* splash = static_cast<QWidget*>(context.SplashWindow);
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    ASSERT_EQ(ui.TopMostCalls.size(), 1u);
    EXPECT_EQ(ui.TopMostCalls[0].Window, splash);
    EXPECT_TRUE(ui.TopMostCalls[0].TopMost);
    // rfind with position 0 only matches at the start, so this checks that the text begins with
    // "Version ".
    EXPECT_EQ(splash->findChild<QLabel*>("lblVersion")->text().toStdString().rfind("Version ", 0), 0u);
    EXPECT_EQ(window->HelpFilePath, (folder.Path() / "HalvekE.chm").string());
    auto* timer = splash->findChild<QTimer*>("Timer1");
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 2500);
    // Stopped so that the 2500 ms timer cannot close the splash first; only the click can close it
    // here.
    timer->stop();
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(splash->findChild<QLabel*>("lblOS"), &click);
    EXPECT_FALSE(context.Forms.frmSplash);
    EXPECT_EQ(context.SplashWindow, nullptr);
}

// One command-line switch and what it does to the splash: whether it stays visible and whether it
// is made top-most.
struct SplashCase {
    const char* Switch;
    bool Visible;
    bool TopMost;
};

class SplashSwitchTest : public MainWindowTest, public ::testing::WithParamInterface<SplashCase> {};

TEST_P(SplashSwitchTest, Switches) {
    Load({GetParam().Switch});
    auto* splash = static_cast<QWidget*>(context.SplashWindow);
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->isVisible(), GetParam().Visible);
    EXPECT_EQ(!ui.TopMostCalls.empty(), GetParam().TopMost);
    EXPECT_TRUE(window->isVisible());
}

// "/NOSPLASH" and lower-case "/c" both keep the splash visible without making it top-most, while
// upper-case "/C" hides it; the main window shows in all three cases.
INSTANTIATE_TEST_SUITE_P(Cases, SplashSwitchTest,
                         ::testing::Values(SplashCase{"/NOSPLASH", true, false},
                                           SplashCase{"/c", true, false}, SplashCase{"/C", false, false}));

// A stored WindowState value and whether the window should open maximised.
struct StoredStateCase {
    const char* Stored;
    bool Maximised;
};

class WindowStateTest : public MainWindowTest, public ::testing::WithParamInterface<StoredStateCase> {};

TEST_P(WindowStateTest, OpensMaximisedUnlessNormal) {
    settings->SetValue("Window", "WindowState", GetParam().Stored);
    settings->SetValue("Window", "Top", "1500");
    settings->SetValue("Window", "Left", "3000");
    settings->SetValue("Window", "Height", "6000");
    settings->SetValue("Window", "Width", "9000");
    frmMain& w = Load();
    EXPECT_EQ(w.isMaximized(), GetParam().Maximised);
    if (!GetParam().Maximised) {
        // The stored size is in twips: 9000 by 6000 twips becomes 600 by 400 pixels, fifteen twips
        // to a pixel.
        EXPECT_EQ(w.size(), QSize(600, 400));
    }
}

// Only "0" opens a normal window; empty, "1", "2" and the non-number "abc" all open maximised.
INSTANTIATE_TEST_SUITE_P(Values, WindowStateTest,
                         ::testing::Values(StoredStateCase{"", true}, StoredStateCase{"0", false},
                                           StoredStateCase{"1", true}, StoredStateCase{"2", true},
                                           StoredStateCase{"abc", true}));

// Unload writes the window's size, state and pane values, and removes the TempFiles entry of this
// run while another program's entry stays.
TEST_F(MainWindowTest, ClosingWritesTheWindowValuesAndRemovesOnlyThisRunsAutosaveEntries) {
    settings->SetValue("Window", "WindowState", "0");
    settings->SetValue("Window", "Height", "6000");
    settings->SetValue("Window", "Width", "9000");
    Load();
    // Another program running meanwhile autosaves too.
    settings->SetValue("TempFiles", "otherrun.tmp", "/tmp/otherrun.tmp");
    const std::string mine = Autosave();
    // The entry exists before closing, so its absence afterwards shows that Unload removed it.
    ASSERT_EQ(Setting("TempFiles", mine), window->Project->TempFileName);
    ASSERT_TRUE(window->Unload());
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_EQ(Setting("Window", "WindowState"), "0");
    EXPECT_EQ(Setting("Window", "Height"), "6000");
    EXPECT_EQ(Setting("Window", "Width"), "9000");
    EXPECT_EQ(Setting("Window", "DisplayPreview"), "True");
    EXPECT_EQ(Setting("Window", "DisplayDatasource"), "True");
    // Pane positions are written, whatever their values.
    EXPECT_NE(Setting("Window", "PreviewWidth"), "(missing)");
    EXPECT_NE(Setting("Window", "DatasourceLeft"), "(missing)");
    EXPECT_EQ(Setting("TempFiles", mine), "(missing)");
    EXPECT_EQ(Setting("TempFiles", "otherrun.tmp"), "/tmp/otherrun.tmp");
}

// An autosave entry of a project that NewProject replaced survives the replacement and is removed
// only when the window closes.
TEST_F(MainWindowTest, AProjectReplacedDuringTheRunHasItsEntryRemovedAtClose) {
    Load();
    const std::string first = Autosave();
    const std::string firstPath = window->Project->TempFileName;
    // Unmodified, so NewProject replaces the project without asking.
    window->Project->SetModified(false);
    ASSERT_TRUE(window->NewProject());
    ASSERT_EQ(Setting("TempFiles", first), firstPath);
    window->Unload();
    EXPECT_EQ(Setting("TempFiles", first), "(missing)");
}

// Cancel in the save question stops the close: close returns false, the window stays and no window
// values are written.
TEST_F(MainWindowTest, TheCloseBoxOnAModifiedProjectAsksAndCancelKeepsTheWindow) {
    Load();
    window->Project->SetModified(true);
    ui.Answers.push_back(MsgResult::Cancel);
    EXPECT_FALSE(window->close());
    EXPECT_THAT(BoxTitles(), ElementsAre("Save Changes?"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(Setting("Window", "WindowState"), "(missing)");
}

// Unload on a modified project asks nothing and still writes the window values; "2" is the state
// of the window maximised by default.
TEST_F(MainWindowTest, ACloseByCodeAsksNothing) {
    Load();
    window->Project->SetModified(true);
    EXPECT_TRUE(window->Unload());
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_EQ(Setting("Window", "WindowState"), "2");
}

// Each SessionEnding call asks again: Cancel refuses the end, No accepts it, and only then are the
// window values written.
TEST_F(MainWindowTest, TheEndOfTheSessionAsks) {
    Load();
    window->Project->SetModified(true);
    ui.Answers = {MsgResult::Cancel, MsgResult::No};
    EXPECT_FALSE(window->SessionEnding());
    EXPECT_TRUE(window->SessionEnding());
    EXPECT_THAT(BoxTitles(), ElementsAre("Save Changes?", "Save Changes?"));
    EXPECT_EQ(Setting("Window", "WindowState"), "2");
}

// The question names the project, or uses the wording for a new project when the name is empty;
// both are Yes/No/Cancel questions with default button 1.
TEST_F(MainWindowTest, TheSaveQuestionNamesTheProjectOrCallsItNew) {
    Load();
    window->Project->SetModified(true);
    ui.Answers = {MsgResult::Cancel, MsgResult::Cancel};
    EXPECT_FALSE(window->QuerySaveChanges());
    window->Project->SetProjectName("");
    EXPECT_FALSE(window->QuerySaveChanges());
    ASSERT_EQ(ui.Boxes.size(), 2u);
    EXPECT_EQ(ui.Boxes[0].Text, "This project has been modified and changes have not been saved.\r\n"
                                "Do you want to save changes to 'New Project' first?");
    EXPECT_EQ(ui.Boxes[1].Text, "This new project has been modified and changes have not been saved.\r\n"
                                "Do you want to save this new project first?");
    EXPECT_EQ(ui.Boxes[0].Buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(ui.Boxes[0].Icon, MsgIcon::Question);
    EXPECT_EQ(ui.Boxes[0].DefaultButton, 1);
}

// Without changes QuerySaveChanges agrees at once, asks nothing and leaves the autosave entry.
TEST_F(MainWindowTest, AnUnmodifiedProjectIsDroppedWithoutAQuestion) {
    Load();
    const std::string mine = Autosave();
    window->Project->SetModified(false);
    EXPECT_TRUE(window->QuerySaveChanges());
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_EQ(Setting("TempFiles", mine), window->Project->TempFileName);
}

// The project has no path yet, so Yes opens a save dialog; when the fake dialog is cancelled, the
// project stays modified and the entry stays.
TEST_F(MainWindowTest, YesWithACancelledSaveDialogKeepsTheProjectAndItsEntry) {
    Load();
    const std::string mine = Autosave();
    ui.Answers.push_back(MsgResult::Yes);
    EXPECT_FALSE(window->QuerySaveChanges());
    EXPECT_EQ(ui.FileDialogs.size(), 1u);
    EXPECT_EQ(Setting("TempFiles", mine), window->Project->TempFileName);
    EXPECT_TRUE(window->Project->Modified());
}

// A path inside a folder that does not exist makes the save fail, so QuerySaveChanges refuses and
// keeps the entry.
TEST_F(MainWindowTest, YesWithAFailedSaveKeepsTheProjectAndItsEntry) {
    Load();
    const std::string mine = Autosave();
    window->Project->FullPath = (folder.Path() / "no such folder" / "Orders.jov").string();
    ui.Answers.push_back(MsgResult::Yes);
    EXPECT_FALSE(window->QuerySaveChanges());
    EXPECT_EQ(Setting("TempFiles", mine), window->Project->TempFileName);
}

// With a writable path, Yes writes the project file and removes only this project's entry.
TEST_F(MainWindowTest, YesWithASuccessfulSaveRemovesOnlyThisProjectsEntry) {
    Load();
    settings->SetValue("TempFiles", "otherproj.tmp", "/tmp/otherproj.tmp");
    const std::string mine = Autosave();
    window->Project->FullPath = (folder.Path() / "Orders.jov").string();
    ui.Answers.push_back(MsgResult::Yes);
    EXPECT_TRUE(window->QuerySaveChanges());
    EXPECT_TRUE(fs::exists(folder.Path() / "Orders.jov"));
    EXPECT_EQ(Setting("TempFiles", mine), "(missing)");
    EXPECT_EQ(Setting("TempFiles", "otherproj.tmp"), "/tmp/otherproj.tmp");
}

// No agrees without saving: the entry goes, but the project stays marked modified.
TEST_F(MainWindowTest, NoRemovesOnlyThisProjectsEntry) {
    Load();
    settings->SetValue("TempFiles", "otherproj.tmp", "/tmp/otherproj.tmp");
    const std::string mine = Autosave();
    ui.Answers.push_back(MsgResult::No);
    EXPECT_TRUE(window->QuerySaveChanges());
    EXPECT_EQ(Setting("TempFiles", mine), "(missing)");
    EXPECT_EQ(Setting("TempFiles", "otherproj.tmp"), "/tmp/otherproj.tmp");
    EXPECT_TRUE(window->Project->Modified());
}

// A setting that cannot be read ("abc" for MTSEnabled) makes NewProject fail with a critical box,
// leaving the window, the context and the title on the previous project.
TEST_F(MainWindowTest, AnInvalidDefaultLeavesThePreviousProject) {
    Load();
    window->Project->SetProjectName("Kept");
    const auto previous = window->Project;
    settings->SetValue("Options", "MTSEnabled", "abc");
    EXPECT_FALSE(window->NewProject());
    EXPECT_EQ(window->Project, previous);
    EXPECT_EQ(context.Project, previous);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Icon, MsgIcon::Critical);
    EXPECT_NE(ui.Boxes[0].Text.find("The registry settings for Verimond are invalid, please contact "
                                    "support@example.com for help."),
              std::string::npos);
    EXPECT_EQ(window->windowTitle().toStdString(), std::string(WindowTitle) + " - [Kept]");
}

// Defaults come from the settings: "0" turns transactions off, a blank module prefix becomes empty
// and the class prefix leads the class module file names.
TEST_F(MainWindowTest, NewProjectTakesTheDefaultsOfTheSettings) {
    settings->SetValue("Options", "UseTransactions", "0");
    settings->SetValue("Options", "ClassPrefix", "cls");
    settings->SetValue("Options", "ModulePrefix", " ");
    Load();
    EXPECT_FALSE(window->Project->UseTransactions);
    EXPECT_EQ(window->Project->ModulePrefix, "");
    EXPECT_THAT(NodeLines(window->treMain->topLevelItem(0)),
                ::testing::Contains("      JOVWRAPPER Auto (clsAuto.cls)"));
}

TEST_F(MainWindowTest, AProjectOnTheCommandLineOpensByItsAbsolutePath) {
    const std::string path = OrderDeskProject();
    const fs::path previousFolder = fs::current_path();
    // A relative name is resolved against the current folder at Load, so the folder is switched
    // for the load and restored right after to keep later tests unaffected.
    fs::current_path(folder.Path());
    Load({"", "OrderDesk.jov"});
    fs::current_path(previousFolder);
    // The stored path is the absolute one, not the relative word given.
    EXPECT_EQ(window->Project->FullPath, path);
    EXPECT_EQ(window->windowTitle().toStdString(), std::string(WindowTitle) + " - [Order Desk]");
    EXPECT_EQ(window->adPanel->text().toStdString(), "  Project: Order Desk");
    EXPECT_EQ(window->treMain->topLevelItem(0)->text(0).toStdString(), "Order Desk");
    // The fixture project holds three classes, and the context shares the window's class
    // collection.
    EXPECT_EQ(window->Classes->Count(), 3);
    EXPECT_EQ(context.Classes, window->Classes);
    EXPECT_TRUE(window->tmrStartup->isActive());
    EXPECT_FALSE(window->Progress->isVisible());
}

// A file without a project header raises "Invalid File", and the fresh project from startup stays,
// with no path.
TEST_F(MainWindowTest, ADamagedProjectOnTheCommandLineLeavesTheFreshProject) {
    const std::string path = WriteFile("Damaged.jov", "This is not a project\r\n");
    Load({path});
    EXPECT_THAT(BoxTitles(), ElementsAre("Invalid File"));
    EXPECT_EQ(window->Project->ProjectName(), "New Project");
    EXPECT_EQ(window->Project->FullPath, "");
    EXPECT_EQ(window->windowTitle().toStdString(), std::string(WindowTitle) + " - [New Project]");
}

// A file cut off after the start of the project block fails to open, and the project opened before
// stays with its title.
TEST_F(MainWindowTest, AFailedOpenKeepsTheOpenProject) {
    Load({OrderDeskProject()});
    const auto previous = window->Project;
    EXPECT_FALSE(
        window->OpenProjectFile(WriteFile("Cut.jov", "Verimond Professional 2000 Data File\r\n"
                                                     "\r\nBegin Project\r\nProjectName\x02Half\r\n")));
    EXPECT_EQ(window->Project, previous);
    EXPECT_EQ(window->windowTitle().toStdString(), std::string(WindowTitle) + " - [Order Desk]");
}

// The blank word is reported as the invalid auto compile path, while the project still opens; with
// an invalid word, "/C" does not make the run unattended and the window shows.
TEST_F(MainWindowTest, AnInvalidWordIsShownAndTheRestStillCounts) {
    const std::string path = OrderDeskProject();
    Load({path, "/tmp/out", " ", "/C"});
    EXPECT_THAT(BoxTitles(), ElementsAre("Invalid Command Line Parameter"));
    EXPECT_EQ(ui.Boxes[0].Text, "Invalid Auto Compile Path in command line. \r\n  is not a valid path.");
    EXPECT_EQ(ui.Boxes[0].Icon, MsgIcon::Exclamation);
    EXPECT_FALSE(context.Unattended);
    EXPECT_EQ(window->Project->ProjectName(), "Order Desk");
    EXPECT_TRUE(window->isVisible());
}

// The box repeats the word's bytes as given and marks its text as file-system bytes, not
// re-encoded text.
TEST_F(MainWindowTest, AnInvalidWordKeepsItsOwnBytesInTheBox) {
    const std::string word = "\xd0\x9f\xd1\x80\xd0\xbe\xd0\xb5\xd0\xba\xd1\x82.txt";
    Load({word});
    ASSERT_THAT(BoxTitles(), ElementsAre("Invalid Command Line Parameter"));
    EXPECT_EQ(ui.Boxes[0].Text, InvalidWordText(word));
    EXPECT_TRUE(ui.Boxes[0].TextInFileSystemBytes);
}

// Both "/debug" in lower case and "/DELETE" in upper case set their flags; without "/C" the run is
// not unattended.
TEST_F(MainWindowTest, TheSwitchesReachTheProgram) {
    Load({"/debug", "/DELETE"});
    EXPECT_TRUE(context.Debug);
    EXPECT_TRUE(context.DeleteFirst);
    EXPECT_FALSE(context.Unattended);
}

// A project plus "/C" runs unattended: the window stays hidden, the startup timer is not started
// and the loading window is never told to show.
TEST_F(MainWindowTest, AnUnattendedRunLeavesTheWindowHidden) {
    Load({OrderDeskProject(), "/C"});
    EXPECT_TRUE(context.Unattended);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->tmrStartup->isActive());
    EXPECT_THAT(ui.LoadingWindow, ::testing::Not(::testing::Contains("Show")));
}

TEST_F(MainWindowTest, TheStatusBarShowsProgressWhileASaveRuns) {
    Load();
    std::vector<bool> visible;
    // Records the progress bar's visibility each time the save reports its progress range.
    window->FileManagement->SetMinMaxProgress.AddListener(
        [&](std::int32_t, std::int32_t, std::int32_t) { visible.push_back(window->Progress->isVisible()); });
    window->Project->FullPath = (folder.Path() / "Orders.jov").string();
    ASSERT_TRUE(window->FileManagement->SaveProject(*window->Project, *window->Classes, false, false));
    ASSERT_FALSE(visible.empty());
    // The bar is visible by the first progress report, and afterwards it is hidden again with the
    // icon panel's picture cleared.
    EXPECT_TRUE(visible.front());
    EXPECT_FALSE(window->Progress->isVisible());
    EXPECT_TRUE(window->IconPanel->pixmap().isNull());
}

// Renaming a class in the collection updates the parent name stored in its child class.
TEST_F(MainWindowTest, ARenamedClassIsFollowedByItsChildren) {
    Load({OrderDeskProject()});
    const auto customer = window->Classes->Item(std::string("Customer"));
    ASSERT_NE(customer, nullptr);
    ASSERT_TRUE(window->Classes->ChangeClassName(customer, "Customer", "Client"));
    EXPECT_EQ(window->Classes->Item(std::string("Order"))->ParentClassName, "Client");
}

} // namespace
