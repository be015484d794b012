/*
 * Turns table, column and procedure names into SQL text under a quoting rule chosen per database
 * product. SqlNameRuleFor picks the rule. SqlName quotes a name only when NeedsSqlQuotes says it
 * must, while QuotedSqlName always quotes. Before quoting, QuotedSqlName refuses control
 * characters and the listed function names, then tries brackets or double quotes as the rule
 * allows. SqlObjectName splits a schema prefix at the first dot and passes each part through
 * SqlName. A name that no quote can carry raises NameRefused.
 */
#include "SqlNameRule.h"

#include "AsciiCase.h"
#include "QuotedText.h"
#include "names/GeneratedText.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsPlainCharacter(char c) {
    return IsAsciiLetter(c) || IsDigit(c) || c == '_';
}

// The functions that the executor refuses anywhere in a query text, since
// they reach past the database into memory, files or the process.
constexpr std::array<std::string_view, 4> RefusedFunctions{"load_extension", "fts3_tokenizer", "blob_import",
                                                           "blob_export"};

// Matches without regard to case and anywhere in the name, so "MyLoad_Extension" is refused as
// well as "load_extension".
void RefuseFunctionNames(const std::string& name) {
    const std::string lower = AsciiCase::ToLower(name);
    if (std::ranges::any_of(RefusedFunctions,
                            [&](std::string_view f) { return lower.find(f) != std::string::npos; })) {
        throw NameRefused("The name \"" + name +
                          "\" names a function that the Component Services executor refuses in SQL text, so "
                          "it cannot be written into the generated SQL.");
    }
}

// Whether a bracketed name keeps to the executor's rule for brackets: nothing
// inside that another database would read as a quote, a comment or the end
// of a statement.
bool BracketsCarry(std::string_view name) {
    // The explicit length takes in the NUL characters, which a view built from the literal alone
    // would stop at. Because '[' is in the set, an opening bracket inside the name also rules
    // brackets out.
    const bool quotesOrEnds =
        name.find_first_of(std::string_view("'\"$[\\;#`\0", 10)) != std::string_view::npos;
    const bool comments = name.find("--") != std::string_view::npos ||
                          name.find("/*") != std::string_view::npos ||
                          name.find("*/") != std::string_view::npos;
    return !quotesOrEnds && !comments;
}

// Doubles each closing character so that it reads as data, while opening characters are copied as
// they are: with '[' and ']', a]b becomes [a]]b].
std::string Enclosed(std::string_view name, char open, char close) {
    std::string quoted(1, open);
    for (char c : name) {
        quoted += c;
        if (c == close) {
            quoted += close;
        }
    }
    return quoted + close;
}

std::optional<std::string> InBrackets(std::string_view name) {
    if (!BracketsCarry(name)) {
        return std::nullopt;
    }
    return Enclosed(name, '[', ']');
}

// In double quotes, provided that the quoted name ends in the same place
// whether or not a backslash escapes.
std::optional<std::string> InDoubleQuotes(std::string_view name) {
    std::string quoted = Enclosed(name, '"', '"');
    const std::optional<std::size_t> end = JOVCS::QuotedEnd(quoted, 0, false);
    if (name.find('\0') != std::string_view::npos || end != quoted.size() ||
        JOVCS::QuotedEnd(quoted, 0, true) != end) {
        return std::nullopt;
    }
    return quoted;
}

// Brackets and DoubleQuotes each try one quote only. The mixed rule tries brackets only when the
// name holds no ']', so a]b goes straight to double quotes as "a]b".
std::optional<std::string> Quoted(std::string_view name, SqlQuote quote) {
    switch (quote) {
    case SqlQuote::Brackets:
        return InBrackets(name);
    case SqlQuote::DoubleQuotes:
        return InDoubleQuotes(name);
    case SqlQuote::BracketsElseDoubleQuotes:
        break;
    }
    if (name.find(']') == std::string_view::npos) {
        if (std::optional<std::string> bracketed = InBrackets(name)) {
            return bracketed;
        }
    }
    return InDoubleQuotes(name);
}

// True for a name with a blank or a leading digit. SqlObjectName then keeps such a name whole
// instead of splitting it at a dot.
bool IsOneName(const std::string& name) {
    return name.find(' ') != std::string::npos || (!name.empty() && IsDigit(name.front()));
}

} // namespace

// An unknown product falls back to brackets and marks the quote as assumed. SQLite keeps the
// default FoldsToLowerCase of false.
SqlNameRule SqlNameRuleFor(DatabaseProduct Kind) {
    switch (Kind) {
    case DatabaseProduct::PostgreSQL:
        return {.Quote = SqlQuote::DoubleQuotes, .FoldsToLowerCase = true};
    case DatabaseProduct::SQLite:
        return {.Quote = SqlQuote::BracketsElseDoubleQuotes};
    case DatabaseProduct::SqlServer:
        return {.Quote = SqlQuote::Brackets};
    case DatabaseProduct::Unknown:
        break;
    }
    return {.Quote = SqlQuote::Brackets, .QuoteAssumed = true};
}

bool NeedsSqlQuotes(std::string_view Name, const SqlNameRule& Rule) {
    if (Name.empty()) {
        return false;
    }
    // Under the PostgreSQL rule, Orders is plain but has capitals, so it is quoted as "Orders".
    // The name orders needs no quotes unless it is a reserved word.
    const bool plain = std::ranges::all_of(Name, IsPlainCharacter) && !IsDigit(Name.front());
    const bool folded =
        Rule.FoldsToLowerCase && std::ranges::any_of(Name, [](char c) { return c >= 'A' && c <= 'Z'; });
    return !plain || folded || IsReservedSqlWord(Name);
}

std::string QuotedSqlName(const std::string& Name, const SqlNameRule& Rule) {
    // Control characters and refused function names raise NameRefused before any quote is tried,
    // whichever quote the rule names.
    RefuseControlCharacters(Name, "The name");
    RefuseFunctionNames(Name);
    if (std::optional<std::string> quoted = Quoted(Name, Rule.Quote)) {
        return *quoted;
    }
    throw NameRefused("The name \"" + Name +
                      "\" holds characters that the data source's quotes cannot carry as one name, so it "
                      "cannot be written into the generated SQL.");
}

std::string SqlName(const std::string& Name, const SqlNameRule& Rule) {
    if (NeedsSqlQuotes(Name, Rule)) {
        return QuotedSqlName(Name, Rule);
    }
    // The unquoted path still runs the function-name check. A name with control characters never
    // reaches this point, because such characters are not plain and send the name to
    // QuotedSqlName.
    RefuseFunctionNames(Name);
    return Name;
}

std::string SqlObjectName(const std::string& Name, const SqlNameRule& Rule) {
    const std::size_t dot = Name.find('.');
    // Only the first dot splits. For example, a.b.c gives SqlName("a") + "." + SqlName("b.c"); the
    // dot is not plain, so the second part is quoted, as [b.c] under brackets. A dot at either
    // end, or no dot, leaves one name.
    if (IsOneName(Name) || dot == std::string::npos || dot == 0 || dot + 1 == Name.size()) {
        return SqlName(Name, Rule);
    }
    return SqlName(Name.substr(0, dot), Rule) + "." + SqlName(Name.substr(dot + 1), Rule);
}
