/*
 * Formats a number with one section of a number format. The value is first held as a Decimal, a
 * digit string plus the position of its point. ReadLayout tokenizes the section and sorts the
 * tokens into whole, fraction and exponent parts, reading commas as grouping or as division by
 * 1000. FormatNumberSection then shifts the point for percent and scaling, rounds to the fraction
 * places, splits the digits, and lets WholePart, FractionPart and ExponentPart lay them out among
 * the section's literals. The sign is left to the caller.
 */
#include "VbFormatParts.h"

#include "AsciiCase.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace VbFormatParts {

namespace {

constexpr int SignificantDigits = 15;

// Removing leading zeros moves the point left by as many: "0012" with Point 4 becomes "12" with
// Point 2. Trailing zeros go without changing Point, since Point counts from the left.
void TrimZeros(Decimal& number) {
    const std::size_t first = number.Digits.find_first_not_of('0');
    if (first == std::string::npos) {
        number.Digits.clear();
        number.Point = 0;
        return;
    }
    number.Digits.erase(0, first);
    number.Point -= static_cast<int>(first);
    number.Digits.erase(number.Digits.find_last_not_of('0') + 1);
}

// Keeps the first count digits, rounding half away from zero.
void KeepDigits(Decimal& number, int count) {
    // A negative count puts the first digit more than one place past the rounding position, so the
    // value is below half a unit and becomes zero.
    if (count < 0) {
        number.Digits.clear();
        return;
    }
    if (static_cast<int>(number.Digits.size()) <= count) {
        return;
    }
    const bool up = number.Digits[count] >= '5';
    number.Digits.resize(count);
    // A carry through all nines adds a leading 1 and moves the point: "995" with Point 0 kept to 2
    // digits becomes "100" with Point 1, trimmed to "1", so 0.995 rounds to 1. With count 0, "6"
    // at Point -2 becomes "1" at Point -1, i.e. 0.006 to 0.01.
    if (up) {
        int i = count - 1;
        while (i >= 0 && number.Digits[i] == '9') {
            number.Digits[i--] = '0';
        }
        if (i < 0) {
            number.Digits.insert(number.Digits.begin(), '1');
            ++number.Point;
        } else {
            ++number.Digits[i];
        }
    }
    TrimZeros(number);
}

enum class Kind { Zero, Hash, Point, Comma, Percent, Exponent, Literal };

struct Token {
    Kind Type;
    std::string Text; // a literal's text; "E+", "e-" and so on for an exponent
};

// Only the first '.' is a point; later ones become literals. An 'E' or 'e' is an exponent only
// when followed by '+' or '-'; otherwise it is copied like any other letter.
std::vector<Token> NumberTokens(std::string_view section) {
    std::vector<Token> tokens;
    bool point = false;
    for (std::size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        if (c == '\\') {
            if (i + 1 < section.size()) {
                tokens.push_back({Kind::Literal, std::string(1, section[++i])});
            }
        } else if (c == '"') {
            const std::size_t end = std::min(section.find('"', i + 1), section.size());
            tokens.push_back({Kind::Literal, std::string(section.substr(i + 1, end - i - 1))});
            i = end;
        } else if (c == '0' || c == '#') {
            tokens.push_back({c == '0' ? Kind::Zero : Kind::Hash, {}});
        } else if (c == '.' && !point) {
            point = true;
            tokens.push_back({Kind::Point, {}});
        } else if (c == ',') {
            tokens.push_back({Kind::Comma, {}});
        } else if (c == '%') {
            tokens.push_back({Kind::Percent, {}});
        } else if ((c == 'E' || c == 'e') && i + 1 < section.size() &&
                   (section[i + 1] == '+' || section[i + 1] == '-')) {
            tokens.push_back({Kind::Exponent, std::string(section.substr(i, 2))});
            ++i;
        } else {
            tokens.push_back({Kind::Literal, std::string(1, c)});
        }
    }
    return tokens;
}

bool IsDigitPlace(const Token& token) {
    return token.Type == Kind::Zero || token.Type == Kind::Hash;
}

// A number section taken apart: the tokens of the whole-number, fraction and
// exponent parts and what the commas and percent signs ask for.
struct Layout {
    std::vector<Token> Whole;
    std::vector<Token> Fraction;
    std::vector<Token> Exponent;
    bool HasPoint = false;
    bool HasExponent = false;
    std::string ExponentCode;
    bool Grouping = false;
    int Scaling = 0; // commas that divide by 1000
    bool Percent = false;
};

// zerosOnly counts just the '0' places, the ones that force a digit to show.
int CountPlaces(const std::vector<Token>& tokens, bool zerosOnly = false) {
    return static_cast<int>(std::count_if(tokens.begin(), tokens.end(), [zerosOnly](const Token& t) {
        return t.Type == Kind::Zero || (!zerosOnly && t.Type == Kind::Hash);
    }));
}

// Commas between whole-number places group by thousands; commas right after
// the last whole-number place divide by 1000 each.
void ReadCommas(Layout& layout) {
    // pending counts commas since the last digit place; it turns into grouping when another place
    // follows and into scaling when none does. "#,##0,," groups by thousands and divides by a
    // million. Commas before the first place are ignored, and every comma leaves Whole.
    std::vector<Token> kept;
    int pending = 0;
    bool seenPlace = false;
    for (const Token& token : layout.Whole) {
        if (token.Type == Kind::Comma) {
            pending += seenPlace ? 1 : 0;
            continue;
        }
        if (IsDigitPlace(token)) {
            layout.Grouping = layout.Grouping || pending > 0;
            pending = 0;
            seenPlace = true;
        }
        kept.push_back(token);
    }
    layout.Scaling = pending;
    layout.Whole = std::move(kept);
}

Layout ReadLayout(std::string_view section) {
    Layout layout;
    std::vector<Token>* part = &layout.Whole;
    // Only the first point and the first exponent switch parts, so a point after the exponent code
    // does not open a fraction; commas outside the whole part are dropped.
    for (Token& token : NumberTokens(section)) {
        if (token.Type == Kind::Percent) {
            layout.Percent = true;
        }
        if (token.Type == Kind::Point && !layout.HasExponent) {
            layout.HasPoint = true;
            part = &layout.Fraction;
        } else if (token.Type == Kind::Exponent && !layout.HasExponent) {
            layout.HasExponent = true;
            layout.ExponentCode = token.Text;
            part = &layout.Exponent;
        } else if (token.Type == Kind::Comma && part != &layout.Whole) {
            continue;
        } else {
            part->push_back(std::move(token));
        }
    }
    ReadCommas(layout);
    return layout;
}

// Puts a separator wherever a multiple of three digits remains to the right: "1234567" gives
// "1,234,567".
std::string Group(const std::string& digits, char separator) {
    std::string grouped;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) {
            grouped += separator;
        }
        grouped += digits[i];
    }
    return grouped;
}

