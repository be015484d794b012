/*
 * Builds the text of the generated project's global module as a list of output lines.
 * GenerateGlobalsBasFile reduces the project and program settings to GlobalsConditions, then
 * writes the module through one CodeLines. It writes the declarations first, then the ErrorMessage
 * function, and for version 5 output a Replace function. A generated line that uses adoCon or
 * tmpString is written only under the same condition that declares it. The Visual Basic literals
 * use backticks in place of double quotes, and RestoreQuotes is applied explicitly to the
 * attribute and function header lines.
 */
#include "CodeGeneration.h"
#include "CodeLines.h"
#include "Globals.h"
#include "MOXProject.h"
#include "SupportFileText.h"

#include <initializer_list>

namespace {

// The settings the global module depends on; nothing else changes it.
struct GlobalsConditions {
    bool ComponentServices;
    bool TransactionLogging;
    // True when the component reads through its own ADO connection. It controls the adoCon
    // declaration, the adoErr Dim and the ADO error loop.
    bool DirectReads;
    // Switches the error text to HTML with STRONG tags, drops the message boxes and stores the
    // message wrapped for a web page.
    bool WebCompatible;
    bool ApplicationLog;
    bool Debug;
    // Set for any VBVersion other than 0; adds the Replace function to the module.
    bool Version5;
};

void WriteDeclarations(CodeLines& lines, const GlobalsConditions& is) {
    lines.Hidden(Globals::RestoreQuotes("Attribute VB_Name = `Globals`"));
    lines.Closing("Option Explicit");
    // adoCon is declared only for direct reads, and WriteAdoErrors, which loops over
    // adoCon.Errors, is written under that same condition.
    if (is.DirectReads) {
        Code(lines, {"Public adoCon As New ADODB.Connection"}, "Globe");
    }
    Code(lines, {"Public msg as String", "Public nbr as Long"}, "Globe");
    if (is.ComponentServices) {
        Code(lines,
             {"Public xmlAssist as New XMLAssist", "Public Directives as New DOMDocument",
              "Public Modifications as IXMLDOMElement", "Public Modification as IXMLDOMElement",
              "Public Propogations as IXMLDOMElement", "Public Propogation as IXMLDOMElement",
              "Public Fields as IXMLDOMElement", "Public Field as IXMLDOMElement",
              "Public RetModification As IXMLDOMNodeList", "Public RetFields As IXMLDOMNodeList",
              "Public RetField As IXMLDOMElement", "Public ComponentServices as New CSProcess",
              "Public gConnectionString as String"},
             "MTS");
        if (is.TransactionLogging) {
            Code(lines,
                 {"Public gLogToDatabase as String", "Public gLogToTable as String",
                  "Public gCurrentUser as String"},
                 "MTS");
        }
    }
    Code(lines, {"Public gLastErrorMessage as String"}, "Globe");
    // The timing globals follow the program's own debug setting, not a project setting.
    if (is.Debug) {
        Code(lines, {"Public StartTime as Single", "Public EndTime as Single"});
    }
}

// Runs in the generated function only when the caller passed no message, and builds the message
// from Err. Every line but the last ends in a line continuation.
void WriteErrorDetails(CodeLines& lines, bool web) {
    if (web) {
        Code(
            lines,
            {"        anErrorMessage = `<STRONG>Last Error Number: </STRONG>` & Err.Number & `.` & vbCrLf & "
             "_",
             "                         `<STRONG>Error Description: </STRONG>` & Err.Description & vbCrLf & _",
             "                         `<STRONG>Error Source: </STRONG>` & Err.Source & vbCrLf & _",
             "                         `<STRONG>Last DLL Error: </STRONG>` & Err.LastDllError & vbCrLf & _",
             "                         `<STRONG>Error Help File: </STRONG>` & Err.HelpFile & vbCrLf & _",
             "                         `<STRONG>Error Help Context: </STRONG>` & Err.HelpContext & vbCrLf"});
    } else {
        Code(lines, {"        anErrorMessage = `Last Error Number: ` & Err.Number & `.` & vbCrLf & _",
                     "                         `Error Description: ` & Err.Description & vbCrLf & _",
                     "                         `Error Source: ` & Err.Source & vbCrLf & _",
                     "                         `Last DLL Error: ` & Err.LastDllError & vbCrLf & _",
                     "                         `Error Help File: ` & Err.HelpFile & vbCrLf & _",
                     "                         `Error Help Context: ` & Err.HelpContext & vbCrLf"});
    }
}

// Puts the class module and function names in front of the message already built.
void WriteClassModuleName(CodeLines& lines, bool web) {
    if (web) {
        Code(lines,
             {"        anErrorMessage = `<STRONG>Class Module Name: </STRONG>` & ClassModule & vbCrLf & "
              "`<STRONG>Sub/Function: </STRONG>` & FunctionName & vbCrLf & anErrorMessage"});
    } else {
        Code(lines,
             {"        anErrorMessage = `Class Module Name: ` & ClassModule & vbCrLf & `Sub/Function: ` & "
              "FunctionName & vbCrLf & anErrorMessage"});
    }
}

void WriteAdoErrors(CodeLines& lines, bool web) {
    // On Error Resume Next keeps a failure while reading the ADO errors from raising again inside
    // the error handler. The collection is cleared afterwards, so the same errors are not reported
    // by the next call.
    Code(lines, {"    On Error Resume Next", "    If adoCon.Errors.Count > 0 Then",
                 "        anErrorMessage = anErrorMessage & vbCrLf & `ADO Errors Follow:` & vbCrLf & "
                 "`-------------------------------------------` & vbCrLf",
                 "        For Each adoErr In adoCon.Errors"});
    if (web) {
        Code(lines,
             {"            anErrorMessage = anErrorMessage & `<STRONG>ADO Error #: </STRONG>` & "
              "adoErr.Number & vbCrLf",
              "            anErrorMessage = anErrorMessage & `<STRONG>ADO Description: </STRONG>` & "
              "adoErr.Description "
              "& vbCrLf",
              "            anErrorMessage = anErrorMessage & `<STRONG>ADO Native Error #: </STRONG>` & "
              "adoErr.NativeError & vbCrLf",
              "            anErrorMessage = anErrorMessage & `<STRONG>ADO Source: </STRONG>` & adoErr.Source "
              "& vbCrLf",
              "            anErrorMessage = anErrorMessage & `<STRONG>ADO SQL State: </STRONG>` & "
              "adoErr.SQLState & "
              "vbCrLf"});
    } else {
        Code(lines,
             {"            anErrorMessage = anErrorMessage & `ADO Error #: ` & adoErr.Number & vbCrLf",
              "            anErrorMessage = anErrorMessage & `ADO Description: ` & adoErr.Description & "
              "vbCrLf",
              "            anErrorMessage = anErrorMessage & `ADO Native Error #: ` & adoErr.NativeError & "
              "vbCrLf",
              "            anErrorMessage = anErrorMessage & `ADO Source: ` & adoErr.Source & vbCrLf",
              "            anErrorMessage = anErrorMessage & `ADO SQL State: ` & adoErr.SQLState & vbCrLf"});
    }
    Code(lines, {"        Next", "        adoCon.Errors.Clear", "    End If"});
}

void WriteReporting(CodeLines& lines, const GlobalsConditions& is) {
    // Web text carries STRONG tags, which are stripped into tmpString before the event log write.
    // tmpString is declared only for web output, which this branch requires.
    if (is.ApplicationLog && is.WebCompatible) {
        Code(lines, {"    tmpString = Replace(anErrorMessage, `<STRONG>`, ``)",
                     "    tmpString = Replace(tmpString, `</STRONG>`, ``)",
                     "    App.LogEvent tmpString, anEventType"});
    } else if (is.ApplicationLog) {
        Code(lines, {"    App.LogEvent anErrorMessage, anEventType"});
    }
    Code(lines, {"    Screen.MousePointer = vbDefault"});
    if (is.WebCompatible) {
        // Web output shows no message box: the message goes to gLastErrorMessage with line breaks
        // turned into <br> and wrapped in a FONT tag.
        Code(lines, {"", "    gLastErrorMessage = `<FONT face=Tahoma size=2>` & Replace(anErrorMessage, "
                         "vbcrlf, `<br>`) & "
                         "`</FONT>`"});
    } else {
        // Otherwise a message box matching the event type is shown; any other event type shows
        // nothing before the message is stored.
        Code(lines, {"    Select Case anEventType", "    Case vbLogEventTypeError",
                     "        MsgBox anErrorMessage, vbCritical", "    Case vbLogEventTypeInformation",
                     "        MsgBox anErrorMessage, vbInformation", "    Case vbLogEventTypeWarning",
                     "        MsgBox anErrorMessage, vbExclamation", "    End Select", "",
                     "    gLastErrorMessage = anErrorMessage"});
    }
}

void WriteErrorMessage(CodeLines& lines, const GlobalsConditions& is) {
    Code(lines, {""});
    // The generated body runs in this order: declarations, details from Err when no message was
    // given, the class and function prefix, ADO errors for direct reads, then reporting. The
    // function returns the final message.
    lines.Header(Globals::RestoreQuotes(
                     "Public Function ErrorMessage(ByVal ClassModule As String, ByVal FunctionName As "
                     "String, ByVal anEventType As LogEventTypeConstants, Optional ByVal "
                     "anErrorMessage As String = ``) as String"),
                 "Function");
    if (is.DirectReads) {
        Code(lines, {"    Dim adoErr As ADODB.Error"});
    }
    if (is.WebCompatible) {
        Code(lines, {"    Dim tmpString as String"});
    }
    Code(lines, {"", "    If anErrorMessage = `` Then"});
    WriteErrorDetails(lines, is.WebCompatible);
    Code(lines, {"        End If", "", "    If ClassModule <> `` Then"});
    WriteClassModuleName(lines, is.WebCompatible);
    Code(lines, {"    End If"});
    if (is.DirectReads) {
        WriteAdoErrors(lines, is.WebCompatible);
    }
    Code(lines, {""});
    WriteReporting(lines, is);
    Code(lines, {"    ErrorMessage = anErrorMessage"});
    lines.Closing("End Function");
    Code(lines, {""});
}

// The text replacement that version 5 output lacks in its run-time library.
void WriteReplace(CodeLines& lines) {
    // The generated loop resumes after each inserted text, so a replacement that contains the
    // search text is never searched again. Replace("aaa","a","b") replaces at positions 1, 2 and 3
    // to give "bbb". Replace("a","a","aa") gives "aa", and the next search starts at position 3
    // and finds nothing.
    lines.Header(
        "Public Function Replace(Expression as String, Find as String, ReplaceWith as String) as String",
        "Function");
    const std::initializer_list<std::pair<int, const char*>> body{
        {1, "Dim lenSourceText As Long"},
        {1, "Dim lenFindText As Long"},
        {1, "Dim lenReplaceWith As Long"},
        {1, "Dim Counter As Long"},
        {1, "Dim FoundTextAt As Long"},
        {1, "Dim LeftPart As String"},
        {1, "Dim RightPart As String"},
        {1, "Dim NewString As String"},
        {1, ""},
        {1, "lenSourceText = Len(Expression)"},
        {1, "lenFindText = Len(Find)"},
        {1, "lenReplaceWith = Len(ReplaceWith)"},
        {1, ""},
        {1, "NewString = Expression"},
        {1, ""},
        {1, "Counter = 1"},
        {1, ""},
        {1, "Do"},
        {2, "FoundTextAt = InStr(Counter, NewString, Find)"},
        {2, "If FoundTextAt = 0 Then"},
        {3, "'Find Text Not Found"},
        {3, "Exit Do"},
        {2, "Else"},
        {3, "LeftPart = Left$(NewString, FoundTextAt - 1)"},
        {3, "RightPart = Mid$(NewString, FoundTextAt + lenFindText)"},
        {3, "NewString = LeftPart & ReplaceWith & RightPart"},
        {3, "Counter = FoundTextAt + lenReplaceWith"},
        {2, "End If"},
        {1, "Loop"},
        {1, ""},
        {1, "Replace = NewString"},
    };
    // The first number of each pair is passed to Body as the line's level, with the text as the
    // line.
    for (const auto& [level, text] : body) {
        lines.Body(level, text);
    }
    lines.Closing("End Function");
}

} // namespace

MOXOutputs CodeGeneration::GenerateGlobalsBasFile() const {
    const MOXProject& project = Project();
    // With MTSEnabled set and MTSDontRetrieve unset, DirectReads is false, so there is no adoCon,
    // no adoErr and no ADO loop. Without MTS, DirectReads is always true and LogTransactions is
    // ignored.
    const GlobalsConditions is{
        .ComponentServices = project.MTSEnabled,
        .TransactionLogging = project.MTSEnabled && project.LogTransactions,
        .DirectReads = !project.MTSEnabled || project.MTSDontRetrieve,
        .WebCompatible = project.MakeWebCompatible,
        .ApplicationLog = project.WriteErrorsToApplicationLog,
        .Debug = Context().Debug,
        .Version5 = project.VBVersion != 0,
    };
    MOXOutputs outputs = NewOutputs();
    // CodeLines writes into outputs, which is returned once every part has been added.
    CodeLines lines(outputs);
    WriteDeclarations(lines, is);
    WriteErrorMessage(lines, is);
    if (is.Version5) {
        WriteReplace(lines);
    }
    return outputs;
}
