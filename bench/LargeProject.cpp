/*
 * Generates the bench project into a folder and empties folders between runs.
 */
#include "LargeProject.h"

namespace fs = std::filesystem;

void BenchProject::Generate(const fs::path& folder, long fileHandling) {
    generator.GenerateCode(*project, *classes, folder.string(), fileHandling, false);
}

void Clear(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        // remove_all takes subfolders along with their contents.
        fs::remove_all(entry.path());
    }
}
