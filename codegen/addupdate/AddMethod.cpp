/*
 * Writes a class's Add method and reports what the generated code leaves out. WriteAddMethod looks
 * up the class's Add definition and first raises run warnings for child classes whose objects or
 * key values will be skipped. It then writes the Component Services form when WriteTest holds and
 * the direct form otherwise, and closes with End Function. A std::exception thrown on the way
 * shows a message box and appends a red banner in place of the closing line.
 */
#include "DirectForms.h"
#include "ServicesForms.h"

#include "../datamethods/DirectiveLines.h"

#include <exception>

using namespace DirectForms;

namespace {

// 79 exclamation marks frame the warning banner written for a failed method.
const std::string ExclamationLine(79, '!');

} // namespace

void CodeGeneration::WarnOfChildLinesLeftOut(const JOVClass& Class, const JOVClasses& Classes) {
    const std::string add = "The Add Method of the class " + Class.ClassName;
    for (const auto& child : ChildClasses(Class, Classes)) {
        // A child without Add is warned about under either form, and its key columns are then not
        // checked.
        if (!DirectiveLines::HasBuiltInMethod(*child, "Add")) {
            AddRunWarning(add + " does not add the objects of its child class " + child->ClassName +
                          ", which has no Add Method.");
            continue;
        }
        // Only the direct form drops a key column that no parent property holds, so the services
        // form gets no such warning.
        if (WriteTest()) {
            continue;
        }
        for (const auto& relationship : ParentRelationships(*child, Class)) {
            for (const auto& column : *relationship->Columns()) {
                if (PropertyNameForField(column->JoinColumnName, Class).empty()) {
                    AddRunWarning(add + " does not give its child class " + child->ClassName +
                                  " the value of the column " + column->JoinColumnName +
                                  ", which no property of the class holds.");
                }
            }
        }
    }
}

void CodeGeneration::WriteAddMethod(MOXOutputs& Outputs, const JOVClass& Class, const JOVClasses& Classes) {
    try {
        const auto add = Class.MOXMethods()->Item("Add");
        if (!add) {
            RaiseObjectNotSet("CodeGeneration");
        }
        WarnOfChildLinesLeftOut(Class, Classes);
        if (WriteTest()) {
            WriteAddServicesForm(*this, Outputs, Class, Classes, *add);
        } else {
            WriteAddDirectForm(*this, Outputs, Class, Classes, *add);
        }
        CodeLines(Outputs).Closing("End Function");
    } catch (const std::exception&) {
        // The lines written so far stay; the method is left unfinished and
        // the section goes on with the next method. In an unattended run the
        // box goes to standard error, and the run's warnings say it always.
        Context().MessageBox({.Text = "An error occurred while generating your code. The error is due to a "
                                      "change in the underlying datasource tables. You will need to verify "
                                      "your datasource against this project definition.",
                              .Title = "Datasource Error",
                              .Icon = MsgIcon::Exclamation});
        CodeLines lines(Outputs);
        lines.Warning(ExclamationLine);
        lines.Warning("THERE WAS AN ERROR GENERATING CODE DUE TO A CHANGE IN THE UNDERLYING DATASOURCE ");
        lines.Warning(ExclamationLine);
        AddRunWarning("An error occurred while generating the Add Method of the class " + Class.ClassName +
                      ". You will need to verify your datasource against this project definition.");
    }
}
