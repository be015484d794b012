#pragma once

#include <initializer_list>
#include <string>

class CodeLines;
class JOVClasses;
class ProgramContext;

// Text pieces shared by the writers of the support files.

// The type-library references of both project files.
inline constexpr char OleAutomationReference[] = "Reference=*\\G{00020430-0000-0000-C000-000000000046}#2.0#0#"
                                                 "..\\..\\..\\..\\..\\..\\WINNT\\System32\\StdOle2.tlb#"
                                                 "OLE Automation";
inline constexpr char AdoReference[] =
    "Reference=*\\G{00000201-0000-0010-8000-00AA006D2EA4}#2.1#0#..\\..\\..\\..\\..\\..\\Program "
    "Files\\Common "
    "Files\\System\\ADO\\msado15.dll#Microsoft ActiveX Data Objects 2.1 Library";

// Adds template lines as plain code, each backtick becoming a double quote.
void Code(CodeLines& lines, std::initializer_list<const char*> texts, const std::string& icon = {});

// A template around one project value written between double quotes: the
// template's backticks become double quotes and each double quote of the
// value is doubled, so the generated text reads back as the value.
std::string LineWithValue(const std::string& before, const std::string& value, const std::string& after);

// The open project's classes as the main window holds them; a writer called
// without them is a caller's error.
const JOVClasses& OpenClasses(const ProgramContext& context);

// The version keys of a project file, from "MajorVer" to "VersionComments".
void WriteVersionKeys(CodeLines& lines, bool autoIncrement, const std::string& productTitle);
// The compile and threading keys of a project file, from "CompilationType" to
// "MaxNumberOfThreads"; "Retained" only for version 6 output.
void WriteCompileKeys(CodeLines& lines, int startMode, bool version6);
// The closing section of a project file, after its empty line.
void WriteTransactionServerSection(CodeLines& lines);
