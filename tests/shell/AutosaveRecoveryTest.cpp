/*
 * Tests how the main window's load recovers autosave files left by runs that ended abnormally, and
 * how the autosave timer writes them. The "TempFiles" settings section holds one entry per
 * autosave file, with the file's path as its value. RecoveryTest plants files and entries, and
 * Load starts the window with an optional command line. The tests then read the boxes shown, the
 * project opened, the status text and the entries left. Without a command line the first readable
 * entry is recovered silently, while a named project brings a Yes/No/Cancel question. Entries
 * whose files another process holds locked are skipped and kept.
 */
#include "AutosaveStatus.h"
#include "DataFiles.h"
#include "Fixtures.h"
#include "MainWindowFixture.h"
#include "PaneManagement.h"
#include "PaneSplitter.h"
#include "Twips.h"

#include <QComboBox>
#include <QLabel>
#include <QTimer>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// A project without a data source, so that opening it asks nothing.
std::string ProjectText(const std::string& name) {
    // A minimal project text: a header, a project block with its name and file name, and an empty
    // class list.
    return "Verimond Professional 2000 Data File\r\n\r\nBegin Project\r\nProjectName\x02" + name +
           "\r\nFileName\x02" + name + ".jov\r\nEnd Project\r\n\r\nBegin Classes\r\nEnd Classes\r\n";
}

struct RecoveryTest : MainWindowFixture, ::testing::Test {
    RecoveryTest() { AllowStartupDialog(); }

    // An autosave file left by a run that ended abnormally, with its entry.
    std::string LeaveAutosave(const std::string& name, const std::string& project = "Order Desk") {
        // Places the file in the default autosave folder and records it under its own name, as a
        // run that ended abnormally would leave it.
        const fs::path autosaves = DataFiles::DefaultAutosaveFolder();
        fs::create_directories(autosaves);
        const fs::path path = autosaves / name;
        std::ofstream(path, std::ios::binary) << ProjectText(project);
        settings->SetValue("TempFiles", name, path.string());
        return path.string();
    }
    // Puts the file in the test folder with any bytes, for damaged, empty or outside-the-folder
    // entries.
    std::string LeaveEntry(const std::string& name, const std::string& bytes) {
        const fs::path path = folder.Path() / name;
        std::ofstream(path, std::ios::binary) << bytes;
        settings->SetValue("TempFiles", name, path.string());
        return path.string();
    }
    std::string Project() {
        // Each call rewrites the same Named.jov and returns its path, for use as the command-line
        // project.
        const fs::path path = folder.Path() / "Named.jov";
        std::ofstream(path, std::ios::binary) << ProjectText("Named");
        return path.string();
    }
    std::string Status() const { return window->StatusPanel->text().toStdString(); }
    // Lists entry names in the order the store returns them.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const SettingsEntry& entry : settings->AllValues("TempFiles")) {
            names.push_back(entry.Name);
        }
        return names;
    }
};

// Ends inside the project block, so reading it fails.
constexpr char DamagedFile[] =
    "Verimond Professional 2000 Data File\r\n\r\nBegin Project\r\nProjectName\x02Half\r\n";

// The recovered project takes its name and file name from the file and comes back modified, and
// its entry is removed. FullPath stays empty and MRU is not written, so a later Save asks for a
// name.
TEST_F(RecoveryTest, WithoutACommandLineTheProjectIsRecoveredSilently) {
    LeaveAutosave("aaaaaaaa.tmp");
    frmMain& w = Load();
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_EQ(Status(), "File Recovered");
    EXPECT_EQ(w.Project->ProjectName(), "Order Desk");
    EXPECT_EQ(w.Project->FileName, "Order Desk.jov");
    EXPECT_TRUE(w.Project->Recovered);
    EXPECT_TRUE(w.Project->Modified());
    EXPECT_TRUE(Entries().empty());
    // Not the autosave file's project: Save asks for a name, the recent list stays clean.
    EXPECT_EQ(w.Project->FullPath, "");
    EXPECT_EQ(Setting("MRU", "1"), "(missing)");
    EXPECT_TRUE(w.isVisible());
    // After a recovery the start timer shows no start dialog.
    w.tmrStartup_Timer();
    EXPECT_EQ(context.Forms.frmStartup, false);
    // Closing asks the save question.
    ui.Answers = {MsgResult::Cancel};
    // Cancel at the save question keeps the window open, so Unload returns false.
    EXPECT_FALSE(w.Unload(0));
    EXPECT_THAT(BoxTitles(), ElementsAre("Save Changes?"));
}

