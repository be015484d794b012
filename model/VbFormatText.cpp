/*
 * Formats text with the '@', '&' and literal codes of a text format. ReadTextLayout turns a
 * section into a list of places and literals plus the '!' and '<' or '>' flags. FormatTextSections
 * picks the section, changes the case, then fills the places from the right or, with '!', from the
 * left. Characters the places cannot hold are kept in front or behind.
 */
#include "VbFormatParts.h"

#include "AsciiCase.h"

#include <algorithm>

namespace VbFormatParts {

namespace {

struct TextCode {
    char Place = 0;      // '@' or '&'; 0 for a literal
    std::string Literal; // the literal's text
};

struct TextLayout {
    std::vector<TextCode> Codes;
    bool LeftToRight = false; // "!"
    char Casing = 0;          // '<' or '>'
};

TextLayout ReadTextLayout(std::string_view section) {
    TextLayout layout;
    for (std::size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        if (c == '\\') {
            if (i + 1 < section.size()) {
                layout.Codes.push_back({0, std::string(1, section[++i])});
            }
        } else if (c == '"') {
            const std::size_t end = std::min(section.find('"', i + 1), section.size());
            layout.Codes.push_back({0, std::string(section.substr(i + 1, end - i - 1))});
            i = end;
        } else if (c == '@' || c == '&') {
            layout.Codes.push_back({c, {}});
        } else if (c == '!') {
            layout.LeftToRight = true;
        } else if (c == '<' || c == '>') {
            // Only the last '<' or '>' in the section counts.
            layout.Casing = c;
        } else {
            layout.Codes.push_back({0, std::string(1, c)});
        }
    }
    return layout;
}

// What a place shows when the text has no character left for it.
std::string Blank(const TextCode& code) {
    // Where the text has run out, '@' shows a space and '&' nothing.
    return code.Place == '@' ? " " : "";
}

// Places take the characters from the right; what is left over stands in
// front of the first place.
std::string FillFromRight(const std::string& text, const std::vector<TextCode>& codes) {
    std::vector<std::string> filled(codes.size());
    std::size_t next = text.size();
    std::optional<std::size_t> first;
    // Counting down with i-- > 0 visits size - 1 to 0 without unsigned underflow; first ends on
    // the leftmost place.
    for (std::size_t i = codes.size(); i-- > 0;) {
        if (!codes[i].Place) {
            filled[i] = codes[i].Literal;
            continue;
        }
        first = i;
        filled[i] = next > 0 ? std::string(1, text[--next]) : Blank(codes[i]);
    }
    std::string result;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (first == i) {
            result += text.substr(0, next);
        }
        result += filled[i];
    }
    // With no places, the whole text follows all the literals.
    return first ? result : result + text;
}

// Places take the characters from the left; what is left over follows.
std::string FillFromLeft(const std::string& text, const std::vector<TextCode>& codes) {
    std::string result;
    std::size_t next = 0;
    for (const TextCode& code : codes) {
        if (!code.Place) {
            result += code.Literal;
        } else {
            result += next < text.size() ? std::string(1, text[next++]) : Blank(code);
        }
    }
    return result + text.substr(next);
}

} // namespace

std::string FormatTextSections(const std::optional<std::string>& text,
                               const std::vector<std::string>& sections) {
    // An absent or empty text takes the second section when there is one: "@;(none)" on "" gives
    // "(none)". sections must not be empty, since front() is read.
    const bool blank = !text || text->empty();
    const std::string& section = blank && sections.size() > 1 ? sections[1] : sections.front();
    const TextLayout layout = ReadTextLayout(section);
    std::string value = text.value_or("");
    if (layout.Casing == '<') {
        value = AsciiCase::ToLower(value);
    } else if (layout.Casing == '>') {
        value = AsciiCase::ToUpper(value);
    }
    return layout.LeftToRight ? FillFromLeft(value, layout.Codes) : FillFromRight(value, layout.Codes);
}

} // namespace VbFormatParts
