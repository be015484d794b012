#pragma once

#include <functional>

class QAbstractButton;
class QWidget;

// Qt keeps the mouse and the keys from a window under a modal dialog, but an
// accessibility client (a screen reader, a test driver) presses buttons and
// tools directly. A window's commands are held while a modal dialog or box
// other than the window itself is open, one it opened above all: no command
// then closes or changes a dialog beneath a dialog of its own. Only buttons
// and tools are held; an accessibility client can still tick a check box or
// type into a text box beneath a child dialog.
bool CommandsHeld(const QWidget* window);

// Runs the command at each click of the button unless its window's commands
// are held.
void ConnectCommand(QAbstractButton* button, std::function<void()> command);