TEST_F(RecoveryTest, MissingFilesAreDroppedAndOnlyTheFirstReadableEntryIsRecovered) {
    // Four entries: a missing file, a damaged one and two readable ones. The missing one is
    // dropped without a box.
    settings->SetValue("TempFiles", "aagone00.tmp", (folder.Path() / "aagone00.tmp").string());
    LeaveEntry("damaged0.tmp", DamagedFile);
    LeaveAutosave("first000.tmp", "First");
    LeaveAutosave("second00.tmp", "Second");
    Load();
    // The damaged file reports itself and is dropped; the second stays for a later start.
    EXPECT_THAT(BoxTitles(), ElementsAre(""));
    EXPECT_EQ(window->Project->ProjectName(), "First");
    EXPECT_THAT(Entries(), ElementsAre("second00.tmp"));
    window->Unload();
    EXPECT_THAT(Entries(), ElementsAre("second00.tmp"));
}

// A failed read with nothing else leaves the new project and drops the entry.
TEST_F(RecoveryTest, AFailedReadAloneLeavesTheFreshProject) {
    LeaveEntry("damaged0.tmp", DamagedFile);
    Load();
    EXPECT_EQ(window->Project->ProjectName(), "New Project");
    EXPECT_FALSE(window->Project->Recovered);
    EXPECT_NE(Status(), "File Recovered");
    EXPECT_TRUE(Entries().empty());
}

// Yes recovers instead of opening the named project and ends the load. The start timer is not
// started, the autosave timer runs, and the entry stays until Unload removes it.
TEST_F(RecoveryTest, YesRecoversAndTheNamedProjectIsNotOpened) {
    LeaveAutosave("aaaaaaaa.tmp");
    ui.Answers = {MsgResult::Yes};
    frmMain& w = Load({Project()});
    ASSERT_THAT(BoxTitles(), ElementsAre("Recoverable File Detected"));
    EXPECT_EQ(ui.Boxes[0].Text,
              "There is a file that is able to be recovered from a previous session.\r\n"
              "You have also chosen to open an existing file.\r\n"
              "Click 'Yes' to recover the file from the previous session, OR \r\n"
              "Click 'No' to open the existing file (THE RECOVERABLE FILE WILL BE LOST)\r\n"
              "Click 'Cancel' to end this application. (The recoverable file will remain intact.)");
    EXPECT_EQ(ui.Boxes[0].Buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(ui.Boxes[0].Icon, MsgIcon::Exclamation);
    EXPECT_EQ(w.Project->ProjectName(), "Order Desk");
    EXPECT_TRUE(w.Project->Recovered && w.Project->Modified());
    EXPECT_EQ(Status(), "File Recovered");
    // The load ended: shown, no start dialog, the entry kept until a clean close.
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.tmrStartup->isActive());
    EXPECT_TRUE(w.tmrAutosave->isActive());
    EXPECT_THAT(Entries(), ElementsAre("aaaaaaaa.tmp"));
    w.Unload();
    EXPECT_TRUE(Entries().empty());
}

TEST_F(RecoveryTest, AfterARecoveryTheNavigationComboHasItsDesignWidth) {
    LeaveAutosave("aaaaaaaa.tmp");
    ui.Answers = {MsgResult::Yes};
    frmMain& w = Load({Project()});
    ASSERT_TRUE(w.Project->Recovered);
    // The combo's width comes from the navigator pane's width through NavigatorComboWidth, and is
    // at least 200 twips.
    EXPECT_EQ(w.cmbNavigate->width(), TwipsToPixels(NavigatorComboWidth(w.Splitter->PaneWidth("Navigator"))));
    EXPECT_GE(w.cmbNavigate->width(), TwipsToPixels(200));
}

