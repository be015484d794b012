#pragma once

#include <QKeyEvent>
#include <functional>
#include <memory>
#include <optional>

// The key arguments of the control libraries' key events, as the design's
// hosts know them: KeyCode a virtual key code ("A" 65, Backspace 8, Enter
// 13, Delete 46, Left 37...), Shift the modifier bits (1 Shift, 2 Ctrl,
// 4 Alt) and KeyAscii the character a key types.

// The virtual key code of the event's key; 0 for a key without one. Keys of
// the numeric pad have their own codes (digits 96 to 105), never those of the
// main keyboard's digits or cursor keys.
short KeyCodeOf(const QKeyEvent& event);
short ShiftOf(Qt::KeyboardModifiers modifiers);
// The Button argument of the mouse events: the bits 1 left, 2 right, 4 middle.
short ButtonOf(Qt::MouseButtons buttons);

// The character code a key press types: the character's own code,
// Backspace 8, Enter 13, Escape 27, Ctrl+letter 1 to 26 (Ctrl+V 22); none for
// a key that types nothing.
std::optional<short> KeyAsciiOf(const QKeyEvent& event);

// The key press that types the character code: Backspace for 8, Enter for
// 13, Ctrl+letter for 1 to 26, else the character itself.
std::unique_ptr<QKeyEvent> KeyPressForAscii(short keyAscii);

// The key press of a key code and Shift bits, carrying the text of the
// original event when its key is unchanged.
std::unique_ptr<QKeyEvent> KeyPressForCode(const QKeyEvent& original, short keyCode, short shift);

// A control's handlers of a key press: KeyDown with KeyCode and Shift, then,
// for a key that types a character, KeyPress with its code. What they leave
// in their arguments is what the box acts on.
struct KeyPressHandlers {
    std::function<void(short& keyCode, short& shift)> KeyDown;
    // Returns the code the box then types: 0 nothing, 8 Backspace.
    std::function<short(short keyAscii)> KeyPress;
};

// Runs the handlers on a key press, then hands the box's own key handling
// the key as they left it: nothing (KeyAscii 0, or KeyCode 0 for a key that
// types nothing), the key itself, or the key they turned it into.
void RelayKeyPress(QKeyEvent* event, const KeyPressHandlers& handlers,
                   const std::function<void(QKeyEvent*)>& actOnKey);
