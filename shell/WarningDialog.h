#pragma once

#include "frmWarning.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The form of frmWarning: "Verimond Information", a fixed dialog without
// control box, centred on its owner.
class frmWarningDialog : public QDialog, public WarningForm {
public:
    explicit frmWarningDialog(QWidget* owner = nullptr);

    bool ShowModal(const std::string& WarningText, bool DoNotShowEnabled) override;

    QLabel* Image1;
    QPlainTextEdit* lblMessage;
    QCheckBox* chkDoNotShow;
    QPushButton* cmdOK;
};

// Loads a fresh frmWarningDialog for each DisplayWarning.
frmWarning::FormLoader WarningDialogLoader(QWidget* owner);
