#include "GeneratedFiles.h"

#include "BackupName.h"
#include "TextEncoding.h"

#include <cerrno>
#include <climits>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <unistd.h>

namespace {

// Attempts at a temporary name before the folder counts as unwritable.
constexpr int TemporaryNameAttempts = 100;

std::error_code LastSystemError() {
    return {errno, std::generic_category()};
}

// A temporary name takes at most six digits.
constexpr std::size_t TemporaryNumberRange = 1000000;

std::string TemporaryName(const std::string& fileName, std::size_t number) {
    return "." + fileName + "." + std::to_string(number % TemporaryNumberRange) + ".tmp";
}

std::string TemporaryName(const std::string& fileName) {
    static std::mt19937 numbers{std::random_device{}()};
    return TemporaryName(fileName, numbers());
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw FileError(LastSystemError());
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) {
        throw FileError(std::make_error_code(std::errc::io_error));
    }
    return text.str();
}

// A file that has no other name gets a second one in place of a copy: the
// run renames its new text over the first name, so the second is then the
// file's only name and holds the old text, without the text being copied.
// False when the system does not link or the file has other names.
bool LinkUnderNewName(const std::string& folder, const std::string& from, const std::string& to) {
    if (!HasOneName(from)) {
        return false;
    }
    std::error_code error;
    const std::string link =
        PathInFolder(folder, TemporaryName(std::filesystem::path(to).filename().string()));
    std::filesystem::create_hard_link(from, link, error);
    if (error) {
        return false;
    }
    // The earlier backup goes first, so that the rename replaces no file
    // (see TemporaryFile::Commit); the text being backed up stays in place.
    error = RenameOntoFreedName(link, to);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(link, ignored);
        throw FileError(error);
    }
    return true;
}

// The replaced file's mode goes to its successor: a file kept private
// (a wrapper that holds a connection string) stays private.
void KeepModeOf(const ExistingFile& replaced, const std::string& successor) {
    if (!replaced.Exists) {
        return;
    }
    std::error_code error;
    std::filesystem::permissions(successor, replaced.Mode, std::filesystem::perm_options::replace, error);
    if (error) {
        throw FileError(error);
    }
}

} // namespace

std::string DiskFileName(const std::string& fileName) {
    return Win1252ToUtf8(fileName);
}

long FileErrorNumber(const std::error_code& code) {
    const std::error_condition condition = code.default_error_condition();
    if (condition == std::errc::permission_denied || condition == std::errc::operation_not_permitted) {
        return FileErrorNumbers::PermissionDenied;
    }
    if (condition == std::errc::no_such_file_or_directory || condition == std::errc::not_a_directory) {
        return FileErrorNumbers::PathNotFound;
    }
    if (condition == std::errc::no_space_on_device) {
        return FileErrorNumbers::DiskFull;
    }
    if (condition == std::errc::filename_too_long || condition == std::errc::invalid_argument) {
        return FileErrorNumbers::BadFileName;
    }
    return FileErrorNumbers::PathFileAccess;
}

VbError FileError(const std::error_code& code) {
    return VbError(FileErrorNumber(code), code.message(), "Halvek");
}

std::string PathInFolder(const std::string& folder, const std::string& fileName) {
    return folder + "/" + fileName;
}

ExistingFile::ExistingFile(const std::string& path) {
    std::error_code ignored;
    const std::filesystem::file_status status = std::filesystem::status(path, ignored);
    Exists = std::filesystem::is_regular_file(status);
    if (Exists) {
        Mode = status.permissions();
    }
}

// Decided by the mode rather than by access(), which grants root everything.
bool ExistingFile::ReadOnly() const {
    namespace fs = std::filesystem;
    const fs::perms writeBits = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    return Exists && (Mode & writeBits) == fs::perms::none;
}

bool LeavesItsFolder(const std::string& fileName) {
    return fileName.find_first_of("/\\") != std::string::npos || fileName == "." || fileName == "..";
}

std::size_t LongestFileName(const std::string& folder) {
    // The file system's own limit; a folder that cannot be asked (one that
    // is missing fails the run at its first file) takes the system's.
    const long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return longest > 0 ? static_cast<std::size_t>(longest) : NAME_MAX;
}

bool NameFitsFolder(const std::string& diskName, std::size_t longest) {
    return TemporaryName(diskName + ".BAK", TemporaryNumberRange - 1).size() <= longest;
}

TemporaryFile::TemporaryFile(const std::string& folder, const std::string& fileName,
                             const ExistingFile& existing) {
    if (existing.ReadOnly()) {
        throw FileError(std::make_error_code(std::errc::permission_denied));
    }
    for (int attempt = 0; attempt < TemporaryNameAttempts; ++attempt) {
        if (Create(PathInFolder(folder, TemporaryName(fileName)))) {
            return;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    throw FileError(LastSystemError());
}

TemporaryFile::TemporaryFile(const std::string& finalPath) {
    if (!Create(finalPath)) {
        throw FileError(LastSystemError());
    }
}

bool TemporaryFile::Create(const std::string& path) {
    file_ = std::fopen(path.c_str(), "wbx");
    if (file_ == nullptr) {
        return false;
    }
    path_ = path;
    // The text arrives whole in one write: no buffer to size.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    return true;
}

TemporaryFile::~TemporaryFile() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
    if (!path_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
}

void TemporaryFile::Write(const std::string& text) {
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0) {
        throw FileError(LastSystemError());
    }
}

void TemporaryFile::Commit(const std::string& finalPath, const ExistingFile& replaced, Place place) {
    const int closed = std::fclose(file_);
    file_ = nullptr;
    if (closed != 0) {
        throw FileError(LastSystemError());
    }
    KeepModeOf(replaced, path_);
    if (path_ == finalPath) {
        path_.clear();
        return;
    }
    std::error_code error;
    if (place == Place::FreeFirst) {
        error = RenameOntoFreedName(path_, finalPath);
    } else {
        std::filesystem::rename(path_, finalPath, error);
    }
    if (error) {
        throw FileError(error);
    }
    path_.clear();
}

void CopyFileInFolder(const std::string& folder, const std::string& fromName, const std::string& toName) {
    const std::string from = PathInFolder(folder, fromName);
    const std::string to = PathInFolder(folder, toName);
    if (LinkUnderNewName(folder, from, to)) {
        return;
    }
    const std::string text = ReadWholeFile(from);
    const ExistingFile replaced(to);
    TemporaryFile copy(folder, toName, replaced);
    copy.Write(text);
    copy.Commit(to, replaced);
}

bool HasOneName(const std::string& path) {
    std::error_code error;
    return std::filesystem::hard_link_count(path, error) == 1 && !error;
}

void MoveToBackup(const std::string& path, const std::string& backupPath) {
    if (const std::error_code error = RenameOntoFreedName(path, backupPath)) {
        throw FileError(error);
    }
}

void WriteUnderFreedName(const std::string& path, const std::string& backupPath, const std::string& text,
                         const ExistingFile& replaced) {
    try {
        TemporaryFile file(path);
        file.Write(text);
        file.Commit(path, replaced);
    } catch (const VbError&) {
        MoveBackFromBackupName(backupPath, path);
        throw;
    }
}
