/*
 * Tests CaptionBoxLayout against TestContainer, an in-memory CaptionBoxSurface that holds the
 * control's size, the caption label and two box rects, and can round every size to a multiple of
 * 15. When the layout changes the width or height through the surface, Layout.Resize runs again at
 * once, so a pass that resizes the control recurses until the sizes stop changing. Passes counts
 * those nested passes and throws past 1000, which turns a layout that never settles into a
 * failure. Each test fills Settings, picks a location with DisplayCaption, then calls ResizeTo as
 * a user drag would and reads back the size, box and label rects.
 */
#include "captionbox/CaptionBoxLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using ostra::CaptionBoxLayout;
using ostra::TwipsRect;

// A container of the caption box in twips: exact, or keeping every size it
// is given to whole 15-twip pixels. A change of the control's size runs the
// resize routine at once; the passes are counted.
class TestContainer : public ostra::CaptionBoxSurface {
public:
    TestContainer(bool rounding, float width, float height, TwipsRect label)
        : rounding_(rounding), width_(width), height_(height), label_(label) {
        // Both boxes start at a rect no layout produces, so AnUnknownLocationMovesNothing can tell
        // that no pass touched them.
        boxes_[0] = boxes_[1] = {2000, 0, 1500, 315};
    }

    float Width() const override { return width_; }
    float Height() const override { return height_; }
    void SetWidth(float width) override { Resize(width_, width); }
    void SetHeight(float height) override { Resize(height_, height); }
    // With rounding, a size is divided by 15, rounded to the nearest whole and multiplied back:
    // 3001 gives 200.07, then 200, then 3000; 611 gives 40.73, then 41, then 615. Without rounding
    // the size comes back unchanged.
    float Reported(float size) const override { return rounding_ ? std::round(size / 15) * 15 : size; }
    TwipsRect Label() const override { return label_; }
    // While auto-size is on, the width and height are replaced by the caption size (900 by 195 by
    // default), so the layout can choose only the label's position.
    void SetLabel(const TwipsRect& place) override {
        label_ = place;
        if (autoSize_) {
            label_.Width = captionWidth_;
            label_.Height = captionHeight_;
        }
    }
    void SetLabelVisible(bool visible) override { LabelVisible = visible; }
    bool LabelAutoSize() const override { return autoSize_; }
    // Reapplies the current label so that switching auto-size on snaps it to the caption size at
    // once.
    void SetLabelAutoSize(bool autoSize) override {
        autoSize_ = autoSize;
        SetLabel(label_);
    }
    TwipsRect Box(int index) const override { return boxes_[index]; }
    void SetBox(int index, const TwipsRect& place) override { boxes_[index] = place; }

    // The container's own resize, as a user dragging the control does.
    void ResizeTo(float width, float height) {
        width_ = Reported(width);
        height_ = Reported(height);
        Layout.Resize();
    }
    void SetCaptionSize(float width, float height) {
        captionWidth_ = width;
        captionHeight_ = height;
    }

    ostra::CaptionBoxSettings Settings;
    // Settings is declared above Layout and so is built first; Layout receives it and the
    // container by reference.
    CaptionBoxLayout Layout{*this, Settings};
    bool LabelVisible = true;
    int Passes = 0;

private:
    void Resize(float& size, float value) {
        const float reported = Reported(value);
        // Comparing against the already rounded value ends the recursion: once the layout asks for
        // the size the control already has, no further pass starts.
        if (reported == size) {
            return;
        }
        size = reported;
        if (++Passes > 1000) {
            throw std::runtime_error("the layout does not end");
        }
        Layout.Resize();
    }

    bool rounding_;
    float width_;
    float height_;
    TwipsRect label_;
    TwipsRect boxes_[2];
    // The label starts auto-sized, so SetLabel always forces the caption size until a test turns
    // this off.
    bool autoSize_ = true;
    float captionWidth_ = 900;
    float captionHeight_ = 195;
};

void ExpectRect(const TwipsRect& rect, float left, float top, float width, float height) {
    EXPECT_FLOAT_EQ(rect.Left, left);
    EXPECT_FLOAT_EQ(rect.Top, top);
    EXPECT_FLOAT_EQ(rect.Width, width);
    EXPECT_FLOAT_EQ(rect.Height, height);
}

// One parameter set: location and settings, the starting size, then the size, box rect and label
// position the pass must leave.
struct LocationCase {
    std::string Name;
    std::int32_t Location;
    bool Autosize;
    bool Multiline;
    float Width;
    float Height;
    // What the pass leaves: control, box, label left and top.
    float ExpectedWidth;
    float ExpectedHeight;
    TwipsRect ExpectedBox;
    float LabelLeft;
    float LabelTop;
};

class CompletePass : public testing::TestWithParam<LocationCase> {};

