/*
 * Tests the ActiveParse splitter. The parameterised cases run ParseText over each delimiter and
 * mode combination and read the result back through TextsOf, which also checks how each word is
 * numbered and keyed. The other tests cover the two errors ParseText raises, the Words list it
 * keeps between calls, and the Delimiters property it reads and stores.
 */
#include "quillet/ActiveParse.h"

#include "ErrorNumber.h"
#include "VbError.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Walks the list by its 1-based index from 1 to Count. For each word it checks that Sequence
// equals its position and that the string key "." plus that position returns the same word object;
// an empty list yields an empty vector.
std::vector<std::string> TextsOf(const quillet::Words& words) {
    std::vector<std::string> texts;
    for (long i = 1; i <= words.Count(); ++i) {
        const auto word = words.Item(i);
        EXPECT_EQ(word->Sequence, i);
        EXPECT_EQ(words.Item("." + std::to_string(i)), word) << "each word keyed by its sequence";
        texts.push_back(word->Text);
    }
    return texts;
}

struct SplitCase {
    std::string Text;
    std::string Delimiters;
    bool ByCharacter;
    bool CaseSensitive;
    std::vector<std::string> Expected;
};

class ParseTextCases : public testing::TestWithParam<SplitCase> {};

TEST_P(ParseTextCases, SplitsIntoKeyedNonEmptyPieces) {
    const SplitCase& c = GetParam();
    quillet::ActiveParse parser;
    EXPECT_EQ(TextsOf(*parser.ParseText(c.Text, c.Delimiters, c.ByCharacter, c.CaseSensitive)), c.Expected);
}

// With ByCharacter true, each character of Delimiters splits on its own, so "=;" splits at both
// signs. With CaseSensitive false, "x" also splits at "X", yet É is not matched against é. Empty
// pieces from adjacent or trailing delimiters are dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseTextCases,
    testing::Values(SplitCase{"a,,b,", ",", false, false, {"a", "b"}},
                    SplitCase{"aXbxc", "x", false, false, {"a", "b", "c"}},
                    SplitCase{"aXbxc", "x", true, true, {"aXb", "c"}},
                    SplitCase{"key=value;other", "=;", true, false, {"key", "value", "other"}},
                    SplitCase{"one\r\ntwo\r\n\r\nthree", "\r\n", false, true, {"one", "two", "three"}},
                    // Characters are never cut, and those Windows-1252 lacks come back whole.
                    SplitCase{"é ü", " ", false, true, {"é", "ü"}},
                    SplitCase{"Łódź Żółć", " ", false, true, {"Łódź", "Żółć"}},
                    SplitCase{"aéb", "É", false, false, {"aéb"}},
                    SplitCase{"a€b", "€", false, true, {"a", "b"}},
                    SplitCase{"x\xE2y z", " ", false, true, {"x\xE2y", "z"}}));

// The number and source of the error the action raises.
std::pair<long, std::string> ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const VbError& error) {
        return {error.Number, error.Source};
    }
    // Reached only when nothing was thrown, and {0, ""} matches neither error below, so a call
    // that raises nothing fails the comparison.
    return {0, ""};
}

const std::pair<long, std::string> NoDelimiters{1000, "ActiveParse"};
const std::pair<long, std::string> NoText{1001, "ActiveParse"};

TEST(QuilletActiveParse, ErrorsKeepThePreviousWords) {
    quillet::ActiveParse parser;
    // Words() returns the same list object until a parse succeeds, so comparing the pointers shows
    // whether a call replaced it.
    const auto none = parser.Words();
    EXPECT_EQ(none->Count(), 0);
    EXPECT_EQ(ErrorOf([&] { parser.ParseText("a b"); }), NoDelimiters);
    EXPECT_EQ(parser.Words(), none);

    const auto words = parser.ParseText("a b", " ");
    EXPECT_NE(words, none);
    // The failed call still stores "," as Delimiters, which is why the later one-argument
    // ParseText("a") splits by it and finds one word.
    EXPECT_EQ(ErrorOf([&] { parser.ParseText("", ","); }), NoText);
    EXPECT_EQ(parser.Delimiters, ",");
    EXPECT_EQ(parser.Words(), words);
    EXPECT_EQ(parser.ParseText("a")->Count(), 1) << "the delimiters are kept";
}

TEST(QuilletActiveParse, DelimitersCanBeSetBeforeParsing) {
    quillet::ActiveParse parser;
    parser.Delimiters = "-";
    EXPECT_EQ(TextsOf(*parser.ParseText("1-2")), (std::vector<std::string>{"1", "2"}));
}

TEST(QuilletActiveParse, WordTextSetThroughTheListIsSeenThroughIt) {
    quillet::ActiveParse parser;
    parser.ParseText("one two", " ");
    // Item hands back the shared word, so writing its Text changes the same object the ".2" key
    // reaches.
    parser.Words()->Item(2)->Text = "three";
    EXPECT_EQ(parser.Words()->Item(".2")->Text, "three");
    EXPECT_EQ(TextsOf(*parser.Words()), (std::vector<std::string>{"one", "three"}));
}

TEST(QuilletActiveParse, MissingItemsRaiseTheListsErrors) {
    quillet::ActiveParse parser;
    const auto words = parser.ParseText("one two", " ");
    // Indexes outside 1..Count raise 9, while string keys naming no word, including "1" without
    // its leading point, raise 5.
    EXPECT_EQ(ErrorNumberOf([&] { words->Item(0); }), 9);
    EXPECT_EQ(ErrorNumberOf([&] { words->Item(3); }), 9);
    EXPECT_EQ(ErrorNumberOf([&] { words->Item(".3"); }), 5);
    EXPECT_EQ(ErrorNumberOf([&] { words->Item("1"); }), 5);
}

} // namespace
