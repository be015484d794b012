/*
 * Writes the Visual Basic function that wraps one stored procedure. SPVBSourceCode writes the head
 * from FunctionHead and then one of two bodies. When the project enables MTS, WriteServicesCall
 * packs the call into XML for ComponentServices.ExecuteSP and copies returned values back into the
 * arguments; otherwise WriteDirectCall runs an ADO command on adoCon. Both bodies choose arguments
 * with IsArgument, and the closing frame takes the method's name as its label.
 */
#include "CodeGeneration.h"
#include "CodeLines.h"
#include "Globals.h"
#include "JOVClass.h"
#include "MOXProject.h"
#include "SP.h"
#include "names/GeneratedText.h"

namespace {

// Directions from Input to ReturnValue inclusive become function arguments; any other parameter is
// left out of the head and the call, and the MTS body warns about it.
bool IsArgument(const SPParameter& parameter) {
    return parameter.Direction >= SPDirection::Input && parameter.Direction <= SPDirection::ReturnValue;
}

// Only these directions carry a value in, so the direct body sets them before Execute.
bool IsAssignedBeforeExecution(const SPParameter& parameter) {
    return parameter.Direction == SPDirection::Input || parameter.Direction == SPDirection::InputOutput;
}

// Each argument is followed by a comma and a space, so the three optional arguments always close
// the list; with no arguments the list starts at Timeout. Input passes ByVal and every other
// argument ByRef, so outputs can reach the caller.
std::string FunctionHead(const SP& Procedure) {
    std::string arguments;
    for (const auto& parameter : *Procedure.SPParameters()) {
        if (IsArgument(*parameter)) {
            arguments += parameter->Direction == SPDirection::Input ? "ByVal " : "ByRef ";
            arguments += parameter->ParameterCleanName() + " as " + parameter->VBDataType() + ", ";
        }
    }
    return "Public Function " + Procedure.SPMethodName + "(" + arguments +
           "Optional ByVal Timeout as Integer = 60, Optional ByVal DiscardRecordset as Boolean = False, "
           "Optional ByRef RecordsAffected as Long) as ADODB.Recordset";
}

// Backticks stand for double quotes in templates passed through Globals::RestoreQuotes.
std::string Quoted(const std::string& text) {
    return "`" + text + "`";
}

// The value is written as given: either a bare VB variable name, read when the generated code
// runs, or a text already wrapped by Quoted.
void WriteRootAttribute(CodeLines& lines, const std::string& name, const std::string& value) {
    lines.Body(1, Globals::RestoreQuotes("xmlAssist.AddAttribute " + Quoted(name) + ", " + value +
                                         ", Directives.documentElement"));
}

void WriteParameterElement(CodeLines& lines, const SPParameter& parameter) {
    const std::string name = parameter.ParameterCleanName();
    const auto attribute = [&](const std::string& attributeName, const std::string& value) {
        lines.Body(2, Globals::RestoreQuotes("xmlAssist.AddAttribute " + Quoted(attributeName) + ", " +
                                             value + ", Parameter"));
    };
    lines.Body(
        1, Globals::RestoreQuotes("Set Parameter = xmlAssist.AddElement(" + Quoted(name) + ", Parameters)"));
    // Unquoted, so V takes the argument's run-time value; D, T, SZ, NS and PC are fixed at
    // generation time.
    attribute("V", name);
    attribute("D", Quoted(std::to_string(parameter.Direction)));
    attribute("T", Quoted(std::to_string(parameter.DataTypeNumber)));
    attribute("SZ", Quoted(parameter.CharacterMaximumLength.ToText()));
    attribute("NS", Quoted(parameter.NumericScale.ToText()));
    attribute("PC", Quoted(parameter.NumericPrecision.ToText()));
}

// VbLiteralText doubles double quotes in the name and keeps its backticks, so RestoreQuotes makes
// one string literal.
std::string CommandParameter(const SPParameter& parameter) {
    return Globals::RestoreQuotes("cmd.Parameters(" + Quoted(VbLiteralText(parameter.ParameterName)) +
                                  ").Value");
}

// The generated code accepts the returned text only when it starts with "<JOVSP"; it raises any
// other text as error 1000, with that text as the description.
void WriteServicesCall(CodeGeneration& generator, const SP& Procedure, const JOVClass& Class,
                       MOXOutputs& Outputs) {
    CodeLines lines(Outputs);
    const std::string& method = Procedure.SPMethodName;
    lines.Body(1, "On Error goto err" + method);
    lines.Body(0, "");
    lines.Body(1, "Set Directives = Nothing");
    lines.Body(1, "Set Directives = New DOMDocument");
    lines.Body(1, "Dim adoRS as New ADODB.Recordset");
    lines.Body(1, "Dim Parameters as IXMLDOMElement");
    lines.Body(1, "Dim tmpParameters as IXMLDOMNodeList");
    lines.Body(1, "Dim Parameter as IXMLDOMElement");
    lines.Body(1, "Dim MarshalledDefinition as String");
    lines.Body(1, "Dim Value as Variant");
    lines.Body(0, "");
    lines.Body(1, "Set XMLAssist.Document = Directives");
    // Params is the root's only child element, which the reply branch reaches as
    // childNodes(0).childNodes(0).
    lines.Body(1, Globals::RestoreQuotes("Directives.LoadXML `<JOVSP></JOVSP>`"));
    WriteRootAttribute(lines, "CON", "gConnectionString");
    WriteRootAttribute(lines, "Timeout", "Timeout");
    if (generator.Project().LogTransactions) {
        WriteRootAttribute(lines, "LogToDB", "gLogToDatabase");
        WriteRootAttribute(lines, "LogToTable", "gLogToTable");
        WriteRootAttribute(lines, "User", "gCurrentUser");
    }
    WriteRootAttribute(lines, "SPName", Quoted(VbLiteralText(Procedure.SPName)));
    WriteRootAttribute(lines, "DiscardRecordset", "DiscardRecordset");
    WriteRootAttribute(lines, "RecordsAffected", "RecordsAffected");
    lines.Body(1, Globals::RestoreQuotes(
                      "Set Parameters = xmlAssist.AddElement(`Params`, Directives.documentElement)"));
    // Arguments go into Params in procedure order; a parameter that is no argument is reported as
    // a run warning rather than stopping generation.
    for (const auto& parameter : *Procedure.SPParameters()) {
        if (IsArgument(*parameter)) {
            WriteParameterElement(lines, *parameter);
        } else {
            // The function has no argument of that name to send.
            generator.AddRunWarning(
                "The parameter " + parameter->ParameterName + " of the stored procedure " + Procedure.SPName +
                " has no direction the method " + method + " can pass; it has been left out of the call.");
        }
    }
    // The request carries the connection string and every argument: only a
    // debug build keeps a copy of it on disk.
    if (Class.ParentClassName.empty() && generator.Context().Debug) {
        lines.Body(0, "");
        lines.Body(1, Globals::RestoreQuotes("Directives.Save App.Path & `\\DirectivesSP.xml`"));
        lines.Body(0, "");
    }
    // The generated code reads MarshalledDefinition again after ExecuteSP returns, so the reply is
    // expected in that variable.
    lines.Body(1, "MarshalledDefinition = Directives.xml");
    lines.Body(1, "Set adoRS = ComponentServices.ExecuteSP(MarshalledDefinition)");
    lines.Body(0, "");
    lines.Body(1, Globals::RestoreQuotes("If Left$(MarshalledDefinition, 6) = `<JOVSP` Then"));
    lines.Body(2, "Directives.loadXML MarshalledDefinition");
    // Each reply element's name picks the argument that receives its V attribute; a name that
    // matches no Case is passed over.
    lines.Body(2, "Set tmpParameters = Directives.childNodes(0).childNodes(0).childNodes");
    lines.Body(2, "For Each Parameter In tmpParameters");
    lines.Body(3, Globals::RestoreQuotes("Value = Parameter.Attributes.getNamedItem(`V`).nodeValue"));
    lines.Body(3, "Select Case Parameter.baseName");
    // The Cases use the same IsArgument filter as the request, so every name sent has a branch to
    // come back through.
    for (const auto& parameter : *Procedure.SPParameters()) {
        if (IsArgument(*parameter)) {
            const std::string name = parameter->ParameterCleanName();
            lines.Body(3, Globals::RestoreQuotes("Case " + Quoted(name) + " : " + name + " = Value"));
        }
    }
    lines.Body(3, "End Select");
    lines.Body(2, "Next");
    lines.Body(2, "Set " + method + " = adoRS");
    lines.Body(2, "Exit Function");
    lines.Body(1, "Else");
    lines.Body(2, Globals::RestoreQuotes("Err.Raise 1000, `Component Services`, MarshalledDefinition"));
    lines.Body(1, "End If");
}

// The command runs on the shared adoCon, whose CursorLocation is switched to client-side for the
// call and then restored from SaveCursorLocation.
void WriteDirectCall(const CodeGeneration& generator, const SP& Procedure, MOXOutputs& Outputs) {
    CodeLines lines(Outputs);
    const std::string& method = Procedure.SPMethodName;
    lines.Body(1, "Dim cmd as New ADODB.Command");
    lines.Body(1, "Dim adoRS as New ADODB.Recordset");
    lines.Body(1, "Dim SaveCursorLocation as CursorLocationEnum");
    lines.Body(1, "On Error goto err" + method);
    lines.Body(0, "");
    lines.Body(1, "SaveCursorLocation = adoCon.CursorLocation");
    lines.Body(1, "adoCon.CursorLocation = adUseClient");
    lines.Body(1, "cmd.ActiveConnection = adoCon");
    // The name is quoted where the data source's naming rule needs it, then escaped as literal
    // text.
    lines.Body(
        1, Globals::RestoreQuotes("cmd.CommandText = " + Quoted(generator.SqlTableText(Procedure.SPName))));
    lines.Body(1, "cmd.CommandTimeout = Timeout");
    // adExecuteNoRecords is added only when the caller discards the recordset, and in that case
    // the function returns Nothing.
    lines.Body(1, "cmd.CommandType = adCmdStoredProc + IIF(DiscardRecordset, adExecuteNoRecords, 0)");
    // Refresh loads the parameter list from the data source, so the Parameters(name) lookups below
    // use the names the procedure declares.
    lines.Body(1, "cmd.Parameters.Refresh");
    for (const auto& parameter : *Procedure.SPParameters()) {
        if (IsAssignedBeforeExecution(*parameter)) {
            lines.Body(1, CommandParameter(*parameter) + " = " + parameter->ParameterCleanName());
        }
    }
    lines.Body(1, "Set adoRS = cmd.Execute(RecordsAffected)");
    lines.Body(1, "If DiscardRecordset then");
    lines.Body(2, "Set adoRS = Nothing");
    lines.Body(2, "Set " + method + " = Nothing");
    lines.Body(1, "Else");
    lines.Body(2, "Set " + method + " = adoRS");
    lines.Body(1, "End If");
    lines.Body(0, "");
    // After Execute, every argument other than Input reads its value back from the command, which
    // is how ByRef outputs and return values reach the caller.
    for (const auto& parameter : *Procedure.SPParameters()) {
        if (parameter->Direction == SPDirection::Input) {
            lines.Body(1, CommandParameter(*parameter) + " = " + parameter->ParameterCleanName());
        } else if (IsArgument(*parameter)) {
            lines.Body(1, parameter->ParameterCleanName() + "= " + CommandParameter(*parameter));
        }
    }
    lines.Body(0, "");
    lines.Body(1, "'Set the adoCon.CursorLocation value back to its original state");
    lines.Body(1, "adoCon.CursorLocation = SaveCursorLocation");
}

} // namespace

// Returns the same Outputs it filled. Class goes to the closing frame and, on the MTS route,
// decides whether a debug copy is saved.
MOXOutputs& CodeGeneration::SPVBSourceCode(const SP& Procedure, const JOVClass& Class, MOXOutputs& Outputs) {
    CodeLines(Outputs).Header(FunctionHead(Procedure), "SP");
    if (Project().MTSEnabled) {
        WriteServicesCall(*this, Procedure, Class, Outputs);
    } else {
        WriteDirectCall(*this, Procedure, Outputs);
    }
    const MethodFrame frame{.Label = Procedure.SPMethodName, .Method = Procedure.SPMethodName};
    EndMethodFrame(Outputs, Class, frame);
    return Outputs;
}

MOXOutputs CodeGeneration::SPVBSourceCode(const SP& Procedure, const JOVClass& Class) {
    MOXOutputs outputs = NewOutputs();
    SPVBSourceCode(Procedure, Class, outputs);
    return outputs;
}
