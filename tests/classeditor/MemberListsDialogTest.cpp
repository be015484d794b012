/*
 * Drives the real class editor dialog with Qt mouse and key events on its member lists, then reads
 * back the popups, check marks, bold rows and sort order that follow. The fixture builds the
 * project, class registry and a SQLite table. It loads the dialog, adds one method and one lookup
 * field to the loaded class, and redisplays and renders the lists before showing the window. Row,
 * Click and Texts find rows by their column-0 text. ShownTools reads which tools of a band are
 * visible and which are ticked after a popup.
 */
#include "AddEditClassDialog.h"
#include "CommandBar.h"
#include "DataSourceConnection.h"
#include "JOVClasses.h"
#include "MOXProject.h"
#include "NextModal.h"
#include "RecordingUserInterface.h"
#include "TestDatabases.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using testing::ElementsAre;

// The real dialog adding the class of table Employees, shown as the active
// window; its built-in members come with the load, the method Recalc and
// the lookup field NameCode of Name are added by hand.
class MemberListsDialog : public testing::Test {
protected:
    // The order matters: Project and Classes must exist before Load, and the table must exist
    // before Load so that its columns become the class's properties.
    MemberListsDialog() {
        context.Project = std::make_shared<MOXProject>();
        context.Classes = std::make_shared<JOVClasses>(context);
        connection.Open(database.ConnectionString());
        connection.Connection().Execute(
            "CREATE TABLE Employees (EmployeeID INTEGER PRIMARY KEY, Name TEXT, Salary REAL)");
        logic.TableName = "Employees";
        EXPECT_TRUE(dialog.Load());
        JOVClass& added = *logic.CurrentClass;
        // Recalc is added after Load, so it counts as a method added by hand; Clone, which the
        // load brings, is the built-in case the first test contrasts with it.
        added.MOXMethods()->Add("Recalc", false, nullptr, "", "Public", false, "Recalc");
        added.MOXMembers()->Add("Recalc", "Recalc");
        const auto name = added.MOXProperties()->Item("Name");
        // The lookup table and the lookup field NameCode tie the field row Name to the
        // additional-property row NameCode, which AFieldAndItsLookupRowMarkEachOther relies on.
        name->LookupTable = "Codes";
        name->MOXLookupFields()->Add("Code", "String", "NameCode", "NameCode");
        added.MOXMembers()->Add("NameCode", "NameCode");
        // The lists were filled during Load, so they are redisplayed and rendered again to show
        // Recalc and NameCode.
        logic.DisplayMethods();
        logic.DisplayPlusProperties("");
        dialog.Render();
        dialog.show();
        dialog.activateWindow();
        // Mouse and key events are only delivered once the window is active; this check only
        // records a failure and lets the test go on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    QTreeWidget* List(const char* name) { return dialog.findChild<QTreeWidget*>(name); }

    // QList::value gives null when nothing was found, and the failure message names the missing
    // text.
    static QTreeWidgetItem* Row(QTreeWidget* list, const QString& text) {
        const auto found = list->findItems(text, Qt::MatchExactly, 0);
        EXPECT_EQ(found.size(), 1) << text.toStdString();
        return found.value(0);
    }

    // Clicks the centre of the row's rectangle in viewport coordinates. processEvents lets the
    // handlers of the click run before the caller checks their effects.
    static void Click(QTreeWidget* list, const QString& text, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(list->viewport(), button, {}, list->visualItemRect(Row(list, text)).center());
        QApplication::processEvents();
    }

    // Top-level rows in their displayed order, which is what the sort test compares.
    static QStringList Texts(const QTreeWidget* list) {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            texts << list->topLevelItem(i)->text(0);
        }
        return texts;
    }

    // The shown tools of the band: caption, with " [x]" when checked.
    std::vector<std::string> ShownTools(const std::string& band) const {
        std::vector<std::string> tools;
        for (const QAction* tool : dialog.actBar->Tools(band)) {
            if (tool->isVisible()) {
                tools.push_back(tool->text().toStdString() + (tool->isChecked() ? " [x]" : ""));
            }
        }
        return tools;
    }

    // Members are built in declaration order: the database and ui first, then context, connection,
    // logic and dialog, each depending on the ones above it.
    TestDatabases::SqliteDatabase database;
    RecordingUserInterface ui;
    ProgramContext context{ui};
    DataSourceConnection connection{context};
    frmAddEditClass logic{context, connection};
    AddEditClassDialog dialog{logic};
};

