/*
 * Translates between Qt key and mouse events and the KeyCode, Shift, Button and KeyAscii values of
 * the control event model, in both directions. Two tables hold the keys whose codes follow no
 * rule, while letters, digits and function keys are computed. KeyCodeOf, ShiftOf and KeyAsciiOf
 * read a press, and KeyPressForAscii and KeyPressForCode build one from values a handler changed.
 * RelayKeyPress runs the handlers, then gives the box's key handling the original press, a rebuilt
 * one, or nothing.
 */
#include "ControlKeys.h"

#include "VbKeys.h"

#include <array>
#include <utility>

namespace {

// Keys whose virtual key code differs from their Qt key.
constexpr std::array<std::pair<Qt::Key, short>, 27> kNamedKeys = {{
    {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},       {Qt::Key_Backtab, 9},    {Qt::Key_Return, 13},
    {Qt::Key_Enter, 13},    {Qt::Key_Shift, 16},    {Qt::Key_Control, 17},   {Qt::Key_Alt, 18},
    {Qt::Key_Pause, 19},    {Qt::Key_CapsLock, 20}, {Qt::Key_Escape, 27},    {Qt::Key_Space, 32},
    {Qt::Key_PageUp, 33},   {Qt::Key_PageDown, 34}, {Qt::Key_End, 35},       {Qt::Key_Home, 36},
    {Qt::Key_Left, 37},     {Qt::Key_Up, 38},       {Qt::Key_Right, 39},     {Qt::Key_Down, 40},
    {Qt::Key_Insert, 45},   {Qt::Key_Delete, 46},   {Qt::Key_Asterisk, 106}, {Qt::Key_Plus, 187},
    {Qt::Key_Comma, 188},   {Qt::Key_Minus, 189},   {Qt::Key_Period, 190},
}};

// The keys of the numeric pad have codes of their own, whether Num Lock
// makes them digits or cursor keys: 96 to 105 for the digit keys, 106 to 111
// for the operators and the decimal point.
constexpr std::array<std::pair<Qt::Key, short>, 26> kKeypadKeys = {{
    {Qt::Key_0, 96},         {Qt::Key_1, 97},        {Qt::Key_2, 98},      {Qt::Key_3, 99},
    {Qt::Key_4, 100},        {Qt::Key_5, 101},       {Qt::Key_6, 102},     {Qt::Key_7, 103},
    {Qt::Key_8, 104},        {Qt::Key_9, 105},       {Qt::Key_Insert, 96}, {Qt::Key_End, 97},
    {Qt::Key_Down, 98},      {Qt::Key_PageDown, 99}, {Qt::Key_Left, 100},  {Qt::Key_Clear, 101},
    {Qt::Key_Right, 102},    {Qt::Key_Home, 103},    {Qt::Key_Up, 104},    {Qt::Key_PageUp, 105},
    {Qt::Key_Asterisk, 106}, {Qt::Key_Plus, 107},    {Qt::Key_Minus, 109}, {Qt::Key_Period, 110},
    {Qt::Key_Delete, 110},   {Qt::Key_Slash, 111},
}};

// Qt's codes for A to Z and 0 to 9 are their ASCII values, 65 to 90 and 48 to 57. These are also
// their virtual key codes, so a plain cast converts them either way.
bool IsLetterOrDigitKey(int key) {
    return (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9);
}

// Maps back to main-keyboard keys only. A code that two table keys share gives the first one
// listed, so 9 yields Key_Tab and 13 yields Key_Return. 114 yields Key_F1 + 2, which is F3.
Qt::Key QtKeyOf(short keyCode) {
    if (IsLetterOrDigitKey(keyCode)) {
        return static_cast<Qt::Key>(keyCode);
    }
    if (keyCode >= 112 && keyCode <= 123) {
        return static_cast<Qt::Key>(Qt::Key_F1 + keyCode - 112);
    }
    for (const auto& [key, code] : kNamedKeys) {
        if (code == keyCode) {
            return key;
        }
    }
    return Qt::Key_unknown;
}

Qt::KeyboardModifiers ModifiersOf(short shift) {
    Qt::KeyboardModifiers modifiers;
    modifiers.setFlag(Qt::ShiftModifier, (shift & VbKeys::ShiftMask) != 0);
    modifiers.setFlag(Qt::ControlModifier, (shift & VbKeys::CtrlMask) != 0);
    modifiers.setFlag(Qt::AltModifier, (shift & VbKeys::AltMask) != 0);
    return modifiers;
}

} // namespace

short KeyCodeOf(const QKeyEvent& event) {
    const int key = event.key();
    // The pad table is searched only for events Qt flags as coming from the numeric pad. A pad key
    // missing from that table, such as the pad's Enter, falls through to the main keyboard's
    // codes.
    if (event.modifiers().testFlag(Qt::KeypadModifier)) {
        for (const auto& [keypad, code] : kKeypadKeys) {
            if (keypad == key) {
                return code;
            }
        }
    }
    if (IsLetterOrDigitKey(key)) {
        return static_cast<short>(key);
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        return static_cast<short>(112 + key - Qt::Key_F1);
    }
    for (const auto& [named, code] : kNamedKeys) {
        if (named == key) {
            return code;
        }
    }
    return 0;
}

