#pragma once

#include <chrono>
#include <filesystem>

class SettingsStore;

// What the compile step of a generation run needs to find the compiler and
// its log.
struct CompileSettings {
    // The settings store that holds the command registered for opening a
    // project with the compiler; none: no compiler is known.
    SettingsStore* Settings = nullptr;
    // The folder of the compiler's log "Compile.log"; empty: the program's
    // per-user data folder.
    std::filesystem::path LogFolder;
    // The longest time the step waits for the compiler to end.
    std::chrono::milliseconds WaitLimit = std::chrono::minutes(10);
};
