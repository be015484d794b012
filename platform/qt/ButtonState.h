#pragma once

class QCheckBox;
class QRadioButton;

// A state shown from a form's copy goes to the button without its own
// signals, so only a change from outside (a user, assistive tools, code)
// reaches the form.
void ShowCheckValue(QCheckBox* box, int value);

// An option button stays auto-exclusive, so it is announced as an option;
// only clearing the chosen one, leaving none chosen, lifts that for a moment.
void ShowOptionValue(QRadioButton* option, bool chosen);
