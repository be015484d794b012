/*
 * Tests the modal pickers that add built-in methods, events and properties to a class, driving
 * them through QtBuiltInPickers as the class editor's tool calls them. Before each modal show
 * call, a test queues a zero-delay timer. The timer fires inside the dialog's own event loop, runs
 * the test's action on the active modal form, and rejects the form if it is still visible, noting
 * that in stillOpen. When the show call returns, the test checks the class's member lists and the
 * list refreshes recorded by the view. The parameterised test checks each form's layout, converted
 * from twips, against the Forms table.
 */
#include "BuiltInPickerDialog.h"
#include "EditorUnderTest.h"
#include "QtBuiltInPickers.h"
#include "Twips.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

// What a picker's form shows, and how the class editor's tool shows it.
struct FormCase {
    const char* Name;
    // The BuiltInPickers entry point for this form; Show calls it on a QtBuiltInPickers object.
    void (BuiltInPickers::*Show)(EditorState&, EditorView&);
    QString FormName;
    QString Caption;
    QString Instruction;
    QString ListName;
    QString NameColumn;
    // Cancel is expected 1050 twips to the right of OK, so 5325 puts Cancel at 6375.
    int OKLeft; // twips
    QStringList Rows;
    QString FirstDescription;
};

// Each case's Rows must be in the order the list shows them, because the test compares whole
// lists.
const FormCase Forms[] = {
    {"Methods",
     &BuiltInPickers::ShowBuiltInMethods,
     "frmBuiltInMethods",
     "Select Built-in Method",
     "Select one or more of the built-in methods to add to the Method List:",
     "lstMethods",
     "Method Name",
     5325,
     {"Add", "Delete", "Update", "Clone", "Clear", "Retrieve"},
     "Add the class as a record to the datasource table using current property values."},
    {"Events",
     &BuiltInPickers::ShowBuiltInEvents,
     "frmBuiltInEvents",
     "Select Built-in Event",
     "Select one or more of the built-in events to add to the Event List:",
     "lstEvents",
     "Event Name",
     5340,
     {"IsModified", "ErrorOccurred"},
     "This event triggers when any property value in the class changes."},
    {"Properties",
     &BuiltInPickers::ShowBuiltInProperties,
     "frmBuiltInProperties",
     "Select Built-in Property",
     "Select one or more of the built-in properties to add to the Property List:",
     "lstProperties",
     "Property Name",
     5340,
     {"Modified", "Deleted", "FormatProperties"},
     "Reflects 'True' when any property value in this class has changed."},
};

class PickerForm : public testing::Test {
protected:
    // Every picker test starts with the class bound to the table "Employees".
    PickerForm() { editor.SetTable("Employees"); }

    // Shows a picker through the tool's interface; the action runs while it is up.
    void Show(void (BuiltInPickers::*show)(EditorState&, EditorView&),
              std::function<void(BuiltInPickerDialog&)> action) {
        QtBuiltInPickers pickers(editor.context, nullptr);
        bool acted = false;
        // The timer is queued before the blocking show call, so it runs once the dialog's event
        // loop is up; a failed ASSERT returns only from this lambda and leaves acted false, which
        // the check after the call reports.
        QTimer::singleShot(0, [&] {
            auto* form = dynamic_cast<BuiltInPickerDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            action(*form);
            acted = true;
            // The actions under test close the form themselves (Cancel, Enter, Esc, double-click);
            // if the form is still up it is rejected here so the show call can return, and
            // stillOpen lets the test see that the action did not close it.
            if (form->isVisible()) {
                stillOpen = true;
                form->reject();
            }
        });
        (pickers.*show)(editor.state, editor.view);
        EXPECT_TRUE(acted);
    }

    // front() on an empty match list is undefined, so text must be a row the form lists.
    static QTreeWidgetItem* Row(const BuiltInPickerDialog& form, const QString& text) {
        return form.lstItems->findItems(text, Qt::MatchExactly).front();
    }

    EditorUnderTest editor;
    bool stillOpen = false;
};

class EachPickerForm : public PickerForm, public testing::WithParamInterface<FormCase> {};

