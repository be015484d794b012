/*
 * Gathers the user's home folders from HOME and from the user database's entry, keeping absolute
 * paths only and dropping a repeat.
 */
#include "HomeFolders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

std::vector<std::filesystem::path> HomeFolders(const char* HOME, const std::filesystem::path& databaseHome) {
    std::vector<std::filesystem::path> folders;
    if (HOME != nullptr && std::filesystem::path(HOME).is_absolute()) {
        folders.emplace_back(HOME);
    }
    // An empty databaseHome is not absolute, so it adds nothing; one equal to HOME's value adds
    // nothing either.
    if (databaseHome.is_absolute() && (folders.empty() || folders.front() != databaseHome)) {
        folders.push_back(databaseHome);
    }
    return folders;
}

std::filesystem::path UserDatabaseHome() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 where the system sets no limit, and 16384 bytes are taken then.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr) {
        return {};
    }
    return found->pw_dir;
}

std::vector<std::filesystem::path> HomeFolders() {
    return HomeFolders(std::getenv("HOME"), UserDatabaseHome());
}
