/*
 * Converts text to Boolean and whole numbers: spaces and tabs are trimmed, only plain decimal
 * notation counts as a number, and failures raise Type mismatch or Overflow. NumberOf checks the
 * form before from_chars parses it, and WholeNumber rounds and range-checks the result for CInt
 * and CLng.
 */
#include "Conversions.h"

#include "AsciiCase.h"
#include "VbError.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t SkipDigits(std::string_view text, std::size_t at) {
    while (at < text.size() && IsDigit(text[at])) {
        ++at;
    }
    return at;
}

// Whether the text is a decimal number: sign, digits with an optional
// fraction, optional exponent. Names such as "inf" are no numbers here.
bool IsDecimalNumber(std::string_view text) {
    std::size_t at = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    const std::size_t wholeEnd = SkipDigits(text, at);
    std::size_t digits = wholeEnd - at;
    at = wholeEnd;
    if (at < text.size() && text[at] == '.') {
        const std::size_t fractionEnd = SkipDigits(text, at + 1);
        digits += fractionEnd - at - 1;
        at = fractionEnd;
    }
    // A lone sign or "." has no digits and is refused, while ".5" and "5." count.
    if (digits == 0) {
        return false;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            ++at;
        }
        const std::size_t exponentEnd = SkipDigits(text, at);
        // "1e" with no exponent digits is refused.
        if (exponentEnd == at) {
            return false;
        }
        at = exponentEnd;
    }
    return at == text.size();
}

[[noreturn]] void RaiseTypeMismatch() {
    throw VbError(VbErrors::TypeMismatch, "Type mismatch");
}

[[noreturn]] void RaiseOverflow() {
    throw VbError(VbErrors::Overflow, "Overflow");
}

// The number the text stands for, or none when it is no number.
std::optional<double> NumberOf(std::string_view text) {
    if (!IsDecimalNumber(text)) {
        return std::nullopt;
    }
    // The check allows a leading "+", but from_chars rejects it, so it is dropped first.
    if (text.front() == '+') {
        text.remove_prefix(1);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A value beyond double's range, such as "1e400", raises Overflow rather than Type mismatch.
    if (error == std::errc::result_out_of_range) {
        RaiseOverflow();
    }
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

template <class Integer> Integer WholeNumber(std::string_view text) {
    const auto number = NumberOf(Conversions::Trimmed(text));
    if (!number) {
        RaiseTypeMismatch();
    }
    // Under the default rounding mode halves go to the even neighbour: "2.5" gives 2, "3.5" gives
    // 4.
    const double rounded = std::nearbyint(*number);
    // The range is checked after rounding: CInt of "32767.4" gives 32767, but "32767.5" rounds to
    // 32768 and raises Overflow.
    if (rounded < std::numeric_limits<Integer>::min() || rounded > std::numeric_limits<Integer>::max()) {
        RaiseOverflow();
    }
    return static_cast<Integer>(rounded);
}

} // namespace

namespace Conversions {

std::string_view Trimmed(std::string_view text) {
    // Only spaces and tabs are trimmed; other whitespace makes the text no number.
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool CBool(std::string_view text) {
    const std::string_view value = Trimmed(text);
    // "True" and "False" match in any ASCII case. Any other text must be a number, and every
    // nonzero value is true: "0.0" gives false, "-2" true.
    if (AsciiCase::Equal(value, "True")) {
        return true;
    }
    if (AsciiCase::Equal(value, "False")) {
        return false;
    }
    const auto number = NumberOf(value);
    if (!number) {
        RaiseTypeMismatch();
    }
    return *number != 0;
}

std::int16_t CInt(std::string_view text) {
    return WholeNumber<std::int16_t>(text);
}

std::int32_t CLng(std::string_view text) {
    return WholeNumber<std::int32_t>(text);
}

} // namespace Conversions
