/*
 * Tests the options dialog as reached from the main window: Tools > Options runs through
 * actbar_Click and the fixture's loaded window. Warnings are caught by replacing the window's
 * frmWarning part. The tests then check what OK applies to the preview, the table list, the
 * context and the settings, and what Cancel leaves untouched.
 */
#include "MainWindowFixture.h"
#include "ModalActions.h"
#include "OptionsDialog.h"
#include "TestDatabases.h"
#include "db/Connection.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;

// Reads column 0 of each top-level row, in list order.
std::vector<std::string> Texts(const QTreeWidget* list) {
    std::vector<std::string> texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        texts.push_back(list->topLevelItem(i)->text(0).toStdString());
    }
    return texts;
}

struct OptionsMainWindowTest : MainWindowFixture, ::testing::Test {
    OptionsMainWindowTest() {
        Load();
        // Replacing frmWarning after Load sends each warning, prefixed with its number, into
        // warnings.
        window->Parts.frmWarning = [this](const std::string& text, int number) {
            warnings.push_back(std::to_string(number) + ": " + text);
        };
    }

    // Runs Tools > Options; the action runs on the dialog while it is up.
    void RunOptions(ModalAction<frmOptionsDialog> action) {
        bool stillOpen = false;
        ActOnNextModal<frmOptionsDialog>({std::move(action)}, stillOpen);
        // The handler is given an action whose object name is "Options", which stands in for the
        // toolbar item.
        QAction tool;
        tool.setObjectName("Options");
        window->actbar_Click(&tool);
    }

    std::vector<std::string> warnings;
};

TEST_F(OptionsMainWindowTest, ThePreviewHasItsDesignBackgroundAndFont) {
    EXPECT_EQ(window->lstPreview->palette().color(QPalette::Base), QColor(0xF3, 0xF8, 0xFE));
    EXPECT_EQ(window->lstPreview->font().pointSizeF(), 8.25);
}

TEST_F(OptionsMainWindowTest, OkAppliesEveryOptionToTheWindow) {
    // The AUTOINCREMENT column makes SQLite create sqlite_sequence, a system table that shows in
    // the list only once system tables are turned on.
    TestDatabases::SqliteDatabase database;
    {
        db::Connection connection;
        connection.Open(database.ConnectionString());
        connection.Execute("CREATE TABLE Orders (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT)");
    }
    window->Project->SetConnectionString(database.ConnectionString());
    EXPECT_THAT(Texts(window->lstTables), ElementsAre("Orders"));
    // Stored colours are OLE values, so 65535 is read as yellow (255, 255, 0) on the preview
    // background.
    settings->SetValue("Options", "PreviewBackgroundColor", "65535");
    settings->SetValue("Options", "PreviewPaneCodeTextColor", "255");
    const std::size_t menuStates = ui.MenuStates.size();

    RunOptions([](frmOptionsDialog& form) {
        form.chkShowSystemTables->click();
        form.cmdResetFont->click();
        form.cmdOK->click();
    });

    EXPECT_EQ(window->lstPreview->palette().color(QPalette::Base), QColor(255, 255, 0));
    EXPECT_EQ(window->lstPreview->font().pointSizeF(), 8);
    EXPECT_EQ(context.Colours.PreviewPaneCodeTextColor, 255);
    EXPECT_THAT(Texts(window->lstTables), ElementsAre("Orders", "sqlite_sequence"));
    // The selected node, the project's root, is clicked again.
    EXPECT_THAT(std::vector<int>(ui.MenuStates.begin() + static_cast<long>(menuStates), ui.MenuStates.end()),
                ElementsAre(2));
    EXPECT_THAT(warnings,
                ElementsAre("1: If you changed the Font for the Preview Pane you will need to re-start "
                            "Verimond for the Fonts to take effect."));
    EXPECT_EQ(Setting("Options", "ShowSystemTables"), "1");
    EXPECT_EQ(window->StatusPanel->text(), "");
}

// Cancel after both resets must leave the preview font, write no font size setting (read as
// "(missing)") and raise no warning.
TEST_F(OptionsMainWindowTest, CancelLeavesTheWindowAsItWas) {
    const QFont font = window->lstPreview->font();
    RunOptions([](frmOptionsDialog& form) {
        form.cmdResetFont->click();
        form.ResetColorButtons[0]->click();
        form.cmdCancel->click();
    });
    EXPECT_EQ(window->lstPreview->font(), font);
    EXPECT_EQ(Setting("Options", "PreviewPaneFontSize"), "(missing)");
    EXPECT_TRUE(warnings.empty());
}

} // namespace
