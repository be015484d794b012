/*
 * Formats a Variant by a format text of the language. VbFormat refuses objects and non-finite
 * Doubles and gives plain text for an empty format. It then reads the value as null, number, date
 * or text, trying text first as a number and then as a date. Named formats are checked first.
 * Otherwise the format is split into semicolon sections: any text code sends the value to
 * FormatTextSections, date codes in the first section send it to FormatDate, and anything else
 * goes to FormatNumber.
 */
#include "VbFormat.h"

#include "AsciiCase.h"
#include "Conversions.h"
#include "VbFormatParts.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>

using namespace VbFormatParts;

namespace {

// A value as a format sees it: null, a number, a date or text that reads as
// neither.
struct Reading {
    enum class Kind { Null, Number, Date, Text } Type = Kind::Null;
    Decimal Number;
    Variant::Date Date;
};

// "&H" and "&O" lead a hexadecimal or octal whole number: up to 16 bits it
// reads as an Integer, up to 32 as a Long, so "&HFFFF" is -1.
std::optional<Decimal> ParseRadixText(std::string_view text) {
    // At least one digit is needed after the two-character prefix.
    if (text.size() < 3 || text[0] != '&') {
        return std::nullopt;
    }
    const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(text[1])));
    const int base = kind == 'H' ? 16 : kind == 'O' ? 8 : 0;
    if (base == 0) {
        return std::nullopt;
    }
    const std::string_view digits = text.substr(2);
    unsigned long long value = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    // from_chars must consume every digit, so "&H1G" fails, and values beyond 32 bits are
    // rejected.
    if (result.ec != std::errc() || result.ptr != digits.data() + digits.size() || value > 0xFFFFFFFFULL) {
        return std::nullopt;
    }
    // Reinterpreting the value as 16 or 32 bits turns the top bit into a sign: "&HFFFF" gives -1
    // and "&H8000" gives -32768, while "&H10000" is a Long and stays 65536.
    return ToDecimal(value <= 0xFFFFULL ? static_cast<long long>(static_cast<std::int16_t>(value))
                                        : static_cast<long long>(static_cast<std::int32_t>(value)));
}

// A number as the language reads it from text in the United States: a sign,
// a dollar sign, digits with thousands separators, a fraction and an
// exponent.
std::optional<Decimal> ParseDecimalText(std::string_view text) {
    std::string plain;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        // A plus sign is dropped; only a minus is kept for the conversions below.
        plain += text[i++] == '-' ? "-" : "";
    }
    if (i < text.size() && text[i] == '$') {
        ++i;
    }
    bool digits = false;
    bool integral = true;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digits = true;
            plain += c;
        } else if (c == ',' && digits && integral) {
            continue;
        } else if (c == '.' && integral) {
            integral = false;
            plain += c;
        } else {
            break;
        }
    }
    if (!digits) {
        return std::nullopt;
    }
    // The exponent and everything after it are passed to from_chars unchanged, and it must then
    // consume all of them.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        integral = false;
        plain += text.substr(i);
        i = text.size();
    }
    if (i != text.size()) {
        return std::nullopt;
    }
    // Whole numbers that fit a long long stay exact; larger ones and fractions go through double.
    if (integral) {
        long long whole = 0;
        const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), whole);
        if (result.ec == std::errc() && result.ptr == plain.data() + plain.size()) {
            return ToDecimal(whole);
        }
    }
    double value = 0;
    const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (result.ec != std::errc() || result.ptr != plain.data() + plain.size()) {
        return std::nullopt;
    }
    return ToDecimal(value);
}

// Besides a plain number, a number in parentheses reads as negative, and
// "&H" or "&O" leads a whole number in another base.
std::optional<Decimal> ParseNumberText(std::string_view text) {
    text = Conversions::Trimmed(text);
    if (text.starts_with('&')) {
        return ParseRadixText(text);
    }
    if (text.size() > 2 && text.front() == '(' && text.back() == ')') {
        const std::string_view inner = text.substr(1, text.size() - 2);
        // A sign inside the parentheses is refused, so "(-5)" reads as no number, while "(5)" is
        // -5 and "(0)" stays a positive zero.
        if (inner.starts_with('-') || inner.starts_with('+')) {
            return std::nullopt;
        }
        auto number = ParseDecimalText(inner);
        if (number && !number->IsZero()) {
            number->Negative = true;
        }
        return number;
    }
    return ParseDecimalText(text);
}

