/*
 * Tests quillet::ActiveAddress's zip-code check, street-line tidying and address splitting.
 * ZipCodeIsValid takes the code by reference: valid codes are rewritten in a fixed form, and
 * invalid ones are left as typed. Empty or blank input raises error 1001 instead of returning.
 * ValidateStreet returns a tidied line, spelling out direction letters and rewriting box forms as
 * "P.O. Box". AddressIsValid resets every field on each call, fills Address only in the
 * single-line case shown, and returns false in all three cases here.
 */
#include "quillet/ActiveAddress.h"

#include "ErrorNumber.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Typed is passed in and rewritten in place; Result is what it must hold afterwards, which for
// invalid codes equals Typed.
struct ZipCase {
    std::string Typed;
    bool Valid;
    std::string Result;
};

class ZipCodeCases : public testing::TestWithParam<ZipCase> {};

TEST_P(ZipCodeCases, NormalisesValidCodesAndKeepsOthers) {
    // A copy, because the call may rewrite its argument.
    std::string code = GetParam().Typed;
    EXPECT_EQ(quillet::ActiveAddress().ZipCodeIsValid(code), GetParam().Valid) << GetParam().Typed;
    EXPECT_EQ(code, GetParam().Result);
}

// Punctuation and brackets are dropped before counting, so " (12345) " gives 12345, and nine
// digits split after five, so "123456789" gives "12345-6789". Six letters and digits are
// upper-cased with the separator dropped ("k1a 0b1" gives K1A0B1), but six digits alone fail. "12
// 34" has too few digits and "12345-678" has eight.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZipCodeCases,
    testing::Values(ZipCase{"12345", true, "12345"}, ZipCase{"12345-6789", true, "12345-6789"},
                    ZipCase{"12345 6789", true, "12345-6789"}, ZipCase{"123456789", true, "12345-6789"},
                    ZipCase{"902101234", true, "90210-1234"}, ZipCase{" (12345) ", true, "12345"},
                    ZipCase{"{1_2*3!4@5}", true, "12345"}, ZipCase{"k1a 0b1", true, "K1A0B1"},
                    ZipCase{"K1A-0B1", true, "K1A0B1"}, ZipCase{"é1a0b1", true, "É1A0B1"},
                    ZipCase{"123456", false, "123456"}, ZipCase{"1234", false, "1234"},
                    ZipCase{"1234567", false, "1234567"}, ZipCase{"ABCDE", false, "ABCDE"},
                    ZipCase{"9021", false, "9021"}, ZipCase{"---", false, "---"},
                    ZipCase{"12 34", false, "12 34"}, ZipCase{"12345-678", false, "12345-678"}));

TEST(ActiveAddress, AnEmptyOrBlankZipCodeRaisesTheSplittersError) {
    for (std::string code : {"", "   "}) {
        EXPECT_EQ(ErrorNumberOf([&] { quillet::ActiveAddress().ZipCodeIsValid(code); }), 1001);
        // The string is still empty or all blanks after the raise, so nothing is rewritten before
        // the error.
        EXPECT_EQ(code.find_first_not_of(' '), std::string::npos);
    }
}

struct StreetCase {
    std::string Line;
    std::string Expected;
};

class StreetCases : public testing::TestWithParam<StreetCase> {};

TEST_P(StreetCases, NormalisesTheLine) {
    EXPECT_EQ(quillet::ActiveAddress().ValidateStreet(GetParam().Line), GetParam().Expected)
        << GetParam().Line;
}

