/*
 * Tests for the project properties dialog, run through the main window fixture. Each test queues
 * its dialog actions with OnModal and only then triggers the command, because opening the dialog
 * blocks in its own modal loop until the queued callback closes it. Run hands actbar_Click a
 * throwaway QAction named after a tool, as a command bar click would. The fixture swaps the ODBC
 * logon part for a recorder, so tests can see whether a data source was asked for and with which
 * mode.
 */
#include "CommandBar.h"
#include "MainWindowFixture.h"
#include "TreeNodes.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;

// Runs `act` on the next modal dialog once it shows; `act` closes it.
void OnModal(const std::function<void(QWidget*)>& act) {
    // A zero-delay single shot fires once an event loop runs, which here is the modal dialog's own
    // loop. OnModal must therefore be called before the action that opens the dialog.
    QTimer::singleShot(0, [act] {
        QWidget* dialog = QApplication::activeModalWidget();
        // ASSERT only leaves this lambda. The test itself carries on.
        ASSERT_NE(dialog, nullptr);
        act(dialog);
        // If act left the dialog open, the failure is recorded and the dialog is still closed, so
        // the modal loop ends and the test cannot hang.
        if (QApplication::activeModalWidget() == dialog) {
            ADD_FAILURE() << "the dialog stayed open";
            dialog->close();
        }
    });
}

// Looks up a descendant of the given type by object name. A miss is recorded as a non-fatal
// failure naming the object, and nullptr is returned.
template <typename Widget> Widget* Find(QWidget* dialog, const char* name) {
    auto* widget = dialog->findChild<Widget*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// The line a captioned box types into.
QLineEdit* BoxOf(QWidget* dialog, const char* name) {
    // A captioned box is a container found by name as a plain QWidget. Its editable line is the
    // child named "txtControl".
    return Find<QWidget>(dialog, name)->findChild<QLineEdit*>("txtControl");
}

void ChooseTab(QWidget* dialog, int tab) {
    Find<QTabWidget>(dialog, "tabMain")->setCurrentIndex(tab);
    // Pending events are processed so the tab switch takes effect before the caller works with
    // that page's widgets.
    QApplication::processEvents();
}

void PressOk(QWidget* dialog) {
    // A real mouse click, so OK goes through the same click handling a user's click would.
    QTest::mouseClick(Find<QAbstractButton>(dialog, "cmdOK"), Qt::LeftButton);
}

void PressEsc(QWidget* dialog) {
    // Tests rely on Escape cancelling the dialog: see the Esc checks that follow.
    QTest::keyClick(dialog, Qt::Key_Escape);
}

struct ProjectPropertiesWindowTest : MainWindowFixture, ::testing::Test {
    ProjectPropertiesWindowTest() {
        // Message boxes recorded while loading are dropped, so tests start from an empty record.
        Load();
        ui.Boxes.clear();
        // Instead of showing a logon, the recorder appends the mode it was called with. An empty
        // logons vector therefore means no data source was asked for.
        window->Parts.frmODBCLogon = [this](MOXProject&, int mode) { logons.push_back(mode); };
    }
    void Run(const std::string& name) {
        QAction tool;
        tool.setObjectName(QString::fromStdString(name));
        // actbar_Click dispatches on the action's object name, so the name alone selects the
        // command.
        window->actbar_Click(&tool);
    }

    std::vector<int> logons;
};

TEST_F(ProjectPropertiesWindowTest, NewShowsTheDialogAndOnlyOkAsksForADataSource) {
    OnModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "frmProjectProperties");
        EXPECT_EQ(dialog->windowTitle(), "Project Properties");
        PressEsc(dialog);
    });
    // Cancelling a new project must neither ask for a data source nor mark the project modified.
    Run("New");
    EXPECT_TRUE(logons.empty());
    EXPECT_FALSE(window->Project->Modified());

    OnModal([](QWidget* dialog) {
        QLineEdit* author = BoxOf(dialog, "txtAuthor");
        author->selectAll();
        QTest::keyClicks(author, "Ann Smith");
        PressOk(dialog);
    });
    Run("New");
    // OK asks exactly once, with mode 0.
    EXPECT_THAT(logons, ElementsAre(0));
    EXPECT_EQ(window->Project->Author, "Ann Smith");
    EXPECT_TRUE(window->Project->Modified());

    // The next new project starts from the defaults OK stored.
    window->Project->SetModified(false);
    std::string author;
    // author is captured by reference and read before Esc, so it holds what the dialog opened
    // with, not anything committed.
    OnModal([&](QWidget* dialog) {
        author = BoxOf(dialog, "txtAuthor")->text().toStdString();
        PressEsc(dialog);
    });
    Run("New");
    EXPECT_EQ(author, "Ann Smith");
    EXPECT_EQ(window->Project->Author, "Ann Smith");
}

