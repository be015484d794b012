#pragma once

#include <string>

namespace quillet {

// The text read as a number and written by the format: a pattern of the
// digit placeholders "#" and "0" with "." and "," (other characters are
// copied), the empty format for the number as it reads, or the name
// "Currency" ("$1,234.50", negatives "($1,234.50)"). The number is read
// from blanks, a "-" or enclosing parentheses for a negative, "$", digits
// with "," and one "."; a text that is not such a number comes back
// unchanged. Works on the decimal digits, so a number of any length keeps
// all of them; rounding is half away from zero.
std::string FormatNumberText(const std::string& text, const std::string& format);

} // namespace quillet
