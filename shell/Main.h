#pragma once

#include "ProgramContext.h"
#include "SettingsStore.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class frmMain;

// The start-up procedure: deletes "tmpHalvek.EXE" from the program's folder,
// reads the six preview colours and loads the main window on the arguments.
// After an unattended run it unloads the window and ends the program at
// once; otherwise the window is shown and the program runs on its events.
void Main(frmMain& window, ProgramContext& context, SettingsStore& settings,
          const std::filesystem::path& programFolder, const std::vector<std::string>& arguments,
          const std::function<void()>& EndAtOnce);
