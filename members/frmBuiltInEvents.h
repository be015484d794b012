#pragma once

#include "BuiltInPicker.h"

// "Select Built-in Event": the built-in events the class under edit may
// still take, most only together with the member that raises them. Its rows
// have no key.
class frmBuiltInEvents : public BuiltInPicker {
public:
    // Loads the picker: fills the list from the class as it stands.
    frmBuiltInEvents(const ProgramContext& context, EditorState& state, EditorView& view);

private:
    void AddSelected(const BuiltInRow& row) override;
    void DisplayList() override { View().DisplayEvents(); }
};
