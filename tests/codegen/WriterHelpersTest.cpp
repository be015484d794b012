/*
 * Checks the code generator's helpers: the default literal for a type name, which type names count
 * as objects, how run warnings are joined and then split into lines, and how a long generated line
 * is cut into continued pieces. The run-warning cases build a fresh interface, context and
 * generator each, so no warning carries over between them. SplitLongLineTest shares one generator
 * and one output list per test. Split returns every line in that list, so a test that splits twice
 * rebuilds the list between calls.
 */
#include "CodeGeneration.h"
#include "RecordingUserInterface.h"
#include "SectionFixture.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// The match is case-sensitive: "string" in lower case and the empty name both fall through to
// "Object", as an unknown class name does.
TEST(WriterHelpersTest, DefaultValueLiteralComparesTheTypeNameExactly) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"String", "\"\""},
        {"Boolean", "False"},
        {"Long", "0"},
        {"Integer", "0"},
        {"Byte", "0"},
        {"Single", "0"},
        {"Double", "0"},
        {"Currency", "0"},
        {"Date", "\"12:00:00AM\""},
        {"Variant", "Null"},
        {"Collection", "Object"},
        {"string", "Object"},
        {"", "Object"},
        {"Customer", "Object"},
    };
    for (const auto& [type, literal] : cases) {
        EXPECT_EQ(CodeGeneration::DefaultValueLiteral(type), literal) << type;
    }
    // The Date literal is the ten characters 12:00:00AM inside two quotes, 12 in all.
    EXPECT_EQ(CodeGeneration::DefaultValueLiteral("Date").size(), 12u);
}

// Unlike DefaultValueLiteral, this comparison ignores case but nothing else: a plural, or a
// leading blank, makes the name an object type. So does Variant, although its default literal is
// Null.
TEST(WriterHelpersTest, OnlyTheNineValueTypesInAnyCaseAreNotObjectTypes) {
    for (const char* type :
         {"Byte", "BOOLEAN", "currency", "Date", "Double", "Integer", "String", "lOnG", "Single"}) {
        EXPECT_FALSE(CodeGeneration::IsObjectTypeName(type)) << type;
    }
    for (const char* type :
         {"Variant", "Object", "Customer", "Customers", "DOMDocument", "", "Strings", " String"}) {
        EXPECT_TRUE(CodeGeneration::IsObjectTypeName(type)) << type;
    }
}

// The designed sentences follow the text before them without a break, as the
// wizard shows them; standard error gets every message on a line of its own.
TEST(RunWarningLinesTest, StandardErrorHasOneMessageALine) {
    // Own steps go through AddRunWarning, which puts "\r\n" before a message when text precedes
    // it. Designed steps append with no separator. Clear and Replace change RunWarnings directly.
    enum Step { Own, Designed, Clear, Replace };
    struct Case {
        std::vector<std::pair<Step, std::string>> Steps;
        std::string Warnings;
        std::string Lines;
    };
    // The shared tail of both designed sentences, so the joins between them are easy to see in the
    // expected strings.
    const std::string added = " Method requires the clear method which was not included in the class "
                              "definition. It has been added.";
    const std::string del = "The Delete" + added;
    const std::string ret = "The Retrieve" + added;
    // Each case lists its steps, then the expected RunWarnings, then the expected RunWarningLines.
    // In the third case the designed text still gets its own line after replaced text. In the
    // fourth and fifth, joins recorded before a clear or replace are not applied. Every "\r\n" in
    // the result becomes "\n".
    const std::vector<Case> cases{
        {{{Designed, del}, {Designed, ret}}, del + ret, del + "\n" + ret},
        {{{Own, "Own."}, {Designed, del}, {Designed, ret}, {Own, "Last."}},
         "Own.\r\n" + del + ret + "\r\nLast.",
         "Own.\n" + del + "\n" + ret + "\nLast."},
        {{{Replace, "Earlier."}, {Designed, del}}, "Earlier." + del, "Earlier.\n" + del},
        // A later run's text is not broken where an earlier run's joins were.
        {{{Designed, del}, {Designed, ret}, {Clear, ""}, {Own, del + ret}}, del + ret, del + ret},
        {{{Designed, del}, {Designed, ret}, {Replace, "Compiled.\r\nAt: \r\n/out/x.dll"}},
         "Compiled.\r\nAt: \r\n/out/x.dll",
         "Compiled.\nAt: \n/out/x.dll"},
    };
    for (const Case& c : cases) {
        RecordingUserInterface ui;
        ProgramContext context{ui};
        CodeGeneration generator{context};
        for (const auto& [step, text] : c.Steps) {
            switch (step) {
            case Own:
                generator.AddRunWarning(text);
                break;
            case Designed:
                generator.AddDesignedRunWarning(text);
                break;
            case Clear:
                generator.RunWarnings.clear();
                break;
            case Replace:
                generator.RunWarnings = text;
                break;
            }
        }
        EXPECT_EQ(generator.RunWarnings, c.Warnings);
        EXPECT_EQ(generator.RunWarningLines(), c.Lines);
    }
}

