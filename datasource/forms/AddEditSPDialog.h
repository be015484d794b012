#pragma once

#include "frmAddEditSP.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// The form of frmAddEditSP: a fixed dialog without control box, centred on
// the screen, its caption set by the logic.
class frmAddEditSPDialog : public QDialog, public AddEditSPForm {
public:
    explicit frmAddEditSPDialog(QWidget* owner = nullptr);

    AddEditSPAnswer ShowModal(const frmAddEditSP& form) override;

    QGroupBox* Frame1;
    QLabel* lbvSPName;
    QLabel* lblSPName;
    QLabel* lbvMethodName;
    QLineEdit* txtMethodName;
    QLabel* lblParameters;
    QTreeWidget* lstMain;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdAbort;

private:
    void Press(AddEditSPButton button);
    void DisplayParameters(const std::vector<SPParameterRow>& rows);
    void CentreOnScreen();

    AddEditSPButton pressed_ = AddEditSPButton::Cancel;
};

// Loads a fresh frmAddEditSPDialog for each Display of frmAddEditSP.
frmAddEditSP::FormLoader AddEditSPDialogLoader(QWidget* owner);
