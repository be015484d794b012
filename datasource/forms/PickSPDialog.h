#pragma once

#include "frmPickSP.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

// The form of frmPickSP: "Choose Stored Procedures", a fixed dialog without
// control box, centred on its owner.
class frmPickSPDialog : public QDialog, public PickSPForm {
public:
    explicit frmPickSPDialog(QWidget* owner = nullptr);

    PickSPAnswer ShowModal(const ObjectList& procedures) override;

    QLabel* lblInfo;
    QTreeWidget* lstSPs;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

private:
    void cmdOK_Click();
    void cmdCancel_Click();
    void lstSPs_DblClick();

    bool cancelled_ = true;
};

// Loads a fresh frmPickSPDialog for each call of frmPickSP.
frmPickSP::FormLoader PickSPDialogLoader(QWidget* owner);
