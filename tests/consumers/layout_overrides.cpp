// A host's controls that declare, by chance, functions of the signatures of
// the controls' private views for their layouts (a host's own Width() or
// SetWidth()). Such a function would take the layout's place and move the
// text box, so each must stop the compile: consume.sh expects one error for
// each of the 21 declarations below.
#include <ostra/QuilletCaption.h>
#include <quillet/Quillet.h>

class HostBox : public quillet::Quillet {
public:
    float Width() const;
    float Height() const;
    void SetHeight(float height);
    float LabelWidth() const;
    float LabelHeight() const;
    void MoveBox(float left, float top, float width, float height);
    void MoveLabel(float left, float top);
    void SetLabelVisible(bool visible);
    void SetLabelAlignment(int alignment);
};

class HostCaption : public ostra::QuilletCaption {
public:
    float Width() const;
    float Height() const;
    void SetWidth(float width);
    void SetHeight(float height);
    float Reported(float size) const;
    ostra::TwipsRect Label() const;
    void SetLabel(const ostra::TwipsRect& place);
    void SetLabelVisible(bool visible);
    bool LabelAutoSize() const;
    void SetLabelAutoSize(bool autoSize);
    ostra::TwipsRect Box(int index) const;
    void SetBox(int index, const ostra::TwipsRect& place);
};
