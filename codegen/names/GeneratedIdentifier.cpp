/*
 * Decides whether model text can be written as a Visual Basic name, type name, prefix or scope.
 * The Is functions test shape alone, byte by byte over Windows-1252. The Refuse functions add the
 * reserved-word and length rules and throw NameRefused, with a message naming What and the text.
 */
#include "GeneratedIdentifier.h"

#include "names/SqlNameRule.h"

#include "AsciiCase.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

bool IsNameCharacter(char c) {
    return IsWindows1252Letter(c) || (c >= '0' && c <= '9') || c == '_';
}

// The longest name the compiler takes.
constexpr std::size_t MaxNameLength = 255;

// The text as the message shows it: in double quotes.
[[noreturn]] void Refuse(const std::string& Text, const std::string& What, const std::string& Verdict) {
    // Every refusal has one shape: RefuseNon("1st", "The class name", "a name (...)") gives The
    // class name "1st" is not a name (...), so it cannot be written into the generated code.
    throw NameRefused(What + " \"" + Text + "\" " + Verdict +
                      ", so it cannot be written into the generated code.");
}

[[noreturn]] void RefuseNon(const std::string& Text, const std::string& What, const std::string& Rule) {
    Refuse(Text, What, "is not " + Rule);
}

// The reserved words that name a type of the language.
bool IsTypeKeyword(std::string_view Text) {
    // These reserved words still pass RefuseNonTypeName because they name a built-in type; the
    // test ignores letter case.
    static constexpr std::array types =
        std::to_array<std::string_view>({"BOOLEAN", "BYTE", "CURRENCY", "DATE", "DOUBLE", "INTEGER", "LONG",
                                         "OBJECT", "SINGLE", "STRING", "VARIANT"});
    return std::ranges::find(types, AsciiCase::ToUpper(Text)) != types.end();
}

} // namespace

bool IsWindows1252Letter(char c) {
    // The cast keeps bytes above 127 from being negative where char is signed, so the comparisons
    // with 0xC0 and the case values hold.
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')) {
        return true;
    }
    switch (byte) {
    case 0x83: // f with hook
    case 0x8A: // S caron
    case 0x8C: // OE
    case 0x8E: // Z caron
    case 0x9A: // s caron
    case 0x9C: // oe
    case 0x9E: // z caron
    case 0x9F: // Y diaeresis
    case 0xAA: // feminine ordinal
    case 0xB5: // micro
    case 0xBA: // masculine ordinal
        return true;
    default:
        // From A grave to y diaeresis, less the multiplication and division signs.
        return byte >= 0xC0 && byte != 0xD7 && byte != 0xF7;
    }
}

bool IsGeneratedName(std::string_view Text) {
    return !Text.empty() && IsWindows1252Letter(Text.front()) && std::ranges::all_of(Text, IsNameCharacter);
}

bool IsGeneratedTypeName(std::string_view Text) {
    // Splits on full stops and tests each piece: "ADODB.Recordset" gives "ADODB", then
    // "Recordset", which is taken with npos as its length. An empty piece, as in "A..B" or after a
    // trailing stop, fails.
    for (std::size_t start = 0;;) {
        const std::size_t dot = Text.find('.', start);
        if (!IsGeneratedName(Text.substr(start, dot - start))) {
            return false;
        }
        if (dot == std::string_view::npos) {
            return true;
        }
        start = dot + 1;
    }
}

bool IsGeneratedPrefix(std::string_view Text) {
    // An empty prefix passes, since all_of holds over no characters.
    return std::ranges::all_of(Text, IsNameCharacter);
}

void RefuseNonName(const std::string& Text, const std::string& What, bool AllowEmpty) {
    // Shape is checked first, then reserved words, then length: a 256-character name is refused
    // and a 255-character one passes.
    if (!IsGeneratedName(Text) && !(AllowEmpty && Text.empty())) {
        RefuseNon(Text, What, "a name (a letter, then letters, digits and underscores)");
    }
    if (IsReservedWord(Text)) {
        Refuse(Text, What, "is a word Visual Basic reserves");
    }
    if (Text.size() > MaxNameLength) {
        Refuse(Text, What, "is longer than " + std::to_string(MaxNameLength) + " characters");
    }
}

void RefuseNonScope(const std::string& Text, const std::string& What) {
    static constexpr std::array scopes = std::to_array<std::string_view>({"", "FRIEND", "PRIVATE", "PUBLIC"});
    // The comparison is in upper case, so "private" passes; the empty entry accepts no scope at
    // all.
    if (std::ranges::find(scopes, AsciiCase::ToUpper(Text)) == scopes.end()) {
        RefuseNon(Text, What, "a scope (Public, Private or Friend)");
    }
}

void RefuseNonTypeName(const std::string& Text, const std::string& What) {
    if (!Text.empty() && !IsGeneratedTypeName(Text)) {
        RefuseNon(Text, What, "a type name (names joined by full stops)");
    }
    // A type keyword such as "String" passes although reserved; any other reserved word is
    // refused.
    if (IsReservedWord(Text) && !IsTypeKeyword(Text)) {
        Refuse(Text, What, "is a word Visual Basic reserves");
    }
}

void RefuseNonPrefix(const std::string& Text, const std::string& What) {
    if (!IsGeneratedPrefix(Text)) {
        RefuseNon(Text, What, "a prefix (letters, digits and underscores)");
    }
}
