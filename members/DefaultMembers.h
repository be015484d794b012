#pragma once

#include "EditorState.h"
#include "EditorView.h"
#include "ProgramContext.h"

// The built-in members every new class starts with, as the class editor adds
// them while it loads a new class: the three pickers unseen, properties
// first (Modified, Deleted), then methods (Clear, Add, Retrieve, Delete,
// Update, RetrieveIdentity, Clone), then every event offered, since an event
// is offered only for members that exist by then. A picker's rows that are
// not offered are simply absent; the key questions and the "No Row
// Identifier Found" box of Retrieve and Delete still reach the person.
void AddDefaultMembers(const ProgramContext& context, EditorState& state, EditorView& view);
