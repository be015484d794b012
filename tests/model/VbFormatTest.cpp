/*
 * Checks `VbFormat`, which turns a `Variant` and a format string into text for a `FormatLocale`,
 * or into no text at all. It also checks the date helpers `DateSerial` and `ParseDateText`. Each
 * `FormatCase` row runs through one parameterized test. The rows are grouped into numbers,
 * booleans with empty formats, text, and dates, each group instantiated on its own. A few plain
 * tests cover values with no text, locale separators and date parsing.
 */
#include "VbFormat.h"
#include "VbDate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

namespace {

// The optional from `DateSerial` is dereferenced, so callers must pass a day that exists.
Variant At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return Variant(*DateSerial(year, month, day, hour, minute, second));
}

// 2023-03-05 15:04:05 is a Sunday. As a number it formats as 44990.63.
const Variant Sample = At(2023, 3, 5, 15, 4, 5);

struct FormatCase {
    Variant Value;
    std::string Format;
    // `std::nullopt` means the value has no text under that format.
    std::optional<std::string> Expected;
};

// `Describe` names the failing case in `EXPECT` messages. `PrintTo` lets gtest print a parameter
// with the same words.
std::string Describe(const FormatCase& c) {
    return "Format(" + c.Value.ToText() + ", \"" + c.Format + "\")";
}

void PrintTo(const FormatCase& c, std::ostream* out) {
    *out << Describe(c);
}

class VbFormatTable : public testing::TestWithParam<FormatCase> {};

TEST_P(VbFormatTable, GivesTheLanguagesText) {
    const FormatCase& c = GetParam();
    // Every table row uses US English separators and names.
    EXPECT_EQ(VbFormat(c.Value, c.Format, FormatLocale::EnglishUS()), c.Expected) << Describe(c);
}

// Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. The double 2.675 lies just below
// 2.675, yet it gives 2.68. Sections split at ";" into positive, negative, zero and Null. An empty
// negative section falls back to the first one with a minus sign. A trailing "," divides by 1000:
// 1234567 becomes 1,235.
INSTANTIATE_TEST_SUITE_P(
    Numbers, VbFormatTable,
    testing::Values(
        FormatCase{std::int64_t{234567890}, "0", "234567890"}, FormatCase{65534, "0", "65534"},
        FormatCase{129, "000", "129"}, FormatCase{7, "000", "007"},
        FormatCase{999999.99, "Currency", "$999,999.99"}, FormatCase{-1234.5, "Currency", "($1,234.50)"},
        FormatCase{123456789.01, "Standard", "123,456,789.01"},
        FormatCase{12345.67, "Scientific", "1.23E+04"}, FormatCase{0.5, "Percent", "50.00%"},
        FormatCase{2.5, "0", "3"}, FormatCase{-2.5, "0", "-3"}, FormatCase{0.5, "#.##", ".5"},
        FormatCase{5, "0.00\" kg\"", "5.00 kg"}, FormatCase{-1234.5, "#,##0.00;(#,##0.00)", "(1,234.50)"},
        FormatCase{0, "0.00;(0.00);\"zero\"", "zero"}, FormatCase{-5, "0;;\"zero\"", "-5"},
        FormatCase{Variant::Null(), "0;(0);\"zero\";\"null\"", "null"}, FormatCase{Variant::Null(), "0", ""},
        FormatCase{2.675, "0.00", "2.68"}, FormatCase{0.1 + 0.2, "0.0000000000", "0.3000000000"},
        FormatCase{1234567, "#,##0", "1,234,567"}, FormatCase{0, "#,##0", "0"}, FormatCase{0, "#,###", ""},
        FormatCase{1234567, "#,##0,", "1,235"}, FormatCase{123456789, "000-00-0000", "123-45-6789"},
        FormatCase{1.5, ".00", "1.50"}, FormatCase{5, "0.##", "5."}, FormatCase{0.05, "0%", "5%"},
        FormatCase{1234.5, "Fixed", "1234.50"}, FormatCase{0.000123, "0.0E-00", "1.2E-04"},
        FormatCase{9.99, "0.0e+0", "1.0e+1"}, FormatCase{5, "\\$0", "$5"}, FormatCase{-5, "$0", "-$5"},
        FormatCase{1234.5, "General Number", "1234.5"}, FormatCase{2.000000000000005, "General Number", "2"},
        FormatCase{1e20, "0", "100000000000000000000"},
        FormatCase{std::numeric_limits<std::int64_t>::min(), "0", "-9223372036854775808"}));

