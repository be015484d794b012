#pragma once

#include <string>
#include <string_view>

// The helper classes take and give UTF-8 text but count, compare and case
// characters. Casing maps each character to one character (A to Z by the
// ASCII rule, other letters by their simple case mapping), so it never
// changes a text's length in characters.
namespace quillet {

std::u32string ToCharacters(std::string_view utf8);
std::string ToUtf8(std::u32string_view characters);

char32_t UpperCharacter(char32_t c);
char32_t LowerCharacter(char32_t c);

std::u32string UpperCase(std::u32string text);
std::u32string LowerCase(std::u32string text);
std::string UpperCase(std::string_view utf8);
std::string LowerCase(std::string_view utf8);

std::size_t CharacterCount(std::string_view utf8);

// The text without the blanks at either end (blanks only, not tabs).
std::string_view TrimBlanks(std::string_view text);

} // namespace quillet
