/*
 * Drives the method editor: Form_Load makes a new method, or clones the edited one and copies its
 * name, scope, default flag and return type into the controls, clearing modified_ at the end. Each
 * setter records a change; ticking Default Method asks for the class's confirmation and unticks on
 * refusal. OK registers the cleaned name through SaveMember and only then writes default, return
 * type and scope; Cancel after a change asks and restores the snapshot field by field.
 */
#include "frmAddEditMethod.h"

#include "DataTypeItems.h"
#include "DefaultMember.h"
#include "Globals.h"
#include "MemberEditing.h"

frmAddEditMethod::frmAddEditMethod(const ProgramContext& context, ArgumentDialog& arguments)
    : lstArgue(context, arguments, false, [this] { modified_ = true; }), context_(&context) {}

std::vector<const ControlState*> frmAddEditMethod::Controls() const {
    return {&chkDefaultMethod, &cmdOK};
}

void frmAddEditMethod::Form_Load() {
    // The None text stands for an empty return type; ReturnDataType maps it back to empty on save.
    cmbDataType = NoneTypeText;
    if (FormMode == MemberEditorModes::Add) {
        Caption = "Add New Method";
        Method = std::make_shared<MOXMethod>();
    } else {
        Caption = "Edit " + Method->MethodName + " Method";
        snapshot_ = Method->Clone();
        SetMethodName(Method->MethodName);
        ClickScope(ScopeOptionOf(Method->Scope));
        if (Method->DefaultMethod) {
            // Going through SetDefaultMethod runs the confirmation, which can untick the box again
            // if refused.
            SetDefaultMethod(1);
        }
        cmbDataType = Method->ReturnDataType.empty() ? NoneTypeText : Method->ReturnDataType;
    }
    lstArgue.SetArguments(Method->Arguments());
    UpdateOkEnabled();
    modified_ = false;
}

void frmAddEditMethod::SetMethodName(const std::string& text) {
    if (text == txtMethodName) {
        return;
    }
    txtMethodName = text;
    if (text != Method->MethodName) {
        modified_ = true;
    }
    UpdateOkEnabled();
}

void frmAddEditMethod::PickDataType(const std::string& text) {
    cmbDataType = text;
    // Picking from the list always counts as a change, even when the same item is picked again.
    modified_ = true;
}

void frmAddEditMethod::TypeDataType(const std::string& text) {
    if (text == cmbDataType) {
        return;
    }
    cmbDataType = text;
    // Compared as the value that would be saved, so typing back the method's own return type sets
    // no change; the None text compares as empty.
    if (ReturnDataType() != Method->ReturnDataType) {
        modified_ = true;
    }
}

void frmAddEditMethod::ClickScope(ScopeOption option) {
    Scope = option;
    modified_ = true;
}

void frmAddEditMethod::SetDefaultMethod(int value) {
    if (value == chkDefaultMethod.Value) {
        return;
    }
    chkDefaultMethod.Value = value;
    modified_ = true;
    // The flag is set before the click handler runs, so a refusal that unticks the box still
    // leaves the editor marked modified.
    chkDefaultMethod_Click();
}

// Unticking asks nothing; the class changes only on OK.
void frmAddEditMethod::chkDefaultMethod_Click() {
    if (chkDefaultMethod.Value == 1 &&
        !ConfirmDefaultMember(*context_, *CurrentClass, DefaultMemberKind::Method, Method->MethodName)) {
        // Unticking goes back through SetDefaultMethod; with value 0 the nested click asks
        // nothing, so this cannot loop.
        SetDefaultMethod(0);
    }
}

// The name is registered first: a refused name leaves the class and the
// method exactly as they were.
bool frmAddEditMethod::cmdOK_Click() {
    const std::string name = Globals::MakeValidName(*context_, txtMethodName, true);
    return SaveMember(*CurrentClass->MOXMembers(), *CurrentClass->MOXMethods(), Method,
                      &MOXMethod::MethodName, name, FormMode == MemberEditorModes::Add, [this] {
                          // Runs only once the name has been accepted, and gets both the method's
                          // stored default flag and the state of the box.
                          ApplyDefaultMember(*CurrentClass, DefaultMemberKind::Method, Method->DefaultMethod,
                                             chkDefaultMethod.Value == 1);
                          Method->PlusMethod = false;
                          Method->ReturnDataType = ReturnDataType();
                          Method->Scope = ScopeText(Scope);
                      });
}

bool frmAddEditMethod::cmdCancel_Click() {
    if (!modified_) {
        return true;
    }
    if (!DiscardChanges(*context_, "method")) {
        return false;
    }
    RestoreSnapshot();
    return true;
}

void frmAddEditMethod::Image1_Click() const {
    context_->MessageBox({.Text = "'Insert'           - Adds a new argument.\r\n"
                                  "'Delete'           - Deletes the currently selected argument\r\n"
                                  "'CTRL-Up Arrow     - Moves the selected argument up one\r\n"
                                  "'CTRL-Down Arrow   - Moves the selected argument down one",
                          .Title = "Help",
                          .Icon = MsgIcon::Information});
}

void frmAddEditMethod::actBar_Click(const std::string& ToolName) {
    lstArgue.ToolClick(ToolName);
}

void frmAddEditMethod::UpdateOkEnabled() {
    cmdOK.Enabled = NameAllowsOk(*context_, txtMethodName);
}

std::string frmAddEditMethod::ReturnDataType() const {
    return cmbDataType == NoneTypeText ? std::string() : cmbDataType;
}

// The method keeps its place in the class: the snapshot's values go back
// into the same object.
void frmAddEditMethod::RestoreSnapshot() {
    // Adding takes no snapshot, so a cancelled add restores nothing here.
    if (!snapshot_) {
        return;
    }
    Method->MethodName = snapshot_->MethodName;
    Method->ReturnDataType = snapshot_->ReturnDataType;
    Method->Scope = snapshot_->Scope;
    Method->DefaultMethod = snapshot_->DefaultMethod;
    Method->PlusMethod = snapshot_->PlusMethod;
    // The arguments are restored into the method's existing list rather than replacing it.
    RestoreArguments(*Method->Arguments(), *snapshot_->Arguments());
}
