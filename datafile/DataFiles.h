#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The files around a project: the backup copy, the autosave files and the
// atomic replacement of a file.
namespace DataFiles {

// An open file, closed when the handle goes; a lock taken on it lasts as
// long. Another program sees a locked file as one that a running program
// holds.
class FileHandle {
public:
    explicit FileHandle(int fd = -1) : fd_(fd) {}
    FileHandle(FileHandle&& other) noexcept;
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle();
    int Fd() const { return fd_; }

private:
    int fd_;
};

// The backup copy's path: a final ".jov" of the file name, in any letter
// case, becomes ".bak"; any other name gets ".bak" appended.
std::string BackupPathOf(const std::string& FullPath);

// The name of the file without its folder: the text after the last "/".
std::string FileTitleOf(const std::string& FullPath);

// The first line of the file, or none when it cannot be read. A file that is
// not a regular file (a pipe would wait for a writer for ever) is not read:
// its first line is empty.
std::optional<std::string> FirstLineOf(const std::filesystem::path& file);

// Writes the bytes to a new file in the target's folder, then renames it over
// the target, so that the target is either the old file or the new one; the
// new file is on the disk before the rename, the folder after it. Returns the
// new file, locked: kept, it shows the file as this program's. Raises 75 when
// it cannot.
FileHandle WriteFileAtomically(const std::filesystem::path& target, const std::string& bytes);

// Copies the file over its backup copy. Raises 75 when it cannot.
void MakeBackupCopy(const std::string& FullPath);

// Saves the bytes to the project file and keeps its former version as the
// backup, as MakeBackupCopy and WriteFileAtomically do, but by renames that
// leave the file system to write the new file out in its own time. A file
// that is a link is saved through it, its backup being a copy. Of what an
// earlier save left beside the file, it removes only what the user was told
// of, and only once the new text is under the project's name. On a failure
// the project file stays as it was. Raises 75 when it cannot.
void SaveWithBackup(const std::string& FullPath, const std::string& bytes,
                    const std::vector<std::filesystem::path>& toldLeftovers);

// The temporary files of the program's pattern made beside the file, named
// after it: regular files only, in name order.
std::vector<std::filesystem::path> TemporaryFilesOf(const std::filesystem::path& file);

// The temporary files of the program's pattern that a save which ended early
// left beside the project (its own and its backup's), regular files only, in
// name order. A save removes those the user was told of, except those a
// running save holds.
std::vector<std::filesystem::path> LeftoverFiles(const std::filesystem::path& project);

// What a save that did not end left beside its project file: the line "A
// save of it did not end.", then, when the project file is missing, its
// former version in the backup; the new text in the save's temporary file;
// the earlier backup set aside. A line each, each beginning with CRLF. Empty
// when no such save left a file there.
std::string InterruptedSaveText(const std::string& FullPath);

// Whether the file holds a data file written to its end, as the writer
// writes one: the header line first and the end of the class section last.
bool HoldsWholeDataFile(const std::filesystem::path& file);

// The text that a save killed before its rename left beside the file, newer
// than the file: the newest of its temporary files that holds a whole data
// file and that no running save holds, when it is not older than the file
// or the file is missing. None when there is no such text.
std::optional<std::filesystem::path> NewerWholeText(const std::filesystem::path& file);

// The project file whose save names its temporary files as this one is
// named (".Orders.jov.1A2B3.tmp" is "Orders.jov"'s); none for any other name.
std::optional<std::filesystem::path> ProjectOfTemporaryFile(const std::filesystem::path& file);

// The user's own folder for autosave files, below the user's data folder.
std::filesystem::path DefaultAutosaveFolder();

// Creates the folder when missing and makes it the user's alone (mode 0700).
void MakePrivateFolder(const std::filesystem::path& folder);

// Creates a new, empty file with a fresh name of 12 characters in the
// folder, never replacing a file there, and returns the name and the file,
// locked.
std::pair<std::string, FileHandle> CreateAutosaveFile(const std::filesystem::path& folder);

// Whether a running program holds the file locked (its autosave file, say).
bool IsHeldByRunningProgram(const std::filesystem::path& file);

} // namespace DataFiles
