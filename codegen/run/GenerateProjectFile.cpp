/*
 * Builds the project description of the generated OLE DLL as key=value lines: the type and
 * references first, then one Module or Class entry per generated source file, then the title,
 * name, version, compile and threading keys. The helpers in the anonymous namespace and the shared
 * Write*Keys helpers all append to the one CodeLines bound to the returned outputs. The order of
 * calls in GenerateProjectFile is therefore the order of keys in the file.
 */
#include "AsciiCase.h"
#include "CodeGeneration.h"
#include "CodeLines.h"
#include "Globals.h"
#include "JOVClasses.h"
#include "MOXProject.h"
#include "SupportFileText.h"
#include "TypeLibrary.h"

namespace {

// The references to the XML library and to the directive executor, which the
// Component Services form needs; both climb seven folder levels.
void WriteComponentServicesReferences(CodeLines& lines) {
    lines.Hidden("Reference=*\\G{D63E0CE2-A0A2-11D0-9C02-00C04FC99C8E}#2.0#0#..\\..\\..\\..\\..\\..\\.."
                 "\\WINNT\\System32\\"
                 "msxml.dll#Microsoft XML, version 2.0");
    // The library identifier is upper-cased before it goes between the braces; the version, file
    // name and description from JOVCS::TypeLibrary go in unchanged.
    lines.Hidden("Reference=*\\G{" + AsciiCase::ToUpper(JOVCS::TypeLibrary::LibraryId) + "}#" +
                 JOVCS::TypeLibrary::Version + "#3#..\\..\\..\\..\\..\\..\\..\\" +
                 JOVCS::TypeLibrary::FileName + "#" + JOVCS::TypeLibrary::Description);
}

// The Globals module takes ModulePrefix, while every class file takes ClassPrefix. Example: with
// ClassPrefix "x" and a class Order whose collection is Orders, the loop writes Class=Order;
// xOrder.cls and then Class=Orders; xOrders.cls.
void WriteModules(CodeLines& lines, const MOXProject& project, const JOVClasses& classes) {
    const std::string& prefix = project.ClassPrefix;
    lines.Hidden("Module=Globals; " + project.ModulePrefix + "Globals.bas");
    lines.Hidden("Class=" + project.WrapperClassName + "; " + prefix + project.WrapperClassName + ".cls");
    for (const auto& Class : classes) {
        lines.Hidden("Class=" + Class->ClassName + "; " + prefix + Class->ClassName + ".cls");
        if (Class->CreateCollection) {
            lines.Hidden("Class=" + Class->CollectionName + "; " + prefix + Class->CollectionName + ".cls");
        }
    }
}

} // namespace

MOXOutputs CodeGeneration::GenerateProjectFile(const JOVClasses& Classes) const {
    const MOXProject& project = Project();
    MOXOutputs outputs = NewOutputs();
    CodeLines lines(outputs);
    lines.Hidden("Type=OleDll");
    lines.Hidden(OleAutomationReference);
    lines.Hidden(AdoReference);
    // The XML library and type library references are written only when MTSEnabled is set.
    if (project.MTSEnabled) {
        WriteComponentServicesReferences(lines);
    }
    WriteModules(lines, project, Classes);
    lines.Hidden(Globals::RestoreQuotes("Startup=`(None)`"));
    lines.Hidden(Globals::RestoreQuotes("HelpFile=``"));
    lines.Hidden(LineWithValue("Title=`", project.ProjectName(), "`"));
    lines.Hidden(Globals::RestoreQuotes("Command32=``"));
    lines.Hidden(LineWithValue("Name=`", project.VBProjectName, "`"));
    lines.Hidden(Globals::RestoreQuotes("HelpContextID=`0`"));
    lines.Hidden(LineWithValue("Description=`", project.VBProjectDescription, "`"));
    lines.Hidden(Globals::RestoreQuotes("CompatibleMode=`1`"));
    // GenerateTestProjectFile calls the same two helpers with false and 0, so these arguments
    // select the library project's variant.
    WriteVersionKeys(lines, true, Context().ProductTitle);
    lines.Hidden(Globals::RestoreQuotes("VersionCompanyName=``"));
    // VBVersion == 0 is the same test GenerateWrapperClass uses for Version6; DebugStartupOption
    // is written only in that case.
    WriteCompileKeys(lines, 1, project.VBVersion == 0);
    lines.Hidden("ThreadingModel=1");
    if (project.VBVersion == 0) {
        lines.Hidden("DebugStartupOption=0");
    }
    WriteTransactionServerSection(lines);
    // Ends the output with one empty body line after all the hidden keys.
    lines.Body("");
    return outputs;
}