// Single-letter directions are spelled out ("n" gives North), while two-letter ones are
// upper-cased whatever their case. Box forms with or without "po", "bx" or dots all become "P.O.
// Box". Runs of blanks collapse, ends are trimmed, and dots inside a word are removed ("1.2.3"
// gives 123).
INSTANTIATE_TEST_SUITE_P(
    Cases, StreetCases,
    testing::Values(StreetCase{"123 n main st.", "123 North Main St"},
                    StreetCase{"1 S. Main", "1 South Main"}, StreetCase{"4 w elm", "4 West ELM"},
                    StreetCase{"ne 5th", "NE 5TH"}, StreetCase{"NE 5th", "NE 5TH"},
                    StreetCase{"Ne 5th", "NE 5TH"}, StreetCase{"10 nw sw se", "10 NW SW SE"},
                    StreetCase{"PO Box 12", "P.O. Box 12"}, StreetCase{"P.O. Box 12", "P.O. Box 12"},
                    StreetCase{"po bx 12", "P.O. Box 12"}, StreetCase{"pobox 7", "P.O. Box 7"},
                    StreetCase{"Box 9", "P.O. Box 9"}, StreetCase{"rural box 9", "Rural P.O. Box 9"},
                    // "po" before another word, or last, gains "Box" and loses nothing.
                    StreetCase{"Po 12", "P.O. Box 12"}, StreetCase{"12 main po", "12 Main P.O. Box"},
                    StreetCase{"po", "P.O. Box"},
                    // The p-o-box rule's "Box" stays; the emptied word leaves two blanks.
                    StreetCase{"p o box 12", "P.O.  Box 12"}, StreetCase{"p o bx 12", "P.O.  Box 12"},
                    StreetCase{"Apt E", "APT East"}, StreetCase{"12   Main    St", "12 Main St"},
                    StreetCase{"  12 main  ", "12 Main"}, StreetCase{"1.2.3 main", "123 Main"},
                    StreetCase{"5 émile-zola", "5 Émile-Zola"}));

TEST(ActiveAddress, ALineOfDotsRaisesToTheCaller) {
    // An empty line and a line of dots alone raise 1001, while dots separated by blanks raise 9.
    EXPECT_EQ(ErrorNumberOf([] { quillet::ActiveAddress().ValidateStreet(""); }), 1001);
    EXPECT_EQ(ErrorNumberOf([] { quillet::ActiveAddress().ValidateStreet("..."); }), 1001);
    EXPECT_EQ(ErrorNumberOf([] { quillet::ActiveAddress().ValidateStreet(". . ."); }), 9);
}

TEST(ActiveAddress, NewObjectHoldsEmptyFields) {
    const quillet::ActiveAddress address;
    EXPECT_EQ(address.FullAddress + address.Address + address.AddressII + address.City + address.Zip, "");
    EXPECT_EQ(address.StateID, 0);
}

TEST(ActiveAddress, AddressIsValidClearsTheFieldsAndIsAlwaysFalse) {
    quillet::ActiveAddress address;
    // Sets every field to a non-empty value first, so each check below shows that the call cleared
    // it.
    const auto fill = [&] {
        address.FullAddress = address.Address = address.AddressII = address.City = address.Zip = "old";
        address.StateID = 7;
    };
    fill();
    // Empty input leaves every string empty and sets StateID to -1, not to the default 0.
    EXPECT_FALSE(address.AddressIsValid(""));
    EXPECT_EQ(address.FullAddress + address.Address + address.AddressII + address.City + address.Zip, "");
    EXPECT_EQ(address.StateID, -1);

    fill();
    // One street line followed by blank lines: the line goes through street tidying into Address,
    // while FullAddress keeps the raw input.
    EXPECT_FALSE(address.AddressIsValid("12 n main st\r\n\r\n"));
    EXPECT_EQ(address.Address, "12 North Main St");
    EXPECT_EQ(address.FullAddress, "12 n main st\r\n\r\n");
    EXPECT_EQ(address.AddressII + address.City + address.Zip, "");
    EXPECT_EQ(address.StateID, -1);

    fill();
    // A second non-blank line leaves Address empty, though FullAddress still holds the input.
    EXPECT_FALSE(address.AddressIsValid("12 main st\r\nspringfield"));
    EXPECT_EQ(address.Address, "");
    EXPECT_EQ(address.FullAddress, "12 main st\r\nspringfield");
    EXPECT_EQ(address.StateID, -1);
}

} // namespace
