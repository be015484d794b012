#include "AddEditClassDialog.h"
#include "CommandBar.h"
#include "DataSourceLists.h"
#include "Fixtures.h"
#include "MainWindowFixture.h"
#include "ODBCLogonDialog.h"
#include "PaneSplitter.h"
#include "TestDatabases.h"
#include "WarningDialog.h"
#include "db/Connection.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// Runs the sample's script on the database.
void RunSampleScript(const std::string& connectionString) {
    TestDatabases::RunScript(connectionString, SamplePath("Orders.sql"));
}

std::vector<std::string> Texts(const QTreeWidget* list) {
    std::vector<std::string> texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        texts.push_back(list->topLevelItem(i)->text(0).toStdString());
    }
    return texts;
}

struct DataSourceTest : MainWindowFixture, ::testing::Test {
    TestDatabases::SqliteDatabase database;

    // The sample project, its data source the test's database with the sample's tables.
    std::string SampleProject() {
        RunSampleScript(database.ConnectionString());
        std::string project = FileBytes(SamplePath("Orders.jov"));
        const std::string from = "Data Source=Orders.db;";
        project.replace(project.find(from), from.size(), "Data Source=" + database.File().string() + ";");
        const fs::path path = folder.Path() / "Orders.jov";
        std::ofstream(path, std::ios::binary) << project;
        return path.string();
    }
};

TEST_F(DataSourceTest, TheSampleFillsTheLists) {
    Load({SampleProject()});
    EXPECT_THAT(Texts(window->lstTables),
                ElementsAre("Customers", "Employees", "Products", "Orders", "Order Details"));
    EXPECT_EQ(window->lstViews->topLevelItemCount(), 0);
    EXPECT_EQ(window->tabDatasource->currentIndex(), 0);
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_TRUE(window->Connection->Connection().IsOpen());
    // The project node's states come last, after the connection's; the tree's
    // rebuild and expansion click the project node again.
    EXPECT_THAT(ui.MenuStates, ElementsAre(1, 2, 2, 1, 4, 2, 2, 2));
}

TEST_F(DataSourceTest, AnUnopenableStringGivesTwoReportsAndIsKept) {
    Load({SampleProject()});
    const std::string broken =
        "PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=" + (folder.Path() / "missing.db").string() +
        ";USER ID=Admin;";
    window->Project->SetConnectionString(broken);
    ASSERT_EQ(ui.Boxes.size(), 2u);
    EXPECT_EQ(ui.Boxes[0].Icon, MsgIcon::Exclamation);
    EXPECT_EQ(ui.Boxes[0].Text.rfind(
                  "Class Name: Verimond+ Enterprise Edition +Forms\r\nRoutine: Open Datasource\r\n", 0),
              0u);
    EXPECT_EQ(ui.Boxes[1].Icon, MsgIcon::Information);
    EXPECT_EQ(ui.Boxes[1].Text, "If you would like to modify your DataSource, you may do so by selecting "
                                "Project|Edit DataSource from the menu.");
    EXPECT_EQ(window->Project->ConnectionString(), broken);
    // None of the sample's tables stays to be dragged from a data source that is not there.
    EXPECT_THAT(Texts(window->lstTables), ElementsAre(NoDataSourceText));
    EXPECT_THAT(Texts(window->lstSPs), ElementsAre(NoDataSourceText));
}

TEST_F(DataSourceTest, AnEmptyStringLeavesTheListsWithTheirPlaceholder) {
    Load({SampleProject()});
    window->Project->SetConnectionString("");
    EXPECT_THAT(Texts(window->lstTables), ElementsAre(NoDataSourceText));
    EXPECT_THAT(Texts(window->lstSPs), ElementsAre(NoDataSourceText));
    EXPECT_TRUE(ui.Boxes.empty());
}

TEST_F(DataSourceTest, ANewProjectReleasesTheConnection) {
    Load({SampleProject()});
    ASSERT_TRUE(window->NewProject());
    EXPECT_FALSE(window->Connection->Connection().IsOpen());
    EXPECT_THAT(Texts(window->lstTables), ElementsAre(NoDataSourceText));
}

TEST_F(DataSourceTest, ANewConnectionShowsAHiddenPaneOnItsTablesTab) {
    settings->SetValue("Window", "DisplayDatasource", "False");
    Load();
    ASSERT_EQ(window->Splitter->FindPane("Datasource"), nullptr);
    window->tabDatasource->setCurrentIndex(2);
    RunSampleScript(database.ConnectionString());
    window->Project->SetConnectionString(database.ConnectionString());
    EXPECT_NE(window->Splitter->FindPane("Datasource"), nullptr);
    EXPECT_TRUE(window->Panes.pmDatasourceVisible);
    EXPECT_TRUE(window->PopViewTool("ViewDataSourceTables")->isChecked());
    EXPECT_EQ(window->tabDatasource->currentIndex(), 0);
    EXPECT_TRUE(window->tabDatasource->isVisible());
    EXPECT_EQ(window->lstTables->topLevelItemCount(), 5);
    EXPECT_TRUE(ui.Boxes.empty());
}

