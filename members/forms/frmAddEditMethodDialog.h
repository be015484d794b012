#pragma once

#include "frmAddEditMethod.h"

#include "MemberForms.h"

class ArgueList;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace quillet {
class Quillet;
}

// The form of the method editor over its logic: a fixed dialog without
// control box, centred on the screen. The logic loads when the form is
// made; OK and Cancel close it only when the logic agrees.
class frmAddEditMethodDialog : public MemberEditorForm<frmAddEditMethod> {
public:
    frmAddEditMethodDialog(frmAddEditMethod& logic, QWidget* owner = nullptr);

    quillet::Quillet* txtMethodName;
    QLabel* lblDataType;
    QComboBox* cmbDataType;
    QLabel* lblArguments;
    QLabel* Image1;
    ArgueList* lstArgue;
    QGroupBox* fraScope;
    QRadioButton* optPublic;
    QRadioButton* optFriend;
    QRadioButton* optPrivate;
    QCheckBox* chkDefaultMethod;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Render();
    void ConnectControls();
};
