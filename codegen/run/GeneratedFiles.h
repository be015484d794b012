#pragma once

#include "VbError.h"

#include <cstdio>
#include <filesystem>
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

// What a run needs to know of the file it may replace, from one look.
struct ExistingFile {
    bool Exists = false; // a regular file, or a link to one
    std::filesystem::perms Mode = std::filesystem::perms::none;

    explicit ExistingFile(const std::string& path);
    // A mode without a write bit: the file is not replaced, whoever runs
    // the program.
    bool ReadOnly() const;
};

// A file name that would leave the folder it is meant for: one holding a
// slash or a backslash, or one that is "." or "..".
bool LeavesItsFolder(const std::string& fileName);

// The name under which a file named in model text (Windows-1252) stands on
// the file system: its UTF-8 form.
std::string DiskFileName(const std::string& fileName);

// The longest file name, in bytes, that the folder's file system takes.
std::size_t LongestFileName(const std::string& folder);
// Whether a file of this name on disk and every name a run gives beside it
// (its backup, the temporary files of both) stay within that length.
bool NameFitsFolder(const std::string& diskName, std::size_t longest);

// A new file written whole or not at all: its text goes to a temporary file
// beside the final one, which Commit renames over the final path, giving it
// the mode of the file it replaces. A file never committed is removed.
class TemporaryFile {
public:
    // Creates the temporary file in the folder; this is the first touch of
    // the folder, so its failure tells that the folder cannot be written.
    // A read-only file of that name is not replaced (permission denied).
    TemporaryFile(const std::string& folder, const std::string& fileName, const ExistingFile& existing);
    // Creates the file under its final name, which must be free because its
    // old file has moved to the backup: no name is made and renamed for it,
    // and Commit leaves it where it is. A failed write removes it as well.
    explicit TemporaryFile(const std::string& finalPath);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    void Write(const std::string& text);
    // How the final path is taken. A rename that replaces a file makes the
    // file system write the new text out at once, a wait per file that buys
    // nothing when the old text is safe in the backup: then the new file is
    // renamed onto a free name.
    enum class Place {
        Replace,   // the rename replaces the old file in one step
        FreeFirst, // the old text is backed up: its name is removed first
    };
    // Puts the file in place of the final path with the mode of the file it
    // replaces; a file made under the final path stays where it is.
    void Commit(const std::string& finalPath, const ExistingFile& replaced, Place place = Place::Replace);

private:
    // Creates the file exclusively; false when the name is taken.
    bool Create(const std::string& path);

    std::string path_;
    std::FILE* file_ = nullptr;
};

// Whether the file (or the file a link points to) has no other name.
bool HasOneName(const std::string& path);

// Renames a file onto its backup's name in place of an earlier backup: the
// old text is under one of the two names at every moment.
void MoveToBackup(const std::string& path, const std::string& backupPath);

// Writes a file whose old one has moved to its backup under the name it
// freed; a failure removes what was written, puts the old file back and
// raises.
void WriteUnderFreedName(const std::string& path, const std::string& backupPath, const std::string& text,
                         const ExistingFile& replaced);

// Copies a file of the folder to another name in it, replacing a file of
// that name whole or not at all.
void CopyFileInFolder(const std::string& folder, const std::string& fromName, const std::string& toName);
