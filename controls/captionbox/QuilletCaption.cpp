/*
 * Qt widget that shows a caption label with a single-line and a multi-line text box, Multiline
 * choosing which one is shown, and offers the control's properties, events and about box. Setters
 * apply a value to both boxes or the label, emit PropertyChanged and, where sizes may change, run
 * a layout pass through layout_. The twips members at the end let the layout read and set the
 * label, the boxes and the control's own size. Text is mirrored between the boxes, box 1 keeping
 * its CR LF form in multiLineText_.
 */
#include "QuilletCaption.h"

#include "DesignFont.h"
#include "DesignNames.h"
#include "OleColor.h"
#include "RelayWidget.h"
#include "UnavailableUpdateCheck.h"
#include "VbError.h"
#include "captionbox/frmAbout.h"

#include <QDesktopServices>
#include <QPushButton>
#include <QSignalBlocker>
#include <QUrl>
#include <cmath>
#include <limits>

namespace ostra {

namespace {

// Values a 16-bit property takes; beyond them the conversion overflows.
std::int32_t AsInteger(std::int32_t value) {
    // Example: 32767 passes, 40000 raises Overflow; setters check this before their own range
    // test.
    if (value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max()) {
        throw VbError(VbErrors::Overflow, "Overflow");
    }
    return value;
}

void RefuseUnless(bool accepted) {
    if (!accepted) {
        throw VbError(380, "Invalid property value");
    }
}

void SetPaletteColor(QWidget* widget, QPalette::ColorRole role, std::uint32_t oleColor) {
    // The palette is copied, changed in one role and set back whole, so the widget's other roles
    // stay as they are.
    QPalette palette = widget->palette();
    palette.setColor(role, FromOleColor(oleColor));
    widget->setPalette(palette);
}

TwipsRect ToTwips(const QRect& place) {
    return {static_cast<float>(PixelsToTwips(place.left())), static_cast<float>(PixelsToTwips(place.top())),
            static_cast<float>(PixelsToTwips(place.width())),
            static_cast<float>(PixelsToTwips(place.height()))};
}

QRect ToPixels(const TwipsRect& place) {
    return {TwipsToPixels(place.Left), TwipsToPixels(place.Top), TwipsToPixels(place.Width),
            TwipsToPixels(place.Height)};
}

// A multi-line box shows a CR LF as one line break and types CR LF for Enter.
QString ShownLines(const QString& text) {
    // Example: "a\r\nb" shows as "a\nb", and TypedLines gives "a\r\nb" back; a lone CR is left
    // alone both ways.
    return QString(text).replace("\r\n", "\n");
}

QString TypedLines(const QString& shown) {
    return QString(shown).replace("\n", "\r\n");
}

} // namespace

AboutBoxServices& AboutServices() {
    // One instance per process, returned by non-const reference, so its update-check maker and URL
    // opener can be replaced before an about box is shown.
    static AboutBoxServices services{[](QWidget* parent) -> std::unique_ptr<UpdateCheck> {
                                         return std::make_unique<UnavailableUpdateCheck>(parent);
                                     },
                                     [](const QString& url) { return QDesktopServices::openUrl(QUrl(url)); }};
    return services;
}

QuilletCaption::QuilletCaption(QWidget* parent)
    : QWidget(parent), lblMain_(new CaptionLabel("Label1", this)),
      txtMain0_(new SingleLineBox("Text1", this)), txtMain1_(new MultiLineBox("Text1", this)),
      multiLineText_("Text1") {
    lblMain_->setObjectName("lblMain");
    txtMain0_->setObjectName("txtMain_0");
    txtMain1_->setObjectName("txtMain_1");
    txtMain1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtMain1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtMain0_->setCursorPosition(0);
    lblMain_->adjustSize();
    textFont_ = txtMain0_->font();
    captionFont_ = lblMain_->font();
    // Colours go through the Apply methods so backColors_ and foreColors_ hold the values ReadOnly
    // and Locked later put aside.
    for (int index = 0; index < 2; ++index) {
        ApplyBackColor(index, SystemColors::WindowBackground);
        ApplyForeColor(index, SystemColors::WindowText);
    }
    captionForeColor_ = SystemColors::WindowText;
    setTabOrder(txtMain0_, txtMain1_);
    ConnectRelays(txtMain0_, 0);
    ConnectRelays(txtMain1_, 1);
    ConnectMouse(lblMain_);
    // Text handlers are connected after the starting texts are set, so no assignment above reaches
    // txtMain_Change.
    connect(txtMain0_, &QLineEdit::textChanged, this, [this] { txtMain_Change(0); });
    connect(txtMain1_, &QPlainTextEdit::textChanged, this, [this] {
        // The multi-line box signals for any assignment; only a new text is
        // a change.
        const QString shown = txtMain1_->toPlainText();
        // Compared in shown form, as the widget holds single breaks while multiLineText_ keeps CR
        // LF; a user's edit is stored back with CR LF.
        if (shown != ShownLines(multiLineText_)) {
            multiLineText_ = TypedLines(shown);
            txtMain_Change(1);
        }
    });
    PublishDesignNames(this);
}

template <class BoxType> void QuilletCaption::ConnectRelays(BoxType* box, int index) {
    box->OnKeyPress.KeyDown = [this](short& keyCode, short& shift) { emit KeyDown(keyCode, shift); };
    box->OnKeyPress.KeyPress = [this](short keyAscii) {
        emit KeyPress(keyAscii);
        return keyAscii;
    };
    box->OnKeyUp = [this](short& keyCode, short& shift) { emit KeyUp(keyCode, shift); };
    box->OnGotFocus = [this, index] { txtMain_GotFocus(index); };
    ConnectMouse(box);
}

template <class Widget> void QuilletCaption::ConnectMouse(Widget* widget) {
    widget->OnClick = [this] { emit Click(); };
    widget->OnDblClick = [this] { emit DblClick(); };
    widget->OnMouseDown = [this](MouseArguments& a) { emit MouseDown(a.Button, a.Shift, a.X, a.Y); };
    widget->OnMouseMove = [this](MouseArguments& a) { emit MouseMove(a.Button, a.Shift, a.X, a.Y); };
    widget->OnMouseUp = [this](MouseArguments& a) { emit MouseUp(a.Button, a.Shift, a.X, a.Y); };
}

// ReadOnly True puts the look aside only when nothing is put aside yet;
// False gives it back and forgets it, or leaves the boxes as they are.
void QuilletCaption::SetReadOnly(bool value) {
    readOnly_ = value;
    if (value) {
        // The fore-colour fields are carried over untouched. Example: True, True, False restores
        // the back colour from before the first True.
        if (!savedState_.HasBack) {
            savedState_ = {true, backColors_[0], txtMain0_->isReadOnly(), savedState_.HasFore,
                           savedState_.ForeColor};
        }
        for (int index = 0; index < 2; ++index) {
            ApplyBackColor(index, SystemColors::ButtonFace);
        }
        for (int index = 0; index < 2; ++index) {
            ApplyLocked(index, true);
        }
    } else if (savedState_.HasBack) {
        for (int index = 0; index < 2; ++index) {
            ApplyBackColor(index, savedState_.BackColor);
        }
        for (int index = 0; index < 2; ++index) {
            ApplyLocked(index, savedState_.Locked);
        }
        savedState_.HasBack = false;
    }
    emit PropertyChanged("ReadOnly");
}

void QuilletCaption::SetMultiline(bool value) {
    settings_.Multiline = value;
    // Visibility is set first so the pass lays out for the box now shown.
    ShowSelectedBox();
    UserControl_Resize();
}

void QuilletCaption::ShowSelectedBox() {
    txtMain1_->setVisible(settings_.Multiline);
    txtMain0_->setVisible(!settings_.Multiline);
    // Only the shown box takes focus by Tab.
    txtMain0_->setFocusPolicy(settings_.Multiline ? Qt::ClickFocus : Qt::StrongFocus);
    txtMain1_->setFocusPolicy(settings_.Multiline ? Qt::StrongFocus : Qt::ClickFocus);
}

QString QuilletCaption::Text() const {
    return BoxText(settings_.Multiline ? 1 : 0);
}

void QuilletCaption::SetText(const QString& value) {
    // When box 1 changes, txtMain_Change also sets box 0, and the second line finds it already
    // holding the text.
    SetBoxText(1, value);
    SetBoxText(0, value);
}

void QuilletCaption::SetDisplayCaption(std::int32_t value) {
    layout_.DisplayCaption(value);
    emit PropertyChanged("DisplayCaption");
}

void QuilletCaption::SetLockedTextColor(std::uint32_t value) {
    lockedTextColor_ = value;
    // Re-applying the current lock state shows the new colour at once on a locked control; it also
    // emits PropertyChanged for Locked.
    SetLocked(Locked());
    emit PropertyChanged("LockedTextColor");
}

void QuilletCaption::SetTextBackColor(std::uint32_t value) {
    for (int index = 0; index < 2; ++index) {
        ApplyBackColor(index, value);
    }
    emit PropertyChanged("TextBackColor");
}

std::int32_t QuilletCaption::TextBoxWidth() const {
    return static_cast<std::int32_t>(std::nearbyint(Box(0).Width));
}

void QuilletCaption::SetTextBoxWidth(std::int32_t value) {
    for (int index = 0; index < 2; ++index) {
        // The pass that follows may set the width again for the caption's location; a caption
        // above or below gives the boxes the control's width.
        ApplyBoxWidth(index, static_cast<float>(value));
    }
    emit PropertyChanged("TextBoxWidth");
    UserControl_Resize();
}

void QuilletCaption::SetTextBoxLeft(std::int32_t value) {
    settings_.TextBoxLeft = value;
    for (int index = 0; index < 2; ++index) {
        TwipsRect box = Box(index);
        box.Left = static_cast<float>(value);
        SetBox(index, box);
    }
    emit PropertyChanged("TextBoxLeft");
    UserControl_Resize();
}

void QuilletCaption::SetTextForeColor(std::uint32_t value) {
    for (int index = 0; index < 2; ++index) {
        ApplyForeColor(index, value);
    }
    emit PropertyChanged("TextForeColor");
}

void QuilletCaption::SetCaptionForeColor(std::uint32_t value) {
    ApplyCaptionForeColor(value);
    emit PropertyChanged("CaptionForeColor");
}

bool QuilletCaption::Enabled() const {
    // isEnabledTo(this) ignores the widgets above this control, so a disabled container does not
    // make this false.
    return txtMain0_->isEnabledTo(this);
}

void QuilletCaption::SetEnabled(bool value) {
    txtMain0_->setEnabled(value);
    txtMain1_->setEnabled(value);
    lblMain_->setEnabled(value);
    emit PropertyChanged("Enabled");
}

bool QuilletCaption::Locked() const {
    return txtMain0_->isReadOnly();
}

// Locked True paints the locked colour, putting the text colour aside unless
// one is; False gives it back, or leaves the boxes as they are.
void QuilletCaption::SetLocked(bool value) {
    for (int index = 0; index < 2; ++index) {
        ApplyLocked(index, value);
    }
    // Read back after the boxes are set, so it equals value.
    if (Locked()) {
        if (!savedState_.HasFore) {
            savedState_.HasFore = true;
            savedState_.ForeColor = foreColors_[0];
        }
        for (int index = 0; index < 2; ++index) {
            ApplyForeColor(index, lockedTextColor_);
        }
    } else if (savedState_.HasFore) {
        for (int index = 0; index < 2; ++index) {
            ApplyForeColor(index, savedState_.ForeColor);
        }
        savedState_.HasFore = false;
    }
    emit PropertyChanged("Locked");
}

void QuilletCaption::SetTextBoxAutosize(bool value) {
    settings_.TextBoxAutosize = value;
    emit PropertyChanged("TextBoxAutosize");
    UserControl_Resize();
    // The pass runs first and TextBoxLeft then records where it put box 0. Example: left caption
    // 600 wide with autosize on puts box 0 at 605, so TextBoxLeft becomes 605.
    settings_.TextBoxLeft = static_cast<std::int32_t>(std::nearbyint(Box(0).Left));
    emit PropertyChanged("TextBoxLeft");
}

void QuilletCaption::SetTextFont(const QFont& value) {
    for (int index = 0; index < 2; ++index) {
        ApplyBoxFont(index, value);
    }
    emit PropertyChanged("TextFont");
    UserControl_Resize();
}

void QuilletCaption::SetCaptionFont(const QFont& value) {
    ApplyCaptionFont(value);
    emit PropertyChanged("CaptionFont");
    UserControl_Resize();
}

void QuilletCaption::SetCaptionBackStyle(std::int32_t value) {
    // AsInteger runs first, so 70000 raises Overflow and 5 raises 380.
    ApplyCaptionBackStyle(AsInteger(value));
    emit PropertyChanged("CaptionBackStyle");
}

void QuilletCaption::SetTextBorderStyle(std::int32_t value) {
    // A bad style raises at box 0 before either box changes.
    const std::int32_t style = AsInteger(value);
    for (int index = 0; index < 2; ++index) {
        ApplyBorderStyle(index, style);
    }
    emit PropertyChanged("TextBorderStyle");
    UserControl_Resize();
}

void QuilletCaption::SetCaptionAutoSize(bool value) {
    ApplyCaptionAutoSize(value);
    emit PropertyChanged("CaptionAutosize");
}

QString QuilletCaption::Caption() const {
    return lblMain_->text();
}

void QuilletCaption::SetCaption(const QString& value) {
    lblMain_->setText(value);
    if (captionAutoSize_) {
        lblMain_->adjustSize();
    }
    emit PropertyChanged("Caption");
    UserControl_Resize();
}

void QuilletCaption::Refresh() {
    txtMain0_->repaint();
    txtMain1_->repaint();
}

void QuilletCaption::ShowAboutBox() {
    frmAbout about(AboutServices().MakeUpdateCheck, AboutServices().OpenUrl);
    // The upgrade button is shown each time; exec blocks until the box closes.
    about.cmdUpgrade()->setVisible(true);
    about.exec();
}

void QuilletCaption::UserControl_Resize() {
    layout_.Resize();
}

void QuilletCaption::UserControl_GotFocus() {
    if (selectTextOnGotFocus_) {
        SelectAll(0);
        SelectAll(1);
    }
}

void QuilletCaption::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Skipped while ResizeSelf resizes, as ResizeSelf runs the pass itself once resize returns; a
    // resize from outside runs it here.
    if (!resizingSelf_) {
        UserControl_Resize();
    }
}

