/*
 * Runs the checker on small Visual Basic modules and compares the text of its findings with what
 * is expected, an empty string meaning no finding. Most cases go through Check, which puts a
 * procedure body into a fixed class module and runs it with a standard module of globals, so that
 * a finding's line number can be worked out from the body. The remaining cases build whole runs: a
 * module without Option Explicit, project and group files, and a form. It also holds the checker's
 * reserved-word list to the run's own.
 */
#include "VbModuleChecker.h"
#include "ReservedWords.h"
#include "VbNames.h"

#include <gtest/gtest.h>

namespace {

using Files = std::map<std::string, std::string>;

// A class module with a member of every kind the cases use.
std::string ClassModule(const std::string& body) {
    return "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\nAttribute VB_Name = \"Order\"\r\n"
           "Option Explicit\r\nPrivate mlngOrderID as Long\r\nPrivate mobjOwner as Customer\r\n"
           "Public Event RecordAdded(ByRef anOrder as Order)\r\n" +
           body;
}

// Declares the connection, the msg variable and the ErrorMessage function that the passing case
// uses without declaring them itself. The extension is written "Bas" while the project line in the
// .vbp case says "modGlobals.bas", and that case expects no finding for it, so file names are
// matched regardless of case.
const std::string Globals =
    "Attribute VB_Name = \"Globals\"\r\nOption Explicit\r\nPublic adoCon As New "
    "ADODB.Connection\r\nPublic msg as String\r\n"
    "Public Function ErrorMessage(ByVal Name As String) as String\r\nEnd Function\r\n";

// Each case is checked as a whole run, so names declared in modGlobals.Bas count as declared in
// clsOrder.cls.
std::vector<VbFinding> Check(const std::string& body) {
    return VbModuleChecker().CheckRun({{"clsOrder.cls", ClassModule(body)}, {"modGlobals.Bas", Globals}});
}

TEST(VbModuleCheckerTest, AModuleThatCompilesPasses) {
    // Each line is a construct the checker must not report. The colon inside a quoted string is
    // not a statement separator. The "as" inside the SQL text is not a declaration. The comment
    // names an undeclared word. ".EOF" and "!OrderID" stand inside With. The colon after the IIF
    // does separate two statements. The single-line If opens no block. Name:= is a named argument.
    // errRetrieve: is a label.
    const std::string body =
        "Public Function Retrieve(ByVal OrderID as Long, Optional ByVal Tag as String = \"x:y\") as "
        "Boolean\r\n"
        "    On Error Goto errRetrieve\r\n"
        "    Dim adoRS as New ADODB.Recordset\r\n"
        "    Dim SQL as String, Count as Long\r\n"
        "    SQL = \"SELECT a.ID as x FROM T a WHERE \" & _\r\n"
        "          OrderID ' a comment naming Undeclared\r\n"
        "    adoRS.Open SQL, adoCon, adOpenForwardOnly, adLockReadOnly\r\n"
        "    With adoRS\r\n"
        "    If Not .EOF Then\r\n"
        "        mlngOrderID = IIF(IsNull(!OrderID), 0, !OrderID) : Count = Count + 1\r\n"
        "        SET mobjOwner = IIF(IsNull(adoRS(\"Owner\")), Nothing, adoRS(\"Owner\"))\r\n"
        "    ElseIf Count > 0 Then\r\n"
        "        If Len(Tag) > 0 Then Exit Function\r\n"
        "    Else\r\n"
        "        Select Case Count\r\n"
        "        Case 1\r\n"
        "            Retrieve = False\r\n"
        "        End Select\r\n"
        "    End If\r\n"
        "    End With\r\n"
        "    For Count = 1 To 2\r\n"
        "        Do While Count < 0\r\n"
        "        Loop\r\n"
        "    Next\r\n"
        "    RaiseEvent RecordAdded(Me)\r\n"
        "    Retrieve = True\r\n"
        "    Exit Function\r\n"
        "errRetrieve:\r\n"
        "    msg = ErrorMessage(Name:=\"Order\")\r\n"
        "End Function\r\n";
    EXPECT_EQ(ToText(Check(body)), "");
}

// Finding holds the expected text of the first finding only. Name identifies the case in failure
// messages.
struct FaultCase {
    std::string Name;
    std::string Body;
    std::string Finding;
};

TEST(VbModuleCheckerTest, EveryFaultIsFoundWithItsLine) {
    // Line 10 is the procedure's first line after its header.
    const std::string head = "Public Sub Test()\r\n";
    const std::vector<FaultCase> cases{
        {"an If never closed", head + "    If mlngOrderID = 0 Then\r\nEnd Sub\r\n",
         "clsOrder.cls:12: End sub closes the if opened on line 11"},
        {"End If closing a For", head + "    For mlngOrderID = 1 To 2\r\n    End If\r\nEnd Sub\r\n",
         "clsOrder.cls:12: End if closes the for opened on line 11"},
        {"Next without For", head + "    Next\r\nEnd Sub\r\n",
         "clsOrder.cls:11: Next closes the sub opened on line 10"},
        {"Loop without Do", head + "    With mobjOwner\r\n    Loop\r\n    End With\r\nEnd Sub\r\n",
         "clsOrder.cls:12: Loop closes the with opened on line 11"},
        {"Else outside an If", head + "    Else\r\nEnd Sub\r\n", "clsOrder.cls:11: Else outside its if"},
        {"Case outside Select", head + "    Case 1\r\nEnd Sub\r\n",
         "clsOrder.cls:11: Case outside its select"},
        {"a procedure never closed", head, "clsOrder.cls:10: the sub opened here is never closed"},
        {"End Function closing a Sub", head + "End Function\r\n",
         "clsOrder.cls:11: End function closes the sub opened on line 10"},
        {"a continuation at the end", head + "    mlngOrderID = 1 + _\r\n\r\nEnd Sub\r\n",
         "clsOrder.cls:11: a line continuation with no line after it"},
        {"an undeclared variable", head + "    mlngOrderID = anItemID\r\nEnd Sub\r\n",
         "clsOrder.cls:11: \"anItemID\" is not declared"},
        {"an undeclared procedure", head + "    ClearPropertyTracking True\r\nEnd Sub\r\n",
         "clsOrder.cls:11: \"ClearPropertyTracking\" is not declared"},
        {"as followed by nothing",
         "Public Function Add(Notes as , Optional sKey as String) as Order\r\nEnd Function\r\n",
         "clsOrder.cls:10: \"as\" is followed by no type"},
        {"as at the end of a declaration", head + "    Dim x as\r\nEnd Sub\r\n",
         "clsOrder.cls:11: \"as\" is followed by no type"},
        {"Set on a scalar member", head + "    SET mlngOrderID = Nothing\r\nEnd Sub\r\n",
         "clsOrder.cls:11: Set assigns to mlngOrderID, which is a long"},
        {"a line between procedures",
         "Public Sub Test()\r\nEnd Sub\r\nYou MUST add the Retrieve Function.\r\n",
         "clsOrder.cls:12: a statement outside any procedure"},
        {"Set on a scalar local", head + "    Dim Name as String\r\n    Set Name = mobjOwner\r\nEnd Sub\r\n",
         "clsOrder.cls:12: Set assigns to Name, which is a string"},
        // Names a project file may hold: words the language reserves, any case.
        {"a property named End", "Public Property Get End() as String\r\nEnd Property\r\n",
         "clsOrder.cls:10: \"end\" is a word Visual Basic reserves"},
        {"a member of the type Rem", "Private mvarCompanyName as Rem\r\n",
         "clsOrder.cls:10: the type \"rem\" is a word Visual Basic reserves"},
        {"an argument named If", "Public Sub Test(ByVal IF as Long)\r\nEnd Sub\r\n",
         "clsOrder.cls:10: \"if\" is a word Visual Basic reserves"},
        {"a local named Loop", head + "    Dim loop as Long\r\nEnd Sub\r\n",
         "clsOrder.cls:11: \"loop\" is a word Visual Basic reserves"},
        {"an event named Stop", "Public Event Stop()\r\n",
         "clsOrder.cls:10: \"stop\" is a word Visual Basic reserves"},
        {"a property named Attribute", "Public Property Get Attribute() as String\r\nEnd Property\r\n",
         "clsOrder.cls:10: \"attribute\" is a word Visual Basic reserves"},
        {"a property named event", "Public Property Let event(ByVal vData as String)\r\nEnd Property\r\n",
         "clsOrder.cls:10: \"event\" is a word Visual Basic reserves"},
        {"a name of 256 letters", "Public Sub " + std::string(256, 'M') + "()\r\nEnd Sub\r\n",
         "clsOrder.cls:10: a name is longer than 255 characters"},
    };
    // ASSERT_FALSE returns from the whole test, so the first case with no finding at all stops the
    // cases after it.
    for (const FaultCase& c : cases) {
        const std::vector<VbFinding> findings = Check(c.Body);
        ASSERT_FALSE(findings.empty()) << c.Name;
        // Only the first finding is compared, so further findings from the same fault do not fail
        // a case. The full list is added to the failure message.
        EXPECT_EQ(ToText(findings.front()), c.Finding) << c.Name << "\n" << ToText(findings);
    }
}

// The checker keeps its own list of the language's words: each of them is one
// the generation run refuses, so that a word missing from the run's list is
// found here rather than in a module that will not compile.
TEST(VbModuleCheckerTest, EveryWordTheLanguageReservesIsOneTheRunRefuses) {
    // Only one direction is tested: the run's list may hold words that the checker's list lacks.
    for (const std::string& word : VbNames::ReservedWords()) {
        EXPECT_TRUE(IsReservedWord(word)) << word;
    }
}

// A hex escape takes every hex digit that follows it. The literals are split after \xDF so that
// the next letter "e" is not read into the escape.
TEST(VbModuleCheckerTest, LatinLettersAboveAsciiArePartOfAName) {
    // "Stra\xDF" "e" and "Caf\xE9" in Windows-1252, as generated modules hold them.
    const std::string body = "Private mstrStra\xDF"
                             "e as String\r\n"
                             "Public Property Get Caf\xE9() as String\r\n"
                             "    Caf\xE9 = mstrStra\xDF"
                             "e\r\n"
                             "End Property\r\n";
    EXPECT_EQ(ToText(Check(body)), "");
    EXPECT_EQ(ToText(Check(body + "Public Sub Test()\r\n    mstrStra\xDF"
                                  "en = \"\"\r\nEnd Sub\r\n")),
              "clsOrder.cls:15: \"mstrStra\xDF"
              "en\" is not declared\n");
}

TEST(VbModuleCheckerTest, WithoutOptionExplicitNamesAreNotChecked) {
    std::string module = ClassModule("Public Sub Test()\r\n    x = anything\r\nEnd Sub\r\n");
    // 17 is the length of "Option Explicit\r\n", that is 15 letters and the CR LF. Without it,
    // neither x nor anything is reported even though the run holds no Globals.
    module.erase(module.find("Option Explicit\r\n"), 17);
    EXPECT_EQ(ToText(VbModuleChecker().CheckRun({{"clsOrder.cls", module}})), "");
}

TEST(VbModuleCheckerTest, AProjectLineNamingAFileTheRunDidNotWriteIsFound) {
    const Files files{{"Data.vbp",
                       "Type=OleDll\r\nModule=Globals; modGlobals.bas\r\nClass=Order; clsOrder.cls\r\n"
                       "Class=Gone; clsGone.cls\r\n"},
                      {"Test.vbg", "VBGROUP 5.0\r\nProject=Data.vbp\r\nStartupProject=Test.vbp\r\n"},
                      {"clsOrder.cls", ClassModule("")},
                      {"modGlobals.Bas", Globals}};
    EXPECT_EQ(ToText(VbModuleChecker().CheckRun(files)),
              "Data.vbp:4: names the file clsGone.cls, which the run did not write\n"
              "Test.vbg:3: names the file Test.vbp, which the run did not write\n");
}

TEST(VbModuleCheckerTest, AFormsControlsAreDeclaredByItsDescription) {
    const std::string form =
        "VERSION 5.00\r\nBegin VB.Form frmTest\r\n   Caption = \"Test\"\r\n"
        "   Begin VB.CommandButton cmdTest\r\n      Caption = \"Test\"\r\n   End\r\nEnd\r\n"
        "Attribute VB_Name = \"frmTest\"\r\nOption Explicit\r\n"
        "Private Sub cmdTest_Click()\r\n    cmdTest.Enabled = False\r\n    cmdOther.Enabled = False\r\n"
        "End Sub\r\n";
    EXPECT_EQ(ToText(VbModuleChecker().CheckRun({{"frmTest.frm", form}})),
              "frmTest.frm:12: \"cmdOther\" is not declared\n");
}

} // namespace
