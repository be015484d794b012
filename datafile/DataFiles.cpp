#include "DataFiles.h"

#include "AsciiCase.h"
#include "DataFile.h"
#include "TextStream.h"
#include "UserDataFolder.h"
#include "VbError.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace {

[[noreturn]] void RaiseAccessError(const std::string& what, const std::string& reason) {
    throw VbError(DataFileErrors::PathFileAccessError,
                  "Path/File access error: " + what + " (" + reason + ")");
}

// Five random upper-case hexadecimal digits.
std::string RandomDigits() {
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<int> digit(0, 15);
    std::string digits;
    for (int i = 0; i < 5; ++i) {
        digits += "0123456789ABCDEF"[digit(generator)];
    }
    return digits;
}

// Opens a new file for writing, failing when one of that name exists.
std::FILE* CreateNew(const fs::path& path) {
    return std::fopen(path.c_str(), "wbx");
}

// Creates a new file named by the pattern in the folder; returns its path
// and the open file.
std::pair<fs::path, std::FILE*> CreateUnique(const fs::path& folder, const std::string& prefix,
                                             const std::string& suffix) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path path = folder / (prefix + RandomDigits() + suffix);
        if (std::FILE* file = CreateNew(path)) {
            return {path, file};
        }
        if (errno != EEXIST) {
            RaiseAccessError("cannot create a file in " + folder.string(), std::strerror(errno));
        }
    }
    RaiseAccessError("cannot find a free file name in " + folder.string(), "every name tried is in use");
}

void WriteAndClose(std::FILE* file, const fs::path& path, const std::string& bytes) {
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const int writeError = errno;
    if (std::fclose(file) != 0 || !written) {
        RaiseAccessError("cannot write " + path.string(), std::strerror(written ? errno : writeError));
    }
}

} // namespace

namespace DataFiles {

std::string BackupPathOf(const std::string& FullPath) {
    const std::string name = FileTitleOf(FullPath);
    if (name.size() >= 4 && AsciiCase::Equal(std::string_view(name).substr(name.size() - 4), ".jov")) {
        return FullPath.substr(0, FullPath.size() - 4) + ".bak";
    }
    return FullPath + ".bak";
}

std::string FileTitleOf(const std::string& FullPath) {
    const auto slash = FullPath.find_last_of('/');
    return slash == std::string::npos ? FullPath : FullPath.substr(slash + 1);
}

std::optional<std::string> FirstLineOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    TextStream text(in);
    return text.AtEndOfStream() ? std::string() : text.ReadLine();
}

void WriteFileAtomically(const fs::path& target, const std::string& bytes) {
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const auto [temporary, file] = CreateUnique(folder, "." + target.filename().string() + ".", ".tmp");
    try {
        WriteAndClose(file, temporary, bytes);
        std::error_code error;
        if (const auto status = fs::status(target, error); fs::exists(status)) {
            fs::permissions(temporary, status.permissions(), error);
        }
        fs::rename(temporary, target, error);
        if (error) {
            RaiseAccessError("cannot replace " + target.string(), error.message());
        }
    } catch (...) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw;
    }
}

void MakeBackupCopy(const std::string& FullPath) {
    std::error_code error;
    if (!fs::exists(FullPath, error)) {
        return;
    }
    const std::string backup = BackupPathOf(FullPath);
    fs::copy_file(FullPath, backup, fs::copy_options::overwrite_existing, error);
    if (error) {
        RaiseAccessError("cannot copy " + FullPath + " to " + backup, error.message());
    }
}

fs::path DefaultAutosaveFolder() {
    const fs::path folder = UserDataFolder();
    if (folder.empty()) {
        RaiseAccessError("the user's data folder is not known", "HOME is not set");
    }
    return folder / "Autosave";
}

void MakePrivateFolder(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (!error && !fs::is_directory(fs::symlink_status(folder, error))) {
        RaiseAccessError("cannot use " + folder.string() + " for autosave files",
                         "it is no folder of its own");
    }
    if (!error) {
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
    }
    if (error) {
        RaiseAccessError("cannot prepare " + folder.string(), error.message());
    }
}

std::string CreateAutosaveFile(const fs::path& folder) {
    const auto [path, file] = CreateUnique(folder, "hlv", ".tmp");
    WriteAndClose(file, path, {});
    return path.filename().string();
}

} // namespace DataFiles
