/*
 * Tests the main window's command handling. Run builds a bare QAction carrying a command name and
 * tag and passes it to actbar_Click, as the command bar would. Tests then inspect the recorded
 * message boxes, file dialogs, status panel, settings, opened addresses and calls to the window's
 * replaceable parts. The fixture loads the window, drops the boxes raised while loading, and
 * records ShellOpen addresses instead of opening them. Answers and file choices are queued before
 * a command runs. A file dialog with no queued choice acts as cancelled, as the SaveAs and Open
 * tests rely on.
 */
#include "Commands.h"
#include "ClassEditorLauncher.h"
#include "CommandBar.h"
#include "Fixtures.h"
#include "MainWindowFixture.h"
#include "ObjectListView.h"
#include "ProgramVersion.h"
#include "VbError.h"

#include <QAction>
#include <QLabel>
#include <QTreeWidget>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The window caption expected in the About text, the error report and the update box title.
constexpr char Title[] = "Verimond+ Enterprise Edition +Forms";

// A stand-in for a later window's update check: records what it is given.
class RecordingUpdateCheck : public UpdateCheck {
public:
    explicit RecordingUpdateCheck(bool answer) : answer_(answer) {}
    void SetProperty(std::int32_t dispatchId, const Value& value) override {
        Properties.emplace_back(dispatchId, std::get<std::string>(value));
    }
    bool Check() override { return answer_; }
    std::vector<std::pair<std::int32_t, std::string>> Properties;

private:
    bool answer_;
};

struct CommandsTest : MainWindowFixture, ::testing::Test {
    CommandsTest() {
        Load();
        ui.Boxes.clear();
        // Replaced so that HomePage and HelpContents can be checked without starting another
        // program.
        window->ShellOpen = [this](const QUrl& address) {
            opened.push_back(address.toString().toStdString());
        };
    }
    // Runs a command as the bar would pass a tool of that name.
    void Run(const std::string& name, const std::string& tag = {}) {
        // An unparented local action, alive only for this call; the name and tag are all that
        // actbar_Click is given.
        QAction tool;
        tool.setObjectName(QString::fromStdString(name));
        CommandBar::SetTag(&tool, tag);
        window->actbar_Click(&tool);
    }
    std::string Status() const { return window->StatusPanel->text().toStdString(); }
    // Records the calls of the later windows and tree services.
    void RecordParts() {
        MainWindowParts& p = window->Parts;
        // Each replacement only appends a line to calls, so tests can check which parts ran, with
        // which mode and in what order.
        p.frmODBCLogon = [this](MOXProject&, int mode) {
            calls.push_back("frmODBCLogon " + std::to_string(mode));
        };
        p.frmWarning = [this](const std::string&, int number) {
            calls.push_back("frmWarning " + std::to_string(number));
        };
        p.DisplayClasses = [this] { calls.push_back("DisplayClasses"); };
        // Reads MRU entry 1 at the moment of expanding, which shows whether the recent list was
        // written before this step.
        p.ExpandAllNodes = [this] { calls.push_back("ExpandAllNodes MRU1=" + Setting("MRU", "1")); };
    }
    std::string OrderDeskProject() {
        const fs::path path = folder.Path() / "OrderDesk.jov";
        // Copied into the temp folder so commands can open and rewrite it without changing the
        // fixture file.
        fs::copy_file(FixturePath("generate/direct-v6/project.jov"), path);
        return path.string();
    }
    std::string DamagedProject() {
        const std::string text = FileBytes(OrderDeskProject());
        const fs::path path = folder.Path() / "Damaged.jov";
        // Keeps the first four fifths of the bytes (a 1000-byte file becomes 800 bytes), so the
        // project ends partway through.
        std::ofstream(path, std::ios::binary) << text.substr(0, text.size() * 4 / 5);
        return path.string();
    }
    // Gives the project a connection string; the failed connection's reports are dropped.
    void Connect() {
        // The project now has a connection string that cannot connect. The boxes this raises are
        // cleared so that tests count only their own.
        window->Project->SetConnectionString("DSN=NoSuchSource");
        ui.Boxes.clear();
    }

    std::vector<std::string> calls;
    std::vector<std::string> opened;
};

