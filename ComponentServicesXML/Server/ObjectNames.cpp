/*
 * Reads the table and procedure names that directives give, as one part or as schema and name,
 * each bare or quoted in brackets or double quotes, into db::ObjectName. Text that does not read
 * whole as one name becomes a list of readings from NamesMeant. ApplicationTable tries those
 * readings in order against the connection's catalogue, and the first one found wins.
 * ProcedureNameOf also accepts a trailing ";number" group.
 */
#include "ObjectNames.h"

#include "SameName.h"

#include <charconv>

namespace JOVCS {
namespace {

// A bare part starts with an ASCII letter, an underscore or any byte from 0x80 up, so multibyte
// names pass byte by byte; digits and '$' may only follow the first character.
bool IsBareCharacter(char c, bool first) {
    const auto byte = static_cast<unsigned char>(c);
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || byte >= 0x80;
    return letter || (!first && ((c >= '0' && c <= '9') || c == '$'));
}

struct Part {
    std::string Text;
    bool Quoted = false;
};

// Reads a part in brackets or double quotes at text[at]; a doubled closing
// character inside stands for one. Moves at past it.
std::optional<Part> ReadQuotedPart(std::string_view text, std::size_t& at) {
    const char close = text[at] == '[' ? ']' : '"';
    Part part{.Quoted = true};
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        // A NUL inside the quotes fails the read.
        if (text[i] == '\0') {
            return std::nullopt;
        }
        if (text[i] != close) {
            part.Text += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == close) {
            part.Text += text[++i];
        } else if (part.Text.empty()) {
            return std::nullopt;
        } else {
            at = i + 1;
            return part;
        }
    }
    // Without a closing character the read fails, and at stays where it was.
    return std::nullopt;
}

// Reads one part of a name at text[at]; moves at past it.
std::optional<Part> ReadPart(std::string_view text, std::size_t& at) {
    if (at >= text.size()) {
        return std::nullopt;
    }
    if (text[at] == '[' || text[at] == '"') {
        return ReadQuotedPart(text, at);
    }
    const std::size_t start = at;
    while (at < text.size() && IsBareCharacter(text[at], at == start)) {
        ++at;
    }
    if (at == start) {
        return std::nullopt;
    }
    return Part{.Text = std::string(text.substr(start, at - start))};
}

} // namespace

std::optional<db::ObjectName> ReadObjectName(std::string_view text, std::size_t& at) {
    std::optional<Part> first = ReadPart(text, at);
    if (!first) {
        return std::nullopt;
    }
    // Only one dot is taken, so a third part stays unread; TableNameOf then refuses it because at
    // stops before the end.
    if (at >= text.size() || text[at] != '.') {
        return db::ObjectName{.Name = std::move(first->Text), .NameQuoted = first->Quoted};
    }
    ++at;
    std::optional<Part> second = ReadPart(text, at);
    if (!second) {
        return std::nullopt;
    }
    return db::ObjectName{.Schema = std::move(first->Text),
                          .Name = std::move(second->Text),
                          .SchemaQuoted = first->Quoted,
                          .NameQuoted = second->Quoted};
}

std::optional<db::ObjectName> TableNameOf(std::string_view text) {
    std::size_t at = 0;
    std::optional<db::ObjectName> name = ReadObjectName(text, at);
    // Trailing text, such as a third part or a blank after the name, refuses the whole text.
    if (at != text.size()) {
        return std::nullopt;
    }
    return name;
}

namespace {

// A name that the code writers take whole, never as "schema.name": one with
// a blank or a leading digit, as a class stores "Order Lines" or "2004Sales".
bool IsOneName(std::string_view text) {
    // Only reached with non-empty text, because NamesMeant returns early on empty, so front() has
    // a character.
    return text.find(' ') != std::string_view::npos || (text.front() >= '0' && text.front() <= '9');
}

} // namespace

std::vector<db::ObjectName> NamesMeant(std::string_view text) {
    if (std::optional<db::ObjectName> name = TableNameOf(text)) {
        return {std::move(*name)};
    }
    if (text.empty()) {
        return {};
    }
    std::vector<db::ObjectName> names;
    // Each dot from the second character on splits the text once. For "a.b.c" this gives schema
    // "a" with name "b.c", then schema "a.b" with name "c". A dot at the end gives no split.
    for (std::size_t dot = text.find('.', 1); dot != std::string_view::npos && dot + 1 < text.size();
         dot = text.find('.', dot + 1)) {
        names.push_back({.Schema = std::string(text.substr(0, dot)),
                         .Name = std::string(text.substr(dot + 1)),
                         .SchemaQuoted = true,
                         .NameQuoted = true});
    }
    const db::ObjectName whole{.Name = std::string(text), .NameQuoted = true};
    // The whole text goes first when it has a blank or a leading digit. For "Order Lines.x" it is
    // tried before schema "Order Lines" with name "x"; for "a.b.c" it is tried last.
    names.insert(IsOneName(text) ? names.begin() : names.end(), whole);
    return names;
}

std::optional<db::ObjectName> ApplicationTable(db::Connection& connection, const db::ObjectName& name) {
    if (connection.DbmsName() != "SQLite") {
        return connection.Catalogue().FindApplicationTable(name);
    }
    // SQLite's catalogue gives no schema: "main" is the database file itself.
    db::ObjectName inFile = name;
    // The SQLite lookup is made without a schema, so "main" is dropped and any other schema is
    // passed on unchanged.
    if (platform::SameName(inFile.Schema, "main")) {
        inFile.Schema.clear();
    }
    return connection.Catalogue().FindApplicationTable(inFile);
}

std::optional<db::ObjectName> ApplicationTable(db::Connection& connection, std::string_view text) {
    // Readings are tried in NamesMeant's order, and the catalogue's spelling of the first match is
    // returned.
    for (const db::ObjectName& name : NamesMeant(text)) {
        if (std::optional<db::ObjectName> found = ApplicationTable(connection, name)) {
            return found;
        }
    }
    return std::nullopt;
}

std::optional<ProcedureName> ProcedureNameOf(std::string_view text) {
    std::size_t at = 0;
    std::optional<db::ObjectName> name = ReadObjectName(text, at);
    if (!name) {
        return std::nullopt;
    }
    if (at == text.size()) {
        return ProcedureName{.Name = std::move(*name)};
    }
    if (text[at] != ';') {
        return std::nullopt;
    }
    const std::string_view digits = text.substr(at + 1);
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // "dbo.proc;2" gives Number 2; ";0", ";+1", ";40000" and any characters after the digits all
    // fail.
    if (error != std::errc() || end != digits.data() + digits.size() || number < 1 || number > 32767) {
        return std::nullopt;
    }
    return ProcedureName{.Name = std::move(*name), .Number = number};
}

ProcedureNames ProcedureNamesOf(std::string_view text) {
    if (std::optional<ProcedureName> procedure = ProcedureNameOf(text)) {
        return {.Names = {std::move(procedure->Name)}, .Number = procedure->Number};
    }
    // A text that does not read as a procedure name falls back to the table readings, with no
    // number.
    return {.Names = NamesMeant(text)};
}

} // namespace JOVCS
