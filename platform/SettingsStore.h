#pragma once

#include <optional>
#include <string>
#include <vector>

// One named text value of a settings section.
struct SettingsEntry {
    std::string Name;
    std::string Value;
};

// The program's one settings store: sections of named text values. It holds
// the program's registry settings (sections Options, Window, ZoomWindow, Help,
// GenerateCodeSettings) and the application settings of "Verimond
// Professional" (sections MRU and TempFiles) side by side. A section may nest
// below another: its path names the levels with a backslash between them, as
// registry keys do. The empty value name names the section's own value.
// Values come back byte for byte: the paths of MRU and TempFiles are the file
// system's bytes; the registry settings hold UTF-8 text, into which
// RegistryAccess turns the model's Windows-1252 text.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // The value, or none when it is missing or cannot be read.
    virtual std::optional<std::string> Value(const std::string& section, const std::string& name) const = 0;
    // Writes the value, creating the section; false when it could not be stored.
    virtual bool SetValue(const std::string& section, const std::string& name, const std::string& value) = 0;
    // Writes several values of one section at once, each as SetValue does;
    // false when one could not be stored.
    virtual bool SetValues(const std::string& section, const std::vector<SettingsEntry>& entries) {
        bool stored = true;
        for (const SettingsEntry& entry : entries) {
            stored = SetValue(section, entry.Name, entry.Value) && stored;
        }
        return stored;
    }
    // Every value directly in the section, in the order of their names.
    virtual std::vector<SettingsEntry> AllValues(const std::string& section) const = 0;
    virtual bool DeleteValue(const std::string& section, const std::string& name) = 0;
    // Deletes the section with every value and section below it.
    virtual bool DeleteSection(const std::string& section) = 0;
};
