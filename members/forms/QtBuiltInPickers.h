#pragma once

#include "BuiltInPickers.h"
#include "ProgramContext.h"

class QWidget;

// The built-in pickers as modal dialogs over the owner, each made afresh for
// every show.
class QtBuiltInPickers : public BuiltInPickers {
public:
    QtBuiltInPickers(const ProgramContext& context, QWidget* owner) : context_(&context), owner_(owner) {}

    void ShowBuiltInMethods(EditorState& state, EditorView& view) override;
    void ShowBuiltInEvents(EditorState& state, EditorView& view) override;
    void ShowBuiltInProperties(EditorState& state, EditorView& view) override;

private:
    const ProgramContext* context_;
    QWidget* owner_;
};
