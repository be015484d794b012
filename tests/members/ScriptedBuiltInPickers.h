#pragma once

#include "BuiltInPicker.h"
#include "BuiltInPickers.h"
#include "ProgramContext.h"

#include <string>
#include <vector>

// The built-in pickers without windows, for the class editor's tools: each
// show loads the picker, selects the rows of the given keys (every row when
// SelectEveryRow is set) and presses OK, or drops the picker as Cancel does
// when PressOK is False.
class ScriptedBuiltInPickers : public BuiltInPickers {
public:
    explicit ScriptedBuiltInPickers(const ProgramContext& context) : context_(&context) {}

    void ShowBuiltInMethods(EditorState& state, EditorView& view) override;
    void ShowBuiltInEvents(EditorState& state, EditorView& view) override;
    void ShowBuiltInProperties(EditorState& state, EditorView& view) override;

    std::vector<std::string> SelectedKeys;
    bool SelectEveryRow = false;
    bool PressOK = true;

private:
    void Answer(BuiltInPicker& picker) const;

    const ProgramContext* context_;
};
