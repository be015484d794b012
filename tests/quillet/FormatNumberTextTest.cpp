/*
 * Runs FormatNumberText over grouped case tables: whole formats, grouping and literals, decimal
 * places, the Currency name, text that is not a number, and numbers longer than a double holds.
 * Each case passes a text and a format and compares the returned string exactly. A change in
 * parsing, rounding or layout therefore shows as a failing case named by its text and format.
 */
#include "quillet/FormatNumberText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct FormatCase {
    std::string Text;
    std::string Format;
    std::string Expected;
};

void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << '"' << c.Text << "\" with \"" << c.Format << '"';
}

class FormatNumberTextCases : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatNumberTextCases, WritesTheNumberByTheFormat) {
    EXPECT_EQ(quillet::FormatNumberText(GetParam().Text, GetParam().Format), GetParam().Expected);
}

// Numbers are read after dropping surrounding blanks, "$" and thousands commas, and parentheses
// count as a minus sign. Halves round away from zero ("2.5" to 3, "-2.5" to -3), and a result that
// rounds to zero shows no minus sign. "0" places force a digit where "#" places do not: "7" under
// "000" gives "007", and "5" under "#0#" gives "05".
INSTANTIATE_TEST_SUITE_P(
    Whole, FormatNumberTextCases,
    testing::Values(FormatCase{"1234.5", "#", "1235"}, FormatCase{"1234.49", "#", "1234"},
                    FormatCase{"1,234", "#", "1234"}, FormatCase{"0", "#", "0"}, FormatCase{"0.4", "#", "0"},
                    FormatCase{"-0.4", "#", "0"}, FormatCase{"-2.5", "#", "-3"}, FormatCase{"2.5", "0", "3"},
                    FormatCase{"5", "0", "5"}, FormatCase{"0", "0", "0"}, FormatCase{"7", "000", "007"},
                    FormatCase{"1234", "0#", "1234"}, FormatCase{"5", "#0#", "05"},
                    FormatCase{"$1,234.50", "#", "1235"}, FormatCase{"($1,234.50)", "#", "-1235"},
                    FormatCase{"  42  ", "#", "42"}, FormatCase{"999.5", "#", "1000"}));

// A comma in the format groups the integer digits in threes, and other characters are copied as
// literal text. That is how 12345 under "##-###" becomes 12-345.
INSTANTIATE_TEST_SUITE_P(
    Grouped, FormatNumberTextCases,
    testing::Values(FormatCase{"1234.5", "#,##0.00", "1,234.50"}, FormatCase{"0", "#,##0.00", "0.00"},
                    FormatCase{"1234567.891", "#,##0.00", "1,234,567.89"},
                    FormatCase{"-1234.5", "#,##0", "-1,235"}, FormatCase{"123", "#,##0", "123"},
                    FormatCase{"1000", "#,###", "1,000"}, FormatCase{".005", "#,##0.00", "0.01"},
                    FormatCase{"-.004", "#,##0.00", "0.00"}, FormatCase{"12", "#.00 kg", "12.00 kg"},
                    FormatCase{"12", "Total: #", "Total: 12"}, FormatCase{"12345", "##-###", "12-345"}));

// As doubles, "9.995" and "2.345" lie just below their halves, so the expected 10.00 and 2.35 need
// rounding done on the decimal digits. Optional "#" decimals drop trailing zeros and a lone point,
// and a zero integer part under "#" is left out, giving ".5".
INSTANTIATE_TEST_SUITE_P(
    Decimals, FormatNumberTextCases,
    testing::Values(FormatCase{"5", "#.#########", "5"}, FormatCase{"5.", "#.#########", "5"},
                    FormatCase{"5.250", "#.#########", "5.25"}, FormatCase{"0", "#.#########", "0"},
                    FormatCase{"0.5", "#.#########", ".5"},
                    FormatCase{"1.0000000005", "#.#########", "1.000000001"},
                    FormatCase{"1.00000000049", "#.#########", "1"},
                    FormatCase{"-3.14", "#.#########", "-3.14"},
                    FormatCase{"$1,234.50", "#.#########", "1234.5"},
                    FormatCase{"($1,234.50)", "#.#########", "-1234.5"}, FormatCase{"2.345", "0.00", "2.35"},
                    FormatCase{"-2.345", "0.00", "-2.35"}, FormatCase{"9.995", "0.00", "10.00"}));

// The Currency name matches in any case, and negatives are shown in parentheses whether the minus
// stood before or after the "$". An empty format gives the plain number with extra leading and
// trailing zeros removed.
INSTANTIATE_TEST_SUITE_P(
    Currency, FormatNumberTextCases,
    testing::Values(FormatCase{"1234.5", "Currency", "$1,234.50"},
                    FormatCase{"-1234.5", "Currency", "($1,234.50)"},
                    FormatCase{"$1,234.50", "Currency", "$1,234.50"},
                    FormatCase{"($1,234.50)", "Currency", "($1,234.50)"},
                    FormatCase{"0", "Currency", "$0.00"}, FormatCase{"-0.001", "Currency", "$0.00"},
                    FormatCase{"-$5", "Currency", "($5.00)"}, FormatCase{"$-5", "Currency", "($5.00)"},
                    FormatCase{"( $ 5 )", "Currency", "($5.00)"}, FormatCase{"0.125", "currency", "$0.13"},
                    FormatCase{"1234.5", "", "1234.5"}, FormatCase{"-007.50", "", "-7.5"}));

// Text that fails to parse comes back unchanged. This covers blanks only, a second sign or point,
// a sign inside parentheses, a plus sign, exponents, inner blanks and full-width digits.
INSTANTIATE_TEST_SUITE_P(NotNumbers, FormatNumberTextCases,
                         testing::Values(FormatCase{"", "#", ""}, FormatCase{"   ", "#", "   "},
                                         FormatCase{"abc", "#", "abc"}, FormatCase{"12a", "Currency", "12a"},
                                         FormatCase{"1.2.3", "#", "1.2.3"}, FormatCase{"--5", "#", "--5"},
                                         FormatCase{"5-", "#", "5-"}, FormatCase{"-", "#", "-"},
                                         FormatCase{"$", "#", "$"}, FormatCase{".", "#", "."},
                                         FormatCase{"(-5)", "#", "(-5)"}, FormatCase{"(5", "#", "(5"},
                                         FormatCase{"+5", "#", "+5"}, FormatCase{"1e5", "#", "1e5"},
                                         FormatCase{"1.5,0", "#", "1.5,0"}, FormatCase{"$$5", "#", "$$5"},
                                         FormatCase{"1 000", "#", "1 000"}, FormatCase{"５", "#", "５"}));

// Thirty-digit values keep every digit and carry through all of them, so these cases fail if the
// text is passed through a double.
INSTANTIATE_TEST_SUITE_P(
    LongNumbers, FormatNumberTextCases,
    testing::Values(FormatCase{"123456789012345678901234567890", "#", "123456789012345678901234567890"},
                    FormatCase{"123456789012345678901234567890", "#,##0",
                               "123,456,789,012,345,678,901,234,567,890"},
                    FormatCase{"999999999999999999999999999999.5", "#", "1000000000000000000000000000000"},
                    FormatCase{"0.123456789012345678901234567890", "#.#########", ".123456789"},
                    FormatCase{"-123456789012345678901234567890.25", "Currency",
                               "($123,456,789,012,345,678,901,234,567,890.25)"}));

} // namespace
