#pragma once

#include <string>

// How a generation run treats a file that already exists; any other value (0
// and the rest) overwrites every existing file without asking.
namespace FileHandlingMode {
inline constexpr long AskForEachFile = 1; // through the file-conflict dialog
inline constexpr long LeaveExisting = 2;
inline constexpr long BackupAndOverwrite = 3;
} // namespace FileHandlingMode

// The answer to a file that already exists, when the run asks for each file.
enum class ConflictResolution : long {
    Overwrite = 1,       // overwrite the file without a backup
    Leave = 2,           // leave the file; the run goes on with the next file
    BackupOverwrite = 3, // back the file up, then overwrite it
    Cancel = 4,          // cancel the whole run
};

// The file-conflict dialog: asks what to do with one existing file. The
// wizard shows it; the run gives it the default mouse pointer while it is
// open. Any other answer than 1 to 4 (0: no choice) overwrites without a
// backup.
class FileConflictResolver {
public:
    virtual ~FileConflictResolver() = default;
    virtual long ResolveConflict(const std::string& FullPath, const std::string& FileName) = 0;
};
