#pragma once

// The arguments of the controls' key and mouse events as the window code
// hands them to the logic (platform/qt's ControlKeys makes them): virtual key
// codes, the Shift bits and the mouse button bits.
namespace VbKeys {

constexpr short Up = 38;
constexpr short Down = 40;
constexpr short Insert = 45;
constexpr short Delete = 46;
constexpr short F2 = 113;

constexpr short ShiftMask = 1;
constexpr short CtrlMask = 2;
constexpr short AltMask = 4;

constexpr short LeftButton = 1;
constexpr short RightButton = 2;
constexpr short MiddleButton = 4;

} // namespace VbKeys
