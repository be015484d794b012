#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace db {

// A table or procedure by its name, and its schema when one is given. A part
// that is a plain identifier (a letter or "_", then letters, digits, "_" and
// "$") goes into SQL as written, so the database applies its own case rules to
// it; a part marked quoted, or any other part, is quoted by the connection.
struct ObjectName {
    std::string Schema; // empty: the connection's own
    std::string Name;
    bool SchemaQuoted = false;
    bool NameQuoted = false;
};

inline bool IsNameLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

inline bool IsNameDigit(char c) {
    return c >= '0' && c <= '9';
}

// A table alias: a letter or "_", then letters, digits and "_".
inline bool IsPlainName(std::string_view name) {
    return !name.empty() && IsNameLetter(name.front()) &&
           std::ranges::all_of(name, [](char c) { return IsNameLetter(c) || IsNameDigit(c); });
}

// A name that SQL takes unquoted: a plain name that may also hold "$".
inline bool IsPlainIdentifier(std::string_view name) {
    return !name.empty() && IsNameLetter(name.front()) &&
           std::ranges::all_of(name, [](char c) { return IsNameLetter(c) || IsNameDigit(c) || c == '$'; });
}

} // namespace db
