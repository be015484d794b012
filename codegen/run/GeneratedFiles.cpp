#include "GeneratedFiles.h"

#include "TextEncoding.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace {

// Attempts at a temporary name before the folder counts as unwritable.
constexpr int TemporaryNameAttempts = 100;

std::error_code LastSystemError() {
    return {errno, std::generic_category()};
}

std::string TemporaryName(const std::string& fileName) {
    static std::mt19937 numbers{std::random_device{}()};
    return "." + fileName + "." + std::to_string(numbers() % 1000000) + ".tmp";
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

// Removes a name that is not a folder's; a name that is not there is no
// failure. A folder stays, and the rename onto it fails as before.
std::error_code RemoveName(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    if (std::filesystem::is_directory(status)) {
        return std::make_error_code(std::errc::is_a_directory);
    }
    if (!error) {
        std::filesystem::remove(path, error);
    }
    return error == std::errc::no_such_file_or_directory ? std::error_code() : error;
}

// A file that has no other name gets a second one in place of a copy: the
// run renames its new text over the first name, so the second is then the
// file's only name and holds the old text, without the text being copied.
// False when the system does not link or the file has other names.
bool LinkUnderNewName(const std::string& folder, const std::string& from, const std::string& to) {
    std::error_code error;
    if (std::filesystem::hard_link_count(from, error) != 1 || error) {
        return false;
    }
    const std::string link =
        PathInFolder(folder, TemporaryName(std::filesystem::path(to).filename().string()));
    std::filesystem::create_hard_link(from, link, error);
    if (error) {
        return false;
    }
    // The earlier backup goes first, so that the rename replaces no file
    // (see TemporaryFile::Commit); the text being backed up stays in place.
    error = RemoveName(to);
    if (!error) {
        std::filesystem::rename(link, to, error);
    }
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(link, ignored);
        throw FileError(error);
    }
    return true;
}

// Decided by the mode rather than by access(), which grants root everything.
void RefuseReadOnlyFile(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error || !fs::is_regular_file(status)) {
        return;
    }
    const fs::perms writeBits = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if ((status.permissions() & writeBits) == fs::perms::none) {
        throw FileError(std::make_error_code(std::errc::permission_denied));
    }
}

// The replaced file's mode goes to its successor: a file kept private
// (a wrapper that holds a connection string) stays private.
void KeepModeOf(const std::string& finalPath, const std::string& successor) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(finalPath, error);
    if (error || !fs::is_regular_file(status)) {
        return;
    }
    fs::permissions(successor, status.permissions(), fs::perm_options::replace, error);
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

bool FileExists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

bool LeavesItsFolder(const std::string& fileName) {
    return fileName.find_first_of("/\\") != std::string::npos || fileName == "." || fileName == "..";
}

TemporaryFile::TemporaryFile(const std::string& folder, const std::string& fileName) {
    RefuseReadOnlyFile(PathInFolder(folder, fileName));
    for (int attempt = 0; attempt < TemporaryNameAttempts; ++attempt) {
        path_ = PathInFolder(folder, TemporaryName(fileName));
        file_ = std::fopen(path_.c_str(), "wbx");
        if (file_ != nullptr) {
            return;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    throw FileError(LastSystemError());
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

void TemporaryFile::Commit(const std::string& finalPath, bool oldTextBackedUp) {
    const int closed = std::fclose(file_);
    file_ = nullptr;
    if (closed != 0) {
        throw FileError(LastSystemError());
    }
    KeepModeOf(finalPath, path_);
    std::error_code error;
    if (oldTextBackedUp) {
        error = RemoveName(finalPath);
        if (error) {
            throw FileError(error);
        }
    }
    std::filesystem::rename(path_, finalPath, error);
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
    TemporaryFile copy(folder, toName);
    copy.Write(text);
    copy.Commit(to);
}
