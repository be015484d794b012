/*
 * Frees a target name by removing whatever file stands there, then renames onto it; the move back
 * ignores its own failure.
 */
#include "BackupName.h"

namespace fs = std::filesystem;

namespace {

// A name that is not there is no failure.
std::error_code RemoveFileName(const fs::path& path) {
    std::error_code error;
    // symlink_status makes a link to a folder count as a link, so it is removed, not refused.
    if (fs::is_directory(fs::symlink_status(path, error))) {
        return std::make_error_code(std::errc::is_a_directory);
    }
    // A missing name makes remove return false without setting the error.
    fs::remove(path, error);
    return error;
}

} // namespace

std::error_code RenameOntoFreedName(const fs::path& from, const fs::path& to) {
    std::error_code error = RemoveFileName(to);
    if (!error) {
        fs::rename(from, to, error);
    }
    return error;
}

void MoveBackFromBackupName(const fs::path& backup, const fs::path& file) noexcept {
    std::error_code ignored;
    fs::rename(backup, file, ignored);
}
