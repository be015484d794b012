/*
 * Tests for QtUserInterface. They cover turning pipe-separated filters into Qt filter strings,
 * message boxes with no display or in unattended runs, message text decoding, the open dialog's
 * start folder and file name, menus through a command bar, the hourglass cursor, top-most windows
 * and the loading window. The fixture ties the user interface and the ProgramContext both ways:
 * the context is built on ui, then ui is given the context.
 */
#include "QtUserInterface.h"

#include "CommandBar.h"
#include "CommandLayout.h"
#include "JOVClasses.h"
#include "MOXProject.h"
#include "ScopedVariable.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A filter as caption|pattern pairs, with the Qt filter string it must become.
struct FilterCase {
    const char* Filter;
    const char* Expected;
};

class QtFileFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(QtFileFilterTest, Converts) {
    EXPECT_EQ(QtFileFilter(GetParam().Filter).toStdString(), GetParam().Expected);
}

// "Projects|*.jov|All Files|*.*" becomes two entries joined by ";;", and "*.*" becomes "*".
// Patterns split by ";" are joined with spaces. A caption that already shows its pattern still
// gets the pattern appended. An empty filter stays empty.
INSTANTIATE_TEST_SUITE_P(
    Filters, QtFileFilterTest,
    ::testing::Values(FilterCase{"Project Files (*.jov)|*.jov", "Project Files (*.jov) (*.jov)"},
                      FilterCase{"Projects|*.jov|All Files|*.*", "Projects (*.jov);;All Files (*)"},
                      FilterCase{"Code|*.cls;*.bas", "Code (*.cls *.bas)"}, FilterCase{"", ""}));

struct QtUserInterfaceTest : ::testing::Test {
    QtUserInterface ui;
    ProgramContext context{ui};
    // The context needs ui at construction, so ui only learns of the context afterwards.
    QtUserInterfaceTest() { ui.SetContext(context); }
};

// With no display, the box goes to standard error, prefixed by the application's title since no
// Title is given. DefaultButton 2 on Yes/No/Cancel answers No, so buttons count from one.
TEST_F(QtUserInterfaceTest, WithoutADisplayABoxTakesItsDefaultAnswer) {
    testing::internal::CaptureStderr();
    const MsgResult answer =
        ui.MessageBox({.Text = "Keep?", .Buttons = MsgButtons::YesNoCancel, .DefaultButton = 2});
    EXPECT_EQ(answer, MsgResult::No);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Verimond+ Enterprise Edition +Forms: Keep?\n");
}

// With Unattended and ShowWhenUnattended set, the box is one "Title: Text" line written once, and
// the answer is OK.
TEST_F(QtUserInterfaceTest, AnUnattendedRunsBoxGoesToStandardErrorOnce) {
    context.Unattended = true;
    testing::internal::CaptureStderr();
    const MsgResult answer = context.MessageBox(
        {.Text = "Unable to write.", .Title = "Errors Occurred", .ShowWhenUnattended = true});
    EXPECT_EQ(answer, MsgResult::OK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Errors Occurred: Unable to write.\n");
}

TEST(MessageBoxText, ShowsAPathFromItsOwnBytes) {
    // Path text marked as file-system bytes comes out as their UTF-8 reading.
    EXPECT_EQ(MessageBoxText({.Text = "/tmp/\xd0\x9f\xe2\x82\xac", .TextInFileSystemBytes = true}),
              QString::fromUtf8("/tmp/\xd0\x9f\xe2\x82\xac"));
    // Plain text takes a different conversion from path bytes: the lone byte becomes a multi-byte
    // character instead of being read as UTF-8.
    EXPECT_EQ(MessageBoxText({.Text = "5 \x80"}), QString::fromUtf8("5 \xe2\x82\xac"));
}

// A home without "Documents": the dialog opens in the home with an empty
// file name, and a folder that is gone is no file name either. The dialog
// keeps its own settings in the configuration folder: the test's, not the
// user's.
TEST_F(QtUserInterfaceTest, TheOpenDialogStartsWithAnEmptyFileName) {
    const QTemporaryDir home;
    // The file dialog's settings land inside the temporary folder. ScopedVariable restores the
    // variable when the test ends.
    const ScopedVariable configHome("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit().constData());
    const QByteArray oldHome = qgetenv("HOME");
    // HOME is swapped only around DocumentsFolder, then put back before any dialog opens.
    qputenv("HOME", home.path().toLocal8Bit());
    const std::string documents = ui.DocumentsFolder();
    qputenv("HOME", oldHome);
    // With no "Documents" folder under the home, DocumentsFolder answers the home itself.
    EXPECT_EQ(documents, home.path().toLocal8Bit().toStdString());
    // Two start folders: the home that exists, and a "Documents" folder that does not.
    for (const std::string& folder : {documents, home.path().toStdString() + "/Documents"}) {
        // The marker stays only if no dialog ever showed, so the check below fails then too.
        QString fileName = "(not shown)";
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            auto* box = dialog->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(box, nullptr);
            fileName = box->text();
            dialog->reject();
        });
        // A rejected dialog makes ShowOpen answer false.
        EXPECT_FALSE(ui.ShowOpen({.DialogTitle = "Open Project", .InitDir = folder}));
        EXPECT_EQ(fileName, "") << folder;
    }
}

