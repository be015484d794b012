#include "RecentProjects.h"

#include "Globals.h"
#include "ProjectSectionReader.h"
#include "SettingsLayout.h"
#include "SplitText.h"
#include "VbError.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

// Only a regular file is opened: a pipe would block the start for ever, and
// a folder is no project.
bool IsRegularFile(const std::string& path) {
    std::error_code ignored;
    return !path.empty() && std::filesystem::is_regular_file(path, ignored);
}

// Reads the project section into a fresh project; false when the file could
// not be read to the section's end, the name read so far being kept.
bool ReadProjectName(const std::string& path, std::string& name) {
    MOXProject project;
    try {
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            return false;
        }
        TextStream TextFile(file);
        ProjectSectionReader(TextFile).Read(project);
        name = project.ProjectName();
        return true;
    } catch (const VbError& error) {
        // No project section: the file is listed without a name.
        name = project.ProjectName();
        return error.Number == ActiveParseErrors::NoText;
    } catch (...) {
        name = project.ProjectName();
        return false;
    }
}

bool Listed(const std::vector<RecentProject>& list, const std::string& path) {
    return std::any_of(list.begin(), list.end(), [&](const RecentProject& p) { return p.FullPath == path; });
}

} // namespace

std::optional<std::vector<RecentProject>> RecentProjects(SettingsStore& settings, RecentListKind kind) {
    const int length = SettingsLayout::ReadRecentFileCount(settings);
    const std::vector<std::string> paths = Globals::RecentFiles(settings);
    if (paths.empty()) {
        return std::nullopt;
    }
    std::vector<RecentProject> list;
    int counted = 0;
    for (const std::string& path : paths) {
        if (!IsRegularFile(path)) {
            continue;
        }
        std::string name;
        const bool read = ReadProjectName(path, name);
        if ((read || kind == RecentListKind::StartDialog) && !Listed(list, path)) {
            list.push_back({name, path});
        }
        // Compared after the first existing file, so a length below 1 still lists one.
        if (++counted >= length) {
            break;
        }
    }
    return list;
}
