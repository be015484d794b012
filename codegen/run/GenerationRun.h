#pragma once

#include "VbError.h"

#include <string>

class CodeGeneration;
class ProgramContext;

// The compile step at the end of a generation run: starts the compiler on
// the project just written into the folder and puts its result into
// RunWarnings. Handles its own errors.
void CompileGeneratedProject(CodeGeneration& generator, const std::string& OutputFolder);

// Tells the user that the backup of a file failed. With somebody at the box
// the run then overwrites the file (true); in an unattended run nobody can
// back it up by hand, so the file is left (false) and RunWarnings says so.
bool ReportBackupFailure(const ProgramContext& context, std::string& RunWarnings, const std::string& FullPath,
                         const VbError& error);