TEST_F(CommandsTest, LoadChecksTheViewToolsAndNamesTheAboutCommand) {
    // At load, the popView copies of the view tools are checked and the Standard copies are not,
    // because check marks stay with each tool.
    for (const char* tool : {"ViewDataSourceTables", "ViewPreviewPane", "ViewNavigator"}) {
        EXPECT_TRUE(window->actBar->Tool("popView", tool)->isChecked()) << tool;
        EXPECT_FALSE(window->actBar->Tool("Standard", tool)->isChecked()) << tool;
    }
    EXPECT_EQ(window->actBar->Tool("popHelp", "About")->text().toStdString(),
              std::string("&About ") + Title + "...");
}

TEST_F(CommandsTest, UnknownNamesDoNothing) {
    const MOXProject* before = window->Project.get();
    window->Project->SetModified(true);
    // Names are matched exactly: "save" and "NEW" differ only in case. "Mru1" does not start with
    // the "MRU" that recent-file tools use (the next test runs "MRUxyz"). Nothing happens: no box,
    // no dialog, the same project object and an empty status.
    for (const char* name : {"save", "Bogus", "", "Mru1", "NEW"}) {
        Run(name);
    }
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_TRUE(ui.FileDialogs.empty());
    EXPECT_EQ(window->Project.get(), before);
    EXPECT_EQ(Status(), "");
}

TEST_F(CommandsTest, ARecentToolOpensItsTagThenListsItBeforeExpanding) {
    RecordParts();
    const std::string path = OrderDeskProject();
    // Any name with the MRU prefix opens the path in its tag, whatever follows the prefix.
    Run("MRUxyz", path);
    EXPECT_EQ(window->Project->FullPath, path);
    // The display is rebuilt, and by the time the tree expands the path is already MRU entry 1.
    EXPECT_THAT(calls, ElementsAre("DisplayClasses", "ExpandAllNodes MRU1=" + path));
}

struct NewCase {
    // Cancelled is what the properties dialog returns; Calls is the sequence expected after New.
    bool Cancelled;
    std::vector<std::string> Calls;
};

class NewCommandTest : public CommandsTest, public ::testing::WithParamInterface<NewCase> {};

