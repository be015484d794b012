#pragma once

// What a check box of a dialog shows: 0 cleared, 1 ticked, 2 grey.
struct CheckBoxState {
    int Value = 0;
    bool Enabled = true;
    bool Visible = true;
};
