#include "AddEditClassDialog.h"
#include "ChildClassDatabase.h"
#include "CommandBar.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The real dialog adding Orders below Customer, on its relationship tab.
class RelationshipDialog : public testing::Test, protected ChildClassDatabase {
protected:
    void SetUp() override {
        AddOrder(logic);
        ASSERT_TRUE(dialog.Load());
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        dialog.tabMain->setCurrentIndex(1);
    }

    static QTreeWidgetItem* Row(QTreeWidget* list, const QString& text) {
        const QList<QTreeWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found[0];
    }

    static void Click(QTreeWidget* list, const QTreeWidgetItem* item,
                      Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(list->viewport(), button, {}, list->visualItemRect(item).center());
    }

    // Joins the two columns of that name through the dialog's own button.
    void AddRelationship(const QString& parentField, const QString& field) {
        Click(dialog.lstParentFields, Row(dialog.lstParentFields, parentField));
        Click(dialog.lstFields, Row(dialog.lstFields, field));
        QTest::mouseClick(dialog.cmdAddRelationship, Qt::LeftButton);
    }

    static std::vector<std::string> BoldRows(const QTreeWidget* list) {
        std::vector<std::string> texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = list->topLevelItem(i);
            if (item->font(0).bold()) {
                texts.push_back(item->text(0).toStdString());
            }
        }
        return texts;
    }

    // The names of the visible tools of the popup that the right button
    // opens; the popup is closed as soon as it shows. Nothing for no popup.
    std::vector<std::string> RightClickPopup(const QPoint& at) {
        std::vector<std::string> tools;
        bool popped = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr) {
                return;
            }
            EXPECT_EQ(menu, dialog.actBar->Popup("popRelationships"));
            for (const QAction* tool : menu->actions()) {
                if (tool->isVisible()) {
                    tools.push_back(CommandBar::Name(tool));
                }
            }
            popped = true;
            menu->close();
        });
        watch.start(10);
        QTest::mouseClick(dialog.lstJoins->viewport(), Qt::RightButton, {}, at);
        for (int wait = 0; wait < 200 && !popped; ++wait) {
            QTest::qWait(10);
        }
        return tools;
    }

    frmAddEditClass logic{context, connection};
    AddEditClassDialog dialog{logic};
};

// Clicks on a column of each table enable "A&dd Relationship", which joins
// them; a click on the relationship's row shows its columns in bold until
// the Tab key leaves the list.
TEST_F(RelationshipDialog, AClickedRelationshipIsBoldUntilTheFocusLeavesTheList) {
    EXPECT_FALSE(dialog.cmdOK->isEnabled());
    Click(dialog.lstParentFields, Row(dialog.lstParentFields, "Code"));
    EXPECT_FALSE(dialog.cmdAddRelationship->isEnabled());
    AddRelationship("Code", "CustCode");
    ASSERT_EQ(dialog.lstJoins->topLevelItemCount(), 1);
    EXPECT_EQ(dialog.lstJoins->topLevelItem(0)->text(0), "Orders.CustCode=Customers.Code");
    EXPECT_TRUE(dialog.cmdOK->isEnabled());

    Click(dialog.lstJoins, dialog.lstJoins->topLevelItem(0));
    EXPECT_EQ(QApplication::focusWidget(), dialog.lstJoins);
    EXPECT_THAT(BoldRows(dialog.lstParentFields), ElementsAre("Code"));
    EXPECT_THAT(BoldRows(dialog.lstFields), ElementsAre("CustCode"));

    QTest::keyClick(dialog.lstJoins, Qt::Key_Tab);

    EXPECT_NE(QApplication::focusWidget(), dialog.lstJoins);
    EXPECT_THAT(BoldRows(dialog.lstParentFields), IsEmpty());
    EXPECT_THAT(BoldRows(dialog.lstFields), IsEmpty());
}

// Clicking into a column list to choose a field clears the bold rows and
// takes the click.
TEST_F(RelationshipDialog, AClickIntoAColumnListClearsTheBoldRowsAndSelectsTheColumn) {
    AddRelationship("Code", "CustCode");
    Click(dialog.lstJoins, dialog.lstJoins->topLevelItem(0));
    ASSERT_THAT(BoldRows(dialog.lstParentFields), ElementsAre("Code"));

    Click(dialog.lstParentFields, Row(dialog.lstParentFields, "Name"));

    EXPECT_THAT(BoldRows(dialog.lstParentFields), IsEmpty());
    EXPECT_THAT(BoldRows(dialog.lstFields), IsEmpty());
    const QList<QTreeWidgetItem*> selected = dialog.lstParentFields->selectedItems();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0]->text(0), "Name");
    EXPECT_TRUE(logic.Controls.lstParentFields.Rows[3].Selected);
    EXPECT_TRUE(dialog.cmdAddRelationship->isEnabled());
}

