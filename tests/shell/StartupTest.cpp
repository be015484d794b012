/*
 * Tests the recent-project lists and the start dialog against a loaded main window whose settings,
 * message boxes, file dialogs, update check and desktop opener are recorded or answered by the
 * fixture. StoreRecent turns short words into real files, folders, pipes or missing paths and
 * stores their paths as numbered MRU values, so each test fixes the stored list before the window
 * or dialog reads it. RecentListTest checks the two kinds of list that RecentProjects builds, over
 * a table of cases. StartupTest drives the dialog through its load, its lists and its buttons.
 * RecentMenuTest reads back the File menu's tools after LoadRecentList rebuilds them.
 */
#include "CommandBar.h"
#include "MainWindowFixture.h"
#include "RecentProjects.h"
#include "frmStartup.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Builds the smallest project file the tests open: the header line, a project section whose only
// value is the name, and an empty class section, with CRLF line ends and a \x02 between key and
// value.
std::string EmptyProjectText(const std::string& name) {
    return "Verimond Professional 2000 Data File\r\n\r\nBegin Project\r\nProjectName\x02" + name +
           "\r\nEnd Project\r\n\r\nBegin Classes\r\nEnd Classes\r\n";
}

// A project section with a carriage return inside a line cannot be read.
constexpr char Unreadable[] = "Verimond Professional 2000 Data File\r\n\r\nBegin Project\r\n"
                              "Author\x02x\ry\r\nEnd Project\r\n";
// Header only: a file with no project section, which both lists still show with an empty name.
constexpr char NoSection[] = "Verimond Professional 2000 Data File\r\n\r\n";

// Update check that records every property set on it by dispatch id and answers Check with Answer,
// so a test decides whether an update starts.
struct AnsweringUpdateCheck : UpdateCheck {
    void SetProperty(std::int32_t dispatchId, const Value& value) override { Properties[dispatchId] = value; }
    bool Check() override { return Answer; }
    std::map<std::int32_t, Value> Properties;
    bool Answer = false;
};

struct StartupFixture : MainWindowFixture {
    StartupFixture() { AllowStartupDialog(); }

    // Files by a word each: a name makes a project of that name, "missing"
    // stores a path without a file, "nosection" and "unreadable" make such
    // files, "folder" a folder and "pipe" a named pipe under the name, "=N"
    // stores the path of the N-th entry again.
    std::vector<std::string> StoreRecent(const std::vector<std::string>& words) {
        std::vector<std::string> paths;
        for (const std::string& word : words) {
            std::string path =
                (folder.Path() / (std::to_string(paths.size()) + "-" + word + ".jov")).string();
            // "=N" reuses the N-th earlier path and makes no file, so a path can be stored twice;
            // "=0" repeats the first.
            if (word.front() == '=') {
                path = paths[std::stoul(word.substr(1))];
            } else if (word == "nosection") {
                std::ofstream(path, std::ios::binary) << NoSection;
            } else if (word == "unreadable") {
                std::ofstream(path, std::ios::binary) << Unreadable;
            } else if (word == "folder") {
                std::filesystem::create_directory(path);
            } else if (word == "pipe") {
                // The pipe is made with mode 0600; a failure is reported, but the path is still
                // stored.
                EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
            } else if (word != "missing") {
                std::ofstream(path, std::ios::binary) << EmptyProjectText(word);
            }
            paths.push_back(path);
            // Values are keyed from 1 in the order of the words: after the first push the size is
            // 1, so the first path goes under "1" and the third under "3".
            settings->SetValue("MRU", std::to_string(paths.size()), path);
        }
        return paths;
    }
    // The main window loaded, its update check and desktop opener recorded.
    frmMain& LoadWindow() {
        frmMain& w = Load();
        auto check = std::make_unique<AnsweringUpdateCheck>();
        // The raw pointer is taken before the move empties check; it stays usable while the window
        // owns the update check.
        upgrade = check.get();
        w.Upgrade = std::move(check);
        // Opened links are collected in urls instead of reaching the desktop.
        w.ShellOpen = [this](const QUrl& url) { urls.push_back(url.toString().toStdString()); };
        return w;
    }
    // Each call makes a new dialog over the same context, settings and window, so a second dialog
    // sees what the first one stored.
    std::unique_ptr<frmStartup> Dialog() { return std::make_unique<frmStartup>(context, *settings, *window); }
    // Makes current each row whose Qt::UserRole data equals key; with no match the current row
    // stays as it was.
    static void Select(QListWidget* list, const char* key) {
        for (int row = 0; row < list->count(); ++row) {
            if (list->item(row)->data(Qt::UserRole).toString() == key) {
                list->setCurrentRow(row);
            }
        }
    }
    std::vector<std::string> ListTexts(QListWidget* list) const {
        std::vector<std::string> names;
        for (int row = 0; row < list->count(); ++row) {
            names.push_back(list->item(row)->text().toStdString());
        }
        return names;
    }

