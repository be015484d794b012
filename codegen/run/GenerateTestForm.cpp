/*
 * Generates the test form for the project. It writes a form description with a Connect button, a
 * Test button and a status label, then variable declarations, a Form_Load handler, an optional
 * Connect handler and a placeholder Test handler. GenerateTestForm picks the tested classes and
 * decides whether the form connects once, then hands both to each writer. The writers only append
 * to the same CodeLines, so their call order is the text order.
 */
#include "CodeGeneration.h"
#include "CodeLines.h"
#include "Globals.h"
#include "JOVClasses.h"
#include "MOXProject.h"
#include "SupportFileText.h"

#include <vector>

namespace {

// Top-level classes that stand for a table, in list order.
std::vector<std::shared_ptr<JOVClass>> TestClasses(const JOVClasses& classes) {
    std::vector<std::shared_ptr<JOVClass>> tested;
    for (const auto& Class : classes) {
        // Child classes, which have a non-empty ParentClassName, and classes with no TableName are
        // left out.
        if (Class->ParentClassName.empty() && !Class->TableName.empty()) {
            tested.push_back(Class);
        }
    }
    return tested;
}

// connecting switches the form size, disables cmdConnect when false, and picks the label's caption
// and width; V appears only in the caption, as "Test " + V.
void WriteFormDescription(CodeLines& lines, const std::string& V, bool connecting) {
    Code(lines, {"VERSION 5.00", "Object = `{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0`; `MSCOMCTL.OCX`",
                 "Begin VB.Form frmTest ", "   AutoRedraw      =   -1  'True",
                 "   BorderStyle     =   3  'Fixed Dialog"});
    lines.Body(LineWithValue("   Caption         =   `", "Test " + V, "`"));
    Code(lines,
         {"   BeginProperty Font ", "      Name            =   `Tahoma`", "      Size            =   8.25",
          "      Charset         =   0", "      Weight          =   400",
          "      Underline       =   0   'False", "      Italic          =   0   'False",
          "      Strikethrough   =   0   'False", "   EndProperty", "   LinkTopic       =   `Form1`",
          "   MaxButton       =   0   'False", "   MinButton       =   0   'False"});
    // Example: a connecting form is 6300 by 4185; otherwise it is 6735 wide but only 1680 high,
    // and the label widens to 3630 for the longer status text.
    if (connecting) {
        Code(lines, {"   Width           =   6300", "   ScaleWidth      =   6210",
                     "   Height          =   4185", "   ScaleHeight     =   3810"});
    } else {
        Code(lines, {"   Width           =   6735", "   ScaleWidth      =   6645",
                     "   Height          =   1680", "   ScaleHeight     =   1305"});
    }
    Code(lines,
         {"   ShowInTaskbar   =   0   'False", "   StartUpPosition =   2  'CenterScreen",
          "   Begin VB.CommandButton cmdConnect ", "      Caption         =   `Connect To Datasource`",
          "      Height          =   315", "      Left            =   240", "      TabIndex        =   0",
          "      Top             =   225", "      Width           =   2205"});
    // The Enabled line lands inside the cmdConnect block, before that block's End.
    if (!connecting) {
        Code(lines, {"         Enabled           =   0"});
    }
    Code(lines, {"   End", "   Begin VB.CommandButton cmdTest ", "      Caption         =   `Test Code`",
                 "      Height          =   315", "      Left            =   240",
                 "      TabIndex        =   0", "      Top             =   625",
                 "      Width           =   2205", "   End", "   Begin VB.Label lblStatus ",
                 "      AutoSize        =   -1  'True", "      BackStyle       =   0  'Transparent"});
    Code(lines,
         {connecting ? "      Caption         =   `Current Status: Not Connected`"
                     : "      Caption         =   `Current Status: No connection required from client`"});
    Code(lines, {"      Height          =   195", "      Left            =   2685",
                 "      TabIndex        =   1", "      Top             =   240"});
    Code(lines, {connecting ? "      Width           =   2250" : "      Width           =   3630"});
    Code(lines, {"   End", "End", "Attribute VB_Name = `frmTest`", "Attribute VB_GlobalNameSpace = False",
                 "Attribute VB_Creatable = False", "Attribute VB_PredeclaredId = True",
                 "Attribute VB_Exposed = False", "Option Explicit"});
}

// The wrapper is declared As New under its own name. Each tested class gets a plain variable named
// after the class, plus an Evt-prefixed WithEvents variable when it has events; collections are
// declared As New.
void WriteDeclarations(CodeLines& lines, const std::string& W,
                       const std::vector<std::shared_ptr<JOVClass>>& tested) {
    lines.Body("Private " + W + " As New " + W);
    for (const auto& Class : tested) {
        const std::string& C = Class->ClassName;
        // WriteLoadHandler tests the same event count, so each Evt variable declared here is also
        // assigned on load.
        if (Class->MOXEvents()->Count() > 0) {
            lines.Body("Private WithEvents Evt" + C + " As " + C);
        }
        lines.Body("Private " + C + " As " + C);
        if (Class->CreateCollection) {
            lines.Body("Private " + Class->CollectionName + " As New " + Class->CollectionName);
        }
    }
    lines.Body("");
}

void WriteLoadHandler(CodeLines& lines, const std::string& W,
                      const std::vector<std::shared_ptr<JOVClass>>& tested) {
    lines.Body("Private Sub Form_Load");
    for (const auto& Class : tested) {
        const std::string& C = Class->ClassName;
        if (Class->MOXEvents()->Count() > 0) {
            lines.Body(1, "Set Evt" + C + " = " + W + "." + C);
        }
        // Both variables point at the object returned by the wrapper's property of that name;
        // collection variables are not assigned here because As New creates them on first use.
        lines.Body(1, "Set " + C + " = " + W + "." + C);
    }
    lines.Body("End Sub");
    lines.Body("");
}

// Connect is called only while IsConnected is False, and a failed Connect sets the label back to
// Not Connected.
void WriteConnectHandler(CodeLines& lines, const std::string& W) {
    lines.Body("Private Sub cmdConnect_Click()");
    lines.Body(1, "If " + W + ".IsConnected = False Then");
    lines.Body(2, "If " + W + ".Connect = False Then");
    Code(lines, {"            lblStatus = `Current Status: Not Connected`", "        Else",
                 "            lblStatus = `Current Status: Connected to DataSource`", "        End If",
                 "    End If", "End Sub", ""});
}

} // namespace

MOXOutputs CodeGeneration::GenerateTestForm() const {
    const MOXProject& project = Project();
    const std::string& W = project.WrapperClassName;
    // The form connects when reads are direct: Component Services off, or on with MTSDontRetrieve
    // set. This is the test GenerateWrapperClass uses for DirectReads, which decides whether the
    // wrapper has Connect and IsConnected at all.
    const bool connecting = !project.MTSEnabled || project.MTSDontRetrieve;
    // Unlike GenerateProjectFile, which receives its classes as a parameter, this takes them from
    // OpenClasses(Context()).
    const auto tested = TestClasses(OpenClasses(Context()));
    MOXOutputs outputs = NewOutputs();
    CodeLines lines(outputs);
    WriteFormDescription(lines, project.VBProjectName, connecting);
    WriteDeclarations(lines, W, tested);
    WriteLoadHandler(lines, W, tested);
    // Without direct reads no cmdConnect_Click is written, which matches the disabled button.
    if (connecting) {
        WriteConnectHandler(lines, W);
    }
    Code(lines, {"Private Sub cmdTest_Click()", "    msgbox `Place some test code here`", "End Sub"});
    return outputs;
}
