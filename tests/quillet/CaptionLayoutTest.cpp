/*
 * Tests the caption layout functions against TestContainer, run once with exact heights and once
 * with heights rounded to 15 twips. ArrangeCaption places the box and label for a CaptionVisible
 * value. ApplyCaptionVisible also sets the label's visibility and alignment and asks for a new
 * height. ResizedBox computes a box placement on its own. Because SetHeight runs ArrangeCaption at
 * once, a let both resizes the control and lays it out again.
 */
#include "quillet/CaptionLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using quillet::BoxPlacement;

// A container for the layout in twips: exact, or rounding every height the
// control asks for to whole 15-twip pixels. Changing the height runs the
// resize routine at once.
class TestContainer : public quillet::CaptionLayoutTarget {
public:
    TestContainer(bool rounding, float width, float height, float labelWidth, float labelHeight)
        : rounding_(rounding), width_(width), height_(height), labelWidth_(labelWidth),
          labelHeight_(labelHeight) {}

    float Width() const override { return width_; }
    float Height() const override { return height_; }
    void SetHeight(float height) override {
        // Rounds to the nearest 15-twip pixel: the 560 twips the caption-above let asks for become
        // round(37.33) × 15 = 555.
        height_ = rounding_ ? std::round(height / 15) * 15 : height;
        quillet::ArrangeCaption(*this, CaptionVisible);
    }
    float LabelWidth() const override { return labelWidth_; }
    float LabelHeight() const override { return labelHeight_; }
    void MoveBox(float left, float top, float width, float height) override {
        Box = {left, top, width, height};
    }
    void MoveLabel(float left, float top) override {
        LabelLeft = left;
        LabelTop = top;
    }
    void SetLabelVisible(bool visible) override { LabelVisible = visible; }
    void SetLabelAlignment(int alignment) override { LabelAlignment = alignment; }

    void SetLabelSize(float width, float height) {
        labelWidth_ = width;
        labelHeight_ = height;
    }
    void SetWidth(float width) { width_ = width; }

    // The let as the control runs it: the value stored first.
    void LetCaptionVisible(std::int32_t value) {
        // Stored before ApplyCaptionVisible runs, because its SetHeight call re-enters
        // ArrangeCaption with this field. Stored afterwards, that layout would use the old value.
        CaptionVisible = value;
        quillet::ApplyCaptionVisible(*this, value);
    }

    std::int32_t CaptionVisible = quillet::capNone;
    // These starting placements differ from every computed one, so a test can tell a box or label
    // left alone from one that was moved.
    BoxPlacement Box{2100, 285, 2265, 330};
    float LabelLeft = 675;
    float LabelTop = 345;
    bool LabelVisible = true;
    int LabelAlignment = 1;

private:
    bool rounding_;
    float width_;
    float height_;
    float labelWidth_;
    float labelHeight_;
};

void ExpectBox(const BoxPlacement& box, float left, float top, float width, float height) {
    EXPECT_FLOAT_EQ(box.Left, left);
    EXPECT_FLOAT_EQ(box.Top, top);
    EXPECT_FLOAT_EQ(box.Width, width);
    EXPECT_FLOAT_EQ(box.Height, height);
}

class BothContainers : public testing::TestWithParam<bool> {};

TEST_P(BothContainers, CaptionLeftPlacesTheBoxBesideTheLabel) {
    TestContainer control(GetParam(), 3000, 315, 900, 195);
    control.CaptionVisible = quillet::capLeft;
    quillet::ArrangeCaption(control, control.CaptionVisible);
    // With the caption on the left, the box starts 50 twips past the label. A 900-wide label gives
    // left 950 and width 3000 − 950 = 2050; a 1200-wide label gives 1250 and 1750.
    ExpectBox(control.Box, 950, 0, 2050, 315);
    EXPECT_EQ(control.LabelLeft, 0);
    EXPECT_EQ(control.LabelTop, 45);

    control.SetLabelSize(1200, 195);
    quillet::ArrangeCaption(control, control.CaptionVisible);
    ExpectBox(control.Box, 1250, 0, 1750, 315);
}

TEST_P(BothContainers, CaptionLeftLetGivesTheLeftLayoutHeight) {
    TestContainer control(GetParam(), 3000, 960, 900, 195);
    control.LabelAlignment = 0;
    control.LabelVisible = false;
    control.LetCaptionVisible(quillet::capLeft);
    // The let asks for the 315-twip single-line height, which both containers keep since 315 is 21
    // × 15. It also shows the label and sets its alignment to 1.
    EXPECT_EQ(control.Height(), 315);
    ExpectBox(control.Box, 950, 0, 2050, 315);
    EXPECT_TRUE(control.LabelVisible);
    EXPECT_EQ(control.LabelAlignment, 1);
}

