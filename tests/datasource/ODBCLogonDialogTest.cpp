/*
 * Drives the ODBC logon dialog through a real Qt event loop in project mode, against a SQLite
 * fixture file. Show queues a zero-delay timer and then calls logon.Show(), so the test actions
 * run once the modal dialog is up, found through QApplication::activeModalWidget. The fixture then
 * records whether the dialog is still visible and cancels it if so, which lets Show return. Each
 * test checks controls inside its actions and, after Show returns, the project's connection
 * string, the shared connection, and the boxes and file dialogs that ui recorded.
 */
#include "ODBCLogonDialog.h"
#include "OdbcIni.h"
#include "ProgramParts.h"
#include "TestDatabases.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using Action = std::function<void(frmODBCLogonDialog&)>;

class ODBCLogonDialogTest : public testing::Test, protected ProgramParts {
protected:
    // Shows the dialog in project mode; the actions run while it is up, and a
    // dialog still open afterwards is cancelled.
    void Show(std::vector<Action> actions, int formMode = 0) {
        // Built from the fixture file's path and kept in scope until the modal Show below returns.
        OdbcIni ini(OdbcIniText::Mixed(database.File().string()));
        frmODBCLogon logon(context, connection, ODBCLogonDialogLoader(nullptr));
        logon.Project = project.get();
        logon.FormMode = formMode;
        // A zero-delay timer fires only when the event loop runs, which happens inside the modal
        // Show. The lambda's reference captures rely on Show not returning before the dialog
        // closes.
        QTimer::singleShot(0, [&] {
            auto* form = dynamic_cast<frmODBCLogonDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            for (const Action& action : actions) {
                action(*form);
            }
            // Read before cancelling, so stillOpen tells whether an action, such as OK or Escape,
            // had already closed the dialog.
            stillOpen = form->isVisible();
            if (stillOpen) {
                // Cancelling ends the modal loop so that logon.Show() returns.
                form->cmdCancel->click();
            }
        });
        logon.Show();
    }

    static void Choose(QComboBox* combo, const QString& text) {
        // findText gives -1 for text that is not in the list, and index -1 clears the selection
        // instead of failing.
        combo->setCurrentIndex(combo->findText(text));
    }

    TestDatabases::SqliteDatabase database;
    std::shared_ptr<MOXProject> project = std::make_shared<MOXProject>();
    bool stillOpen = false;
};

TEST_F(ODBCLogonDialogTest, OpensOnTheJetPageWithTheDesignedControls) {
    // In form mode 0 the dialog opens on the Jet page, index 1, with pages 0 and 2 hidden. The
    // indexed control arrays match object names that carry an _index suffix. The DSN combo shows
    // Orders from the ini text and cannot be edited.
    Show({[](frmODBCLogonDialog& form) {
        EXPECT_EQ(form.windowTitle(), "Connect to Datasource");
        EXPECT_EQ(form.cmbProviders->currentText(), "Microsoft OLE DB Provider for Microsoft Jet (4.0)");
        EXPECT_EQ(form.cmbProviders->count(), 3);
        EXPECT_EQ(form.tabMain->currentIndex(), 1);
        EXPECT_FALSE(form.tabMain->isTabVisible(0));
        EXPECT_TRUE(form.tabMain->isTabVisible(1));
        EXPECT_FALSE(form.tabMain->isTabVisible(2));
        EXPECT_EQ(form.tabMain->tabText(1), "OLE DB Provider for Microsoft Jet");
        EXPECT_TRUE(form.cmdOK->isDefault());
        EXPECT_EQ(form.cmdOK->text(), "&Ok");
        EXPECT_EQ(form.cmdCancel->text(), "&Cancel");
        EXPECT_TRUE(form.cmdBrowse[1]->isVisible());
        EXPECT_EQ(form.fraLogin[2]->title(), "Login Information (Optional):");
        EXPECT_EQ(form.lblTrusted->text(), "Leave Blank for Trusted Connection");
        EXPECT_EQ(form.findChild<QLineEdit*>("txtUID_1"), form.txtUID[1]);
        EXPECT_EQ(form.findChild<QLineEdit*>("txtDBPassword_0"), form.txtDBPassword[0]);
        for (QLineEdit* box :
             {form.txtPWD[0], form.txtPWD[1], form.txtPWD[2], form.txtDBPassword[0], form.txtDBPassword[1]}) {
            EXPECT_EQ(box->echoMode(), QLineEdit::Password) << box->objectName().toStdString();
        }
        EXPECT_EQ(form.cmbDSN[0]->currentText(), "Orders");
        EXPECT_FALSE(form.cmbDSN[0]->isEditable());
        EXPECT_FALSE(form.cmbDSN[0]->itemIcon(0).isNull());
    }});
    // No action closes the dialog, so the fixture cancels it.
    EXPECT_TRUE(stillOpen);
}

