#include "UserDataFolder.h"

#include <cstdlib>

namespace {

std::filesystem::path FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::filesystem::path() : std::filesystem::path(value);
}

} // namespace

std::filesystem::path UserDataFolder() {
    std::filesystem::path base = FromEnvironment("XDG_DATA_HOME");
    if (base.empty() || base.is_relative()) {
        const std::filesystem::path home = FromEnvironment("HOME");
        if (home.empty()) {
            return {};
        }
        base = home / ".local" / "share";
    }
    return base / "Corvellan" / "Verimond Professional";
}
