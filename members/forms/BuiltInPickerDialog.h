#pragma once

#include "BuiltInPicker.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

// The form of a built-in picker: a fixed dialog without control box,
// centred on its owner, listing the picker's rows with their icon and
// description; several rows can be selected. OK hands the selection to the
// picker and presses its OK; Cancel and Esc leave the class as it was.
class BuiltInPickerDialog : public QDialog {
public:
    BuiltInPickerDialog(BuiltInPicker& picker, QWidget* owner = nullptr);

    QLabel* lblInst;
    QTreeWidget* lstItems; // named lstMethods, lstEvents or lstProperties
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

private:
    void FillList();
    void cmdOK_Click();
    void lstItems_DblClick();

    BuiltInPicker* picker_;
};
