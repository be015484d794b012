#pragma once

#include "LoggingTableScript.h"
#include "ProgramContext.h"

#include <functional>
#include <memory>
#include <string>

class frmLoggingTable;

// The log-table dialog's window as its logic drives it; the Qt dialog is one.
class LoggingTableForm {
public:
    virtual ~LoggingTableForm() = default;
    // Shows the dialog modally until "Close".
    virtual void ShowModal(frmLoggingTable& logic) = 0;
};

// "Transaction Logging Table Options": creates the transaction-log table on
// the log database, or saves its creation script. It works on the table name
// and log connection string typed in the project properties, confirmed or not.
class frmLoggingTable {
public:
    // Each showing loads a fresh form and drops it before Show returns.
    using FormLoader = std::function<std::unique_ptr<LoggingTableForm>()>;

    frmLoggingTable(ProgramContext& context, FormLoader loader);

    // Set by the opener before Show: the texts of the properties dialog's
    // table name and log connection boxes (model text).
    std::string txtTableName;
    std::string txtDBConnection;

    // Loads (builds the statements) and shows the form until it closes.
    void Show();
    void Form_Load();
    // "Create Table Now": the table on the log database, all or nothing.
    void cmdCreateNow_Click();
    // "Save SQL Script...": the designed script into a file the user picks.
    void cmdCreateSQL_Click();

    const LoggingTableScript::Statements& Statements() const { return statements_; }

private:
    bool TableNameAccepted() const;
    void CreateTable(db::Connection& connection) const;
    void ReportCreateFailure(db::Connection& connection) const;
    void SaveScript(const std::string& FileName) const;

    ProgramContext* context_;
    FormLoader loader_;
    // Built by the load from the name as it was then.
    std::string tableName_;
    LoggingTableScript::Statements statements_;
};
