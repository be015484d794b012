#include "UserDataFolder.h"

#include "HomeFolders.h"

#include <cstdlib>

// A run without HOME (cron, a service) takes the home folder from the user
// database, as every other look for the user's home does.
std::filesystem::path UserDataFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base =
        dataHome == nullptr ? std::filesystem::path() : std::filesystem::path(dataHome);
    if (base.empty() || base.is_relative()) {
        const std::vector<std::filesystem::path> homes = HomeFolders();
        if (homes.empty()) {
            return {};
        }
        base = homes.front() / ".local" / "share";
    }
    return base / "Corvellan" / "Verimond Professional";
}
