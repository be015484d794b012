/*
 * Tests MOXOutputs, a keyed list of output lines built over a PreviewColours object. Add stores
 * the text, bold flag, colour, icon and optional key, and replaces colour -1 with the code colour
 * current at that moment. Keys collide ignoring case and raise VbError, removals shift later lines
 * up, and lines the caller holds outlive the list.
 */
#include "MOXOutputs.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(MOXOutputsTest, AddStoresTheLineAndReplacesOnlyMinusOneByTheCodeColourOfTheMoment) {
    PreviewColours colours;
    colours.PreviewPaneCodeTextColor = 4242;
    MOXOutputs lines(colours);

    auto code = lines.Add("    x = 1", false, -1);
    // The colour changes after the first Add, yet that line keeps 4242, so the colour is read when
    // the line is added.
    colours.PreviewPaneCodeTextColor = 7;
    auto head = lines.Add("Public Sub Go()", true, 16711680, "Sub");
    auto plain = lines.Add("plain");

    EXPECT_EQ(code->ForeColor, 4242) << "later colour changes leave added lines alone";
    EXPECT_EQ(head->ForeColor, 16711680);
    EXPECT_TRUE(head->Bold);
    EXPECT_EQ(head->Icon, "Sub");
    // A line added with only its text gets colour 0, not the code colour.
    EXPECT_EQ(plain->ForeColor, 0);
    EXPECT_EQ(lines.Count(), 3);
    EXPECT_EQ(lines.Item(1), code);
}

TEST(MOXOutputsTest, KeysCollideRegardlessOfCaseAndRemoveShifts) {
    PreviewColours colours;
    MOXOutputs lines(colours);
    lines.Add("a", false, 0, "", "Key");
    EXPECT_THROW(lines.Add("b", false, 0, "", "KEY"), VbError);
    // Lines without a key never collide, so the same text can be added twice.
    lines.Add("same");
    lines.Add("same");
    EXPECT_EQ(lines.Count(), 3);
    // Removing position 1 drops "a", so the first "same" moves up to 1 and only two lines remain;
    // position 4 is then out of range.
    lines.Remove(1);
    EXPECT_EQ(lines.Item(1)->LineText, "same");
    EXPECT_THROW(lines.Item(4), VbError);
}

TEST(MOXOutputsTest, AHeldLineStaysTheSameLineWhileTheListGrowsShrinksAndEnds) {
    PreviewColours colours;
    std::shared_ptr<MOXOutput> first;
    std::shared_ptr<MOXOutput> removed;
    {
        MOXOutputs lines(colours);
        first = lines.Add("first", false, 0, "", "One");
        for (int i = 2; i <= 20000; ++i) {
            lines.Add("line " + std::to_string(i));
        }
        removed = lines.Item(2);
        lines.Remove(2);
        EXPECT_EQ(lines.Item("one"), first);
        EXPECT_EQ(lines.Item(2)->LineText, "line 3");
        EXPECT_EQ(lines.Item(lines.Count())->LineText, "line 20000");
        lines.Remove("ONE");
        EXPECT_THROW(lines.Item("One"), VbError);
        EXPECT_EQ(lines.Add("again", false, 0, "", "one")->LineText, "again");
    }
    // Both pointers still read their text after the list has gone out of scope.
    EXPECT_EQ(first->LineText, "first");
    EXPECT_EQ(removed->LineText, "line 2");
}

} // namespace
