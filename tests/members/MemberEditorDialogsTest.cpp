/*
 * Drives the Qt forms of the member editor on the fixture class: the method dialog over
 * frmAddEditMethod, the event dialog over frmAddEditEvent and the argument dialog both open
 * through one frmAddEditArgument. Keys, clicks and right-clicks go through QTest, and boxes land
 * in the fixture's recording user interface. A modal argument dialog or popup menu blocks the call
 * that opens it, so each test schedules its checks with WhenShown before that call and they run
 * inside the dialog's own event loop. The tests pin captions, control names, keyboard and mouse
 * handling in the argument list, and what OK, Enter and Esc store or discard.
 */
#include "ArgueList.h"
#include "CommandBar.h"
#include "ControlRenderer.h"
#include "MemberEditorFixture.h"
#include "QtText.h"
#include "frmAddEditArgumentDialog.h"
#include "frmAddEditEventDialog.h"
#include "frmAddEditMethodDialog.h"
#include "quillet/Quillet.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The method editor's form on the fixture class, shown without waiting.
class MethodDialogTest : public MemberEditorFixture {
protected:
    // Sets the logic's mode, method and class before the dialog is built from it, then points
    // argumentOwner at the new dialog.
    void Open(int mode, std::shared_ptr<MOXMethod> method = nullptr) {
        logic.FormMode = mode;
        logic.Method = std::move(method);
        logic.CurrentClass = editor.state.CurrentClass;
        dialog = std::make_unique<frmAddEditMethodDialog>(logic);
        argumentOwner = dialog.get();
        dialog->show();
        // Making the dialog the active window lets the tests' setFocus calls take effect at once,
        // since Qt gives focus in an inactive window only once it becomes active.
        QApplication::setActiveWindow(dialog.get());
    }
    // The method name box is a composite control; typing goes into its inner QLineEdit named
    // txtControl.
    QLineEdit* NameBox() const { return dialog->txtMethodName->findChild<QLineEdit*>("txtControl"); }
    // Column 0 of each top-level row, such as a as Long.
    QStringList Rows() const {
        QStringList rows;
        for (int i = 0; i < dialog->lstArgue->topLevelItemCount(); ++i) {
            rows << dialog->lstArgue->topLevelItem(i)->text(0);
        }
        return rows;
    }
    void SelectRow(int row) {
        dialog->lstArgue->setFocus();
        dialog->lstArgue->setCurrentItem(dialog->lstArgue->topLevelItem(row));
    }
    // Runs the step on the modal dialog or popup that the next action opens.
    static void WhenShown(const std::function<void()>& step) { QTimer::singleShot(0, step); }

    // Declared in this order because each initializer uses the member above it: realArguments
    // takes argumentOwner and logic takes realArguments.
    QWidget* argumentOwner = nullptr;
    frmAddEditArgument realArguments{editor.context, ArgumentDialogForm(argumentOwner)};
    frmAddEditMethod logic{editor.context, realArguments};
    std::unique_ptr<frmAddEditMethodDialog> dialog;
};

TEST_F(MethodDialogTest, TheFormShowsTheDesignCaptionsAndNames) {
    Open(MemberEditorModes::Edit, AddMethod("Fetch", {"a", "b"}));
    EXPECT_EQ(dialog->objectName(), "frmAddEditMethod");
    EXPECT_EQ(dialog->windowTitle(), "Edit Fetch Method");
    EXPECT_EQ(dialog->txtMethodName->CaptionText(), "&Method Name:");
    EXPECT_EQ(dialog->lblDataType->text(), "&Return Data Type:");
    // Twelve return types, with item 0 showing (None) and carrying the data none.
    EXPECT_EQ(dialog->cmbDataType->count(), 12);
    EXPECT_EQ(dialog->cmbDataType->itemText(0), "(None)");
    EXPECT_EQ(dialog->cmbDataType->itemData(0).toString(), "none");
    EXPECT_EQ(dialog->cmbDataType->itemData(11).toString(), ":11");
    EXPECT_EQ(dialog->cmbDataType->currentText(), "(None)");
    EXPECT_EQ(dialog->fraScope->title(), "Scope Settings:");
    EXPECT_EQ(dialog->optPrivate->text(), "P&rivate Declaration");
    EXPECT_TRUE(dialog->optPublic->isChecked());
    EXPECT_EQ(dialog->chkDefaultMethod->text(), "&Default Method");
    EXPECT_TRUE(dialog->cmdOK->isDefault());
    EXPECT_EQ(dialog->lstArgue->headerItem()->text(0), "Arguments");
    EXPECT_EQ(dialog->lstArgue->headerItem()->text(1), "Index");
    EXPECT_EQ(Rows(), (QStringList{"a as Long", "b as Long"}));
    // The index column is zero-padded to two digits.
    EXPECT_EQ(dialog->lstArgue->topLevelItem(1)->text(1), "02");
    EXPECT_FALSE(dialog->lstArgue->topLevelItem(0)->icon(0).isNull());
    QList<QAction*> tools = dialog->lstArgue->actBar->Popup("popArgue")->actions();
    QStringList captions;
    for (const QAction* tool : tools) {
        captions << tool->text();
    }
    EXPECT_EQ(captions, (QStringList{"&New Argument...", "&Edit Argument...", "&Delete Argument...",
                                     "Move &Up", "Move D&own"}));
}