// A table made after the lists were filled shows after a tab switch.
TEST_F(DataSourceTest, EachTabSwitchReadsTheDataSourceAgain) {
    Load({SampleProject()});
    db::Connection connection;
    connection.Open(database.ConnectionString());
    connection.Execute("CREATE TABLE Shippers (ShipperID INTEGER PRIMARY KEY, CompanyName TEXT)");
    window->tabDatasource->setCurrentIndex(2);
    EXPECT_THAT(Texts(window->lstTables), ::testing::Contains("Shippers"));
    EXPECT_TRUE(window->lstSPs->isVisibleTo(window->tabDatasource));
    connection.Execute("CREATE TABLE Regions (RegionID INTEGER PRIMARY KEY)");
    window->tabDatasource->setCurrentIndex(0);
    EXPECT_THAT(Texts(window->lstTables), ::testing::Contains("Regions"));
    EXPECT_TRUE(window->lstTables->isVisibleTo(window->tabDatasource));
}

// Runs a command as the command bar passes its tool.
void RunCommand(frmMain& window, const char* name) {
    QAction tool;
    tool.setObjectName(name);
    window.actbar_Click(&tool);
}

// Runs the action on the next dialog of that type as soon as its modal loop
// runs; seen tells whether it came up. Watching for the dialog itself, not
// polling on a timer, keeps an event loop run by the code before the dialog
// from taking the action early.
template <class Dialog> class DialogWatch : public QObject {
public:
    DialogWatch(std::function<void(Dialog&)> action, bool* seen)
        : QObject(QApplication::instance()), action_(std::move(action)), seen_(seen) {
        if (seen_ != nullptr) {
            *seen_ = false;
        }
        QApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = dynamic_cast<Dialog*>(watched);
        if (event->type() != QEvent::Show || dialog == nullptr || !dialog->isModal()) {
            return false;
        }
        if (seen_ != nullptr) {
            *seen_ = true;
        }
        QApplication::instance()->removeEventFilter(this);
        QTimer::singleShot(0, dialog, [action = action_, dialog] { action(*dialog); });
        deleteLater();
        return false;
    }

private:
    std::function<void(Dialog&)> action_;
    bool* seen_;
};

template <class Dialog> void WhenUp(std::function<void(Dialog&)> action, bool* seen = nullptr) {
    new DialogWatch<Dialog>(std::move(action), seen);
}

constexpr char DragTablesText[] =
    "You can drag tables from the Datasource Tables pane and drop them onto your Project Tree. The cursor "
    "will "
    "change and the tree node will become highlighted when you drag over a valid drop location.";

TEST_F(DataSourceTest, NewDataSourceConnectsFillsTheListsAndShowsTheHelpMessageUntilSwitchedOff) {
    Load();
    // The dialogs wait in the event loop; the start dialog must not come up in between.
    window->tmrStartup->stop();
    RunSampleScript(database.ConnectionString());
    const QString file = QString::fromStdString(database.File().string());
    for (int showing = 0; showing < 2; ++showing) {
        window->Project->SetModified(false);
        bool warned = false;
        WhenUp<frmODBCLogonDialog>([&](frmODBCLogonDialog& logon) {
            EXPECT_EQ(logon.tabMain->currentIndex(), 1);
            logon.txtDatabase[1]->setText(file);
            WhenUp<frmWarningDialog>(
                [](frmWarningDialog& warning) {
                    EXPECT_EQ(warning.lblMessage->toPlainText(), DragTablesText);
                    warning.chkDoNotShow->setChecked(true);
                    warning.cmdOK->click();
                },
                &warned);
            logon.cmdOK->click();
        });
        RunCommand(*window, "OpenDatasource");
        EXPECT_EQ(warned, showing == 0) << showing;
    }
    EXPECT_EQ(window->Project->ConnectionString(),
              "PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=" + database.File().string() +
                  ";USER ID=Admin;PASSWORD=;");
    EXPECT_TRUE(window->Project->Modified());
    EXPECT_THAT(Texts(window->lstTables),
                ElementsAre("Customers", "Employees", "Products", "Orders", "Order Details"));
    EXPECT_EQ(Setting("Help", "warnOpenDatasource"), "1");
    EXPECT_EQ(window->StatusPanel->text(), "");
}

TEST_F(DataSourceTest, EditDataSourceShowsTheProjectsStringAndCancelChangesNothing) {
    Load({SampleProject()});
    const std::string before = window->Project->ConnectionString();
    ui.Boxes.clear();
    ui.Answers.push_back(MsgResult::OK);
    QString shown;
    WhenUp<frmODBCLogonDialog>([&shown](frmODBCLogonDialog& logon) {
        shown = logon.txtDatabase[1]->text();
        logon.txtDatabase[1]->setText("/elsewhere.db");
        logon.cmdCancel->click();
    });
    RunCommand(*window, "EditDataSource");
    EXPECT_EQ(shown.toStdString(), database.File().string());
    EXPECT_EQ(BoxTitles(), (std::vector<std::string>{"Edit DataSource Message", "No Drivers Found"}));
    EXPECT_EQ(window->Project->ConnectionString(), before);
    EXPECT_FALSE(window->Project->Modified());
    EXPECT_TRUE(window->Connection->Connection().IsOpen());
    EXPECT_EQ(window->StatusPanel->text(), "");
}

