#pragma once

#include "SettingsStore.h"

#include <cstdint>
#include <string>
#include <string_view>

// Root keys as the program names them.
namespace RegistryRoots {
inline constexpr std::uint32_t HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr std::uint32_t HKEY_CURRENT_USER = 0x80000001u;
} // namespace RegistryRoots

// The program's own key below HKEY_CURRENT_USER; a section name follows it.
inline constexpr std::string_view ProgramSettingsKey = "Software\\Corvellan\\Verimond Professional\\";

// Sections of the settings store that more than one part of the program uses.
namespace SettingsSections {
inline constexpr char Options[] = "Options";
// Application settings: the recent files, keyed "1", "2", ... newest first,
// and the autosave files, keyed by their file names.
inline constexpr char MRU[] = "MRU";
inline constexpr char TempFiles[] = "TempFiles";
} // namespace SettingsSections

// The one access layer to the program's registry settings, kept in the
// settings store: a key below the program's own key is the store's section of
// that name; any other key is a section named by its root and path. Every
// value is a string, model text that the store keeps as UTF-8; the empty text
// is written as one blank; a missing or unreadable value, or one of 1024 bytes
// or more, reads as the empty text.
class RegistryAccess {
public:
    explicit RegistryAccess(SettingsStore& store) : store_(&store) {}

    // Writes one value, creating its key; true when it was written.
    bool UpdateKey(std::uint32_t KeyRoot, const std::string& KeyName, const std::string& SubKeyName,
                   const std::string& SubKeyValue);
    // The value as text; the empty SubKeyRef names the key's own value.
    std::string GetKeyValue(std::uint32_t KeyRoot, const std::string& KeyName,
                            const std::string& SubKeyRef) const;

private:
    SettingsStore* store_;
};
