/*
 * Builds the byte helpers and the fixture set-up that the data-file tests share. Lines and KeyLine
 * produce text in the file's layout, with CR LF after each line and the separator between key and
 * value. WriteBytes and FileWith put those bytes into the fixture's temporary folder.
 * MemorySettingsStore keeps each section as a map of names to values. The fixture's constructor
 * chooses the settings store and records every event the file manager raises, in the order it
 * raises them.
 */
#include "DataFileFixture.h"

#include <fstream>

// The last line gets its CR LF too, and an empty element gives a blank line.
std::string Lines(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (const std::string_view line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

std::string KeyLine(std::string_view key, std::string_view value) {
    return std::string(key) + '\x02' + std::string(value);
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    // Binary mode keeps the CR LF bytes unchanged on every platform.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::optional<std::string> MemorySettingsStore::Value(const std::string& section,
                                                      const std::string& name) const {
    const auto found = sections_.find(section);
    if (found == sections_.end() || !found->second.contains(name)) {
        // Nothing is returned both for a missing section and for a missing name; a stored empty
        // string is still a value.
        return std::nullopt;
    }
    return found->second.at(name);
}

bool MemorySettingsStore::SetValue(const std::string& section, const std::string& name,
                                   const std::string& value) {
    // Creates the section as needed and reports success every time.
    sections_[section][name] = value;
    return true;
}

std::vector<SettingsEntry> MemorySettingsStore::AllValues(const std::string& section) const {
    std::vector<SettingsEntry> entries;
    if (const auto found = sections_.find(section); found != sections_.end()) {
        // The map gives the entries in name order.
        for (const auto& [name, value] : found->second) {
            entries.push_back({name, value});
        }
    }
    return entries;
}

bool MemorySettingsStore::DeleteValue(const std::string& section, const std::string& name) {
    // Reports success even when there was nothing to erase.
    sections_[section].erase(name);
    return true;
}

bool MemorySettingsStore::DeleteSection(const std::string& section) {
    sections_.erase(section);
    return true;
}

DataFileFixture::DataFileFixture(Settings kind)
    : settings(kind == Settings::InFile ? static_cast<SettingsStore&>(fileSettings) : memorySettings) {
    context.ErrorStream = &errors;
    files.AutosaveFolder = folder.Path() / "autosave";
    // Each listener appends the event's name and its arguments as text, which the tests compare
    // against literal lists.
    files.SavingProject.AddListener(
        [this](std::int32_t percent) { events.push_back("SavingProject " + std::to_string(percent)); });
    files.SetMinMaxProgress.AddListener([this](std::int32_t min, std::int32_t max, std::int32_t current) {
        events.push_back("SetMinMaxProgress " + std::to_string(min) + " " + std::to_string(max) + " " +
                         std::to_string(current));
    });
    files.ProjectSavedSuccessfully.AddListener([this] { events.push_back("ProjectSavedSuccessfully"); });
    files.ProjectSaveFailed.AddListener(
        [this](const std::string& message) { events.push_back("ProjectSaveFailed " + message); });
}

std::string DataFileFixture::FileWith(const std::string& name, const std::string& bytes) const {
    const std::string path = PathOf(name);
    WriteBytes(path, bytes);
    return path;
}