// Boolean format names match in any case, and a numeric format shows True as -1. With an empty
// format, 1e16 becomes "1E+16", a string stays as given, and Null or an empty `Variant` gives "".
INSTANTIATE_TEST_SUITE_P(BooleansAndEmptyFormats, VbFormatTable,
                         testing::Values(FormatCase{true, "Yes/No", "Yes"}, FormatCase{false, "yes/no", "No"},
                                         FormatCase{true, "True/False", "True"},
                                         FormatCase{false, "On/Off", "Off"}, FormatCase{true, "0", "-1"},
                                         FormatCase{true, "", "True"}, FormatCase{1234.5, "", "1234.5"},
                                         FormatCase{1e16, "", "1E+16"}, FormatCase{0.00001, "", "1E-05"},
                                         FormatCase{"1234.50", "", "1234.50"},
                                         FormatCase{Variant::Null(), "", ""},
                                         FormatCase{Variant(), "0", ""}));

// Text that reads as a number is formatted as one. Parentheses mean negative, but "(-5)" stays as
// it is. "&H" and "&O" read hex and octal: four hex digits wrap to 16 bits, so "&hFFFF" gives -1
// while "&H10000" gives 65536. "@" fills from the right and "!" flips the fill to the left. Text
// that is neither a number nor a date comes back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Text, VbFormatTable,
    testing::Values(FormatCase{"1234.5", "#,##0.00", "1,234.50"}, FormatCase{"$1,234", "0.0", "1234.0"},
                    FormatCase{"abc", "0.00", "abc"}, FormatCase{"(5)", "0", "-5"},
                    FormatCase{"(1,234.5)", "0.00", "-1234.50"}, FormatCase{"(-5)", "0", "(-5)"},
                    FormatCase{"&H10", "0", "16"}, FormatCase{"&hFFFF", "0", "-1"},
                    FormatCase{"&H10000", "0", "65536"}, FormatCase{"&O17", "0", "15"},
                    FormatCase{"&H", "0", "&H"}, FormatCase{"&HG", "0", "&HG"},
                    FormatCase{"abc", "Currency", "abc"}, FormatCase{"abc", "yyyy", "abc"},
                    FormatCase{"hello", ">", "HELLO"}, FormatCase{"HeLLo", "<", "hello"},
                    FormatCase{"abc", "@@@@@", "  abc"}, FormatCase{"abc", "!@@@@@", "abc  "},
                    FormatCase{"abc", "&&&&&", "abc"}, FormatCase{"abcdef", "@@@", "abcdef"},
                    FormatCase{"5551234", "@@@-@@@@", "555-1234"}, FormatCase{"", "@;\"empty\"", "empty"},
                    FormatCase{Variant::Null(), "@;\"none\"", "none"}, FormatCase{"", "@@@", "   "},
                    FormatCase{"", "0", ""}, FormatCase{123, "@@@@@", "  123"},
                    FormatCase{"3/5/2023", "yyyy-mm-dd", "2023-03-05"},
                    FormatCase{"2023-03-05 15:04", "h:nn AM/PM", "3:04 PM"},
                    FormatCase{"5-Mar-23", "Long Date", "Sunday, March 5, 2023"},
                    FormatCase{"3:04:05 PM", "hh:nn:ss", "15:04:05"}));

// "w ww q y" gives weekday 1 (Sunday), week 10, quarter 1 and day 64, which is 31 + 28 + 5. "mm"
// after an hour means minutes. "c" drops a zero time, and drops the date on day 0, 1899-12-30. A
// number takes date formats too: 45000 is 10 days after Sample's 44990. `Date{3000000}` has no
// text.
INSTANTIATE_TEST_SUITE_P(
    Dates, VbFormatTable,
    testing::Values(
        FormatCase{Sample, "yyyy-mm-dd hh:nn:ss", "2023-03-05 15:04:05"},
        FormatCase{Sample, "dddd, mmmm d, yyyy", "Sunday, March 5, 2023"},
        FormatCase{Sample, "h:nn AM/PM", "3:04 PM"}, FormatCase{Sample, "w ww q y", "1 10 1 64"},
        FormatCase{Sample, "Medium Date", "05-Mar-23"}, FormatCase{Sample, "", "3/5/2023 3:04:05 PM"},
        FormatCase{Sample, "General Date", "3/5/2023 3:04:05 PM"},
        FormatCase{Sample, "Long Date", "Sunday, March 5, 2023"},
        FormatCase{Sample, "Short Date", "3/5/2023"}, FormatCase{Sample, "Long Time", "3:04:05 PM"},
        FormatCase{Sample, "Medium Time", "03:04 PM"}, FormatCase{Sample, "short time", "15:04"},
        FormatCase{Sample, "MM/DD/YYYY", "03/05/2023"}, FormatCase{Sample, "hh:mm", "15:04"},
        FormatCase{Sample, "ddd d-mmm-yy", "Sun 5-Mar-23"}, FormatCase{Sample, "m/d/yy", "3/5/23"},
        FormatCase{Sample, "h:n:s am/pm", "3:4:5 pm"}, FormatCase{Sample, "hA/P", "3P"},
        FormatCase{Sample, "h a/p", "3 p"}, FormatCase{Sample, "hh AMPM", "03 PM"},
        FormatCase{At(2023, 3, 5, 0, 30), "h:nn AM/PM", "12:30 AM"},
        FormatCase{Sample, "c", "3/5/2023 3:04:05 PM"}, FormatCase{At(2023, 3, 5), "c", "3/5/2023"},
        FormatCase{At(1899, 12, 30, 6), "c", "6:00:00 AM"}, FormatCase{Sample, "ddddd", "3/5/2023"},
        FormatCase{Sample, "dddddd", "Sunday, March 5, 2023"}, FormatCase{Sample, "ttttt", "3:04:05 PM"},
        FormatCase{Sample, "\"Day \"d \\o\\f mmmm", "Day 5 of March"},
        FormatCase{At(2023, 12, 31), "ww", "53"}, FormatCase{At(2023, 12, 31), "y", "365"},
        FormatCase{At(2024, 12, 31), "y q", "366 4"},
        FormatCase{At(1899, 12, 29, 6), "yyyy-mm-dd hh", "1899-12-29 06"},
        FormatCase{Sample, "0.00", "44990.63"}, FormatCase{45000, "yyyy-mm-dd", "2023-03-15"},
        FormatCase{Variant(Variant::Date{3000000}), "yyyy", std::nullopt},
        FormatCase{Variant(Variant::Date{3000000}), "Short Date", std::nullopt}));

