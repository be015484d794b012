#include "BackupName.h"

namespace fs = std::filesystem;

std::error_code RemoveFileName(const fs::path& path) {
    std::error_code error;
    if (fs::is_directory(fs::symlink_status(path, error))) {
        return std::make_error_code(std::errc::is_a_directory);
    }
    fs::remove(path, error);
    return error;
}

std::error_code MoveOntoBackupName(const fs::path& file, const fs::path& backup) {
    std::error_code error = RemoveFileName(backup);
    if (!error) {
        fs::rename(file, backup, error);
    }
    return error;
}

void MoveBackFromBackupName(const fs::path& backup, const fs::path& file) noexcept {
    std::error_code ignored;
    fs::rename(backup, file, ignored);
}
