/*
 * Generates the wrapper class module through which clients reach the top-level classes and the
 * default connection string; with direct reads it also holds the ADO connection.
 * GenerateWrapperClass reduces the project settings to WrapperConditions once. Each writer then
 * appends one section to the same CodeLines in a fixed order: header, members, Class_Initialize,
 * logging properties, connection properties, connection string, Connect and Disconnect,
 * Class_Terminate. Each procedure that touches adoCon is written only when DirectReads holds.
 */
#include "CodeGeneration.h"
#include "CodeLines.h"
#include "Globals.h"
#include "JOVClasses.h"
#include "MOXProject.h"
#include "SupportFileText.h"

#include <initializer_list>
#include <utility>

namespace {

// Settings are read once from MOXProject. TransactionLogging implies ComponentServices, and
// LogTargetChange implies TransactionLogging, because each is built from the one before it.
struct WrapperConditions {
    bool Version6;
    bool ComponentServices;
    bool TransactionLogging;
    bool LogTargetChange;
    bool DirectReads;
    bool ApplicationLog;
};

// Template lines of a procedure body, each with its indentation in levels of
// four blanks.
using BodyLines = std::initializer_list<std::pair<int, const char*>>;

// Each template line passes through Globals::RestoreQuotes and is appended at its own level; lines
// that carry runtime values are built with LineWithValue instead.
void Body(CodeLines& lines, BodyLines body) {
    for (const auto& [level, text] : body) {
        lines.Body(level, Globals::RestoreQuotes(text));
    }
}

// Writes the header, fixed body and closing line of one property; procedures whose body depends on
// a flag are assembled by hand instead.
void Property(CodeLines& lines, const std::string& header, BodyLines body) {
    lines.Header(header, "Property");
    Body(lines, body);
    lines.Closing("End Property");
}

// version6 adds the four settings lines that only that format carries. The two private members
// back DefaultConnectionString and the connection state that Connect sets and IsConnected reads.
void WriteModuleHeader(CodeLines& lines, const std::string& W, bool version6) {
    lines.Hidden("VERSION 1.0 CLASS");
    lines.Hidden("BEGIN");
    lines.Hidden("  MultiUse = -1  'True");
    if (version6) {
        lines.Hidden("  Persistable = 0  'NotPersistable");
        lines.Hidden("  DataBindingBehavior = 0  'vbNone");
        lines.Hidden("  DataSourceBehavior  = 0  'vbNone");
        lines.Hidden("  MTSTransactionMode  = 0  'NotAnMTSObject");
    }
    lines.Hidden("END");
    lines.Hidden(LineWithValue("Attribute VB_Name = `", W, "`"));
    for (const char* text : {"Attribute VB_GlobalNameSpace = False", "Attribute VB_Creatable = True",
                             "Attribute VB_PredeclaredId = False", "Attribute VB_Exposed = True",
                             "Attribute VB_Ext_KEY = `SavedWithClassBuilder` ,`Yes`",
                             "Attribute VB_Ext_KEY = `SavedWithClassBuilder6` ,`Yes`",
                             "Attribute VB_Ext_KEY = `GeneratedByQuessant` ,`Yes`",
                             "Attribute VB_Ext_KEY = `Top_Level` ,`Yes`"}) {
        lines.Hidden(Globals::RestoreQuotes(text));
    }
    lines.Closing("Option Explicit");
    Body(lines,
         {{0, "Private mvarIsConnected as Boolean"}, {0, "Private mvarDefaultConnectionString as String"}});
}

// The classes the wrapper hands out: top-level classes other than the one
// that Component Services support adds.
std::vector<std::shared_ptr<JOVClass>> TopLevelClasses(const JOVClasses& classes) {
    std::vector<std::shared_ptr<JOVClass>> topLevel;
    for (const auto& Class : classes) {
        // xmlAssist is skipped by exact name only; TestClasses in the test form instead requires a
        // TableName.
        if (Class->ParentClassName.empty() && Class->ClassName != "xmlAssist") {
            topLevel.push_back(Class);
        }
    }
    return topLevel;
}

// Example: with prefix p, a class Order gives Private pOrder as New Order and a Property Get Order
// that returns pOrder. As New creates the object on first use, and the property hands out that
// same instance each time.
void WriteClassMembers(CodeLines& lines, const std::vector<std::shared_ptr<JOVClass>>& topLevel,
                       const std::string& prefix) {
    for (const auto& Class : topLevel) {
        lines.Body("Private " + prefix + Class->ClassName + " as New " + Class->ClassName);
    }
    // All members are written first, then all properties, in a second pass over the same list.
    for (const auto& Class : topLevel) {
        const std::string& C = Class->ClassName;
        lines.Header("Public Property Get " + C + "() as " + C, "Property");
        lines.Body(1, "Set " + C + " = " + prefix + C);
        lines.Closing("End Property");
    }
}

// Order matters: adoCon is recreated before the default string is assigned, and that assignment
// runs the Property Let, which with Component Services also copies the string to
// gConnectionString.
void WriteInitialize(CodeLines& lines, const MOXProject& project, const WrapperConditions& is) {
    lines.Header("Private Sub Class_Initialize()", "Sub");
    if (is.DirectReads) {
        Body(lines, {{1, "Set adoCon = Nothing"}, {1, "Set adoCon = New ADODB.Connection"}});
    }
    lines.Body(1, LineWithValue("DefaultConnectionString = `", project.ConnectionString(), "`"));
    // The log targets start from the project settings; clients can change them only through the
    // Let properties written when LogTargetChange holds.
    if (is.TransactionLogging) {
        lines.Body(1, LineWithValue("gLogToDatabase = `", project.LogDatabaseConnection, "`"));
        lines.Body(1, LineWithValue("gLogToTable = `", project.LogTableName, "`"));
    }
    if (is.ApplicationLog) {
        Body(lines, {{1, "'To Overwrite the log everytime your object starts, change"},
                     {1, "'vbLogAuto to `vbLogAuto Or vbLogOverwrite`"},
                     {1, "App.StartLogging App.Path & `\\Error.log`, vbLogAuto"}});
    }
    lines.Closing("End Sub");
}

// TransactionLogUserName is always writable. Without logTargetChange, the database and table can
// only be read.
void WriteTransactionLogProperties(CodeLines& lines, bool logTargetChange) {
    Property(lines, "Public Property Let TransactionLogUserName(ByVal vData as String)",
             {{1, "gCurrentUser = vData"}});
    Property(lines, "Public Property Get TransactionLogUserName() as String",
             {{1, "TransactionLogUserName = gCurrentUser"}});
    if (logTargetChange) {
        Property(lines, "Public Property Let TransactionLogDBConnection(ByVal vData as String)",
                 {{1, "gLogToDatabase = vData"}});
    }
    Property(lines, "Public Property Get TransactionLogDBConnection() as String",
             {{1, "TransactionLogDBConnection = gLogToDatabase"}});
    if (logTargetChange) {
        Property(lines, "Public Property Let TransactionLogTable(ByVal vData as String)",
                 {{1, "gLogToTable = vData"}});
    }
    Property(lines, "Public Property Get TransactionLogTable() as String",
             {{1, "TransactionLogTable = gLogToTable"}});
}

// The error handler's call of ErrorMessage with the wrapper's own name.
std::string ErrorMessageCall(const std::string& W, const std::string& procedure) {
    // Example: for wrapper Db and procedure Connect, the result is one indent level followed by
    // the ErrorMessage call naming Db and Connect.
    return Indent(1) +
           LineWithValue("msg = ErrorMessage(`", W, "`, `" + procedure + "`, vbLogEventTypeError)");
}

// Releases and recreates adoCon, then replaces it with the caller's object; mvarIsConnected is
// left as it was. On error, the number goes to nbr and the message comes from ErrorMessage.
void WriteSetConnection(CodeLines& lines, const std::string& W) {
    lines.Header("Public Property Set ADOConnectionObject(ByRef anADOConnectionObject as ADODB.Connection)",
                 "Property");
    Body(lines, {{1, "On Error Goto errSetADOCon"},
                 {1, "Set adoCon = Nothing"},
                 {1, "Set adoCon = New ADODB.Connection"},
                 {1, "Set adoCon = anADOConnectionObject"},
                 {1, "Exit Property"},
                 {0, "errSetADOCon:"},
                 {1, "nbr = Err.Number"}});
    lines.Body(ErrorMessageCall(W, "Set ADOConnectionObject"));
    lines.Closing("End Property");
}

void WriteDefaultConnectionString(CodeLines& lines, bool componentServices) {
    lines.Header("Public Property Let DefaultConnectionString(ByVal ConnectionString as String)", "Property");
    lines.Body(1, "mvarDefaultConnectionString = ConnectionString");
    // With Component Services, the string is also kept in gConnectionString.
    if (componentServices) {
        lines.Body(1, "gConnectionString = mvarDefaultConnectionString");
    }
    lines.Closing("End Property");
    Property(lines, "Public Property Get DefaultConnectionString() as String",
             {{1, "DefaultConnectionString = mvarDefaultConnectionString"}});
}

// Connect opens adoCon with NewConnectString, or with the default string when that is empty. With
// Component Services, the string used is copied to gConnectionString after the open. The connected
// flag and the True result are set only after the open, so an error reaches errConnect and Connect
// returns False.
void WriteConnect(CodeLines& lines, const std::string& W, bool componentServices) {
    lines.Header(
        "Public Function Connect(Optional ByVal NewConnectString as String, Optional ByVal CursorLocation as "
        "CursorLocationEnum = adUseClient) as Boolean",
        "Function");
    Body(lines, {{1, "On Error Goto errConnect"},
                 {0, ""},
                 {1, "adoCon.CursorLocation = CursorLocation"},
                 {1, "If NewConnectString = `` then"},
                 {2, "adoCon.Open DefaultConnectionString"}});
    if (componentServices) {
        lines.Body(2, "gConnectionString = DefaultConnectionString");
    }
    Body(lines, {{1, "Else"}, {2, "adoCon.Open NewConnectString"}});
    if (componentServices) {
        lines.Body(2, "gConnectionString = NewConnectString");
    }
    Body(lines, {{1, "End If"},
                 {1, "mvarIsConnected = True"},
                 {1, "Connect = True"},
                 {1, "Exit Function"},
                 {0, "errConnect:"},
                 {1, "nbr = Err.Number"}});
    lines.Body(ErrorMessageCall(W, "Connect"));
    lines.Closing("End Function");
    // Disconnect ignores errors, closes adoCon and recreates it, so a later Connect starts from a
    // new object.
    lines.Header("Public Function Disconnect() as Boolean", "Function");
    Body(lines, {{1, "On Error Resume Next"},
                 {1, "adoCon.Close"},
                 {1, "Set adoCon = Nothing"},
                 {1, "Set adoCon = New ADODB.Connection"}});
    lines.Closing("End Function");
}

void WriteTerminate(CodeLines& lines, bool directReads) {
    lines.Header("Private Sub Class_Terminate()", "Sub");
    // The connection is closed only when it exists, which is the DirectReads case.
    if (directReads) {
        Body(lines, {{1, "On Error Resume Next"}, {1, "adoCon.Close"}, {1, "Set adoCon = Nothing"}});
    }
    lines.Closing("End Sub");
}

} // namespace

