#pragma once

#include <string>
#include <vector>

class QWidget;

// The keyboard's way through a shown, active window.
namespace TabWalk {

// The controls that Tab should reach now: shown, enabled, taking the focus
// by Tab, and not part of another control (a box's text field, a list's
// viewport, a tab widget that hands the focus to its tab bar).
std::vector<QWidget*> Stops(QWidget* window);

// Presses Tab from the focus widget as often as the window has stops, and
// once more; answers the stop that held the focus after each press.
std::vector<QWidget*> Walk(QWidget* window);

// The names of the stops that a walk from the focus widget never reaches.
std::vector<std::string> Unreached(QWidget* window);

// The design name of the control that the stop belongs to (a captioned box
// for its text field, a tab widget for its tab bar), else its class.
std::string Name(const QWidget* stop);

} // namespace TabWalk
