#pragma once

#include "VbDate.h"
#include "VbFormat.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The pieces of VbFormat, one kind of section each.
namespace VbFormatParts {

// A number as decimal digits: the value is 0.Digits times ten to the power
// of Point, so Point digits stand before the decimal point. Digits holds no
// leading zeros; zero has no digits.
struct Decimal {
    bool Negative = false;
    std::string Digits;
    int Point = 0;

    bool IsZero() const { return Digits.empty(); }
};

Decimal ToDecimal(double value);
Decimal ToDecimal(long long value);
// Rounds half away from zero to the given number of digits after the point.
void RoundTo(Decimal& number, int fractionDigits);

// The format split at ";" outside quotes and escapes.
std::vector<std::string> SplitSections(std::string_view format);

// Whether a section holds, outside quotes and escapes, a character of the
// given set (compared ignoring case).
bool HasCode(std::string_view section, std::string_view codes);

// A number with one section of a number format; the sign is the caller's.
std::string FormatNumberSection(Decimal number, std::string_view section, const FormatLocale& locale);
// A fraction the way the language prints it without a format: up to
// fifteen significant digits, very large and very small ones with an exponent.
std::string GeneralNumber(double value);

// A date with one section of a date format.
std::string FormatDateSection(const DateParts& date, std::string_view section, const FormatLocale& locale);
// The date part when there is one, then the time part when there is one.
std::string GeneralDate(const DateParts& date, const FormatLocale& locale);

// Text with the sections of a text format.
std::string FormatTextSections(const std::optional<std::string>& text,
                               const std::vector<std::string>& sections);

} // namespace VbFormatParts
