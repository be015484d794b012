/*
 * Builds the statements that create the transaction-log table named T, and the checks and messages
 * that guard that name. DesignedStatements writes the SQL Server form with bracketed names, and
 * ScriptText turns it into a script with a GO after each statement. StatementsFor picks between
 * two paths by the connection's DBMS name: the designed statements, or OwnStatements with a
 * Dialect for SQLite or PostgreSQL. Both paths take their constraint and index names from NamesOf
 * and carry T inside their text, so the characters IsValidTableName refuses are the ones that
 * would break that text.
 */
#include "LoggingTableScript.h"

#include "AsciiCase.h"
#include "TextEncoding.h"

#include <algorithm>
#include <set>

namespace LoggingTableScript {

namespace {

// The line break of the script file, used between the lines of one statement and around each GO.
constexpr char CrLf[] = "\r\n";

// Puts CR LF between lines only, never before the first or after the last: {"a", "b"} gives
// "a\r\nb", and an empty list gives an empty string. The first line is told apart by its address,
// which equals lines.begin() only for it.
std::string JoinLines(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += (&line == lines.begin() ? "" : CrLf) + line;
    }
    return text;
}

bool IsRefusedCharacter(char c) {
    // The cast comes first so that bytes from 0x80 up, such as Windows-1252 letters, compare as
    // 128 to 255 and pass, instead of counting as negative chars below 0x20.
    const auto byte = static_cast<unsigned char>(c);
    // Below 0x20 and 0x7F are the control characters, so a tab, CR or LF is refused along with the
    // brackets and the double quote.
    return byte < 0x20 || byte == 0x7F || c == '[' || c == ']' || c == '"';
}

// The database's own statements, apart in the identity column and in how the
// unique constraint is made: SQLite keeps no name for an inline constraint.
struct Dialect {
    // Type and key text written after the quoted IDTransaction column, for instance "INTEGER
    // PRIMARY KEY AUTOINCREMENT" for SQLite.
    std::string IdentityColumn;
    // True makes the unique constraint a named CREATE UNIQUE INDEX; false adds it with ALTER TABLE
    // ... ADD CONSTRAINT.
    bool UniqueIndex;
};

// Returns the table, its unique constraint and the RecordedOn index, the same three statements in
// the same order as DesignedStatements. Defaults are written inline in the column list, so the DF_
// names of NamesOf go unused here, and the designed datetime and tinyint become timestamp and
// smallint.
std::vector<std::string> OwnStatements(const db::Connection& connection, const std::string& T,
                                       const Dialect& dialect) {
    // Table, constraint and index names go through the connection's QuoteName, which decides
    // whether a name is written plain or quoted; the fixed column names go through
    // QuoteIdentifier.
    const auto name = [&](const std::string& text) { return connection.QuoteName({.Name = text}); };
    const auto column = [&](const char* text) { return connection.QuoteIdentifier(text); };
    const std::string table = name(T);
    const ConstraintNames names = NamesOf(T);
    std::vector<std::string> statements;
    statements.push_back("CREATE TABLE " + table + " (" + column("IDTransaction") + " " +
                         dialect.IdentityColumn + " NOT NULL, " + column("TransactionXML") +
                         " text NOT NULL DEFAULT '<Empty>', " + column("RecordedOn") +
                         " timestamp NOT NULL DEFAULT CURRENT_TIMESTAMP, " + column("ByUser") +
                         " varchar(20) NULL, " + column("Complete") + " smallint NOT NULL DEFAULT 0, " +
                         column("ErrorText") + " text NULL)");
    // Shared by both forms of the unique constraint below.
    const std::string unique = "(" + column("IDTransaction") + ")";
    statements.push_back(dialect.UniqueIndex
                             ? "CREATE UNIQUE INDEX " + name(names.UniqueID) + " ON " + table + " " + unique
                             : "ALTER TABLE " + table + " ADD CONSTRAINT " + name(names.UniqueID) +
                                   " UNIQUE " + unique);
    statements.push_back("CREATE INDEX " + name(names.RecordedOnIndex) + " ON " + table + " (" +
                         column("RecordedOn") + ")");
    return statements;
}

} // namespace

// Each name is a prefix plus T, with an underscore only in the DF_ names: T = "Log" gives
// DF_Log_TransactionXML, IX_LogID and IX_LogRecordedOn.
ConstraintNames NamesOf(const std::string& T) {
    return {.TransactionXMLDefault = "DF_" + T + "_TransactionXML",
            .RecordedOnDefault = "DF_" + T + "_RecordedOn",
            .CompleteDefault = "DF_" + T + "_Complete",
            .UniqueID = "IX_" + T + "ID",
            .RecordedOnIndex = "IX_" + T + "RecordedOn"};
}

bool IsValidTableName(const std::string& T) {
    // An empty or all-blank name fails the first test, because find_first_not_of then returns
    // npos. "  Log" passes, since nothing is trimmed and only a name with no other character is
    // refused.
    return T.find_first_not_of(' ') != std::string::npos && std::ranges::none_of(T, IsRefusedCharacter);
}

std::string InvalidTableNameText(const std::string& T) {
    return "The Transaction Logging Table name '" + T + "' is invalid. Please change the Table Name.";
}

