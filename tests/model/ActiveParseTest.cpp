/*
 * Checks how ActiveParse splits text into numbered Words, how its delimiters persist between
 * calls, and how ReplaceText and the Words container behave. The parameterised suite drives
 * ParseText through every mode: whole-string or per-character delimiters, and case-sensitive or
 * not. The later tests check that a failed parse raises a VbError with source "ActiveParse" and
 * leaves the current word list in place. ReplaceText reports an empty search string through the
 * user interface, so those tests read the boxes that RecordingUserInterface records.
 */
#include "ActiveParse.h"
#include "ProgramContext.h"
#include "RecordingUserInterface.h"

#include <gtest/gtest.h>

namespace {

// One row of the split table. ByCharacter makes each character of Delimiters a separator on its
// own, while false makes the whole Delimiters string a single separator.
struct SplitCase {
    std::string Text;
    std::string Delimiters;
    bool ByCharacter;
    bool CaseSensitive;
    std::vector<std::string> Expected;
};

// Also checks that Sequence numbers run 1, 2, 3 in iteration order; the pre-increment means the
// first word must carry 1, not 0.
std::vector<std::string> TextsOf(const Words& words) {
    std::vector<std::string> texts;
    long expectedSequence = 0;
    for (const auto& word : words) {
        EXPECT_EQ(word->Sequence, ++expectedSequence);
        texts.push_back(word->Text);
    }
    return texts;
}

class ParseTextCases : public testing::TestWithParam<SplitCase> {};

TEST_P(ParseTextCases, SplitsIntoNumberedNonEmptyPieces) {
    const SplitCase& c = GetParam();
    ActiveParse parser;
    // ParseText returns a pointer to the new list, so it is dereferenced before its texts are
    // compared.
    EXPECT_EQ(TextsOf(*parser.ParseText(c.Text, c.Delimiters, c.ByCharacter, c.CaseSensitive)), c.Expected);
}

// Worked rows: "aaa" split on "aa" gives only "a", because a match consumes its characters and the
// next search starts after them. In whole-string mode "key=value;other" stays one piece, since the
// text never holds the string "=;". Without case sensitivity the "X" also splits, so "aXbxc" gives
// three pieces. Empty pieces are always dropped, so ";;;" gives an empty list.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseTextCases,
    testing::Values(SplitCase{"a,,b,", ",", false, false, {"a", "b"}},
                    SplitCase{",a", ",", false, false, {"a"}}, SplitCase{"aaa", "aa", false, false, {"a"}},
                    SplitCase{"aXbxc", "x", false, false, {"a", "b", "c"}},
                    SplitCase{"aXbxc", "x", false, true, {"aXb", "c"}},
                    SplitCase{"aXbxc", "x", true, false, {"a", "b", "c"}},
                    SplitCase{"aXbxc", "x", true, true, {"aXb", "c"}},
                    SplitCase{"key=value;other", "=;", true, false, {"key", "value", "other"}},
                    SplitCase{"key=value;other", "=;", false, false, {"key=value;other"}},
                    SplitCase{";;;", ";", true, false, {}}, SplitCase{"whole", ";", false, false, {"whole"}},
                    SplitCase{"one\r\ntwo\r\n\r\nthree", "\r\n", false, false, {"one", "two", "three"}}));

// Returns 0 when the action throws nothing, so a 0 result means no error; an exception other than
// VbError escapes to the test.
long ParseErrorNumberOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const VbError& error) {
        EXPECT_EQ(error.Source, "ActiveParse");
        return error.Number;
    }
    return 0;
}

TEST(ActiveParseTest, DelimitersPersistAndErrorsKeepThePreviousWords) {
    ActiveParse parser;
    // A fresh parser has no delimiters yet, so a parse without them raises 1000.
    EXPECT_EQ(ParseErrorNumberOf([&] { parser.ParseText("a;b"); }), 1000);

    auto first = parser.ParseText("a;b", ";");
    // No delimiters are passed here, so the ";" stored by the previous call splits "c;d;e" into
    // three words.
    auto second = parser.ParseText("c;d;e");
    EXPECT_NE(first, second);
    EXPECT_EQ(first->Count(), 2) << "an earlier list keeps its words";
    EXPECT_EQ(second->Count(), 3);
    EXPECT_EQ(parser.Words(), second);

    // Empty text raises 1001, but only after the new delimiters are stored, and the last good list
    // stays current.
    EXPECT_EQ(ParseErrorNumberOf([&] { parser.ParseText("", ","); }), 1001);
    EXPECT_EQ(parser.Delimiters, ",") << "the new delimiters stay after error 1001";
    EXPECT_EQ(parser.Words(), second);
}

// The first read of Words creates an empty list and keeps it, and SetWords replaces it with the
// caller's own list.
TEST(ActiveParseTest, WordsReadUnsetIsCreatedAndKept) {
    ActiveParse parser;
    auto words = parser.Words();
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(parser.Words(), words);
    auto own = std::make_shared<Words>();
    parser.SetWords(own);
    EXPECT_EQ(parser.Words(), own);
}

TEST(ActiveParseTest, ReplaceTextIsCaseSensitiveAndEmptyFindShowsTheMessage) {
    RecordingUserInterface ui;
    ProgramContext context(ui);
    ActiveParse parser(context);
    // Matching is case-sensitive and runs left to right without overlap: "aaaa" with "aa" becomes
    // "bb", and an empty replacement deletes each match.
    EXPECT_EQ(parser.ReplaceText("Aa", "a", "_"), "A_");
    EXPECT_EQ(parser.ReplaceText("aaaa", "aa", "b"), "bb");
    EXPECT_EQ(parser.ReplaceText("x.y.z", ".", ""), "xyz");
    EXPECT_TRUE(ui.Boxes.empty());

    // An empty find string returns "" rather than the input, and shows exactly one plain OK box.
    EXPECT_EQ(parser.ReplaceText("abc", "", "x"), "");
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text, "You must provide text to find.");
    EXPECT_EQ(ui.Boxes[0].Icon, MsgIcon::None);
    EXPECT_EQ(ui.Boxes[0].Buttons, MsgButtons::OK);
}

// Keys are compared without case, so "OBJ" clashes with "obj": the Add throws and the count stays
// at 3. Clear empties the list, yet a word a caller still holds keeps its text.
TEST(WordsTest, AddSetsUserDataOnlyWhenGivenAndSharesObjects) {
    Words words;
    auto plain = words.Add();
    EXPECT_EQ(plain->Text, "");
    EXPECT_TRUE(plain->UserData.IsEmpty());

    auto shared = std::make_shared<std::string>("object");
    auto withObject = words.Add("o", 2, Variant(shared), "obj");
    EXPECT_EQ(withObject->UserData.ObjectAs<std::string>(), shared);
    auto withValue = words.Add("v", 3, Variant(std::string("copied")));
    EXPECT_EQ(withValue->UserData.AsText(), "copied");

    EXPECT_THROW(words.Add("again", 4, std::nullopt, "OBJ"), VbError);
    EXPECT_EQ(words.Count(), 3);
    EXPECT_THROW(words.Item("missing"), VbError);
    words.Clear();
    EXPECT_EQ(words.Count(), 0);
    EXPECT_EQ(withObject->Text, "o");
}

} // namespace