    // Set by LoadWindow; null in tests that call Load alone.
    AnsweringUpdateCheck* upgrade = nullptr;
    // Links passed to the opener in order, plus markers that some tests push themselves.
    std::vector<std::string> urls;
};

// --- The recent lists ----------------------------------------------------------------

struct RecentCase {
    const char* Name;
    std::vector<std::string> Stored;
    const char* RecentFileCount; // "" stores nothing
    // nullopt where no list is expected at all, which differs from an empty list.
    std::optional<std::vector<std::string>> FileMenu;
    std::optional<std::vector<std::string>> StartDialog;
};

struct RecentListTest : StartupFixture, ::testing::TestWithParam<RecentCase> {};

// Keeps the nullopt of an absent list, so a case can tell "no list" from "empty list".
std::optional<std::vector<std::string>> NamesOf(const std::optional<std::vector<RecentProject>>& list) {
    if (!list) {
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (const RecentProject& project : *list) {
        names.push_back(project.ProjectName);
    }
    return names;
}

TEST_P(RecentListTest, Lists) {
    const RecentCase& c = GetParam();
    Load();
    // The MRU section is cleared first, so only this case's paths are stored.
    settings->DeleteSection("MRU");
    StoreRecent(c.Stored);
    settings->DeleteValue("Options", "RecentFileCount");
    if (*c.RecentFileCount != '\0') {
        settings->SetValue("Options", "RecentFileCount", c.RecentFileCount);
    }
    EXPECT_EQ(NamesOf(RecentProjects(*settings, RecentListKind::FileMenu)), c.FileMenu);
    EXPECT_EQ(NamesOf(RecentProjects(*settings, RecentListKind::StartDialog)), c.StartDialog);
    // An absent count reads back as "10" once the lists are built; a stored one, even "abc" or
    // "-3", is kept as written.
    EXPECT_EQ(Setting("Options", "RecentFileCount"), *c.RecentFileCount != '\0' ? c.RecentFileCount : "10");
}

using Names = std::vector<std::string>;
const std::vector<std::string> Twelve = {"P1", "P2", "P3", "P4",  "P5",  "P6",
                                         "P7", "P8", "P9", "P10", "P11", "P12"};

// From the cases: missing paths, pipes and folders are skipped and not counted; a repeated path is
// shown once but takes one of the places, so "B", "=0", "C" with a count of 2 lists only B; a
// count that is absent or not a number gives 10, while 0 or a negative count still lists one
// project; an unreadable file is dropped from the File menu but kept with an empty name in the
// start dialog.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecentListTest,
    ::testing::Values(
        RecentCase{"None", {}, "", std::nullopt, std::nullopt},
        RecentCase{"AllMissing", {"missing", "missing"}, "", Names{}, Names{}},
        RecentCase{"MissingDoesNotCount", {"missing", "B", "C"}, "2", Names{"B", "C"}, Names{"B", "C"}},
        RecentCase{"NoRegularFileIsOpenedNorCounted",
                   {"pipe", "folder", "B", "C"},
                   "2",
                   Names{"B", "C"},
                   Names{"B", "C"}},
        RecentCase{"DuplicateUsesTwoPlaces", {"B", "=0", "C"}, "2", Names{"B"}, Names{"B"}},
        RecentCase{"CountThree", {"A", "B", "C", "D", "E"}, "3", Names{"A", "B", "C"}, Names{"A", "B", "C"}},
        RecentCase{"CountNoNumber", Twelve, "abc", Names(Twelve.begin(), Twelve.begin() + 10),
                   Names(Twelve.begin(), Twelve.begin() + 10)},
        RecentCase{"CountEmpty", Twelve, "", Names(Twelve.begin(), Twelve.begin() + 10),
                   Names(Twelve.begin(), Twelve.begin() + 10)},
        RecentCase{"CountZero", {"A", "B"}, "0", Names{"A"}, Names{"A"}},
        RecentCase{"CountNegative", {"A", "B"}, "-3", Names{"A"}, Names{"A"}},
        RecentCase{"NoProjectSection", {"nosection", "B"}, "", Names{"", "B"}, Names{"", "B"}},
        RecentCase{"Unreadable", {"unreadable", "B"}, "2", Names{"B"}, Names{"", "B"}}),
    [](const auto& info) { return std::string(info.param.Name); });