// Presses a control of the main window as an accessibility client (a
// screen reader, a test driver) does: through its press action.
void PressMenuItem(QMenu* menu, const QString& caption) {
    QAccessibleInterface* items = QAccessible::queryAccessibleInterface(menu);
    for (int i = 0; i < items->childCount(); ++i) {
        if (QAccessibleInterface* item = items->child(i); item->text(QAccessible::Name) == caption) {
            item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            return;
        }
    }
    ADD_FAILURE() << "no menu item " << caption.toStdString();
}

void PressToolButton(QToolBar* bar, QAction* tool) {
    QAccessible::queryAccessibleInterface(bar->widgetForAction(tool))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
}

// Presses Edit > Class Properties... and the tool bar's Project Properties
// and answers the captions of the modal dialogs they opened over the one open
// now, each hidden again at once.
std::vector<std::string> PressedBeneath(frmMain& window) {
    QWidget* open = QApplication::activeModalWidget();
    std::vector<std::string> opened;
    const auto press = [&](const std::function<void()>& act) {
        QTimer::singleShot(0, [&opened, open] {
            QWidget* now = QApplication::activeModalWidget();
            if (now != nullptr && now != open) {
                opened.push_back(now->windowTitle().toStdString());
                now->hide();
            }
        });
        act();
        QApplication::processEvents();
    };
    press([&] { PressMenuItem(window.actBar->Popup("popEdit"), "Class Properties..."); });
    press([&] {
        PressToolButton(window.actBar->ToolBar(), window.actBar->Tool("Standard", "ProjectProperties"));
    });
    return opened;
}

// While a dialog is modal, a press in the window beneath runs nothing (a
// second "Edit Order" would override the first one's work); the dialog's own
// tools still run.
TEST_F(DataSourceTest, AModalDialogHoldsTheCommandsOfTheWindowBeneath) {
    Load({SampleProject()});
    window->tmrStartup->stop();
    window->Nodes->Select(NamedNode("Order"));
    std::map<std::string, std::vector<std::string>> opened;
    WhenUp<QDialog>([&](QDialog& editor) {
        opened["Edit Order"] = PressedBeneath(*window);
        WhenUp<QDialog>([&](QDialog& method) {
            opened[method.windowTitle().toStdString()] = PressedBeneath(*window);
            method.reject();
        });
        dynamic_cast<AddEditClassDialog&>(editor).actBar->Tool("popMethods", "NewMethod")->trigger();
        ui.Answers.push_back(MsgResult::Yes); // should the editor ask to discard changes
        editor.reject();
    });
    RunCommand(*window, "EditClass");
    WhenUp<QDialog>([&](QDialog& properties) {
        opened[properties.windowTitle().toStdString()] = PressedBeneath(*window);
        properties.reject();
    });
    RunCommand(*window, "ProjectProperties");
    const std::vector<std::string> none;
    EXPECT_EQ(opened, (std::map<std::string, std::vector<std::string>>{
                          {"Edit Order", none}, {"Add New Method", none}, {"Project Properties", none}}));
    // With no dialog open the same presses run their commands.
    EXPECT_EQ(PressedBeneath(*window), (std::vector<std::string>{"Edit Order", "Project Properties"}));
}

int InvalidNameBoxes(const std::vector<std::string>& titles) {
    return static_cast<int>(std::count(titles.begin(), titles.end(), "Invalid Characters Detected"));
}

// The open fills the lists twice (for the connection, then for the pane
// layout) and each tab switch fills them again: a table name with a dash is
// told of once, and a name that comes later once more.
TEST_F(DataSourceTest, AnInvalidTableNameIsToldOfOnce) {
    const std::string project = SampleProject();
    db::Connection connection;
    connection.Open(database.ConnectionString());
    connection.Execute("CREATE TABLE \"Order-Lines\" (LineID INTEGER PRIMARY KEY)");
    Load({project});
    EXPECT_EQ(InvalidNameBoxes(BoxTitles()), 1) << ::testing::PrintToString(BoxTitles());
    window->tabDatasource->setCurrentIndex(2);
    window->tabDatasource->setCurrentIndex(0);
    RunCommand(*window, "RefreshTables");
    EXPECT_EQ(InvalidNameBoxes(BoxTitles()), 1) << ::testing::PrintToString(BoxTitles());
    connection.Execute("CREATE TABLE \"Ship-Via\" (ShipperID INTEGER PRIMARY KEY)");
    window->tabDatasource->setCurrentIndex(2);
    window->tabDatasource->setCurrentIndex(0);
    EXPECT_EQ(InvalidNameBoxes(BoxTitles()), 2) << ::testing::PrintToString(BoxTitles());
    EXPECT_THAT(Texts(window->lstTables), ::testing::Contains("Ship-Via"));
}

} // namespace
