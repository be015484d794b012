#pragma once

#include "ArgumentDialog.h"
#include "ControlState.h"
#include "ProgramContext.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The dialog for one argument of a method or one parameter of an event. Each
// call sets the controls up, shows the form until OK or Cancel hides it and
// reads the controls. Nothing is written before OK; the names come from
// CleanMemberName, and a name another entry of the list holds is refused. A
// name of underscores alone cleans to nothing: a new argument then comes back
// without a name (the list takes it as cancelled), an edited one keeps its own.
class frmAddEditArgument : public ArgumentDialog {
public:
    // Shows the form modally over this logic; returns when it is hidden.
    using ShowForm = std::function<void(frmAddEditArgument&)>;

    frmAddEditArgument(const ProgramContext& context, ShowForm show);

    std::shared_ptr<MOXParameter> AddArgument(bool ForceOptional, bool HideOptional,
                                              const ParameterList& Arguments) override;
    bool EditArgument(MOXParameter& Argument, bool& NameChanged, std::string& OldName, std::string& NewName,
                      bool HideOptional, const ParameterList& Arguments,
                      std::vector<std::shared_ptr<MOXParameter>>& MadeOptional) override;

    // What the form shows.
    std::string Caption;
    std::string txtArgumentName;
    ControlState chkByVal{.Name = "chkByVal", .Caption = "&ByVal"};
    std::string cmbDataType; // the type box's text
    ControlState chkArray{.Name = "chkArray", .Caption = "Data Type is an &Array"};
    bool fraOptionalVisible = true;
    ControlState chkOptional{.Name = "chkOptional", .Caption = "O&ptional"};
    std::string txtDefault;

    // A change of "O&ptional" by the user or the program; runs its Click
    // when the value changes.
    void SetOptional(int value);
    // OK: answers true when the form is to hide; a name another entry holds
    // keeps it open after the "Duplicate Argument Name" box.
    bool cmdOK_Click();
    void cmdCancel_Click();

private:
    enum class Mode { Add, Edit };

    void Load(Mode mode, const std::string& caption, bool HideOptional, const ParameterList& Arguments);
    void ShowModal();
    void chkOptional_Click();
    bool LaterRequiredArgument() const;
    bool NameTaken(const std::string& name) const;
    void WriteInto(MOXParameter& Argument) const;

    const ProgramContext* context_;
    ShowForm show_;
    Mode mode_ = Mode::Add;
    bool cancelled_ = true;
    const ParameterList* arguments_ = nullptr;
    const MOXParameter* editing_ = nullptr;
    std::string cleanedName_;
    std::vector<std::shared_ptr<MOXParameter>> madeOptional_;
};