// --- The start dialog ------------------------------------------------------------------

struct StartupTest : StartupFixture, ::testing::Test {};

// A stored "1" makes the load return false after adding only the first entry; the dialog stays
// hidden and is not registered in the context's forms.
TEST_F(StartupTest, SwitchedOffItUnloadsDuringItsLoad) {
    LoadWindow();
    settings->SetValue("Options", "DontShowStartupDialog", "1");
    auto dialog = Dialog();
    EXPECT_FALSE(dialog->Form_Load());
    EXPECT_EQ(ListTexts(dialog->lstNew), Names{"New Project"});
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(context.Forms.frmStartup);
}

TEST_F(StartupTest, TheLoadOffersTheFiveEntriesAndTheRecentProjects) {
    LoadWindow();
    // "2" is not "1", so the dialog still loads.
    settings->SetValue("Options", "DontShowStartupDialog", "2");
    const auto paths = StoreRecent({"Alpha", "missing", "Beta"});
    auto dialog = Dialog();
    ASSERT_TRUE(dialog->Form_Load());
    EXPECT_EQ(dialog->windowTitle().toStdString(), "New Project");
    EXPECT_EQ(ListTexts(dialog->lstNew), (Names{"New Project", "Open Existing", "Register for Notifications",
                                                "Visit Corvellan on the Web", "Check for Upgrades"}));
    EXPECT_EQ(dialog->tabMain->tabText(0).toStdString(), "O&pen");
    EXPECT_EQ(dialog->tabMain->tabText(1).toStdString(), "&Recent");
    EXPECT_EQ(dialog->tabMain->currentIndex(), 0);
    EXPECT_FALSE(dialog->lstRecent->isEnabled());
    EXPECT_FALSE(dialog->chkDontShow->isHidden());
    EXPECT_FALSE(dialog->chkDontShow->isChecked());
    EXPECT_TRUE(dialog->cmdOpen->isDefault());
    // Two rows, because the missing path is skipped; row 1 is Beta with its full path.
    ASSERT_EQ(dialog->lstRecent->topLevelItemCount(), 2);
    EXPECT_EQ(dialog->lstRecent->headerItem()->text(0).toStdString(), "Project Name");
    EXPECT_EQ(dialog->lstRecent->headerItem()->text(1).toStdString(), "Location");
    EXPECT_EQ(dialog->lstRecent->topLevelItem(1)->text(0).toStdString(), "Beta");
    EXPECT_EQ(dialog->lstRecent->topLevelItem(1)->text(1).toStdString(), paths[2]);
    // Only the list on the current tab is enabled; switching tabs swaps which one.
    dialog->tabMain->setCurrentIndex(1);
    EXPECT_TRUE(dialog->lstRecent->isEnabled());
    EXPECT_FALSE(dialog->lstNew->isEnabled());
}

