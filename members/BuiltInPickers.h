#pragma once

#include "EditorState.h"
#include "EditorView.h"

// The class editor's tools AddBuiltInMethod, AddBuiltInEvent and
// AddPlusProperty show a picker through this: each show loads a fresh picker
// on the class under edit and keeps it up until OK or Cancel. The windows
// implement it with dialogs; tests select rows and press a button on the
// picker's logic.
class BuiltInPickers {
public:
    virtual ~BuiltInPickers() = default;

    virtual void ShowBuiltInMethods(EditorState& state, EditorView& view) = 0;
    virtual void ShowBuiltInEvents(EditorState& state, EditorView& view) = 0;
    virtual void ShowBuiltInProperties(EditorState& state, EditorView& view) = 0;
};
