#pragma once

#include "VbError.h"

#include <cstdio>
#include <string>
#include <system_error>

// File operations of a generation run. Every failure raises a VbError with
// the run-time's error number and the system's description.

namespace FileErrorNumbers {
inline constexpr long BadFileName = 52;      // Bad file name or number
inline constexpr long DiskFull = 61;         // Disk full
inline constexpr long PermissionDenied = 70; // Permission denied
inline constexpr long PathFileAccess = 75;   // Path/File access error
inline constexpr long PathNotFound = 76;     // Path not found
} // namespace FileErrorNumbers

// The run-time's number for a system error.
long FileErrorNumber(const std::error_code& code);
VbError FileError(const std::error_code& code);

// The path of a file in a folder, joined with "/" and no further checks (a
// folder ending in "/" gives a doubled separator, which the system accepts).
std::string PathInFolder(const std::string& folder, const std::string& fileName);

// Whether a regular file (or a link to one) stands at the path.
bool FileExists(const std::string& path);

// A file name that would leave the folder it is meant for: one holding a
// slash or a backslash, or one that is "." or "..".
bool LeavesItsFolder(const std::string& fileName);

// The name under which a file named in model text (Windows-1252) stands on
// the file system: its UTF-8 form.
std::string DiskFileName(const std::string& fileName);

// A new file written whole or not at all: its text goes to a temporary file
// beside the final one, which Commit renames over the final path, giving it
// the mode of the file it replaces. A file never committed is removed.
class TemporaryFile {
public:
    // Creates the temporary file in the folder; this is the first touch of
    // the folder, so its failure tells that the folder cannot be written.
    // A file of that name whose mode has no write bit is not replaced
    // (permission denied), whoever runs the program.
    TemporaryFile(const std::string& folder, const std::string& fileName);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    void Write(const std::string& text);
    // Puts the file in place of the final path. When the old file's text is
    // kept under its backup's name, the old name is removed first and the
    // file renamed onto a free name: a rename that replaces a file makes the
    // file system write the new text out at once, a wait per file that buys
    // nothing when the old text is safe in the backup. Otherwise the rename
    // replaces the old file in one step.
    void Commit(const std::string& finalPath, bool oldTextBackedUp = false);

private:
    std::string path_;
    std::FILE* file_ = nullptr;
};

// Copies a file of the folder to another name in it, replacing a file of
// that name whole or not at all.
void CopyFileInFolder(const std::string& folder, const std::string& fromName, const std::string& toName);
