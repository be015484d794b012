/*
 * Maps a root and a key path onto a section of the settings store and reads or writes string
 * values there. Text is converted between the program's Windows-1252 and the store's UTF-8.
 */
#include "RegistryAccess.h"

#include "AsciiCase.h"
#include "TextEncoding.h"

#include <optional>

namespace {

// A value is read through a buffer of this many bytes, its terminating NUL
// included.
constexpr std::size_t ValueBufferSize = 1024;

// Only these two roots have a section; any other root makes UpdateKey answer false and GetKeyValue
// the empty text.
std::optional<std::string_view> RootName(std::uint32_t root) {
    switch (root) {
    case RegistryRoots::HKEY_CLASSES_ROOT:
        return "HKEY_CLASSES_ROOT";
    case RegistryRoots::HKEY_CURRENT_USER:
        return "HKEY_CURRENT_USER";
    }
    return std::nullopt;
}

// Strips every leading and trailing backslash, e.g. "\Options\" becomes "Options".
std::string_view WithoutOuterBackslashes(std::string_view path) {
    while (!path.empty() && path.front() == '\\') {
        path.remove_prefix(1);
    }
    while (!path.empty() && path.back() == '\\') {
        path.remove_suffix(1);
    }
    return path;
}

// The store section of a key; key names ignore letter case, as the registry's do.
std::optional<std::string> SectionOf(std::uint32_t root, const std::string& keyName) {
    const auto rootName = RootName(root);
    if (!rootName) {
        return std::nullopt;
    }
    const std::string_view key = WithoutOuterBackslashes(keyName);
    const std::string_view programKey = WithoutOuterBackslashes(ProgramSettingsKey);
    // The key must go on past the program key with a backslash, so the program key alone is no
    // section. E.g. the program key plus "\Options", as SettingsLayout spells project defaults
    // with a doubled backslash, yields the section "Options".
    if (root == RegistryRoots::HKEY_CURRENT_USER && key.size() > programKey.size() &&
        key[programKey.size()] == '\\' && AsciiCase::Equal(key.substr(0, programKey.size()), programKey)) {
        return std::string(WithoutOuterBackslashes(key.substr(programKey.size())));
    }
    // Any other key is named by its root and path, e.g. HKEY_CLASSES_ROOT with "\CLSID\" gives
    // "HKEY_CLASSES_ROOT\CLSID".
    return std::string(*rootName) + "\\" + std::string(key);
}

} // namespace

bool RegistryAccess::UpdateKey(std::uint32_t KeyRoot, const std::string& KeyName,
                               const std::string& SubKeyName, const std::string& SubKeyValue) {
    const auto section = SectionOf(KeyRoot, KeyName);
    if (!section) {
        return false;
    }
    return store_->SetValue(*section, SubKeyName, Win1252ToUtf8(SubKeyValue.empty() ? " " : SubKeyValue));
}

std::string RegistryAccess::GetKeyValue(std::uint32_t KeyRoot, const std::string& KeyName,
                                        const std::string& SubKeyRef) const {
    const auto section = SectionOf(KeyRoot, KeyName);
    if (!section) {
        return {};
    }
    const auto value = store_->Value(*section, SubKeyRef);
    if (!value) {
        return {};
    }
    std::string text = Utf8ToWin1252(*value).Text;
    // Measured after conversion: 1023 bytes fit a 1024-byte buffer with its NUL and are kept; 1024
    // or more read as empty.
    return text.size() < ValueBufferSize ? text : std::string();
}
