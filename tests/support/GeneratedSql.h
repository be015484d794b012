#pragma once

#include "MOXOutputs.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// Reading generated modules as their code runs, for tests that take the SQL
// a generated procedure sends from its lines instead of writing it down.

// The lines of the generated procedure whose header begins with the text,
// header to End Function, continuation lines joined.
std::vector<std::string> ProcedureLines(const MOXOutputs& outputs, const std::string& header);

// Reads the SQL a generated procedure builds: each "SQL = <expression>"
// line, also behind "Then", its string pieces joined with the values of its
// variables (a Replace of single quotes doubles them in the value).
class GeneratedSql {
public:
    // A variable that the values do not hold takes the fallback, when one
    // is given.
    explicit GeneratedSql(std::map<std::string, std::string> values, std::optional<std::string> fallback = {})
        : values_(std::move(values)), fallback_(std::move(fallback)) {}

    std::string Of(const std::vector<std::string>& lines);
    // The value of one expression of string pieces and variables joined by &.
    std::string Expression(const std::string& text) const;

private:
    std::string Piece(std::string piece) const;

    std::string Value(const std::string& name) const;

    std::map<std::string, std::string> values_;
    std::optional<std::string> fallback_;
    std::string sql_;
};

// The recordset fields the lines read: adoRS("<name>") and !<name>.
std::vector<std::string> FieldsRead(const std::vector<std::string>& lines);

// The line with the text of its string literals left out, their quotes
// kept: what the line does as code. Empty pieces when a literal does not end.
std::string CodeOutsideLiterals(const std::string& line);
