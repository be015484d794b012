#pragma once

#include "frmAddEditArgument.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace quillet {
class Quillet;
}

// The form of the argument dialog over its logic: a fixed dialog without
// control box, centred on its owner. OK hides it only when the logic takes
// the name; Cancel and Esc tell the logic so.
class frmAddEditArgumentDialog : public QDialog {
public:
    frmAddEditArgumentDialog(frmAddEditArgument& logic, QWidget* owner = nullptr);

    quillet::Quillet* txtArgumentName;
    QCheckBox* chkByVal;
    QLabel* lblDataType;
    QComboBox* cmbDataType;
    QCheckBox* chkArray;
    QGroupBox* fraOptional;
    QCheckBox* chkOptional;
    quillet::Quillet* txtDefault;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    void reject() override;

private:
    // Shows what the logic holds.
    void Render();
    void cmdOK_Click();
    void FollowCheckBox(QCheckBox* box, const ControlState& state, const std::function<void(int)>& take);

    frmAddEditArgument* logic_;
};

// The argument dialog's form for frmAddEditArgument: a fresh dialog over
// the logic for each call, on the given owner.
frmAddEditArgument::ShowForm ArgumentDialogForm(QWidget* const& owner);
