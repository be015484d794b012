/*
 * Runs the Qt project properties dialog over its form logic. It checks layout, control wiring,
 * focus help, key filtering, the logging-table and connection buttons, and how OK and Esc reach
 * the project. Shown loads the form with a chosen product title, attaches the dialog and waits
 * until the window is active, since several checks rely on focus. Most tests use the fixture's
 * doubles for services; two build a real frmProjectProperties and drive its modal dialog from
 * timers, because Show blocks until the dialog closes. Widgets are found by their logic names, so
 * a name mismatch fails through Find or MissingControls.
 */
#include "ProjectPropertiesDialog.h"
#include "ControlRenderer.h"
#include "DataSourceConnection.h"
#include "OleColor.h"
#include "PropertiesUnderTest.h"
#include "Twips.h"
#include "quillet/Quillet.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>

namespace {

using quillet::Quillet;

// Starts from TypicalProject and lets a test change only the fields it needs before the dialog
// loads.
std::shared_ptr<MOXProject> ProjectWith(const std::function<void(MOXProject&)>& setup) {
    auto project = TypicalProject();
    setup(*project);
    return project;
}

// The real dialog over the logic, loaded and shown.
struct Shown : PropertiesUnderTest {
    explicit Shown(std::shared_ptr<MOXProject> project = TypicalProject(),
                   std::string title = "Verimond Test")
        : PropertiesUnderTest(std::move(project)) {
        // The title is set before Form_Load, because the project-name caption is built from it
        // during load.
        context.ProductTitle = std::move(title);
        form.Form_Load();
        // Form_Load runs first so that Attach sees the loaded control states, and the window must
        // be active before any focus check.
        form.Shown = true;
        dialog.Attach(form);
        dialog.show();
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    // Casts the named control to the wanted widget type; a missing control or a different type
    // gives null, which fails the check with the name and is returned to the caller.
    template <typename Widget> Widget* Find(const char* name) const {
        auto* widget = qobject_cast<Widget*>(dialog.Control(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QLineEdit* BoxOf(const char* name) const {
        // A Quillet wraps its edit box as a child named txtControl, and key and focus tests target
        // that child.
        return Find<Quillet>(name)->findChild<QLineEdit*>("txtControl");
    }
    void Choose(int tab) {
        dialog.tabMain->setCurrentIndex(tab);
        // Processing events lets the tab switch show its widgets before the next check.
        QApplication::processEvents();
    }
    // Clicks with a real mouse event, so click handlers run as they would for a user.
    void Click(const char* name) { QTest::mouseClick(Find<QAbstractButton>(name), Qt::LeftButton); }
    // Top edge in pixels relative to the parent, compared against twips converted by
    // TwipsToPixels.
    int Top(const char* name) const { return Find<QWidget>(name)->geometry().top(); }

    frmProjectPropertiesDialog dialog;
};

TEST(ProjectPropertiesDialog, ShowsTheDesignedWindowAndControls) {
    Shown t;
    EXPECT_EQ(t.dialog.windowTitle(), "Project Properties");
    // Equal minimum and maximum sizes mean the window cannot be resized.
    EXPECT_EQ(t.dialog.minimumSize(), t.dialog.maximumSize());
    EXPECT_FALSE(t.dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(t.dialog.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    const QStringList tabs{"&General", "&VB Project", "Co&de Generation", "Co&mponent Services",
                           "&Forms",   "Var&iables"};
    for (int tab = 0; tab < tabs.size(); ++tab) {
        EXPECT_EQ(t.dialog.tabMain->tabText(tab), tabs[tab]);
    }
    EXPECT_EQ(t.Find<QGroupBox>("fraCodeGenerationOptions")->title(), "Code Generation Options:");
    EXPECT_EQ(t.Find<QGroupBox>("fraPrefixes")->title(), "File Naming Conventions (Prefixes):");
    EXPECT_EQ(t.Find<Quillet>("txtProjectName")->CaptionText(), "Verimond Test Project &Name:");
    EXPECT_EQ(t.Find<Quillet>("txtProjectName")->CaptionVisible(), 2);
    EXPECT_EQ(t.Find<Quillet>("txtAuthor")->Style(), quillet::qltProperName);
    EXPECT_EQ(t.Find<Quillet>("txtAutoSave")->Style(), quillet::qltWholeNumber);
    EXPECT_EQ(t.Find<Quillet>("txtAutoSave")->NumericFormat(), "0");
    EXPECT_EQ(t.Find<Quillet>("txtAutoSave")->CaptionVisible(), 0);
    EXPECT_EQ(t.Find<Quillet>("txtVBProjectName")->MaxLength(), 38);
    for (const char* prefix : {"txtClass", "txtModule", "txtForms"}) {
        EXPECT_EQ(t.Find<Quillet>(prefix)->MaxLength(), 5) << prefix;
    }
    EXPECT_EQ(t.Find<Quillet>("txtVBProjectName")->Text(), "OrdersLib");
    EXPECT_EQ(t.Find<QCheckBox>("chkMTS")->text(),
              "Enable &Microsoft Component Services Support (Also known as Microsoft Transaction Server)");
    EXPECT_TRUE(t.Find<QCheckBox>("chkUseGlobalAdoCon")->isHidden());
    EXPECT_TRUE(t.Find<QLabel>("lblInst")->isHidden());
    auto* connection = t.Find<QLineEdit>("txtDBConnection");
    EXPECT_TRUE(connection->isReadOnly());
    // The read-only connection box takes its background from the OLE colour converted by
    // FromOleColor.
    EXPECT_EQ(connection->palette().color(QPalette::Base), FromOleColor(0x8000000B));
    EXPECT_TRUE(t.Find<QLabel>("lblControl")->font().bold());
    EXPECT_EQ(t.Find<QLabel>("lblHelp")->text(), "Click on an option to get immediate help on the option.");
    EXPECT_EQ(t.dialog.cmdOK->text(), "&Ok");
    EXPECT_TRUE(t.dialog.cmdOK->isDefault());
    EXPECT_TRUE(t.dialog.cmdOK->isEnabled());
    EXPECT_EQ(t.dialog.cmdCancel->text(), "&Cancel");
    auto* combo = t.Find<QComboBox>("cmbVBVersion");
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), "Microsoft Visual Basic 5.0 (SP 3 or higher)");
    EXPECT_EQ(combo->currentText(), "Microsoft Visual Basic 6.0");
    EXPECT_FALSE(combo->itemIcon(0).isNull());
    auto* prefixes = t.Find<QTreeWidget>("lstPrefixes");
    EXPECT_EQ(prefixes->headerItem()->text(0), "DataType");
    EXPECT_EQ(prefixes->headerItem()->text(1), "Prefix");
    // Thirteen prefix rows, one per type and each with a picture, with Other last at row 12.
    ASSERT_EQ(prefixes->topLevelItemCount(), 13);
    EXPECT_EQ(prefixes->topLevelItem(12)->text(0), "Other");
    for (int row = 0; row < 13; ++row) {
        EXPECT_FALSE(prefixes->topLevelItem(row)->icon(0).isNull()) << row;
    }
    // Initial focus goes to the inner edit of the project name box, not to the Quillet itself.
    EXPECT_EQ(t.dialog.focusWidget(), t.BoxOf("txtProjectName"));
}

TEST(ProjectPropertiesDialog, CarriesEveryControlItsLogicNames) {
    Shown t;
    std::vector<std::string> names;
    for (const auto& [name, state] : t.form.Controls()) {
        // Controls() maps each name to its state, and the state's own Name must match that key.
        EXPECT_EQ(state.Name, name);
        names.push_back(name);
    }
    // MissingControls lists logic names that have no widget in the dialog, so the list must be
    // empty.
    ASSERT_EQ(MissingControls(t.dialog, names), std::vector<std::string>{});
    // Each shows its own state; a frame may disable it further.
    for (const auto& [name, state] : t.form.Controls()) {
        EXPECT_EQ(t.dialog.Control(name)->isHidden(), !state.Visible) << name;
        // WA_ForceDisabled is set only by an explicit disable, so this compares the control's own
        // state rather than isEnabled, which a disabled frame would also clear.
        EXPECT_EQ(t.dialog.Control(name)->testAttribute(Qt::WA_ForceDisabled), !state.Enabled) << name;
    }
}

TEST(ProjectPropertiesDialog, ClickingTheBoxesShowsAndHidesTheirTabs) {
    Shown t;
    // Tab 2 holds the check boxes; tabs 3 and 4 show only while chkMTS and chkForms are ticked.
    t.Choose(2);
    EXPECT_FALSE(t.dialog.tabMain->isTabVisible(3));
    t.Click("chkMTS");
    EXPECT_TRUE(t.dialog.tabMain->isTabVisible(3));
    // Ticking chkMTS also shows the option buttons, while chkUseTransactions stays disabled.
    EXPECT_FALSE(t.Find<QCheckBox>("chkUseTransactions")->isEnabled());
    EXPECT_TRUE(t.Find<QRadioButton>("optBoth")->isVisible());
    t.Click("chkForms");
    EXPECT_TRUE(t.dialog.tabMain->isTabVisible(4));
    t.Click("chkMTS");
    t.Click("chkForms");
    EXPECT_FALSE(t.dialog.tabMain->isTabVisible(3));
    EXPECT_FALSE(t.dialog.tabMain->isTabVisible(4));
    EXPECT_FALSE(t.Find<QRadioButton>("optBoth")->isVisible());
    // Hiding tabs leaves the current tab at 2.
    EXPECT_EQ(t.dialog.tabMain->currentIndex(), 2);
}

TEST(ProjectPropertiesDialog, TheCheckBoxesStandAtTheTwoLayoutsPixels) {
    Shown t;
    t.Choose(2);
    // Each box has two tops in twips, one with chkMTS ticked and one without; the left edge is 330
    // twips in both.
    const std::tuple<const char*, int, int> tops[] = {{"chkWeb", 1185, 945},
                                                      {"chkDoNotExposeChildren", 1500, 1260},
                                                      {"chkTrackPropertyChanges", 1860, 1615},
                                                      {"chkMTS", 2135, 1900},
                                                      {"chkForms", 2455, 2215}};
    // The first pass checks the unticked layout, a click switches to the ticked one, and the
    // second click restores the unticked layout.
    for (const bool on : {false, true}) {
        for (const auto& [box, topOn, topOff] : tops) {
            EXPECT_EQ(t.Top(box), TwipsToPixels(on ? topOn : topOff)) << box;
            EXPECT_EQ(t.Find<QWidget>(box)->geometry().left(), TwipsToPixels(330)) << box;
        }
        t.Click("chkMTS");
    }
    // After two clicks chkForms is back at its unticked top, checked here also as a fixed pixel
    // count.
    EXPECT_EQ(t.Top("chkForms"), 148);
    EXPECT_EQ(t.Top("optClient"), TwipsToPixels(915));
    const QRect help = t.Find<QLabel>("lblHelp")->geometry();
    EXPECT_EQ(help.topLeft(), QPoint(TwipsToPixels(375), TwipsToPixels(3450)));
    EXPECT_EQ(help.width(), TwipsToPixels(7110));
    // The help label may grow with its text, so only a minimum height is checked.
    EXPECT_GE(help.height(), TwipsToPixels(975));
}

TEST(ProjectPropertiesDialog, FocusFillsTheHelpAreas) {
    // MTS and transaction logging are on, so tab 3 shows and txtTableName holds Audit.
    Shown t(ProjectWith([](MOXProject& p) {
        p.MTSEnabled = true;
        p.LogTransactions = true;
        p.LogTableName = "Audit";
    }));
    t.Choose(2);
    // Focus alone, without a click, fills the control title and help label on tab 2.
    t.Find<QWidget>("chkDoNotExposeChildren")->setFocus();
    EXPECT_EQ(t.Find<QLabel>("lblControl")->text(), "Do Not Expose Children Methods Publicly:");
    EXPECT_TRUE(
        t.Find<QLabel>("lblHelp")->text().startsWith("Check this box to change the children methods"));
    t.Choose(3);
    auto* table = t.Find<QLineEdit>("txtTableName");
    // A click on the table box fills the tab 3 title and help, and selects the whole text.
    QTest::mouseClick(table, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(t.Find<QLabel>("lblTitle")->text(), "Table Name");
    EXPECT_TRUE(
        t.Find<QLabel>("lblCSHelp")->text().endsWith("TransactionLogTable property of the Orders class."));
    EXPECT_EQ(table->selectedText(), "Audit");
}

TEST(ProjectPropertiesDialog, TheOptionClicksShowTheErrorLogHelpWithItsSide) {
    Shown t(ProjectWith([](MOXProject& p) {
        p.MTSEnabled = true;
        p.WriteErrorsToApplicationLog = true;
    }));
    t.Choose(2);
    // Choosing Server unchecks Both and fills the help with the server-side error log text.
    t.Click("optServer");
    EXPECT_TRUE(t.Find<QRadioButton>("optServer")->isChecked());
    EXPECT_FALSE(t.Find<QRadioButton>("optBoth")->isChecked());
    EXPECT_TRUE(t.Find<QLabel>("lblHelp")->text().endsWith("logging will be done at the \nServer only."));
    // The buttons are auto-exclusive, so clicking the checked one keeps it checked.
    t.Click("optServer");
    EXPECT_TRUE(t.Find<QRadioButton>("optServer")->isChecked()) << "a second click keeps the side";
}

// Assistive tools and code change controls without a click or key: OK
// stores what the controls show, and a locked box keeps its text.
TEST(ProjectPropertiesDialog, OkStoresControlsChangedWithoutAClick) {
    Shown t(ProjectWith([](MOXProject& p) {
        p.AutosaveProject = false;
        p.MTSEnabled = true;
        p.WriteErrorsToApplicationLog = true;
        p.LoggingLevel = 3;
    }));
    // Setters change state with no click, and OK must still carry these values into the project.
    t.Find<QCheckBox>("chkAutoSave")->setChecked(true);
    t.Find<Quillet>("txtAutoSave")->SetText("7");
    t.Find<QRadioButton>("optClient")->setChecked(true);
    auto* version = t.dialog.findChild<QComboBox*>("cmbVBVersion");
    // The VB5 entry is found by its item data, and after OK the project stores VBVersion 1 for it.
    version->setCurrentIndex(version->findData("VB5"));
    auto* connection = t.Find<QLineEdit>("txtDBConnection");
    const QString shown = connection->text();
    connection->setText("DSN=Elsewhere");
    // The programmatic change to the locked box must not stick, so the check compares against the
    // text shown before it.
    EXPECT_EQ(connection->text(), shown) << "a locked box takes no text";
    EXPECT_FALSE(t.Find<QRadioButton>("optBoth")->isChecked());
    t.Click("cmdOK");
    EXPECT_TRUE(t.Project().AutosaveProject);
    EXPECT_EQ(t.Project().AutosaveProjectInterval, 7);
    // Starting from level 3, choosing Client gives level 2.
    EXPECT_EQ(t.Project().LoggingLevel, 2);
    EXPECT_EQ(t.Project().VBVersion, 1);
}

TEST(ProjectPropertiesDialog, TheProjectNameCaptionShowsTheWholeProductTitle) {
    Shown t(TypicalProject(), "Verimond+ Enterprise Edition +Forms");
    auto* box = t.Find<Quillet>("txtProjectName");
    // A long title with plus signs must come through whole in the caption.
    ASSERT_EQ(box->CaptionText(), "Verimond+ Enterprise Edition +Forms Project &Name:");
    for (const QLabel* caption : box->findChildren<QLabel*>()) {
        // Each caption label must fit inside the box at its preferred width, and the box must end
        // before the author box starts.
        EXPECT_LE(caption->x() + caption->sizeHint().width(), box->width());
    }
    EXPECT_LT(box->geometry().right(), t.Find<Quillet>("txtAuthor")->x());
}

// Option buttons stay auto-exclusive, so assistive tools hear options.
TEST(ProjectPropertiesDialog, TheOptionButtonsAreAnnouncedAsOptions) {
    Shown t(ProjectWith([](MOXProject& p) { p.MTSEnabled = true; }));
    for (const char* name : {"optServer", "optClient", "optBoth"}) {
        // Each option must report the RadioButton accessible role.
        QAccessibleInterface* option = QAccessible::queryAccessibleInterface(t.Find<QRadioButton>(name));
        ASSERT_NE(option, nullptr) << name;
        EXPECT_EQ(option->role(), QAccessible::RadioButton) << name;
    }
}

TEST(ProjectPropertiesDialog, TheLogConnectionShowsMaskedAndTheLogTableGetsTheRealString) {
    Shown t(ProjectWith([](MOXProject& p) {
        p.MTSEnabled = true;
        p.LogTransactions = true;
        p.LogDatabaseConnection = "DSN=Log;UID=ann;PWD=secret";
    }));
    t.Choose(3);
    // Only the value after PWD= is masked, as four asterisks whatever its length; the pick in the
    // next test masks "pw" the same way.
    EXPECT_EQ(t.Find<QLineEdit>("txtDBConnection")->text(), "DSN=Log;UID=ann;PWD=****");
    auto* table = t.Find<QLineEdit>("txtTableName");
    table->clear();
    QTest::keyClicks(table, "Audit");
    // Typing a table name enables cmdTableOptions, and the click passes the unmasked connection
    // string and the typed name to loggingTables.
    EXPECT_TRUE(t.Find<QPushButton>("cmdTableOptions")->isEnabled());
    t.Click("cmdTableOptions");
    ASSERT_EQ(t.loggingTables.size(), 1u);
    EXPECT_EQ(t.loggingTables[0],
              std::make_pair(std::string("DSN=Log;UID=ann;PWD=secret"), std::string("Audit")));
}

TEST(ProjectPropertiesDialog, TheConnectionButtonFocusesTheBoxAndShowsTheChosenString) {
    Shown t(ProjectWith([](MOXProject& p) {
        p.MTSEnabled = true;
        p.LogTransactions = true;
    }));
    t.Choose(3);
    // logonChoice is the string the logon double returns; logons records each request, here in
    // FormMode 0.
    t.logonChoice = "DSN=New;PWD=pw";
    t.Click("cmdEditDBConnection");
    ASSERT_EQ(t.logons.size(), 1u);
    EXPECT_EQ(t.logons[0].FormMode, 0);
    EXPECT_EQ(t.Find<QLineEdit>("txtDBConnection")->text(), "DSN=New;PWD=****");
    // After the choice, focus moves to the connection box, which fills lblTitle.
    EXPECT_EQ(t.dialog.focusWidget(), t.Find<QLineEdit>("txtDBConnection"));
    EXPECT_EQ(t.Find<QLabel>("lblTitle")->text(), "Database Connection");
}

TEST(ProjectPropertiesDialog, TheRealLogTableDialogOpensOverTheDialog) {
    PropertiesUnderTest t(ProjectWith([](MOXProject& p) {
        p.MTSEnabled = true;
        p.LogTransactions = true;
        p.LogDatabaseConnection = "DSN=Log";
        p.LogTableName = "Audit";
    }));
    DataSourceConnection connection(t.context);
    // A real form with a real loader and a DataSourceConnection, so Show opens the actual modal
    // dialog and cmdTableOptions opens the actual logging-table dialog.
    frmProjectProperties form(t.context, t.store, QtProjectPropertiesServices(t.context, connection, {}),
                              ProjectPropertiesDialogLoader(nullptr));
    QWidget* logTable = nullptr;
    QWidget* properties = nullptr;
    // Show blocks in the modal loop, so the steps are queued on zero-delay timers that run inside
    // it; an ASSERT here only leaves the lambda.
    QTimer::singleShot(0, [&] {
        properties = QApplication::activeModalWidget();
        ASSERT_NE(properties, nullptr);
        properties->findChild<QTabWidget*>("tabMain")->setCurrentIndex(3);
        // Queued before the click, this timer runs inside the logging-table dialog's own modal
        // loop, where that dialog is the active modal widget.
        QTimer::singleShot(0, [&] {
            logTable = QApplication::activeModalWidget();
            ASSERT_NE(logTable, nullptr);
            EXPECT_EQ(logTable->objectName(), "frmLoggingTable");
            EXPECT_EQ(logTable->parentWidget(), properties);
            // Esc closes the logging-table dialog first, and a further timer then closes the
            // properties dialog, which lets Show return.
            QTest::keyClick(logTable, Qt::Key_Escape);
            QTimer::singleShot(0, [&] { QTest::keyClick(properties, Qt::Key_Escape); });
        });
        properties->findChild<QPushButton*>("cmdTableOptions")->click();
    });
    form.Show();
    // logTable is set only if the nested timer ran, which proves the logging table opened over the
    // properties dialog.
    EXPECT_NE(logTable, nullptr);
    EXPECT_TRUE(form.Cancelled);
}

TEST(ProjectPropertiesDialog, TheNameBoxesFilterTheirKeys) {
    Shown t;
    t.Choose(1);
    QLineEdit* name = t.BoxOf("txtVBProjectName");
    name->clear();
    // The leading digit, the space and the hyphen are dropped, while letters, later digits and the
    // underscore stay.
    QTest::keyClicks(name, "1a b-2_");
    EXPECT_EQ(name->text(), "ab2_");
    EXPECT_EQ(t.form.Control("txtVBProjectName").Text, "ab2_");
    QLineEdit* wrapper = t.BoxOf("txtWrapperClass");
    wrapper->setFocus();
    // Moves the cursor to the end so the typed keys append, and only the X passes the filter.
    wrapper->end(false);
    QTest::keyClicks(wrapper, "X9 ");
    EXPECT_TRUE(wrapper->text().endsWith("X"));
    name->clear();
    QTest::keyClicks(name, "a2");
    QTest::keyClick(name, Qt::Key_Home);
    // PageDown must leave the cursor at the start, so Delete removes the a.
    QTest::keyClick(name, Qt::Key_PageDown);
    QTest::keyClick(name, Qt::Key_Delete);
    EXPECT_EQ(name->text(), "A2") << "Delete removes the letter and the check puts A before the digit";
}

TEST(ProjectPropertiesDialog, EscCancelsAndAPickedFormatStays) {
    PropertiesUnderTest t;
    // Empty services and a real loader; Esc is the only way this dialog closes.
    frmProjectProperties shown(t.context, t.store, {}, ProjectPropertiesDialogLoader(nullptr));
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        auto* combo = dialog->findChild<QComboBox*>("cmbVBVersion");
        dialog->findChild<QTabWidget*>("tabMain")->setCurrentIndex(1);
        combo->setFocus();
        // Key Up moves the combo from the current second entry to the first.
        QTest::keyClick(combo, Qt::Key_Up);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    shown.Show();
    EXPECT_TRUE(shown.Cancelled);
    EXPECT_FALSE(shown.Shown);
    // The version pick reaches the project at once and marks it modified, even though Esc cancels
    // the dialog.
    EXPECT_EQ(t.Project().VBVersion, 1);
    EXPECT_TRUE(t.Project().Modified());
}

} // namespace
