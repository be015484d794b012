/*
 * Lays out a caption label and two text boxes inside a control, in twips, through the
 * CaptionBoxSurface interface. DisplayCaption makes a first placement for a caption location and
 * then a pass; Resize runs a pass that sets minimum sizes and puts label and boxes in place for
 * the stored location. SetBoxes writes one field of both boxes alike. By the surface's contract,
 * each real change of the control's size calls back into Resize, and layoutFlag_ and passDepth_
 * bound that re-entry.
 */
#include "CaptionBoxLayout.h"

#include <cmath>

namespace ostra {

CaptionBoxSurface::~CaptionBoxSurface() = default;

namespace {

constexpr float kGap = 5;
constexpr float kCaptionTop = 45;
constexpr float kMinimumBoxWidth = 150;
// Height of a single-line box, and of the control when it holds one.
constexpr float kSingleLineHeight = 315;

// Clears the layout flag however the routine that set it ends.
class FlagClearer {
public:
    explicit FlagClearer(bool& flag) : flag_(flag) {}
    ~FlagClearer() { flag_ = false; }
    FlagClearer(const FlagClearer&) = delete;
    FlagClearer& operator=(const FlagClearer&) = delete;

private:
    bool& flag_;
};

// Raised on entry to ArrangeControls and lowered on every exit, exceptions included, so Resize can
// refuse a third level.
class DepthCounter {
public:
    explicit DepthCounter(int& depth) : depth_(++depth) {}
    ~DepthCounter() { --depth_; }
    DepthCounter(const DepthCounter&) = delete;
    DepthCounter& operator=(const DepthCounter&) = delete;

private:
    int& depth_;
};

} // namespace

void CaptionBoxLayout::DisplayCaption(std::int32_t location) {
    settings_.DisplayCaption = location;
    // An unknown location is stored but places nothing and runs no pass. clNone hides the label
    // and goes straight to a pass; every other location places first, and each placement ends in
    // Resize, PlaceLeft and PlaceRight through HeightFix.
    switch (location) {
    case clNone:
        surface_.SetLabelVisible(false);
        Resize();
        break;
    case clLeft:
        PlaceLeft();
        break;
    case clAbove:
        PlaceAbove();
        break;
    case clBelow:
        PlaceBelow();
        break;
    case clRight:
        PlaceRight();
        break;
    default:
        break;
    }
}

// Boxes start at the stored TextBoxLeft rather than after the label; the pass that follows moves
// them clear of the label when they overlap it.
void CaptionBoxLayout::PlaceLeft() {
    surface_.SetLabelVisible(true);
    SetLabelField(&TwipsRect::Left, 0);
    SetLabelField(&TwipsRect::Top, kCaptionTop);
    SetLabelField(&TwipsRect::Height, H());
    CaptionFit();
    SetBoxes(&TwipsRect::Left, static_cast<float>(settings_.TextBoxLeft));
    SetBoxes(&TwipsRect::Width, W() - kGap);
    HeightFix();
}

void CaptionBoxLayout::PlaceAbove() {
    surface_.SetLabelVisible(true);
    SetLabelField(&TwipsRect::Top, 0);
    SetLabelField(&TwipsRect::Left, 0);
    SetBoxes(&TwipsRect::Top, Lh() + kGap);
    SetBoxes(&TwipsRect::Left, 0);
    SetBoxes(&TwipsRect::Width, W());
    // The new height comes from the multi-line box plus label and gap; Guarded stops this change
    // from starting a pass before Resize runs one.
    Guarded(&CaptionBoxSurface::SetHeight, surface_.Box(1).Height + Lh() + kGap);
    Resize();
}

void CaptionBoxLayout::PlaceBelow() {
    surface_.SetLabelVisible(true);
    SetBoxes(&TwipsRect::Top, 0);
    SetBoxes(&TwipsRect::Left, 0);
    SetBoxes(&TwipsRect::Width, W());
    SetLabelField(&TwipsRect::Top, Bh() + kGap);
    SetLabelField(&TwipsRect::Left, 0);
    if (!surface_.LabelAutoSize()) {
        surface_.SetLabelAutoSize(true);
    }
    Guarded(&CaptionBoxSurface::SetHeight, Bh() + Lh() + kGap);
    Resize();
}

void CaptionBoxLayout::PlaceRight() {
    surface_.SetLabelVisible(true);
    SetBoxes(&TwipsRect::Left, 0);
    SetBoxes(&TwipsRect::Top, 0);
    SetLabelField(&TwipsRect::Top, kCaptionTop);
    SetBoxes(&TwipsRect::Width, W() - Lw());
    SetLabelField(&TwipsRect::Left, Bw() + kGap);
    SetLabelField(&TwipsRect::Height, H());
    CaptionFit();
    HeightFix();
}

// A label that sizes itself to its caption takes that size back after a
// height was given to it.
void CaptionBoxLayout::CaptionFit() {
    if (surface_.LabelAutoSize()) {
        surface_.SetLabelAutoSize(true);
    }
}

// Both branches end in a pass.
void CaptionBoxLayout::HeightFix() {
    if (!settings_.Multiline) {
        SetBoxes(&TwipsRect::Height, kSingleLineHeight);
        Guarded(&CaptionBoxSurface::SetHeight, kSingleLineHeight);
    } else {
        Guarded(&CaptionBoxSurface::SetHeight, Bh());
    }
    Resize();
}

void CaptionBoxLayout::Resize() {
    // The flag is set while a placement or pass changes the control's size, so the resize that
    // change causes stops here; depth 2 means a nested pass is running, which may start no third.
    if (layoutFlag_ || passDepth_ >= 2) {
        return;
    }
    if (!settings_.TextBoxAutosize && settings_.DisplayCaption == clLeft) {
        ManualLeftEdge();
    }
    ArrangeControls();
}

// Boxes at the caption keep the gap to it, so a pass never widens the control
// again; boxes beyond the right edge come back 150 wide.
void CaptionBoxLayout::ManualLeftEdge() {
    const TwipsRect label = surface_.Label();
    // Example: label at 0 and 600 wide, box left 300: 300 < 605, so both boxes move to 605, and in
    // a control 2000 wide get width 1395. A box left of 1200 in a control 1000 wide moves to 850,
    // TextBoxLeft records 850, and the width loop gives 150.
    if (surface_.Box(0).Left < label.Width + kGap) {
        SetBoxes(&TwipsRect::Left, label.Width + label.Left + kGap);
    }
    for (int index = 0; index < 2; ++index) {
        TwipsRect box = surface_.Box(index);
        if (box.Left > W()) {
            box.Left = W() - kMinimumBoxWidth;
            surface_.SetBox(index, box);
            settings_.TextBoxLeft = static_cast<std::int32_t>(std::nearbyint(W() - kMinimumBoxWidth));
        }
    }
    for (int index = 0; index < 2; ++index) {
        TwipsRect box = surface_.Box(index);
        box.Width = W() - box.Left < kMinimumBoxWidth ? kMinimumBoxWidth : W() - box.Left;
        surface_.SetBox(index, box);
    }
}

void CaptionBoxLayout::ArrangeControls() {
    // Destruction runs in reverse, clearing the flag before lowering the depth. While the flag is
    // set a size change starts no nested pass; Guarded clears it on its way out, so a plain size
    // change later in the same pass does start one, at depth 2.
    const DepthCounter depth(passDepth_);
    const FlagClearer clearer(layoutFlag_);
    layoutFlag_ = true;
    switch (settings_.DisplayCaption) {
    case clNone:
        ArrangeNone();
        break;
    case clLeft:
        ArrangeLeft();
        break;
    case clAbove:
        ArrangeAboveOrBelow(false);
        break;
    case clBelow:
        ArrangeAboveOrBelow(true);
        break;
    case clRight:
        ArrangeRight();
        break;
    default:
        break;
    }
}

void CaptionBoxLayout::SingleLineHeight() {
    // A control shorter than one line keeps its height.
    if (!settings_.Multiline && H() >= kSingleLineHeight) {
        SetBoxes(&TwipsRect::Height, kSingleLineHeight);
        surface_.SetHeight(Bh());
    }
}

void CaptionBoxLayout::ArrangeNone() {
    if (W() < kMinimumBoxWidth) {
        SetBoxes(&TwipsRect::Width, kMinimumBoxWidth);
        surface_.SetWidth(Bw());
    }
    SingleLineHeight();
    SetBoxes(&TwipsRect::Left, 0);
    SetBoxes(&TwipsRect::Width, W());
    SetBoxes(&TwipsRect::Top, 0);
    SetBoxes(&TwipsRect::Height, H());
}

void CaptionBoxLayout::ArrangeLeft() {
    SingleLineHeight();
    // Reported rounds the needed width as the container would. Example: label 600 wide needs 755;
    // a control 700 wide gets boxes 150 wide and becomes 755 wide.
    if (surface_.Reported(Lw() + kMinimumBoxWidth + kGap) > W()) {
        SetBoxes(&TwipsRect::Width, kMinimumBoxWidth);
        surface_.SetWidth(Bw() + Lw() + kGap);
    }
    if (settings_.TextBoxAutosize) {
        SetBoxes(&TwipsRect::Left, Lw() + kGap);
        SetBoxes(&TwipsRect::Top, 0);
        SetBoxes(&TwipsRect::Height, H());
        SetBoxes(&TwipsRect::Width, W() - (Lw() + kGap));
        return;
    }
    if (surface_.Reported(Lw() + kGap + Bw()) > W()) {
        Guarded(&CaptionBoxSurface::SetWidth, Lw() + kGap + Bw());
    }
    SetBoxes(&TwipsRect::Top, 0);
    SetBoxes(&TwipsRect::Height, H());
}

void CaptionBoxLayout::ArrangeAboveOrBelow(bool below) {
    if (W() < Lw()) {
        Guarded(&CaptionBoxSurface::SetWidth, Lw());
    }
    if (Lh() + kSingleLineHeight + kGap > H()) {
        SetBoxes(&TwipsRect::Height, kSingleLineHeight);
        Guarded(&CaptionBoxSurface::SetHeight, Bh() + Lh() + kGap);
    }
    SetBoxes(&TwipsRect::Left, 0);
    SetBoxes(&TwipsRect::Top, below ? 0 : Lh() + kGap);
    SetBoxes(&TwipsRect::Width, W());
    // A multi-line box takes all the height left by the label; a single-line box gets one line,
    // and the control's height is then made to match it exactly.
    SetBoxes(&TwipsRect::Height, settings_.Multiline ? H() - (Lh() + kGap) : kSingleLineHeight);
    if (surface_.Reported(Bh() + Lh() + kGap) != H() && !settings_.Multiline) {
        surface_.SetHeight(Bh() + Lh() + kGap);
    }
    if (below) {
        SetLabelField(&TwipsRect::Top, Bh() + kGap);
    }
}

void CaptionBoxLayout::ArrangeRight() {
    // Example: multi-line at 1000 keeps 1000; single-line at 500 becomes 315.
    if (H() != kSingleLineHeight && (!settings_.Multiline || H() < kSingleLineHeight)) {
        SetBoxes(&TwipsRect::Height, kSingleLineHeight);
        surface_.SetHeight(Bh());
    }
    if (surface_.Reported(Lw() + kMinimumBoxWidth + kGap) > W()) {
        SetBoxes(&TwipsRect::Width, kMinimumBoxWidth);
        Guarded(&CaptionBoxSurface::SetWidth, Bw() + Lw() + kGap);
    }
    if (settings_.TextBoxAutosize) {
        SetBoxes(&TwipsRect::Left, 0);
        SetBoxes(&TwipsRect::Width, W() - Lw() - kGap);
        SetBoxes(&TwipsRect::Height, H());
        SetLabelField(&TwipsRect::Top, kCaptionTop);
        SetLabelField(&TwipsRect::Height, H());
        SetLabelField(&TwipsRect::Left, Bw() + kGap);
        return;
    }
    if (surface_.Reported(Bw() + Lw()) > W()) {
        surface_.SetWidth(Bw() + Lw());
    }
    SetLabelField(&TwipsRect::Left, W() - Lw() + kGap);
    SetLabelField(&TwipsRect::Height, H());
    SetBoxes(&TwipsRect::Height, H());
    SetBoxes(&TwipsRect::Left, 0);
}

void CaptionBoxLayout::Guarded(void (CaptionBoxSurface::*setSize)(float), float size) {
    layoutFlag_ = true;
    const FlagClearer clearer(layoutFlag_);
    (surface_.*setSize)(size);
}

void CaptionBoxLayout::SetBoxes(float TwipsRect::*field, float value) {
    // Both boxes get the same value, so the hidden box stands where the shown one does.
    for (int index = 0; index < 2; ++index) {
        TwipsRect box = surface_.Box(index);
        box.*field = value;
        surface_.SetBox(index, box);
    }
}

void CaptionBoxLayout::SetLabelField(float TwipsRect::*field, float value) {
    // Read, change one field, write back, so the other three fields stay as they are.
    TwipsRect label = surface_.Label();
    label.*field = value;
    surface_.SetLabel(label);
}

} // namespace ostra
