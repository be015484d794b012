/*
 * Tests of frmWarning, which shows a help message through a form made by a factory and, when its
 * box is ticked, stores "1" under the message's name in the Help section of the settings. Most
 * tests give it TickingForm, which records each shown text and ticks or not as told; the last two
 * use the real dialog and drive it with Qt events from a zero-delay timer, which runs once the
 * dialog's modal loop has started. Numbers 0, 1, 2 and 5 have settings names; 3, the reset
 * message, always shows with its box disabled, and 4 is unknown.
 */
#include "QtSettingsStore.h"
#include "SettingsLayout.h"
#include "TempFolder.h"
#include "WarningDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The datasource drag message, shown with number 2.
constexpr char DragText[] =
    "You can drag tables from the Datasource Tables pane and drop them onto your Project "
    "Tree. The cursor will change and the tree node will become highlighted when you drag "
    "over a valid drop location.";

// What the person does with each help message that shows: tick the box or not.
class TickingForm : public WarningForm {
public:
    // shown must outlive the form, as only its address is kept.
    TickingForm(std::vector<std::string>& shown, bool tick) : shown_(&shown), tick_(tick) {}
    bool ShowModal(const std::string& WarningText, bool DoNotShowEnabled) override {
        shown_->push_back(WarningText);
        // The tick counts only when the box is enabled, so a message shown with a disabled box
        // never stores anything.
        return tick_ && DoNotShowEnabled;
    }

private:
    std::vector<std::string>* shown_;
    bool tick_;
};

class frmWarningTest : public testing::Test {
protected:
    // Each display gets a new form from the factory, all recording into the same vector.
    frmWarning Warning(bool tick) {
        return frmWarning(store, [this, tick] { return std::make_unique<TickingForm>(shown, tick); });
    }

    // Gives "(none)" when the Help section holds no value under that name.
    std::string Help(const std::string& name) const { return store.Value("Help", name).value_or("(none)"); }

    TempFolder folder;
    QtSettingsStore store{folder.Path()};
    std::vector<std::string> shown;
};

// The call that stores the tick still leaves DoNotLoad false; the next call with number 2 shows
// nothing and sets it, while number 5 still shows.
TEST_F(frmWarningTest, ATickedBoxSwitchesOffThatNumberOnly) {
    frmWarning warning = Warning(true);
    warning.DisplayWarning("two", 2);
    EXPECT_FALSE(warning.DoNotLoad);
    EXPECT_EQ(Help("warnOpenDatasource"), "1");
    warning.DisplayWarning("two again", 2);
    EXPECT_TRUE(warning.DoNotLoad);
    warning.DisplayWarning("five", 5);
    EXPECT_FALSE(warning.DoNotLoad);
    EXPECT_EQ(shown, (std::vector<std::string>{"two", "five"}));
    EXPECT_EQ(Help("warnLoggingTable"), "1");
}

// Each known number stores its tick under its own settings name.
TEST_F(frmWarningTest, NumbersAndTheirSettingsValues) {
    const std::pair<long, const char*> numbers[] = {{0, "warnDataTypeRegulation"},
                                                    {1, "warnPreviewPaneFontChange"},
                                                    {2, "warnOpenDatasource"},
                                                    {5, "warnLoggingTable"}};
    frmWarning warning = Warning(true);
    for (const auto& [number, name] : numbers) {
        warning.DisplayWarning("text", number);
        EXPECT_EQ(Help(name), "1") << number;
    }
}

// Number 3 shows every time, even with the box ticked, and stores no Help value.
TEST_F(frmWarningTest, TheResetMessageAlwaysShows) {
    frmWarning warning = Warning(true);
    warning.DisplayWarning("reset", 3);
    warning.DisplayWarning("reset", 3);
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(Help("warnHelpMessages"), "(none)");
}

// Only the exact value "1" switches a message off; blanks around it or other words still show it,
// and showing it unticked leaves the stored value as it was.
TEST_F(frmWarningTest, OnlyExactlyOneSwitchesAMessageOff) {
    frmWarning warning = Warning(false);
    for (const char* value : {"0", "", "1 ", " 1", "true"}) {
        SettingsLayout::Write(store, SettingsLayout::Help::warnOpenDatasource, value);
        warning.DisplayWarning(DragText, 2);
        EXPECT_FALSE(warning.DoNotLoad) << "'" << value << "'";
    }
    EXPECT_EQ(shown.size(), 5u);
    EXPECT_EQ(Help("warnOpenDatasource"), "true");
}

// An unknown number still shows, but nothing is stored anywhere in the Help section.
TEST_F(frmWarningTest, AnUnknownNumberShowsAndStoresNothing) {
    frmWarning warning = Warning(true);
    warning.DisplayWarning("four", 4);
    warning.DisplayWarning("four", 4);
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_TRUE(store.AllValues("Help").empty());
}

// The dialog: its controls, the box ticked with the mouse and OK.
TEST_F(frmWarningTest, TheDialogShowsTheTextAndTellsTheTick) {
    // The real dialog; the timer's function runs inside the modal loop, where the dialog is the
    // active modal widget. A mouse click ticks the box and Return presses the default OK button.
    frmWarning warning(store, WarningDialogLoader(nullptr));
    QTimer::singleShot(0, [] {
        auto* form = dynamic_cast<frmWarningDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), "Verimond Information");
        EXPECT_EQ(form->lblMessage->toPlainText(), DragText);
        EXPECT_TRUE(form->lblMessage->isReadOnly());
        EXPECT_FALSE(form->Image1->pixmap().isNull());
        EXPECT_EQ(form->chkDoNotShow->text(), "Do Not Show This Message Again");
        EXPECT_TRUE(form->chkDoNotShow->isEnabled());
        EXPECT_FALSE(form->chkDoNotShow->isChecked());
        EXPECT_TRUE(form->cmdOK->isDefault());
        EXPECT_EQ(form->cmdOK->text(), "&Ok");
        QTest::mouseClick(form->chkDoNotShow, Qt::LeftButton);
        QTest::keyClick(form, Qt::Key_Return);
    });
    warning.DisplayWarning(DragText, 2);
    EXPECT_EQ(Help("warnOpenDatasource"), "1");
}

TEST_F(frmWarningTest, TheResetMessagesBoxIsDisabled) {
    // With the reset number the box is disabled; clicking OK ends the modal loop so DisplayWarning
    // returns.
    frmWarning warning(store, WarningDialogLoader(nullptr));
    bool enabled = true;
    QTimer::singleShot(0, [&enabled] {
        auto* form = dynamic_cast<frmWarningDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        enabled = form->chkDoNotShow->isEnabled();
        form->cmdOK->click();
    });
    warning.DisplayWarning("reset", 3);
    EXPECT_FALSE(enabled);
}

} // namespace
