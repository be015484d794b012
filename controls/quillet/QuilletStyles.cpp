/*
 * Gives the text box its style behaviour: key filtering for the number styles, an edit form of the
 * number on focus, and formatting or validation by style on focus loss and when Text is set.
 * FormatForStyle passes the text to a helper class or FormatNumberText and writes the result back
 * with WriteText, so it lands even in a read-only box. An invalid state or zip raises an event and
 * pulls focus back to the box, with a single shared pointer letting only one box at a time do
 * that.
 */
#include "Quillet.h"

#include "ActiveAddress.h"
#include "ActiveCasing.h"
#include "ActivePhone.h"
#include "ActiveValidState.h"
#include "Characters.h"
#include "FormatNumberText.h"
#include "QuilletTextBox.h"
#include "VbError.h"

#include <QPointer>
#include <QTimer>

namespace quillet {

namespace {

// The character codes txtControl_KeyPress filters; returning 0 types nothing and 8 deletes a
// character.
constexpr short kBackspace = 8;
constexpr short kEnter = 13;
constexpr short kAsterisk = 42;
constexpr short kMinus = 45;
constexpr short kPoint = 46;
// The formats used while a number box has focus, in place of NumericFormat.
constexpr const char* kWholeEditFormat = "#";
constexpr const char* kDecimalEditFormat = "#.#########";

// The box that is taking the focus back after an invalid entry; while one
// is, no other box takes it, so two invalid boxes never pass it back and
// forth.
QPointer<QWidget>& BoxTakingFocusBack() {
    // A function-local static, shared by every control; QPointer becomes null by itself if the box
    // is destroyed before its timer fires.
    static QPointer<QWidget> box;
    return box;
}

bool IsNumberStyle(std::int32_t style) {
    return style == qltWholeNumber || style == qltDecimalNumber;
}

std::string Utf8(const QString& text) {
    return text.toStdString();
}

} // namespace

// The host's KeyPress runs first and may change keyAscii by reference, and the filter acts on what
// it leaves. In qltWholeNumber '5' passes, '*' becomes Backspace and 'a' becomes 0; in
// qltDecimalNumber '.' passes only while the text holds no point. Other styles pass every key
// unchanged.
short Quillet::txtControl_KeyPress(short keyAscii) {
    emit KeyPress(keyAscii);
    if (!IsNumberStyle(style_)) {
        return keyAscii;
    }
    if (keyAscii == kAsterisk) {
        return kBackspace;
    }
    const bool digit = keyAscii >= '0' && keyAscii <= '9';
    if (digit || keyAscii == kEnter || keyAscii == kMinus || keyAscii == kBackspace) {
        return keyAscii;
    }
    if (style_ == qltDecimalNumber && keyAscii == kPoint && !txtControl_->text().contains('.')) {
        return keyAscii;
    }
    return 0;
}

// The number is rewritten in its edit form before the selection, so the selection covers the
// rewritten text.
void Quillet::txtControl_GotFocus() {
    if (style_ == qltWholeNumber) {
        FormatBoxText(kWholeEditFormat);
    } else if (style_ == qltDecimalNumber) {
        FormatBoxText(kDecimalEditFormat);
    }
    if (selectOnFocus_) {
        txtControl_->setSelection(0, static_cast<int>(txtControl_->text().size()));
    }
}

// A helper's error leaves the text as it was; the host keeps running.
void Quillet::txtControl_LostFocus() {
    try {
        FormatForStyle();
    } catch (const VbError&) {
    }
}

// The value is written and notified before formatting; the formatted text follows with no second
// notice, and a helper error leaves the value unformatted. An invalid state or zip pulls focus to
// the box even when it did not have focus.
void Quillet::SetText(const QString& value) {
    txtControl_->WriteText(value);
    emit PropertyChanged("Text");
    try {
        FormatForStyle();
    } catch (const VbError&) {
    }
}

// An empty or blank text is left alone, so no event fires for an empty state or zip.
void Quillet::FormatForStyle() {
    const std::string text = Utf8(txtControl_->text());
    if (TrimBlanks(text).empty()) {
        return;
    }
    switch (style_) {
    case qltPhoneNumber: {
        ActivePhone phone;
        phone.PhoneFormat = phoneFormat_;
        phone.DefaultAreaCode = Utf8(defaultAreaCode_);
        SetBoxText(phone.FormatNumber(text));
        break;
    }
    case qltAddress:
        SetBoxText(ActiveAddress().ValidateStreet(text));
        break;
    case qltState:
        // The capitals are written first and the box is read back for the check, so an invalid
        // state stays shown in capitals.
        SetBoxText(UpperCase(text));
        if (!ActiveValidState().ValidState(Utf8(txtControl_->text()))) {
            emit InvalidStateEntered();
            TakeFocusBack();
        }
        break;
    case qltZip: {
        // code is passed as a variable; only when it is valid is its value after the call written
        // to the box, and an invalid code stays as typed.
        std::string code = text;
        if (ActiveAddress().ZipCodeIsValid(code)) {
            SetBoxText(code);
        } else {
            emit InvalidZipCode();
            TakeFocusBack();
        }
        break;
    }
    case qltProperName:
        SetBoxText(ActiveCasing().ProperCase(text));
        break;
    case qltWholeNumber:
        // Only NumericFormat up to its first point: "#,##0.00" gives "#,##0", and a format without
        // a point is used whole.
        FormatBoxText(Utf8(numericFormat_.section('.', 0, 0)));
        break;
    case qltDecimalNumber:
        FormatBoxText(Utf8(numericFormat_));
        break;
    default:
        break;
    }
}

void Quillet::FormatBoxText(const std::string& format) {
    SetBoxText(FormatNumberText(Utf8(txtControl_->text()), format));
}

void Quillet::SetBoxText(const std::string& utf8) {
    txtControl_->WriteText(QString::fromStdString(utf8));
}

// The focus returns after the focus change that lost it has ended; a box
// that cannot take it (hidden, disabled) is left as it is.
void Quillet::TakeFocusBack() {
    // A pending return blocks every other one; the pointer is cleared only when the queued call
    // runs.
    QPointer<QWidget>& taking = BoxTakingFocusBack();
    if (taking) {
        return;
    }
    taking = txtControl_;
    // A zero-delay timer runs after the current focus change ends, and with txtControl_ as its
    // context the call is dropped if the box is destroyed first.
    QTimer::singleShot(0, txtControl_, [box = txtControl_] {
        box->setFocus(Qt::OtherFocusReason);
        BoxTakingFocusBack() = nullptr;
    });
}

} // namespace quillet
