#include "frmAddEditArgument.h"

#include "AsciiCase.h"
#include "CleanMemberName.h"
#include "Globals.h"

#include <algorithm>
#include <utility>

namespace {

// A name made only of underscores, and of characters the cleaning turns into
// underscores, leaves no name once they are removed: empty, which the
// argument list takes for a cancel. Any other name is a member name; only
// the cleaning's own box is shown.
std::string CleanArgumentName(const ProgramContext& context, const std::string& typed) {
    const std::string valid = Globals::MakeValidName(context, typed, false);
    if (valid.find_first_not_of('_') != std::string::npos) {
        return CleanMemberName(context, typed);
    }
    if (valid != typed) {
        Globals::ReportNameChanged(context, typed, valid);
    }
    return {};
}

} // namespace

frmAddEditArgument::frmAddEditArgument(const ProgramContext& context, ShowForm show)
    : context_(&context), show_(std::move(show)) {}

std::shared_ptr<MOXParameter> frmAddEditArgument::AddArgument(bool ForceOptional, bool HideOptional,
                                                              const ParameterList& Arguments) {
    Load(Mode::Add, "Add Argument", HideOptional, Arguments);
    SetOptional(ForceOptional ? 1 : 0);
    chkOptional.Enabled = !ForceOptional;
    ShowModal();
    if (cancelled_) {
        return nullptr;
    }
    auto argument = std::make_shared<MOXParameter>();
    WriteInto(*argument);
    return argument;
}

bool frmAddEditArgument::EditArgument(MOXParameter& Argument, bool& NameChanged, std::string& OldName,
                                      std::string& NewName, bool HideOptional, const ParameterList& Arguments,
                                      std::vector<std::shared_ptr<MOXParameter>>& MadeOptional) {
    editing_ = &Argument;
    Load(Mode::Edit, "Edit Argument", HideOptional, Arguments);
    txtArgumentName = Argument.VariableName;
    chkByVal.Value = Argument.ByValIndicator ? 1 : 0;
    cmbDataType = Argument.ParameterDataType;
    chkArray.Value = Argument.IsArray ? 1 : 0;
    // Checking it runs the Optional rule before the form shows.
    SetOptional(Argument.OptionalIndicator ? 1 : 0);
    txtDefault = Argument.DefaultValue;
    ShowModal();
    editing_ = nullptr;
    if (cancelled_) {
        return false;
    }
    // A name that cleans to nothing keeps the argument's own.
    if (cleanedName_.empty()) {
        cleanedName_ = Argument.VariableName;
    }
    if (cleanedName_ != Argument.VariableName) {
        NameChanged = true;
        OldName = Argument.VariableName;
        NewName = cleanedName_;
    }
    WriteInto(Argument);
    MadeOptional = madeOptional_;
    return true;
}

void frmAddEditArgument::SetOptional(int value) {
    if (chkOptional.Value != value) {
        chkOptional.Value = value;
        chkOptional_Click();
    }
}

bool frmAddEditArgument::cmdOK_Click() {
    const std::string name = CleanArgumentName(*context_, txtArgumentName);
    if (!name.empty() && NameTaken(name)) {
        context_->MessageBox({.Text = "The Argument Name: '" + name +
                                      "' has already been used. Argument names must be unique. Please "
                                      "change the name and try again.",
                              .Title = "Duplicate Argument Name",
                              .Icon = MsgIcon::Information});
        return false;
    }
    cleanedName_ = name;
    cancelled_ = false;
    return true;
}

void frmAddEditArgument::cmdCancel_Click() {
    cancelled_ = true;
}

// Every call starts from the controls as a fresh load leaves them; the
// Optional frame is hidden first, so the Optional rule knows whether it is shown.
void frmAddEditArgument::Load(Mode mode, const std::string& caption, bool HideOptional,
                              const ParameterList& Arguments) {
    mode_ = mode;
    Caption = caption;
    arguments_ = &Arguments;
    madeOptional_.clear();
    cleanedName_.clear();
    txtArgumentName.clear();
    chkByVal.Value = 0;
    cmbDataType = "Variant";
    chkArray.Value = 0;
    chkArray.Visible = !HideOptional;
    fraOptionalVisible = !HideOptional;
    chkOptional.Value = 0;
    chkOptional.Enabled = true;
    txtDefault.clear();
}

void frmAddEditArgument::ShowModal() {
    cancelled_ = true;
    show_(*this);
}

// The later arguments must be Optional too; the user's agreement is noted
// and applied by the caller on OK, so a cancelled dialog changes nothing.
void frmAddEditArgument::chkOptional_Click() {
    if (chkOptional.Value != 1 || mode_ != Mode::Edit || !fraOptionalVisible) {
        return;
    }
    if (LaterRequiredArgument()) {
        const MsgResult answer = context_->MessageBox(
            {.Text = "The 'Optional' setting may only be applied to the last items in an argument list. "
                     "There are "
                     "arguments that are not optional appearing after this argument. Set all subsequent "
                     "arguments to 'Optional'?",
             .Title = "Optional Setting Not Propogated",
             .Buttons = MsgButtons::OKCancel,
             .Icon = MsgIcon::Question});
        if (answer == MsgResult::Cancel) {
            SetOptional(0);
            return;
        }
    }
    madeOptional_.clear();
    for (const auto& argument : *arguments_) {
        if (argument->Index > editing_->Index) {
            madeOptional_.push_back(argument);
        }
    }
}

bool frmAddEditArgument::LaterRequiredArgument() const {
    const auto noted = [this](const std::shared_ptr<MOXParameter>& argument) {
        return std::find(madeOptional_.begin(), madeOptional_.end(), argument) != madeOptional_.end();
    };
    return std::any_of(arguments_->begin(), arguments_->end(), [&](const auto& argument) {
        return argument->Index > editing_->Index && !argument->OptionalIndicator && !noted(argument);
    });
}

bool frmAddEditArgument::NameTaken(const std::string& name) const {
    return std::any_of(arguments_->begin(), arguments_->end(), [&](const auto& argument) {
        return argument.get() != editing_ && AsciiCase::Equal(argument->VariableName, name);
    });
}

void frmAddEditArgument::WriteInto(MOXParameter& Argument) const {
    Argument.ByValIndicator = chkByVal.Value == 1;
    Argument.DefaultValue = txtDefault;
    Argument.IsArray = chkArray.Value == 1;
    Argument.OptionalIndicator = chkOptional.Value == 1;
    Argument.ParameterDataType = cmbDataType;
    Argument.VariableName = cleanedName_;
}