void QuilletCaption::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    UserControl_GotFocus();
}

// A box's change makes the other box hold the same text; the nested change
// of the other box ends it, as a box reports only a text that really changed.
void QuilletCaption::txtMain_Change(int index) {
    // The changed box's text goes to both boxes, then Change is raised; nested calls stop in
    // SetBoxText at a text equal to multiLineText_.
    SetText(BoxText(index));
    emit Change();
}

void QuilletCaption::txtMain_GotFocus(int index) {
    if (selectTextOnGotFocus_) {
        SelectAll(index);
    }
}

void QuilletCaption::SelectAll(int index) {
    if (index == 0) {
        txtMain0_->setSelection(0, static_cast<int>(txtMain0_->text().size()));
    } else {
        txtMain1_->selectAll();
    }
}

QString QuilletCaption::BoxText(int index) const {
    // Box 1 answers from multiLineText_, with CR LF, not from its widget.
    return index == 0 ? txtMain0_->text() : multiLineText_;
}

// The multi-line box holds the text with its own line ends; what it shows
// has one break for each.
void QuilletCaption::SetBoxText(int index, const QString& text) {
    if (index == 0) {
        txtMain0_->setText(text);
    } else if (text != multiLineText_) {
        multiLineText_ = text;
        {
            // With signals blocked the textChanged handler does not run for this assignment; the
            // change is reported by the call below instead.
            const QSignalBlocker blocker(txtMain1_);
            txtMain1_->setPlainText(ShownLines(text));
        }
        txtMain_Change(1);
    }
}

