/*
 * Writes the group file that joins project V.vbp with test project TestV.vbp, starting the test
 * project.
 */
#include "CodeGeneration.h"
#include "CodeLines.h"
#include "MOXProject.h"

MOXOutputs CodeGeneration::GenerateTestProjectGroup() const {
    const std::string& V = Project().VBProjectName;
    MOXOutputs outputs = NewOutputs();
    CodeLines lines(outputs);
    lines.Hidden("VBGROUP 5.0");
    lines.Hidden("Project=" + V + ".vbp");
    lines.Hidden("StartupProject=Test" + V + ".vbp");
    return outputs;
}