// The whole-number part: digits fill the places from the right, the leftmost
// place takes what is left over, literals stay where they stand.
std::string WholePart(const std::string& digits, const Layout& layout, const FormatLocale& locale) {
    const int places = CountPlaces(layout.Whole);
    if (places == 0) {
        std::string text;
        for (const Token& token : layout.Whole) {
            text += token.Type == Kind::Percent ? "%" : token.Text;
        }
        return text + digits;
    }
    // width counts the places from the leftmost '0' to the right end, the least number of digits
    // shown: for "#0#" it is 2, so 5 shows as "05".
    int width = 0;
    int index = 0;
    for (const Token& token : layout.Whole) {
        if (IsDigitPlace(token)) {
            if (token.Type == Kind::Zero && width == 0) {
                width = places - index;
            }
            ++index;
        }
    }
    std::string padded = digits;
    if (static_cast<int>(padded.size()) < width) {
        padded.insert(0, width - padded.size(), '0');
    }
    if (layout.Grouping) {
        padded = Group(padded, locale.ThousandsSeparator);
    }
    std::vector<std::string> filled(layout.Whole.size());
    int next = static_cast<int>(padded.size());
    int firstPlace = -1;
    for (int i = static_cast<int>(layout.Whole.size()) - 1; i >= 0; --i) {
        const Token& token = layout.Whole[i];
        if (!IsDigitPlace(token)) {
            filled[i] = token.Type == Kind::Percent ? "%" : token.Text;
            continue;
        }
        firstPlace = i;
        if (next > 0) {
            // A group separator goes with the digit before it.
            int take = 1;
            if (layout.Grouping && next >= 2 && padded[next - 1] == locale.ThousandsSeparator) {
                take = 2;
            }
            filled[i] = padded.substr(next - take, take);
            next -= take;
        }
    }
    // Digits left after every place is filled go in front of the leftmost place, so "0" with 1234
    // still shows "1234".
    filled[firstPlace] = padded.substr(0, next) + filled[firstPlace];
    std::string text;
    for (const std::string& piece : filled) {
        text += piece;
    }
    return text;
}

