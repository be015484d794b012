#pragma once

#include "frmEditPrefix.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The form of frmEditPrefix: "Edit Variable Prefix", a fixed dialog without
// control box, centred on its owner.
class frmEditPrefixDialog : public QDialog, public EditPrefixForm {
public:
    explicit frmEditPrefixDialog(QWidget* owner = nullptr);

    void ShowModal(frmEditPrefix& logic) override;

    QLabel* lblInfo;
    QLineEdit* txtPrefix;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    // Cancel and Esc.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Render();
    void CloseWhenHidden();

    frmEditPrefix* logic_ = nullptr;
};

// Loads a fresh frmEditPrefixDialog for each edit.
frmEditPrefix::FormLoader EditPrefixDialogLoader(QWidget* owner);
