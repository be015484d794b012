#pragma once

#include <filesystem>
#include <system_error>

// A file's backup is the file itself under its backup's name: the earlier
// backup goes, the file is renamed onto that name, and its successor takes
// the freed one. No rename replaces a file, so the file system writes
// nothing out at once, and the old text is under one of the two names at
// every moment.

// Removes a name that is not a folder's; a name that is not there is no
// failure, a folder is refused.
std::error_code RemoveFileName(const std::filesystem::path& path);

// Renames the file onto its backup's name in place of an earlier backup.
std::error_code MoveOntoBackupName(const std::filesystem::path& file, const std::filesystem::path& backup);

// Puts a moved file back under its name after its successor failed; a
// failure leaves it in the backup.
void MoveBackFromBackupName(const std::filesystem::path& backup, const std::filesystem::path& file) noexcept;
