#pragma once

#include "OstraExport.h"

#include <cstdint>

namespace ostra {

enum CaptionLocations : std::int32_t {
    clNone = 0,
    clLeft = 1,
    clAbove = 2,
    clBelow = 3,
    clRight = 4,
};

struct TwipsRect {
    float Left = 0;
    float Top = 0;
    float Width = 0;
    float Height = 0;
};

// The caption box as its layout sees it, in twips: the control's extent as
// its container reports it, the label and the two boxes (0 single-line,
// 1 multi-line).
class OSTRA_EXPORT CaptionBoxSurface {
public:
    virtual ~CaptionBoxSurface();

    virtual float Width() const = 0;
    virtual float Height() const = 0;
    // A change of the control's size runs the resize routine before it
    // returns; an assignment that leaves the size as it is runs nothing.
    virtual void SetWidth(float width) = 0;
    virtual void SetHeight(float height) = 0;
    // The size the container would report after being given this one.
    virtual float Reported(float size) const = 0;

    virtual TwipsRect Label() const = 0;
    virtual void SetLabel(const TwipsRect& place) = 0;
    virtual void SetLabelVisible(bool visible) = 0;
    virtual bool LabelAutoSize() const = 0;
    // True fits the label to its caption.
    virtual void SetLabelAutoSize(bool autoSize) = 0;

    virtual TwipsRect Box(int index) const = 0;
    virtual void SetBox(int index, const TwipsRect& place) = 0;
};

// The stored settings the layout reads (TextBoxLeft it also writes).
struct CaptionBoxSettings {
    std::int32_t DisplayCaption = clNone;
    bool TextBoxAutosize = false;
    bool Multiline = false;
    std::int32_t TextBoxLeft = 0;
};

// Places the caption and the boxes for the caption's location, and holds
// the control to the sizes that needs. Its own size changes run the resize
// routine again only where a pass means them to, and a nested pass starts
// no further one, so every pass ends.
class OSTRA_EXPORT CaptionBoxLayout final {
public:
    CaptionBoxLayout(CaptionBoxSurface& surface, CaptionBoxSettings& settings)
        : surface_(surface), settings_(settings) {}

    // DisplayCaption let (the notice is the caller's): the first placement
    // for the location, then a full pass.
    void DisplayCaption(std::int32_t location);
    // UserControl_Resize.
    void Resize();

private:
    void ArrangeControls();
    void ArrangeNone();
    void ArrangeLeft();
    void ArrangeAboveOrBelow(bool below);
    void ArrangeRight();

    void PlaceLeft();
    void PlaceAbove();
    void PlaceBelow();
    void PlaceRight();
    void CaptionFit();
    void HeightFix();
    void ManualLeftEdge();
    void SingleLineHeight();

    // A change of the control's size made with the layout flag set, which
    // is cleared again even when the change fails.
    void Guarded(void (CaptionBoxSurface::*setSize)(float), float size);
    void SetBoxes(float TwipsRect::*field, float value);
    void SetLabelField(float TwipsRect::*field, float value);
    float Lw() const { return surface_.Label().Width; }
    float Lh() const { return surface_.Label().Height; }
    float Bw() const { return surface_.Box(0).Width; }
    float Bh() const { return surface_.Box(0).Height; }
    float W() const { return surface_.Width(); }
    float H() const { return surface_.Height(); }

    CaptionBoxSurface& surface_;
    CaptionBoxSettings& settings_;
    bool layoutFlag_ = false;
    int passDepth_ = 0;
};

} // namespace ostra
