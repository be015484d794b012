/*
 * Declares a composite Qt control made of a caption label and two text boxes: index 0 is a
 * single-line box and index 1 a multi-line box, and the Multiline setting decides which of the two
 * is used. Each Q_PROPERTY maps to a getter and setter pair. The Apply* helpers push values onto
 * one constituent, and per-index arrays keep a value for each box. Placement is handed to a
 * CaptionBoxLayout, which reads the shared settings_ and works on the control through the private
 * CaptionBoxSurface overrides, in twips. Each constituent is a RelayWidget, which passes key,
 * focus and mouse events on through its handler members.
 */
#pragma once

#include "OstraExport.h"

#include "CaptionBoxLayout.h"
#include "TypeLibrary.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace quillet {
// Only declared here, because the persistence handlers below take it by reference.
class PropertyBag;
} // namespace quillet

namespace ostra {

// Only declared here: the members below hold pointers to its instantiations, so no complete type
// is needed in this header.
template <class Base> class RelayWidget;

// The values of CaptionBackStyle. Both the field initialiser and the bag default use Transparent.
enum BackStyles : std::int32_t {
    Transparent = 0,
    Opaque = 1,
};

// The values of TextBorderStyle. Both boxes start as FixedSingle through the borderStyles_
// initialiser.
enum BorderStyles : std::int32_t {
    None = 0,
    FixedSingle = 1,
};

// A text box with a caption left of, above, below or right of it, or none;
// a single-line and a multi-line box kept holding the same text, of which
// one is shown. Positions are in twips.
class OSTRA_EXPORT QuilletCaption : public QWidget, private CaptionBoxSurface {
    Q_OBJECT
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(bool Multiline READ Multiline WRITE SetMultiline)
    Q_PROPERTY(QString Text READ Text WRITE SetText USER true)
    Q_PROPERTY(bool SelectTextOnGotFocus READ SelectTextOnGotFocus WRITE SetSelectTextOnGotFocus)
    Q_PROPERTY(qint32 DisplayCaption READ DisplayCaption WRITE SetDisplayCaption)
    Q_PROPERTY(quint32 LockedTextColor READ LockedTextColor WRITE SetLockedTextColor)
    Q_PROPERTY(quint32 TextBackColor READ TextBackColor WRITE SetTextBackColor)
    Q_PROPERTY(qint32 TextBoxWidth READ TextBoxWidth WRITE SetTextBoxWidth)
    Q_PROPERTY(qint32 TextBoxLeft READ TextBoxLeft WRITE SetTextBoxLeft)
    Q_PROPERTY(quint32 TextForeColor READ TextForeColor WRITE SetTextForeColor)
    Q_PROPERTY(quint32 CaptionForeColor READ CaptionForeColor WRITE SetCaptionForeColor)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(bool Locked READ Locked WRITE SetLocked)
    Q_PROPERTY(bool TextBoxAutosize READ TextBoxAutosize WRITE SetTextBoxAutosize)
    Q_PROPERTY(QFont TextFont READ TextFont WRITE SetTextFont)
    Q_PROPERTY(QFont CaptionFont READ CaptionFont WRITE SetCaptionFont)
    Q_PROPERTY(qint32 CaptionBackStyle READ CaptionBackStyle WRITE SetCaptionBackStyle)
    Q_PROPERTY(qint32 TextBorderStyle READ TextBorderStyle WRITE SetTextBorderStyle)
    Q_PROPERTY(bool CaptionAutoSize READ CaptionAutoSize WRITE SetCaptionAutoSize)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    explicit QuilletCaption(QWidget* parent = nullptr);

