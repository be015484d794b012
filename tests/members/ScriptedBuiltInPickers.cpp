/*
 * Each Show builds the real picker on the stored context and the caller's state and view, then
 * Answer plays it. It selects every row if asked, then the listed keys, then presses OK. If
 * PressOK is false, the picker just goes out of scope with nothing applied.
 */
#include "ScriptedBuiltInPickers.h"

#include "frmBuiltInEvents.h"
#include "frmBuiltInMethods.h"
#include "frmBuiltInProperties.h"

void ScriptedBuiltInPickers::ShowBuiltInMethods(EditorState& state, EditorView& view) {
    frmBuiltInMethods picker(*context_, state, view);
    Answer(picker);
}

void ScriptedBuiltInPickers::ShowBuiltInEvents(EditorState& state, EditorView& view) {
    frmBuiltInEvents picker(*context_, state, view);
    Answer(picker);
}

void ScriptedBuiltInPickers::ShowBuiltInProperties(EditorState& state, EditorView& view) {
    frmBuiltInProperties picker(*context_, state, view);
    Answer(picker);
}

void ScriptedBuiltInPickers::Answer(BuiltInPicker& picker) const {
    if (SelectEveryRow) {
        picker.SelectAll();
    }
    // Runs even after SelectAll, so keys can only add to the selection.
    picker.SelectRows(SelectedKeys);
    if (PressOK) {
        picker.cmdOK_Click();
    }
}
