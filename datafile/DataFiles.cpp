#include "DataFiles.h"

#include "AsciiCase.h"
#include "BackupName.h"
#include "FileErrors.h"
#include "TextStream.h"
#include "UserDataFolder.h"
#include "VbError.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace {

using FileErrors::PathText;

[[noreturn]] void RaiseFileError(int errorNumber, const std::string& what) {
    throw FileErrors::FromErrno(errorNumber, what);
}

// The longest name a Linux file system takes, in bytes.
constexpr std::size_t NameLimit = 255;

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
            RaiseFileError(errno, "cannot create a file in " + PathText(folder));
        }
    }
    RaiseFileError(EEXIST, "cannot find a free file name in " + PathText(folder));
}

// A file-size limit would end the program in the middle of a write; with the
// signal ignored the write fails with "File too large" and is reported.
void IgnoreFileSizeSignal() {
    static const bool ignored = std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
    static_cast<void>(ignored);
}

void WriteAndClose(std::FILE* file, const fs::path& path, const std::string& bytes) {
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const int writeError = errno;
    if (std::fclose(file) != 0 || !written) {
        RaiseFileError(written ? errno : writeError, "cannot write " + PathText(path));
    }
}

// The start of a temporary name made from the file's name: short enough that
// the whole name stays within the limit, and not cut inside a UTF-8 character.
std::string TemporaryPrefix(const std::string& name) {
    constexpr std::size_t Added = 1 + 1 + 5 + 4; // ".", ".", the random digits, ".tmp"
    const std::size_t room = NameLimit - Added;
    std::size_t length = std::min(name.size(), room);
    while (length > 0 && length < name.size() && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80) {
        --length;
    }
    return "." + name.substr(0, length) + ".";
}

// The file a chain of symbolic links ends at, or the path itself.
fs::path ResolveLinks(fs::path path) {
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error))) {
            return path;
        }
        const fs::path target = fs::read_symlink(path, error);
        if (error) {
            RaiseFileError(error.value(), "cannot follow the link " + PathText(path));
        }
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    RaiseFileError(ELOOP, "cannot follow the link " + PathText(path));
}

std::string ReadBytes(const fs::path& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        RaiseFileError(errno, "cannot read " + PathText(path));
    }
    std::string bytes;
    char buffer[65536];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.append(buffer, count);
    }
    const bool failed = std::ferror(file) != 0;
    const int readError = errno;
    std::fclose(file);
    if (failed) {
        RaiseFileError(readError, "cannot read " + PathText(path));
    }
    return bytes;
}

// Runs the step; on a failure the temporary file goes before the error does.
template <class Step> void RemovingOnFailure(const fs::path& temporary, Step step) {
    try {
        step();
    } catch (...) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw;
    }
}

// Writes the bytes to a new file in the entry's folder, with the
// permissions given, and returns its path; on a failure it leaves no file.
fs::path WriteTemporary(const fs::path& entry, const std::string& bytes,
                        std::optional<fs::perms> permissions) {
    IgnoreFileSizeSignal();
    const fs::path folder = entry.parent_path().empty() ? fs::path(".") : entry.parent_path();
    const auto [temporary, file] = CreateUnique(folder, TemporaryPrefix(entry.filename().string()), ".tmp");
    RemovingOnFailure(temporary, [&] { WriteAndClose(file, temporary, bytes); });
    if (permissions) {
        std::error_code ignored;
        fs::permissions(temporary, *permissions, ignored);
    }
    return temporary;
}

// Removes a file's name; a missing name is no error, and a folder under the
// name is refused rather than removed.
void RenameOrRaise(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::rename(from, to, error);
    if (error) {
        RaiseFileError(error.value(), "cannot replace " + PathText(to));
    }
}

// Writes the bytes to a new file in the entry's folder, then renames it over
// the entry itself: a link there is replaced, not written through.
void ReplaceEntry(const fs::path& entry, const std::string& bytes, std::optional<fs::perms> permissions) {
    const fs::path temporary = WriteTemporary(entry, bytes, permissions);
    RemovingOnFailure(temporary, [&] { RenameOrRaise(temporary, entry); });
}

std::optional<fs::perms> PermissionsOf(const fs::path& path) {
    std::error_code error;
    const auto status = fs::status(path, error);
    return fs::exists(status) ? std::optional(status.permissions()) : std::nullopt;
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
    const fs::path file = ResolveLinks(target);
    ReplaceEntry(file, bytes, PermissionsOf(file));
}

void MakeBackupCopy(const std::string& FullPath) {
    std::error_code error;
    if (!fs::exists(FullPath, error)) {
        return;
    }
    ReplaceEntry(BackupPathOf(FullPath), ReadBytes(FullPath), PermissionsOf(FullPath));
}

// A rename over an existing file makes the file system write the renamed
// file out at once; here each rename goes onto a name just freed. The old
// backup goes first, then the project file itself becomes the backup, then
// the new file takes its place, so the former content is always in place or
// in the backup.
void SaveWithBackup(const std::string& FullPath, const std::string& bytes) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(FullPath, error);
    if (!fs::is_regular_file(status)) {
        MakeBackupCopy(FullPath);
        WriteFileAtomically(FullPath, bytes);
        return;
    }
    const fs::path project = FullPath;
    const fs::path backup = BackupPathOf(FullPath);
    const fs::path temporary = WriteTemporary(project, bytes, status.permissions());
    RemovingOnFailure(temporary, [&] {
        if (const std::error_code refused = RenameOntoFreedName(project, backup)) {
            RaiseFileError(refused.value(), "cannot replace " + PathText(backup));
        }
        try {
            RenameOrRaise(temporary, project);
        } catch (...) {
            MoveBackFromBackupName(backup, project);
            throw;
        }
    });
}

fs::path DefaultAutosaveFolder() {
    const fs::path folder = UserDataFolder();
    if (folder.empty()) {
        throw VbError(FileErrors::PathFileAccessError,
                      "Path/File access error: the user's data folder is not known (HOME is not set)");
    }
    return folder / "Autosave";
}

void MakePrivateFolder(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (!error && !fs::is_directory(fs::symlink_status(folder, error))) {
        RaiseFileError(ENOTDIR, "cannot use " + PathText(folder) + " for autosave files");
    }
    if (!error) {
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
    }
    if (error) {
        RaiseFileError(error.value(), "cannot prepare " + PathText(folder));
    }
}

std::string CreateAutosaveFile(const fs::path& folder) {
    const auto [path, file] = CreateUnique(folder, "hlv", ".tmp");
    WriteAndClose(file, path, {});
    return path.filename().string();
}

} // namespace DataFiles
