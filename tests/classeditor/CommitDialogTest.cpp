#include "AddEditClassDialog.h"
#include "DataSourceConnection.h"
#include "JOVClasses.h"
#include "MOXProject.h"
#include "RecordingUserInterface.h"
#include "quillet/Quillet.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The dialog shown modeless as the active window, a new class without table
// in project "Shop".
class CommitDialog : public testing::Test {
protected:
    CommitDialog() {
        context.Project = std::make_shared<MOXProject>();
        context.Project->VBProjectName = "Shop";
        context.Classes = std::make_shared<JOVClasses>(context);
        EXPECT_TRUE(dialog.Load());
        dialog.show();
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    quillet::Quillet* ClassBox() { return dialog.findChild<quillet::Quillet*>("txtClassName"); }

    RecordingUserInterface ui;
    ProgramContext context{ui};
    DataSourceConnection connection{context};
    frmAddEditClass logic{context, connection};
    AddEditClassDialog dialog{logic};
};

TEST_F(CommitDialog, EnterPressesOkWhichAddsTheClassAndClosesTheDialog) {
    ClassBox()->SetText("Item");
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(context.Classes->Item("Item"), logic.CurrentClass);
}

TEST_F(CommitDialog, ARefusedNameKeepsTheDialogOpen) {
    ClassBox()->SetText("My Item");
    QTest::mouseClick(dialog.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_FALSE(ui.Boxes.empty());
    EXPECT_EQ(ui.Boxes.back().Title, "Invalid Class Name");
    EXPECT_EQ(context.Classes->Count(), 0);
}

// Esc, the close request and the Cancel button all ask; No keeps the dialog.
TEST_F(CommitDialog, EscCloseAndCancelAskAfterAChangeAndNoKeepsTheDialog) {
    ClassBox()->SetText("Item");
    ui.Answers = {MsgResult::No, MsgResult::No, MsgResult::No, MsgResult::Yes};
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    dialog.close();
    EXPECT_TRUE(dialog.isVisible());
    QTest::mouseClick(dialog.findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(ui.Boxes.size(), 4u);
    for (const MessageBoxRequest& box : ui.Boxes) {
        EXPECT_EQ(box.Title, "Discard Changes?");
    }
    EXPECT_EQ(context.Classes->Count(), 0);
}

// A name box takes a character that Windows-1252 lacks, but OK refuses it.
TEST_F(CommitDialog, ATypedCharacterWithoutWindows1252ByteIsRefused) {
    ClassBox()->SetText(QString::fromUtf8("Ite\u03bc"));
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_FALSE(ui.Boxes.empty());
    EXPECT_EQ(ui.Boxes.back().Title, "Invalid Class Name");
}

} // namespace
