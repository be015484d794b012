#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// The tests' fixture files (tests/fixtures) and the sample projects
// (samples/), found from any test program, and the golden files among the
// fixtures. With HALVEK_UPDATE_GOLDEN=1 in the environment the golden checks
// write what the code gives now into the golden files instead of comparing,
// so a change of output reads as a diff of the fixtures.

// The fixture folder, or a file or folder under it.
std::filesystem::path FixturePath(const std::filesystem::path& relative = {});
// The samples folder, or a file under it.
std::filesystem::path SamplePath(const std::filesystem::path& relative = {});

// A file's bytes as they stand; a file that cannot be read reads as empty.
std::string FileBytes(const std::filesystem::path& path);
// A fixture file's bytes; a missing file fails the test and reads as empty.
std::string FixtureBytes(const std::filesystem::path& path);

// Whether the golden files are being written rather than compared.
bool UpdatingGolden();
// Expects the text to be the golden file's bytes, or writes them into it.
void ExpectGolden(const std::string& actual, const std::filesystem::path& golden);
// The same for a golden file that is absent where the text is empty.
void ExpectOptionalGolden(const std::string& actual, const std::filesystem::path& golden);

// The case folders directly under a fixture folder, by name in name order.
std::vector<std::string> CaseFolders(const std::filesystem::path& folder);

// A test name for a case: its name with every character that a test name
// may not hold ("-", "/", ".") made "_".
std::string CaseTestName(const std::string& caseName);

// The name generator of a parameterised test over case names.
struct CaseName {
    std::string operator()(const testing::TestParamInfo<std::string>& info) const {
        return CaseTestName(info.param);
    }
};
