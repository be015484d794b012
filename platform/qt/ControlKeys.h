#pragma once

#include <QKeyEvent>
#include <memory>
#include <optional>

// The key arguments of the control libraries' key events, as the design's
// hosts know them: KeyCode a virtual key code ("A" 65, Backspace 8, Enter
// 13, Delete 46, Left 37...), Shift the modifier bits (1 Shift, 2 Ctrl,
// 4 Alt) and KeyAscii the character a key types.

// The virtual key code of the event's key; 0 for a key without one.
short KeyCodeOf(const QKeyEvent& event);
short ShiftOf(Qt::KeyboardModifiers modifiers);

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