MOXOutputs CodeGeneration::GenerateWrapperClass(const JOVClasses& Classes) const {
    const MOXProject& project = Project();
    // Logging needs both MTSEnabled and LogTransactions; LogTransactions alone writes no logging
    // code.
    const bool logging = project.MTSEnabled && project.LogTransactions;
    const WrapperConditions is{
        .Version6 = project.VBVersion == 0,
        .ComponentServices = project.MTSEnabled,
        .TransactionLogging = logging,
        .LogTargetChange = logging && project.AllowLogTargetChange,
        .DirectReads = !project.MTSEnabled || project.MTSDontRetrieve,
        .ApplicationLog = project.WriteErrorsToApplicationLog,
    };
    const std::string& W = project.WrapperClassName;
    MOXOutputs outputs = NewOutputs();
    CodeLines lines(outputs);
    WriteModuleHeader(lines, W, is.Version6);
    // VariablePrefix("Object", true) supplies the prefix for the members written by
    // WriteClassMembers.
    WriteClassMembers(lines, TopLevelClasses(Classes), VariablePrefix("Object", true));
    WriteInitialize(lines, project, is);
    if (is.TransactionLogging) {
        WriteTransactionLogProperties(lines, is.LogTargetChange);
    }
    if (is.DirectReads) {
        WriteSetConnection(lines, W);
    }
    // LastErrorMessage is written under every setting, because errors are reported whether or not
    // reads are direct.
    Property(lines, "Public Property Get LastErrorMessage() as String",
             {{1, "LastErrorMessage = gLastErrorMessage"}});
    if (is.DirectReads) {
        Property(lines, "Public Property Get ADOConnectionObject() as ADODB.Connection",
                 {{1, "Set ADOConnectionObject = adoCon"}});
        Property(lines, "Public Property Get IsConnected() as Boolean",
                 {{1, "IsConnected = mvarIsConnected"}});
    }
    WriteDefaultConnectionString(lines, is.ComponentServices);
    if (is.DirectReads) {
        WriteConnect(lines, W, is.ComponentServices);
    }
    WriteTerminate(lines, is.DirectReads);
    return outputs;
}
