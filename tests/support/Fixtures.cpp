/*
 * Finds fixture and sample files from roots fixed when the tests are built, reads files as raw
 * bytes, and checks output against golden files. Each golden check asks UpdatingGolden first: when
 * it is set, the check writes the current text into the golden file instead of comparing.
 * CaseFolders and CaseTestName together turn a fixture folder's subfolders into the parameters and
 * names of a parameterised test.
 */
#include "Fixtures.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

fs::path FixturePath(const fs::path& relative) {
    return fs::path(HALVEK_FIXTURE_ROOT) / relative;
}

fs::path SamplePath(const fs::path& relative) {
    return fs::path(HALVEK_SAMPLE_ROOT) / relative;
}

std::string FileBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

std::string FixtureBytes(const fs::path& path) {
    if (!fs::is_regular_file(path)) {
        ADD_FAILURE() << "missing fixture " << path;
        return {};
    }
    return FileBytes(path);
}

// Any value other than unset, empty or "0" counts as set, so "1", "yes" and "true" all update the
// golden files.
bool UpdatingGolden() {
    const char* value = std::getenv("HALVEK_UPDATE_GOLDEN");
    return value != nullptr && std::string(value) != "" && std::string(value) != "0";
}

namespace {

// Creates the missing parent folders first, so that a golden file for a new case can be written
// into a folder that does not exist yet.
void WriteGolden(const fs::path& golden, const std::string& bytes) {
    fs::create_directories(golden.parent_path());
    std::ofstream(golden, std::ios::binary) << bytes;
}

} // namespace

void ExpectGolden(const std::string& actual, const fs::path& golden) {
    if (UpdatingGolden()) {
        WriteGolden(golden, actual);
        return;
    }
    EXPECT_EQ(actual, FixtureBytes(golden)) << "golden file " << golden;
}

void ExpectOptionalGolden(const std::string& actual, const fs::path& golden) {
    if (UpdatingGolden()) {
        // The old file is removed first, so that empty text leaves no golden file behind rather
        // than an empty one.
        fs::remove(golden);
        if (!actual.empty()) {
            WriteGolden(golden, actual);
        }
        return;
    }
    EXPECT_EQ(actual, fs::exists(golden) ? FileBytes(golden) : std::string()) << "golden file " << golden;
}

std::vector<std::string> CaseFolders(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.is_directory()) {
            names.push_back(entry.path().filename().string());
        }
    }
    // Sorting gives the cases a fixed order, since a directory listing comes in no set order.
    std::ranges::sort(names);
    return names;
}

std::string CaseTestName(const std::string& caseName) {
    std::string name = caseName;
    // The character goes through unsigned char because isalnum must not be given a negative value;
    // for example "a-b.c" becomes "a_b_c".
    std::ranges::replace_if(
        name, [](unsigned char c) { return std::isalnum(c) == 0; }, '_');
    return name;
}
