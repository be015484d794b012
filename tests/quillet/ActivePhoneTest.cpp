/*
 * Tests ActivePhone.FormatNumber. Each case sets PhoneFormat and DefaultAreaCode, formats one
 * number, and checks both the layout and that the area code property is left as set. Letters
 * become keypad digits, other characters are dropped, and a leading 1 is removed. Seven or ten
 * digits are then laid out dotted or in the parenthesised and hyphenated form, while other digit
 * counts come back as typed.
 */
#include "quillet/ActivePhone.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct PhoneCase {
    std::string Number;
    std::int32_t Format;
    std::string AreaCode;
    std::string Expected;
};

// Lets gtest name a failing case by its number, layout and area code instead of dumping the
// struct's bytes.
void PrintTo(const PhoneCase& c, std::ostream* os) {
    *os << '"' << c.Number << "\" format " << c.Format << " area \"" << c.AreaCode << '"';
}

class FormatNumberCases : public testing::TestWithParam<PhoneCase> {};

TEST_P(FormatNumberCases, LaysOutTheDigits) {
    quillet::ActivePhone phone;
    phone.PhoneFormat = GetParam().Format;
    phone.DefaultAreaCode = GetParam().AreaCode;
    EXPECT_EQ(phone.FormatNumber(GetParam().Number), GetParam().Expected);
    EXPECT_EQ(phone.DefaultAreaCode, GetParam().AreaCode) << "formatting changes no property";
}

using quillet::pfModern;
using quillet::pfStandard;

// "1 555 1234" loses its 1, leaving seven digits that take the default area. "25551234" keeps
// eight digits and comes back as typed. "1 (212) 555-1234" brings its own area, so "000" is not
// used. An area code is inserted exactly as given, even "   " or "12345". Text with no digit or
// keypad letter comes back empty under every layout, known or not.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatNumberCases,
    testing::Values(
        PhoneCase{"1-800-GO-PHONE", pfModern, "", "800.467.4663"},
        PhoneCase{"1-800-GO-PHONE", pfStandard, "", "(800) 467-4663"},
        PhoneCase{"1-800-go-phone", pfModern, "", "800.467.4663"},
        PhoneCase{"abcdefg", pfModern, "", "222.3334"}, PhoneCase{"PQRS TUV", pfModern, "", "777.7888"},
        PhoneCase{"wxyz", pfModern, "", "wxyz"}, PhoneCase{"(212) 555 1234", pfModern, "", "212.555.1234"},
        PhoneCase{"555-1234", pfModern, "", "555.1234"}, PhoneCase{"555-1234", pfStandard, "", "555-1234"},
        PhoneCase{"555-1234", pfModern, "000", "000.555.1234"},
        PhoneCase{"555-1234", pfStandard, "000", "(000) 555-1234"},
        PhoneCase{"555-1234", pfStandard, "   ", "(   ) 555-1234"},
        PhoneCase{"555-1234", pfStandard, "12", "(12) 555-1234"},
        PhoneCase{"555-1234", pfModern, "12345", "12345.555.1234"},
        PhoneCase{"1 555 1234", pfModern, "000", "000.555.1234"},
        PhoneCase{"1 555 1234", pfStandard, "", "555-1234"},
        PhoneCase{"1 (212) 555-1234", pfStandard, "000", "(212) 555-1234"},
        PhoneCase{"25551234", pfModern, "000", "25551234"},
        PhoneCase{"22125551234", pfModern, "", "22125551234"}, PhoneCase{"12345", pfModern, "", "12345"},
        PhoneCase{"555-1234 ext 5", pfModern, "", "555-1234 ext 5"},
        PhoneCase{"212555123", pfModern, "", "212555123"},
        PhoneCase{"2125551234567", pfStandard, "", "2125551234567"}, PhoneCase{"--", pfModern, "", ""},
        PhoneCase{"", pfStandard, "", ""}, PhoneCase{"é555-1234", pfModern, "", "555.1234"},
        // Other layouts keep what was typed.
        PhoneCase{"2125551234", 2, "", "2125551234"}, PhoneCase{"555 1234", -1, "000", "555 1234"},
        PhoneCase{"12345", 2, "", "12345"}, PhoneCase{"--", 2, "", ""}));

TEST(ActivePhone, NewObjectHasNoAreaCodeAndTheModernLayout) {
    const quillet::ActivePhone phone;
    EXPECT_EQ(phone.DefaultAreaCode, "");
    EXPECT_EQ(phone.PhoneFormat, pfModern);
}

} // namespace
