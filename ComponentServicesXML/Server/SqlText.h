#pragma once

#include "db/Connection.h"

#include <optional>
#include <string>
#include <string_view>

namespace JOVCS {

// SQL text that the protocol hands over as SQL (a modification's Query, the
// query of Delete and Retrieve) must be one statement: it may hold no ";",
// no comment and no dollar quote outside its quoted parts, and its
// parentheses must pair up there, so that it stays one statement and a
// condition stays inside the parentheses it is put in. A quoted part must
// end in the same place whether or not the database reads a backslash in it
// as an escape; a bracketed name may hold none of the characters that quote,
// comment or end a statement. Nor may it name, anywhere and in any letter
// case, a function of SQLite or its driver that reaches past the database:
// load_extension loads a library of the text's choosing (the driver leaves
// extension loading on and has no switch to turn it off), fts3_tokenizer hands
// out the address of code in the process and takes any number as code to run,
// and the driver's blob_import and blob_export read and write any file.
bool IsOneStatement(std::string_view sql);

// The rule in the words of the error that refuses a text.
inline constexpr const char* OneStatementRule =
    "SQL text must be one statement, with no \";\", comment or dollar quote outside its quoted parts, "
    "with its parentheses paired and without load_extension, fts3_tokenizer, blob_import or blob_export.";

// A Retrieve's text reads rows: it is one statement (above) that begins,
// after blanks, with SELECT, WITH or VALUES in any letter case. Every other
// statement (PRAGMA, VACUUM INTO, ATTACH, COPY, DO, ALTER SYSTEM, EXEC, CALL,
// SHOW and the like) can change or reach past the database, or is no query.
bool IsReadingQuery(std::string_view sql);

// A reading query (above) as the database's driver answers its rows: the
// SQLite driver reads the rows only of a text that begins with SELECT, WITH,
// PRAGMA or EXPLAIN, and answers VALUES with none, so there VALUES is sent as
// the one subquery of a SELECT, which its paired parentheses keep whole. Any
// other text, or another database, gets the text as it is.
std::string ReadingQueryOn(std::string_view dbms, std::string_view sql);

// The reading rule in the words of the error that refuses a text.
inline constexpr const char* ReadingQueryRule = "it must begin with SELECT, WITH or VALUES, and ";

// The parts of a Delete's query, "SELECT * FROM <table> [<alias>] WHERE
// <condition>" with its keywords in any letter case.
struct DeleteQuery {
    db::ObjectName Table;
    std::string Alias; // empty when the query gives none
    std::string Condition;
};

// The parts of a Delete's query; none for any other text.
std::optional<DeleteQuery> DeleteQueryOf(std::string_view sql);

} // namespace JOVCS