TEST_F(StartupTest, TickingTheBoxAndCancelSwitchesItOffForTheNextStart) {
    LoadWindow();
    auto dialog = Dialog();
    ASSERT_TRUE(dialog->Form_Load());
    dialog->show();
    // Each click stores the box's state at once, before the dialog closes: 1, then 0, then 1
    // again.
    QTest::mouseClick(dialog->chkDontShow, Qt::LeftButton);
    EXPECT_EQ(Setting("Options", "DontShowStartupDialog"), "1");
    QTest::mouseClick(dialog->chkDontShow, Qt::LeftButton);
    EXPECT_EQ(Setting("Options", "DontShowStartupDialog"), "0");
    QTest::mouseClick(dialog->chkDontShow, Qt::LeftButton);
    // Escape cancels; the stored "1" then keeps a new dialog from loading.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(Setting("Options", "DontShowStartupDialog"), "1");
    EXPECT_FALSE(Dialog()->Form_Load());
}

TEST_F(StartupTest, EnterOnOpenExistingAsksForAFileAndAForeignFileIsRefused) {
    LoadWindow();
    const std::string foreign = (folder.Path() / "notes.jov").string();
    std::ofstream(foreign) << "Dear diary\n";
    ui.Documents = "/home/someone/Documents";
    // The queued choice answers the one file dialog; the file lacks the expected header, so it is
    // refused with a box.
    ui.FileChoices = {FileDialogChoice{foreign, "notes.jov"}};
    auto dialog = Dialog();
    ASSERT_TRUE(dialog->Form_Load());
    dialog->show();
    Select(dialog->lstNew, "Browse");
    dialog->lstNew->setFocus();
    QTest::keyClick(dialog->lstNew, Qt::Key_Return);
    ASSERT_EQ(ui.FileDialogs.size(), 1u);
    EXPECT_EQ(ui.FileDialogs[0].DialogTitle, "Open Project");
    EXPECT_EQ(ui.FileDialogs[0].Filter, "Verimond Project|*.jov|All Files|*.*");
    EXPECT_EQ(ui.FileDialogs[0].DefaultExt, "jov");
    EXPECT_EQ(ui.FileDialogs[0].Flags, 2643980);
    EXPECT_EQ(ui.FileDialogs[0].InitDir, "/home/someone/Documents");
    ASSERT_THAT(BoxTitles(), ElementsAre("Invalid File"));
    EXPECT_EQ(ui.Boxes[0].Text,
              "This file is not a Verimond Professional 2000 Data File. Unable to open file.");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->CurrentFullPath, "");
    // A cancelled file dialog leaves the dialog open as well.
    dialog->cmdOpen_Click();
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(StartupTest, BrowseOpensTheChosenProjectAfterTheDialogCloses) {
    LoadWindow();
    const std::string path = (folder.Path() / "Chosen.jov").string();
    std::ofstream(path, std::ios::binary) << EmptyProjectText("Chosen");
    ui.FileChoices = {FileDialogChoice{path, "Chosen.jov"}};
    auto dialog = Dialog();
    ASSERT_TRUE(dialog->Form_Load());
    dialog->show();
    Select(dialog->lstNew, "Browse");
    // cmdOpen_Click acts on the selected "Browse" entry; the dialog is hidden and the chosen
    // project becomes the window's.
    dialog->cmdOpen_Click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(window->Project->ProjectName(), "Chosen");
    EXPECT_EQ(Setting("MRU", "1"), path);
}

