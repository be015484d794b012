#pragma once

#include <cstdint>
#include <string_view>

// The language's conversions of text to values, as the data file and the
// settings read them back. Leading and trailing blanks are ignored. Text that
// is no value of the kind raises VbError 13 "Type mismatch"; a number outside
// the target's range raises VbError 6 "Overflow". Numbers are rounded to the
// nearest whole number, halves to even.
namespace Conversions {

// The text without its leading and trailing blanks and tabs.
std::string_view Trimmed(std::string_view text);

// "True" or "False" in any letter case, or a number: 0 is False, any other True.
bool CBool(std::string_view text);
std::int16_t CInt(std::string_view text);
std::int32_t CLng(std::string_view text);

} // namespace Conversions
