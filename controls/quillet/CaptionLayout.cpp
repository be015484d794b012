/*
 * Places a control's caption label and text box, in twips, through the CaptionLayoutTarget
 * interface. ResizedBox works out where the box goes for a CaptionVisible value, and
 * ArrangeCaption moves the box and then the label there. ApplyCaptionVisible also sets the
 * control's height, the label's visibility and its alignment. Every step runs inside Statement,
 * which swallows a VbError, so a failed step leaves its own change undone and the steps after it
 * still run.
 */
#include "CaptionLayout.h"

#include "VbError.h"

#include <cmath>
#include <functional>

namespace quillet {

CaptionLayoutTarget::~CaptionLayoutTarget() = default;

namespace {

// Twips between the label and the box: added to the label width for capLeft and to the label
// height for capAbove.
constexpr float kGap = 50;
constexpr float kLabelTopLeft = 45;
constexpr float kAboveRaise = 30;
constexpr float kBoxHeight = 315;

// A layout statement whose failure leaves it undone and lets the next run.
void Statement(const std::function<void()>& step) {
    // Only a VbError is swallowed; any other exception still leaves the whole layout call.
    try {
        step();
    } catch (const VbError&) {
    }
}

// The box refuses a negative or unrepresentable size, keeping its place.
void MoveBoxChecked(CaptionLayoutTarget& target, const BoxPlacement& box) {
    // NaN or infinity in any field, or a negative size, raises 380, and Statement swallows it. For
    // capLeft, a control 1000 wide with a 1200-wide label gives width 1000 - 1200 - 50 = -250, so
    // the box keeps its old place.
    const bool finite = std::isfinite(box.Left) && std::isfinite(box.Top) && std::isfinite(box.Width) &&
                        std::isfinite(box.Height);
    if (!finite || box.Width < 0 || box.Height < 0) {
        throw VbError(380, "Invalid property value");
    }
    target.MoveBox(box.Left, box.Top, box.Width, box.Height);
}

void MoveBoxStatement(CaptionLayoutTarget& target, const BoxPlacement& box) {
    Statement([&] { MoveBoxChecked(target, box); });
}

void MoveLabelStatement(CaptionLayoutTarget& target, float top) {
    Statement([&] { target.MoveLabel(0, top); });
}

void ShowLabel(CaptionLayoutTarget& target, int alignment) {
    Statement([&] { target.SetLabelVisible(true); });
    Statement([&] { target.SetLabelAlignment(alignment); });
}

} // namespace

std::optional<BoxPlacement> ResizedBox(float width, float height, float labelWidth, float labelHeight,
                                       std::int32_t captionVisible) {
    switch (captionVisible) {
    case capNone:
        return BoxPlacement{0, 0, width, height};
    case capLeft:
        // For example, width 5475 and label width 1500 give left 1550 and width 3875.
        return BoxPlacement{labelWidth + kGap, 0, width - labelWidth - kGap, height};
    case capAbove:
        // The box sits 30 twips higher than label height plus gap. With label height 195 and
        // control height 560, top is 215 and height is 560 - 245 = 315.
        return BoxPlacement{0, labelHeight + kGap - kAboveRaise, width, height - labelHeight - kGap};
    default:
        // Any other value gives no placement, and ArrangeCaption then changes nothing.
        return std::nullopt;
    }
}

void ArrangeCaption(CaptionLayoutTarget& target, std::int32_t captionVisible) {
    const auto box = ResizedBox(target.Width(), target.Height(), target.LabelWidth(), target.LabelHeight(),
                                captionVisible);
    if (!box) {
        return;
    }
    MoveBoxStatement(target, *box);
    // For capNone the label is not moved.
    if (captionVisible == capLeft) {
        MoveLabelStatement(target, kLabelTopLeft);
    } else if (captionVisible == capAbove) {
        MoveLabelStatement(target, 0);
    }
}

void ApplyCaptionVisible(CaptionLayoutTarget& target, std::int32_t captionVisible) {
    switch (captionVisible) {
    case capNone:
        // The box fills the current extent, the label is hidden, and then the height goes to 315.
        // SetHeight reruns the resize routine, which moves the box again.
        MoveBoxStatement(target, {0, 0, target.Width(), target.Height()});
        Statement([&] { target.SetLabelVisible(false); });
        Statement([&] { target.SetHeight(kBoxHeight); });
        break;
    case capLeft:
        // The height is set first, so the box placement below reads the new height of 315.
        Statement([&] { target.SetHeight(kBoxHeight); });
        // ResizedBox always returns a placement for capLeft, so dereferencing it here cannot hit
        // an empty optional.
        MoveBoxStatement(target, *ResizedBox(target.Width(), target.Height(), target.LabelWidth(),
                                             target.LabelHeight(), capLeft));
        MoveLabelStatement(target, kLabelTopLeft);
        ShowLabel(target, 1);
        break;
    case capAbove:
        // With label height 195, the control becomes 195 + 50 + 315 = 560 high. The box gets top
        // 215 and a fixed height of 315.
        Statement([&] { target.SetHeight(target.LabelHeight() + kGap + kBoxHeight); });
        MoveBoxStatement(target, {0, target.LabelHeight() + kGap - kAboveRaise, target.Width(), kBoxHeight});
        MoveLabelStatement(target, 0);
        ShowLabel(target, 0);
        break;
    default:
        break;
    }
}

} // namespace quillet
