#include "QuilletTextBox.h"

#include "ControlKeys.h"

#include <QKeyEvent>
#include <limits>

namespace quillet {

QuilletTextBox::QuilletTextBox(QWidget* parent) : QLineEdit(parent) {
    // No limit of Qt's own: its default cuts texts at 32767 characters.
    setMaxLength(std::numeric_limits<int>::max());
    setValidator(new LimitValidator(this));
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { lastText_ = text; });
}

void QuilletTextBox::SetCharacterLimit(int limit) {
    limit_ = limit;
}

QValidator::State QuilletTextBox::LimitValidator::validate(QString& input, int&) const {
    const bool tooLong =
        box_->limit_ > 0 && input.size() > box_->limit_ && input.size() > box_->lastText_.size();
    return tooLong ? Invalid : Acceptable;
}

void QuilletTextBox::ActOnKey(QKeyEvent* original, QKeyEvent* acted) {
    QLineEdit::keyPressEvent(acted);
    original->setAccepted(acted->isAccepted());
}

void QuilletTextBox::keyPressEvent(QKeyEvent* event) {
    short keyCode = KeyCodeOf(*event);
    short shift = ShiftOf(event->modifiers());
    const short typedCode = keyCode;
    const short typedShift = shift;
    if (OnKeyDown) {
        OnKeyDown(keyCode, shift);
    }
    if (const auto keyAscii = KeyAsciiOf(*event)) {
        const short typed = OnKeyPress ? OnKeyPress(*keyAscii) : *keyAscii;
        if (typed == 0) {
            return;
        }
        if (typed == *keyAscii) {
            QLineEdit::keyPressEvent(event);
        } else {
            ActOnKey(event, KeyPressForAscii(typed).get());
        }
        return;
    }
    if (keyCode == 0) {
        return;
    }
    if (keyCode == typedCode && shift == typedShift) {
        QLineEdit::keyPressEvent(event);
    } else {
        ActOnKey(event, KeyPressForCode(*event, keyCode, shift).get());
    }
}

void QuilletTextBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (OnGotFocus) {
        OnGotFocus();
    }
}

void QuilletTextBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (OnLostFocus) {
        OnLostFocus();
    }
}

} // namespace quillet
