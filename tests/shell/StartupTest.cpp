#include "MainWindowFixture.h"
#include "RecentProjects.h"
#include "frmStartup.h"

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

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

std::string ProjectText(const std::string& name) {
    return "Verimond Professional 2000 Data File\r\n\r\nBegin Project\r\nProjectName\x02" + name +
           "\r\nEnd Project\r\n\r\nBegin Classes\r\nEnd Classes\r\n";
}

// A project section with a carriage return inside a line cannot be read.
constexpr char Unreadable[] = "Verimond Professional 2000 Data File\r\n\r\nBegin Project\r\n"
                              "Author\x02x\ry\r\nEnd Project\r\n";
constexpr char NoSection[] = "Verimond Professional 2000 Data File\r\n\r\n";

struct RecordingUpdateCheck : UpdateCheck {
    void SetProperty(std::int32_t dispatchId, const Value& value) override { Properties[dispatchId] = value; }
    bool Check() override { return Answer; }
    std::map<std::int32_t, Value> Properties;
    bool Answer = false;
};

struct StartupFixture : MainWindowFixture {
    // Files by a word each: a name makes a project of that name, "missing"
    // stores a path without a file, "nosection" and "unreadable" make such
    // files, "=N" stores the path of the N-th entry again.
    std::vector<std::string> StoreRecent(const std::vector<std::string>& words) {
        std::vector<std::string> paths;
        for (const std::string& word : words) {
            std::string path =
                (folder.Path() / (std::to_string(paths.size()) + "-" + word + ".jov")).string();
            if (word.front() == '=') {
                path = paths[std::stoul(word.substr(1))];
            } else if (word == "nosection") {
                std::ofstream(path, std::ios::binary) << NoSection;
            } else if (word == "unreadable") {
                std::ofstream(path, std::ios::binary) << Unreadable;
            } else if (word != "missing") {
                std::ofstream(path, std::ios::binary) << ProjectText(word);
            }
            paths.push_back(path);
            settings->SetValue("MRU", std::to_string(paths.size()), path);
        }
        return paths;
    }
    std::unique_ptr<frmStartup> Dialog() {
        auto dialog = std::make_unique<frmStartup>(context, *settings, *window, upgrade);
        dialog->OpenUrl = [this](const QUrl& url) { urls.push_back(url.toString().toStdString()); };
        return dialog;
    }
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

    RecordingUpdateCheck upgrade;
    std::vector<std::string> urls;
};

// --- The recent lists ----------------------------------------------------------------

struct RecentCase {
    const char* Name;
    std::vector<std::string> Stored;
    const char* RecentFileCount; // "" stores nothing
    std::optional<std::vector<std::string>> FileMenu;
    std::optional<std::vector<std::string>> StartDialog;
};

struct RecentListTest : StartupFixture, ::testing::TestWithParam<RecentCase> {};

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
    settings->DeleteSection("MRU");
    StoreRecent(c.Stored);
    settings->DeleteValue("Options", "RecentFileCount");
    if (*c.RecentFileCount != '\0') {
        settings->SetValue("Options", "RecentFileCount", c.RecentFileCount);
    }
    EXPECT_EQ(NamesOf(RecentProjects(*settings, *window->FileManagement, RecentListKind::FileMenu)),
              c.FileMenu);
    EXPECT_EQ(NamesOf(RecentProjects(*settings, *window->FileManagement, RecentListKind::StartDialog)),
              c.StartDialog);
    EXPECT_EQ(Setting("Options", "RecentFileCount"), *c.RecentFileCount != '\0' ? c.RecentFileCount : "10");
}

using Names = std::vector<std::string>;
const std::vector<std::string> Twelve = {"P1", "P2", "P3", "P4",  "P5",  "P6",
                                         "P7", "P8", "P9", "P10", "P11", "P12"};

