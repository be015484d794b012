/*
 * Writes generated VB lines that the direct Add and Update forms share into a caller's CodeLines.
 * These are the Jet provider test and its two comment lines, the identity read-back after a row is
 * stored, the debug-only end timing and the error handler. Each writer only appends lines, at the
 * levels it is given or at fixed ones, so the caller decides where in the method they fall.
 */
#include "DirectForms.h"

#include "../modules/ModuleHelpers.h"
#include "Globals.h"
#include "MOXProject.h"
#include "VbError.h"

namespace DirectForms {

bool IsJetProject(const MOXProject& Project) {
    // A plain, case-sensitive substring test anywhere in the connection string.
    return Project.ConnectionString().find("Microsoft.Jet.OLEDB.") != std::string::npos;
}

void WriteJetComments(CodeLines& Lines, int Levels) {
    Lines.Body(Levels,
               Globals::RestoreQuotes("'There is a bug in ADO with Microsoft.Jet.OLEDB, can't assign a "
                                      "variable with a `` value to an ADO field."));
    Lines.Body(Levels, "'This only applies to string variables. The IIF Statement is a workaround. See KB "
                       "Article Q228935");
}

std::string WriteIdentityReadBack(const CodeGeneration& Generator, CodeLines& Lines, const JOVClass& Class,
                                  int Levels) {
    std::string result;
    for (const auto& property : *Class.MOXProperties()) {
        if (!property->FieldIsIdentityCol || !property->AddToClass) {
            continue;
        }
        // Overwritten on each match, so with two identity properties the second one's member is
        // returned, while both get a read-back line.
        result = Generator.PropertyMemberName(*property);
        Lines.Body(Levels,
                   Globals::RestoreQuotes(result + " = " + Generator.RecordsetField(property->FieldName)));
    }
    return result;
}

void WriteUnformattedEndTiming(const CodeGeneration& Generator, CodeLines& Lines, const JOVClass& Class,
                               const std::string& Method) {
    if (!Generator.Context().Debug) {
        return;
    }
    Lines.Body(1, "EndTime = Timer");
    Lines.Body(1, Globals::RestoreQuotes("Debug.Print `" + Class.ClassName + " - " + Method +
                                         " Execution Time: ` & EndTime - StartTime"));
}

void WriteDirectErrorHandler(CodeLines& Lines, const JOVClass& Class, const std::string& Method,
                             bool Rollback) {
    const std::string rollback = Method + "Rollback";
    Lines.Body(0, "err" + Method + ":");
    Lines.Body(1, "Screen.MousePointer = vbDefault");
    if (Rollback) {
        // The rollback subroutine's label is written after Exit Function below, so the handler
        // reaches it only through this Gosub and comes back here by its Return.
        Lines.Body(1, "Gosub " + rollback);
    }
    Lines.Body(1, "nbr = Err.Number");
    Lines.Body(1, Globals::RestoreQuotes("msg = ErrorMessage(`" + Class.ClassName + "`, `" + Method +
                                         "`, vbLogEventTypeWarning)"));
    if (Class.MOXEvents()->Item("ErrorOccurred")) {
        Lines.Body(1, "RaiseEvent ErrorOccurred(nbr, msg)");
    }
    if (Rollback) {
        Lines.Body(1, "Exit Function");
        Lines.Body(0, rollback + ":");
        Lines.Body(1, "adoCon.RollbackTrans");
        Lines.Body(1, "Return");
    }
}

} // namespace DirectForms