// No opens the named project and starts the start timer. Only the first entry was offered, so only
// it is forgotten at Unload and "bbbbbbbb.tmp" stays.
TEST_F(RecoveryTest, NoOpensTheNamedProjectAndTheCloseForgetsTheOfferedEntry) {
    LeaveAutosave("aaaaaaaa.tmp");
    LeaveAutosave("bbbbbbbb.tmp");
    ui.Answers = {MsgResult::No};
    const std::string named = Project();
    frmMain& w = Load({named});
    EXPECT_THAT(BoxTitles(), ElementsAre("Recoverable File Detected"));
    EXPECT_EQ(w.Project->FullPath, named);
    EXPECT_FALSE(w.Project->Recovered);
    EXPECT_TRUE(w.tmrStartup->isActive());
    EXPECT_EQ(Entries().size(), 2u);
    w.Unload();
    EXPECT_THAT(Entries(), ElementsAre("bbbbbbbb.tmp")) << "the entry no question offered stays";
}

// Cancel ends the program once before the window shows, keeps every entry and writes no window
// state.
TEST_F(RecoveryTest, CancelEndsTheProgramAtOnceKeepingTheEntries) {
    LeaveAutosave("aaaaaaaa.tmp");
    ui.Answers = {MsgResult::Cancel};
    Load({Project()});
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->Project->ProjectName(), "New Project");
    EXPECT_THAT(Entries(), ElementsAre("aaaaaaaa.tmp"));
    EXPECT_EQ(Setting("Window", "WindowState"), "(missing)");
}

// Answer replies to the "Recovery Failed" box. The other fields are the expected outcomes: whether
// the named project opened, whether the load ended, and how many times the program ended.
struct FailedRecoveryCase {
    MsgResult Answer;
    bool NamedOpened;
    bool LoadEnded;
    int Ends;
};

struct FailedRecoveryTest : RecoveryTest, ::testing::WithParamInterface<FailedRecoveryCase> {};

TEST_P(FailedRecoveryTest, EachAnswerOfRecoveryFailed) {
    const FailedRecoveryCase c = GetParam();
    LeaveEntry("damaged0.tmp", DamagedFile);
    // Yes to the offer, OK to the untitled box about the failed read, then the case's answer to
    // "Recovery Failed".
    ui.Answers = {MsgResult::Yes, MsgResult::OK, c.Answer};
    const std::string named = Project();
    Load({named});
    ASSERT_THAT(BoxTitles(), ElementsAre("Recoverable File Detected", "", "Recovery Failed"));
    EXPECT_EQ(ui.Boxes[2].Text,
              "Unable to recover lost file. Do you want to open the other file you originally wanted?");
    EXPECT_EQ(ui.Boxes[2].Icon, MsgIcon::Question);
    EXPECT_EQ(window->Project->FullPath, c.NamedOpened ? named : "");
    // The start timer runs only when the load went on and the program did not end, which is the
    // Yes case alone.
    EXPECT_EQ(window->tmrStartup->isActive(), !c.LoadEnded && c.Ends == 0);
    EXPECT_EQ(ends, c.Ends);
}

// Yes opens the named project; No opens nothing and ends the load; Cancel also ends the program
// once.
INSTANTIATE_TEST_SUITE_P(Answers, FailedRecoveryTest,
                         ::testing::Values(FailedRecoveryCase{MsgResult::Yes, true, false, 0},
                                           FailedRecoveryCase{MsgResult::No, false, true, 0},
                                           FailedRecoveryCase{MsgResult::Cancel, false, true, 1}));

