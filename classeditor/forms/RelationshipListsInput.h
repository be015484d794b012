#pragma once

#include <functional>
#include <string>

class AddEditClassDialog;
class frmAddEditClass;

// Runs one input handler of the logic under its routine name and shows the
// dialog again.
using InputHandler = std::function<void(const std::string& routine, const std::function<void()>& input)>;

// Hands the relationship tab's input to the logic: the item clicks of its
// three lists, the relationship list's lost focus and mouse release, and
// "A&dd Relationship"; the logic's popups open at the mouse from actBar.
// Called once by the dialog's constructor.
void ConnectRelationshipLists(AddEditClassDialog& dialog, frmAddEditClass& logic, InputHandler handle);