TEST_F(MethodDialogTest, TheFormCarriesEveryControlItsLogicNames) {
    Open(MemberEditorModes::Add);
    // MissingControls lists the logic's control names the form lacks; both the method and the
    // event form must lack none.
    EXPECT_EQ(MissingControls(*dialog, logic.Controls()), std::vector<std::string>{});
    frmAddEditEvent eventLogic(editor.context, realArguments);
    eventLogic.CurrentClass = editor.state.CurrentClass;
    const frmAddEditEventDialog form(eventLogic);
    EXPECT_EQ(MissingControls(form, eventLogic.Controls()), std::vector<std::string>{});
    // A new event form starts with OK disabled, as the method form does before a name is typed.
    EXPECT_FALSE(form.cmdOK->isEnabled());
}

TEST_F(MethodDialogTest, TypingTheNameReportsABlankAndEnablesOk) {
    Open(MemberEditorModes::Add);
    EXPECT_FALSE(dialog->cmdOK->isEnabled());
    QTest::keyClicks(NameBox(), "a");
    EXPECT_TRUE(dialog->cmdOK->isEnabled());
    EXPECT_TRUE(editor.ui.Boxes.empty());
    // keyClicks types one character at a time, so the space and the b each bring a name check;
    // both show the Invalid Name Detected box, yet the text is kept as typed.
    QTest::keyClicks(NameBox(), " b");
    EXPECT_EQ(BoxTitles(), (std::vector<std::string>{"Invalid Name Detected", "Invalid Name Detected"}));
    EXPECT_EQ(logic.txtMethodName, "a b");
}

TEST_F(MethodDialogTest, InsertInTheListOpensTheArgumentDialog) {
    Open(MemberEditorModes::Edit, AddMethod("Fetch", {"a"}));
    QString caption;
    bool optionalShown = false;
    // Runs inside the Add Argument dialog that Insert opens: records its caption and whether the
    // optional settings show, then names the argument and confirms.
    WhenShown([&] {
        auto* form = dynamic_cast<frmAddEditArgumentDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        caption = form->windowTitle();
        optionalShown = form->fraOptional->isVisibleTo(form);
        form->txtArgumentName->SetText("Amount");
        form->cmdOK->click();
    });
    dialog->lstArgue->setFocus();
    QTest::keyClick(dialog->lstArgue, Qt::Key_Insert);
    EXPECT_EQ(caption, "Add Argument");
    EXPECT_TRUE(optionalShown);
    // The new argument was given no type and is listed as Variant.
    EXPECT_EQ(Rows(), (QStringList{"a as Long", "Amount as Variant"}));
    EXPECT_TRUE(logic.IsModified());
}