TEST_F(ODBCLogonDialogTest, ChoosingOdbcAndDsnLessShowsTheDriverListAndBrowse) {
    // Choosing the ODBC provider switches to page 0 and enables only the first connect frame. The
    // Ledger DSN hides Browse and enables Server. DSN-less mode swaps the DSN combo for the driver
    // list, shows Browse and disables Server.
    Show({[](frmODBCLogonDialog& form) {
        Choose(form.cmbProviders, "Microsoft OLE DB Provider for ODBC");
        EXPECT_EQ(form.tabMain->currentIndex(), 0);
        EXPECT_TRUE(form.tabMain->isTabVisible(0));
        EXPECT_FALSE(form.tabMain->isTabVisible(1));
        EXPECT_TRUE(form.fraConnect[0]->isEnabled());
        EXPECT_FALSE(form.fraConnect[1]->isEnabled());
        Choose(form.cmbDSN[0], "Ledger");
        EXPECT_FALSE(form.cmdBrowse[0]->isVisible());
        EXPECT_TRUE(form.txtServer[0]->isEnabled());
        QTest::mouseClick(form.optDSNLess[0], Qt::LeftButton);
        EXPECT_TRUE(form.cmbDrivers[0]->isVisible());
        EXPECT_FALSE(form.cmbDSN[0]->isVisible());
        EXPECT_EQ(form.cmbDrivers[0]->currentText(), "SQLite3 ODBC Driver (*.db)");
        EXPECT_TRUE(form.cmdBrowse[0]->isVisible());
        EXPECT_FALSE(form.txtServer[0]->isEnabled());
    }});
}

// Assistive tools and code choose an option without a click.
TEST_F(ODBCLogonDialogTest, AnOptionChosenWithoutAClickCounts) {
    Show({[](frmODBCLogonDialog& form) {
        Choose(form.cmbProviders, "Microsoft OLE DB Provider for ODBC");
        form.optDSNLess[0]->setChecked(true);
        EXPECT_TRUE(form.cmbDrivers[0]->isVisible());
        EXPECT_FALSE(form.cmbDSN[0]->isVisible());
        form.optUseDSN[0]->setChecked(true);
        EXPECT_TRUE(form.cmbDSN[0]->isVisible());
    }});
}

TEST_F(ODBCLogonDialogTest, TheProviderNamesShowWhole) {
    Show({[](frmODBCLogonDialog& form) {
        // Lets pending layout run before widths are measured, so each provider's text is compared
        // with the combo's final width.
        QApplication::processEvents();
        const QFontMetrics metrics(form.cmbProviders->font());
        for (int i = 0; i < form.cmbProviders->count(); ++i) {
            EXPECT_GE(form.cmbProviders->width(), form.cmbProviders->sizeHint().width());
            EXPECT_GT(form.cmbProviders->width(), metrics.horizontalAdvance(form.cmbProviders->itemText(i)));
        }
    }});
}

TEST_F(ODBCLogonDialogTest, BrowsePutsTheFileIntoTheDatabaseBox) {
    // The queued choice answers the Browse click. Its full path goes into the database box, which
    // then takes focus, and one file dialog is recorded.
    ui.FileChoices.push_back(FileDialogChoice{.FileName = "/data/orders.db", .FileTitle = "orders.db"});
    Show({[](frmODBCLogonDialog& form) {
        form.cmdBrowse[1]->click();
        EXPECT_EQ(form.txtDatabase[1]->text(), "/data/orders.db");
        EXPECT_EQ(form.focusWidget(), form.txtDatabase[1]);
    }});
    ASSERT_EQ(ui.FileDialogs.size(), 1u);
}

