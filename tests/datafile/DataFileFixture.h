#pragma once

#include "Fixtures.h"
#include "JOVClasses.h"
#include "MOXFileManagement.h"
#include "MOXProject.h"
#include "ProgramContext.h"
#include "QtSettingsStore.h"
#include "RecordingUserInterface.h"
#include "TempFolder.h"

#include <filesystem>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

// The lines joined, each ended by CR LF, as a data file holds them.
std::string Lines(std::initializer_list<std::string_view> lines);
// A key line: the key, the key separator, the value.
std::string KeyLine(std::string_view key, std::string_view value);
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

// Settings held in memory, for tests that open many files and look at no settings.
class MemorySettingsStore : public SettingsStore {
public:
    std::optional<std::string> Value(const std::string& section, const std::string& name) const override;
    bool SetValue(const std::string& section, const std::string& name, const std::string& value) override;
    std::vector<SettingsEntry> AllValues(const std::string& section) const override;
    bool DeleteValue(const std::string& section, const std::string& name) override;
    bool DeleteSection(const std::string& section) override;

private:
    std::map<std::string, std::map<std::string, std::string>> sections_;
};

// A file manager on a temporary folder, with a recording user interface, a
// settings store of its own (its file, or memory) and the events it raised,
// in order.
struct DataFileFixture {
    enum class Settings { InFile, InMemory };
    explicit DataFileFixture(Settings kind = Settings::InFile);

    // The path of a file in the temporary folder.
    std::string PathOf(const std::string& name) const { return (folder.Path() / name).string(); }
    // A project file in the temporary folder holding the bytes.
    std::string FileWith(const std::string& name, const std::string& bytes) const;
    bool Open(const std::string& path) { return files.OpenProject(project, classes, path); }

    TempFolder folder;
    RecordingUserInterface ui;
    ProgramContext context{ui};
    std::ostringstream errors;
    QtSettingsStore fileSettings{folder.Path() / "config"};
    MemorySettingsStore memorySettings;
    SettingsStore& settings;
    MOXFileManagement files{context, settings};
    MOXProject project;
    JOVClasses classes{context};
    std::vector<std::string> events;
};
