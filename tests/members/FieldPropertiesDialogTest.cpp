/*
 * Tests the Qt field properties dialog as the class editor opens it through
 * QtFieldPropertiesLauncher. It covers captions and control names, name cleaning, how the data
 * type affects the tabs, format samples, Enter and Esc, lookup editing, validation focus, how
 * typed names survive storing, read-only field boxes and tab order. Show uses ActWhenShown to run
 * an action while the modal dialog is up, then returns the launcher's cancelled result. The
 * FieldPropertiesUnderTest fixture provides the context, connection, class and properties, and
 * records every message box so tests can check the titles.
 */
#include "FieldPropertiesDialog.h"
#include "ActWhenShown.h"
#include "ControlRenderer.h"
#include "FieldPropertiesUnderTest.h"
#include "TabWalk.h"
#include "quillet/Quillet.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::ElementsAre;

class FieldPropertiesForm : public testing::Test {
protected:
    // Shows the dialog through the class editor's seam; the action runs while
    // it is up. Answers Cancelled.
    bool Show(const std::string& property, bool editLookups,
              std::function<void(FieldPropertiesDialog&)> action) {
        // The launcher is built with no parent window.
        QtFieldPropertiesLauncher dialogs(fixture.context, fixture.connection, nullptr);
        bool acted = false;
        // The action has to be armed before the blocking show call, because ShowFieldProperties
        // does not return until the dialog closes.
        ActWhenShown(std::move(action), acted);
        const bool cancelled =
            dialogs.ShowFieldProperties(fixture.Property(property), fixture.Class, editLookups);
        EXPECT_TRUE(acted);
        return cancelled;
    }

    FieldPropertiesUnderTest fixture;
};

// A Quillet box holds a QLineEdit named txtControl, and the tests type into that editor directly.
QLineEdit* FieldTextBox(quillet::Quillet* box) {
    return box->findChild<QLineEdit*>("txtControl");
}

TEST_F(FieldPropertiesForm, ShowsTheDesignsCaptionsAndNames) {
    Show("ProductName", false, [](FieldPropertiesDialog& form) {
        EXPECT_EQ(form.windowTitle(), "Field Properties");
        EXPECT_EQ(form.objectName(), "frmFieldProperties");
        EXPECT_EQ(form.tabMain->tabText(0), "&Field Properties");
        EXPECT_EQ(form.tabMain->tabText(1), "&Lookup Settings");
        EXPECT_EQ(form.tabMain->tabText(2), "F&ormatting");
        EXPECT_EQ(form.cmdOK->text(), "&Ok");
        EXPECT_TRUE(form.cmdOK->isDefault());
        EXPECT_EQ(form.cmdCancel->text(), "&Cancel");
        EXPECT_EQ(form.txtFieldName->CaptionText(), "Field Name:");
        EXPECT_TRUE(form.txtFieldName->ReadOnly());
        EXPECT_EQ(form.txtFieldName->BackColor(), 12632256U);
        EXPECT_EQ(form.txtFieldName->Text(), "ProductName");
        EXPECT_EQ(form.txtMaxLength->Style(), quillet::qltWholeNumber);
        EXPECT_EQ(form.txtMaxLength->Text(), "40");
        EXPECT_EQ(form.cmbDataType->currentText(), "String");
        EXPECT_EQ(form.cmbDataType->itemData(7).toString(), ":3");
        EXPECT_EQ(form.chkPropertyLetSet->text(), "Property is &Writeable (Property Let/Set)");
        // The dialog opens with the focus in the property name's editor.
        EXPECT_EQ(form.focusWidget(), FieldTextBox(form.txtPropertyName));
        // Controls from arrays carry an index suffix in their object names, e.g. txtInput_0.
        for (const char* name : {"txtInput_0", "txtInput_1", "lblSampleOutput_1", "lbvSampleInput_0",
                                 "lblInst_1", "fraFormatting", "fraJoin", "chkDisplayTruncationMessage"}) {
            EXPECT_NE(form.findChild<QWidget*>(name), nullptr) << name;
        }
        EXPECT_EQ(form.lblSampleOutput[0]->text(), "<none>");
    });
}

TEST_F(FieldPropertiesForm, ANameTabbedOutOfIsCleanedWithTheBox) {
    Show("UnitPrice", false, [this](FieldPropertiesDialog& form) {
        QLineEdit* box = FieldTextBox(form.txtPropertyName);
        box->selectAll();
        QTest::keyClicks(box, "Unit Price");
        // Leaving the box with Tab runs the name check: one box is shown, and the space becomes an
        // underscore.
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_THAT(fixture.BoxTitles(), ElementsAre("Invalid Name Detected"));
        EXPECT_EQ(form.txtPropertyName->Text(), "Unit_Price");
    });
}

