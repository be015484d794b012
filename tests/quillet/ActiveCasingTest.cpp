/*
 * Tests quillet::ActiveCasing::ProperCase, which sets each word's capitals by rules rather than by
 * plain title-casing. The table pins the results for name prefixes (Mc, Mac, O'), hyphenated
 * parts, some small words left lower-case, and short words or abbreviations upper-cased, expanded
 * or given a full stop. It also covers blank lines and extra spaces being squeezed, and letters
 * beyond ASCII. A second test runs texts longer than a 16-bit count can hold and checks that
 * nothing is cut or misplaced.
 */
#include "quillet/ActiveCasing.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CasingCase {
    std::string Input;
    std::string Expected;
};

class ProperCaseCases : public testing::TestWithParam<CasingCase> {};

TEST_P(ProperCaseCases, WritesTheTextInProperCase) {
    EXPECT_EQ(quillet::ActiveCasing().ProperCase(GetParam().Input), GetParam().Expected) << GetParam().Input;
}

// Punctuation after a word changes the rule: "macon" stays Macon but "macon," gives MacOn.
// Likewise "d'alene" keeps d' lower alone but takes D' before ", id". "no" becomes "#" and the
// blank after "no." disappears ("apt no. 5" gives "APT #5"). Blank lines collapse to one CRLF, and
// a trailing CRLF is dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProperCaseCases,
    testing::Values(
        CasingCase{"", ""}, CasingCase{"   ", ""}, CasingCase{"JOHN SMITH", "John Smith"},
        CasingCase{"mcdonald", "McDonald"}, CasingCase{"o'brien", "O'Brien"},
        CasingCase{"macdonald", "MacDonald"}, CasingCase{"machine", "MacHine"}, CasingCase{"mack", "MacK"},
        CasingCase{"macon", "Macon"}, CasingCase{"macon,", "MacOn,"}, CasingCase{"mac", "MAC"},
        CasingCase{"mc", "MC"}, CasingCase{"jean-paul", "Jean-Paul"}, CasingCase{"ab-cd", "Ab-cd"},
        CasingCase{"don't", "Don't"}, CasingCase{"mary-ann o'neil-mcbride", "Mary-Ann O'Neil-McBride"},
        CasingCase{"x-mcd", "X-Mcd"}, CasingCase{"x-macko", "X-MacKo"}, CasingCase{"x-mack", "X-Mack"},
        CasingCase{"x-macon", "X-MacOn"}, CasingCase{"(mcbride)", "(McBride)"},
        CasingCase{"a.b.c.d", "A.B.C.d"}, CasingCase{"coeur d'alene", "Coeur d'Alene"},
        CasingCase{"coeur d'alene, id", "Coeur D'Alene, ID"},
        CasingCase{"a tale of two cities", "a Tale of Two Cities"},
        CasingCase{"lord of the rings", "Lord of The Rings"}, CasingCase{"100 oak ave", "100 OAK AVE"},
        CasingCase{"21st street", "21st Street"}, CasingCase{"mr. smith", "MR. Smith"},
        CasingCase{"123 main st", "123 Main St"}, CasingCase{"acme co inc", "Acme Co. Inc."},
        CasingCase{"apt no. 5", "APT #5"}, CasingCase{"yes no", "YES #"},
        CasingCase{"park hts", "Park Heights"}, CasingCase{"at&t corp", "AT&T Corp"},
        CasingCase{"smith & wesson", "Smith & Wesson"}, CasingCase{"two  spaces  ", "Two Spaces"},
        CasingCase{"line one\r\n\r\nline two", "Line One\r\nLine Two"},
        CasingCase{"x\r\n   \r\ny", "X\r\n\r\nY"}, CasingCase{"abc\r\n", "ABC"}, CasingCase{"\r\n\r\n", ""},
        CasingCase{"div csr wtr swr gbg", "Div. CSR WTR SWR GBG"}, CasingCase{"inc. co.", "Inc. Co."},
        CasingCase{"apt # 5", "APT # 5"}, CasingCase{"and the end", "and The END"},
        CasingCase{"st. louis", "St. Louis"}, CasingCase{"line\rone", "Line\rone"},
        CasingCase{"a\tb c", "A\tB C"},
        // Letters beyond ASCII keep their place and take their simple case mapping.
        CasingCase{"émile-zola", "Émile-Zola"}, CasingCase{"ÉMILE ZOLA", "Émile Zola"},
        CasingCase{"straße", "Straße"}, CasingCase{"øy", "ØY"}));

TEST(ActiveCasing, CasesTextsBeyondSixteenBitCountsWhole) {
    std::string text;
    std::string expected;
    // Each input line is 19 characters with its CRLF, so 40000 of them make 760000 characters. The
    // expected text joins the cased lines with single CRLFs and has none at the end.
    for (int i = 0; i < 40000; ++i) {
        text += "jean-paul o'brien\r\n";
        expected += i == 0 ? "Jean-Paul O'Brien" : "\r\nJean-Paul O'Brien";
    }
    EXPECT_EQ(quillet::ActiveCasing().ProperCase(text), expected);

    // One word of 40008 characters, more than a signed 16-bit count holds; only its start and its
    // hyphenated Mc part are checked.
    std::string longWord(40000, 'x');
    longWord += "-mcbride";
    std::string cased = quillet::ActiveCasing().ProperCase(longWord);
    EXPECT_EQ(cased.substr(0, 2), "Xx");
    EXPECT_EQ(cased.substr(cased.size() - 8), "-McBride");
}

} // namespace
