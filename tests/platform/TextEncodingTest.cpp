/*
 * Tests conversion between Windows-1252 bytes and UTF-8. `Utf8ToWin1252` returns the bytes with a
 * `Lossy` flag that is set whenever some input had no byte. Paired cases must convert exactly both
 * ways without loss. A test over all 256 bytes shows every byte survives the round trip. Bad or
 * unmappable UTF-8 becomes "?" and sets the flag.
 */
#include "TextEncoding.h"

#include <gtest/gtest.h>

namespace {

struct Crossing {
    std::string Win1252;
    std::string Utf8;
};

class TextEncodingCases : public testing::TestWithParam<Crossing> {};

// Both directions are checked on each pair, so the tables must invert each other.
TEST_P(TextEncodingCases, ConvertsBothWays) {
    const Crossing& c = GetParam();
    EXPECT_EQ(Win1252ToUtf8(c.Win1252), c.Utf8);
    const Win1252Text back = Utf8ToWin1252(c.Utf8);
    EXPECT_EQ(back.Text, c.Win1252);
    EXPECT_FALSE(back.Lossy);
}

INSTANTIATE_TEST_SUITE_P(TextEncoding, TextEncodingCases,
                         testing::Values(Crossing{"", ""}, Crossing{"Orders", "Orders"},
                                         Crossing{"Auftrag\xC4\xD6", "Auftrag\xC3\x84\xC3\x96"},
                                         Crossing{"\x80 \x99 \x9F", "\xE2\x82\xAC \xE2\x84\xA2 \xC5\xB8"},
                                         Crossing{"\xFF\xA0", "\xC3\xBF\xC2\xA0"},
                                         // Bytes without a character keep their number.
                                         Crossing{"\x81\x8D\x8F\x90\x9D",
                                                  "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
                                         Crossing{std::string("a\0b", 3), std::string("a\0b", 3)}));

// The string holds NUL and every other byte, so no byte value may be dropped or merged.
TEST(TextEncoding, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all += static_cast<char>(b);
    }
    const Win1252Text back = Utf8ToWin1252(Win1252ToUtf8(all));
    EXPECT_EQ(back.Text, all);
    EXPECT_FALSE(back.Lossy);
}

TEST(TextEncoding, CharactersWithoutAByteBecomeQuestionMarksAndSaySo) {
    struct Case {
        std::string Utf8;
        std::string Expected;
    };
    const Case cases[] = {
        {"\xE4\xB8\xAD", "?"},         // a CJK character
        {"a\xF0\x9F\x98\x80z", "a?z"}, // outside the basic plane
        {"\xC3", "?"},                 // cut short
        {"\xC0\xAF", "??"},            // overlong form
        {"\xED\xA0\x80", "???"},       // a surrogate half
        {"x\xFFy", "x?y"},             // not UTF-8 at all
    };
    // One character with no byte gives one "?". Each byte of a broken sequence gives its own "?",
    // so the overlong form gives two.
    for (const Case& c : cases) {
        const Win1252Text result = Utf8ToWin1252(c.Utf8);
        EXPECT_EQ(result.Text, c.Expected) << c.Utf8;
        EXPECT_TRUE(result.Lossy) << c.Utf8;
    }
}

} // namespace