TEST_F(FieldPropertiesForm, ObjectHidesTheFormattingTab) {
    Show("ProductName", false, [](FieldPropertiesDialog& form) {
        EXPECT_TRUE(form.tabMain->isTabVisible(2));
        const int object = form.cmbDataType->findText("Object");
        form.cmbDataType->setCurrentIndex(object);
        // setCurrentIndex does not emit activated, so the test emits it to run the dialog's
        // handler as a user's choice would.
        emit form.cmbDataType->activated(object);
        EXPECT_FALSE(form.tabMain->isTabVisible(2));
        EXPECT_FALSE(form.fraFieldLength->isEnabled());
    });
}

TEST_F(FieldPropertiesForm, ATypedFormatShowsTheSampleOfTheType) {
    Show("ProductID", false, [](FieldPropertiesDialog& form) {
        form.tabMain->setCurrentIndex(2);
        // The Get format box stays disabled until its checkbox is ticked.
        EXPECT_FALSE(form.cmbFormatGet->isEnabled());
        form.chkFormatOnGet->click();
        EXPECT_TRUE(form.cmbFormatGet->isEnabled());
        QTest::keyClicks(form.cmbFormatGet->lineEdit(), "0");
        EXPECT_EQ(form.lblSampleOutput[0]->text(), "234567890");
        QTest::keyClicks(form.txtInput[0], "12.5");
        // With the format "0", the sample input 12.5 shows as 13.
        EXPECT_EQ(form.lblSampleOutput[0]->text(), "13");
    });
}

TEST_F(FieldPropertiesForm, EnterIsOK) {
    const bool cancelled = Show("ProductName", false, [](FieldPropertiesDialog& form) {
        QLineEdit* box = FieldTextBox(form.txtPropertyName);
        box->selectAll();
        QTest::keyClicks(box, "Title");
        // Return in the name box presses the default OK, so the rename to Title is stored and the
        // dialog reports not cancelled.
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_FALSE(form.isVisible());
    });
    EXPECT_FALSE(cancelled);
    EXPECT_NE(fixture.Property("Title"), nullptr);
}

TEST_F(FieldPropertiesForm, EscIsCancel) {
    const bool cancelled = Show("ProductName", false, [](FieldPropertiesDialog& form) {
        QLineEdit* box = FieldTextBox(form.txtPropertyName);
        box->selectAll();
        QTest::keyClicks(box, "Title");
        // Esc from the data type box cancels the dialog and discards the rename.
        QTest::keyClick(form.cmbDataType, Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible());
    });
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(fixture.Property("Title"), nullptr);
}

TEST_F(FieldPropertiesForm, EditLookupsOpensOnTheLookupTab) {
    Show("UnitPrice", true, [](FieldPropertiesDialog& form) {
        EXPECT_EQ(form.tabMain->currentIndex(), 1);
        // The join frame is enabled only while the lookup tab is current.
        EXPECT_TRUE(form.fraJoin->isEnabled());
        form.tabMain->setCurrentIndex(0);
        EXPECT_FALSE(form.fraJoin->isEnabled());
    });
}

TEST_F(FieldPropertiesForm, TheLookupTabShowsTheStoredLookup) {
    Show("UnitPrice", true, [](FieldPropertiesDialog& form) {
        EXPECT_EQ(form.focusWidget(), form.cmbTable);
        EXPECT_EQ(form.cmbTable->currentText(), "PriceBands");
        EXPECT_EQ(form.cmbField->currentText(), "BandID");
        EXPECT_FALSE(form.cmbField->itemIcon(1).isNull());
        EXPECT_EQ(form.lstFields->headerItem()->text(0), "Property Alias");
        EXPECT_EQ(form.lstFields->headerItem()->text(1), "Field Name");
        ASSERT_EQ(form.lstFields->topLevelItemCount(), 2);
        EXPECT_EQ(form.lstFields->topLevelItem(0)->text(0), "BandName");
        EXPECT_EQ(form.lstFields->topLevelItem(0)->text(1), "Name");
        EXPECT_EQ(form.lstFields->topLevelItem(0)->checkState(0), Qt::Checked);
        // The second row carries BandCode and String under UserRole and UserRole + 1.
        EXPECT_EQ(form.lstFields->topLevelItem(1)->data(0, Qt::UserRole).toString(), "BandCode");
        EXPECT_EQ(form.lstFields->topLevelItem(1)->data(0, Qt::UserRole + 1).toString(), "String");
    });
}