// The arrow keys move the highlight with the current row.
TEST_F(RelationshipDialog, AKeyThatMovesTheCurrentRowMovesTheHighlight) {
    AddRelationship("CustomerID", "CustomerID");
    AddRelationship("Code", "CustCode");
    Click(dialog.lstJoins, dialog.lstJoins->topLevelItem(0));
    ASSERT_THAT(BoldRows(dialog.lstFields), ElementsAre("CustomerID"));

    QTest::keyClick(dialog.lstJoins, Qt::Key_Down);

    EXPECT_THAT(BoldRows(dialog.lstParentFields), ElementsAre("Code"));
    EXPECT_THAT(BoldRows(dialog.lstFields), ElementsAre("CustCode"));
}

// Another tab takes the focus from the list too; coming back highlights the
// selected relationship again.
TEST_F(RelationshipDialog, AnotherTabClearsTheBoldRowsAndTheTabBringsThemBack) {
    AddRelationship("CustomerID", "CustomerID");
    Click(dialog.lstJoins, dialog.lstJoins->topLevelItem(0));
    ASSERT_THAT(BoldRows(dialog.lstFields), ElementsAre("CustomerID"));

    dialog.tabMain->setCurrentIndex(0);

    EXPECT_EQ(dialog.tabMain->currentIndex(), 0);
    EXPECT_TRUE(dialog.tabMain->widget(0)->isVisible());
    EXPECT_THAT(BoldRows(dialog.lstFields), IsEmpty());

    dialog.tabMain->setCurrentIndex(1);

    EXPECT_EQ(QApplication::focusWidget(), dialog.lstJoins);
    EXPECT_THAT(BoldRows(dialog.lstParentFields), ElementsAre("CustomerID"));
    EXPECT_THAT(BoldRows(dialog.lstFields), ElementsAre("CustomerID"));
}

// The right button on a row offers both tools, on the empty part of the
// list only the reading; the left button opens nothing.
TEST_F(RelationshipDialog, TheRightButtonPopsUpTheRelationshipBand) {
    AddRelationship("CustomerID", "CustomerID");
    const QTreeWidgetItem* row = dialog.lstJoins->topLevelItem(0);
    const QPoint onRow = dialog.lstJoins->visualItemRect(row).center();
    const QPoint belowRows(onRow.x(), dialog.lstJoins->viewport()->height() - 5);

    EXPECT_THAT(RightClickPopup(onRow), ElementsAre("GetNewRelationships", "DeleteRelationship"));
    EXPECT_THAT(BoldRows(dialog.lstFields), ElementsAre("CustomerID"));
    EXPECT_THAT(RightClickPopup(belowRows), ElementsAre("GetNewRelationships"));

    Click(dialog.lstJoins, row);
    QTest::qWait(50);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// A tool chosen from the popup runs: the relationship goes after OK.
TEST_F(RelationshipDialog, AToolOfThePopupRuns) {
    AddRelationship("CustomerID", "CustomerID");
    ui.Answers = {MsgResult::OK};
    QTimer chooser;
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            menu->activateWindow();
            QTest::keyClick(menu, Qt::Key_D);
        }
    });
    chooser.start(10);

    QTest::mouseClick(dialog.lstJoins->viewport(), Qt::RightButton, {},
                      dialog.lstJoins->visualItemRect(dialog.lstJoins->topLevelItem(0)).center());
    for (int wait = 0; wait < 200 && dialog.lstJoins->topLevelItemCount() > 0; ++wait) {
        QTest::qWait(10);
    }

    ASSERT_EQ(ui.Boxes.size(), 1U);
    EXPECT_EQ(ui.Boxes[0].Title, "Confirm Delete Relationship");
    EXPECT_EQ(dialog.lstJoins->topLevelItemCount(), 0);
    EXPECT_EQ(logic.CurrentClass->MOXRelationships()->Count(), 0);
    EXPECT_FALSE(dialog.cmdOK->isEnabled());
}

} // namespace