TEST_P(CompletePass, LeavesTheControlAsTheLocationNeedsIt) {
    const LocationCase& c = GetParam();
    // TextBoxLeft 905 is the left edge the clLeft cases expect for their boxes; both boxes are
    // checked against the same rect, and the label's position is checked only when a caption is
    // shown.
    TestContainer control(false, c.Width, c.Height, {0, 0, 900, 195});
    control.Settings.TextBoxAutosize = c.Autosize;
    control.Settings.Multiline = c.Multiline;
    control.Settings.TextBoxLeft = 905;
    control.Layout.DisplayCaption(c.Location);
    control.ResizeTo(c.Width, c.Height);
    EXPECT_FLOAT_EQ(control.Width(), c.ExpectedWidth);
    EXPECT_FLOAT_EQ(control.Height(), c.ExpectedHeight);
    ExpectRect(control.Box(0), c.ExpectedBox.Left, c.ExpectedBox.Top, c.ExpectedBox.Width,
               c.ExpectedBox.Height);
    ExpectRect(control.Box(1), c.ExpectedBox.Left, c.ExpectedBox.Top, c.ExpectedBox.Width,
               c.ExpectedBox.Height);
    if (c.Location != ostra::clNone) {
        EXPECT_FLOAT_EQ(control.Label().Left, c.LabelLeft);
        EXPECT_FLOAT_EQ(control.Label().Top, c.LabelTop);
    }
    EXPECT_EQ(control.LabelVisible, c.Location != ostra::clNone);
}

// Worked numbers: LeftAutosize gives the box 3000 - 905 = 2095 and shrinks the height from 600 to
// the box's 315; LeftNarrow widens to 905 + 150 = 1055; Above stacks the box under 200 twips, 200
// + 315 = 515; Below puts the label at 320, and 320 + 195 = 515; RightAutosize places the label at
// 2100, 5 past the 2095 box. NoneLow keeps its height of 200 while RightMultilineLow grows from
// 200 to 315.
INSTANTIATE_TEST_SUITE_P(
    Locations, CompletePass,
    testing::Values(
        LocationCase{"NoneTall", ostra::clNone, true, false, 3000, 600, 3000, 315, {0, 0, 3000, 315}, 0, 0},
        LocationCase{"NoneLow", ostra::clNone, true, false, 3000, 200, 3000, 200, {0, 0, 3000, 200}, 0, 0},
        LocationCase{"NoneNarrow", ostra::clNone, true, false, 100, 315, 150, 315, {0, 0, 150, 315}, 0, 0},
        LocationCase{
            "NoneMultiline", ostra::clNone, true, true, 3000, 900, 3000, 900, {0, 0, 3000, 900}, 0, 0},
        LocationCase{
            "LeftAutosize", ostra::clLeft, true, false, 3000, 600, 3000, 315, {905, 0, 2095, 315}, 0, 45},
        LocationCase{
            "LeftNarrow", ostra::clLeft, true, false, 500, 315, 1055, 315, {905, 0, 150, 315}, 0, 45},
        LocationCase{
            "LeftManual", ostra::clLeft, false, false, 3000, 315, 3000, 315, {905, 0, 2095, 315}, 0, 45},
        LocationCase{"Above", ostra::clAbove, true, false, 3000, 900, 3000, 515, {0, 200, 3000, 315}, 0, 0},
        LocationCase{
            "AboveNarrow", ostra::clAbove, true, false, 100, 300, 900, 515, {0, 200, 900, 315}, 0, 0},
        LocationCase{
            "AboveMultiline", ostra::clAbove, true, true, 3000, 900, 3000, 900, {0, 200, 3000, 700}, 0, 0},
        LocationCase{"Below", ostra::clBelow, true, false, 3000, 900, 3000, 515, {0, 0, 3000, 315}, 0, 320},
        LocationCase{
            "RightAutosize", ostra::clRight, true, false, 3000, 600, 3000, 315, {0, 0, 2095, 315}, 2100, 45},
        LocationCase{
            "RightManual", ostra::clRight, false, false, 3000, 600, 3000, 315, {0, 0, 2100, 315}, 2105, 45},
        LocationCase{"RightMultilineLow",
                     ostra::clRight,
                     true,
                     true,
                     3000,
                     200,
                     3000,
                     315,
                     {0, 0, 2095, 315},
                     2100,
                     45}),
    [](const auto& info) { return info.param.Name; });