// Types an alias into the row's editor after F2 and ends the edit with the
// key.
void EditAlias(FieldPropertiesDialog& form, int row, const QString& text, Qt::Key end) {
    form.lstFields->setFocus();
    form.lstFields->setCurrentItem(form.lstFields->topLevelItem(row));
    QTest::keyClick(form.lstFields, Qt::Key_F2);
    // The first QLineEdit found under the tree is taken as the item editor that F2 opened.
    auto* editor = form.lstFields->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, end);
    // The view commits an edit ended with Enter from its event queue, and
    // deletes the editor later.
    QCoreApplication::processEvents();
    // Deleting the old editor now keeps the next EditAlias call from finding a stale editor.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(FieldPropertiesForm, F2EditsAnAliasWhichTheCheckCanRefuse) {
    Show("UnitPrice", true, [this](FieldPropertiesDialog& form) {
        // A refused alias shows one box, keeps the row's old text and leaves the dialog open.
        EditAlias(form, 1, "Unit Price", Qt::Key_Return);
        EXPECT_THAT(fixture.BoxTitles(), ElementsAre("Invalid Property Name"));
        EXPECT_EQ(form.lstFields->topLevelItem(1)->text(0), "BandCode");
        EXPECT_TRUE(form.isVisible());
        EditAlias(form, 1, "Code", Qt::Key_Return);
        EXPECT_EQ(form.lstFields->topLevelItem(1)->text(0), "Code");
        // Only a checked row is stored, under its alias, when OK is pressed.
        form.lstFields->topLevelItem(1)->setCheckState(0, Qt::Checked);
        form.cmdOK->click();
    });
    EXPECT_NE(fixture.Property("UnitPrice")->MOXLookupFields()->Item("Code"), nullptr);
}

TEST_F(FieldPropertiesForm, EscEndsAnEditNotTheDialog) {
    const bool cancelled = Show("UnitPrice", true, [this](FieldPropertiesDialog& form) {
        // Esc inside the item editor cancels only the edit, and a further Esc on the list neither
        // closes the dialog nor shows a box; only Esc from the table box cancels it.
        EditAlias(form, 0, "Other", Qt::Key_Escape);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.lstFields->topLevelItem(0)->text(0), "BandName");
        QTest::keyClick(form.lstFields, Qt::Key_Escape);
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(fixture.ui.Boxes.empty());
        form.cmbTable->setFocus();
        QTest::keyClick(form.cmbTable, Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible());
    });
    EXPECT_TRUE(cancelled);
}

TEST_F(FieldPropertiesForm, ARefusedMaximumLengthTakesTheFocus) {
    Show("ProductName", false, [this](FieldPropertiesDialog& form) {
        QLineEdit* box = FieldTextBox(form.txtMaxLength);
        box->clear();
        // "-" is not a valid maximum length: OK shows one box, keeps the dialog open and moves the
        // focus back to the box.
        QTest::keyClicks(box, "-");
        form.cmdOK->click();
        EXPECT_THAT(fixture.BoxTitles(), ElementsAre("Invalid Maximum Length"));
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.focusWidget(), box);
    });
}

TEST_F(FieldPropertiesForm, CarriesEveryControlItsLogicNames) {
    // Built without the launcher: the logic gets its field and class, the form is bound to the
    // logic, and Form_Load runs after both exist.
    frmFieldProperties logic(fixture.context, fixture.connection);
    logic.Field = fixture.Property("UnitPrice");
    logic.Class = fixture.Class;
    FieldPropertiesDialog form(logic);
    logic.Form_Load();
    // MissingControls lists every control name the logic uses that the form lacks, so an empty
    // list means all of them exist.
    ASSERT_EQ(MissingControls(form, logic.Controls()), std::vector<std::string>{});
    EXPECT_EQ(form.fraFieldLength->title(), "Field Length Settings:");
    EXPECT_EQ(form.lblChars->text(), "c&haracters");
    EXPECT_EQ(form.chkUseOuterJoin->text(), "&Use Outer Join");
}

// The name box shows what OK stores: a character of the stored text's
// code page stays as typed, one it lacks shows as "?" once the form shows
// its state again.
TEST_F(FieldPropertiesForm, ANameBoxShowsTheTextOKStores) {
    struct Case {
        const char* typed;
        const char* shown;
    };
    // The first case keeps é and €, and the second turns Ω into "?", because the stored text's
    // code page has no Ω.
    for (const Case& c : {Case{"Prix\u00e9\u20ac", "Prix\u00e9\u20ac"}, Case{"Prix\u03a9", "Prix?"}}) {
        Show("ProductName", false, [&c](FieldPropertiesDialog& form) {
            QLineEdit* box = FieldTextBox(form.txtPropertyName);
            box->selectAll();
            // Typed key by key: the test's key clicks know only ASCII.
            for (const QChar character : QString::fromUtf8(c.typed)) {
                // Each key event carries its character as text with key code 0.
                QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
                QApplication::sendEvent(box, &key);
            }
            // Clicking this checkbox makes the form show its state again, which brings back the
            // stored form of the name.
            form.chkPropertyGet->click();
            EXPECT_EQ(form.txtPropertyName->Text(), QString::fromUtf8(c.shown)) << c.typed;
            // Cancel closes the dialog, so the next loop pass can show it again.
            form.cmdCancel->click();
        });
    }
}