// An object, an infinity or a NaN gives no text. A string too large to be a number is returned as
// written.
TEST(VbFormat, AnObjectOrANumberBeyondTheRangeHasNoText) {
    EXPECT_EQ(VbFormat(Variant(std::make_shared<int>(1)), "0", FormatLocale::EnglishUS()), std::nullopt);
    EXPECT_EQ(VbFormat(std::numeric_limits<double>::infinity(), "0", FormatLocale::EnglishUS()),
              std::nullopt);
    EXPECT_EQ(VbFormat(std::numeric_limits<double>::quiet_NaN(), "", FormatLocale::EnglishUS()),
              std::nullopt);
    EXPECT_EQ(VbFormat("1e999", "0", FormatLocale::EnglishUS()), "1e999");
}

// The format's "," and "." stand for the locale's separators, and "/" for its date separator.
TEST(VbFormat, TakesTheSeparatorsOfTheLocale) {
    FormatLocale german;
    german.DecimalSeparator = ',';
    german.ThousandsSeparator = '.';
    german.DateSeparator = '.';
    EXPECT_EQ(VbFormat(1234.5, "#,##0.00", german), "1.234,50");
    EXPECT_EQ(VbFormat(Sample, "dd/mm/yyyy", german), "05.03.2023");
}

// Day 0 is 1899-12-30, so 1900-01-01 is day 2, and noon adds 0.5 to give 2.5. Year 99 is refused,
// not read as 1999.
TEST(DateSerial, RefusesDaysThatDoNotExist) {
    EXPECT_FALSE(DateSerial(2023, 2, 29));
    EXPECT_TRUE(DateSerial(2024, 2, 29));
    EXPECT_FALSE(DateSerial(99, 12, 31));
    EXPECT_EQ(DateSerial(1899, 12, 30)->Serial, 0);
    EXPECT_EQ(DateSerial(1900, 1, 1, 12)->Serial, 2.5);
}

// "75" becomes 1975. A time alone gives only the fraction of a day: 12:00 PM is 0.5. A day that
// does not exist, hour 13 with PM, or any trailing word is refused.
TEST(ParseDateText, ReadsTheUsualForms) {
    const double day = DateSerial(2023, 3, 5)->Serial;
    EXPECT_EQ(ParseDateText("3/5/2023")->Serial, day);
    EXPECT_EQ(ParseDateText("2023-03-05")->Serial, day);
    EXPECT_EQ(ParseDateText("5-Mar-23")->Serial, day);
    EXPECT_EQ(ParseDateText("March 5, 2023")->Serial, day);
    EXPECT_EQ(ParseDateText("3/5/1975")->Serial, DateSerial(1975, 3, 5)->Serial);
    EXPECT_EQ(ParseDateText("3/5/75")->Serial, DateSerial(1975, 3, 5)->Serial);
    EXPECT_EQ(ParseDateText("12:00 PM")->Serial, 0.5);
    EXPECT_FALSE(ParseDateText("2/30/2023"));
    EXPECT_FALSE(ParseDateText("abc"));
    EXPECT_FALSE(ParseDateText("13:00 PM"));
    EXPECT_FALSE(ParseDateText("3/5/2023 noon"));
}

} // namespace
