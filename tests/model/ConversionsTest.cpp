/*
 * Checks that Conversions::CBool, CLng and CInt turn text into booleans and whole numbers, and
 * raise VbErrors with the language's numbers when they fail. Text that is no number or boolean
 * word raises TypeMismatch. A number beyond the target type's range raises Overflow. Rounding goes
 * to the nearest even value on halves.
 */
#include "Conversions.h"
#include "ErrorNumber.h"
#include "VbError.h"

#include <gtest/gtest.h>

namespace {

// "True" and "False" match without regard to case or surrounding spaces; any other text must be a
// number, where zero is false and any nonzero value, even 0.5, is true.
TEST(ConversionsTest, BooleansFromWordsAndNumbers) {
    EXPECT_TRUE(Conversions::CBool("True"));
    EXPECT_TRUE(Conversions::CBool("tRUE"));
    EXPECT_FALSE(Conversions::CBool("FALSE"));
    EXPECT_FALSE(Conversions::CBool(" False "));
    EXPECT_FALSE(Conversions::CBool("0"));
    EXPECT_TRUE(Conversions::CBool("-1"));
    EXPECT_TRUE(Conversions::CBool("0.5"));
}

// Only the whole words count, so "Truex" fails like "Yes", and "inf" is refused rather than read
// as an infinite number.
TEST(ConversionsTest, TextThatIsNoBooleanIsATypeMismatch) {
    EXPECT_EQ(ErrorNumberOf([] { Conversions::CBool(""); }), VbErrors::TypeMismatch);
    EXPECT_EQ(ErrorNumberOf([] { Conversions::CBool("Yes"); }), VbErrors::TypeMismatch);
    EXPECT_EQ(ErrorNumberOf([] { Conversions::CBool("Truex"); }), VbErrors::TypeMismatch);
    EXPECT_EQ(ErrorNumberOf([] { Conversions::CBool("inf"); }), VbErrors::TypeMismatch);
}

// Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4, while .6 becomes 1. Leading
// spaces, a plus sign and an exponent are all accepted.
TEST(ConversionsTest, WholeNumbersRoundHalvesToEven) {
    EXPECT_EQ(Conversions::CLng("261"), 261);
    EXPECT_EQ(Conversions::CLng("-5"), -5);
    EXPECT_EQ(Conversions::CLng(" +7 "), 7);
    EXPECT_EQ(Conversions::CLng("2.5"), 2);
    EXPECT_EQ(Conversions::CLng("3.5"), 4);
    EXPECT_EQ(Conversions::CLng("1e3"), 1000);
    EXPECT_EQ(Conversions::CLng(".6"), 1);
    EXPECT_EQ(Conversions::CLng("2147483647"), 2147483647);
    EXPECT_EQ(Conversions::CInt("-32768"), -32768);
    EXPECT_EQ(Conversions::CInt("32767"), 32767);
}

// CInt allows -32768 through 32767 and CLng allows up to 2147483647, so one step beyond either
// edge overflows. "1e400" is a number but too large, so it overflows rather than mismatching.
// Trailing letters, an inner space, a lone sign or an exponent without digits all mismatch.
TEST(ConversionsTest, NumbersOutOfRangeOverflowAndWordsMismatch) {
    EXPECT_EQ(ErrorNumberOf([] { Conversions::CInt("32768"); }), VbErrors::Overflow);
    EXPECT_EQ(ErrorNumberOf([] { Conversions::CInt("-32769"); }), VbErrors::Overflow);
    EXPECT_EQ(ErrorNumberOf([] { Conversions::CLng("2147483648"); }), VbErrors::Overflow);
    EXPECT_EQ(ErrorNumberOf([] { Conversions::CLng("1e400"); }), VbErrors::Overflow);
    EXPECT_EQ(ErrorNumberOf([] { Conversions::CLng(""); }), VbErrors::TypeMismatch);
    EXPECT_EQ(ErrorNumberOf([] { Conversions::CLng("ten"); }), VbErrors::TypeMismatch);
    EXPECT_EQ(ErrorNumberOf([] { Conversions::CLng("12abc"); }), VbErrors::TypeMismatch);
    EXPECT_EQ(ErrorNumberOf([] { Conversions::CLng("1 2"); }), VbErrors::TypeMismatch);
    EXPECT_EQ(ErrorNumberOf([] { Conversions::CLng("-"); }), VbErrors::TypeMismatch);
    EXPECT_EQ(ErrorNumberOf([] { Conversions::CLng("1e"); }), VbErrors::TypeMismatch);
}

} // namespace