Reading Read(const Variant& value) {
    Reading reading;
    switch (value.GetKind()) {
    case Variant::Kind::Integer:
        reading.Type = Reading::Kind::Number;
        reading.Number = ToDecimal(static_cast<long long>(value.AsInteger()));
        break;
    case Variant::Kind::Double:
        reading.Type = Reading::Kind::Number;
        reading.Number = ToDecimal(value.AsDouble());
        break;
    case Variant::Kind::Boolean:
        reading.Type = Reading::Kind::Number;
        // True counts as -1 and False as 0.
        reading.Number = ToDecimal(value.AsBoolean() ? -1LL : 0LL);
        break;
    case Variant::Kind::Date:
        reading.Type = Reading::Kind::Date;
        reading.Date = value.AsDate();
        break;
    case Variant::Kind::Text:
        // Text is tried as a number first, so "1/2/2023" fails as a number at the slash and then
        // reads as a date, while "2023" reads as a number.
        if (const auto number = ParseNumberText(value.AsText())) {
            reading.Type = Reading::Kind::Number;
            reading.Number = *number;
        } else if (const auto date = ParseDateText(value.AsText())) {
            reading.Type = Reading::Kind::Date;
            reading.Date = *date;
        } else {
            reading.Type = Reading::Kind::Text;
        }
        break;
    // Empty and null both read as null.
    default:
        break;
    }
    return reading;
}

double ToDouble(const Decimal& number) {
    // The digits are read as a fraction scaled by Point as a decimal exponent: Digits "125" with
    // Point 1 give 0.125e1, which is 1.25. No digits give 0.
    std::string text =
        "0." + (number.Digits.empty() ? "0" : number.Digits) + "e" + std::to_string(number.Point);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return number.Negative ? -value : value;
}

// The value as a number: a date by its serial.
Decimal AsNumber(const Reading& reading) {
    return reading.Type == Reading::Kind::Date ? ToDecimal(reading.Date.Serial) : reading.Number;
}

std::optional<DateParts> AsDate(const Reading& reading) {
    // A number is used as a date serial, so 1.5 is 31 December 1899 at noon.
    return SplitDate(reading.Type == Reading::Kind::Date ? reading.Date
                                                         : Variant::Date{ToDouble(reading.Number)});
}

std::optional<std::string> ValueText(const Variant& value, const FormatLocale& locale) {
    switch (value.GetKind()) {
    case Variant::Kind::Double:
        // Doubles use GeneralNumber and dates use GeneralDate; a date outside the range gives
        // none, and the remaining kinds use Variant::ToText.
        return GeneralNumber(value.AsDouble());
    case Variant::Kind::Date:
        if (const auto date = SplitDate(value.AsDate())) {
            return GeneralDate(*date, locale);
        }
        return std::nullopt;
    case Variant::Kind::Object:
        return std::nullopt;
    default:
        return value.ToText();
    }
}

// A number with the sections of a number format: negative numbers and zero
// take their own sections when the format has them and they are not empty.
std::string FormatNumber(const Decimal& number, const std::vector<std::string>& sections,
                         const FormatLocale& locale) {
    const std::string* section = &sections.front();
    bool sign = number.Negative;
    // Zero is checked before the sign, so a zero marked negative also takes the third section. A
    // negative number in a non-empty second section loses its minus, and that section's own text
    // supplies any sign. With "0;" the empty second section falls back to the first section, and
    // "-" is prefixed.
    if (number.IsZero() && sections.size() > 2 && !sections[2].empty()) {
        section = &sections[2];
    } else if (number.Negative && sections.size() > 1 && !sections[1].empty()) {
        section = &sections[1];
        sign = false;
    }
    Decimal magnitude = number;
    magnitude.Negative = false;
    // An empty chosen section prints the general number form, keeping the sign.
    if (section->empty()) {
        return (sign ? "-" : "") + GeneralNumber(ToDouble(magnitude));
    }
    return (sign ? "-" : "") + FormatNumberSection(magnitude, *section, locale);
}

std::optional<std::string> FormatDate(const Reading& reading, const std::string& section,
                                      const FormatLocale& locale) {
    const auto date = AsDate(reading);
    if (!date) {
        return std::nullopt;
    }
    return section.empty() ? GeneralDate(*date, locale) : FormatDateSection(*date, section, locale);
}