TEST_F(ODBCLogonDialogTest, BoxesButTheDatabasePasswordsSelectTheirTextOnFocus) {
    Show({[](frmODBCLogonDialog& form) {
        form.activateWindow();
        // Focus events reach only an active window, so the selection checks wait for activation
        // first. qWaitFor polls until the user box has selected all of its text.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        form.txtUID[1]->setText("ann");
        form.txtDBPassword[0]->setText("secret");
        form.txtUID[1]->setFocus();
        EXPECT_TRUE(QTest::qWaitFor([&form] { return form.txtUID[1]->selectedText() == "ann"; }));
        form.txtDBPassword[0]->setFocus();
        form.txtDBPassword[0]->deselect();
        // After 50 ms the database password box must still have focus and no selection, so nothing
        // reselects its text on focus.
        QTest::qWait(50);
        EXPECT_TRUE(form.txtDBPassword[0]->hasFocus());
        EXPECT_FALSE(form.txtDBPassword[0]->hasSelectedText());
    }});
}

TEST_F(ODBCLogonDialogTest, OkOnASqliteFileClosesTheDialogAndSetsTheProject) {
    // OK with the file's path closes the dialog, writes a Jet connection string with that path and
    // the Admin user into the project, and opens the shared connection.
    Show({[this](frmODBCLogonDialog& form) {
        form.txtDatabase[1]->setText(QString::fromStdString(database.File().string()));
        form.cmdOK->click();
    }});
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(project->ConnectionString(), "PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=" +
                                               database.File().string() + ";USER ID=Admin;PASSWORD=;");
    EXPECT_TRUE(connection.Connection().IsOpen());
}

TEST_F(ODBCLogonDialogTest, AFailedOkKeepsTheDialogOpenWithItsInput) {
    // A path that does not exist makes the connect fail. One box is shown, the dialog stays open
    // and keeps the typed user, and the project's string stays empty.
    Show({[this](frmODBCLogonDialog& form) {
        form.txtDatabase[1]->setText(QString::fromStdString(database.File().string() + ".missing"));
        form.txtUID[1]->setText("ann");
        form.cmdOK->click();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.txtUID[1]->text(), "ann");
    }});
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(project->ConnectionString(), "");
}

TEST_F(ODBCLogonDialogTest, EscapeChangesNothing) {
    // Escape acts as Cancel: the dialog closes, the project's string is unchanged and the project
    // is not marked modified.
    Show({[this](frmODBCLogonDialog& form) {
        form.txtDatabase[1]->setText(QString::fromStdString(database.File().string()));
        QTest::keyClick(&form, Qt::Key_Escape);
    }});
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(project->ConnectionString(), "");
    EXPECT_FALSE(project->Modified());
}

TEST_F(ODBCLogonDialogTest, EditShowsTheStringInTheControls) {
    // In form mode 1 the dialog reads the project's string back into its controls. The SQLOLEDB
    // provider selects page 2 in DSN mode with its DSN, user and catalogue filled, Data Source
    // goes into txtServer[1], and Browse stays hidden.
    project->SetConnectionString(
        "PROVIDER=SQLOLEDB;DSN=Sales;UID=sa;PWD=;Data Source=db1;Initial Catalog=Shop;");
    Show({[](frmODBCLogonDialog& form) {
             EXPECT_EQ(form.tabMain->currentIndex(), 2);
             EXPECT_TRUE(form.optUseDSN[2]->isChecked());
             EXPECT_EQ(form.cmbDSN[2]->currentText(), "Sales");
             EXPECT_EQ(form.txtUID[2]->text(), "sa");
             EXPECT_EQ(form.txtServer[1]->text(), "db1");
             EXPECT_EQ(form.txtDatabase[2]->text(), "Shop");
             EXPECT_FALSE(form.cmdBrowse[2]->isVisible());
         }},
         1);
}

} // namespace
