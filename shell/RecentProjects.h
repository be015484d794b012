#pragma once

#include "SettingsStore.h"

#include <optional>
#include <string>
#include <vector>

// A project of the recent-file list, named as its file names it.
struct RecentProject {
    std::string ProjectName;
    std::string FullPath;
};

// The two places that list the recent projects differ in one rule: the File
// menu passes over a file whose project section cannot be read, the start
// dialog lists it with the name read so far.
enum class RecentListKind { FileMenu, StartDialog };

// The recent projects to list, in the list's order: each stored path that
// names a regular file, once, named by the project name its file holds;
// anything else (a folder, a pipe) is passed over unopened. Every such
// file counts against the list length (RecentFileCount), listed or not, and
// the list ends when the count reaches it. None when nothing is stored.
std::optional<std::vector<RecentProject>> RecentProjects(SettingsStore& settings, RecentListKind kind);
