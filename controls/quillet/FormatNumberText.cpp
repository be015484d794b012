/*
 * Formats number text without floating point. ReadNumber parses it into a DecimalNumber of digit
 * strings through ReadSigns, ReadDigits and Normalise. WritePattern then rounds it to the
 * pattern's fraction placeholders and writes the fraction and whole parts separately. WritePlain
 * writes the number with no pattern, and the currency path reuses WritePattern with a fixed
 * pattern and adds parentheses itself. Every stage keeps the DecimalNumber invariants, so zero is
 * always an empty Whole and Fraction with Negative false.
 */
#include "FormatNumberText.h"

#include "Characters.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace quillet {

namespace {

// A number as its decimal digits: no leading zeros in Whole, no trailing
// zeros in Fraction, never a negative zero.
struct DecimalNumber {
    bool Negative = false;
    std::string Whole;
    std::string Fraction;
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

void Normalise(DecimalNumber& number) {
    // std::min stops an all-zero part from erasing at npos: "000" becomes an empty Whole. For the
    // fraction, npos + 1 wraps to 0, so "000" erases completely and "500" becomes "5".
    number.Whole.erase(0, std::min(number.Whole.find_first_not_of('0'), number.Whole.size()));
    number.Fraction.erase(std::min(number.Fraction.find_last_not_of('0') + 1, number.Fraction.size()));
    if (number.Whole.empty() && number.Fraction.empty()) {
        // This keeps "-0.00" from reading or writing as a negative zero.
        number.Negative = false;
    }
}

// The "-" and "$" that may stand before the digits, each once, with blanks
// around them; returns the text after them.
std::optional<std::string_view> ReadSigns(std::string_view text, bool inParentheses, DecimalNumber& number) {
    bool dollar = false;
    // Each pass trims blanks and takes one sign, in either order. "- $ 12" leaves "12", while
    // "--5", "$$5" and "(-5)" all fail.
    for (text = TrimBlanks(text); !text.empty() && (text.front() == '-' || text.front() == '$');
         text = TrimBlanks(text.substr(1))) {
        // The reference picks which flag to test for a repeat and then to set.
        bool& seen = text.front() == '-' ? number.Negative : dollar;
        if (seen || (text.front() == '-' && inParentheses)) {
            return std::nullopt;
        }
        seen = true;
    }
    return text;
}

// Digits with "," before the one ".", at least one digit.
bool ReadDigits(std::string_view text, DecimalNumber& number) {
    bool point = false;
    bool anyDigit = false;
    for (const char c : text) {
        // Commas are accepted anywhere before the point and are not checked against groups of
        // three, so "1,2,3" reads as 123. A comma after the point, a second point, a blank or any
        // other character fails, and "." alone fails because it has no digit.
        if (IsDigit(c)) {
            (point ? number.Fraction : number.Whole) += c;
            anyDigit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else if (c != ',' || point) {
            return false;
        }
    }
    return anyDigit;
}

std::optional<DecimalNumber> ReadNumber(std::string_view text) {
    DecimalNumber number;
    text = TrimBlanks(text);
    // Both ends must be parentheses. "(5" keeps its "(", which ReadDigits then rejects, so the
    // text is returned unchanged.
    const bool inParentheses = text.size() >= 2 && text.front() == '(' && text.back() == ')';
    if (inParentheses) {
        text = text.substr(1, text.size() - 2);
    }
    const auto digits = ReadSigns(text, inParentheses, number);
    if (!digits || !ReadDigits(*digits, number)) {
        return std::nullopt;
    }
    number.Negative = number.Negative || inParentheses;
    Normalise(number);
    return number;
}

// Rounds to the given number of decimals, half away from zero.
void Round(DecimalNumber& number, std::size_t decimals) {
    if (number.Fraction.size() <= decimals) {
        return;
    }
    // Only the first dropped digit decides: 1.2449 rounded to 2 decimals looks at '4' and gives
    // 1.24.
    const bool up = number.Fraction[decimals] >= '5';
    // For 9.996 to 2 decimals, digits is "999" and rounds up. The carry turns it into "000", and a
    // leading "1" makes "1000". That is Whole "10" and Fraction "00", which Normalise turns into
    // 10. For ".7" to 0 decimals, digits starts empty and becomes "1".
    std::string digits = number.Whole + number.Fraction.substr(0, decimals);
    if (up) {
        auto it = digits.rbegin();
        for (; it != digits.rend() && *it == '9'; ++it) {
            *it = '0';
        }
        if (it == digits.rend()) {
            digits.insert(digits.begin(), '1');
        } else {
            ++*it;
        }
    }
    number.Whole = digits.substr(0, digits.size() - decimals);
    number.Fraction = digits.substr(digits.size() - decimals);
    Normalise(number);
}

bool IsPlaceholder(char c) {
    return c == '#' || c == '0';
}

// The whole-number part of a pattern: the digits right-aligned to the
// placeholders, the leftmost taking every digit left over, zeros added up to
// the placeholders from the first "0"; any "," groups by thousands.
std::string WriteWhole(std::string_view pattern, std::string digits) {
    const bool grouping = pattern.find(',') != std::string_view::npos;
    std::string placed(pattern);
    std::erase(placed, ',');
    // A pattern with no placeholder, such as "$", is treated as "$#" so the digits still appear.
    if (std::ranges::none_of(placed, IsPlaceholder)) {
        placed += '#';
    }
    const auto placeholders = static_cast<std::size_t>(std::ranges::count_if(placed, IsPlaceholder));
    const std::size_t firstZero = placed.find('0');
    if (firstZero != std::string::npos) {
        const auto padTo = static_cast<std::size_t>(std::count_if(
            placed.begin() + static_cast<std::ptrdiff_t>(firstZero), placed.end(), IsPlaceholder));
        // Pads with zeros up to the placeholders from the first "0". For "#,##0" with zero, padTo
        // is 1, so the empty Whole becomes "0". For "000" with 5, the result is "005".
        digits.insert(0, padTo - std::min(padTo, digits.size()), '0');
    }
    std::string out;
    std::size_t next = 0;
    std::size_t placeholder = 0;
    for (const char c : placed) {
        if (!IsPlaceholder(c)) {
            out += c;
            continue;
        }
        ++placeholder;
        // upTo is the number of digits written by the end of this placeholder: digits.size() minus
        // the placeholders still to come, floored at 0. With 4 placeholders and "12345", the first
        // placeholder writes "12" and the others write 3, 4 and 5. With "7", only the last
        // placeholder writes.
        const std::size_t upTo =
            digits.size() + placeholder - std::min(placeholders, digits.size() + placeholder);
        for (; next < upTo; ++next) {
            out += digits[next];
            const std::size_t right = digits.size() - next - 1;
            // Commas follow the digits' own positions and ignore where the pattern put its commas:
            // "1234567" is written as 1,234,567.
            if (grouping && right > 0 && right % 3 == 0) {
                out += ',';
            }
        }
    }
    return out;
}

// The fraction part of a pattern: "0" always writes a digit, "#" only up to
// the last digit that is not a trailing zero.
std::string WriteFraction(std::string_view pattern, const std::string& fraction, bool& anyDigit) {
    // shown is the larger of the fraction's length and the position of the last "0" placeholder.
    // For "00#" with an empty fraction, shown is 2 and the result is "00". Round has already cut
    // the fraction to at most the number of placeholders.
    std::size_t shown = fraction.size();
    std::size_t index = 0;
    for (const char c : pattern) {
        if (IsPlaceholder(c)) {
            ++index;
            if (c == '0') {
                shown = std::max(shown, index);
            }
        }
    }
    std::string out;
    index = 0;
    for (const char c : pattern) {
        if (!IsPlaceholder(c)) {
            // Literal characters in the fraction pattern are copied whether or not any digit is
            // written.
            out += c;
        } else if (index < shown) {
            out += index < fraction.size() ? fraction[index] : '0';
            ++index;
            anyDigit = true;
        }
    }
    return out;
}

std::string WritePattern(DecimalNumber number, std::string_view pattern) {
    const std::size_t point = pattern.find('.');
    const std::string_view wholePattern = pattern.substr(0, point);
    const std::string_view fractionPattern =
        point == std::string_view::npos ? std::string_view() : pattern.substr(point + 1);
    // A pattern without "." has no fraction placeholders, so it rounds to a whole number.
    Round(number, static_cast<std::size_t>(std::ranges::count_if(fractionPattern, IsPlaceholder)));
    bool anyFractionDigit = false;
    const std::string fraction = WriteFraction(fractionPattern, number.Fraction, anyFractionDigit);
    std::string whole = WriteWhole(wholePattern, number.Whole);
    // When nothing would show a digit, the whole part is rewritten as zero. For example, "#" with
    // 0, or "#.##" with 0.001, writes "0".
    if (!anyFractionDigit && std::ranges::none_of(whole, IsDigit)) {
        whole = WriteWhole(wholePattern, "0");
    }
    // The "-" goes before any literal characters of the whole pattern. A value that rounds to zero
    // has already lost its sign in Normalise.
    return (number.Negative ? "-" : "") + whole + (anyFractionDigit ? "." : "") + fraction;
}

// The number as it reads, without grouping or trailing zeros.
std::string WritePlain(const DecimalNumber& number) {
    // For example, "-$1,234.50" is written as "-1234.5".
    return (number.Negative ? "-" : "") + (number.Whole.empty() ? "0" : number.Whole) +
           (number.Fraction.empty() ? "" : "." + number.Fraction);
}

bool IsCurrency(std::string_view format) {
    // Only ASCII letters are folded, so "CURRENCY" matches. Any other length does not match,
    // because ranges::equal compares lengths.
    return std::ranges::equal(format, std::string_view("currency"),
                              [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b; });
}

} // namespace

std::string FormatNumberText(const std::string& text, const std::string& format) {
    auto number = ReadNumber(text);
    if (!number) {
        // A text that does not read as a number comes back unchanged whatever the format.
        return text;
    }
    if (format.empty()) {
        return WritePlain(*number);
    }
    if (IsCurrency(format)) {
        // Rounding happens before the sign is taken, so -0.001 becomes zero and is written "$0.00"
        // rather than "($0.00)". The later rounding to 2 in WritePattern then changes nothing.
        Round(*number, 2);
        const bool negative = number->Negative;
        number->Negative = false;
        const std::string written = WritePattern(*number, "$#,##0.00");
        return negative ? "(" + written + ")" : written;
    }
    return WritePattern(*number, format);
}

} // namespace quillet
