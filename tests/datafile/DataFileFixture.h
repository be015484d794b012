#pragma once

#include "JOVClasses.h"
#include "MOXFileManagement.h"
#include "MOXProject.h"
#include "ProgramContext.h"
#include "QtSettingsStore.h"
#include "RecordingUserInterface.h"
#include "TempFolder.h"

#include <filesystem>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

// The lines joined, each ended by CR LF, as a data file holds them.
std::string Lines(std::initializer_list<std::string_view> lines);
// A key line: the key, the key separator, the value.
std::string KeyLine(std::string_view key, std::string_view value);
std::string FileBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

// A file manager on a temporary folder, with a recording user interface, a
// settings store of its own and the events it raised, in order.
struct DataFileFixture {
    DataFileFixture();

    // The path of a file in the temporary folder.
    std::string PathOf(const std::string& name) const { return (folder.Path() / name).string(); }
    // A project file in the temporary folder holding the bytes.
    std::string FileWith(const std::string& name, const std::string& bytes) const;
    bool Open(const std::string& path) { return files.OpenProject(project, classes, path); }

    TempFolder folder;
    RecordingUserInterface ui;
    ProgramContext context{ui};
    std::ostringstream errors;
    QtSettingsStore settings{folder.Path() / "config"};
    MOXFileManagement files{context, settings};
    MOXProject project;
    JOVClasses classes{context};
    std::vector<std::string> events;
};
