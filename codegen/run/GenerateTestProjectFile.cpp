#include "CodeGeneration.h"
#include "CodeLines.h"
#include "Globals.h"
#include "JOVClasses.h"
#include "MOXProject.h"
#include "SupportFileText.h"

namespace {

// The test project needs the ADO library when the project retrieves directly
// by its flag alone, or when any class has a method bound to a stored
// procedure (the record decides, not the method's flag).
bool NeedsAdoReference(const MOXProject& project, const JOVClasses& classes) {
    if (project.MTSDontRetrieve) {
        return true;
    }
    for (const auto& Class : classes) {
        for (const auto& method : *Class->MOXMethods()) {
            if (method->StoredProcedure) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

MOXOutputs CodeGeneration::GenerateTestProjectFile() const {
    const MOXProject& project = Project();
    const std::string& V = project.VBProjectName;
    MOXOutputs outputs = NewOutputs();
    CodeLines lines(outputs);
    lines.Hidden("Type=Exe");
    lines.Hidden("Form=frmTest.frm");
    lines.Hidden(OleAutomationReference);
    if (NeedsAdoReference(project, OpenClasses(Context()))) {
        lines.Hidden(AdoReference);
    }
    lines.Hidden("Reference=*\\A" + V + ".vbp");
    lines.Hidden("Object={831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0; MSCOMCTL.OCX");
    lines.Hidden(Globals::RestoreQuotes("Startup=`frmTest`"));
    lines.Hidden(Globals::RestoreQuotes("Command32=``"));
    lines.Hidden(LineWithValue("Name=`", "Test" + V, "`"));
    lines.Hidden(Globals::RestoreQuotes("HelpContextID=`0`"));
    lines.Hidden(Globals::RestoreQuotes("CompatibleMode=`0`"));
    WriteVersionKeys(lines, false, Context().ProductTitle);
    WriteCompileKeys(lines, 0, project.VBVersion == 0);
    WriteTransactionServerSection(lines);
    return outputs;
}
