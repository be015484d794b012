#include "AddEditClassDialog.h"
#include "CommandBar.h"
#include "DragSource.h"
#include "Fixtures.h"
#include "MainWindowFixture.h"
#include "TabWalk.h"
#include "TestDatabases.h"
#include "TreeDrop.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Every dialog of the program, opened as a person opens it in the main window
// on the sample database, is walked by Tab on each of its pages: the keyboard
// reaches every control that is shown and enabled, Ok and Cancel among them.
namespace {

// Opens the next dialog from the window that is up: the main window or the
// dialog a step before opened.
using Step = std::function<void(QWidget* owner)>;

struct Route {
    const char* dialog;
    std::vector<Step> steps;
};

struct DialogTabOrderTest : MainWindowFixture, ::testing::Test {
    DialogTabOrderTest() {
        TestDatabases::RunScript(database.ConnectionString(), SamplePath("Orders.sql"));
        Load();
        window->Project->SetConnectionString(database.ConnectionString());
        window->show();
        ui.Boxes.clear();
    }

    // Takes the route's steps, each in the dialog the step before showed, and
    // walks the last dialog; each dialog closes once the one it opened has.
    void Follow(const Route& route, std::size_t step, QWidget* owner) {
        QWidget* const below = QApplication::activeModalWidget();
        bool shown = false;
        auto check = std::make_shared<std::function<void()>>();
        *check = [this, &route, step, below, &shown, later = std::weak_ptr(check)] {
            const auto again = later.lock();
            QWidget* dialog = QApplication::activeModalWidget();
            if (again == nullptr) {
                return; // the step is over
            }
            if (dialog == nullptr || dialog == below) {
                QTimer::singleShot(10, *again);
                return;
            }
            shown = true;
            QApplication::processEvents();
            QApplication::setActiveWindow(dialog);
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialog)) << route.dialog;
            if (step + 1 < route.steps.size()) {
                Follow(route, step + 1, dialog);
            } else {
                unreached[route.dialog] = UnreachedOnEveryPage(dialog);
            }
            Close(dialog);
        };
        QTimer::singleShot(0, *check);
        route.steps[step](owner);
        EXPECT_TRUE(shown) << route.dialog << ": step " << step << " showed no dialog";
    }

    // Closes the dialog as its Cancel does, discarding what a step changed.
    void Close(QWidget* dialog) {
        dialog->close();
        if (dialog->isVisible()) {
            ui.Answers.push_back(MsgResult::Yes);
            dialog->close();
        }
        EXPECT_FALSE(dialog->isVisible());
    }

    // The walk of each shown page of each tab widget, or of the dialog as it
    // is when it has none.
    static std::vector<std::string> UnreachedOnEveryPage(QWidget* dialog) {
        std::vector<std::string> names;
        const auto add = [&names](const std::string& page, const std::vector<std::string>& missed) {
            for (const std::string& name : missed) {
                names.push_back(page + name);
            }
        };
        const auto tabWidgets = dialog->findChildren<QTabWidget*>();
        for (QTabWidget* tabs : tabWidgets) {
            for (int i = 0; tabs->isVisible() && i < tabs->count(); ++i) {
                if (tabs->isTabVisible(i) && tabs->isTabEnabled(i)) {
                    tabs->setCurrentIndex(i);
                    QApplication::processEvents();
                    add(tabs->tabText(i).toStdString() + ": ", TabWalk::Unreached(dialog));
                }
            }
        }
        if (tabWidgets.isEmpty()) {
            add("", TabWalk::Unreached(dialog));
        }
        return names;
    }

    void Run(const std::string& name) {
        QAction tool;
        tool.setObjectName(QString::fromStdString(name));
        window->actbar_Click(&tool);
    }

    Step Command(const std::string& name) {
        return [this, name](QWidget*) { Run(name); };
    }

    // Customers dragged from the tables list onto the Parent/Children node.
    Step AddCustomers() {
        return [this](QWidget*) {
            const auto found = window->lstTables->findItems("Customers", Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            window->lstTables->setCurrentItem(found.front());
            DropOnNode(window->treMain, "lstTables", NamedNode("JOVParent"));
        };
    }

    static Step EditorTool(const std::string& band, const std::string& name) {
        return [band, name](QWidget* owner) {
            static_cast<AddEditClassDialog*>(owner)->actBar->Tool(band, name)->trigger();
        };
    }

    static Step Key(const char* control, Qt::Key key) {
        return [control, key](QWidget* owner) {
            auto* list = owner->findChild<QTreeWidget*>(control);
            ASSERT_NE(list, nullptr) << control;
            if (list->topLevelItemCount() > 0) {
                list->setCurrentItem(list->topLevelItem(0));
            }
            list->setFocus();
            QTest::keyClick(list, key);
        };
    }

    // A double-click on the first row of the list on that page.
    static Step DoubleClick(int page, const char* control) {
        return [page, control](QWidget* owner) {
            owner->findChild<QTabWidget*>()->setCurrentIndex(page);
            auto* list = owner->findChild<QTreeWidget*>(control);
            ASSERT_NE(list, nullptr) << control;
            const QPoint at = list->visualItemRect(list->topLevelItem(0)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        };
    }

    TestDatabases::SqliteDatabase database;
    std::map<std::string, std::vector<std::string>> unreached;
};

TEST_F(DialogTabOrderTest, TabReachesEveryControlOfEveryDialog) {
    const std::vector<Route> routes = {
        {"class editor", {AddCustomers()}},
        {"field properties", {AddCustomers(), Key("lstProperties", Qt::Key_F2)}},
        {"property", {AddCustomers(), EditorTool("popPlusProperties", "NewPlusProperty")}},
        {"built-in properties", {AddCustomers(), EditorTool("popPlusProperties", "AddPlusProperty")}},
        {"method", {AddCustomers(), EditorTool("popMethods", "NewMethod")}},
        {"argument",
         {AddCustomers(), EditorTool("popMethods", "NewMethod"), Key("lstArgue", Qt::Key_Insert)}},
        {"built-in methods", {AddCustomers(), EditorTool("popMethods", "AddBuiltInMethod")}},
        {"event", {AddCustomers(), EditorTool("popEvents", "NewEvent")}},
        {"built-in events", {AddCustomers(), EditorTool("popEvents", "AddBuiltInEvent")}},
        {"project properties", {Command("ProjectProperties")}},
        {"variable prefix", {Command("ProjectProperties"), DoubleClick(5, "lstPrefixes")}},
        {"options", {Command("Options")}},
        {"generation wizard", {Command("Generate")}},
        {"bug report", {Command("ReportABug")}},
        {"about", {Command("About")}},
        {"zoom", {[this](QWidget*) {
             window->lstPreview->setCurrentItem(window->lstPreview->topLevelItem(0));
             Run("Zoom");
         }}},
        {"start", {Command("Startup")}},
        {"data source", {[this](QWidget*) { window->Parts.frmODBCLogon(*window->Project, 0); }}},
        {"warning", {[this](QWidget*) { window->Parts.frmWarning("A warning.", 1); }}},
    };
    for (const Route& route : routes) {
        Follow(route, 0, window.get());
        EXPECT_EQ(unreached[route.dialog], std::vector<std::string>{}) << route.dialog;
    }
    EXPECT_EQ(unreached.size(), routes.size());
}

} // namespace
