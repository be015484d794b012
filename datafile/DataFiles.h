#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The files around a project: the backup copy, the autosave files and the
// atomic replacement of a file.
namespace DataFiles {

// The backup copy's path: a final ".jov" of the file name, in any letter
// case, becomes ".bak"; any other name gets ".bak" appended.
std::string BackupPathOf(const std::string& FullPath);

// The name of the file without its folder: the text after the last "/".
std::string FileTitleOf(const std::string& FullPath);

// The first line of the file, or none when it cannot be read.
std::optional<std::string> FirstLineOf(const std::filesystem::path& file);

// Writes the bytes to a new file in the target's folder, then renames it over
// the target, so that the target is either the old file or the new one.
// Raises 75 when it cannot.
void WriteFileAtomically(const std::filesystem::path& target, const std::string& bytes);

// Copies the file over its backup copy. Raises 75 when it cannot.
void MakeBackupCopy(const std::string& FullPath);

// Saves the bytes to the project file and keeps its former version as the
// backup, as MakeBackupCopy and WriteFileAtomically do, but by renames that
// leave the file system to write the new file out in its own time. A file
// that is a link is saved through it, its backup being a copy. On a failure
// the project file stays as it was. Raises 75 when it cannot.
void SaveWithBackup(const std::string& FullPath, const std::string& bytes);

// The user's own folder for autosave files, below the user's data folder.
std::filesystem::path DefaultAutosaveFolder();

// Creates the folder when missing and makes it the user's alone (mode 0700).
void MakePrivateFolder(const std::filesystem::path& folder);

// Creates a new, empty file with a fresh name of 12 characters in the
// folder, never replacing a file there, and returns the name.
std::string CreateAutosaveFile(const std::filesystem::path& folder);

} // namespace DataFiles