TEST(CaptionBoxLayout, ManualLeftEdgeKeepsItsWidthOverResizes) {
    // Checked with and without rounding: a width that drifted by one rounding step per pass would
    // show after ten resizes.
    for (const bool rounding : {false, true}) {
        TestContainer control(rounding, 3000, 315, {0, 0, 900, 195});
        control.Settings.TextBoxAutosize = false;
        control.Settings.TextBoxLeft = 0;
        // TextBoxLeft is 0, yet the box is expected at 905, past the 900-wide caption, and it must
        // stay there across the resizes.
        control.Layout.DisplayCaption(ostra::clLeft);
        const float width = control.Width();
        for (int i = 0; i < 10; ++i) {
            control.ResizeTo(width, 315);
        }
        EXPECT_FLOAT_EQ(control.Width(), width) << "rounding " << rounding;
        EXPECT_FLOAT_EQ(control.Box(0).Left, 905) << "the gap to the caption stays";
    }
}

TEST(CaptionBoxLayout, BoxesBeyondTheRightEdgeComeBack) {
    TestContainer control(false, 3000, 315, {0, 0, 900, 195});
    control.Settings.TextBoxAutosize = false;
    // A left edge of 5000 lies outside the 3000-wide control; the expected edge 2850 is 3000 minus
    // the 150-twip box, and it is also written back to Settings.
    control.Settings.TextBoxLeft = 5000;
    control.Layout.DisplayCaption(ostra::clLeft);
    EXPECT_FLOAT_EQ(control.Box(0).Left, 2850);
    EXPECT_FLOAT_EQ(control.Box(0).Width, 150);
    EXPECT_EQ(control.Settings.TextBoxLeft, 2850);
}

TEST(CaptionBoxLayout, EveryLocationSettlesInARoundingContainer) {
    // Steps through every integer from clNone to clRight, trying each location with both multiline
    // and both autosize settings.
    for (std::int32_t location = ostra::clNone; location <= ostra::clRight; ++location) {
        for (const bool multiline : {false, true}) {
            for (const bool autosize : {false, true}) {
                // The sizes 3001 by 611 and the caption's 907 by 197 are not multiples of 15, so
                // every size the layout asks for is rounded to something else and the layout has
                // to settle on the rounded values.
                TestContainer control(true, 3001, 611, {0, 0, 907, 197});
                control.SetCaptionSize(907, 197);
                control.Settings.Multiline = multiline;
                control.Settings.TextBoxAutosize = autosize;
                control.Settings.TextBoxLeft = 3;
                control.Layout.DisplayCaption(location);
                for (int i = 0; i < 5; ++i) {
                    // Each of the five resizes changes both sizes (3001 + 17i by 611 - 11i), so
                    // every one starts a new chain of passes; the limit of 100 covers all of them
                    // together.
                    control.ResizeTo(3001 + 17 * i, 611 - 11 * i);
                }
                EXPECT_LT(control.Passes, 100) << location << multiline << autosize;
            }
        }
    }
}

TEST(CaptionBoxLayout, BelowSwitchesTheCaptionsAutoSizeOn) {
    TestContainer control(false, 3000, 315, {0, 0, 900, 195});
    // Auto-size is turned off before the location is chosen, so the expectation shows that
    // DisplayCaption(clBelow) turned it back on.
    control.SetLabelAutoSize(false);
    control.Layout.DisplayCaption(ostra::clBelow);
    EXPECT_TRUE(control.LabelAutoSize());
}

TEST(CaptionBoxLayout, AnUnknownLocationMovesNothing) {
    // Both 7 and -1 lie outside clNone to clRight; each is still stored in Settings, but the boxes
    // keep their constructor rect and the label keeps its own.
    for (const std::int32_t location : {7, -1}) {
        TestContainer control(false, 3000, 600, {10, 10, 900, 195});
        control.Layout.DisplayCaption(location);
        control.ResizeTo(2000, 700);
        EXPECT_EQ(control.Settings.DisplayCaption, location);
        ExpectRect(control.Box(0), 2000, 0, 1500, 315);
        ExpectRect(control.Label(), 10, 10, 900, 195);
    }
}

// A container whose size changes fail after the first few.
class FailingContainer : public TestContainer {
public:
    using TestContainer::TestContainer;
    // Only height changes can fail, and only while Fail is set; the exception is thrown before the
    // base class changes the size or starts a pass.
    void SetHeight(float height) override {
        if (Fail) {
            throw std::runtime_error("refused");
        }
        TestContainer::SetHeight(height);
    }
    bool Fail = false;
};

TEST(CaptionBoxLayout, AnErrorInAPassClearsTheLayoutFlag) {
    // With clNone and a height of 900, the resize to 600 reaches SetHeight, which throws out of
    // the pass; the second ResizeTo must then still lay out, which shows as the box taking the new
    // width of 2000.
    FailingContainer control(false, 3000, 900, {0, 0, 900, 195});
    control.Layout.DisplayCaption(ostra::clNone);
    control.Fail = true;
    EXPECT_THROW(control.ResizeTo(3000, 600), std::runtime_error);
    control.Fail = false;
    control.ResizeTo(2000, 600);
    EXPECT_FLOAT_EQ(control.Box(0).Width, 2000) << "the next pass runs";
}

} // namespace
