#pragma once

#include "CommandLine.h"
#include "ProgramContext.h"
#include "SettingsStore.h"

#include <filesystem>
#include <string>
#include <vector>

class CodeGeneration;

// How the program ends after an unattended run.
namespace UnattendedStatus {
inline constexpr int Generated = 0;  // every file written
inline constexpr int Aborted = 1;    // the run aborted, a deletion failed or a file was left
inline constexpr int NotStarted = 2; // nothing was generated or deleted
} // namespace UnattendedStatus

// Why an unattended run must not go into the folder (none given, not an
// absolute path, the root of the file system, a home folder to be emptied
// by "/DELETE", or "/DELETE" while no home folder is known); empty when it may.
std::string UnattendedFolderRefusal(const std::string& OutputFolder, bool DeleteFirst,
                                    const std::vector<std::filesystem::path>& homes);

// Why a start without a display is no unattended run, one line each: the
// invalid words, a missing project or a save's files beside it, "/C" missing
// or not in capitals; without "/C" the last line says what such a start runs.
std::string HeadlessStartRefusal(const CommandLineReading& reading);

// The unattended generation at the end of the start-up: the wizard loaded
// without a window generates the open project into the folder. Every reason
// for a status other than 0 is written to standard error, and so are the
// messages of a completed run, which nobody sees on its result page.
int RunUnattendedGeneration(ProgramContext& context, SettingsStore& settings, CodeGeneration& MOX,
                            const std::string& OutputFolder, bool ProjectOpened,
                            const std::vector<std::filesystem::path>& homes);