// A start that offered nothing leaves the crashed run's entry to the next
// start, which recovers it.
TEST_F(RecoveryTest, NoSplashAloneRecoversNothingAndAsksNothing) {
    // "/NOSPLASH" alone offers nothing and keeps the entry, so the second Load, with no command
    // line, recovers it silently and removes it.
    LeaveAutosave("aaaaaaaa.tmp");
    Load({"/NOSPLASH"});
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_EQ(window->Project->ProjectName(), "New Project");
    EXPECT_TRUE(window->tmrStartup->isActive());
    window->Unload();
    EXPECT_THAT(Entries(), ElementsAre("aaaaaaaa.tmp"));

    frmMain& next = Load();
    EXPECT_TRUE(next.Project->Recovered);
    EXPECT_EQ(next.Project->ProjectName(), "Order Desk");
    EXPECT_TRUE(Entries().empty());
}

// With "/C" first, the rest of the line is not read: a critical box shows, nothing opens, no
// unattended run starts, and the entry is kept.
TEST_F(RecoveryTest, AFirstWordThatNamesNoFileEndsTheLoad) {
    LeaveAutosave("aaaaaaaa.tmp");
    const std::string named = Project();
    Load({"/C", named});
    ASSERT_THAT(BoxTitles(), ElementsAre(""));
    EXPECT_EQ(ui.Boxes[0].Text, "The file does not exist. Please restart application.");
    EXPECT_EQ(ui.Boxes[0].Icon, MsgIcon::Critical);
    // The command line was not read: no unattended run, nothing opened.
    EXPECT_FALSE(context.Unattended);
    EXPECT_EQ(window->Project->FullPath, "");
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->tmrStartup->isActive());
    window->Unload();
    EXPECT_THAT(Entries(), ElementsAre("aaaaaaaa.tmp")) << "no question offered the entry";
}

// A headless start asks nothing, opens the named project and leaves the entry for a later start.
TEST_F(RecoveryTest, AHeadlessStartAsksNothingAndKeepsTheEntries) {
    LeaveAutosave("aaaaaaaa.tmp");
    context.Headless = true;
    const std::string named = Project();
    Load({named});
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_EQ(window->Project->FullPath, named);
    window->Unload();
    EXPECT_THAT(Entries(), ElementsAre("aaaaaaaa.tmp"));
}

// Another running program holds its autosave file locked, as the test does
// here: its entry is no mark of an abnormal end.
struct HeldByAnotherProgram {
    // Opens the file read-only and takes an exclusive flock; closing the descriptor in the
    // destructor releases it. Copying is deleted so the descriptor is closed once.
    explicit HeldByAnotherProgram(const std::string& path) : fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        EXPECT_EQ(::flock(fd, LOCK_EX), 0);
    }
    ~HeldByAnotherProgram() { ::close(fd); }
    HeldByAnotherProgram(const HeldByAnotherProgram&) = delete;
    HeldByAnotherProgram& operator=(const HeldByAnotherProgram&) = delete;
    int fd;
};

// The locked entry is skipped, the next one ("Ended") is recovered and removed, and the locked one
// is still there after Unload.
TEST_F(RecoveryTest, AnEntryOfARunningProgramIsNeitherRecoveredNorForgotten) {
    const HeldByAnotherProgram running(LeaveAutosave("aaaaaaaa.tmp"));
    LeaveAutosave("bbbbbbbb.tmp", "Ended");
    frmMain& w = Load();
    EXPECT_EQ(w.Project->ProjectName(), "Ended");
    w.Unload();
    EXPECT_THAT(Entries(), ElementsAre("aaaaaaaa.tmp"));
}

TEST_F(RecoveryTest, AnotherProjectAsksNothingAboutARunningProgramsEntryAndLeavesIt) {
    const HeldByAnotherProgram running(LeaveAutosave("aaaaaaaa.tmp"));
    const std::string named = Project();
    frmMain& w = Load({named});
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_EQ(w.Project->FullPath, named);
    w.Unload();
    EXPECT_THAT(Entries(), ElementsAre("aaaaaaaa.tmp"));
}

