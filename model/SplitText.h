#pragma once

#include <string_view>
#include <vector>

// The splitting of the text splitter, shared by the program's build and the
// control library's build: the non-empty pieces of Text, in order, cut at
// every occurrence of the whole delimiter text, or with ByCharacter at every
// one of its characters. Text is single-byte (Windows-1252); ignoring case
// ignores ASCII case. The pieces view Text.
std::vector<std::string_view> SplitText(std::string_view text, std::string_view delimiters, bool byCharacter,
                                        bool caseSensitive);

namespace ActiveParseErrors {
inline constexpr long NoDelimiters = 1000;
inline constexpr long NoText = 1001;
} // namespace ActiveParseErrors

// The splitter's errors, source "ActiveParse": 1000 without delimiters, 1001
// for an empty text.
void CheckSplitInput(std::string_view text, std::string_view delimiters);
