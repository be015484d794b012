/*
 * Writes the generated Delete function. KeyOfArguments matches the Delete method's arguments to
 * key columns, building both the WHERE condition and the argument list for RecordDeleted. With no
 * matching key the class gets a warning instead of a method. Otherwise the body either sends the
 * SELECT to ComponentServices.Delete and raises its error, or opens the row through ADO and
 * deletes it, raising RecordDeleted when the class declares that event.
 */
#include "CodeGeneration.h"
#include "CodeLines.h"
#include "Globals.h"
#include "JOVClass.h"
#include "KeyCondition.h"
#include "ParametersByIndex.h"
#include "VbError.h"
#include "modules/ModuleHelpers.h"

namespace {

// What the Delete method finds its row by: the key condition and the
// arguments that RecordDeleted passes on.
struct DeleteKey {
    std::string Condition;
    std::string EventArguments;
};

DeleteKey KeyOfArguments(const CodeGeneration& generator, const JOVClass& Class, const MOXMethod& Method) {
    DeleteKey key;
    const bool byIdentity = Class.DeleteByIdentityColumn;
    // Arguments are taken in index order; those that match no identity column (by identity) or no
    // primary-key column are skipped.
    ForEachByIndex(*Method.Arguments(), [&](const MOXParameter& argument) {
        const auto column = ArgumentKeyColumn(Class, byIdentity ? IdentityKeyType : PrimaryKeyType, argument);
        if (!column) {
            return;
        }
        key.Condition += ConditionSegment(generator, *column, byIdentity, argument.VariableName, ",");
        key.EventArguments += argument.VariableName + (byIdentity ? "" : ", ");
    });
    // The trailing separator is removed, so "ID, Code, " becomes "ID, Code".
    if (key.EventArguments.ends_with(", ")) {
        key.EventArguments.erase(key.EventArguments.size() - 2);
    }
    key.Condition = TrimmedCondition(key.Condition);
    return key;
}

} // namespace

void CodeGeneration::WriteDeleteMethod(MOXOutputs& Outputs, const JOVClass& Class, const JOVClasses&) {
    const auto method = Class.MOXMethods()->Item("Delete");
    if (!method) {
        // A class without a Delete method raises the VB invalid procedure call error.
        throw VbError(VbErrors::InvalidProcedureCall, "Invalid procedure call or argument", "CodeGeneration");
    }
    const DeleteKey key = KeyOfArguments(*this, Class, *method);
    // When no argument maps to a key, the class gets a warning and no Delete method at all.
    if (key.Condition.empty()) {
        WriteNoUsableKeyWarning(Outputs, Class, "Delete");
        return;
    }
    // A Delete stored without a return type returns the Boolean its body assigns.
    const std::string type = method->ReturnDataType.empty() ? "Boolean" : method->ReturnDataType;
    const MethodFrame frame{.Header = method->Scope + " Function Delete" +
                                      ParenthesisedParameters(*method->Arguments()) + " as " + type,
                            .Label = "Delete",
                            .Method = "Delete",
                            .BlankLineBeforeHandler = false};
    // The table is aliased "a", which the key condition can refer to.
    const std::string query = Globals::RestoreQuotes("SQL = `SELECT * FROM " + SqlTableText(Class.TableName) +
                                                     " a WHERE " + key.Condition);
    CodeLines lines(Outputs);
    BeginMethodFrame(Outputs, frame);
    if (WriteTest()) {
        lines.Body(1, "Dim SQL as String");
        lines.Body(1, "Dim ErrorNumber as Long");
        lines.Body(1, "Dim ErrorDescription as String");
        lines.Body(0, "");
        lines.Body(1, query);
        lines.Body(0, "");
        lines.Body(1, "If ComponentServices.Delete(gConnectionString, SQL, ErrorNumber, "
                      "ErrorDescription) = False Then");
        lines.Body(2, Globals::RestoreQuotes("Err.Raise ErrorNumber, `Component Services Delete Error`, "
                                             "ErrorDescription"));
        lines.Body(1, "End If");
        // True is assigned only after ComponentServices.Delete has reported success; on failure
        // Err.Raise has already left the function.
        lines.Body(1, "Delete = True");
        lines.Body(0, "");
    } else {
        lines.Body(1, "Dim adoRS as New ADODB.Recordset");
        lines.Body(1, "Dim SQL as String");
        lines.Body(0, "");
        lines.Body(1, query);
        lines.Body(1, "adoRS.Open SQL, adoCon, adOpenKeyset, adLockOptimistic");
        lines.Body(1, "");
        lines.Body(1, "With adoRS");
        // When no row matches, the delete is skipped and Delete keeps its default value.
        lines.Body(1, "If Not .EOF Then");
        lines.Body(2, ".Delete");
        lines.Body(2, "Delete = True");
        lines.Body(1, "End If");
        lines.Body(1, "End With");
        lines.Body(0, "");
        // The event line is written only when the class declares RecordDeleted.
        if (Class.MOXEvents()->Item("RecordDeleted")) {
            lines.Body(1, "RaiseEvent RecordDeleted(" + key.EventArguments + ")");
        }
    }
    EndMethodFrame(Outputs, Class, frame);
}
