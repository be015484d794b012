/*
 * Tests the class editor, AddEditClassDialog, over its logic object frmAddEditClass, with a
 * ProgramContext that holds a project and its classes, a RecordingUserInterface that records
 * message boxes and supplies queued Answers, and an SQLite test database. Fixture members are
 * built in declaration order, so the database, the user interface, the context, the connection and
 * the logic each exist before the next member that takes them. A test sets fields on the logic,
 * such as ParentClassName, TableName, FormMode or CurrentClass, before Show loads the dialog. It
 * then finds widgets by their design names and checks tabs, column widths, locked boxes, focus
 * help and the command bar's tools.
 */
#include "AddEditClassDialog.h"
#include "CommandBar.h"
#include "ControlRenderer.h"
#include "DataSourceConnection.h"
#include "DesignIcons.h"
#include "JOVClasses.h"
#include "MOXProject.h"
#include "RecordingUserInterface.h"
#include "TestDatabases.h"
#include "Twips.h"
#include "quillet/Quillet.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::ElementsAre;

// The real dialog over its logic, found by the controls' design names.
class ClassEditorDialog : public testing::Test {
protected:
    ClassEditorDialog() {
        // Project and Classes are created here because they need the finished context; Classes
        // receives the context itself.
        context.Project = std::make_shared<MOXProject>();
        context.Classes = std::make_shared<JOVClasses>(context);
    }

