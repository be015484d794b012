#pragma once

#include "BuiltInPicker.h"

// "Select Built-in Property": the built-in Boolean properties the class
// under edit may still take; none for a read-only class.
class frmBuiltInProperties : public BuiltInPicker {
public:
    // Loads the picker: fills the list from the class as it stands.
    frmBuiltInProperties(const ProgramContext& context, EditorState& state, EditorView& view);

private:
    void AddSelected(const BuiltInRow& row) override;
    void DisplayList() override { View().DisplayPlusProperties(""); }
};