class SplitLongLineTest : public ::testing::Test {
protected:
    RecordingUserInterface ui;
    ProgramContext context{ui};
    CodeGeneration generator{context};
    MOXOutputs lines{context.Colours};

    std::vector<std::string> Split(const std::string& text) {
        // The class name "Customer" is the one that appears in the refusal warning. The look
        // passed here, bold text with the header colour and icon, is checked on all pieces but the
        // last.
        generator.SplitLongLine(text, lines, true, context.Colours.PreviewPaneHeaderTextColor, "PlusMethod",
                                "Customer");
        std::vector<std::string> texts;
        for (const auto& line : lines) {
            texts.push_back(line->LineText);
        }
        return texts;
    }
};

// A blank or comma at 0-based index 400 or later ends a piece. The breaking character starts the
// next piece, which is why "     b" has five leading blanks and the comma opens ",b". The blank at
// index 399 does not break.
TEST_F(SplitLongLineTest, ABlankOrCommaEndsAPieceOnlyOnceItHolds400Characters) {
    const std::string a400(400, 'a');
    EXPECT_EQ(Split(a400), std::vector<std::string>{"    " + a400});
    lines = MOXOutputs(context.Colours);
    EXPECT_EQ(Split(std::string(399, 'a') + " " + std::string(50, 'b')),
              std::vector<std::string>{"    " + std::string(399, 'a') + " " + std::string(50, 'b')});
    lines = MOXOutputs(context.Colours);
    EXPECT_EQ(Split(a400 + " b"), (std::vector<std::string>{"    " + a400 + " _", "     b"}));
    lines = MOXOutputs(context.Colours);
    EXPECT_EQ(Split(a400 + "xyz,b"), (std::vector<std::string>{"    " + a400 + "xyz _", "    ,b"}));
}

// The only blank is at index 399, too early to break, and no later blank or comma exists. So all
// 700 characters stay on one line.
TEST_F(SplitLongLineTest, WithoutBlankOrCommaAfterThe400thCharacterTheLineStaysWhole) {
    const std::string text = std::string(399, 'a') + " " + std::string(300, 'b');
    EXPECT_EQ(Split(text), std::vector<std::string>{"    " + text});
}

// "x = \"" is 5 characters, so 395 a's bring the piece to 400. The break then comes inside the
// literal, with no blank needed. The first piece closes the quote and adds " & _", and the rest
// reopens it with the remaining 600 - 395 = 205 a's.
TEST_F(SplitLongLineTest, ABreakInsideALiteralClosesAndReopensIt) {
    const std::string text = "x = \"" + std::string(600, 'a') + "\"";
    EXPECT_EQ(Split(text), (std::vector<std::string>{"    x = \"" + std::string(395, 'a') + "\" & _",
                                                     "    \"" + std::string(205, 'a') + "\""}));
}