TEST_F(StartupTest, ARecentChoiceMovesToTheFrontEvenWhenItsOpenFails) {
    LoadWindow();
    const auto paths = StoreRecent({"Alpha", "unreadable"});
    // The window's project before the open; finding the same object afterwards shows the
    // unreadable file was not loaded.
    const auto fresh = window->Project;
    auto dialog = Dialog();
    ASSERT_TRUE(dialog->Form_Load());
    dialog->tabMain->setCurrentIndex(1);
    dialog->lstRecent->setCurrentItem(dialog->lstRecent->topLevelItem(1));
    dialog->cmdOpen_Click();
    // The chosen path moves to MRU 1 and the earlier first entry down to 2, although the open
    // fails.
    EXPECT_EQ(Setting("MRU", "1"), paths[1]);
    EXPECT_EQ(Setting("MRU", "2"), paths[0]);
    EXPECT_EQ(window->Project, fresh);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(StartupTest, CancelInTheSaveQuestionKeepsTheProject) {
    LoadWindow();
    const auto paths = StoreRecent({"Alpha", "Beta"});
    window->Project->SetModified(true);
    const auto open = window->Project;
    // The Cancel answer goes to the save question that the modified project raises.
    ui.Answers = {MsgResult::Cancel};
    auto dialog = Dialog();
    ASSERT_TRUE(dialog->Form_Load());
    dialog->tabMain->setCurrentIndex(1);
    dialog->lstRecent->setCurrentItem(dialog->lstRecent->topLevelItem(1));
    dialog->lstRecent_DblClick();
    EXPECT_THAT(BoxTitles(), ElementsAre("Save Changes?"));
    EXPECT_EQ(window->Project, open);
    EXPECT_TRUE(window->Project->Modified());
    // The list is reordered before the question, so cancelling still leaves Beta's path first.
    EXPECT_EQ(Setting("MRU", "1"), paths[1]);
}

TEST_F(StartupTest, NewAndTheWebPages) {
    LoadWindow();
    auto dialog = Dialog();
    ASSERT_TRUE(dialog->Form_Load());
    dialog->show();
    Select(dialog->lstNew, "EMail");
    // The e-mail and home page entries go through ShellOpen and leave the dialog open.
    dialog->lstNew_DblClick();
    Select(dialog->lstNew, "HomePage");
    dialog->lstNew_DblClick();
    EXPECT_THAT(urls, ElementsAre("https://www.example.com/Signup.asp", "https://www.example.com/"));
    EXPECT_TRUE(dialog->isVisible());
    // New runs the main window's command New.
    const auto before = window->Project;
    // Replaces the project properties dialog that New brings up, recording that it ran and
    // accepting it.
    window->Parts.frmProjectProperties = [this](bool) {
        urls.push_back("frmProjectProperties");
        return true;
    };
    Select(dialog->lstNew, "New");
    dialog->lstNew_DblClick();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_NE(window->Project, before);
    EXPECT_EQ(urls.back(), "frmProjectProperties");
}

TEST_F(StartupTest, AnUpdateStartedClosesTheDialog) {
    LoadWindow();
    auto dialog = Dialog();
    ASSERT_TRUE(dialog->Form_Load());
    dialog->show();
    Select(dialog->lstNew, "Check for Upgrades");
    dialog->lstNew_DblClick();
    EXPECT_EQ(std::get<std::string>(upgrade->Properties.at(UpdateCheckDispatch::ProductName)),
              "Verimond+ Enterprise Edition +Forms");
    EXPECT_EQ(std::get<std::string>(upgrade->Properties.at(UpdateCheckDispatch::VersionValueName)),
              "HalvekEVersion");
    EXPECT_EQ(std::get<std::string>(upgrade->Properties.at(UpdateCheckDispatch::UpgradeNotesUrl)),
              "https://www.example.com/Upgrades/HalvekE.rtf");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(window->UpdateStarted);
    // With Answer false the check's properties are set, but nothing starts and the dialog stays;
    // true closes it and flags the window.
    upgrade->Answer = true;
    dialog->lstNew_DblClick();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(window->UpdateStarted);
}

TEST_F(StartupTest, TheStartTimerShowsTheDialogModally) {
    LoadWindow();
    bool shown = false;
    // Runs inside the modal loop that tmrStartup_Timer enters, where it looks at the active modal
    // widget and cancels it; without it the timer call would not return.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<frmStartup*>(QApplication::activeModalWidget());
        shown = dialog != nullptr && context.Forms.frmStartup;
        if (dialog != nullptr) {
            dialog->cmdCancel->click();
        }
    });
    window->tmrStartup_Timer();
    EXPECT_TRUE(shown);
    // After the modal run the dialog is unregistered again and the main window is shown.
    EXPECT_FALSE(context.Forms.frmStartup);
    EXPECT_TRUE(window->isVisible());
}

} // namespace