// The fraction part: digits fill the places from the left; places of "#"
// at the end that would show a zero show nothing.
std::string FractionPart(const std::string& digits, const Layout& layout) {
    // Walks the places from the right, dropping a digit for each '#' whose digit is '0' and
    // stopping at a '0' place or a nonzero digit. With ".0##" and digits "500", shown drops to 1,
    // so 1.5 shows "1.5".
    int shown = static_cast<int>(digits.size());
    int place = CountPlaces(layout.Fraction);
    for (auto it = layout.Fraction.rbegin(); it != layout.Fraction.rend() && shown > 0; ++it) {
        if (!IsDigitPlace(*it)) {
            continue;
        }
        --place;
        if (it->Type == Kind::Zero || digits[place] != '0') {
            break;
        }
        shown = place;
    }
    std::string text;
    int index = 0;
    for (const Token& token : layout.Fraction) {
        if (IsDigitPlace(token)) {
            if (index < shown) {
                text += digits[index];
            }
            ++index;
        } else {
            text += token.Type == Kind::Percent ? "%" : token.Text;
        }
    }
    return text;
}

std::string ExponentPart(int exponent, const Layout& layout) {
    // The first character keeps the case of the E as written; a positive exponent shows '+' only
    // for a "+" code.
    std::string text = layout.ExponentCode.substr(0, 1);
    if (exponent < 0) {
        text += '-';
    } else if (layout.ExponentCode[1] == '+') {
        text += '+';
    }
    std::string digits = std::to_string(std::abs(exponent));
    // Only '0' places pad the exponent and no digit is ever cut: "E+00" gives "E+05" for 5 and
    // "E+123" for 123.
    const int zeros = CountPlaces(layout.Exponent, true);
    if (static_cast<int>(digits.size()) < zeros) {
        digits.insert(0, zeros - digits.size(), '0');
    }
    text += digits;
    for (const Token& token : layout.Exponent) {
        if (!IsDigitPlace(token)) {
            text += token.Type == Kind::Percent ? "%" : token.Text;
        }
    }
    return text;
}

// The digits before and after the point, the fraction exactly as long as
// its places.
void SplitDigits(const Decimal& number, int fractionPlaces, std::string& whole, std::string& fraction) {
    whole.clear();
    // Fraction places the number has no digit for show as zeros; digits past the last place were
    // already rounded away.
    fraction.assign(fractionPlaces, '0');
    for (int i = 0; i < static_cast<int>(number.Digits.size()); ++i) {
        const int position = number.Point - 1 - i; // power of ten of this digit
        if (position >= 0) {
            whole += number.Digits[i];
        } else if (-position <= fractionPlaces) {
            fraction[-position - 1] = number.Digits[i];
        }
    }
    // Brings back trailing zeros trimmed from Digits: "12" with Point 4 gives "1200". Below one
    // the whole part stays empty, and only a '0' place in WholePart makes it show "0".
    if (!whole.empty() && number.Point > static_cast<int>(number.Digits.size())) {
        whole.append(number.Point - number.Digits.size(), '0');
    }
}

} // namespace

