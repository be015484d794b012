/*
 * Tests the options dialog on its own, shown modally over OptionsParts: a settings store in a
 * temporary folder, scripted colour and font pickers, and a recorded main window. Show queues the
 * test's actions with ActOnNextModal and then builds and shows frmOptions, so the actions run
 * inside the modal loop. stillOpen then tells whether the actions themselves closed the dialog.
 */
#include "OptionsDialog.h"
#include "ModalActions.h"
#include "OptionsDoubles.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using OptionsAction = ModalAction<frmOptionsDialog>;

class OptionsDialogTest : public testing::Test, protected OptionsParts {
protected:
    // Shows the dialog with the actions run while it is up; a dialog still
    // open afterwards is cancelled.
    void Show(std::vector<OptionsAction> actions) {
        // The actions must be queued before Show, because the zero-delay timer only fires once
        // Show's modal loop is running.
        ActOnNextModal(std::move(actions), stillOpen);
        frmOptions(context, settings, mainWindow.Window(context), pickers, OptionsDialogLoader(nullptr))
            .Show();
    }

    static QColor SwatchColour(const QFrame* swatch) { return swatch->palette().color(QPalette::Window); }

    bool stillOpen = false;
};

// Each swatch and its two buttons are found by the names in ColourRows, so that table and the form
// have to agree row by row.
TEST_F(OptionsDialogTest, ShowsTheDesignedControls) {
    mainWindow.Font = {.Name = "DejaVu Sans Mono", .Size = 11, .Bold = true, .Italic = false};
    Show({[](frmOptionsDialog& form) {
        EXPECT_EQ(form.windowTitle(), "Options");
        EXPECT_EQ(form.tabMain->currentIndex(), 0);
        EXPECT_EQ(form.tabMain->tabText(0), "General");
        EXPECT_EQ(form.tabMain->tabText(1), "Preview Pane");
        EXPECT_TRUE(form.cmdOK->isDefault());
        EXPECT_EQ(form.cmdOK->text(), "&Ok");
        EXPECT_EQ(form.cmdCancel->text(), "&Cancel");
        EXPECT_EQ(form.minimumSize(), form.maximumSize());
        EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        EXPECT_EQ(form.chkShowSystemTables->text(), "Show System Tables in DataSource Table List");
        EXPECT_EQ(form.chkDontShowStartup->text(), "Don't show startup dialog");
        EXPECT_EQ(form.cmdResetMessages->text(), "Reset Popup Help Messages");
        for (std::size_t row = 0; row < ColourRowCount; ++row) {
            const ColourRow& design = ColourRows[row];
            EXPECT_EQ(form.findChild<QFrame*>(QString::fromLatin1(design.Swatch)), form.Swatches[row]);
            EXPECT_EQ(form.findChild<QPushButton*>(QString::fromLatin1(design.SetButton))->text(),
                      "Set Color...");
            EXPECT_EQ(form.findChild<QPushButton*>(QString::fromLatin1(design.ResetButton))->text(), "Reset");
        }
        EXPECT_EQ(SwatchColour(form.Swatches[0]), QColor(0xF3, 0xF8, 0xFE));
        EXPECT_EQ(SwatchColour(form.Swatches[2]), QColor(0, 0, 255));
        EXPECT_EQ(form.lblFontName->text(), "DejaVu Sans Mono");
        EXPECT_EQ(form.lblFontName->font().pointSizeF(), 11);
        EXPECT_TRUE(form.lblFontName->font().bold());
    }});
    EXPECT_TRUE(stillOpen);
}

// The picker queues answer one colour and one font; OLE colour 255 shows as red on swatch 1. After
// Cancel, no settings write, no main window call and no change to the context's code colour may
// remain.
TEST_F(OptionsDialogTest, CancelAfterChangesWritesAndAppliesNothing) {
    pickers.Colours = {255};
    pickers.Fonts = {PreviewFont{.Name = "Courier", .Size = 14}};
    Show({[](frmOptionsDialog& form) {
              form.chkShowSystemTables->click();
              form.SetColorButtons[1]->click();
              form.cmdSetFont->click();
              form.ResetColorButtons[0]->click();
              EXPECT_EQ(SwatchColour(form.Swatches[1]), QColor(255, 0, 0));
              EXPECT_EQ(form.lblFontName->text(), "Courier");
          },
          [](frmOptionsDialog& form) { form.cmdCancel->click(); }});
    EXPECT_FALSE(stillOpen);
    EXPECT_TRUE(settings.Writes.empty());
    EXPECT_TRUE(mainWindow.Calls.empty());
    EXPECT_EQ(context.Colours.PreviewPaneCodeTextColor, 0);
}

// Resetting the popup messages writes at once, so the write stays even though the helper then
// cancels the still-open dialog.
TEST_F(OptionsDialogTest, ResetMessagesSurvivesCancel) {
    settings.SetValue("Help", "warnLoggingTable", "1");
    Show({[](frmOptionsDialog& form) { form.cmdResetMessages->click(); }});
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(settings.Value("Help", "warnLoggingTable"), "0");
    ASSERT_EQ(mainWindow.Calls.size(), 1u);
    EXPECT_TRUE(mainWindow.Calls[0].starts_with("DisplayWarning 3: "));
}

// The five main window calls are counted but not named here.
TEST_F(OptionsDialogTest, OkStoresTheBoxesAndCloses) {
    Show({[](frmOptionsDialog& form) {
        form.chkDontShowStartup->click();
        form.cmdOK->click();
    }});
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(settings.Value("Options", "DontShowStartupDialog"), "1");
    EXPECT_EQ(settings.Value("Options", "ShowSystemTables"), "0");
    EXPECT_EQ(mainWindow.Calls.size(), 5u);
}

} // namespace
