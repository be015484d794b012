/*
 * Reads generated Basic procedures as text to recover the SQL they build and the recordset fields
 * they read. ProcedureLines cuts one procedure out of the generated output and joins its continued
 * lines. GeneratedSql then evaluates each assignment to SQL in turn, splitting the expression at
 * each & that lies outside a string literal. Each piece is resolved as a literal, as the SQL built
 * so far, or as a variable's value.
 */
#include "GeneratedSql.h"

#include <algorithm>
#include <regex>
#include <stdexcept>

std::vector<std::string> ProcedureLines(const MOXOutputs& outputs, const std::string& header) {
    std::vector<std::string> lines;
    bool inside = false;
    for (const auto& output : outputs) {
        const std::string& text = output->LineText;
        // Once the header is seen, inside stays true for every later line, up to the line that
        // ends the procedure.
        inside = inside || text.starts_with(header);
        if (!inside) {
            continue;
        }
        if (!lines.empty() && lines.back().ends_with(" _")) {
            // A line ending in " _" continues on the next line: the space and underscore are
            // dropped and the next line's text is appended without its indent.
            lines.back().erase(lines.back().size() - 2);
            lines.back() += text.substr(text.find_first_not_of(' '));
        } else {
            lines.push_back(text);
        }
        if (text.starts_with("End Function")) {
            break;
        }
    }
    return lines;
}

std::string GeneratedSql::Of(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        // find_first_not_of returns npos for a line of only spaces, and min turns that into the
        // line's size, so such a line becomes empty instead of throwing.
        std::string code = line.substr(std::min(line.size(), line.find_first_not_of(' ')));
        if (code.starts_with("If ") && code.find(" Then SQL") != std::string::npos) {
            // The offset of 6 skips " Then ", so "If x Then SQL = y" leaves "SQL = y".
            code = code.substr(code.find(" Then SQL") + 6);
        }
        if (code.starts_with("SQL = ") || code.starts_with("SQL=")) {
            // Each assignment replaces sql_, and a later "SQL = SQL & ..." reads the earlier value
            // back through Piece.
            sql_ = Expression(code.substr(code.find('=') + 1));
        }
    }
    return sql_;
}

std::string GeneratedSql::Expression(const std::string& text) const {
    std::string result;
    std::string piece;
    bool literal = false;
    for (char c : text) {
        // A doubled quote inside a literal toggles twice, so the literal stays open; an & is a
        // join only outside quotes.
        if (c == '"') {
            literal = !literal;
        }
        if (c == '&' && !literal) {
            result += Piece(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    return result + Piece(piece);
}

std::string GeneratedSql::Piece(std::string piece) const {
    piece.erase(0, piece.find_first_not_of(' '));
    piece.erase(piece.find_last_not_of(' ') + 1);
    if (piece.starts_with('"')) {
        // Strips the outer quotes and turns each doubled quote back into one; for example "a""b"
        // becomes a"b.
        return std::regex_replace(piece.substr(1, piece.size() - 2), std::regex("\"\""), "\"");
    }
    if (piece == "SQL") {
        return sql_;
    }
    if (piece.starts_with("Replace(")) {
        // For "Replace(name, ...)" the variable name runs from after "Replace(" to the first
        // comma.
        const std::string name = piece.substr(8, piece.find(',') - 8);
        return std::regex_replace(Value(name), std::regex("'"), "''");
    }
    return Value(piece);
}

std::string GeneratedSql::Value(const std::string& name) const {
    if (const auto value = values_.find(name); value != values_.end()) {
        return value->second;
    }
    // A name with no value of its own takes the fallback when one was given, and otherwise throws,
    // which fails the test.
    if (fallback_) {
        return *fallback_;
    }
    throw std::out_of_range("The generated SQL names the variable " + name + ", which has no value.");
}

std::vector<std::string> FieldsRead(const std::vector<std::string>& lines) {
    std::vector<std::string> fields;
    // The first group captures adoRS("name"), whose quotes may be doubled; the second captures
    // !name.
    const std::regex read(R"re(adoRS\("((?:[^"]|"")*)"\)|!([A-Za-z_][A-Za-z0-9_]*))re");
    for (const std::string& line : lines) {
        for (auto match = std::sregex_iterator(line.begin(), line.end(), read);
             match != std::sregex_iterator(); ++match) {
            const std::string name = (*match)[1].matched ? (*match)[1].str() : (*match)[2].str();
            fields.push_back(std::regex_replace(name, std::regex("\"\""), "\""));
        }
    }
    return fields;
}

std::string CodeOutsideLiterals(const std::string& line) {
    std::string code;
    bool literal = false;
    for (char c : line) {
        if (c == '"') {
            literal = !literal;
            code += c;
        } else if (!literal) {
            code += c;
        }
    }
    // A literal that is still open at the end makes the whole result empty; for example x = "a&b"
    // & y gives x = "" & y.
    return literal ? std::string() : code;
}
