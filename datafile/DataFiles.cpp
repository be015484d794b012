#include "DataFiles.h"

#include "AsciiCase.h"
#include "BackupName.h"
#include "DataFile.h"
#include "FileErrors.h"
#include "TextStream.h"
#include "UserDataFolder.h"
#include "VbError.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using FileErrors::PathText;

[[noreturn]] void RaiseFileError(int errorNumber, const std::string& what) {
    throw FileErrors::FromErrno(errorNumber, what);
}

// The longest name a Linux file system takes, in bytes.
constexpr std::size_t NameLimit = 255;

// What a temporary name adds to the file's name: ".", ".", five random
// digits, ".tmp".
constexpr std::size_t TemporaryNameAdded = 1 + 1 + 5 + 4;

// Whether the name ends in ".jov", in any letter case.
bool HasProjectExtension(std::string_view name) {
    return name.size() >= 4 && AsciiCase::Equal(name.substr(name.size() - 4), ".jov");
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

using DataFiles::FileHandle;

// Creates a new file for writing, failing when one of that name exists.
FileHandle CreateNew(const fs::path& path) {
    return FileHandle(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
}

// Creates a new file named by the pattern in the folder; returns its path
// and the open file.
std::pair<fs::path, FileHandle> CreateUnique(const fs::path& folder, const std::string& prefix,
                                             const std::string& suffix) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path path = folder / (prefix + RandomDigits() + suffix);
        if (FileHandle file = CreateNew(path); file.Fd() >= 0) {
            return {path, std::move(file)};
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

void WriteAll(const FileHandle& file, const fs::path& path, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = ::write(file.Fd(), bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            RaiseFileError(count < 0 ? errno : ENOSPC, "cannot write " + PathText(path));
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
}

// Writes the file's data out to the disk, so that a power cut after a rename
// cannot leave the name on an empty or partial file.
void SyncOrRaise(int fd, const fs::path& path) {
    if (::fsync(fd) != 0) {
        RaiseFileError(errno, "cannot write " + PathText(path));
    }
}

// Writes the folder's entries out, so that the renames of a save survive a
// power cut. A file system that cannot sync a folder has nothing to write.
void SyncFolder(const fs::path& folder) {
    const FileHandle handle(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (handle.Fd() < 0) {
        RaiseFileError(errno, "cannot write " + PathText(folder));
    }
    if (::fsync(handle.Fd()) != 0 && errno != EINVAL) {
        RaiseFileError(errno, "cannot write " + PathText(folder));
    }
}

// Holds a lock on the open file while the handle lives: another program's
// clean-up of left-over temporary files passes over a locked one.
void LockWhileOpen(const FileHandle& file) {
    static_cast<void>(::flock(file.Fd(), LOCK_EX | LOCK_NB));
}

// The start of a temporary name made from the file's name: short enough that
// the whole name stays within the limit, and not cut inside a UTF-8 character.
std::string TemporaryPrefix(const std::string& name) {
    const std::size_t room = NameLimit - TemporaryNameAdded;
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

fs::path FolderOf(const fs::path& entry) {
    return entry.parent_path().empty() ? fs::path(".") : entry.parent_path();
}

// A file under a temporary name of the program's pattern, locked while the
// save that made it runs.
struct TemporaryFile {
    fs::path Path;
    FileHandle Held;
};

// Writes the bytes to a new file in the entry's folder, with the
// permissions given, and syncs it; on a failure it leaves no file.
TemporaryFile WriteTemporary(const fs::path& entry, const std::string& bytes,
                             std::optional<fs::perms> permissions) {
    IgnoreFileSizeSignal();
    auto [temporary, file] =
        CreateUnique(FolderOf(entry), TemporaryPrefix(entry.filename().string()), ".tmp");
    LockWhileOpen(file);
    RemovingOnFailure(temporary, [&, &temporary = temporary, &file = file] {
        WriteAll(file, temporary, bytes);
        if (permissions) {
            static_cast<void>(::fchmod(file.Fd(), static_cast<mode_t>(*permissions)));
        }
        SyncOrRaise(file.Fd(), temporary);
    });
    return {temporary, std::move(file)};
}

// Renames the file; a failure names the file that could not be changed.
void RenameOrRaise(const fs::path& from, const fs::path& to, const fs::path& named) {
    std::error_code error;
    fs::rename(from, to, error);
    if (error) {
        RaiseFileError(error.value(), "cannot replace " + PathText(named));
    }
}

void RenameOrRaise(const fs::path& from, const fs::path& to) {
    RenameOrRaise(from, to, to);
}

// Moves a file under a temporary name of the program's pattern beside it,
// locked, and returns that; none when there is no such file. A folder under
// the name is refused rather than moved.
std::optional<TemporaryFile> SetAside(const fs::path& file) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(file, error);
    if (!fs::exists(status)) {
        return std::nullopt;
    }
    if (fs::is_directory(status)) {
        RaiseFileError(EISDIR, "cannot replace " + PathText(file));
    }
    FileHandle held(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (held.Fd() >= 0) {
        LockWhileOpen(held);
    }
    const std::string prefix = TemporaryPrefix(file.filename().string());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path aside = FolderOf(file) / (prefix + RandomDigits() + ".tmp");
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
            return TemporaryFile{aside, std::move(held)};
        }
        if (errno != EEXIST) {
            RaiseFileError(errno, "cannot replace " + PathText(file));
        }
    }
    RaiseFileError(EEXIST, "cannot find a free file name in " + PathText(FolderOf(file)));
}

// Whether the name is one of the temporary names the program gives beside the file.
bool IsTemporaryNameOf(const std::string& name, const std::string& file) {
    const std::string prefix = TemporaryPrefix(file);
    constexpr std::string_view Suffix = ".tmp";
    constexpr std::size_t Digits = 5;
    if (name.size() != prefix.size() + Digits + Suffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(Suffix)) {
        return false;
    }
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()),
                       name.end() - static_cast<std::ptrdiff_t>(Suffix.size()), [](char c) {
                           return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F');
                       });
}

// Removes the left-over temporary files beside the project that the user
// has been told of, except those that a running save holds locked.
void RemoveLeftoverFiles(const fs::path& project, const std::vector<fs::path>& told) {
    for (const fs::path& leftover : DataFiles::LeftoverFiles(project)) {
        if (std::find(told.begin(), told.end(), leftover) == told.end()) {
            continue;
        }
        const FileHandle file(::open(leftover.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (file.Fd() >= 0 && ::flock(file.Fd(), LOCK_EX | LOCK_NB) == 0) {
            std::error_code ignored;
            fs::remove(leftover, ignored);
        }
    }
}

// Writes the bytes to a new file in the entry's folder, then renames it over
// the entry itself: a link there is replaced, not written through.
// Returns the new file, open and locked.
FileHandle ReplaceEntry(const fs::path& entry, const std::string& bytes,
                        std::optional<fs::perms> permissions) {
    TemporaryFile temporary = WriteTemporary(entry, bytes, permissions);
    RemovingOnFailure(temporary.Path, [&] {
        RenameOrRaise(temporary.Path, entry);
        SyncFolder(FolderOf(entry));
    });
    return std::move(temporary.Held);
}

// A file is saved only over a regular file: a pipe or a device under the
// name would hold the save for ever or take the project away, and neither
// is left for another program to find replaced. A folder refuses the rename
// by itself.
void RefuseNonRegularFile(const fs::path& file) {
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (fs::exists(status) && !fs::is_regular_file(status) && !fs::is_directory(status)) {
        throw VbError(FileErrors::PathFileAccessError,
                      FileErrors::DescriptionOf(FileErrors::PathFileAccessError) + ": cannot save to " +
                          PathText(file) + ": it is not a regular file");
    }
}

std::optional<fs::perms> PermissionsOf(const fs::path& path) {
    std::error_code error;
    const auto status = fs::status(path, error);
    return fs::exists(status) ? std::optional(status.permissions()) : std::nullopt;
}

} // namespace

namespace DataFiles {

std::string BackupPathOf(const std::string& FullPath) {
    if (HasProjectExtension(FileTitleOf(FullPath))) {
        return FullPath.substr(0, FullPath.size() - 4) + ".bak";
    }
    return FullPath + ".bak";
}

std::string FileTitleOf(const std::string& FullPath) {
    const auto slash = FullPath.find_last_of('/');
    return slash == std::string::npos ? FullPath : FullPath.substr(slash + 1);
}

std::optional<std::string> FirstLineOf(const fs::path& file) {
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        return std::string();
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    TextStream text(in);
    return text.AtEndOfStream() ? std::string() : text.ReadLine();
}

FileHandle WriteFileAtomically(const fs::path& target, const std::string& bytes) {
    const fs::path file = ResolveLinks(target);
    RefuseNonRegularFile(file);
    return ReplaceEntry(file, bytes, PermissionsOf(file));
}

void MakeBackupCopy(const std::string& FullPath) {
    std::error_code error;
    if (!fs::exists(FullPath, error)) {
        return;
    }
    RefuseNonRegularFile(FullPath);
    ReplaceEntry(BackupPathOf(FullPath), ReadBytes(FullPath), PermissionsOf(FullPath));
}

// The project file is renamed onto its backup's name and the new file onto
// the project's, each onto a free name. The earlier backup steps aside first
// and goes only once both renames succeeded, so a save that fails at any step
// leaves the project and its backup as they were; the former content is always
// under one of the names. The folder is synced once the names are in place,
// and only then go the left-overs the user was told of: a left-over may hold
// the text being saved, which a save killed earlier would lose.
void SaveWithBackup(const std::string& FullPath, const std::string& bytes,
                    const std::vector<fs::path>& toldLeftovers) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(FullPath, error);
    if (!fs::is_regular_file(status)) {
        // A project file that is missing (a save ended between its renames)
        // or a link still has its own left-overs to clear.
        const fs::path file = ResolveLinks(FullPath);
        RefuseNonRegularFile(file);
        MakeBackupCopy(FullPath);
        WriteFileAtomically(FullPath, bytes);
        RemoveLeftoverFiles(file, toldLeftovers);
        return;
    }
    const fs::path project = FullPath;
    const fs::path backup = BackupPathOf(FullPath);
    const TemporaryFile fresh = WriteTemporary(project, bytes, status.permissions());
    RemovingOnFailure(fresh.Path, [&] {
        const std::optional<TemporaryFile> earlier = SetAside(backup);
        try {
            RenameOrRaise(project, backup, project);
            try {
                RenameOrRaise(fresh.Path, project, project);
            } catch (...) {
                MoveBackFromBackupName(backup, project);
                throw;
            }
        } catch (...) {
            if (earlier) {
                MoveBackFromBackupName(earlier->Path, backup);
            }
            throw;
        }
        if (earlier) {
            fs::remove(earlier->Path, error);
        }
        SyncFolder(FolderOf(project));
    });
    RemoveLeftoverFiles(project, toldLeftovers);
}

std::vector<fs::path> TemporaryFilesOf(const fs::path& file) {
    const std::string fileName = file.filename().string();
    std::vector<fs::path> found;
    std::error_code error;
    for (fs::directory_iterator entries(FolderOf(file), error), end; !error && entries != end;
         entries.increment(error)) {
        if (IsTemporaryNameOf(entries->path().filename().string(), fileName) &&
            entries->is_regular_file(error) && !entries->is_symlink(error)) {
            found.push_back(entries->path());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

namespace {

// The paths, each on a line of its own after the label: a path may hold blanks.
std::string PathLines(const std::string& label, const std::vector<fs::path>& paths) {
    std::string text;
    for (const auto& path : paths) {
        text += "\r\n" + label + PathText(path);
    }
    return text;
}

} // namespace

std::string InterruptedSaveText(const std::string& FullPath) {
    const std::string backup = BackupPathOf(FullPath);
    const auto saving = TemporaryFilesOf(FullPath);
    const auto earlier = TemporaryFilesOf(backup);
    if (saving.empty() && earlier.empty()) {
        return {};
    }
    std::error_code ignored;
    const bool formerInBackup = !fs::exists(FullPath, ignored) && fs::is_regular_file(backup, ignored);
    return "\r\nA save of it did not end." +
           (formerInBackup ? PathLines("Its former version: ", {backup}) : std::string()) +
           PathLines("The file being saved: ", saving) + PathLines("The earlier backup: ", earlier);
}

bool HoldsWholeDataFile(const fs::path& file) {
    std::string bytes;
    try {
        bytes = ReadBytes(file);
    } catch (const VbError&) {
        return false;
    }
    return bytes.starts_with(std::string(DataFile::HeaderLine) + "\r\n") &&
           bytes.ends_with("\r\nEnd Classes\r\n");
}

std::optional<fs::path> NewerWholeText(const fs::path& file) {
    struct Text {
        fs::path Path;
        fs::file_time_type Written;
    };
    std::vector<Text> texts;
    std::error_code error;
    for (const fs::path& text : TemporaryFilesOf(file)) {
        if (const fs::file_time_type written = fs::last_write_time(text, error); !error) {
            texts.push_back({text, written});
        }
    }
    std::sort(texts.begin(), texts.end(), [](const Text& a, const Text& b) { return a.Written > b.Written; });
    const auto newest = std::find_if(texts.begin(), texts.end(), [](const Text& text) {
        return !IsHeldByRunningProgram(text.Path) && HoldsWholeDataFile(text.Path);
    });
    if (newest == texts.end()) {
        return std::nullopt;
    }
    // Times a clock tick apart may read as one: a text written in the same
    // tick as the file still came after it, since a save writes its text last.
    const fs::file_time_type fileWritten = fs::last_write_time(file, error);
    if (!error && fileWritten > newest->Written) {
        return std::nullopt;
    }
    return newest->Path;
}

std::optional<fs::path> ProjectOfTemporaryFile(const fs::path& file) {
    const std::string name = file.filename().string();
    if (name.size() <= TemporaryNameAdded || name.front() != '.') {
        return std::nullopt;
    }
    const std::string project = name.substr(1, name.size() - TemporaryNameAdded);
    if (!HasProjectExtension(project) || !IsTemporaryNameOf(name, project)) {
        return std::nullopt;
    }
    return FolderOf(file) / project;
}

std::vector<fs::path> LeftoverFiles(const fs::path& project) {
    std::vector<fs::path> found = TemporaryFilesOf(project);
    const std::vector<fs::path> backups = TemporaryFilesOf(BackupPathOf(project.string()));
    found.insert(found.end(), backups.begin(), backups.end());
    std::sort(found.begin(), found.end());
    return found;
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

std::pair<std::string, FileHandle> CreateAutosaveFile(const fs::path& folder) {
    auto [path, file] = CreateUnique(folder, "hlv", ".tmp");
    LockWhileOpen(file);
    return {path.filename().string(), std::move(file)};
}

bool IsHeldByRunningProgram(const fs::path& file) {
    const FileHandle handle(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    return handle.Fd() >= 0 && ::flock(handle.Fd(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

FileHandle::FileHandle(FileHandle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
}

FileHandle::~FileHandle() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

} // namespace DataFiles