QWidget* QuilletCaption::BoxWidget(int index) const {
    return index == 0 ? static_cast<QWidget*>(txtMain0_) : static_cast<QWidget*>(txtMain1_);
}

void QuilletCaption::ApplyBackColor(int index, std::uint32_t value) {
    backColors_[static_cast<std::size_t>(index)] = value;
    SetPaletteColor(BoxWidget(index), QPalette::Base, value);
}

void QuilletCaption::ApplyForeColor(int index, std::uint32_t value) {
    foreColors_[static_cast<std::size_t>(index)] = value;
    SetPaletteColor(BoxWidget(index), QPalette::Text, value);
}

void QuilletCaption::ApplyCaptionForeColor(std::uint32_t value) {
    captionForeColor_ = value;
    SetPaletteColor(lblMain_, QPalette::WindowText, value);
}

void QuilletCaption::ApplyLocked(int index, bool locked) {
    if (index == 0) {
        txtMain0_->setReadOnly(locked);
    } else {
        txtMain1_->setReadOnly(locked);
    }
}

void QuilletCaption::ApplyBoxFont(int index, const QFont& font) {
    if (index == 0) {
        // Only box 0's font is kept in textFont_; each widget gets ShownFont of the font given.
        textFont_ = font;
    }
    BoxWidget(index)->setFont(ShownFont(font));
}

