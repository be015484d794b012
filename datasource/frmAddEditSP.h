#pragma once

#include "JOVClass.h"
#include "ProgramContext.h"
#include "SP.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The buttons of the method dialog: "&Ok", "&Cancel" and "Cancel &All".
enum class AddEditSPButton { OK, Cancel, CancelAll };

// What the person did with the form: the button and the name in the box.
struct AddEditSPAnswer {
    AddEditSPButton Pressed = AddEditSPButton::Cancel;
    std::string MethodName;
};

// One row of the parameter list lstMain.
struct SPParameterRow {
    std::string Key;
    std::string Text;      // the parameter's name
    std::string Icon;      // "Input", "Output", "InputOutput", "ReturnValue" or none
    std::string Direction; // "Input", "Output", "In/Out", "Return" or empty
    std::string Nullable;  // "True" or "False"
    std::string DataType;
};

class frmAddEditSP;

// The method dialog's form as its logic drives it; the Qt dialog is one.
class AddEditSPForm {
public:
    virtual ~AddEditSPForm() = default;
    // Shows what the logic holds modally until a button hides the form.
    virtual AddEditSPAnswer ShowModal(const frmAddEditSP& form) = 0;
};

namespace AddEditSPModes {
inline constexpr std::int32_t Add = 0;
inline constexpr std::int32_t Edit = 1;
} // namespace AddEditSPModes

namespace AddEditSPResults {
inline constexpr std::int32_t OK = 0;
inline constexpr std::int32_t Cancel = 1;
inline constexpr std::int32_t CancelAll = 2;
} // namespace AddEditSPResults

// Turns a stored procedure into a method of a class (add), or renames such a
// method (edit).
class frmAddEditSP {
public:
    // Each Display loads a fresh form and drops it before it returns.
    using FormLoader = std::function<std::unique_ptr<AddEditSPForm>()>;

    frmAddEditSP(const ProgramContext& context, FormLoader loader);

    // Shows the form until the name is taken or the person cancels; answers
    // AddEditSPResults. Add registers the name and adds the method bound to
    // the record; edit renames the method of the record's SPMethodName,
    // which then stands last among the class's methods. Cancel and Cancel
    // All leave the class as it was.
    std::int32_t Display(std::int32_t FormMode, const std::shared_ptr<SP>& StoredProcedure,
                         JOVClass& CurrentClass);

    // What the form shows.
    std::string Caption;
    std::string lblSPName;
    std::string txtMethodName;
    // Edit: OK and Cancel stand where Cancel and Cancel All stand in add
    // mode, and Cancel All is hidden.
    bool EditLayout = false;
    std::vector<SPParameterRow> lstMain;

private:
    void DisplayParameters(const SP& procedure);
    bool AddMethod(const std::string& name, const std::shared_ptr<SP>& procedure,
                   JOVClass& CurrentClass) const;
    bool RenameMethod(const std::string& oldName, const std::string& name,
                      const std::shared_ptr<SP>& procedure, JOVClass& CurrentClass) const;

    const ProgramContext* context_;
    FormLoader loader_;
};
