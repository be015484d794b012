#include "FieldPropertiesDialog.h"
#include "FieldPropertiesUnderTest.h"
#include "quillet/Quillet.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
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
        QtFieldPropertiesLauncher dialogs(fixture.context, nullptr);
        bool acted = false;
        QTimer::singleShot(0, [&] {
            auto* form = dynamic_cast<FieldPropertiesDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            form->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(form));
            action(*form);
            acted = true;
            if (form->isVisible()) {
                form->cmdCancel->click();
            }
        });
        const bool cancelled =
            dialogs.ShowFieldProperties(fixture.Property(property), fixture.Class, editLookups);
        EXPECT_TRUE(acted);
        return cancelled;
    }

    FieldPropertiesUnderTest fixture;
};

QLineEdit* TextBox(quillet::Quillet* box) {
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
        EXPECT_EQ(form.focusWidget(), TextBox(form.txtPropertyName));
        for (const char* name : {"txtInput_0", "txtInput_1", "lblSampleOutput_1", "lbvSampleInput_0",
                                 "lblInst_1", "fraFormatting", "fraJoin", "chkDisplayTruncationMessage"}) {
            EXPECT_NE(form.findChild<QWidget*>(name), nullptr) << name;
        }
        EXPECT_EQ(form.lblSampleOutput[0]->text(), "<none>");
    });
}

TEST_F(FieldPropertiesForm, ANameTabbedOutOfIsCleanedWithTheBox) {
    Show("UnitPrice", false, [this](FieldPropertiesDialog& form) {
        QLineEdit* box = TextBox(form.txtPropertyName);
        box->selectAll();
        QTest::keyClicks(box, "Unit Price");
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
        emit form.cmbDataType->activated(object);
        EXPECT_FALSE(form.tabMain->isTabVisible(2));
        EXPECT_FALSE(form.fraFieldLength->isEnabled());
    });
}

TEST_F(FieldPropertiesForm, ATypedFormatShowsTheSampleOfTheType) {
    Show("ProductID", false, [](FieldPropertiesDialog& form) {
        form.tabMain->setCurrentIndex(2);
        EXPECT_FALSE(form.cmbFormatGet->isEnabled());
        form.chkFormatOnGet->click();
        EXPECT_TRUE(form.cmbFormatGet->isEnabled());
        QTest::keyClicks(form.cmbFormatGet->lineEdit(), "0");
        EXPECT_EQ(form.lblSampleOutput[0]->text(), "234567890");
        QTest::keyClicks(form.txtInput[0], "12.5");
        EXPECT_EQ(form.lblSampleOutput[0]->text(), "13");
    });
}

TEST_F(FieldPropertiesForm, EnterIsOK) {
    const bool cancelled = Show("ProductName", false, [](FieldPropertiesDialog& form) {
        QLineEdit* box = TextBox(form.txtPropertyName);
        box->selectAll();
        QTest::keyClicks(box, "Title");
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_FALSE(form.isVisible());
    });
    EXPECT_FALSE(cancelled);
    EXPECT_NE(fixture.Property("Title"), nullptr);
}

TEST_F(FieldPropertiesForm, EscIsCancel) {
    const bool cancelled = Show("ProductName", false, [](FieldPropertiesDialog& form) {
        QLineEdit* box = TextBox(form.txtPropertyName);
        box->selectAll();
        QTest::keyClicks(box, "Title");
        QTest::keyClick(form.cmbDataType, Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible());
    });
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(fixture.Property("Title"), nullptr);
}

TEST_F(FieldPropertiesForm, EditLookupsOpensOnTheLookupTab) {
    Show("UnitPrice", true, [](FieldPropertiesDialog& form) {
        EXPECT_EQ(form.tabMain->currentIndex(), 1);
        EXPECT_TRUE(form.fraJoin->isEnabled());
        form.tabMain->setCurrentIndex(0);
        EXPECT_FALSE(form.fraJoin->isEnabled());
    });
}

TEST_F(FieldPropertiesForm, ARefusedMaximumLengthTakesTheFocus) {
    Show("ProductName", false, [this](FieldPropertiesDialog& form) {
        QLineEdit* box = TextBox(form.txtMaxLength);
        box->clear();
        QTest::keyClicks(box, "-");
        form.cmdOK->click();
        EXPECT_THAT(fixture.BoxTitles(), ElementsAre("Invalid Maximum Length"));
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.focusWidget(), box);
    });
}

} // namespace
