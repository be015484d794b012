#pragma once

#include "QuilletExport.h"

#include <cstdint>
#include <optional>

namespace quillet {

enum CaptionVisibility : std::int32_t {
    capNone = 0,
    capLeft = 1,
    capAbove = 2,
};

// The control as its caption layout sees it, in twips: its extent as the
// container reports it, and the label and box on it.
class QUILLET_EXPORT CaptionLayoutTarget {
public:
    virtual ~CaptionLayoutTarget();

    virtual float Width() const = 0;
    virtual float Height() const = 0;
    // Runs the resize routine before it returns, as a change of the
    // control's extent does.
    virtual void SetHeight(float height) = 0;
    virtual float LabelWidth() const = 0;
    virtual float LabelHeight() const = 0;
    virtual void MoveBox(float left, float top, float width, float height) = 0;
    virtual void MoveLabel(float left, float top) = 0;
    virtual void SetLabelVisible(bool visible) = 0;
    // 0 left-justified, 1 right-justified.
    virtual void SetLabelAlignment(int alignment) = 0;
};

struct BoxPlacement {
    float Left = 0;
    float Top = 0;
    float Width = 0;
    float Height = 0;
};

// Where the resize routine puts the box for a control W by H with a label
// Lw by Lh; none for a CaptionVisible it leaves alone.
QUILLET_EXPORT std::optional<BoxPlacement> ResizedBox(float width, float height, float labelWidth,
                                                      float labelHeight, std::int32_t captionVisible);

// The resize routine: the box, then the label; each statement ignores its
// own error, and a box with a negative width or height stays where it was.
QUILLET_EXPORT void ArrangeCaption(CaptionLayoutTarget& target, std::int32_t captionVisible);

// What CaptionVisible let does after storing the value: shows or hides the
// label and gives the control the height its layout needs.
QUILLET_EXPORT void ApplyCaptionVisible(CaptionLayoutTarget& target, std::int32_t captionVisible);

} // namespace quillet