// A running program's first autosave holds its file while it is still empty.
TEST_F(RecoveryTest, ARunningProgramsEmptyAutosaveFileIsLeftAlone) {
    // An empty file under another process's lock is neither recovered nor deleted, and its entry
    // stays.
    const std::string empty = LeaveEntry("aaempty0.tmp", "");
    const HeldByAnotherProgram running(empty);
    frmMain& w = Load();
    EXPECT_FALSE(w.Project->Recovered);
    w.Unload();
    EXPECT_TRUE(fs::exists(empty));
    EXPECT_THAT(Entries(), ElementsAre("aaempty0.tmp"));
}

TEST_F(RecoveryTest, AnEntryThatNamesNoRegularFileIsDroppedUnopened) {
    // A FIFO is not a regular file, so its entry is dropped and nothing is recovered.
    const fs::path pipe = folder.Path() / "pipe0000.tmp";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    settings->SetValue("TempFiles", "pipe0000.tmp", pipe.string());
    frmMain& w = Load();
    EXPECT_FALSE(w.Project->Recovered);
    EXPECT_TRUE(Entries().empty());
}

// An ended run's empty autosave file holds no project: with a command line
// or without, it is neither offered nor kept, and the next entry is.
TEST_F(RecoveryTest, AnEmptyAutosaveFileIsRemovedWithItsEntryUnoffered) {
    // Both passes share one fixture, so the boxes are cleared each time. The empty file is deleted
    // and no box names it. With a command line the single question concerns "bbbbbbbb.tmp", and
    // Yes recovers it.
    for (const bool withCommandLine : {false, true}) {
        SCOPED_TRACE(withCommandLine);
        ui.Boxes.clear();
        const std::string empty = LeaveEntry("aaempty0.tmp", "");
        LeaveAutosave("bbbbbbbb.tmp", "Ended");
        ui.Answers = {MsgResult::Yes};
        frmMain& w = Load(withCommandLine ? std::vector<std::string>{Project()} : std::vector<std::string>{});
        EXPECT_FALSE(fs::exists(empty));
        EXPECT_EQ(w.Project->ProjectName(), "Ended");
        EXPECT_EQ(BoxTitles(), withCommandLine ? std::vector<std::string>{"Recoverable File Detected"}
                                               : std::vector<std::string>{});
        w.Unload();
        EXPECT_TRUE(Entries().empty());
    }
}

// A first autosave killed while it wrote left its text cut short beside the
// empty autosave file: the start recovers nothing and says where the text is.
TEST_F(RecoveryTest, ACutShortFirstAutosaveIsNamedNotRecovered) {
    // The cut-short text sits beside the empty file in a hidden file whose name is a dot, the
    // entry's name, a further part and ".tmp". The box names both paths. The empty file and its
    // entry are removed, but the cut-short text is left byte for byte.
    const std::string empty = LeaveEntry("hlv0A1B2.tmp", "");
    const fs::path text = folder.Path() / ".hlv0A1B2.tmp.C3D4E.tmp";
    std::ofstream(text, std::ios::binary) << DamagedFile;
    frmMain& w = Load();
    ASSERT_THAT(BoxTitles(), ElementsAre("Save Did Not End"));
    EXPECT_EQ(ui.Boxes[0].Text,
              "Unable to recover file: " + empty +
                  "\r\nA save of it did not end.\r\nThe file being saved: " + text.string());
    EXPECT_FALSE(w.Project->Recovered);
    EXPECT_TRUE(Entries().empty());
    EXPECT_FALSE(fs::exists(empty));
    EXPECT_EQ(FileBytes(text), DamagedFile);
}

// A file outside the autosave folder is still recovered, but it is not added to the recent list.
TEST_F(RecoveryTest, ARecoveredFileOutsideTheAutosaveFolderStaysOutOfTheRecentList) {
    LeaveEntry("outside0.tmp", ProjectText("Outside"));
    frmMain& w = Load();
    EXPECT_EQ(w.Project->ProjectName(), "Outside");
    EXPECT_TRUE(w.Project->Recovered);
    EXPECT_EQ(Setting("MRU", "1"), "(missing)");
}

