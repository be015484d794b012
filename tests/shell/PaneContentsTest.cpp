/*
 * Tests what the preview list and the navigator combo do on the main window: copying selected
 * lines, zooming them in a modal dialog, selecting the line the navigator names, opening windows
 * from commands and toggling panes. Each fixture test loads the window first, and FillPreview puts
 * known lines where the preview's own content would be. Any call that would block in a modal or
 * popup loop gets OnNextModal or a zero-delay timer queued before it, so the test can inspect and
 * close that window.
 */
#include "CommandBar.h"
#include "MainWindowFixture.h"
#include "NextModal.h"
#include "PaneSplitter.h"
#include "frmZoom.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// In place of what the preview shows of the selected node.
void FillPreview(QTreeWidget* list, const QStringList& lines) {
    // Cleared first, so a second fill replaces the lines rather than appending to them.
    list->clear();
    for (const QString& line : lines) {
        list->addTopLevelItem(new QTreeWidgetItem(QStringList{line}));
    }
}

struct PaneContentsTest : MainWindowFixture, ::testing::Test {
    QTreeWidget* Preview() { return window->lstPreview; }
    // Collects the row indices of selected top-level items in ascending order, so a test can
    // compare them with an exact list.
    std::vector<int> SelectedRows() {
        std::vector<int> rows;
        for (int i = 0; i < Preview()->topLevelItemCount(); ++i) {
            if (Preview()->topLevelItem(i)->isSelected()) {
                rows.push_back(i);
            }
        }
        return rows;
    }
    // The window in front, so that the focus can move within it.
    void Activate() {
        // The splash window is deleted and events are processed before focus is checked, so the
        // activation has taken effect.
        delete static_cast<QWidget*>(context.SplashWindow);
        window->activateWindow();
        QApplication::processEvents();
    }
    // Appends the item and makes it current before calling the click handler directly, so the
    // handler sees it as the chosen entry whatever the combo held before.
    void Navigate(const QString& item) {
        window->cmbNavigate->addItem(item);
        window->cmbNavigate->setCurrentIndex(window->cmbNavigate->count() - 1);
        window->cmbNavigate_Click();
    }
};

// Rows are joined in list order, not in the order they were selected. Row 2 is selected before row
// 0, yet the text starts with l1, and every line ends with CR LF, the last one too. An empty list
// or a list without a selection gives an empty string.
TEST(SelectedPreviewTextTest, SelectedLinesInListOrderEachWithCrLf) {
    QTreeWidget list;
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(SelectedPreviewText(&list), "");
    FillPreview(&list, {"l1", "l2", "l3"});
    EXPECT_EQ(SelectedPreviewText(&list), "");
    list.topLevelItem(2)->setSelected(true);
    list.topLevelItem(0)->setSelected(true);
    EXPECT_EQ(SelectedPreviewText(&list), "l1\r\nl3\r\n");
}

TEST_F(PaneContentsTest, ADoubleClickZoomsTheSelectedLinesAndEditsStayInTheZoom) {
    Load();
    FillPreview(Preview(), {"l1", "l2", "l3"});
    Preview()->topLevelItem(0)->setSelected(true);
    Preview()->topLevelItem(2)->setSelected(true);
    QString shown;
    // The check is queued first because lstPreview_DblClick blocks in the zoom dialog until the
    // queued callback closes it.
    OnNextModal([&](QWidget* dialog) {
        auto* text = dialog->findChild<QPlainTextEdit*>("txtZoom");
        shown = text->toPlainText();
        EXPECT_EQ(dialog->windowTitle(), "Preview Window Zoom");
        text->setPlainText("changed");
    });
    window->lstPreview_DblClick();
    // The dialog shows plain newlines where SelectedPreviewText gives CR LF, and editing the
    // dialog leaves the list's row 0 unchanged.
    EXPECT_EQ(shown, "l1\nl3\n");
    EXPECT_EQ(Preview()->topLevelItem(0)->text(0), "l1");
}

