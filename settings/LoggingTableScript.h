#pragma once

#include "db/Connection.h"

#include <array>
#include <string>
#include <vector>

// The transaction-log table that the executor writes: its creation script as
// designed for SQL Server, and the equivalent statements for the databases
// that read that script differently. T is the table name as typed (model text).
namespace LoggingTableScript {

// The names the table's constraints and indexes take from T.
struct ConstraintNames {
    std::string TransactionXMLDefault; // DF_T_TransactionXML
    std::string RecordedOnDefault;     // DF_T_RecordedOn
    std::string CompleteDefault;       // DF_T_Complete
    std::string UniqueID;              // IX_TID
    std::string RecordedOnIndex;       // IX_TRecordedOn
};
ConstraintNames NamesOf(const std::string& T);

// A name the statements can carry: not empty or only blanks, and without a
// control character, "[", "]" or a double quote, any of which would end a
// bracketed name or break a line of the script.
bool IsValidTableName(const std::string& T);
// The text that refuses a name.
std::string InvalidTableNameText(const std::string& T);

// A name that SQL reserves (letter case ignored), which the databases refuse
// as a table name unless quoted: the executor cannot log into a table of
// that name.
bool IsReservedWord(const std::string& T);
// The text that refuses such a name, wherever the name is checked.
std::string ReservedTableNameText(const std::string& T);
// The text that refuses a name the project would store cleaned, as cleaned.
std::string CleanedTableNameText(const std::string& T, const std::string& cleaned);

// The three statements as designed (T inserted as typed): the table, its
// defaults and unique constraint, the index on RecordedOn. Lines are joined by
// CR LF.
using Statements = std::array<std::string, 3>;
Statements DesignedStatements(const std::string& T);

// The script file: each statement followed by CR LF, "GO", CR LF.
std::string ScriptText(const Statements& statements);

// The statements that create the table on the connection's database: SQL
// Server and any database the program does not know take the designed ones;
// SQLite and PostgreSQL their own, with the names written as the executor
// reads them (a plain identifier as written, any other name quoted). These
// go to the database, so they are UTF-8.
std::vector<std::string> StatementsFor(const db::Connection& connection, const std::string& T);

} // namespace LoggingTableScript
