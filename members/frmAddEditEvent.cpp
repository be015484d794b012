/*
 * Drives the event editor: Form_Load creates a new event or clones the edited one, hands its
 * parameters to lstArgue and clears modified_ last. Name edits and every change the argument list
 * reports set modified_, and OK stays enabled only while the name passes NameAllowsOk. OK saves
 * through SaveMember; Cancel asks only after a change and then restores the snapshot.
 */
#include "frmAddEditEvent.h"

#include "Globals.h"
#include "MemberEditing.h"

frmAddEditEvent::frmAddEditEvent(const ProgramContext& context, ArgumentDialog& arguments)
    : lstArgue(context, arguments, true, [this] { modified_ = true; }), context_(&context) {}

std::vector<const ControlState*> frmAddEditEvent::Controls() const {
    return {&cmdOK};
}

void frmAddEditEvent::Form_Load() {
    if (FormMode == MemberEditorModes::Add) {
        Caption = "Add New Event";
        aEvent = std::make_shared<moxEvent>();
    } else {
        Caption = "Edit " + aEvent->EventName + " Event";
        snapshot_ = aEvent->Clone();
        SetEventName(aEvent->EventName);
    }
    lstArgue.SetArguments(aEvent->MOXEventParameters());
    UpdateOkEnabled();
    // Cleared after SetArguments, so filling the list is not taken for a user change.
    modified_ = false;
}

void frmAddEditEvent::SetEventName(const std::string& text) {
    if (text == txtEventName) {
        return;
    }
    txtEventName = text;
    // Typing back the event's own name sets no change, though it does not clear an earlier one.
    if (text != aEvent->EventName) {
        modified_ = true;
    }
    UpdateOkEnabled();
}

// The name is registered first: a refused name leaves the event built-in
// when it was.
bool frmAddEditEvent::cmdOK_Click() {
    const std::string name = Globals::MakeValidName(*context_, txtEventName, true);
    return SaveMember(*CurrentClass->MOXMembers(), *CurrentClass->MOXEvents(), aEvent, &moxEvent::EventName,
                      name, FormMode == MemberEditorModes::Add, [this] { aEvent->PlusEvent = false; });
}

bool frmAddEditEvent::cmdCancel_Click() {
    if (!modified_) {
        return true;
    }
    if (!DiscardChanges(*context_, "event")) {
        return false;
    }
    // The event keeps its place in the class: the snapshot's values go back
    // into the same object.
    if (snapshot_) {
        aEvent->EventName = snapshot_->EventName;
        aEvent->PlusEvent = snapshot_->PlusEvent;
        RestoreArguments(*aEvent->MOXEventParameters(), *snapshot_->MOXEventParameters());
    }
    return true;
}

void frmAddEditEvent::actBar_Click(const std::string& ToolName) {
    lstArgue.ToolClick(ToolName);
}

void frmAddEditEvent::UpdateOkEnabled() {
    cmdOK.Enabled = NameAllowsOk(*context_, txtEventName);
}
