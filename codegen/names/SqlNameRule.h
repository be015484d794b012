#pragma once

#include "DatabaseProduct.h"

#include <stdexcept>
#include <string>
#include <string_view>

// How the generated SQL writes a table, field, column or procedure name for
// the project's data source.
enum class SqlQuote {
    Brackets,     // [name], a "]" inside doubled
    DoubleQuotes, // "name", a double quote inside doubled
    // Square brackets, except for a name that brackets cannot carry through
    // the executor's one-statement check: that one in double quotes.
    BracketsElseDoubleQuotes,
};

struct SqlNameRule {
    SqlQuote Quote = SqlQuote::Brackets;
    // The server folds unquoted names to lower case, so a name in any other
    // letter case is reached only quoted.
    bool FoldsToLowerCase = false;
    // The data source's quote could not be known and brackets stand in for it.
    bool QuoteAssumed = false;
};

// The rule for the product a project's connection string reaches.
SqlNameRule SqlNameRuleFor(DatabaseProduct Kind);

// A name that no quoting carries into the generated code as one name.
class NameRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Whether the name is one of the reserved words of the SQL dialects the
// generated code may meet, in any letter case.
bool IsReservedSqlWord(std::string_view Name);

// Whether the name must be quoted: it holds a character other than an ASCII
// letter, digit or underscore, begins with a digit, is a reserved word, or
// (on a server that folds names) has letters the server would fold.
bool NeedsSqlQuotes(std::string_view Name, const SqlNameRule& Rule);

// One name as SQL text: as it is when it needs no quoting, else quoted.
// Raises NameRefused for a name that holds a control character, names one of
// the functions the executor refuses, or that the quote cannot carry.
std::string SqlName(const std::string& Name, const SqlNameRule& Rule);
// The same, quoted whether or not the name needs it.
std::string QuotedSqlName(const std::string& Name, const SqlNameRule& Rule);

// A table or procedure name: a name with a blank or a leading digit is one
// name; any other may be "schema.name", each part quoted on its own.
std::string SqlObjectName(const std::string& Name, const SqlNameRule& Rule);
