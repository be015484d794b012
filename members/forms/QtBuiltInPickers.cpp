/*
 * Each Show method builds the matching picker logic over the context, editor state and view, then
 * runs it in a BuiltInPickerDialog modally on the owner. The picker lives only for that call.
 */
#include "QtBuiltInPickers.h"

#include "BuiltInPickerDialog.h"
#include "frmBuiltInEvents.h"
#include "frmBuiltInMethods.h"
#include "frmBuiltInProperties.h"

namespace {

void ShowModal(BuiltInPicker& picker, QWidget* owner) {
    BuiltInPickerDialog dialog(picker, owner);
    dialog.exec();
}

} // namespace

void QtBuiltInPickers::ShowBuiltInMethods(EditorState& state, EditorView& view) {
    frmBuiltInMethods picker(*context_, state, view);
    ShowModal(picker, owner_);
}

void QtBuiltInPickers::ShowBuiltInEvents(EditorState& state, EditorView& view) {
    frmBuiltInEvents picker(*context_, state, view);
    ShowModal(picker, owner_);
}

void QtBuiltInPickers::ShowBuiltInProperties(EditorState& state, EditorView& view) {
    frmBuiltInProperties picker(*context_, state, view);
    ShowModal(picker, owner_);
}
