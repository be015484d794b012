/*
 * Runs the real class-editor dialog in each of its six form modes and checks that its tab widget
 * only ever shows a visible tab, whether it is reached by Ctrl+Tab and Ctrl+Shift+Tab, set from
 * code, pressed on the tab bar or read through the accessibility interface. For each case the
 * fixture copies the mode, parent name and table onto the logic object, builds a class when
 * editing or moving, then loads, shows and activates the dialog. ExpectAVisibleTabShown is the
 * shared check: the shown index, the logic's Controls.Tab and the current widget must all agree
 * after every step.
 */
#include "AddEditClassDialog.h"
#include "ChildClassDatabase.h"

#include <QAccessible>
#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// How the editor was opened: its mode, the parent named, the table.
struct EditorCase {
    const char* Name;
    int FormMode;
    const char* ParentClassName;
    const char* TableName;
};

// Lets gtest name a failing case by its Name instead of dumping the struct's bytes.
void PrintTo(const EditorCase& editorCase, std::ostream* out) {
    *out << editorCase.Name;
}

// The real dialog in each of its modes, moved through its tabs.
class EditorTabs : public testing::TestWithParam<EditorCase>, protected ChildClassDatabase {
protected:
    void SetUp() override {
        const EditorCase& editorCase = GetParam();
        logic.FormMode = editorCase.FormMode;
        logic.ParentClassName = editorCase.ParentClassName;
        logic.TableName = editorCase.TableName;
        // Mode 0 leaves CurrentClass unset for the logic to create; other modes get a prepared
        // "Order" class, and only mode 1 gives it the parent name, so a move (mode 2) starts from
        // a class with no parent while the logic holds the target parent.
        if (editorCase.FormMode != 0) {
            logic.CurrentClass = std::make_shared<JOVClass>(context);
            logic.CurrentClass->ClassName = "Order";
            logic.CurrentClass->CollectionName = "Orders";
            logic.CurrentClass->TableName = editorCase.TableName;
            logic.CurrentClass->ParentClassName = editorCase.FormMode == 1 ? editorCase.ParentClassName : "";
        }
        // An ASSERT in SetUp stops the test, so no tab check runs on a dialog that failed to load.
        ASSERT_TRUE(dialog.Load());
        dialog.show();
        dialog.activateWindow();
        // The window must be active before the key tests, which send their clicks to
        // QApplication::focusWidget().
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    // The page shown is a visible tab, and the one the logic holds.
    void ExpectAVisibleTabShown(const std::string& after) const {
        const int shown = dialog.tabMain->currentIndex();
        EXPECT_TRUE(dialog.tabMain->isTabVisible(shown)) << after << ": tab " << shown;
        EXPECT_EQ(logic.Controls.Tab, shown) << after;
        EXPECT_EQ(dialog.tabMain->currentWidget(), dialog.tabMain->widget(shown)) << after;
    }

    // Members are built in declaration order, so logic exists before dialog takes a reference to
    // it.
    frmAddEditClass logic{context, connection};
    AddEditClassDialog dialog{logic};
};

// As many presses as there are tabs are made each way, so a bar that wraps brings every visible
// tab up at least once; e.g. five tabs with one hidden give five forward steps over four pages.
TEST_P(EditorTabs, KeysReachEveryVisibleTabAndNoHiddenOne) {
    const int tabs = dialog.tabMain->count();
    std::vector<int> reached;
    for (int step = 0; step < tabs; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        ExpectAVisibleTabShown("Ctrl+Tab " + std::to_string(step));
        reached.push_back(dialog.tabMain->currentIndex());
    }
    for (int step = 0; step < tabs; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                        Qt::ControlModifier | Qt::ShiftModifier);
        ExpectAVisibleTabShown("Ctrl+Shift+Tab " + std::to_string(step));
    }
    // The tabs reached going forward must be exactly the visible ones: a hidden tab reached fails,
    // and so does a visible one never reached.
    for (int tab = 0; tab < tabs; ++tab) {
        const bool reachable = std::find(reached.begin(), reached.end(), tab) != reached.end();
        EXPECT_EQ(reachable, dialog.tabMain->isTabVisible(tab)) << "tab " << tab;
    }
}

TEST_P(EditorTabs, CodeReachesEveryVisibleTabAndNoHiddenOne) {
    for (int tab = 0; tab < dialog.tabMain->count(); ++tab) {
        const int before = dialog.tabMain->currentIndex();
        dialog.tabMain->setCurrentIndex(tab);
        ExpectAVisibleTabShown("tab " + std::to_string(tab) + " set");
        // Setting a hidden index must leave the previous page in place, so the index stays at
        // before instead of moving to tab.
        EXPECT_EQ(dialog.tabMain->currentIndex(), dialog.tabMain->isTabVisible(tab) ? tab : before);
        dialog.tabMain->tabBar()->setCurrentIndex(tab);
        ExpectAVisibleTabShown("tab " + std::to_string(tab) + " pressed");
    }
}

// Assistive tools learn of the tabs what the screen shows: a hidden tab
// (the relationship tab of a root class, the member tabs of a move) is not
// announced as a showing page tab.
TEST_P(EditorTabs, AssistiveToolsSeeTheVisibleTabsOnly) {
    // The tab bar's accessible interface lists one child per tab, indexed like the tabs
    // themselves.
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(dialog.tabMain->tabBar());
    ASSERT_NE(bar, nullptr);
    for (int tab = 0; tab < dialog.tabMain->count(); ++tab) {
        QAccessibleInterface* announced = bar->child(tab);
        ASSERT_NE(announced, nullptr) << "tab " << tab;
        EXPECT_EQ(announced->role(), QAccessible::PageTab);
        // remove('&') drops the mnemonic marker, so a caption "&Methods" is expected to be
        // announced as "Methods".
        EXPECT_EQ(announced->text(QAccessible::Name), dialog.tabMain->tabText(tab).remove('&'));
        EXPECT_EQ(announced->state().invisible, !dialog.tabMain->isTabVisible(tab)) << "tab " << tab;
        // A hidden tab must be both flagged invisible and have an empty rectangle; a visible one
        // neither.
        EXPECT_EQ(announced->rect().isEmpty(), !dialog.tabMain->isTabVisible(tab)) << "tab " << tab;
    }
}

// AddWithoutTable passes NotApplicable as the parent and an empty table.
INSTANTIATE_TEST_SUITE_P(EveryMode, EditorTabs,
                         testing::Values(EditorCase{"AddAtTheRoot", 0, "", "Orders"},
                                         EditorCase{"AddBelowAParent", 0, "Customer", "Orders"},
                                         EditorCase{"AddWithoutTable", 0, frmAddEditClass::NotApplicable, ""},
                                         EditorCase{"EditAtTheRoot", 1, "", "Orders"},
                                         EditorCase{"EditBelowAParent", 1, "Customer", "Orders"},
                                         EditorCase{"MoveBelowAParent", 2, "Customer", "Orders"}),
                         [](const testing::TestParamInfo<EditorCase>& info) {
                             // Names the instances after Name, which gtest requires to be letters,
                             // digits or underscores.
                             return std::string(info.param.Name);
                         });

} // namespace