// The named formats; none when the format is no name. Text that reads as
// no number or date keeps its text, null gives the empty text.
std::optional<std::optional<std::string>> NamedFormat(const Variant& value, const Reading& reading,
                                                      const std::string& format, const FormatLocale& locale) {
    // Under a named format, text that reads as neither a number nor a date keeps its own text, and
    // null gives the empty text.
    const std::optional<std::string> unchanged(reading.Type == Reading::Kind::Text ? value.AsText() : "");
    struct Named {
        const char* Name;
        const std::string* Format; // a number format
        const char* Fixed;         // or a fixed one
        bool Date;
    };
    const Named names[] = {
        {"General Number", nullptr, "", false},
        {"Currency", &locale.Currency, nullptr, false},
        {"Fixed", nullptr, "0.00", false},
        {"Standard", nullptr, "#,##0.00", false},
        {"Percent", nullptr, "0.00%", false},
        {"Scientific", nullptr, "0.00E+00", false},
        {"General Date", nullptr, "", true},
        {"Long Date", &locale.LongDate, nullptr, true},
        {"Medium Date", &locale.MediumDate, nullptr, true},
        {"Short Date", &locale.ShortDate, nullptr, true},
        {"Long Time", &locale.LongTime, nullptr, true},
        {"Medium Time", &locale.MediumTime, nullptr, true},
        {"Short Time", &locale.ShortTime, nullptr, true},
    };
    // Switch formats show the off text for zero and the on text for any other number or date, so a
    // date at serial 0 shows "No".
    const char* const switches[][3] = {
        {"Yes/No", "Yes", "No"}, {"True/False", "True", "False"}, {"On/Off", "On", "Off"}};
    for (const auto& [name, onText, offText] : switches) {
        if (AsciiCase::Equal(format, name)) {
            if (reading.Type == Reading::Kind::Null || reading.Type == Reading::Kind::Text) {
                return unchanged;
            }
            return std::optional<std::string>(AsNumber(reading).IsZero() ? offText : onText);
        }
    }
    for (const Named& named : names) {
        if (!AsciiCase::Equal(format, named.Name)) {
            continue;
        }
        if (reading.Type == Reading::Kind::Null || reading.Type == Reading::Kind::Text) {
            return unchanged;
        }
        const std::string section = named.Format ? *named.Format : named.Fixed;
        if (named.Date) {
            return FormatDate(reading, section, locale);
        }
        // Fixed and locale formats are split into sections and formatted like any other number
        // format.
        return std::optional<std::string>(FormatNumber(AsNumber(reading), SplitSections(section), locale));
    }
    // An outer none means the format is not a named one; an inner none means the date could not be
    // formatted.
    return std::nullopt;
}

} // namespace

const FormatLocale& FormatLocale::EnglishUS() {
    // Built once, on first use, from FormatLocale's defaults and then shared by every caller.
    static const FormatLocale locale;
    return locale;
}

std::optional<std::string> VbFormat(const Variant& value, const std::string& format,
                                    const FormatLocale& locale) {
    // Objects and infinite or NaN Doubles have no formatted form.
    if (value.IsObject() || (value.GetKind() == Variant::Kind::Double && !std::isfinite(value.AsDouble()))) {
        return std::nullopt;
    }
    if (format.empty()) {
        return ValueText(value, locale);
    }
    const Reading reading = Read(value);
    if (const auto named = NamedFormat(value, reading, format, locale)) {
        return *named;
    }
    const std::vector<std::string> sections = SplitSections(format);
    for (const std::string& section : sections) {
        // Any section holding a text code makes the whole format a text format; null and empty
        // values then reach FormatTextSections as no value.
        if (HasCode(section, "@&<>!")) {
            if (value.IsNull() || value.IsEmpty()) {
                return FormatTextSections(std::nullopt, sections);
            }
            return FormatTextSections(ValueText(value, locale), sections);
        }
    }
    switch (reading.Type) {
    case Reading::Kind::Null:
        // Null uses the fourth section when there is one, and otherwise gives the empty text.
        return sections.size() > 3 ? FormatNumberSection({}, sections[3], locale) : std::string();
    case Reading::Kind::Text:
        // Text that reads as neither a number nor a date is returned unchanged by a format that is
        // not named.
        return value.AsText();
    default:
        break;
    }
    // Only the first section decides between date and number formatting; for example, "mm/dd/yy"
    // formats 45000 as a date.
    if (HasCode(sections.front(), "cdhmnqstwy")) {
        return FormatDate(reading, sections.front(), locale);
    }
    return FormatNumber(AsNumber(reading), sections, locale);
}

namespace VbFormatParts {

std::vector<std::string> SplitSections(std::string_view format) {
    std::vector<std::string> sections(1);
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == ';') {
            // Each ';' opens a new section. There is always at least one section, and a trailing
            // ';' leaves an empty last section, which FormatNumber treats as absent.
            sections.emplace_back();
            continue;
        }
        sections.back() += c;
        // Escaped characters and quoted runs are copied whole, with their backslash or quotes, so
        // a ';' inside them does not split; an unterminated quote runs to the end.
        if (c == '\\' && i + 1 < format.size()) {
            sections.back() += format[++i];
        } else if (c == '"') {
            const std::size_t end = std::min(format.find('"', i + 1), format.size() - 1);
            sections.back() += format.substr(i + 1, end - i);
            i = end;
        }
    }
    return sections;
}

bool HasCode(std::string_view section, std::string_view codes) {
    for (std::size_t i = 0; i < section.size(); ++i) {
        if (section[i] == '\\') {
            // Skips the escaped character; the loop's increment then steps past it.
            ++i;
        } else if (section[i] == '"') {
            // Jumps to the closing quote, or past the end when the quote is unterminated, so
            // quoted letters are not codes; for example, "\"h\"0" has none.
            i = std::min(section.find('"', i + 1), section.size());
        } else if (codes.find(AsciiCase::Lower(section[i])) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

} // namespace VbFormatParts
