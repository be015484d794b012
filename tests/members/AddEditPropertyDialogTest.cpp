/*
 * Shows the property dialog modally through ShowPropertyEditor and drives it with real key clicks
 * while it is up, in a context holding the project classes Customer and Order. Show queues the
 * action with ActWhenShown before the blocking show, so the action runs inside the dialog's own
 * event loop and results are checked on Class after it closes. Mode 0 opens an empty dialog for
 * adding and mode 1 opens an existing property for editing.
 */
#include "ActWhenShown.h"
#include "ControlRenderer.h"
#include "JOVClasses.h"
#include "RecordingUserInterface.h"
#include "frmAddEditPropertyDialog.h"
#include "quillet/Quillet.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// The dialog shown as the class editor shows it, in a project whose classes
// are Customer (with its collection Customers) and Order.
namespace {

class AddEditPropertyForm : public testing::Test {
protected:
    AddEditPropertyForm() {
        context.Classes = std::make_shared<JOVClasses>(context);
        for (const char* name : {"Customer", "Order"}) {
            auto projectClass = std::make_shared<JOVClass>(context);
            projectClass->ClassName = name;
            // Only Customer creates a collection, so the type box lists a single "Customers" entry
            // even though both classes get that CollectionName.
            projectClass->CreateCollection = std::string(name) == "Customer";
            projectClass->CollectionName = "Customers";
            context.Classes->AddExisting(projectClass, name);
        }
    }

    // Shows the dialog; the action runs while it is up.
    void Show(int mode, std::shared_ptr<MOXProperty> property,
              std::function<void(frmAddEditPropertyDialog&)> action) {
        // The zero-delay timer from ActWhenShown can only fire once the show's modal loop runs, so
        // it is queued first; acted staying false means the dialog never came up for it.
        bool acted = false;
        ActWhenShown(std::move(action), acted);
        ShowPropertyEditor(nullptr, context, mode, std::move(property), Class);
        EXPECT_TRUE(acted);
    }

    RecordingUserInterface ui;
    ProgramContext context{ui};
    // Properties are added to or edited on this class, which is not one of the classes registered
    // in context.Classes.
    std::shared_ptr<JOVClass> Class = std::make_shared<JOVClass>(context);
};

// The quillet box holds its line edit as a child named "txtControl", which is where focus lands
// and keystrokes must go.
QLineEdit* TextBox(quillet::Quillet* box) {
    return box->findChild<QLineEdit*>("txtControl");
}

TEST_F(AddEditPropertyForm, ANewPropertyIsTypedAndAdded) {
    Show(0, nullptr, [](frmAddEditPropertyDialog& form) {
        EXPECT_EQ(form.windowTitle(), "Add New Property");
        EXPECT_EQ(form.objectName(), "frmAddEditProperty");
        EXPECT_EQ(form.txtPropertyName->CaptionText(), "Property &Name:");
        EXPECT_EQ(form.chkPropertyLetSet->text(), "Property is &Writable (Property Let/Set)");
        EXPECT_EQ(form.fraScope->title(), "Scope Settings:");
        EXPECT_EQ(form.optPrivate->text(), "Pr&ivate Declaration");
        EXPECT_EQ(form.cmbDataType->currentText(), "Variant");
        EXPECT_TRUE(form.chkPropertyGet->isChecked());
        EXPECT_TRUE(form.optPublic->isChecked());
        // OK starts disabled while the name is empty and is the default button, so Return in the
        // name box presses it.
        EXPECT_FALSE(form.cmdOK->isEnabled());
        EXPECT_TRUE(form.cmdOK->isDefault());
        EXPECT_EQ(form.focusWidget(), TextBox(form.txtPropertyName));
        QTest::keyClicks(TextBox(form.txtPropertyName), "Balance");
        EXPECT_TRUE(form.cmdOK->isEnabled());
        // Clearing the type disables OK again, so both a name and a type are needed.
        form.cmbDataType->lineEdit()->clear();
        EXPECT_FALSE(form.cmdOK->isEnabled());
        QTest::keyClicks(form.cmbDataType->lineEdit(), "Currency");
        // Return presses the default OK, which adds the property and hides the dialog before the
        // action returns.
        QTest::keyClick(TextBox(form.txtPropertyName), Qt::Key_Return);
        EXPECT_FALSE(form.isVisible());
    });
    ASSERT_NE(Class->MOXProperties()->Item("Balance"), nullptr);
    EXPECT_EQ(Class->MOXProperties()->Item("Balance")->DataType, "Currency");
}

TEST_F(AddEditPropertyForm, CarriesEveryControlItsLogicNames) {
    frmAddEditProperty logic(context);
    logic.CurrentClass = Class;
    const frmAddEditPropertyDialog form(logic);
    // Built from its logic without being shown, the form must carry a widget for each control name
    // the logic lists, so the comparison expects an empty list.
    EXPECT_EQ(MissingControls(form, logic.Controls()), std::vector<std::string>{});
    EXPECT_EQ(form.chkDefaultProperty->text(), "De&fault Property");
    EXPECT_TRUE(form.chkPropertyLetSet->isChecked());
}

TEST_F(AddEditPropertyForm, TheTypeBoxPicturesClassesAndCollections) {
    Show(0, nullptr, [](frmAddEditPropertyDialog& form) {
        // Eleven built-in types come first, then the project classes and the collection in the
        // order Customer, Customers, Order.
        ASSERT_EQ(form.cmbDataType->count(), 14);
        EXPECT_EQ(form.cmbDataType->itemText(11), "Customer");
        EXPECT_EQ(form.cmbDataType->itemText(12), "Customers");
        EXPECT_EQ(form.cmbDataType->itemText(13), "Order");
        // Icons are rendered at 16 by 16 and compared as images, since QIcon itself has no
        // equality.
        const auto image = [&](int index) {
            return form.cmbDataType->itemIcon(index).pixmap(16, 16).toImage();
        };
        EXPECT_FALSE(form.cmbDataType->itemIcon(11).isNull());
        EXPECT_FALSE(form.cmbDataType->itemIcon(12).isNull());
        EXPECT_EQ(image(11), image(8)) << "a class as Object";
        EXPECT_EQ(image(11), image(13));
        EXPECT_NE(image(11), image(12)) << "a collection has its own picture";
    });
}

TEST_F(AddEditPropertyForm, EscCancelsAnEdit) {
    auto notes = std::make_shared<MOXProperty>();
    notes->PropertyName = "Notes";
    notes->DataType = "Order";
    notes->Scope = "Friend";
    Class->MOXProperties()->AddExisting(notes, "Notes");
    Class->MOXMembers()->Add("Notes", "Notes");
    Show(1, notes, [](frmAddEditPropertyDialog& form) {
        EXPECT_EQ(form.windowTitle(), "Edit Notes");
        EXPECT_EQ(form.cmbDataType->currentText(), "Order");
        EXPECT_TRUE(form.optFriend->isChecked());
        form.optPrivate->click();
        // Escape in the type box cancels, so the Private click is dropped and Scope keeps Friend;
        // the dialog is already hidden when ActWhenShown checks, so its own Cancel click is
        // skipped.
        QTest::keyClick(form.cmbDataType, Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible());
    });
    EXPECT_EQ(notes->Scope, "Friend");
}

} // namespace