// With the box emptied, a leading digit is refused, so the text stays empty. Typing "Date" then
// ends as "aDate", so the box changes what was typed rather than only dropping characters.
TEST_F(ProjectPropertiesWindowTest, TheComponentNameBoxFiltersAndCleansWhatIsTyped) {
    std::string afterDigit;
    std::string afterWord;
    OnModal([&](QWidget* dialog) {
        // Tab 1 is the page holding the component name box.
        ChooseTab(dialog, 1);
        QLineEdit* name = BoxOf(dialog, "txtVBProjectName");
        name->setFocus();
        name->selectAll();
        QTest::keyClick(name, Qt::Key_Delete);
        QTest::keyClick(name, '1');
        afterDigit = name->text().toStdString();
        QTest::keyClicks(name, "Date");
        afterWord = name->text().toStdString();
        PressEsc(dialog);
    });
    Run("ProjectProperties");
    EXPECT_EQ(afterDigit, "");
    EXPECT_EQ(afterWord, "aDate");
    EXPECT_EQ(window->Project->VBProjectName, "NewProject") << "Esc commits nothing";
}

// The prefix editor opens from inside the properties dialog. Its OnModal is queued within the
// outer callback, just before the double-click, so its timer runs in the editor's own modal loop.
TEST_F(ProjectPropertiesWindowTest, ADoubleClickOnAPrefixRowOpensTheEditor) {
    struct Seen {
        QString Title, Info, Selected;
        bool OkAfterCapital = true;
    } seen;
    QString row;
    OnModal([&](QWidget* dialog) {
        ChooseTab(dialog, 5);
        auto* list = Find<QTreeWidget>(dialog, "lstPrefixes");
        QTreeWidgetItem* currency = list->findItems("Currency", Qt::MatchExactly).value(0);
        ASSERT_NE(currency, nullptr);
        list->setCurrentItem(currency);
        OnModal([&](QWidget* editor) {
            seen.Title = editor->windowTitle();
            seen.Info = Find<QLabel>(editor, "lblInfo")->text();
            auto* box = Find<QLineEdit>(editor, "txtPrefix");
            // Events are processed before reading the selection, so the select-all on focus has
            // happened.
            QApplication::processEvents();
            seen.Selected = box->selectedText();
            // "cur" is fully selected, so "C" replaces it and the box reads "C", for which OK must
            // be disabled. Backspace then empties it and "cy" is typed. Return accepts "cy".
            QTest::keyClicks(box, "C");
            seen.OkAfterCapital = Find<QPushButton>(editor, "cmdOK")->isEnabled();
            QTest::keyClick(box, Qt::Key_Backspace);
            QTest::keyClicks(box, "cy");
            QTest::keyClick(box, Qt::Key_Return);
        });
        const QRect place = list->visualItemRect(currency);
        // A single click selects the row first, then the double-click lands on the same centre
        // point.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, place.center());
        // Column 1 of the row shows the prefix, read after the editor has closed.
        row = currency->text(1);
        PressOk(dialog);
    });
    // The starting value "cur" is set before opening, so the editor shows it and selects it.
    window->Project->PrefixCurrency = "cur";
    Run("ProjectProperties");
    EXPECT_EQ(seen.Title, "Edit Variable Prefix");
    EXPECT_EQ(seen.Info, "Please type a 3 character prefix for the Currency variable type:");
    EXPECT_EQ(seen.Selected, "cur") << "the whole text is selected on focus";
    EXPECT_FALSE(seen.OkAfterCapital);
    EXPECT_EQ(row, "cy");
    EXPECT_EQ(window->Project->PrefixCurrency, "cy");
}

// The project node's double-click calls this member and reads its answer.
TEST_F(ProjectPropertiesWindowTest, TheMemberAnswersCancelledAndOkCommits) {
    // PressEsc already matches the callback signature, so it is passed directly.
    OnModal(PressEsc);
    // frmProjectProperties answers true when the dialog was cancelled.
    EXPECT_TRUE(window->Parts.frmProjectProperties(false));
    // The timer is stopped first, so the last check shows whether OK restarted it, which must
    // happen exactly when AutosaveProject is set.
    window->tmrAutosave->stop();
    window->Project->MTSEnabled = false;
    OnModal([](QWidget* dialog) {
        auto* description = Find<QLineEdit>(dialog, "txtProjectDescription");
        description->setFocus();
        // end(false) moves the cursor to the end without selecting, so " now" is appended to the
        // description.
        description->end(false);
        QTest::keyClicks(description, " now");
        PressOk(dialog);
    });
    EXPECT_FALSE(window->Parts.frmProjectProperties(false));
    EXPECT_TRUE(window->Project->Modified());
    // The project node, the tree's first top-level item, carries the description in its Tag role.
    EXPECT_EQ(window->treMain->topLevelItem(0)->data(0, TreeRoles::Tag).toString().toStdString(),
              window->Project->ProjectDescription);
    EXPECT_EQ(window->tmrAutosave->isActive(), window->Project->AutosaveProject);
}

} // namespace