// The field's name and data type are the table's: assistive tools, which
// write through the accessibility interface, cannot change what the boxes
// show, and OK leaves the field's column as it was.
TEST_F(FieldPropertiesForm, TheFieldsBoxesRefuseWritesThroughTheAccessibilityInterface) {
    // The field is kept by reference, so its name and type can be read again after OK.
    const MOXProperty& field = *fixture.Property("ProductName");
    const std::string name = field.FieldName;
    const std::string type = field.FieldDataType;
    const bool cancelled = Show("ProductName", false, [&](FieldPropertiesDialog& form) {
        for (quillet::Quillet* box : {form.txtFieldName, form.txtFieldDataType}) {
            const QString shown = box->Text();
            QAccessibleInterface* access = QAccessible::queryAccessibleInterface(FieldTextBox(box));
            ASSERT_NE(access, nullptr);
            EXPECT_TRUE(access->state().readOnly);
            // Both the whole-value write and the ranged replacement go through the accessibility
            // interface, and the box must show the same text after each.
            access->setText(QAccessible::Value, "Written");
            access->editableTextInterface()->replaceText(0, 3, "x");
            EXPECT_EQ(box->Text(), shown);
        }
        EXPECT_EQ(form.txtFieldName->Text(), QString::fromStdString(name));
        form.cmdOK->click();
    });
    EXPECT_FALSE(cancelled);
    // Pressing OK leaves the field's column name and data type as they were.
    EXPECT_EQ(field.FieldName, name);
    EXPECT_EQ(field.FieldDataType, type);
}

// From the tab bar Tab takes the focus through the page's controls as they
// stand on it, then through Ok and Cancel back to the tab bar; the dialog
// opens on the first page's property name, or on the lookup table.
struct TabCase {
    const char* property;
    bool editLookups;
    int tab;
    std::vector<std::string> walk;
};

class FieldPropertiesTabs : public FieldPropertiesForm, public testing::WithParamInterface<TabCase> {};

// Maps each focus stop to the name TabWalk gives it, keeping the walk's order.
std::vector<std::string> Names(const std::vector<QWidget*>& stops) {
    std::vector<std::string> names;
    for (const QWidget* stop : stops) {
        names.push_back(TabWalk::Name(stop));
    }
    return names;
}

TEST_P(FieldPropertiesTabs, TabReachesEveryControlInItsPlace) {
    const TabCase& c = GetParam();
    Show(c.property, c.editLookups, [&c](FieldPropertiesDialog& form) {
        // The dialog opens on the lookup table box when lookups are being edited, and otherwise on
        // the property name.
        EXPECT_EQ(TabWalk::Name(QApplication::focusWidget()), c.editLookups ? "cmbTable" : "txtPropertyName");
        form.tabMain->setCurrentIndex(c.tab);
        // Unreached lists controls on the current page that Tab never reaches, and it must be
        // empty.
        EXPECT_EQ(TabWalk::Unreached(&form), std::vector<std::string>{});
        // The walk starts from the tab bar, so the expected order ends with tabMain.
        form.tabMain->tabBar()->setFocus();
        std::vector<std::string> walk = Names(TabWalk::Walk(&form));
        // The walk is cut or padded to the expected length, so it is compared only up to the
        // return to the tab bar.
        walk.resize(c.walk.size());
        EXPECT_EQ(walk, c.walk);
    });
}

// Each instance is named after its tab: Tab0, Tab1 and Tab2.
INSTANTIATE_TEST_SUITE_P(
    EachTab, FieldPropertiesTabs,
    testing::Values(
        TabCase{"ProductName",
                false,
                0,
                {"txtFieldName", "chkAddFieldToClass", "txtFieldDataType", "txtPropertyName", "cmbDataType",
                 "chkPropertyGet", "chkDefaultProperty", "chkPropertyLetSet", "chkEnforceMaxLength",
                 "txtMaxLength", "chkDisplayTruncationMessage", "cmdOK", "cmdCancel", "tabMain"}},
        TabCase{"UnitPrice",
                true,
                1,
                {"cmbTable", "cmbField", "chkUseOuterJoin", "lstFields", "cmdOK", "cmdCancel", "tabMain"}},
        TabCase{"UnitPrice",
                false,
                2,
                {"chkFormatOnGet", "cmbFormatGet", "txtInput_0", "chkFormatOnLet", "txtInput_1", "cmdOK",
                 "cmdCancel", "tabMain"}}),
    [](const testing::TestParamInfo<TabCase>& info) { return "Tab" + std::to_string(info.param.tab); });

} // namespace