void QuilletCaption::ApplyCaptionFont(const QFont& font) {
    captionFont_ = font;
    lblMain_->setFont(ShownFont(font));
    if (captionAutoSize_) {
        lblMain_->adjustSize();
    }
}

void QuilletCaption::ApplyCaptionBackStyle(std::int32_t value) {
    // Any other value raises 380 before the stored style changes; Opaque makes the label fill its
    // background.
    RefuseUnless(value == Transparent || value == Opaque);
    captionBackStyle_ = value;
    lblMain_->setAutoFillBackground(value == Opaque);
}

void QuilletCaption::ApplyBorderStyle(int index, std::int32_t value) {
    RefuseUnless(value == None || value == FixedSingle);
    borderStyles_[static_cast<std::size_t>(index)] = value;
    if (index == 0) {
        txtMain0_->setFrame(value == FixedSingle);
    } else {
        txtMain1_->setFrameShape(value == FixedSingle ? QFrame::StyledPanel : QFrame::NoFrame);
    }
}

void QuilletCaption::ApplyCaptionAutoSize(bool value) {
    captionAutoSize_ = value;
    // Turning it off keeps the label's current size.
    if (value) {
        lblMain_->adjustSize();
    }
}

void QuilletCaption::ApplyBoxWidth(int index, float width) {
    TwipsRect box = Box(index);
    box.Width = width;
    SetBox(index, box);
}