    // Loads the dialog and shows it as the active window.
    void Show() {
        // An ASSERT in a helper returns only from the helper, so a failed load or activation is
        // reported while the calling test keeps running.
        ASSERT_TRUE(dialog.Load());
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    template <class Widget> Widget* Find(const char* name) {
        // A missing name is reported as a failure but still returned as null, so the caller
        // decides whether to go on.
        auto* widget = dialog.findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    std::vector<int> VisibleTabs() {
        std::vector<int> tabs;
        auto* tabMain = Find<QTabWidget>("tabMain");
        for (int i = 0; i < tabMain->count(); ++i) {
            if (tabMain->isTabVisible(i)) {
                tabs.push_back(i);
            }
        }
        return tabs;
    }

    // Assumes the widget is a quillet::Quillet; callers pass only the text boxes the dialog builds
    // as Quillets.
    static QString Text(QWidget* box) { return static_cast<quillet::Quillet*>(box)->Text(); }

    // Adds a root class from the table Orders.
    void ShowAddOfOrders() {
        // The table gets a primary key and a second column, so the field list has rows;
        // ParentClassName "n/a" makes the class a root class.
        connection.Open(database.ConnectionString());
        connection.Connection().Execute(
            "CREATE TABLE Orders (OrderID INTEGER PRIMARY KEY, CustomerID INTEGER)");
        logic.ParentClassName = "n/a";
        logic.TableName = "Orders";
        Show();
    }

    QTreeWidget* ShownAdditionalProperties() {
        // Tab 2 holds the additional properties; processing events lets the list lay out before
        // its widths are read.
        Find<QTabWidget>("tabMain")->setCurrentIndex(2);
        QApplication::processEvents();
        return Find<QTreeWidget>("lstPlusProperties");
    }

    TestDatabases::SqliteDatabase database;
    RecordingUserInterface ui;
    ProgramContext context{ui};
    DataSourceConnection connection{context};
    frmAddEditClass logic{context, connection};
    AddEditClassDialog dialog{logic};
};

// Whether every heading and row text of the column fits its width.
bool ShowsWhole(QTreeWidget* list, int column) {
    // Both hints must fit: the header's hint covers the heading, and the view's sizeHintForColumn
    // covers the row texts.
    return list->columnWidth(column) >= list->header()->sectionSizeHint(column) &&
           list->columnWidth(column) >=
               static_cast<const QAbstractItemView*>(list)->sizeHintForColumn(column);
}

// Beside the table's fields the additional properties' name and scope take
// half the list each and show whole; the data type lies beyond them, shown
// whole where the horizontal scroll bar reaches.
TEST_F(ClassEditorDialog, TheAdditionalPropertiesBesideATableHalveTheList) {
    ShowAddOfOrders();
    QTreeWidget* list = ShownAdditionalProperties();
    ASSERT_EQ(list->columnCount(), 3);
    ASSERT_GT(list->topLevelItemCount(), 0);
    // 3735 / 2 - 50 is 1817.5 twips, converted to pixels, expected for each of the first two
    // columns.
    const int half = TwipsToPixels(3735.0 / 2 - 50);
    for (int column = 0; column < list->columnCount(); ++column) {
        EXPECT_TRUE(ShowsWhole(list, column)) << column;
    }
    EXPECT_EQ(list->columnWidth(0), half);
    EXPECT_EQ(list->columnWidth(1), half);
    // The header is longer than the viewport, so the third column lies beyond it and must fit once
    // the scroll bar is at its maximum.
    EXPECT_GT(list->header()->length(), list->viewport()->width());
    list->horizontalScrollBar()->setValue(list->horizontalScrollBar()->maximum());
    EXPECT_LE(list->header()->sectionViewportPosition(2) + list->columnWidth(2), list->viewport()->width());
}

// Without a table the list spans the tab, and its columns share its width:
// together they fill it and each shows its heading and its rows whole.
TEST_F(ClassEditorDialog, TheWidenedAdditionalPropertiesShareTheirWidth) {
    logic.ParentClassName = "n/a";
    Show();
    QTreeWidget* list = ShownAdditionalProperties();
    ASSERT_EQ(list->columnCount(), 3);
    ASSERT_GT(list->topLevelItemCount(), 0);
    EXPECT_GT(list->width(), TwipsToPixels(8000));
    int right = 0;
    for (int column = 0; column < list->columnCount(); ++column) {
        const int width = list->columnWidth(column);
        right += width;
        EXPECT_TRUE(ShowsWhole(list, column)) << column;
    }
    EXPECT_LE(right, list->viewport()->width());
    // The columns together must fill at least nine tenths of the viewport without passing its
    // width.
    EXPECT_GE(right, list->viewport()->width() * 9 / 10);
}

// The boxes the editor locks keep their texts against assistive tools too,
// which write through the accessibility interface; OK stores what they show.
TEST_F(ClassEditorDialog, LockedBoxesRefuseWritesThroughTheAccessibilityInterface) {
    ShowAddOfOrders();
    auto* collection = Find<QCheckBox>("chkGenerateCollection");
    // The click lands 5 pixels from the left at mid-height, on the box's indicator; unticking it
    // leaves the collection name box locked as well.
    QTest::mouseClick(collection, Qt::LeftButton, {}, QPoint(5, collection->height() / 2));
    ASSERT_EQ(collection->checkState(), Qt::Unchecked);
    for (const char* name : {"txtTableName", "txtParentClassName", "txtCollectionName"}) {
        auto* box = Find<quillet::Quillet>(name);
        const QString shown = box->Text();
        // Each write goes through the inner QLineEdit's accessibility interface, bypassing the
        // Quillet, and must leave the shown text as it was.
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(box->findChild<QLineEdit*>());
        ASSERT_NE(access, nullptr) << name;
        EXPECT_TRUE(access->state().readOnly) << name;
        access->setText(QAccessible::Value, "Written");
        access->editableTextInterface()->insertText(0, "x");
        access->editableTextInterface()->deleteText(0, 2);
        EXPECT_EQ(box->Text(), shown) << name;
    }
    EXPECT_EQ(Text(Find<QWidget>("txtTableName")), "Orders");
    EXPECT_EQ(Text(Find<QWidget>("txtParentClassName")), "n/a");
    QTest::mouseClick(Find<QPushButton>("cmdOK"), Qt::LeftButton);
    EXPECT_EQ(logic.CurrentClass->TableName, "Orders");
    // After OK the class keeps the table name shown, but its parent is stored empty even though
    // the box shows n/a.
    EXPECT_EQ(logic.CurrentClass->ParentClassName, "");
}

TEST_F(ClassEditorDialog, IsTheFixedDesignedDialog) {
    logic.ParentClassName = "n/a";
    Show();
    EXPECT_EQ(dialog.objectName(), "frmAddEditClass");
    EXPECT_EQ(dialog.windowTitle(), "Add New Class");
    // The dialog keeps its designed size of 586 by 434 pixels and has no close button.
    EXPECT_EQ(dialog.size(), QSize(586, 434));
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(Find<QPushButton>("cmdOK")->isDefault());
    EXPECT_EQ(Find<QPushButton>("cmdCancel")->text(), "&Cancel");
    for (const char* name : {"fraTable",          "fraClass",
                             "fraCollections",    "fraRelationship",
                             "fraProperties",     "txtParentClassName",
                             "txtTableName",      "txtClassName",
                             "txtCollectionName", "chkGenerateCollection",
                             "chkNewKey",         "chkIncludeAddExisting",
                             "lblReadOnly",       "lblHelp",
                             "lblParent",         "lblCurrentTable",
                             "lstProperties",     "lstPlusProperties",
                             "lstParentFields",   "lstFields",
                             "lstJoins",          "lstMethods",
                             "lstEvents",         "cmdAddRelationship"}) {
        EXPECT_NE(dialog.findChild<QWidget*>(name), nullptr) << name;
    }
    EXPECT_EQ(Text(Find<QWidget>("txtTableName")), "n/a");
    EXPECT_EQ(Find<QCheckBox>("chkGenerateCollection")->checkState(), Qt::Checked);
    EXPECT_FALSE(Find<QCheckBox>("chkIncludeAddExisting")->isEnabled());
    EXPECT_FALSE(Find<QTreeWidget>("lstProperties")->isVisibleTo(&dialog));
    EXPECT_EQ(Find<QTreeWidget>("lstMethods")->topLevelItemCount(), 2);
}

TEST_F(ClassEditorDialog, CarriesEveryControlAndListItsLogicNames) {
    logic.ParentClassName = "n/a";
    Show();
    std::vector<std::string> names;
    for (const ControlState* control : logic.Controls.Controls()) {
        names.push_back(control->Name);
    }
    for (const ListState* list : logic.Controls.Lists()) {
        names.push_back(list->Name);
    }
    // Every control and list that the logic names must exist in the dialog, so a renamed or
    // dropped widget fails here.
    EXPECT_EQ(MissingControls(dialog, names), std::vector<std::string>{});
    // Without a table the additional properties' label spans the tab.
    EXPECT_EQ(Find<QLabel>("lblPlusProperties")->geometry(), QRect(5, 6, 559, 27));
}

TEST_F(ClassEditorDialog, ShowsTheTabsOfAnAdd) {
    logic.ParentClassName = "n/a";
    Show();
    // An add shows tabs 0, 2, 3 and 4; tab 1 stays hidden.
    EXPECT_THAT(VisibleTabs(), ElementsAre(0, 2, 3, 4));
}

TEST_F(ClassEditorDialog, ShowsTheFormTabOfAnEditWhenTheProjectEnablesForms) {
    context.Project->FormsEnabled = true;
    // FormMode 1 with an existing class is an edit, titled after the class; tab 5 appears only
    // because the project enables forms.
    logic.FormMode = 1;
    logic.CurrentClass = std::make_shared<JOVClass>(context);
    logic.CurrentClass->ClassName = "Helper";
    Show();
    EXPECT_EQ(dialog.windowTitle(), "Edit Helper");
    EXPECT_THAT(VisibleTabs(), ElementsAre(0, 2, 3, 4, 5));
}

TEST_F(ClassEditorDialog, ShowsOnlyTheGeneralAndRelationshipTabsOfAMove) {
    connection.Open(database.ConnectionString());
    connection.Connection().Execute("CREATE TABLE Customers (CustomerID INTEGER PRIMARY KEY)");
    // Orders references Customers, and Customer is registered as an existing class, so the move to
    // that parent finds the one join; FormMode 2 is the move mode, titled Move with the class
    // name.
    connection.Connection().Execute("CREATE TABLE Orders (OrderID INTEGER PRIMARY KEY, CustomerID INTEGER "
                                    "REFERENCES Customers (CustomerID))");
    auto parent = std::make_shared<JOVClass>(context);
    parent->ClassName = "Customer";
    parent->TableName = "Customers";
    context.Classes->AddExisting(parent, "Customer");
    logic.FormMode = 2;
    logic.CurrentClass = std::make_shared<JOVClass>(context);
    logic.CurrentClass->ClassName = "Order";
    logic.CurrentClass->CollectionName = "Orders";
    logic.ParentClassName = "Customer";
    logic.TableName = "Orders";
    Show();
    EXPECT_EQ(dialog.windowTitle(), "Move Order");
    EXPECT_THAT(VisibleTabs(), ElementsAre(0, 1));
    EXPECT_FALSE(Find<QWidget>("txtClassName")->isEnabled());
    EXPECT_EQ(Find<QTreeWidget>("lstJoins")->topLevelItemCount(), 1);
    EXPECT_TRUE(Find<QPushButton>("cmdOK")->isEnabled());
}

TEST_F(ClassEditorDialog, TypingTheClassNameFillsTheCollectionNameAndClonesReturnType) {
    logic.ParentClassName = "n/a";
    Show();
    auto* txtClassName = Find<QWidget>("txtClassName");
    auto* edit = txtClassName->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    // Typing Order updates the collection name to Orders, the return type of the Clone method and
    // its row in the method list, and marks the class changed.
    QTest::keyClicks(edit, "Order");
    EXPECT_EQ(Text(txtClassName), "Order");
    EXPECT_EQ(Text(Find<QWidget>("txtCollectionName")), "Orders");
    EXPECT_EQ(logic.CurrentClass->MOXMethods()->Item("Clone")->ReturnDataType, "Order");
    const QTreeWidgetItem* clone = Find<QTreeWidget>("lstMethods")->topLevelItem(0);
    EXPECT_EQ(clone->text(0), "Clone");
    EXPECT_EQ(clone->text(1), "Order");
    EXPECT_TRUE(logic.ClassChanged());

    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Backspace);
    // Two backspaces leave Ord, and the collection name follows as Ords.
    EXPECT_EQ(Text(Find<QWidget>("txtCollectionName")), "Ords");
}

TEST_F(ClassEditorDialog, FocusShowsTheHelpTexts) {
    logic.ParentClassName = "n/a";
    Show();
    auto* lblHelp = Find<QLabel>("lblHelp");
    Find<QCheckBox>("chkNewKey")->setFocus();
    // The help label follows the focus; the class name box has no help text, so moving focus there
    // clears it.
    EXPECT_EQ(lblHelp->text(),
              "The \"LastNewKey\" property holds the \"key\" value of the last object to be added "
              "to the collection.");
    Find<QWidget>("txtCollectionName")->setFocus();
    EXPECT_EQ(lblHelp->text(), "This is the object name of the Class Collection.");
    Find<QWidget>("txtClassName")->setFocus();
    EXPECT_EQ(lblHelp->text(), "");
}

TEST_F(ClassEditorDialog, ATabChangeMovesTheFocusToTheTabsControl) {
    logic.ParentClassName = "n/a";
    Show();
    auto* tabMain = Find<QTabWidget>("tabMain");
    auto* txtClassName = Find<QWidget>("txtClassName");
    EXPECT_TRUE(txtClassName->isAncestorOf(QApplication::focusWidget()));
    // Each tab change moves the focus to that tab's list; lstMethods is disabled once tab 4 is
    // shown.
    tabMain->setCurrentIndex(3);
    EXPECT_EQ(QApplication::focusWidget(), Find<QTreeWidget>("lstMethods"));
    EXPECT_TRUE(Find<QTreeWidget>("lstMethods")->isEnabled());
    tabMain->setCurrentIndex(4);
    EXPECT_EQ(QApplication::focusWidget(), Find<QTreeWidget>("lstEvents"));
    EXPECT_FALSE(Find<QTreeWidget>("lstMethods")->isEnabled());
    tabMain->setCurrentIndex(0);
    EXPECT_TRUE(txtClassName->isAncestorOf(QApplication::focusWidget()));
}

TEST_F(ClassEditorDialog, UntickingTheCollectionDisablesItsControls) {
    logic.ParentClassName = "n/a";
    Show();
    auto* box = Find<QCheckBox>("chkGenerateCollection");
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    EXPECT_EQ(box->checkState(), Qt::Unchecked);
    EXPECT_FALSE(Find<QWidget>("txtCollectionName")->isEnabled());
    EXPECT_FALSE(Find<QCheckBox>("chkNewKey")->isEnabled());
    // No message box is raised while the box is unticked.
    EXPECT_TRUE(ui.Boxes.empty());
}

// Every row icon of the editor's lists has a picture.
TEST(ClassEditorIcons, EveryRowKeyHasAPicture) {
    // Each key names a row icon used in the editor's lists; a null picture means the key has no
    // image.
    for (const char* key :
         {"Field", "FieldKey", "FieldAuto", "FieldLookup", "FieldKeyLookup", "FieldAutoLookup", "Property",
          "PropertyPlus", "Lookup", "Method", "MethodPlus", "SP", "Event", "EventPlus", "Joins"}) {
        EXPECT_FALSE(DesignIcon(key).isNull()) << key;
    }
}

// The five popup bands hold their tools in order, the two row
// identification tools with a check mark.
TEST_F(ClassEditorDialog, TheBandsHoldTheToolsInOrder) {
    logic.ParentClassName = "n/a";
    Show();
    std::vector<std::string> tools;
    for (const char* band :
         {"popField", "popPlusProperties", "popRelationships", "popMethods", "popEvents"}) {
        // Each tool is listed as band, then tool name, with check appended for checkable ones, so
        // order and checkability are compared together.
        for (const QAction* tool : dialog.actBar->Tools(band)) {
            tools.push_back(std::string(band) + " " + CommandBar::Name(tool) +
                            (tool->isCheckable() ? " check" : ""));
        }
    }
    EXPECT_THAT(tools,
                ElementsAre("popField FieldProperties", "popField SetAsPrimaryKey", "popField GetNewFields",
                            "popField RefreshField", "popPlusProperties NewPlusProperty",
                            "popPlusProperties AddPlusProperty", "popPlusProperties EditPlusProperty",
                            "popPlusProperties DeletePlusProperty", "popRelationships GetNewRelationships",
                            "popRelationships DeleteRelationship", "popMethods NewMethod",
                            "popMethods AddBuiltInMethod", "popMethods AddSP", "popMethods EditMethod",
                            "popMethods DeleteMethod", "popMethods ByPrimaryKey check",
                            "popMethods ByIdentityColumn check", "popEvents NewEvent",
                            "popEvents AddBuiltInEvent", "popEvents EditEvent", "popEvents DeleteEvent"));
    EXPECT_EQ(dialog.actBar->Tool("popPlusProperties", "NewPlusProperty")->statusTip(),
              "Add an additionl property to this class...");
}

TEST_F(ClassEditorDialog, ATriggeredToolRunsItsCommand) {
    logic.ParentClassName = "n/a";
    Show();
    dialog.tabMain->setCurrentIndex(4);
    auto* events = Find<QTreeWidget>("lstEvents");
    const auto found = events->findItems("IsModified", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    events->clearSelection();
    found[0]->setSelected(true);
    // The delete asks for confirmation, and the queued OK answers it.
    ui.Answers = {MsgResult::OK};

    dialog.actBar->Tool("popEvents", "DeleteEvent")->trigger();

    // The event is gone from both the class and the list, the confirmation used the expected
    // title, and the class counts as changed.
    EXPECT_FALSE(logic.CurrentClass->MOXEvents()->Item("IsModified"));
    EXPECT_TRUE(events->findItems("IsModified", Qt::MatchExactly).isEmpty());
    EXPECT_EQ(ui.Boxes.back().Title, "Confirm Delete Event");
    EXPECT_TRUE(logic.ClassChanged());
}

} // namespace