TEST_F(MemberListsDialog, ARightClickOnAMethodPopsUpItsTools) {
    // Clicks need a visible list, so the tab holding lstMethods is shown first.
    dialog.tabMain->setCurrentIndex(3);
    QTreeWidget* methods = List("lstMethods");

    EXPECT_EQ(NextPopup([&] { Click(methods, "Recalc", Qt::RightButton); }), "popMethods");
    EXPECT_THAT(ShownTools("popMethods"),
                ElementsAre("&New Method...", "&Add Built-in Method...", "Add &Stored Procedure...",
                            "&Edit Method...", "&Delete Method..."));

    // Clone is built in, so Edit and Delete give way to Remove Built-in Method.
    EXPECT_EQ(NextPopup([&] { Click(methods, "Clone", Qt::RightButton); }), "popMethods");
    EXPECT_THAT(ShownTools("popMethods"),
                ElementsAre("&New Method...", "&Add Built-in Method...", "Add &Stored Procedure...",
                            "&Remove Built-in Method..."));

    EXPECT_EQ(NextPopup([&] { Click(methods, "Recalc", Qt::LeftButton); }), "");
}

TEST_F(MemberListsDialog, ARightClickOnABuiltInPropertyPopsUpItsTools) {
    dialog.tabMain->setCurrentIndex(2);

    EXPECT_EQ(NextPopup([&] { Click(List("lstPlusProperties"), "Deleted", Qt::RightButton); }),
              "popPlusProperties");

    EXPECT_THAT(ShownTools("popPlusProperties"),
                ElementsAre("&New Property...", "&Add Built-in Property...", "&Remove Built-in Property"));
}

// Ticks by key and by the person's click reach AddToClass at once; neither
// marks the class changed.
TEST_F(MemberListsDialog, DeleteAndInsertTickTheFieldRow) {
    dialog.tabMain->setCurrentIndex(2);
    QTreeWidget* fields = List("lstProperties");
    const auto salary = logic.CurrentClass->MOXProperties()->Item("Salary");
    ASSERT_TRUE(salary->AddToClass);
    // The click makes Salary the current row, so the Delete and Insert keys act on it.
    Click(fields, "Salary");

    QTest::keyClick(fields, Qt::Key_Delete);
    EXPECT_EQ(Row(fields, "Salary")->checkState(0), Qt::Unchecked);
    EXPECT_FALSE(salary->AddToClass);

    QTest::keyClick(fields, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(Row(fields, "Salary")->checkState(0), Qt::Checked);
    EXPECT_TRUE(salary->AddToClass);

    // Setting the check state directly unticks Name without touching Salary.
    Row(fields, "Name")->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(logic.CurrentClass->MOXProperties()->Item("Name")->AddToClass);
    EXPECT_TRUE(salary->AddToClass);
    EXPECT_FALSE(logic.ClassChanged());
}

// The marks change in the rows as they stand: the row just clicked stays
// the current one.
TEST_F(MemberListsDialog, AFieldAndItsLookupRowMarkEachOther) {
    dialog.tabMain->setCurrentIndex(2);
    QTreeWidget* fields = List("lstProperties");
    QTreeWidget* plus = List("lstPlusProperties");

    // A field with a lookup puts its lookup row in bold.
    Click(fields, "Name");
    EXPECT_TRUE(Row(plus, "NameCode")->font(0).bold());

    // The mark goes the other way too; the clicked row itself loses its bold.
    Click(plus, "NameCode");
    EXPECT_TRUE(Row(fields, "Name")->font(0).bold());
    EXPECT_FALSE(Row(plus, "NameCode")->font(0).bold());
    ASSERT_NE(plus->currentItem(), nullptr);
    EXPECT_EQ(plus->currentItem()->text(0), "NameCode");

    // A row with no lookup link clears the field's bold.
    Click(plus, "Modified");
    EXPECT_FALSE(Row(fields, "Name")->font(0).bold());
}

// Two clicks on one header sort ascending, then descending; the rows then
// still stand for their own members.
TEST_F(MemberListsDialog, HeaderClicksSortTheMethods) {
    dialog.tabMain->setCurrentIndex(3);
    QTreeWidget* methods = List("lstMethods");
    QHeaderView* header = methods->header();
    QStringList ascending = Texts(methods);
    // The expected order compares the names case-insensitively.
    std::ranges::sort(
        ascending, [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    // The point lies 10 pixels inside the first header section, halfway down it.
    const QPoint nameHeader(header->sectionViewportPosition(0) + 10, header->height() / 2);

    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, nameHeader);
    EXPECT_EQ(Texts(methods), ascending);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, nameHeader);
    QStringList descending = ascending;
    std::ranges::reverse(descending);
    EXPECT_EQ(Texts(methods), descending);

    // The right-click finds Recalc by its text after the sort, and EditMethod shows because Recalc
    // was added by hand.
    EXPECT_EQ(NextPopup([&] { Click(methods, "Recalc", Qt::RightButton); }), "popMethods");
    EXPECT_TRUE(dialog.actBar->Tool("popMethods", "EditMethod")->isVisible());
}

} // namespace