short ShiftOf(Qt::KeyboardModifiers modifiers) {
    return static_cast<short>((modifiers.testFlag(Qt::ShiftModifier) ? VbKeys::ShiftMask : 0) |
                              (modifiers.testFlag(Qt::ControlModifier) ? VbKeys::CtrlMask : 0) |
                              (modifiers.testFlag(Qt::AltModifier) ? VbKeys::AltMask : 0));
}

short ButtonOf(Qt::MouseButtons buttons) {
    return static_cast<short>((buttons.testFlag(Qt::LeftButton) ? VbKeys::LeftButton : 0) |
                              (buttons.testFlag(Qt::RightButton) ? VbKeys::RightButton : 0) |
                              (buttons.testFlag(Qt::MiddleButton) ? VbKeys::MiddleButton : 0));
}

std::optional<short> KeyAsciiOf(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return std::nullopt;
    default:
        break;
    }
    const bool ctrl = event.modifiers().testFlag(Qt::ControlModifier);
    // Ctrl with a letter gives its control code, counted from A as 1: Ctrl+C is 67 - 65 + 1 = 3.
    if (ctrl && event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z) {
        return static_cast<short>(event.key() - Qt::Key_A + 1);
    }
    const QString text = event.text();
    if (ctrl || text.size() != 1 || !text[0].isPrint()) {
        return std::nullopt;
    }
    return static_cast<short>(text[0].unicode());
}

std::unique_ptr<QKeyEvent> KeyPressForAscii(short keyAscii) {
    const auto code = static_cast<char16_t>(keyAscii);
    switch (code) {
    case 8:
        return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    case 13:
        return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    case 27:
        return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    default:
        break;
    }
    // 8, 13 and 27 were handled above, so 1 to 26 here rebuild the other Ctrl+letter presses: 22
    // gives Key_A + 21, which is Key_V, with Control and no text.
    if (code >= 1 && code <= 26) {
        return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_A + code - 1, Qt::ControlModifier);
    }
    const QChar character(code);
    int key = Qt::Key_unknown;
    // Only ASCII letters and digits get a Qt key, and it is the upper-case code ('a' 97 gives
    // Key_A 65). Any other character goes as text under Key_unknown.
    if (character.isLetterOrNumber() && character.unicode() < 128) {
        key = character.toUpper().unicode();
    }
    return std::make_unique<QKeyEvent>(QEvent::KeyPress, key, Qt::NoModifier, QString(character));
}

std::unique_ptr<QKeyEvent> KeyPressForCode(const QKeyEvent& original, short keyCode, short shift) {
    // An unchanged KeyCode keeps the event's own Qt key and text, so the character it types is
    // kept. A changed one is rebuilt from the code alone, with no text. Modifiers always come from
    // the Shift bits, which carry no keypad flag.
    const Qt::Key key =
        keyCode == KeyCodeOf(original) ? static_cast<Qt::Key>(original.key()) : QtKeyOf(keyCode);
    const QString text = keyCode == KeyCodeOf(original) ? original.text() : QString();
    return std::make_unique<QKeyEvent>(QEvent::KeyPress, key, ModifiersOf(shift), text,
                                       original.isAutoRepeat());
}

void RelayKeyPress(QKeyEvent* event, const KeyPressHandlers& handlers,
                   const std::function<void(QKeyEvent*)>& actOnKey) {
    short keyCode = KeyCodeOf(*event);
    short shift = ShiftOf(event->modifiers());
    // Saved before KeyDown runs, because KeyDown can change keyCode and shift through its
    // reference parameters; the copies show afterwards whether it did.
    const short typedCode = keyCode;
    const short typedShift = shift;
    if (handlers.KeyDown) {
        handlers.KeyDown(keyCode, shift);
    }
    // Runs the box's handling on a built press and copies that press's accepted state to the
    // original event, which is what the caller sees.
    const auto actOn = [&](std::unique_ptr<QKeyEvent> changed) {
        actOnKey(changed.get());
        event->setAccepted(changed->isAccepted());
    };
    // For a key that types a character, only KeyPress's answer counts. Whatever KeyDown did to
    // keyCode or shift is not used on this path.
    if (const auto keyAscii = KeyAsciiOf(*event)) {
        const short typed = handlers.KeyPress ? handlers.KeyPress(*keyAscii) : *keyAscii;
        if (typed == *keyAscii) {
            actOnKey(event);
        } else if (typed != 0) {
            actOn(KeyPressForAscii(typed));
        }
        return;
    }
    // A key without a code that KeyDown left alone still reaches the box. If KeyDown changed
    // anything and keyCode is 0 afterwards, the key is dropped.
    if (keyCode == typedCode && shift == typedShift) {
        actOnKey(event);
    } else if (keyCode != 0) {
        actOn(KeyPressForCode(*event, keyCode, shift));
    }
}