TEST_F(QtUserInterfaceTest, SetMenusSetsTheMainWindowsCommandBar) {
    // With no command bar set, SetMenus has nothing to act on and must simply return.
    ui.SetMenus(1); // no bar yet: nothing to set
    QWidget owner;
    CommandBar bar(&owner);
    BuildCommandLayout(bar);
    // SetMenus reads the project and classes, so both must exist before the bar is set.
    context.Project = std::make_shared<MOXProject>();
    context.Classes = std::make_shared<JOVClasses>(context);
    ui.SetCommandBar(&bar);
    ui.SetMenus(1);
    // State 1 hides the Edit menu title, and state 2 shows it again.
    EXPECT_FALSE(bar.Tool("MainMenu", "mnuEdit")->isVisible());
    ui.SetMenus(2);
    EXPECT_TRUE(bar.Tool("MainMenu", "mnuEdit")->isVisible());
}

TEST_F(QtUserInterfaceTest, TheHourglassIsOneOverrideCursorUntilTheDefaultPointer) {
    ui.SetMousePointer(MousePointer::Hourglass);
    // A second Hourglass request adds no second override cursor, so one Default is enough to leave
    // none.
    ui.SetMousePointer(MousePointer::Hourglass);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    ui.SetMousePointer(MousePointer::Default);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(QtUserInterfaceTest, TopMostKeepsTheWindowWhereItIsAndShown) {
    QWidget window;
    window.setGeometry(40, 50, 200, 100);
    window.show();
    // Changing window flags hides a Qt widget, so the checks confirm it is still shown and kept
    // its geometry.
    ui.SetWindowTopMost(&window, true);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.geometry(), QRect(40, 50, 200, 100));
    ui.SetWindowTopMost(&window, false);
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.isVisible());
}

TEST_F(QtUserInterfaceTest, TheLoadingWindowIsLoadedWhileShownAndTakesItsText) {
    // Setting the text before the window exists must not load it.
    ui.SetLoadingText("before");
    EXPECT_FALSE(context.Forms.frmLoading);
    ui.ShowLoadingWindow();
    EXPECT_TRUE(context.Forms.frmLoading);
    ASSERT_NE(context.LoadingWindow, nullptr);
    auto* window = static_cast<QWidget*>(context.LoadingWindow);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->objectName(), "frmLoading");
    // Once loaded, new text goes to the window's Label1.
    ui.SetLoadingText("Opening Project...");
    EXPECT_EQ(window->findChild<QLabel*>("Label1")->text(), "Opening Project...");
    // Unloading clears both the loaded flag and the window pointer.
    ui.UnloadLoadingWindow();
    EXPECT_FALSE(context.Forms.frmLoading);
    EXPECT_EQ(context.LoadingWindow, nullptr);
}

} // namespace
