/*
 * Drives the form that adds or renames a stored-procedure method. Display fills the fields the
 * form shows (caption, procedure name, method name, parameter rows) and loads one form. It shows
 * that form again and again until the person cancels or the cleaned-up name is registered.
 * AddMethod and RenameMethod change the class's member and method collections, and the result is
 * one of the AddEditSPResults values.
 */
#include "frmAddEditSP.h"

#include "Globals.h"
#include "ObjectList.h"
#include "SPParameter.h"
#include "VbError.h"

#include <set>

namespace {

// The language's error for a reference that is not set.
constexpr long ObjectNotSet = 91;

struct DirectionShown {
    const char* Icon;
    const char* Text;
};

// A direction outside the four known values gives a blank icon and text.
DirectionShown DirectionOf(std::int32_t direction) {
    switch (direction) {
    case SPDirection::Input:
        return {"Input", "Input"};
    case SPDirection::Output:
        return {"Output", "Output"};
    case SPDirection::InputOutput:
        return {"InputOutput", "In/Out"};
    case SPDirection::ReturnValue:
        return {"ReturnValue", "Return"};
    default:
        return {"", ""};
    }
}

} // namespace

frmAddEditSP::frmAddEditSP(const ProgramContext& context, FormLoader loader)
    : context_(&context), loader_(std::move(loader)) {}

std::int32_t frmAddEditSP::Display(std::int32_t FormMode, const std::shared_ptr<SP>& StoredProcedure,
                                   JOVClass& CurrentClass) {
    // Any FormMode other than Add is handled as edit.
    const bool adding = FormMode == AddEditSPModes::Add;
    EditLayout = !adding;
    Caption = (adding ? "Add New Stored Procedure: " : "Edit ") + StoredProcedure->SPMethodName;
    // Kept because each answer overwrites txtMethodName; the rename looks up the method under the
    // name it had on entry.
    const std::string oldName = StoredProcedure->SPMethodName;
    lblSPName = StoredProcedure->SPName;
    txtMethodName = StoredProcedure->SPMethodName;
    DisplayParameters(*StoredProcedure);
    const std::unique_ptr<AddEditSPForm> form = loader_();
    // When the name cannot be registered, the same form is shown again with the cleaned name. On
    // Cancel, txtMethodName still holds the typed name.
    for (;;) {
        const AddEditSPAnswer answer = form->ShowModal(*this);
        txtMethodName = answer.MethodName;
        if (answer.Pressed == AddEditSPButton::Cancel) {
            return AddEditSPResults::Cancel;
        }
        if (answer.Pressed == AddEditSPButton::CancelAll) {
            return AddEditSPResults::CancelAll;
        }
        txtMethodName = Globals::MakeValidName(*context_, txtMethodName, true);
        // Editing with an unchanged name succeeds without touching the class.
        const bool taken = adding ? AddMethod(txtMethodName, StoredProcedure, CurrentClass)
                                  : txtMethodName == oldName ||
                                        RenameMethod(oldName, txtMethodName, StoredProcedure, CurrentClass);
        if (taken) {
            return AddEditSPResults::OK;
        }
    }
}

void frmAddEditSP::DisplayParameters(const SP& procedure) {
    lstMain.clear();
    std::set<std::string> keys;
    for (const auto& parameter : *procedure.SPParameters()) {
        const DirectionShown direction = DirectionOf(parameter->Direction);
        // UniqueKey gets the row's 1-based position and the set of keys already used for this
        // list.
        lstMain.push_back({.Key = UniqueKey(parameter->ParameterName, lstMain.size() + 1, keys),
                           .Text = parameter->ParameterName,
                           .Icon = direction.Icon,
                           .Direction = direction.Text,
                           .Nullable = parameter->IsNullable ? "True" : "False",
                           .DataType = parameter->DataType});
    }
}

bool frmAddEditSP::AddMethod(const std::string& name, const std::shared_ptr<SP>& procedure,
                             JOVClass& CurrentClass) const {
    // A failed registration leaves the class unchanged, and Display shows the form again.
    if (!CurrentClass.MOXMembers()->Add(name, name)) {
        return false;
    }
    const auto method = CurrentClass.MOXMethods()->Add(name, false, nullptr, "", "Public", false, name);
    method->MethodIsSP = true;
    procedure->SPMethodName = name;
    method->StoredProcedure = procedure;
    return true;
}

bool frmAddEditSP::RenameMethod(const std::string& oldName, const std::string& name,
                                const std::shared_ptr<SP>& procedure, JOVClass& CurrentClass) const {
    const auto methods = CurrentClass.MOXMethods();
    const auto method = methods->Item(oldName);
    // A missing method throws error 91 before anything in the class is changed.
    if (!method) {
        throw VbError(ObjectNotSet, "Object variable or With block variable not set", "frmAddEditSP");
    }
    const auto members = CurrentClass.MOXMembers();
    // The new name is registered before the old one is removed, so a failure here leaves both
    // collections as they were.
    if (!members->Add(name, name)) {
        return false;
    }
    // The clone holds a copy of the record; the method stays bound to the
    // record the caller passed.
    const auto renamed = method->Clone();
    renamed->MethodName = name;
    renamed->StoredProcedure = procedure;
    procedure->SPMethodName = name;
    // The old member is removed only if it is present. The method is removed and its clone is
    // added under the new name.
    if (members->Item(oldName)) {
        members->Remove(oldName);
    }
    methods->Remove(oldName);
    methods->AddExisting(renamed, name);
    return true;
}