TEST_P(EachPickerForm, ListsItsRowsWithIconsAndDescriptionsInTheSharedLayout) {
    const FormCase& expected = GetParam();
    Show(expected.Show, [&](BuiltInPickerDialog& form) {
        EXPECT_EQ(form.objectName(), expected.FormName);
        EXPECT_EQ(form.windowTitle(), expected.Caption);
        // The form has a fixed size of 7455 by 3420 twips, and equal minimum and maximum sizes
        // mean it cannot be resized.
        EXPECT_EQ(form.size(), QSize(TwipsToPixels(7455), TwipsToPixels(3420)));
        EXPECT_EQ(form.minimumSize(), form.maximumSize());
        EXPECT_FALSE(form.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint));
        EXPECT_EQ(form.lblInst->objectName(), "lblInst");
        EXPECT_EQ(form.lblInst->text(), expected.Instruction);
        EXPECT_EQ(form.lblInst->pos(), QPoint(TwipsToPixels(120), TwipsToPixels(135)));

        QTreeWidget* list = form.lstItems;
        EXPECT_EQ(list->objectName(), expected.ListName);
        EXPECT_EQ(list->geometry(),
                  QRect(TwipsToPixels(105), TwipsToPixels(390), TwipsToPixels(7275), TwipsToPixels(2500)));
        EXPECT_EQ(list->headerItem()->text(0), expected.NameColumn);
        EXPECT_EQ(list->headerItem()->text(1), "Description");
        EXPECT_EQ(list->columnWidth(0), TwipsToPixels(2540));
        EXPECT_EQ(list->columnWidth(1), TwipsToPixels(10134));
        EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
        QStringList rows;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            rows << list->topLevelItem(i)->text(0);
            EXPECT_FALSE(list->topLevelItem(i)->icon(0).isNull());
            EXPECT_FALSE(list->topLevelItem(i)->text(1).isEmpty());
        }
        EXPECT_EQ(rows, expected.Rows);
        EXPECT_EQ(list->topLevelItem(0)->text(1), expected.FirstDescription);
        // The form opens with no row selected and with the focus on the list.
        EXPECT_TRUE(list->selectedItems().isEmpty());
        EXPECT_EQ(form.focusWidget(), list);

        EXPECT_EQ(form.cmdOK->objectName(), "cmdOK");
        EXPECT_EQ(form.cmdOK->text(), "&Ok");
        EXPECT_TRUE(form.cmdOK->isDefault());
        EXPECT_EQ(form.cmdOK->geometry(), QRect(TwipsToPixels(expected.OKLeft), TwipsToPixels(2985),
                                                TwipsToPixels(990), TwipsToPixels(345)));
        EXPECT_EQ(form.cmdCancel->objectName(), "cmdCancel");
        EXPECT_EQ(form.cmdCancel->text(), "&Cancel");
        EXPECT_EQ(form.cmdCancel->pos(), QPoint(TwipsToPixels(expected.OKLeft + 1050), TwipsToPixels(2985)));
        EXPECT_EQ(form.accessibleDescription(), expected.FormName);
        // Cancel closes the form, so the timer does not need to reject it and stillOpen stays
        // false.
        form.cmdCancel->click();
    });
    EXPECT_FALSE(stillOpen);
}

// Each instance is named after its case, e.g. Pickers/EachPickerForm.ListsItsRows...Methods.
INSTANTIATE_TEST_SUITE_P(Pickers, EachPickerForm, testing::ValuesIn(Forms),
                         [](const auto& info) { return info.param.Name; });

TEST_F(PickerForm, TwoRowsAndEnterAddBothAndRefreshTheEditorsList) {
    Show(&BuiltInPickers::ShowBuiltInMethods, [](BuiltInPickerDialog& form) {
        Row(form, "Update")->setSelected(true);
        Row(form, "Clone")->setSelected(true);
        // Return on the list acts as OK: both selected rows are added in list order, and the
        // editor's method list is refreshed once.
        QTest::keyClick(form.lstItems, Qt::Key_Return);
    });
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(MethodNames(editor.Class()), (Strings{"Update", "Clone"}));
    EXPECT_EQ(editor.view.ListDisplays, Strings{"DisplayMethods"});
}

TEST_F(PickerForm, EscChangesNothing) {
    Show(&BuiltInPickers::ShowBuiltInProperties, [](BuiltInPickerDialog& form) {
        form.lstItems->selectAll();
        // Esc rejects the form even with every row selected, so no member is added and no list is
        // refreshed.
        QTest::keyClick(form.lstItems, Qt::Key_Escape);
    });
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(editor.Class().MOXMembers()->Count(), 0);
    EXPECT_TRUE(editor.view.ListDisplays.empty());
}

TEST_F(PickerForm, ADoubleClickOnARowPressesOK) {
    Show(&BuiltInPickers::ShowBuiltInEvents, [](BuiltInPickerDialog& form) {
        const QRect row = form.lstItems->visualItemRect(Row(form, "ErrorOccurred"));
        // A double-click on a row selects it and presses OK, adding just that event.
        QTest::mouseDClick(form.lstItems->viewport(), Qt::LeftButton, {}, row.center());
    });
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(EventNames(editor.Class()), Strings{"ErrorOccurred"});
    EXPECT_EQ(editor.view.ListDisplays, Strings{"DisplayEvents"});
}

TEST_F(PickerForm, ADoubleClickWithNothingSelectedKeepsThePickerUp) {
    Show(&BuiltInPickers::ShowBuiltInEvents, [](BuiltInPickerDialog& form) {
        const QRect last = form.lstItems->visualItemRect(form.lstItems->topLevelItem(1));
        // Four row heights below the second and last row is empty viewport, so nothing gets
        // selected and OK has nothing to add; the timer has to reject the form.
        QTest::mouseDClick(form.lstItems->viewport(), Qt::LeftButton, {},
                           last.center() + QPoint(0, 4 * last.height()));
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(editor.Class().MOXMembers()->Count(), 0);
}

} // namespace
