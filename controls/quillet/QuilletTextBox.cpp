/*
 * Relays keys and focus changes through std::function hooks, limits typed length with its own
 * validator, and holds a read-only text fixed against outside writes. TextChanged compares each
 * change with lastText_: an outside write to a read-only box is reverted, and any other change is
 * recorded and reported through OnChange. WriteText and InsertText mark the control's own writes
 * with writing_, so those pass the read-only check.
 */
#include "QuilletTextBox.h"

#include "ControlKeys.h"

#include <QKeyEvent>
#include <QSignalBlocker>
#include <limits>
#include <utility>

namespace quillet {

QuilletTextBox::QuilletTextBox(QWidget* parent) : QLineEdit(parent) {
    // No limit of Qt's own: its default cuts texts at 32767 characters.
    setMaxLength(std::numeric_limits<int>::max());
    // Parented to the box, which deletes it.
    setValidator(new LimitValidator(this));
    connect(this, &QLineEdit::textChanged, this, &QuilletTextBox::TextChanged);
}

void QuilletTextBox::WriteText(const QString& text) {
    // The earlier flag is kept and restored, so a nested write does not clear it too soon.
    const bool writing = std::exchange(writing_, true);
    setText(text);
    writing_ = writing;
}

void QuilletTextBox::InsertText(const QString& text) {
    const bool writing = std::exchange(writing_, true);
    insert(text);
    writing_ = writing;
}

void QuilletTextBox::TextChanged(const QString& text) {
    // The blocker stops the reverting setText from re-entering here, so lastText_ and OnChange are
    // untouched.
    if (isReadOnly() && !writing_ && text != lastText_) {
        const QSignalBlocker quiet(this);
        setText(lastText_);
        return;
    }
    lastText_ = text;
    if (OnChange) {
        OnChange();
    }
}

void QuilletTextBox::SetCharacterLimit(int limit) {
    limit_ = limit;
}

QValidator::State QuilletTextBox::LimitValidator::validate(QString& input, int&) const {
    // Only growth beyond the limit is refused: with a limit of 5 and a 7-character text, deleting
    // to 6 is accepted but typing to 8 is not.
    const bool tooLong =
        box_->limit_ > 0 && input.size() > box_->limit_ && input.size() > box_->lastText_.size();
    return tooLong ? Invalid : Acceptable;
}

void QuilletTextBox::keyPressEvent(QKeyEvent* event) {
    RelayKeyPress(event, {OnKeyDown, OnKeyPress}, [this](QKeyEvent* key) { QLineEdit::keyPressEvent(key); });
}

void QuilletTextBox::focusInEvent(QFocusEvent* event) {
    // Qt's handling runs first, so the hook sees a box that already has focus.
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
