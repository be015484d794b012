/*
 * Guards model text written onto generated lines: control characters are refused, and
 * VbLiteralText escapes text for a VB string literal.
 */
#include "GeneratedText.h"

#include "Globals.h"
#include "names/SqlNameRule.h"

#include <algorithm>

namespace {

bool IsControlCharacter(char c) {
    // The cast keeps Windows-1252 letters above 127 from counting as control characters.
    return static_cast<unsigned char>(c) < 0x20 || c == '\x7F';
}

} // namespace

void RefuseControlCharacters(const std::string& Text, const std::string& What) {
    if (std::ranges::any_of(Text, IsControlCharacter)) {
        throw NameRefused(
            What + " \"" + Text +
            "\" holds a line break or another control character, which cannot stand in generated "
            "code.");
    }
}

std::string VbLiteralText(const std::string& Text, const std::string& What) {
    RefuseControlCharacters(Text, What);
    std::string literal;
    literal.reserve(Text.size());
    for (char c : Text) {
        if (c == '"') {
            // Example: say "hi" becomes say ""hi"".
            literal += "\"\"";
        } else {
            literal += c == '`' ? Globals::KeptBacktick : c;
        }
    }
    return literal;
}
