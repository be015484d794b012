/*
 * A QWidget composite of a caption label and a QuilletTextBox, laid out in twips as the
 * CaptionLayoutTarget of the caption layout routines. Each property setter stores its value,
 * applies it to the child widgets through an Apply helper, and emits PropertyChanged with the
 * property's name. The constructor forwards the box's callbacks to signals and handlers, and the
 * destructor clears those callbacks. Every resize, whether from Qt's resizeEvent, SetHeight or a
 * caption change, runs UserControl_Resize, which lays out the caption by captionVisible_.
 */
#include "Quillet.h"

#include "DesignFont.h"
#include "DesignNames.h"
#include "OleColor.h"
#include "QuilletTextBox.h"
#include "Twips.h"
#include "VbError.h"

#include <QLabel>

namespace quillet {

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kLightGrey = 0xC0C0C0;
constexpr std::int32_t kStateCodeLength = 2;

[[noreturn]] void InvalidPropertyValue() {
    throw VbError(380, "Invalid property value");
}

void SetTwipsGeometry(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

} // namespace

Quillet::Quillet(QWidget* parent)
    : QWidget(parent), lblControl_(new QLabel(this)), txtControl_(new QuilletTextBox(this)) {
    // The initial size is 5475 by 960 twips, and the box starts at 2100, 285 with size 2265 by
    // 330.
    resize(TwipsToPixels(5475), TwipsToPixels(960));
    txtControl_->setObjectName("txtControl");
    txtControl_->WriteText("Text1");
    txtControl_->setCursorPosition(0);
    SetTwipsGeometry(txtControl_, 2100, 285, 2265, 330);
    ApplyBackColor(kWhite);
    lblControl_->setObjectName("lblControl");
    // An "&" in the caption underlines its letter and Alt with it focuses the box.
    lblControl_->setBuddy(txtControl_);
    lblControl_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The caption's access key moves the focus into the box.
    lblControl_->setBuddy(txtControl_);
    SetTwipsGeometry(lblControl_, 675, 345, 45, 195);
    // Focus given to the control passes to the box.
    setFocusProxy(txtControl_);
    setFocusPolicy(Qt::StrongFocus);

    // Change and KeyDown are re-emitted as signals. KeyDown passes its arguments by reference, and
    // KeyPress returns its handler's result to the box.
    txtControl_->OnChange = [this] { emit Change(); };
    txtControl_->OnKeyDown = [this](short& keyCode, short& shift) { emit KeyDown(keyCode, shift); };
    txtControl_->OnKeyPress = [this](short keyAscii) { return txtControl_KeyPress(keyAscii); };
    txtControl_->OnGotFocus = [this] { txtControl_GotFocus(); };
    txtControl_->OnLostFocus = [this] { txtControl_LostFocus(); };
    PublishDesignNames(this);
}

// The box outlives the control while the widget tree is torn down and loses
// its focus then; it no longer reaches the control's handlers.
Quillet::~Quillet() {
    txtControl_->OnKeyDown = nullptr;
    txtControl_->OnKeyPress = nullptr;
    txtControl_->OnGotFocus = nullptr;
    txtControl_->OnLostFocus = nullptr;
    txtControl_->OnChange = nullptr;
}

void Quillet::SetStyle(std::int32_t value) {
    style_ = value;
    emit PropertyChanged("Style");
    // The state style limits the box to kStateCodeLength characters and then clears the text. Any
    // other style sets the limit to 0. MaxLength is reported changed in both cases.
    if (value == qltState) {
        ApplyCharacterLimit(kStateCodeLength);
        txtControl_->WriteText("");
    } else {
        ApplyCharacterLimit(0);
    }
    emit PropertyChanged("MaxLength");
}

void Quillet::SetSelectOnFocus(bool value) {
    selectOnFocus_ = value;
    emit PropertyChanged("SelectOnFocus");
}

void Quillet::SetCaptionVisible(std::int32_t value) {
    captionVisible_ = value;
    emit PropertyChanged("CaptionVisible");
    // captionVisible_ is stored first, so the resize routine that SetHeight runs inside
    // ApplyCaptionVisible already lays out for the new value.
    ApplyCaptionVisible(*this, value);
}

QString Quillet::CaptionText() const {
    return lblControl_->text();
}

void Quillet::SetCaptionText(const QString& value) {
    ApplyCaption(value);
    emit PropertyChanged("CaptionText");
    // adjustSize has resized the label to the new text, so the layout runs again to move the box
    // beside or below it.
    UserControl_Resize();
}

QString Quillet::Text() const {
    return txtControl_->text();
}

void Quillet::SetBackColor(std::uint32_t value) {
    ApplyBackColor(value);
    emit PropertyChanged("BackColor");
}

bool Quillet::Enabled() const {
    // isEnabledTo(this) reports the box's own setting even while an ancestor of the control is
    // disabled.
    return txtControl_->isEnabledTo(this);
}

void Quillet::SetEnabled(bool value) {
    setEnabled(value);
    txtControl_->setEnabled(value);
    emit PropertyChanged("Enabled");
}

void Quillet::SetReadOnly(bool value) {
    readOnly_ = value;
    emit PropertyChanged("ReadOnly");
    // The back colour is forced to light grey or white, replacing any BackColor set before. Only
    // ReadOnly is reported changed.
    ApplyBackColor(value ? kLightGrey : kWhite);
    ApplyLocked(value);
}

void Quillet::SetPhoneFormat(std::int32_t value) {
    phoneFormat_ = value;
    emit PropertyChanged("PhoneFormat");
}

void Quillet::SetAutoTrim(bool value) {
    autoTrim_ = value;
    emit PropertyChanged("AutoTrim");
}

void Quillet::SetDefaultAreaCode(const QString& value) {
    // The area code is always three characters: "41" becomes "41 " and "4155" becomes "415".
    defaultAreaCode_ = value.left(3).leftJustified(3, ' ');
    emit PropertyChanged("DefaultAreaCode");
}

short Quillet::MaxLength() const {
    // A limit above 32767 cannot be returned as a short and raises Overflow.
    if (maxLength_ > 32767) {
        throw VbError(VbErrors::Overflow, "Overflow");
    }
    return static_cast<short>(maxLength_);
}

void Quillet::SetMaxLength(short value) {
    ApplyCharacterLimit(value);
    emit PropertyChanged("MaxLength");
}

QFont Quillet::Font() const {
    // Returns the font last set through ApplyFont, or the box's current font when none has been
    // set.
    return font_.value_or(txtControl_->font());
}

void Quillet::SetFont(const QFont& value) {
    ApplyFont(value);
    emit PropertyChanged("Font");
}

std::int32_t Quillet::SelLength() const {
    // The count is in UTF-16 code units of the selected text.
    return static_cast<std::int32_t>(txtControl_->selectedText().size());
}

void Quillet::SetSelLength(std::int32_t value) {
    ApplySelLength(value);
    emit PropertyChanged("SelLength");
}

std::int32_t Quillet::SelStart() const {
    // Without a selection, the cursor position serves as the start.
    return txtControl_->hasSelectedText() ? txtControl_->selectionStart() : txtControl_->cursorPosition();
}

void Quillet::SetSelStart(std::int32_t value) {
    ApplySelStart(value);
    emit PropertyChanged("SelStart");
}

QString Quillet::SelText() const {
    return txtControl_->selectedText();
}

void Quillet::SetSelText(const QString& value) {
    ApplySelText(value);
    emit PropertyChanged("SelText");
}

void Quillet::SetPasswordChar(const QString& value) {
    ApplyPasswordChar(value);
    emit PropertyChanged("PasswordChar");
}

void Quillet::SetNumericFormat(const QString& value) {
    numericFormat_ = value;
    emit PropertyChanged("NumericFormat");
}

void Quillet::UserControl_Resize() {
    ArrangeCaption(*this, captionVisible_);
}

void Quillet::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    UserControl_Resize();
}

