#pragma once

#include <QLineEdit>
#include <QValidator>
#include <functional>

namespace quillet {

// The control's text box: it hands its keys and focus changes to the
// control before (keys) or after (focus) acting on them itself. A read-only
// box takes its text from the control alone: Qt's accessibility interface
// writes into a read-only line edit, so such a change is undone at once.
class QuilletTextBox : public QLineEdit {
public:
    explicit QuilletTextBox(QWidget* parent);

    // KeyCode and Shift as the key arrives; what the handler leaves is what
    // the box then acts on (KeyCode 0: nothing, for a key that types nothing).
    std::function<void(short& keyCode, short& shift)> OnKeyDown;
    // The character code a key types; the result is what the box types
    // (0 nothing, 8 Backspace).
    std::function<short(short keyAscii)> OnKeyPress;
    std::function<void()> OnGotFocus;
    std::function<void()> OnLostFocus;
    // A change of the text that the box kept.
    std::function<void()> OnChange;

    // The control's own changes of the text, read-only or not.
    void WriteText(const QString& text);
    void InsertText(const QString& text);

    // The character limit of typing and pasting; 0 is none. Unlike Qt's own
    // limit it never cuts a text that is set or already longer.
    void SetCharacterLimit(int limit);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Refuses an edit that makes a text longer than the limit allows.
    class LimitValidator : public QValidator {
    public:
        LimitValidator(QuilletTextBox* box) : QValidator(box), box_(box) {}
        State validate(QString& input, int& position) const override;

    private:
        QuilletTextBox* box_;
    };

    void TextChanged(const QString& text);

    int limit_ = 0;
    QString lastText_;
    bool writing_ = false;
};

} // namespace quillet
