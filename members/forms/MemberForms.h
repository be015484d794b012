#pragma once

#include "ControlRenderer.h"
#include "quillet/Quillet.h"

#include <QDialog>
#include <QString>
#include <string>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QPushButton;
class QWidget;

// What the member editors' forms share.

// A captioned input box made by its ProgID, standard style, no length limit,
// its caption on the left (capLeft) or above the box (capAbove).
quillet::Quillet* NewQuilletBox(QWidget* parent, const char* name, const QString& caption,
                                int captionVisible);

// Puts the logic's text into a box without raising its Change; a box that
// already shows it is left alone, so typing keeps its cursor.
void ShowBoxText(quillet::Quillet* box, const std::string& text);

// A check box with the caption and the design name of the logic's state.
QCheckBox* NewCheckBox(const ControlState& state, QWidget* parent);

// "&Ok" (the default button) and "&Cancel" at the right of the last row.
void AddButtonRow(QBoxLayout* layout, QPushButton* cmdOK, QPushButton* cmdCancel);

// An editable type box with the twelve items of the return-type list, each
// item's key in its data.
QComboBox* NewTypeBox(QWidget* parent);
// Shows a text in the type box: the item of that text when the list has
// one, else the text alone.
void ShowTypeText(QComboBox* box, const std::string& text);

// The window style of the member editors: a fixed dialog without control
// box, minimise or maximise buttons, in "Tahoma" 8.25.
void SetMemberDialogStyle(QDialog* dialog, const char* name);
void CentreOnScreen(QDialog* dialog);

// The form of the method or event editor over its logic: OK and Cancel (also
// Esc) close it only when the logic agrees.
template <class Logic> class MemberEditorForm : public QDialog {
public:
    void reject() override {
        if (logic_->cmdCancel_Click()) {
            QDialog::reject();
        }
    }

protected:
    MemberEditorForm(Logic& logic, QWidget* owner) : QDialog(owner), logic_(&logic) {}

    // Registers the widget of one of the logic's controls under its name.
    template <typename Widget> Widget* Add(const ControlState& state, Widget* widget) {
        return controls_.Add(state.Name, widget);
    }
    // Shows every control of the logic's state; the person's input alone
    // reaches the logic.
    void ShowControls() const {
        for (const ControlState* state : logic_->Controls()) {
            controls_.Show(*state, RenderSignals::Blocked);
        }
    }

    void cmdOK_Click() {
        if (logic_->cmdOK_Click()) {
            accept();
        }
    }

    Logic* logic_;
    FormControls controls_;
};