namespace {

// --- The File menu's recent-file tools ---------------------------------------------------

struct RecentMenuTest : StartupFixture, ::testing::Test {
    // Each tool of the File menu: name, caption, tag, group start, visible.
    std::vector<std::string> FileMenu() const {
        // One line per tool: name, caption, the tag's file name in brackets (its folder changes
        // per run), then the group and hidden markers.
        std::vector<std::string> tools;
        for (QAction* tool : window->actBar->Tools("popFile")) {
            std::string line = CommandBar::Name(tool) + " " + tool->text().toStdString();
            if (!CommandBar::Tag(tool).empty()) {
                line += " [" + fs::path(CommandBar::Tag(tool)).filename().string() + "]";
            }
            if (window->actBar->BeginsGroup(tool)) {
                line += " (group)";
            }
            if (!tool->isVisible()) {
                line += " (hidden)";
            }
            tools.push_back(line);
        }
        return tools;
    }
};

TEST_F(RecentMenuTest, NothingStoredKeepsThePlaceholder) {
    Load();
    // With no MRU values the placeholder tool stays visible.
    window->LoadRecentList();
    EXPECT_THAT(FileMenu(), ElementsAre("New &New Project", "Open &Open Project...", "Save &Save",
                                        "SaveAs Save &As...", "Startup S&tartup Dialog... (group)",
                                        "MRU Recently Used Files... (group)", "Exit E&xit (group)"));
}

TEST_F(RecentMenuTest, EntriesFollowStartupAndAShorterRebuildLeavesNoStaleTool) {
    Load();
    const auto paths = StoreRecent({"missing", "Beta", "Gamma"});
    // The missing first path is skipped; the entries are named from MRU5 after the Startup tool
    // and numbered &1, &2, and the placeholder is hidden.
    window->LoadRecentList();
    const std::vector<std::string> menu = FileMenu();
    ASSERT_EQ(menu.size(), 9u);
    EXPECT_EQ(menu[5], "MRU5 &1 Beta [1-Beta.jov] (group)");
    EXPECT_EQ(menu[6], "MRU6 &2 Gamma [2-Gamma.jov]");
    EXPECT_EQ(menu[7], "MRU Recently Used Files... (group) (hidden)");
    EXPECT_EQ(window->actBar->Tool("popFile", "MRU5")->statusTip().toStdString(), "Beta");
    // Removing Gamma's file and rebuilding must drop MRU6 as well, rather than keep it from the
    // longer list.
    fs::remove(paths[2]);
    window->LoadRecentList();
    EXPECT_THAT(FileMenu(),
                ElementsAre("New &New Project", "Open &Open Project...", "Save &Save", "SaveAs Save &As...",
                            "Startup S&tartup Dialog... (group)", "MRU5 &1 Beta [1-Beta.jov] (group)",
                            "MRU Recently Used Files... (group) (hidden)", "Exit E&xit (group)"));
    // Every file missing: neither placeholder nor entries.
    fs::remove(paths[1]);
    window->LoadRecentList();
    EXPECT_EQ(FileMenu().size(), 7u);
    EXPECT_EQ(FileMenu()[5], "MRU Recently Used Files... (group) (hidden)");
}

TEST_F(RecentMenuTest, ARecentToolOpensItsProject) {
    Load();
    const auto paths = StoreRecent({"Alpha", "Beta"});
    window->LoadRecentList();
    // MRU6 is the second entry, Beta; opening it moves its path to MRU 1.
    window->actbar_Click(window->actBar->Tool("popFile", "MRU6"));
    EXPECT_EQ(window->Project->ProjectName(), "Beta");
    EXPECT_EQ(Setting("MRU", "1"), paths[1]);
}

TEST_F(RecentMenuTest, StartupShowsTheSwitchedOffDialogUnticked) {
    Load();
    // Only the command's dialog: the start timer's own must not come up inside it.
    window->tmrStartup->stop();
    // A stored "1" must not keep the command's dialog from showing; it comes up with the box
    // unticked.
    settings->SetValue("Options", "DontShowStartupDialog", "1");
    bool unticked = false;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<frmStartup*>(QApplication::activeModalWidget())) {
            unticked = !dialog->chkDontShow->isChecked() && !dialog->chkDontShow->isHidden();
            dialog->cmdCancel->click();
        }
    });
    window->actbar_Click(window->actBar->Tool("popFile", "Startup"));
    EXPECT_TRUE(unticked);
    // Cancelling with the box unticked stores "0".
    EXPECT_EQ(Setting("Options", "DontShowStartupDialog"), "0");
}

} // namespace
