#pragma once

#include <filesystem>
#include <system_error>

// A file's backup is the file itself under its backup's name: the earlier
// backup goes, the file is renamed onto that name, and its successor takes
// the freed one. No rename replaces a file, so the file system writes
// nothing out at once, and the old text is under one of the two names at
// every moment.

// Renames a file onto a name after removing the file that stands under it
// (the earlier backup, say; a folder there is refused): a rename that
// replaces a file would make the file system write the renamed one out at
// once.
std::error_code RenameOntoFreedName(const std::filesystem::path& from, const std::filesystem::path& to);

// Puts a moved file back under its name after its successor failed; a
// failure leaves it in the backup.
void MoveBackFromBackupName(const std::filesystem::path& backup, const std::filesystem::path& file) noexcept;