QFont QuilletCaption::AmbientFont() const {
    // Without a parent, the widget's own font.
    return parentWidget() != nullptr ? parentWidget()->font() : QWidget::font();
}

float QuilletCaption::Width() const {
    return static_cast<float>(PixelsToTwips(width()));
}

float QuilletCaption::Height() const {
    return static_cast<float>(PixelsToTwips(height()));
}

void QuilletCaption::SetWidth(float width) {
    ResizeSelf(TwipsToPixels(width), height());
}

void QuilletCaption::SetHeight(float height) {
    ResizeSelf(width(), TwipsToPixels(height));
}

// A change of the control's own size lays it out before the assignment
// returns, whether or not Qt delivers its resize event at once.
void QuilletCaption::ResizeSelf(int width, int height) {
    // An unchanged size returns at once and runs no pass, as the layout expects of its size
    // setters.
    if (QSize(width, height) == size()) {
        return;
    }
    // The flag keeps resizeEvent from running a pass inside resize; the pass runs below once the
    // new size is in place.
    resizingSelf_ = true;
    resize(width, height);
    resizingSelf_ = false;
    UserControl_Resize();
}

float QuilletCaption::Reported(float size) const {
    // Round trip through whole pixels: the twips the control would really have after being given
    // this size, which the layout compares with its current size.
    return static_cast<float>(PixelsToTwips(TwipsToPixels(size)));
}

TwipsRect QuilletCaption::Label() const {
    // Read from the widget each time through pixels, so values always carry pixel rounding.
    return ToTwips(lblMain_->geometry());
}

void QuilletCaption::SetLabel(const TwipsRect& place) {
    lblMain_->setGeometry(ToPixels(place));
}

void QuilletCaption::SetLabelVisible(bool visible) {
    lblMain_->setVisible(visible);
}

void QuilletCaption::SetLabelAutoSize(bool autoSize) {
    ApplyCaptionAutoSize(autoSize);
}

TwipsRect QuilletCaption::Box(int index) const {
    return ToTwips(BoxWidget(index)->geometry());
}

void QuilletCaption::SetBox(int index, const TwipsRect& place) {
    BoxWidget(index)->setGeometry(ToPixels(place));
}

} // namespace ostra

// The meta-object code of the header's classes, compiled with this file
// rather than in a file of its own.
#include "moc_QuilletCaption.cpp"