TEST_F(MethodDialogTest, CtrlArrowsMoveTheSelectedRow) {
    Open(MemberEditorModes::Edit, AddMethod("Fetch", {"a", "b", "c"}));
    SelectRow(1);
    // The Arguments label turns blue while the list has the focus and loses that colour once focus
    // moves on, as checked at the end.
    EXPECT_EQ(dialog->lblArguments->palette().color(QPalette::WindowText), QColor(0, 0, 255))
        << "the label is blue while the list has the focus";
    // Ctrl+Down swaps the current row with the next one and keeps it current; on the last row it
    // does nothing.
    QTest::keyClick(dialog->lstArgue, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(Rows(), (QStringList{"a as Long", "c as Long", "b as Long"}));
    EXPECT_EQ(dialog->lstArgue->currentItem()->text(0), "b as Long");
    QTest::keyClick(dialog->lstArgue, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(Rows(), (QStringList{"a as Long", "c as Long", "b as Long"})) << "the last row stays";
    QTest::keyClick(dialog->lstArgue, Qt::Key_Up, Qt::ControlModifier);
    QTest::keyClick(dialog->lstArgue, Qt::Key_Up, Qt::ControlModifier);
    // Two Ctrl+Up presses move b from the last place to the top.
    EXPECT_EQ(Rows(), (QStringList{"b as Long", "a as Long", "c as Long"}));
    dialog->cmbDataType->setFocus();
    EXPECT_NE(dialog->lblArguments->palette().color(QPalette::WindowText), QColor(0, 0, 255));
}

TEST_F(MethodDialogTest, ARightClickShowsPopArgueWithTheRowsTools) {
    Open(MemberEditorModes::Edit, AddMethod("Fetch", {"a", "b"}));
    QStringList enabled;
    bool shown = false;
    // Records the object names of the enabled tools and closes the menu so the right-click call
    // returns.
    const auto read = [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        shown = true;
        enabled.clear();
        for (const QAction* tool : menu->actions()) {
            if (tool->isEnabled()) {
                enabled << tool->objectName();
            }
        }
        menu->close();
    };
    QWidget* rows = dialog->lstArgue->viewport();
    const QPoint first = dialog->lstArgue->visualItemRect(dialog->lstArgue->topLevelItem(0)).center();
    WhenShown(read);
    QTest::mouseClick(rows, Qt::RightButton, {}, first);
    EXPECT_TRUE(shown);
    // With the first row under the pointer every tool but Move Up is enabled.
    EXPECT_EQ(enabled, (QStringList{"New", "Edit", "Delete", "MoveDown"}));

    WhenShown(read);
    // A point near the bottom of the viewport, below both rows.
    QTest::mouseClick(rows, Qt::RightButton, {}, QPoint(5, rows->height() - 5));
    EXPECT_EQ(enabled, QStringList{"New"}) << "no row under the pointer, none selected";
}

TEST_F(MethodDialogTest, Image1ShowsTheKeyHelp) {
    Open(MemberEditorModes::Add);
    QTest::mouseClick(dialog->Image1, Qt::LeftButton);
    EXPECT_EQ(BoxTitles(), std::vector<std::string>{"Help"});
}

TEST_F(MethodDialogTest, EnterSavesAndEscAsksAfterAChange) {
    Open(MemberEditorModes::Add);
    QTest::keyClicks(NameBox(), "Recalculate");
    // Return presses the default OK button; the new method is appended after the fixture's Load
    // and Save.
    QTest::keyClick(NameBox(), Qt::Key_Return);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(MethodNames(editor.Class()), (std::vector<std::string>{"Load", "Save", "Recalculate"}));

    frmAddEditMethod again(editor.context, realArguments);
    again.FormMode = MemberEditorModes::Edit;
    again.Method = editor.Class().MOXMethods()->Item("Save");
    again.CurrentClass = editor.state.CurrentClass;
    frmAddEditMethodDialog form(again);
    form.show();
    // Choosing the Friend scope counts as a change, so Esc asks before closing.
    form.optFriend->click();
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible()) << "No, the default, keeps the dialog open";
    EXPECT_EQ(editor.ui.Boxes.back().Title, "Discard Changes?");
    // With Yes queued the second Esc discards the change and rejects the dialog.
    Answer(MsgResult::Yes);
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST_F(MethodDialogTest, TheArgumentDialogShowsItsControlsAndKeepsADuplicateOpen) {
    auto args = std::make_shared<JOVArguments>();
    AddArgument(*args, "a", 1);
    QString caption;
    bool stillOpen = false;
    WhenShown([&] {
        auto* form = dynamic_cast<frmAddEditArgumentDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        caption = form->windowTitle();
        EXPECT_EQ(form->txtArgumentName->CaptionText(), "Argument &Name:");
        EXPECT_EQ(form->txtDefault->CaptionText(), "Default &Value (Quote Strings as Needed):");
        EXPECT_EQ(form->cmbDataType->currentText(), "Variant");
        EXPECT_EQ(form->chkArray->text(), "Data Type is an &Array");
        EXPECT_TRUE(form->chkOptional->isChecked());
        EXPECT_FALSE(form->chkOptional->isEnabled());
        form->txtArgumentName->SetText("A");
        form->cmdOK->click();
        stillOpen = form->isVisible();
        form->txtArgumentName->SetText("b");
        form->chkByVal->click();
        form->cmbDataType->setEditText("Currency");
        form->cmdOK->click();
    });
    // True forces Optional, so the dialog shows that box ticked and disabled; the name A clashes
    // with the existing a despite the different case and keeps the dialog open, and the second try
    // stores b as ByVal Currency.
    const auto added = realArguments.AddArgument(true, false, *args);
    EXPECT_EQ(caption, "Add Argument");
    EXPECT_TRUE(stillOpen);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(ArgumentText(*added), "Optional ByVal b as Currency");
}

TEST_F(MethodDialogTest, TheArgumentDialogCarriesEveryCheckBoxItsLogicNames) {
    // Starts with a note so the check fails if the dialog never appears and the step never runs.
    std::vector<std::string> missing{"the dialog was not shown"};
    WhenShown([&] {
        auto* form = dynamic_cast<frmAddEditArgumentDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        missing = MissingControls(*form, {realArguments.chkByVal.Name, realArguments.chkArray.Name,
                                          realArguments.chkOptional.Name});
        EXPECT_EQ(form->chkByVal->text(), "&ByVal");
        EXPECT_EQ(form->chkOptional->text(), "O&ptional");
        form->cmdCancel->click();
    });
    // False leaves Optional free; the step cancels, so nothing is added.
    realArguments.AddArgument(false, false, *std::make_shared<JOVArguments>());
    EXPECT_EQ(missing, std::vector<std::string>{});
}

// Assistive tools and code tick the boxes without a click: OK stores what
// the boxes show, and a box the form disables keeps the form's value.
TEST_F(MethodDialogTest, TheArgumentDialogStoresBoxesTickedWithoutAClick) {
    const auto argumentFrom = [&](bool forceOptional,
                                  const std::function<void(frmAddEditArgumentDialog&)>& tick) {
        WhenShown([&] {
            auto* form = dynamic_cast<frmAddEditArgumentDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            form->txtArgumentName->SetText("b");
            tick(*form);
            form->cmdOK->click();
        });
        // The first argument of AddArgument forces Optional; a null result turns into an empty
        // text.
        const auto added = realArguments.AddArgument(forceOptional, false, *std::make_shared<JOVArguments>());
        return added == nullptr ? std::string() : ArgumentText(*added);
    };
    // Setting the boxes in code stores them all; the array tick adds () after the name.
    EXPECT_EQ(argumentFrom(false,
                           [](frmAddEditArgumentDialog& form) {
                               form.chkByVal->setChecked(true);
                               form.chkArray->setChecked(true);
                               form.chkOptional->setChecked(true);
                           }),
              "Optional ByVal b() as Variant");
    // With Optional forced, the disabled box is unticked in code, yet the stored argument stays
    // optional.
    EXPECT_EQ(argumentFrom(true, [](frmAddEditArgumentDialog& form) { form.chkOptional->setChecked(false); }),
              "Optional b as Variant");
}

TEST_F(MethodDialogTest, TheEventEditorHidesTheOptionalSettings) {
    auto event = std::make_shared<moxEvent>();
    event->EventName = "Changed";
    editor.Class().MOXEvents()->AddExisting(event, "Changed");
    editor.Class().MOXMembers()->Add("Changed", "Changed");
    frmAddEditEvent eventLogic(editor.context, realArguments);
    eventLogic.FormMode = MemberEditorModes::Edit;
    eventLogic.aEvent = event;
    eventLogic.CurrentClass = editor.state.CurrentClass;
    frmAddEditEventDialog form(eventLogic);
    // The argument dialog in this test is owned by the event form.
    argumentOwner = &form;
    form.show();
    EXPECT_EQ(form.windowTitle(), "Edit Changed Event");
    bool frame = true;
    bool array = true;
    WhenShown([&] {
        auto* argument = dynamic_cast<frmAddEditArgumentDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(argument, nullptr);
        frame = argument->fraOptional->isVisibleTo(argument);
        array = argument->chkArray->isVisibleTo(argument);
        argument->txtArgumentName->SetText("Value");
        argument->cmdOK->click();
    });
    form.lstArgue->setFocus();
    QTest::keyClick(form.lstArgue, Qt::Key_Insert);
    // For an event argument both the optional frame and the array box are hidden.
    EXPECT_FALSE(frame);
    EXPECT_FALSE(array);
    form.cmdOK->click();
    // The added argument ends up among the event's parameters.
    EXPECT_EQ(ArgumentNames(*event->MOXEventParameters()), std::vector<std::string>{"Value"});
}

} // namespace
