/*
 * Finds a per-user state folder from the environment and saves the partly built reply there. It
 * writes a temporary file and renames it into place, so ReturnDoc.xml is replaced whole or left as
 * it was.
 */
#include "ReturnDocument.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace JOVCS {
namespace {

std::optional<std::filesystem::path> FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    // An unset or empty variable counts as absent, so the next fallback is tried.
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::filesystem::path(value);
}

} // namespace

std::optional<std::filesystem::path> ReturnDocFolder() {
    if (const std::optional<std::filesystem::path> state = FromEnvironment("XDG_STATE_HOME")) {
        return *state / "Stellion";
    }
    if (const std::optional<std::filesystem::path> home = FromEnvironment("HOME")) {
        return *home / ".local" / "state" / "Stellion";
    }
    return std::nullopt;
}

bool SaveReturnDoc(const ReplyText& result) noexcept {
    try {
        const pugi::xml_document document = result.Document();
        const std::optional<std::filesystem::path> folder = ReturnDocFolder();
        if (!folder) {
            return false;
        }
        std::filesystem::create_directories(*folder);
        // mkstemp replaces the six X's with a unique suffix and creates the file, so concurrent
        // savers never share a temporary.
        std::string temporary = (*folder / (std::string(ReturnDocFileName) + ".XXXXXX")).string();
        const int descriptor = mkstemp(temporary.data());
        if (descriptor < 0) {
            return false;
        }
        // Only the name is kept, because save_file reopens the file by its path.
        close(descriptor);
        std::error_code error;
        if (!document.save_file(temporary.c_str())) {
            std::filesystem::remove(temporary, error);
            return false;
        }
        // The rename stays within one folder, so an earlier ReturnDoc.xml is replaced in a single
        // step.
        std::filesystem::rename(temporary, *folder / ReturnDocFileName, error);
        if (error) {
            std::filesystem::remove(temporary, error);
            return false;
        }
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace JOVCS
