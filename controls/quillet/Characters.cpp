/*
 * Converts UTF-8 to and from UTF-32 through QString, and changes case one code point at a time
 * with QChar. Because of this, casing never changes a text's length in characters.
 */
#include "Characters.h"

#include <QChar>
#include <QString>

namespace quillet {

std::u32string ToCharacters(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toStdU32String();
}

std::string ToUtf8(std::u32string_view characters) {
    return QString::fromUcs4(characters.data(), static_cast<qsizetype>(characters.size()))
        .toUtf8()
        .toStdString();
}

char32_t UpperCharacter(char32_t c) {
    return QChar::toUpper(c);
}

char32_t LowerCharacter(char32_t c) {
    return QChar::toLower(c);
}

std::u32string UpperCase(std::u32string text) {
    for (char32_t& c : text) {
        c = UpperCharacter(c);
    }
    return text;
}

std::u32string LowerCase(std::u32string text) {
    for (char32_t& c : text) {
        c = LowerCharacter(c);
    }
    return text;
}

std::string UpperCase(std::string_view utf8) {
    return ToUtf8(UpperCase(ToCharacters(utf8)));
}

std::string LowerCase(std::string_view utf8) {
    return ToUtf8(LowerCase(ToCharacters(utf8)));
}

std::size_t CharacterCount(std::string_view utf8) {
    // Counts code points, not bytes: "é" takes two UTF-8 bytes but counts as one.
    return ToCharacters(utf8).size();
}

std::string_view TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    // An empty or all-blank text gives an empty view.
    if (first == std::string_view::npos) {
        return {};
    }
    // For "  ab ", first is 2 and the last non-blank is 3, so the result is substr(2, 2), which is
    // "ab". The result views the caller's text, so that text must outlive it.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace quillet
