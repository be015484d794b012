#include "SqlText.h"

#include "ObjectNames.h"
#include "QuotedText.h"
#include "SameName.h"

namespace JOVCS {
namespace {

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool EndsStatementOrComments(std::string_view rest) {
    return std::string_view(";#`").find(rest.front()) != std::string_view::npos || rest.front() == '\0' ||
           rest.starts_with("--") || rest.starts_with("/*") || rest.starts_with("*/");
}

// Where a bracketed name that begins at sql[at] ends ("]]" stands for "]"),
// provided that it holds nothing that a database without bracketed names
// would read as quoting, a comment or the end of a statement.
std::optional<std::size_t> BracketedEnd(std::string_view sql, std::size_t at) {
    for (std::size_t i = at + 1; i < sql.size(); ++i) {
        const std::string_view rest = sql.substr(i);
        if (rest.starts_with("]]")) {
            ++i;
        } else if (rest.front() == ']') {
            return i + 1;
        } else if (EndsStatementOrComments(rest) ||
                   std::string_view("'\"$[\\").find(rest.front()) != std::string_view::npos) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

void SkipSpace(std::string_view text, std::size_t& at) {
    while (at < text.size() && IsSpace(text[at])) {
        ++at;
    }
}

// Reads a bare word at text[at]; moves at past it.
std::string_view ReadWord(std::string_view text, std::size_t& at) {
    const std::size_t start = at;
    while (at < text.size() && (IsLetter(text[at]) || (at > start && IsDigit(text[at])))) {
        ++at;
    }
    return text.substr(start, at - start);
}

// Reads the keyword at text[at], in any letter case, followed by a blank.
bool ReadKeyword(std::string_view text, std::size_t& at, std::string_view keyword) {
    std::size_t end = at;
    if (!platform::SameName(ReadWord(text, end), keyword) || end >= text.size() || !IsSpace(text[end])) {
        return false;
    }
    at = end;
    SkipSpace(text, at);
    return true;
}

// SQLite's and its driver's functions that reach into memory, files or the
// process; the rest of SQLite's own only compute.
constexpr std::string_view RefusedFunctions[] = {"load_extension", "fts3_tokenizer", "blob_import",
                                                 "blob_export"};

bool NamesRefusedFunction(std::string_view sql) {
    for (std::string_view name : RefusedFunctions) {
        for (std::size_t at = 0; at + name.size() <= sql.size(); ++at) {
            if (platform::SameName(sql.substr(at, name.size()), name)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

bool IsOneStatement(std::string_view sql) {
    if (NamesRefusedFunction(sql)) {
        return false;
    }
    int depth = 0;
    bool inWord = false; // "$" may only continue a bare word; elsewhere it may open a dollar quote
    for (std::size_t i = 0; i < sql.size();) {
        const char c = sql[i];
        if (c == '\'' || c == '"') {
            const std::optional<std::size_t> end = QuotedEnd(sql, i, false);
            if (!end || end != QuotedEnd(sql, i, true)) {
                return false;
            }
            i = *end;
            inWord = false;
            continue;
        }
        if (c == '[') {
            const std::optional<std::size_t> end = BracketedEnd(sql, i);
            if (!end) {
                return false;
            }
            i = *end;
            inWord = false;
            continue;
        }
        if (EndsStatementOrComments(sql.substr(i)) || (c == '$' && !inWord)) {
            return false;
        }
        if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth < 0) {
            return false;
        }
        inWord = IsLetter(c) || (inWord && (IsDigit(c) || c == '$'));
        ++i;
    }
    return depth == 0;
}

namespace {

// The text's first word after blanks when it is a keyword: a word read whole
// is one only when no "$" carries it on ("SELECT$1" is a name).
std::string_view FirstKeyword(std::string_view sql) {
    std::size_t at = 0;
    SkipSpace(sql, at);
    const std::string_view first = ReadWord(sql, at);
    return sql.substr(at).starts_with('$') ? std::string_view() : first;
}

} // namespace

bool IsReadingQuery(std::string_view sql) {
    const std::string_view first = FirstKeyword(sql);
    const bool reads = platform::SameName(first, "SELECT") || platform::SameName(first, "WITH") ||
                       platform::SameName(first, "VALUES");
    return reads && IsOneStatement(sql);
}

std::string ReadingQueryOn(std::string_view dbms, std::string_view sql) {
    if (dbms != "SQLite" || !platform::SameName(FirstKeyword(sql), "VALUES")) {
        return std::string(sql);
    }
    return "SELECT * FROM (" + std::string(sql) + ")";
}

std::optional<DeleteQuery> DeleteQueryOf(std::string_view sql) {
    std::size_t at = 0;
    SkipSpace(sql, at);
    if (!ReadKeyword(sql, at, "SELECT") || at >= sql.size() || sql[at] != '*') {
        return std::nullopt;
    }
    ++at;
    SkipSpace(sql, at);
    if (!ReadKeyword(sql, at, "FROM")) {
        return std::nullopt;
    }
    std::optional<db::ObjectName> table = ReadObjectName(sql, at);
    if (!table || at >= sql.size() || !IsSpace(sql[at])) {
        return std::nullopt;
    }
    SkipSpace(sql, at);
    DeleteQuery query{.Table = std::move(*table)};
    if (!ReadKeyword(sql, at, "WHERE")) {
        query.Alias = std::string(ReadWord(sql, at));
        if (query.Alias.empty() || at >= sql.size() || !IsSpace(sql[at])) {
            return std::nullopt;
        }
        SkipSpace(sql, at);
        if (!ReadKeyword(sql, at, "WHERE")) {
            return std::nullopt;
        }
    }
    query.Condition = std::string(sql.substr(at));
    if (!IsOneStatement(query.Condition)) {
        return std::nullopt;
    }
    return query;
}

} // namespace JOVCS
