#pragma once

#include "BuiltInPicker.h"

// "Select Built-in Method": the built-in methods the class under edit may
// still take, each added in the shape the code writers generate by name.
class frmBuiltInMethods : public BuiltInPicker {
public:
    // Loads the picker: fills the list from the class as it stands.
    frmBuiltInMethods(const ProgramContext& context, EditorState& state, EditorView& view);

private:
    void AddSelected(const BuiltInRow& row) override;
    void DisplayList() override { View().DisplayMethods(); }
};