    // Kept in its own flag, apart from Locked.
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);
    // Stored in settings_, so the layout sees it as well. When it is true, loaded text goes to box
    // 1 rather than box 0.
    bool Multiline() const { return settings_.Multiline; }
    void SetMultiline(bool value);
    QString Text() const;
    void SetText(const QString& value);
    // The setter only stores the flag. InitProperties sets it to true and ReadProperties writes it
    // directly.
    bool SelectTextOnGotFocus() const { return selectTextOnGotFocus_; }
    void SetSelectTextOnGotFocus(bool value) { selectTextOnGotFocus_ = value; }
    std::int32_t DisplayCaption() const { return settings_.DisplayCaption; }
    void SetDisplayCaption(std::int32_t value);
    // Colours are OLE colours: 0x00BBGGRR or a system colour.
    std::uint32_t LockedTextColor() const { return lockedTextColor_; }
    void SetLockedTextColor(std::uint32_t value);
    // Reports box 0's entry. ReadProperties writes the same bag value into both entries, so the
    // two normally agree.
    std::uint32_t TextBackColor() const { return backColors_[0]; }
    void SetTextBackColor(std::uint32_t value);
    std::int32_t TextBoxWidth() const;
    void SetTextBoxWidth(std::int32_t value);
    // Read from settings_, the same structure the layout works from.
    std::int32_t TextBoxLeft() const { return settings_.TextBoxLeft; }
    void SetTextBoxLeft(std::int32_t value);
    // Like TextBackColor, this reports box 0, and the bag loads one value into both boxes.
    std::uint32_t TextForeColor() const { return foreColors_[0]; }
    void SetTextForeColor(std::uint32_t value);
    std::uint32_t CaptionForeColor() const { return captionForeColor_; }
    void SetCaptionForeColor(std::uint32_t value);
    bool Enabled() const;
    void SetEnabled(bool value);
    bool Locked() const;
    void SetLocked(bool value);
    bool TextBoxAutosize() const { return settings_.TextBoxAutosize; }
    void SetTextBoxAutosize(bool value);
    QFont TextFont() const { return textFont_; }
    void SetTextFont(const QFont& value);
    QFont CaptionFont() const { return captionFont_; }
    void SetCaptionFont(const QFont& value);
    // Taken as a 16-bit integer: a value beyond raises 6 (Overflow).
    std::int32_t CaptionBackStyle() const { return captionBackStyle_; }
    void SetCaptionBackStyle(std::int32_t value);
    // Reports box 0's border style. ReadProperties gives both boxes the value of the one
    // "TextBorderStyle" key.
    std::int32_t TextBorderStyle() const { return borderStyles_[0]; }
    void SetTextBorderStyle(std::int32_t value);
    bool CaptionAutoSize() const { return captionAutoSize_; }
    void SetCaptionAutoSize(bool value);
    QString Caption() const;
    void SetCaption(const QString& value);

    Q_INVOKABLE void Refresh();
    // Shows a fresh About box modally.
    Q_INVOKABLE void ShowAboutBox();

    // Sets up a new instance: ambient fonts, a left caption, the default caption text and a box
    // left taken from the caption's width.
    void UserControl_InitProperties();
    // Stops at a value that does not convert (error 13), keys before it
    // applied.
    void UserControl_ReadProperties(const quillet::PropertyBag& bag);
    // Each key is written together with a default. Box 0's colours, border and width stand for
    // both boxes.
    void UserControl_WriteProperties(quillet::PropertyBag& bag) const;
    void UserControl_Resize();
    void UserControl_GotFocus();

signals:
    void Click();
    void DblClick();
    void Change();
    // Arguments by reference: the host's handlers must be connected directly,
    // and what they leave is what the box acts on.
    void KeyDown(short& KeyCode, short& Shift);
    void KeyPress(short& KeyAscii);
    void KeyUp(short& KeyCode, short& Shift);
    void MouseDown(short& Button, short& Shift, float& X, float& Y);
    void MouseMove(short& Button, short& Shift, float& X, float& Y);
    void MouseUp(short& Button, short& Shift, float& X, float& Y);
    // The property-change notice, by the property's name.
    void PropertyChanged(const QString& name);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    using SingleLineBox = RelayWidget<QLineEdit>;
    using MultiLineBox = RelayWidget<QPlainTextEdit>;
    using CaptionLabel = RelayWidget<QLabel>;

