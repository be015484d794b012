/*
 * Drives the Qt logging-table options dialog by queuing actions that run against it while
 * ShowLoggingTable shows it modally. stillOpen records whether the dialog was still up once the
 * actions ran, in which case it is then closed.
 */
#include "LoggingTableDialog.h"
#include "ModalActions.h"
#include "RecordingUserInterface.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Action = ModalAction<frmLoggingTableDialog>;

class LoggingTableDialogTest : public testing::Test {
protected:
    // Shows the dialog with the actions run while it is up; a dialog still
    // open afterwards is closed.
    void Show(std::vector<Action> actions) {
        // The actions are queued first because they attach to the next modal dialog, which the
        // following call opens.
        ActOnNextModal(std::move(actions), stillOpen);
        ShowLoggingTable(context, nullptr, "TransactionAuditTrail", "");
    }

    RecordingUserInterface ui;
    ProgramContext context{ui};
    bool stillOpen = false;
};

TEST_F(LoggingTableDialogTest, ShowsTheDesignedControls) {
    Show({[](frmLoggingTableDialog& form) {
        EXPECT_EQ(form.windowTitle(), "Transaction Logging Table Options");
        EXPECT_EQ(form.cmdCreateNow->text(), "Create Table Now");
        EXPECT_EQ(form.cmdCreateSQL->text(), "Save SQL Script...");
        EXPECT_EQ(form.cmdCancel->text(), "&Close");
        EXPECT_TRUE(
            form.lblWarning->text().endsWith("the Corvellan Merivane will NOT log those transactions."));
        // The warning text is drawn in a dark red.
        EXPECT_EQ(form.lblWarning->palette().color(QPalette::WindowText), QColor(192, 0, 0));
        EXPECT_EQ(form.minimumSize(), form.maximumSize());
        EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        EXPECT_EQ(form.findChild<QPushButton*>("cmdCreateSQL"), form.cmdCreateSQL);
        EXPECT_EQ(form.focusWidget(), form.cmdCreateNow);
    }});
    EXPECT_TRUE(stillOpen);
}

// Each action leaves the dialog open; Esc closes it as "Close" does.
TEST_F(LoggingTableDialogTest, ButtonsActAndEscCloses) {
    // No file choice is queued, so the save dialog opens and is cancelled. Create Now with the
    // empty connection string reports one error naming its routine, and Esc then closes the
    // dialog.
    Show({[](frmLoggingTableDialog& form) { form.cmdCreateSQL->click(); },
          [](frmLoggingTableDialog& form) { form.cmdCreateNow->click(); },
          [](frmLoggingTableDialog& form) { QTest::keyClick(&form, Qt::Key_Escape); }});
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(ui.FileDialogs.size(), 1u);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_NE(ui.Boxes[0].Text.find("Routine: Create Logging Table"), std::string::npos);
}

} // namespace