TEST_F(PaneContentsTest, ADoubleClickWithoutSelectionDoesNothing) {
    Load();
    // A guard timer is used instead of OnNextModal, because OnNextModal fails the test when no
    // dialog shows, and here none may show.
    QTimer guard;
    guard.setSingleShot(true);
    bool opened = false;
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            opened = true;
            dialog->close();
        }
    });
    guard.start(0);
    window->lstPreview_DblClick();
    QApplication::processEvents();
    EXPECT_FALSE(opened);
}

TEST_F(PaneContentsTest, TheNavigatorSelectsTheMatchingLine) {
    Load();
    // Public Sub Clear() appears at rows 1 and 3. Only the first match, row 1, is expected to be
    // selected, and the earlier selection of row 0 is dropped.
    FillPreview(Preview(), {"Option Explicit", "Public Sub Clear()", "End Sub", "Public Sub Clear()"});
    Preview()->topLevelItem(0)->setSelected(true);
    Activate();
    Navigate("Public Sub Clear()");
    EXPECT_EQ(SelectedRows(), std::vector<int>{1});
    EXPECT_EQ(QApplication::focusWidget(), Preview());
}

TEST_F(PaneContentsTest, ANavigatorItemWithoutALineLeavesNothingSelected) {
    Load();
    FillPreview(Preview(), {"Option Explicit", "End Sub"});
    Preview()->topLevelItem(1)->setSelected(true);
    Activate();
    window->treMain->setFocus();
    // The lower-case item matches no line, so matching is case-sensitive. The old selection is
    // still cleared, and focus still moves from the tree to the preview.
    Navigate("public sub clear()");
    EXPECT_TRUE(SelectedRows().empty());
    EXPECT_EQ(QApplication::focusWidget(), Preview());
}

// Band and Tool name the command bar entry to click. Window is the object name of the dialog that
// entry is expected to open.
struct CommandCase {
    const char* Band;
    const char* Tool;
    const char* Window;
};

class WindowCommandTest : public PaneContentsTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(WindowCommandTest, TheCommandOpensItsWindow) {
    Load();
    FillPreview(Preview(), {"l1"});
    Preview()->topLevelItem(0)->setSelected(true);
    std::string shown;
    OnNextModal([&](QWidget* dialog) { shown = dialog->objectName().toStdString(); });
    // A line is selected first so the zoom case has text to show. No message box and no status
    // text may appear.
    window->actbar_Click(window->actBar->Tool(GetParam().Band, GetParam().Tool));
    EXPECT_EQ(shown, GetParam().Window);
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_EQ(window->StatusPanel->text(), "");
}

INSTANTIATE_TEST_SUITE_P(Commands, WindowCommandTest,
                         ::testing::Values(CommandCase{"ctxPreview", "Zoom", "frmZoom"},
                                           CommandCase{"popHelp", "ReportABug", "frmBug"},
                                           CommandCase{"popHelp", "About", "frmAbout"}));

// Hiding the preview removes its pane, unchecks its tool and disables the navigator tool. The
// second click restores both the pane and the check.
TEST_F(PaneContentsTest, TheViewCommandsToggleThePanes) {
    Load();
    QAction* preview = window->actBar->Tool("popView", "ViewPreviewPane");
    window->actbar_Click(preview);
    EXPECT_EQ(window->Splitter->FindPane("Preview"), nullptr);
    EXPECT_FALSE(preview->isChecked());
    EXPECT_FALSE(window->actBar->Tool("popView", "ViewNavigator")->isEnabled());
    window->actbar_Click(preview);
    EXPECT_NE(window->Splitter->FindPane("Preview"), nullptr);
    EXPECT_TRUE(preview->isChecked());
    EXPECT_TRUE(ui.Boxes.empty());
}

// Only a release is sent, straight to the viewport, so the popup has to open on the release alone.
// The queued timer closes the menu, so the test is not left inside its loop.
TEST_F(PaneContentsTest, TheRightButtonShowsThePreviewPopup) {
    Load();
    std::string popup;
    QTimer::singleShot(0, [&] {
        if (QWidget* menu = QApplication::activePopupWidget()) {
            popup = menu->objectName().toStdString();
            menu->close();
        }
    });
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::RightButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Preview()->viewport(), &release);
    EXPECT_EQ(popup, "ctxPreview");
}

} // namespace
