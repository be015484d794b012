#include "MOXOutputs.h"

#include <gtest/gtest.h>

namespace {

TEST(MOXOutputsTest, AddStoresTheLineAndReplacesOnlyMinusOneByTheCodeColourOfTheMoment) {
    PreviewColours colours;
    colours.PreviewPaneCodeTextColor = 4242;
    MOXOutputs lines(colours);

    auto code = lines.Add("    x = 1", false, -1);
    colours.PreviewPaneCodeTextColor = 7;
    auto head = lines.Add("Public Sub Go()", true, 16711680, "Sub");
    auto plain = lines.Add("plain");

    EXPECT_EQ(code->ForeColor, 4242) << "later colour changes leave added lines alone";
    EXPECT_EQ(head->ForeColor, 16711680);
    EXPECT_TRUE(head->Bold);
    EXPECT_EQ(head->Icon, "Sub");
    EXPECT_EQ(plain->ForeColor, 0);
    EXPECT_EQ(lines.Count(), 3);
    EXPECT_EQ(lines.Item(1), code);
}

TEST(MOXOutputsTest, KeysCollideRegardlessOfCaseAndRemoveShifts) {
    PreviewColours colours;
    MOXOutputs lines(colours);
    lines.Add("a", false, 0, "", "Key");
    EXPECT_THROW(lines.Add("b", false, 0, "", "KEY"), VbError);
    lines.Add("same");
    lines.Add("same");
    EXPECT_EQ(lines.Count(), 3);
    lines.Remove(1);
    EXPECT_EQ(lines.Item(1)->LineText, "same");
    EXPECT_THROW(lines.Item(4), VbError);
}

} // namespace