    // Called with a box and its index, so that one template serves both the single-line and the
    // multi-line box.
    template <class BoxType> void ConnectRelays(BoxType* box, int index);
    template <class Widget> void ConnectMouse(Widget* widget);
    void txtMain_Change(int index);
    void txtMain_GotFocus(int index);
    void SelectAll(int index);
    // Index 0 is the single-line box and index 1 the multi-line box, as chosen in ReadProperties
    // from Multiline.
    QString BoxText(int index) const;
    void SetBoxText(int index, const QString& text);
    QWidget* BoxWidget(int index) const;

    void ApplyBackColor(int index, std::uint32_t value);
    void ApplyForeColor(int index, std::uint32_t value);
    void ApplyCaptionForeColor(std::uint32_t value);
    void ApplyLocked(int index, bool locked);
    void ApplyBoxFont(int index, const QFont& font);
    void ApplyCaptionFont(const QFont& font);
    void ApplyCaptionBackStyle(std::int32_t value);
    void ApplyBorderStyle(int index, std::int32_t value);
    void ApplyCaptionAutoSize(bool value);
    void ApplyBoxWidth(int index, float width);
    void ShowSelectedBox();
    // The default for TextFont and CaptionFont, both when reading and when writing.
    QFont AmbientFont() const;

    // The layout's view of the control, in twips. Final, so that a host's
    // own function of one of these signatures is a compile error rather
    // than the layout's new view of the control.
    float Width() const final;
    float Height() const final;
    void SetWidth(float width) final;
    void SetHeight(float height) final;
    float Reported(float size) const final;
    TwipsRect Label() const final;
    void SetLabel(const TwipsRect& place) final;
    void SetLabelVisible(bool visible) final;
    bool LabelAutoSize() const final { return captionAutoSize_; }
    void SetLabelAutoSize(bool autoSize) final;
    TwipsRect Box(int index) const final;
    void SetBox(int index, const TwipsRect& place) final;
    void ResizeSelf(int width, int height);

    // Only the persistence handlers' direct setText calls touch the label here; the rest goes
    // through the Apply* helpers.
    CaptionLabel* lblMain_;
    SingleLineBox* txtMain0_;
    MultiLineBox* txtMain1_;

    // Must stay declared before layout_, because members are built in declaration order and
    // layout_ is given a reference to it.
    CaptionBoxSettings settings_;
    // Binds this control, through its private CaptionBoxSurface base, as the surface the layout
    // measures and places.
    CaptionBoxLayout layout_{*this, settings_};
    bool selectTextOnGotFocus_ = false;
    bool readOnly_ = false;
    // The colour a locked box shows. Its default is GreyText in both InitProperties and the bag.
    std::uint32_t lockedTextColor_ = 0;
    // What ReadOnly and Locked put aside; each half knows whether it holds
    // something.
    struct {
        // ReadProperties sets HasFore and ForeColor when the loaded boxes are locked.
        bool HasBack = false;
        std::uint32_t BackColor = 0;
        bool Locked = false;
        bool HasFore = false;
        std::uint32_t ForeColor = 0;
    } savedState_;

    // One entry per box, indexed as for BoxWidget: 0 single-line, 1 multi-line.
    std::array<std::uint32_t, 2> backColors_{};
    std::array<std::uint32_t, 2> foreColors_{};
    std::array<std::int32_t, 2> borderStyles_{FixedSingle, FixedSingle};
    std::uint32_t captionForeColor_ = 0;
    std::int32_t captionBackStyle_ = Transparent;
    // Starts true, matching both ApplyCaptionAutoSize(true) in InitProperties and the bag default.
    bool captionAutoSize_ = true;
    QFont textFont_;
    QFont captionFont_;
    QString multiLineText_;
    bool resizingSelf_ = false;
};

} // namespace ostra
