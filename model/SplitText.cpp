/*
 * Cuts text into views at a whole delimiter string, or at any one of a set of delimiter
 * characters, optionally ignoring ASCII case, and then drops the empty pieces. Both helper
 * splitters keep the empty pieces between adjacent delimiters, so SplitText filters them in a
 * single place.
 */
#include "SplitText.h"

#include "AsciiCase.h"
#include "VbError.h"

#include <string>

namespace {

std::size_t FindFrom(std::string_view text, std::string_view delimiter, std::size_t start,
                     bool caseSensitive) {
    if (caseSensitive) {
        return text.find(delimiter, start);
    }
    // The case-insensitive search compares each window of the delimiter's length, and it stops
    // once fewer than that many bytes remain.
    for (std::size_t i = start; i + delimiter.size() <= text.size(); ++i) {
        if (AsciiCase::Equal(text.substr(i, delimiter.size()), delimiter)) {
            return i;
        }
    }
    return std::string_view::npos;
}

std::vector<std::string_view> SplitAtString(std::string_view text, std::string_view delimiter,
                                            bool caseSensitive) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t found = FindFrom(text, delimiter, start, caseSensitive);
        if (found == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, found - start));
        // Searching resumes after the whole match, so overlapping occurrences are not cut: "aaa"
        // split at "aa" gives "" and "a".
        start = found + delimiter.size();
    }
}

std::vector<std::string_view> SplitAtCharacters(std::string_view text, std::string_view delimiters,
                                                bool caseSensitive) {
    // The delimiters are upper-cased once and each text character is upper-cased per test, so a
    // delimiter "x" also cuts at "X".
    const std::string folded = caseSensitive ? std::string(delimiters) : AsciiCase::ToUpper(delimiters);
    const auto isDelimiter = [&](char c) {
        return folded.find(caseSensitive ? c : AsciiCase::Upper(c)) != std::string::npos;
    };
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isDelimiter(text[i])) {
            pieces.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    // The tail after the last delimiter is always added, so "a,b," yields "a", "b" and "" before
    // the empty pieces are removed.
    pieces.push_back(text.substr(start));
    return pieces;
}

} // namespace

std::vector<std::string_view> SplitText(std::string_view text, std::string_view delimiters, bool byCharacter,
                                        bool caseSensitive) {
    auto pieces = byCharacter ? SplitAtCharacters(text, delimiters, caseSensitive)
                              : SplitAtString(text, delimiters, caseSensitive);
    // Filtering here makes leading, trailing and repeated delimiters vanish: "a,,b" split by
    // character at "," gives "a" and "b".
    std::erase_if(pieces, [](std::string_view piece) { return piece.empty(); });
    return pieces;
}

// Empty delimiters are checked before empty text, so input where both are empty reports
// NoDelimiters.
void CheckSplitInput(std::string_view text, std::string_view delimiters) {
    if (delimiters.empty()) {
        throw VbError(ActiveParseErrors::NoDelimiters, "No Delimiters Set. Unable to parse text.",
                      "ActiveParse");
    }
    if (text.empty()) {
        throw VbError(ActiveParseErrors::NoText, "No text to parse.", "ActiveParse");
    }
}