TEST_P(NewCommandTest, NewAsksForADataSourceOnlyAfterOK) {
    RecordParts();
    window->Parts.frmProjectProperties = [this](bool mts) {
        calls.push_back(std::string("frmProjectProperties ") + (mts ? "True" : "False"));
        // Returning true means the dialog was cancelled, which skips the data source logon.
        return GetParam().Cancelled;
    };
    window->Project->SetProjectName("Old");
    Run("New");
    // New resets the name whether or not the dialog is cancelled.
    EXPECT_EQ(window->Project->ProjectName(), "New Project");
    EXPECT_EQ(calls, GetParam().Calls);
    EXPECT_EQ(Status(), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, NewCommandTest,
                         ::testing::Values(NewCase{true, {"frmProjectProperties False"}},
                                           NewCase{false, {"frmProjectProperties False", "frmODBCLogon 0"}}));

TEST_F(CommandsTest, NewDataSourceAsksTheSaveQuestionOnlyWithAConnectionString) {
    RecordParts();
    window->Project->SetModified(true);
    // The project is modified but has no connection string, so logon mode 0 opens with no save
    // question.
    Run("OpenDatasource");
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_THAT(calls, ElementsAre("frmODBCLogon 0"));
    calls.clear();
    Connect();
    ui.Answers.push_back(MsgResult::Cancel);
    // With a connection string, the save question comes first, and Cancel stops before logon.
    Run("OpenDatasource");
    EXPECT_THAT(BoxTitles(), ElementsAre("Save Changes?"));
    EXPECT_TRUE(calls.empty());
    ui.Answers.push_back(MsgResult::No);
    Run("OpenDatasource");
    // The dialog leaves the connection string: the help message follows.
    EXPECT_THAT(calls, ElementsAre("frmODBCLogon 0", "frmWarning 2"));
}

// The warning asks with OK and Cancel and defaults to Cancel. The first run has no answer queued
// and goes no further. After OK, logon opens in mode 1, while the new-data-source command uses 0.
TEST_F(CommandsTest, EditDataSourceWarnsAndCancelIsTheDefault) {
    RecordParts();
    Run("EditDataSource");
    ASSERT_EQ(ui.Boxes.size(), 1u);
    const MessageBoxRequest& box = ui.Boxes[0];
    EXPECT_EQ(box.Title, "Edit DataSource Message");
    EXPECT_EQ(box.Text,
              "Warning! Changing DataSources may render this project unusable. Only change your data source "
              "if:  \r\n  1) The new DataSource has the same structure as the existing DataSource\r\nOR 2) "
              "The existing DataSource is moving locations (i.e. to a different directory or server)\r\n\r\n"
              "Are you sure you want to edit the DataSource?");
    EXPECT_EQ(box.Buttons, MsgButtons::OKCancel);
    EXPECT_EQ(box.Icon, MsgIcon::Information);
    EXPECT_EQ(DefaultAnswer(box), MsgResult::Cancel);
    EXPECT_TRUE(calls.empty());
    ui.Answers.push_back(MsgResult::OK);
    Run("EditDataSource");
    EXPECT_THAT(calls, ElementsAre("frmODBCLogon 1"));
}

TEST_F(CommandsTest, StartupWritesZeroBeforeShowingTheDialog) {
    // The replacement reads the setting when it is shown, so "frmStartup 0" proves that "0" was
    // written before the dialog opened.
    settings->SetValue("Options", "DontShowStartupDialog", "1");
    window->Parts.frmStartup = [this] {
        calls.push_back("frmStartup " + Setting("Options", "DontShowStartupDialog"));
    };
    Run("Startup");
    EXPECT_THAT(calls, ElementsAre("frmStartup 0"));
}

TEST_F(CommandsTest, SaveAsCancelledLeavesNoPathAndTheNextSaveAsks) {
    const fs::path saved = folder.Path() / "Mine.jov";
    window->Project->FullPath = (folder.Path() / "Earlier.jov").string();
    // No file choice is queued, so the dialog is cancelled. It proposed the project name, and the
    // earlier path is cleared anyway.
    Run("SaveAs");
    ASSERT_EQ(ui.FileDialogs.size(), 1u);
    EXPECT_EQ(ui.FileDialogs[0].FileName, "New Project");
    EXPECT_EQ(window->Project->FullPath, "");
    EXPECT_EQ(Status(), "");
    ui.FileChoices.push_back(FileDialogChoice{saved.string(), "Mine.jov"});
    // With no path left, Save has to ask again. The choice is saved to disk, the status reads
    // "Ready...", and the file becomes MRU entry 1.
    Run("Save");
    ASSERT_EQ(ui.FileDialogs.size(), 2u);
    EXPECT_TRUE(fs::exists(saved));
    EXPECT_EQ(Status(), "Ready...");
    EXPECT_EQ(Setting("MRU", "1"), saved.string());
    // Saved once, the file name is proposed.
    Run("SaveAs");
    // .at(2) fails the test if no third dialog was opened.
    EXPECT_EQ(ui.FileDialogs.at(2).FileName, "Mine.jov");
}

TEST_F(CommandsTest, OpenCancelledOrDamagedKeepsTheProject) {
    RecordParts();
    window->Project->SetProjectName("Kept");
    const MOXProject* before = window->Project.get();
    // The first Open has no queued choice and cancels. The second loads the truncated copy, which
    // fails.
    Run("Open");
    ui.FileChoices.push_back(FileDialogChoice{DamagedProject(), "Damaged.jov"});
    Run("Open");
    EXPECT_EQ(window->Project.get(), before);
    EXPECT_EQ(window->Project->ProjectName(), "Kept");
    EXPECT_FALSE(ui.Boxes.empty());
    EXPECT_TRUE(calls.empty());
    // The failed open is not added to the recent list, and nothing is displayed.
    EXPECT_EQ(Setting("MRU", "1"), "(missing)");
    EXPECT_EQ(Status(), "");
}

TEST_F(CommandsTest, OpenShowsTheChosenProject) {
    RecordParts();
    const std::string path = OrderDeskProject();
    ui.FileChoices.push_back(FileDialogChoice{path, "OrderDesk.jov"});
    Run("Open");
    EXPECT_EQ(window->Project->FullPath, path);
    EXPECT_THAT(calls, ElementsAre("DisplayClasses", "ExpandAllNodes MRU1=" + path));
    EXPECT_EQ(Setting("MRU", "1"), path);
}

// The project is modified, so Exit asks first. Cancel keeps the window open with no end counted;
// No closes it without saving and counts one end.
TEST_F(CommandsTest, ExitAsksAndCancelKeepsRunning) {
    window->Project->SetModified(true);
    ui.Answers.push_back(MsgResult::Cancel);
    Run("Exit");
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(window->isVisible());
    ui.Answers.push_back(MsgResult::No);
    Run("Exit");
    EXPECT_THAT(BoxTitles(), ElementsAre("Save Changes?", "Save Changes?"));
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(CommandsTest, AFailingCommandGivesOneMenuReport) {
    // Any exception from a command part becomes a single box with an exclamation icon. The box
    // names the window caption, routine "Menu" and the error's description.
    window->Parts.frmBug = [] { throw VbError(91, "Object variable not set"); };
    Run("ReportABug");
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_THAT(ui.Boxes[0].Text, HasSubstr(std::string("Class Name: ") + Title + "\r\nRoutine: Menu"));
    EXPECT_THAT(ui.Boxes[0].Text, HasSubstr("Object variable not set"));
    EXPECT_EQ(ui.Boxes[0].Icon, MsgIcon::Exclamation);
}

TEST_F(CommandsTest, HomePageAndHelpOpenThroughTheDesktop) {
    Run("HomePage");
    Run("HelpContents");
    EXPECT_THAT(
        opened,
        ElementsAre(
            "https://www.example.com/",
            QUrl::fromLocalFile(QString::fromStdString(window->HelpFilePath)).toString().toStdString()));
}

TEST_F(CommandsTest, RefreshTablesRefillsTheListsOnTheShownTab) {
    // Tab 2 is selected first to show that refreshing keeps the shown tab. The table list is
    // rebuilt with its header and a single "NONE" row.
    window->tabDatasource->setCurrentIndex(2);
    Run("RefreshTables");
    ASSERT_EQ(window->lstTables->topLevelItemCount(), 1);
    EXPECT_EQ(ItemKey(window->lstTables->topLevelItem(0)), "NONE");
    EXPECT_EQ(window->lstTables->headerItem()->text(0).toStdString(), "Table Name");
    EXPECT_EQ(window->tabDatasource->currentIndex(), 2);
}

TEST_F(CommandsTest, ColapseCollapsesAllButTheTopNodes) {
    // Everything is expanded first so that collapsing can be seen. The top node stays open while
    // its children and grandchildren close, the tree stays visible, and the last recorded menu
    // state is 2.
    window->treMain->expandAll();
    Run("Colapse");
    QTreeWidgetItem* root = window->treMain->topLevelItem(0);
    EXPECT_TRUE(root->isExpanded());
    EXPECT_FALSE(root->child(3)->isExpanded()); // Required Files
    EXPECT_FALSE(root->child(3)->child(0)->isExpanded());
    EXPECT_TRUE(window->treMain->isVisible());
    EXPECT_EQ(ui.MenuStates.back(), 2);
}

TEST(NewClassParentTest, ClassAndCollectionNodesGiveTheirClassOtherNodesNoParent) {
    QTreeWidget tree;
    // Builds an item under parent, or at the top of tree when parent is null, and sets the key,
    // tag and kind roles that NewClassParent reads. Kind defaults to Fixed.
    auto node = [&tree](QTreeWidgetItem* parent, const char* key, const char* tag,
                        NodeKind kind = NodeKind::Fixed) {
        auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&tree);
        item->setData(0, TreeRoles::Key, key);
        item->setData(0, TreeRoles::Tag, tag);
        item->setData(0, TreeRoles::Kind, static_cast<int>(kind));
        return item;
    };
    constexpr NodeKind Class = NodeKind::Class;
    constexpr NodeKind Collection = NodeKind::Collection;
    // The project's description "Table" stands in the Tag of "Root".
    QTreeWidgetItem* root = node(nullptr, "Root", "Table");
    QTreeWidgetItem* group = node(root, "JOVParent", "");
    QTreeWidgetItem* collection = node(group, "Orders", "TableCollection", Collection);
    QTreeWidgetItem* order = node(collection, "Order", "Table", Class);
    QTreeWidgetItem* lookup = node(node(root, "TypeOf", ""), "Status", "Domain", Class);
    QTreeWidgetItem* extra = node(node(root, "Class", ""), "Notes", "ClassCollection", Collection);
    node(extra, "Note", "Class", Class);
    QTreeWidgetItem* file = node(node(root, "JOVRequired", ""), "JOVGlobals", "");
    // A null node, the root, a group node and a required-file node give "n/a". A class gives its
    // own key. A collection gives the key of its class child, for example Orders gives "Order".
    EXPECT_EQ(NewClassParent(nullptr), "n/a");
    EXPECT_EQ(NewClassParent(root), "n/a");
    EXPECT_EQ(NewClassParent(group), "n/a");
    EXPECT_EQ(NewClassParent(file), "n/a");
    EXPECT_EQ(NewClassParent(collection), "Order");
    EXPECT_EQ(NewClassParent(order), "Order");
    EXPECT_EQ(NewClassParent(lookup), "Status");
    EXPECT_EQ(NewClassParent(extra), "Note");
}

// Records the requests and answers as a Cancel that changed nothing.
struct RecordingClassEditor : ClassEditorLauncher {
    // Keeps pointers only, so the context and the calls vector must outlive the editor; in the
    // test they are fixture members.
    RecordingClassEditor(const ProgramContext& context, std::vector<std::string>& calls)
        : context(&context), calls(&calls) {}
    std::shared_ptr<JOVClass> ShowClassEditor(const ClassEditorRequest& request) override {
        // For example, a new class with no selection records "frmAddEditClass 0 '' n/a".
        calls->push_back("frmAddEditClass " + std::to_string(request.FormMode) + " '" + request.TableName +
                         "' " + request.ParentClassName);
        return CancelledClass(*context, request);
    }
    const ProgramContext* context;
    std::vector<std::string>* calls;
};

TEST_F(CommandsTest, NewClassOpensTheEditorForTheSelectedClassThenRebuilds) {
    RecordParts();
    window->Parts.frmAddEditClass = std::make_shared<RecordingClassEditor>(context, calls);
    // With nothing selected, the editor opens in mode 0 with no table and no parent, and the
    // display is rebuilt even though the editor cancels.
    Run("NewClass");
    EXPECT_THAT(calls, ElementsAre("frmAddEditClass 0 '' n/a", "DisplayClasses"));
}

TEST_F(CommandsTest, TheLinuxUpdateCheckSaysItIsNotAvailableAndAnswersFalse) {
    // The default update check answers with one information box. No save question is asked even
    // though the project is modified, and the window stays open.
    window->Project->SetModified(true);
    Run("CheckForUpgrades");
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Title, Title);
    EXPECT_EQ(ui.Boxes[0].Text, "Checking for upgrades is not available on this system.");
    EXPECT_EQ(ui.Boxes[0].Icon, MsgIcon::Information);
    EXPECT_FALSE(window->UpdateStarted);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(CommandsTest, AnUpdateStartedClosesTheWindowThroughTheSaveQuestion) {
    auto check = std::make_unique<RecordingUpdateCheck>(true);
    RecordingUpdateCheck* recorded = check.get();
    window->Upgrade = std::move(check);
    window->Project->SetModified(true);
    ui.Answers.push_back(MsgResult::Cancel);
    // Cancel at the save question keeps the window open. On the next run No lets it close, and the
    // update counts as started.
    Run("CheckForUpgrades");
    EXPECT_THAT(BoxTitles(), ElementsAre("Save Changes?"));
    EXPECT_TRUE(window->isVisible());
    ui.Answers.push_back(MsgResult::No);
    Run("CheckForUpgrades");
    EXPECT_TRUE(window->UpdateStarted);
    EXPECT_FALSE(window->isVisible());
    EXPECT_THAT(ProgramVersion(), ::testing::MatchesRegex("[0-9]+\\.[0-9]+\\.[0-9]+"));
    // Eight properties are set; only the first four and their order are checked: caption, running
    // version, version value name and notes address.
    ASSERT_EQ(recorded->Properties.size(), 8u);
    EXPECT_THAT(std::vector(recorded->Properties.begin(), recorded->Properties.begin() + 4),
                ElementsAre(std::pair{UpdateCheckDispatch::ProductName, std::string(Title)},
                            std::pair{UpdateCheckDispatch::RunningVersion, ProgramVersion()},
                            std::pair{UpdateCheckDispatch::VersionValueName, std::string("HalvekEVersion")},
                            std::pair{UpdateCheckDispatch::UpgradeNotesUrl,
                                      std::string("https://www.example.com/Upgrades/HalvekE.rtf")}));
}

} // namespace