// Each literal case shows where the break falls and how the quotes on both lines come out.
TEST_F(SplitLongLineTest, ALiteralIsNeverBrokenAtOneOfItsQuotes) {
    // The opening quote stands where the piece reaches 400 characters: the
    // break comes after it, so both lines stay valid code.
    const std::string text = std::string(400, 'a') + "\"" + std::string(10, 'b') + "\"";
    // The first piece ends with an empty literal (the opening quote plus an added closing one)
    // joined by " & _".
    EXPECT_EQ(Split(text), (std::vector<std::string>{"    " + std::string(400, 'a') + "\"\" & _",
                                                     "    \"" + std::string(10, 'b') + "\""}));
    lines = MOXOutputs(context.Colours);
    // An escaped quote ("") inside a literal is not split apart.
    const std::string escaped = "s = \"" + std::string(394, 'a') + "\"\"" + std::string(10, 'b') + "\"";
    // "s = \"" plus 394 a's is 399 characters, so the escaped pair sits at indices 399 and 400. It
    // stays whole on the first line, followed by the added closing quote.
    EXPECT_EQ(Split(escaped), (std::vector<std::string>{"    s = \"" + std::string(394, 'a') + "\"\"\" & _",
                                                        "    \"" + std::string(10, 'b') + "\""}));
}

// The code colour is set to 77 so the last piece's colour can be told apart from the caller's
// header colour.
TEST_F(SplitLongLineTest, EveryPieceButTheLastKeepsTheCallersLook) {
    context.Colours.PreviewPaneCodeTextColor = 77;
    // The blank before the b's and the blank before c each break, giving three pieces. Items are
    // numbered from 1.
    Split(std::string(400, 'a') + " " + std::string(400, 'b') + " c");
    ASSERT_EQ(lines.Count(), 3);
    for (long i = 1; i <= 2; ++i) {
        EXPECT_TRUE(lines.Item(i)->Bold);
        EXPECT_EQ(lines.Item(i)->ForeColor, context.Colours.PreviewPaneHeaderTextColor);
        EXPECT_EQ(lines.Item(i)->Icon, "PlusMethod");
    }
    EXPECT_FALSE(lines.Item(3)->Bold);
    EXPECT_EQ(lines.Item(3)->ForeColor, 77);
    EXPECT_EQ(lines.Item(3)->Icon, "");
}

// Commas every other character give a break point just after every 400 characters, so 6199
// characters make 16 pieces, the limit named in the refusal message.
TEST_F(SplitLongLineTest, A6199CharacterLineIsSplitAndA6200CharacterLineRefused) {
    std::string text;
    while (text.size() < 6199) {
        text += "a,";
    }
    text.resize(6199);
    EXPECT_EQ(Split(text).size(), 16u);
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_TRUE(generator.RunWarnings.empty());

    lines = MOXOutputs(context.Colours);
    generator.RunWarnings = "Earlier.";
    // "strSQL = " is 9 characters, so the text is 6200 long. It has no break point after index
    // 400, yet it is refused rather than kept whole as in the 700-character case. The refusal
    // depends on the length.
    EXPECT_TRUE(Split("strSQL = " + std::string(6191, 'q')).empty());
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text, "Unable to add lines to code. The splitting of lines is limited to 16.");
    EXPECT_EQ(ui.Boxes[0].Buttons, MsgButtons::OK);
    EXPECT_EQ(ui.Boxes[0].Icon, MsgIcon::None);
    EXPECT_EQ(ui.Boxes[0].Title, "");
    // The warning joins onto the earlier text with "\r\n". It quotes the first 40 characters (9 +
    // 31 q's) and the full length.
    EXPECT_EQ(generator.RunWarnings,
              "Earlier.\r\nThe class Customer has a line of 6200 characters beginning 'strSQL = " +
                  std::string(31, 'q') + "' that is too long to be split. It has been left out.");
}

// When unattended, the refusal text goes to the error stream with a newline instead of a message
// box. The run warning is still added.
TEST_F(SplitLongLineTest, AnUnattendedRunReportsTheRefusalOnTheErrorStream) {
    std::ostringstream errors;
    context.ErrorStream = &errors;
    context.Unattended = true;
    EXPECT_TRUE(Split(std::string(7000, 'x')).empty());
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_EQ(errors.str(), "Unable to add lines to code. The splitting of lines is limited to 16.\n");
    EXPECT_NE(generator.RunWarnings.find("class Customer"), std::string::npos);
}

} // namespace