void Quillet::ApplyBackColor(std::uint32_t value) {
    backColor_ = value;
    QPalette palette = txtControl_->palette();
    palette.setColor(QPalette::Base, FromOleColor(value));
    txtControl_->setPalette(palette);
}

void Quillet::ApplyLocked(bool locked) {
    txtControl_->setReadOnly(locked);
    txtControl_->update();
}

void Quillet::ApplyCharacterLimit(std::int32_t limit) {
    if (limit < 0) {
        InvalidPropertyValue();
    }
    maxLength_ = limit;
    txtControl_->SetCharacterLimit(limit);
}

void Quillet::ApplyFont(const QFont& value) {
    font_ = value;
    txtControl_->setFont(ShownFont(value));
    lblControl_->setFont(ShownFont(value));
    lblControl_->adjustSize();
}

void Quillet::ApplyCaption(const QString& caption) {
    lblControl_->setText(caption);
    lblControl_->adjustSize();
}

void Quillet::ApplySelStart(std::int32_t value) {
    if (value < 0) {
        InvalidPropertyValue();
    }
    txtControl_->setCursorPosition(value);
}

void Quillet::ApplySelLength(std::int32_t value) {
    if (value < 0) {
        InvalidPropertyValue();
    }
    const int start = SelStart();
    // The length is clipped at the end of the text: with "Hello", start 3 and length 10 select 2
    // characters.
    txtControl_->setSelection(start,
                              std::min<int>(value, static_cast<int>(txtControl_->text().size()) - start));
}

// Qt reports a change for an empty insert too; nothing replaced is no change.
void Quillet::ApplySelText(const QString& value) {
    if (!value.isEmpty() || txtControl_->hasSelectedText()) {
        txtControl_->InsertText(value);
    }
}

void Quillet::ApplyPasswordChar(const QString& value) {
    passwordChar_ = value.left(1);
    // Only the first character is kept, and in this code it only switches the box between normal
    // and password echo.
    txtControl_->setEchoMode(passwordChar_.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
}

QFont Quillet::AmbientFont() const {
    // The ambient font is the parent's font, or the control's own font when it has no parent.
    return parentWidget() != nullptr ? parentWidget()->font() : QWidget::font();
}

float Quillet::Width() const {
    return static_cast<float>(PixelsToTwips(width()));
}

float Quillet::Height() const {
    return static_cast<float>(PixelsToTwips(height()));
}

// Qt delivers the resize event of a hidden widget only when it is shown; the
// layout must follow the new height at once.
void Quillet::SetHeight(float height) {
    // Only the height changes; the width stays in pixels as it is.
    resize(width(), TwipsToPixels(height));
    UserControl_Resize();
}

float Quillet::LabelWidth() const {
    return static_cast<float>(PixelsToTwips(lblControl_->width()));
}

float Quillet::LabelHeight() const {
    return static_cast<float>(PixelsToTwips(lblControl_->height()));
}

void Quillet::MoveBox(float left, float top, float width, float height) {
    txtControl_->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                             TwipsToPixels(height));
}

void Quillet::MoveLabel(float left, float top) {
    lblControl_->move(TwipsToPixels(left), TwipsToPixels(top));
}

void Quillet::SetLabelVisible(bool visible) {
    lblControl_->setVisible(visible);
}

void Quillet::SetLabelAlignment(int alignment) {
    // Any alignment other than 1 is left-justified.
    lblControl_->setAlignment((alignment == 1 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

} // namespace quillet

// The meta-object code of the header's classes, compiled with this file
// rather than in a file of its own.
#include "moc_Quillet.cpp"
