#pragma once

#include "frmLoggingTable.h"

#include <QDialog>

class QLabel;
class QPushButton;

// The form of frmLoggingTable: "Transaction Logging Table Options", a fixed
// dialog without control box, centred on its owner. Its buttons hand their
// clicks to the logic; the dialog stays open after either action.
class frmLoggingTableDialog : public QDialog, public LoggingTableForm {
public:
    explicit frmLoggingTableDialog(QWidget* owner = nullptr);

    void ShowModal(frmLoggingTable& logic) override;

    QLabel* lblCreateNow;
    QPushButton* cmdCreateNow;
    QLabel* lblCreateSQL;
    QPushButton* cmdCreateSQL;
    QLabel* lblWarning;
    QPushButton* cmdCancel;

private:
    frmLoggingTable* logic_ = nullptr;
};

// Loads a fresh frmLoggingTableDialog for each showing of frmLoggingTable.
frmLoggingTable::FormLoader LoggingTableDialogLoader(QWidget* owner);

// The dialog as the project properties open it: on the texts of their table
// name and log connection boxes.
void ShowLoggingTable(ProgramContext& context, QWidget* owner, const std::string& TableName,
                      const std::string& DBConnection);