bool IsReservedWord(const std::string& T) {
    // Reserved by PostgreSQL, SQLite or SQL Server alike, so no log database
    // takes them bare.
    static const std::set<std::string, std::less<>> words{
        "ALL",          "ALTER",      "AND",          "ANY",          "AS",
        "ASC",          "BETWEEN",    "BOTH",         "BY",           "CASE",
        "CAST",         "CHECK",      "COLLATE",      "COLUMN",       "CONSTRAINT",
        "CREATE",       "CROSS",      "CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP",
        "CURRENT_USER", "DEFAULT",    "DELETE",       "DESC",         "DISTINCT",
        "DO",           "DROP",       "ELSE",         "END",          "EXCEPT",
        "EXISTS",       "FALSE",      "FETCH",        "FOR",          "FOREIGN",
        "FROM",         "FULL",       "GRANT",        "GROUP",        "HAVING",
        "IN",           "INDEX",      "INNER",        "INSERT",       "INTERSECT",
        "INTO",         "IS",         "JOIN",         "KEY",          "LEFT",
        "LIKE",         "LIMIT",      "NATURAL",      "NOT",          "NULL",
        "OFFSET",       "ON",         "OR",           "ORDER",        "OUTER",
        "PRIMARY",      "REFERENCES", "RIGHT",        "SELECT",       "SESSION_USER",
        "SET",          "SOME",       "TABLE",        "THEN",         "TO",
        "TRUE",         "UNION",      "UNIQUE",       "UPDATE",       "USER",
        "USING",        "VALUES",     "WHEN",         "WHERE",        "WITH",
    };
    // Matches only the whole name after ASCII upper-casing: "select" and "Select" are reserved,
    // while "Selects" is not, and neither is " select", because the blank is not trimmed.
    return words.contains(AsciiCase::ToUpper(T));
}

std::string ReservedTableNameText(const std::string& T) {
    return "The Transaction Logging Table name '" + T +
           "' is a word that SQL reserves, so no transaction could be logged into it. Please change the "
           "Table Name.";
}

std::string CleanedTableNameText(const std::string& T, const std::string& cleaned) {
    return "The Transaction Logging Table name '" + T + "' is invalid: the project would store it as '" +
           cleaned + "'. Please change the Table Name.";
}

// T goes into every name as typed, inside brackets; a name that passes IsValidTableName holds no
// "]" that could close one early.
Statements DesignedStatements(const std::string& T) {
    const ConstraintNames names = NamesOf(T);
    // Three strings: the table with bare columns; then one ALTER TABLE holding the three named
    // defaults and the unique constraint; then the index. Each is its lines joined by CR LF.
    return {JoinLines({"CREATE TABLE [dbo].[" + T + "] (", "[IDTransaction] [int] IDENTITY (1, 1) NOT NULL ,",
                       "[TransactionXML] [text] NOT NULL ,", "[RecordedOn] [datetime] NOT NULL ,",
                       "[ByUser] [varchar] (20) NULL ,", "[Complete] [tinyint] NOT NULL ,",
                       "[ErrorText] [text] NULL", ") ON [PRIMARY] TEXTIMAGE_ON [PRIMARY]"}),
            JoinLines(
                {"ALTER TABLE [dbo].[" + T + "] WITH NOCHECK ADD",
                 "CONSTRAINT [" + names.TransactionXMLDefault + "] DEFAULT ('<Empty>') FOR [TransactionXML],",
                 "CONSTRAINT [" + names.RecordedOnDefault + "] DEFAULT (getdate()) FOR [RecordedOn],",
                 "CONSTRAINT [" + names.CompleteDefault + "] DEFAULT (0) FOR [Complete],",
                 "CONSTRAINT [" + names.UniqueID + "] UNIQUE  NONCLUSTERED ", "(", "[IDTransaction]",
                 ")  ON [PRIMARY]"}),
            "CREATE  INDEX [" + names.RecordedOnIndex + "] ON [dbo].[" + T + "]([RecordedOn]) ON [PRIMARY]"};
}

// Example: statements s1, s2, s3 give "s1\r\nGO\r\ns2\r\nGO\r\ns3\r\nGO\r\n", with GO after the
// last one too. The CR LF lines inside each statement stay as they are.
std::string ScriptText(const Statements& statements) {
    std::string text;
    for (const std::string& statement : statements) {
        text += statement + CrLf + "GO" + CrLf;
    }
    return text;
}

std::vector<std::string> StatementsFor(const db::Connection& connection, const std::string& T) {
    // The name is converted to UTF-8 once, before any branch, so the designed statements used for
    // SQL Server and unknown databases also carry the converted name.
    const std::string name = Win1252ToUtf8(T);
    const std::string dbms = connection.DbmsName();
    // The DBMS name is compared exactly, letter case included; any other name falls through to the
    // designed statements.
    if (dbms == "SQLite") {
        return OwnStatements(connection, name,
                             {.IdentityColumn = "INTEGER PRIMARY KEY AUTOINCREMENT", .UniqueIndex = true});
    }
    if (dbms == "PostgreSQL") {
        return OwnStatements(
            connection, name,
            {.IdentityColumn = "integer GENERATED BY DEFAULT AS IDENTITY", .UniqueIndex = false});
    }
    const Statements designed = DesignedStatements(name);
    // The fixed array of three is copied into the vector that the other branches return.
    return {designed.begin(), designed.end()};
}

} // namespace LoggingTableScript
