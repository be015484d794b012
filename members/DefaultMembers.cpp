/*
 * Gives a new class its built-in members by driving the three picker logics directly: select rows
 * by name, then press OK. No dialog is shown.
 */
#include "DefaultMembers.h"

#include "frmBuiltInEvents.h"
#include "frmBuiltInMethods.h"
#include "frmBuiltInProperties.h"

void AddDefaultMembers(const ProgramContext& context, EditorState& state, EditorView& view) {
    // Each picker is built only after the one before it has pressed OK, so it loads the class with
    // the members added so far.
    frmBuiltInProperties properties(context, state, view);
    properties.SelectRows({"Modified", "Deleted"});
    properties.cmdOK_Click();

    frmBuiltInMethods methods(context, state, view);
    methods.SelectRows({"Clear", "Add", "Retrieve", "Delete", "Update", "RetrieveIdentity", "Clone"});
    methods.cmdOK_Click();

    frmBuiltInEvents events(context, state, view);
    // Events are selected as a whole, so the set depends on what the two earlier pickers added.
    events.SelectAll();
    events.cmdOK_Click();
}
