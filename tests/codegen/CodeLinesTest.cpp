/*
 * Tests for CodeLines, which appends lines of each kind to an MOXOutputs list. Header and Closing
 * lines are bold in the header colour. Hidden lines are bold in the hidden colour. Body lines are
 * plain in the code colour and indented four spaces per level. An icon appears only where one is
 * passed. The last two tests check JoinOutputLines and the fixture text form that SectionFixture
 * renders and reads back.
 */
#include "CodeLines.h"
#include "SectionFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(CodeLinesTest, EachKindHasItsBoldColourAndIcon) {
    PreviewColours colours;
    // Three distinct values, so each line's colour shows which kind wrote it.
    colours.PreviewPaneCodeTextColor = 11;
    colours.PreviewPaneHeaderTextColor = 22;
    colours.PreviewPaneHiddenTextColor = 33;
    MOXOutputs list(colours);
    CodeLines lines(list);

    lines.Header("Public Sub Go()", "Sub");
    lines.Hidden("Attribute Go.VB_UserMemId = 0");
    // Level 2 gives eight leading spaces. Level 0 leaves a label such as errGo: at the margin.
    lines.Body(2, "x = 1");
    lines.Body(0, "errGo:");
    // A body line passed an icon keeps its icon but stays plain.
    lines.Body(0, "Public Event Done()", "Event");
    lines.Closing("End Sub");

    struct Expected {
        std::string Text;
        bool Bold;
        OleColor Colour;
        std::string Icon;
    };
    const std::vector<Expected> expected{
        {"Public Sub Go()", true, 22, "Sub"},
        {"Attribute Go.VB_UserMemId = 0", true, 33, ""},
        {"        x = 1", false, 11, ""},
        {"errGo:", false, 11, ""},
        {"Public Event Done()", false, 11, "Event"},
        {"End Sub", true, 22, ""},
    };
    ASSERT_EQ(list.Count(), static_cast<long>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Items are numbered from 1.
        const auto line = list.Item(static_cast<long>(i + 1));
        EXPECT_EQ(line->LineText, expected[i].Text);
        EXPECT_EQ(line->Bold, expected[i].Bold) << expected[i].Text;
        EXPECT_EQ(line->ForeColor, expected[i].Colour) << expected[i].Text;
        EXPECT_EQ(line->Icon, expected[i].Icon) << expected[i].Text;
    }
}

TEST(CodeLinesTest, ARunWritesEveryLineWithCrLfAndOneMoreAfterTheList) {
    PreviewColours colours;
    MOXOutputs list(colours);
    // Even an empty list joins to one CrLf, the extra line after the list.
    EXPECT_EQ(JoinOutputLines(list), "\r\n");
    CodeLines lines(list);
    lines.Closing("Option Explicit");
    // An empty body line still adds its own CrLf, so the result ends with two.
    lines.Body(0, "");
    lines.Body(1, "x = 1");
    EXPECT_EQ(JoinOutputLines(list), "Option Explicit\r\n\r\n    x = 1\r\n\r\n");
}

TEST(CodeLinesTest, FixtureFormShowsKindsAndGivesTheRunText) {
    PreviewColours colours;
    MOXOutputs list(colours);
    CodeLines lines(list);
    lines.Header("Public Property Get Name() as String", "Property");
    lines.Hidden("Attribute Name.VB_UserMemId = 0");
    lines.Body(1, "Name = mstrName");
    lines.Body(0, "");
    lines.Closing("End Property");
    // The column before the bar holds "H" and the icon for Header and Closing, "A" for Hidden and
    // nothing for Body. An empty body line has nothing after the bar.
    const std::string fixture = "H Property   | Public Property Get Name() as String\n"
                                "A            | Attribute Name.VB_UserMemId = 0\n"
                                "             |     Name = mstrName\n"
                                "             |\n"
                                "H            | End Property\n";
    EXPECT_EQ(RenderLines(list), fixture);
    // FixtureRunText rebuilds the joined run text from the fixture alone, so one fixture checks
    // both the rendering and the output.
    EXPECT_EQ(FixtureRunText(fixture), JoinOutputLines(list));
}

} // namespace