TEST_P(BothContainers, CaptionNoneHidesTheLabelAndFillsTheControl) {
    TestContainer control(GetParam(), 3000, 960, 900, 195);
    control.LetCaptionVisible(quillet::capNone);
    EXPECT_FALSE(control.LabelVisible);
    EXPECT_EQ(control.Height(), 315);
    ExpectBox(control.Box, 0, 0, 3000, 315);
    EXPECT_EQ(control.LabelLeft, 675) << "the label is not moved";
}

TEST_P(BothContainers, ANarrowControlKeepsTheBoxWhileTheLabelMoves) {
    TestContainer control(GetParam(), 900, 315, 900, 195);
    control.CaptionVisible = quillet::capLeft;
    quillet::ArrangeCaption(control, control.CaptionVisible);
    // Here 900 − 950 would leave the box −50 wide, so the box keeps its starting placement while
    // the label still moves to 0, 45.
    ExpectBox(control.Box, 2100, 285, 2265, 330);
    EXPECT_EQ(control.LabelLeft, 0);
    EXPECT_EQ(control.LabelTop, 45);
}

TEST_P(BothContainers, AnUnknownValueMovesNothing) {
    TestContainer control(GetParam(), 3000, 960, 900, 195);
    // 3 is none of the caption values, so the let changes no height, and neither it nor a later
    // ArrangeCaption moves the box or the label.
    control.LetCaptionVisible(3);
    EXPECT_EQ(control.Height(), 960);
    ExpectBox(control.Box, 2100, 285, 2265, 330);
    control.SetWidth(4000);
    quillet::ArrangeCaption(control, control.CaptionVisible);
    ExpectBox(control.Box, 2100, 285, 2265, 330);
    EXPECT_EQ(control.LabelLeft, 675);
    EXPECT_TRUE(control.LabelVisible);
}

TEST_P(BothContainers, ALargerFontUnderCaptionAboveWaitsForTheNextResize) {
    TestContainer control(GetParam(), 3000, 960, 900, 195);
    control.LetCaptionVisible(quillet::capAbove);
    const float height = control.Height();
    control.SetLabelSize(1100, 300);
    // Caption above puts the box at label height + 20 and gives it the container height less that
    // top and 30. The 300-high label therefore yields top 320 and height − 350, but only once
    // ArrangeCaption runs.
    EXPECT_FLOAT_EQ(control.Box.Top, 215) << "the box stays until the next layout";
    quillet::ArrangeCaption(control, control.CaptionVisible);
    ExpectBox(control.Box, 0, 320, 3000, height - 350);
    EXPECT_EQ(control.Height(), height) << "only CaptionVisible recomputes the height";
}

INSTANTIATE_TEST_SUITE_P(ExactAndRounding, BothContainers, testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Rounding" : "Exact"); });

TEST(CaptionLayout, CaptionAboveAsksForTheHeightOfLabelGapAndBox) {
    TestContainer exact(false, 3000, 960, 900, 195);
    exact.LetCaptionVisible(quillet::capAbove);
    EXPECT_EQ(exact.Height(), 560);
    ExpectBox(exact.Box, 0, 215, 3000, 315);
    EXPECT_EQ(exact.LabelLeft, 0);
    EXPECT_EQ(exact.LabelTop, 0);
    EXPECT_TRUE(exact.LabelVisible);
    EXPECT_EQ(exact.LabelAlignment, 0);

    TestContainer rounding(true, 3000, 960, 900, 195);
    rounding.LetCaptionVisible(quillet::capAbove);
    EXPECT_EQ(rounding.Height(), 555);
    ExpectBox(rounding.Box, 0, 215, 3000, 315);
    quillet::ArrangeCaption(rounding, rounding.CaptionVisible);
    // The let left the box 315 high inside the rounded 555-twip container; the next layout
    // recomputes 555 − 215 − 30 = 310.
    ExpectBox(rounding.Box, 0, 215, 3000, 310);
}

TEST(CaptionLayout, ResizedBoxByCaptionVisible) {
    // ResizedBox uses the height passed in, so caption none and caption left get the full 555. An
    // unknown value yields an empty result rather than a placement.
    ExpectBox(*quillet::ResizedBox(3000, 555, 900, 195, quillet::capNone), 0, 0, 3000, 555);
    ExpectBox(*quillet::ResizedBox(3000, 555, 900, 195, quillet::capLeft), 950, 0, 2050, 555);
    ExpectBox(*quillet::ResizedBox(3000, 555, 900, 195, quillet::capAbove), 0, 215, 3000, 310);
    EXPECT_FALSE(quillet::ResizedBox(3000, 555, 900, 195, -1));
}

} // namespace