Decimal ToDecimal(double value) {
    Decimal number;
    number.Negative = value < 0;
    char buffer[64];
    // The significant digits are rounded from the value itself, not from its
    // shortest text, which may carry one digit more.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::abs(value),
                                      std::chars_format::scientific, SignificantDigits - 1);
    // Fourteen digits after the point in scientific form give fifteen significant ones: 0.1
    // becomes "1.00000000000000e-01", so Point is -1 + 1 = 0 and the digits trim to "1".
    const std::string text(buffer, result.ptr);
    const std::size_t e = text.find('e');
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] != '.') {
            number.Digits += text[i];
        }
    }
    number.Point = std::atoi(text.c_str() + e + 1) + 1;
    TrimZeros(number);
    return number;
}

Decimal ToDecimal(long long value) {
    Decimal number;
    number.Negative = value < 0;
    // The magnitude is taken in unsigned arithmetic so the smallest long long negates without
    // overflow.
    const unsigned long long magnitude =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    number.Digits = std::to_string(magnitude);
    number.Point = static_cast<int>(number.Digits.size());
    TrimZeros(number);
    return number;
}

void RoundTo(Decimal& number, int fractionDigits) {
    // Keeps the digits before the point plus fractionDigits: 3.14159 (Point 1) to 2 places keeps
    // three digits, "314".
    KeepDigits(number, number.Point + fractionDigits);
}

std::string GeneralNumber(double value) {
    char buffer[64];
    // %.15G keeps at most fifteen significant digits, drops trailing zeros and switches to an
    // upper-case E form for exponents below -4 or from 15 up.
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    return buffer;
}

std::string FormatNumberSection(Decimal number, std::string_view section, const FormatLocale& locale) {
    const Layout layout = ReadLayout(section);
    // Multiplies by 100 by moving the point; zero is left at Point 0 since it has no digits.
    if (layout.Percent && !number.IsZero()) {
        number.Point += 2;
    }
    if (!number.IsZero()) {
        // Each scaling comma divides by 1000: 1234567 with "0,," has Point 7 moved to 1 and shows
        // "1".
        number.Point -= 3 * layout.Scaling;
    }
    const int fractionPlaces = CountPlaces(layout.Fraction);
    int exponent = 0;
    if (layout.HasExponent && !number.IsZero()) {
        // The point is put after the whole part's places, at least one, and the exponent takes the
        // difference: 12345 with "0.00E+00" has Point 5, so the exponent is 4 and the digits read
        // 1.2345 before rounding to 1.23.
        const int wholePlaces = std::max(1, CountPlaces(layout.Whole));
        exponent = number.Point - wholePlaces;
        number.Point = wholePlaces;
        RoundTo(number, fractionPlaces);
        // A rounding carry that adds a digit before the point moves into the exponent: 9.996 with
        // "0.00E+00" rounds to 10.00 and becomes 1.00E+01.
        if (number.Point > wholePlaces) {
            ++exponent;
            --number.Point;
        }
    } else {
        RoundTo(number, fractionPlaces);
    }
    std::string whole;
    std::string fraction;
    SplitDigits(number, fractionPlaces, whole, fraction);
    std::string text = WholePart(whole, layout, locale);
    if (layout.HasPoint) {
        text += locale.DecimalSeparator;
    }
    text += FractionPart(fraction, layout);
    if (layout.HasExponent) {
        text += ExponentPart(exponent, layout);
    }
    return text;
}

} // namespace VbFormatParts