INSTANTIATE_TEST_SUITE_P(
    Cases, RecentListTest,
    ::testing::Values(
        RecentCase{"None", {}, "", std::nullopt, std::nullopt},
        RecentCase{"AllMissing", {"missing", "missing"}, "", Names{}, Names{}},
        RecentCase{"MissingDoesNotCount", {"missing", "B", "C"}, "2", Names{"B", "C"}, Names{"B", "C"}},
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

TEST_F(StartupTest, SwitchedOffItUnloadsDuringItsLoad) {
    Load();
    settings->SetValue("Options", "DontShowStartupDialog", "1");
    auto dialog = Dialog();
    EXPECT_FALSE(dialog->Form_Load());
    EXPECT_EQ(ListTexts(dialog->lstNew), Names{"New Project"});
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(context.Forms.frmStartup);
}

TEST_F(StartupTest, TheLoadOffersTheFiveEntriesAndTheRecentProjects) {
    Load();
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
    ASSERT_EQ(dialog->lstRecent->topLevelItemCount(), 2);
    EXPECT_EQ(dialog->lstRecent->headerItem()->text(0).toStdString(), "Project Name");
    EXPECT_EQ(dialog->lstRecent->headerItem()->text(1).toStdString(), "Location");
    EXPECT_EQ(dialog->lstRecent->topLevelItem(1)->text(0).toStdString(), "Beta");
    EXPECT_EQ(dialog->lstRecent->topLevelItem(1)->text(1).toStdString(), paths[2]);
    dialog->tabMain->setCurrentIndex(1);
    EXPECT_TRUE(dialog->lstRecent->isEnabled());
    EXPECT_FALSE(dialog->lstNew->isEnabled());
}

TEST_F(StartupTest, TickingTheBoxAndCancelSwitchesItOffForTheNextStart) {
    Load();
    auto dialog = Dialog();
    ASSERT_TRUE(dialog->Form_Load());
    dialog->show();
    QTest::mouseClick(dialog->chkDontShow, Qt::LeftButton);
    EXPECT_EQ(Setting("Options", "DontShowStartupDialog"), "1");
    QTest::mouseClick(dialog->chkDontShow, Qt::LeftButton);
    EXPECT_EQ(Setting("Options", "DontShowStartupDialog"), "0");
    QTest::mouseClick(dialog->chkDontShow, Qt::LeftButton);
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(Setting("Options", "DontShowStartupDialog"), "1");
    EXPECT_FALSE(Dialog()->Form_Load());
}

TEST_F(StartupTest, EnterOnOpenExistingAsksForAFileAndAForeignFileIsRefused) {
    Load();
    const std::string foreign = (folder.Path() / "notes.jov").string();
    std::ofstream(foreign) << "Dear diary\n";
    ui.Documents = "/home/someone/Documents";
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
    Load();
    const std::string path = (folder.Path() / "Chosen.jov").string();
    std::ofstream(path, std::ios::binary) << ProjectText("Chosen");
    ui.FileChoices = {FileDialogChoice{path, "Chosen.jov"}};
    auto dialog = Dialog();
    ASSERT_TRUE(dialog->Form_Load());
    dialog->show();
    Select(dialog->lstNew, "Browse");
    dialog->cmdOpen_Click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(window->Project->ProjectName(), "Chosen");
    EXPECT_EQ(Setting("MRU", "1"), path);
}

TEST_F(StartupTest, ARecentChoiceMovesToTheFrontEvenWhenItsOpenFails) {
    Load();
    const auto paths = StoreRecent({"Alpha", "unreadable"});
    const auto fresh = window->Project;
    auto dialog = Dialog();
    ASSERT_TRUE(dialog->Form_Load());
    dialog->tabMain->setCurrentIndex(1);
    dialog->lstRecent->setCurrentItem(dialog->lstRecent->topLevelItem(1));
    dialog->cmdOpen_Click();
    EXPECT_EQ(Setting("MRU", "1"), paths[1]);
    EXPECT_EQ(Setting("MRU", "2"), paths[0]);
    EXPECT_EQ(window->Project, fresh);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(StartupTest, CancelInTheSaveQuestionKeepsTheProject) {
    Load();
    const auto paths = StoreRecent({"Alpha", "Beta"});
    window->Project->SetModified(true);
    const auto open = window->Project;
    ui.Answers = {MsgResult::Cancel};
    auto dialog = Dialog();
    ASSERT_TRUE(dialog->Form_Load());
    dialog->tabMain->setCurrentIndex(1);
    dialog->lstRecent->setCurrentItem(dialog->lstRecent->topLevelItem(1));
    dialog->lstRecent_DblClick();
    EXPECT_THAT(BoxTitles(), ElementsAre("Save Changes?"));
    EXPECT_EQ(window->Project, open);
    EXPECT_TRUE(window->Project->Modified());
    EXPECT_EQ(Setting("MRU", "1"), paths[1]);
}

TEST_F(StartupTest, NewAndTheWebPages) {
    Load();
    window->Project->ProjectName();
    auto dialog = Dialog();
    ASSERT_TRUE(dialog->Form_Load());
    dialog->show();
    Select(dialog->lstNew, "EMail");
    dialog->lstNew_DblClick();
    Select(dialog->lstNew, "HomePage");
    dialog->lstNew_DblClick();
    EXPECT_THAT(urls, ElementsAre("https://www.example.com/Signup.asp", "https://www.example.com/"));
    EXPECT_TRUE(dialog->isVisible());
    const auto before = window->Project;
    Select(dialog->lstNew, "New");
    dialog->lstNew_DblClick();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_NE(window->Project, before);
}

TEST_F(StartupTest, AnUpdateStartedClosesTheDialog) {
    Load();
    auto dialog = Dialog();
    ASSERT_TRUE(dialog->Form_Load());
    dialog->show();
    Select(dialog->lstNew, "Check for Upgrades");
    dialog->lstNew_DblClick();
    EXPECT_EQ(std::get<std::string>(upgrade.Properties.at(UpdateCheckDispatch::ProductName)),
              "Verimond+ Enterprise Edition +Forms");
    EXPECT_EQ(std::get<std::string>(upgrade.Properties.at(UpdateCheckDispatch::VersionValueName)),
              "HalvekEVersion");
    EXPECT_EQ(std::get<std::string>(upgrade.Properties.at(UpdateCheckDispatch::UpgradeNotesUrl)),
              "https://www.example.com/Upgrades/HalvekE.rtf");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(window->UpdateStarted);
    upgrade.Answer = true;
    dialog->lstNew_DblClick();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(window->UpdateStarted);
}

TEST_F(StartupTest, TheStartTimerShowsTheDialogModally) {
    Load();
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<frmStartup*>(QApplication::activeModalWidget());
        shown = dialog != nullptr && context.Forms.frmStartup;
        if (dialog != nullptr) {
            dialog->cmdCancel->click();
        }
    });
    window->tmrStartup_Timer();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(context.Forms.frmStartup);
    EXPECT_TRUE(window->isVisible());
}

} // namespace
