#pragma once

#include "frmAddEditProperty.h"

#include "MemberForms.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace quillet {
class Quillet;
}

// The form of the additional property dialog over its logic: a fixed dialog
// without control box, centred on its owner. The logic loads when the form
// is made; OK closes it only when the logic agrees, Cancel always.
class frmAddEditPropertyDialog : public MemberEditorForm<frmAddEditProperty> {
public:
    frmAddEditPropertyDialog(frmAddEditProperty& logic, QWidget* owner = nullptr);

    quillet::Quillet* txtPropertyName;
    QLabel* lblDataType;
    QComboBox* cmbDataType;
    QGroupBox* fraPropertySettings;
    QCheckBox* chkPropertyGet;
    QCheckBox* chkPropertyLetSet;
    QGroupBox* fraScope;
    QRadioButton* optPublic;
    QRadioButton* optFriend;
    QRadioButton* optPrivate;
    QCheckBox* chkDefaultProperty;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

private:
    void FillTypes();
    void ConnectControls();
    void Render();
    void AfterOK();
};

// The additional property dialog as the class editor opens it (NewPlusProperty
// with FormMode 0, EditPlainPlusProperty with 1 and the selected property):
// shows it modally on the owner; the dialog has changed the class when it
// returns.
void ShowPropertyEditor(QWidget* owner, const ProgramContext& context, int FormMode,
                        std::shared_ptr<MOXProperty> Prop, std::shared_ptr<JOVClass> CurrentClass);