// --- Autosave ---------------------------------------------------------------------

struct AutosaveCase {
    const char* Name;
    bool AutosaveOn;
    bool SaveFails;
    int Ticks;
    bool Written;
    const char* Status;
    int CurrentInterval;
};

struct AutosaveTest : RecoveryTest, ::testing::WithParamInterface<AutosaveCase> {};

// The clock is fixed at 15:07 and the interval at 5 minutes. A failed save is forced by making
// "blocker" a regular file, so no folder can be created under it. The project stays modified after
// any tick because an autosave does not clear the flag.
TEST_P(AutosaveTest, Ticks) {
    const AutosaveCase c = GetParam();
    frmMain& w = Load();
    w.Clock = [] { return QTime(15, 7); };
    w.Project->AutosaveProject = c.AutosaveOn;
    w.Project->AutosaveProjectInterval = 5;
    w.Project->SetModified(true);
    if (c.SaveFails) {
        std::ofstream(folder.Path() / "blocker") << "a file, no folder";
        w.FileManagement->AutosaveFolder = folder.Path() / "blocker" / "autosave";
    }
    for (int tick = 0; tick < c.Ticks; ++tick) {
        w.tmrAutosave_Timer();
    }
    EXPECT_EQ(!w.Project->TempFileName.empty(), c.Written);
    EXPECT_EQ(Status(), c.Status);
    EXPECT_TRUE(w.Project->Modified());
    EXPECT_EQ(w.Project->AutosaveCurrentInterval, c.CurrentInterval);
    // Two ticks make a minute, so with autosave on the leftover is Ticks % 2. For example 9 ticks
    // leave 1 and count 4 minutes.
    EXPECT_EQ(w.AutosaveTicks, c.AutosaveOn ? c.Ticks % 2 : 0);
}

// Ten ticks reach the fifth minute: the file is written, the status reads "Autosaved at 3:07 pm"
// and the minute count resets to 0. A failed save also resets the count but writes no file and no
// status. Turning autosave off keeps both counts at 0.
INSTANTIATE_TEST_SUITE_P(Cases, AutosaveTest,
                         ::testing::Values(AutosaveCase{"BeforeTheFifthMinute", true, false, 9, false, "", 4},
                                           AutosaveCase{"AtTheFifthMinute", true, false, 10, true,
                                                        "Autosaved at 3:07 pm", 0},
                                           AutosaveCase{"Off", false, false, 11, false, "", 0},
                                           AutosaveCase{"FailedSave", true, true, 10, false, "", 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Turning autosave off resets the half-minute ticks to 0. The first tick after turning it on again
// counts no minute yet, since a minute takes two ticks.
TEST_F(RecoveryTest, AutosaveOffResetsTheTicksAndOnAgainStartsAFreshMinute) {
    frmMain& w = Load();
    w.tmrAutosave_Timer();
    EXPECT_EQ(w.AutosaveTicks, 1);
    w.Project->AutosaveProject = false;
    w.tmrAutosave_Timer();
    EXPECT_EQ(w.AutosaveTicks, 0);
    w.Project->AutosaveProject = true;
    w.tmrAutosave_Timer();
    EXPECT_EQ(w.Project->AutosaveCurrentInterval, 0);
}

// Hour 0 reads 12 am, 12 reads 12 pm and 15 reads 3 pm. Minutes always show two digits, as in
// 12:05.
TEST(AutosavedAtText, TwelveHourClock) {
    EXPECT_EQ(AutosavedAtText(0, 5), "Autosaved at 12:05 am");
    EXPECT_EQ(AutosavedAtText(12, 0), "Autosaved at 12:00 pm");
    EXPECT_EQ(AutosavedAtText(15, 7), "Autosaved at 3:07 pm");
    EXPECT_EQ(AutosavedAtText(9, 59), "Autosaved at 9:59 am");
}

} // namespace
