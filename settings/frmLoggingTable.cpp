#include "frmLoggingTable.h"

#include "DataFiles.h"
#include "FileErrors.h"
#include "Globals.h"

#include <cerrno>
#include <filesystem>
#include <unistd.h>

namespace {

constexpr char FormName[] = "frmLoggingTable";

// Save dialog flags: ask before overwriting, hide the read-only box, the
// folder must exist, no read-only file, long file names.
constexpr long SaveFlags = 0x208806;

bool IsReadOnlyFile(const std::string& FileName) {
    std::error_code error;
    return std::filesystem::is_regular_file(FileName, error) && ::access(FileName.c_str(), W_OK) != 0;
}

} // namespace

frmLoggingTable::frmLoggingTable(ProgramContext& context, FormLoader loader)
    : context_(&context), loader_(std::move(loader)) {}

void frmLoggingTable::Show() {
    Form_Load();
    loader_()->ShowModal(*this);
}

void frmLoggingTable::Form_Load() {
    tableName_ = txtTableName;
    statements_ = LoggingTableScript::DesignedStatements(tableName_);
}

// A name the statements cannot carry, one the project would store cleaned
// (no table would have the stored name) and one the executor cannot log into
// are refused before anything is done.
bool frmLoggingTable::TableNameAccepted() const {
    std::string refusal;
    if (!LoggingTableScript::IsValidTableName(tableName_)) {
        refusal = LoggingTableScript::InvalidTableNameText(tableName_);
    } else if (const std::string cleaned = Globals::MakeValidName(*context_, tableName_, false);
               cleaned != tableName_) {
        refusal = LoggingTableScript::CleanedTableNameText(tableName_, cleaned);
    } else if (LoggingTableScript::IsReservedWord(tableName_)) {
        refusal = LoggingTableScript::ReservedTableNameText(tableName_);
    } else {
        return true;
    }
    context_->MessageBox(
        {.Text = refusal, .Title = "Invalid Table Name Detected", .Icon = MsgIcon::Information});
    return false;
}

void frmLoggingTable::cmdCreateNow_Click() {
    if (!TableNameAccepted()) {
        return;
    }
    // A connection of its own: the program's data-source connection stays as it is.
    db::Connection connection;
    context_->UI().SetMousePointer(MousePointer::Hourglass);
    try {
        CreateTable(connection);
    } catch (...) {
        ReportCreateFailure(connection);
        return;
    }
    context_->UI().SetMousePointer(MousePointer::Default);
    context_->MessageBox(
        {.Text = "Database table created successfully. Logging is now fully enabled for this COM object. ",
         .Title = "Transaction Logging Table Created",
         .Icon = MsgIcon::Information});
}

// One transaction: a failing statement leaves no half-made table behind.
void frmLoggingTable::CreateTable(db::Connection& connection) const {
    connection.Open(txtDBConnection);
    const std::vector<std::string> statements = LoggingTableScript::StatementsFor(connection, tableName_);
    connection.BeginTrans();
    for (const std::string& statement : statements) {
        connection.Execute(statement);
    }
    connection.CommitTrans();
    connection.Close();
}

// Closing rolls back what ran; the report lists this connection's errors,
// not those of the program's connection.
void frmLoggingTable::ReportCreateFailure(db::Connection& connection) const {
    const ErrorInfo error = ErrorInfo::Current();
    connection.Close();
    ConnectionErrors* held = context_->DataSourceErrors;
    context_->DataSourceErrors = &connection;
    Globals::ShowError(*context_, FormName, "Create Logging Table", Severity::Error, {}, error);
    context_->DataSourceErrors = held;
}

void frmLoggingTable::cmdCreateSQL_Click() {
    if (!TableNameAccepted()) {
        return;
    }
    const std::optional<FileDialogChoice> choice =
        context_->UI().ShowSave({.DefaultExt = "sql", .Filter = "SQL Script|*.sql", .Flags = SaveFlags});
    if (!choice) {
        return;
    }
    try {
        SaveScript(choice->FileName);
    } catch (...) {
        Globals::ShowError(*context_, FormName, "Save SQL Script", Severity::Error);
        return;
    }
    context_->MessageBox({.Text = "SQL Script has been saved."});
}

// The whole script or nothing: a new file renamed over the chosen one.
void frmLoggingTable::SaveScript(const std::string& FileName) const {
    if (IsReadOnlyFile(FileName)) {
        throw FileErrors::FromErrno(EACCES, "cannot replace " + FileErrors::PathText(FileName));
    }
    DataFiles::WriteFileAtomically(FileName, LoggingTableScript::ScriptText(statements_));
}
