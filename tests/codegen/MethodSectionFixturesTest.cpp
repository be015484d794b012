#include "GeneratorTest.h"
#include "MOXFileManagement.h"
#include "QtSettingsStore.h"
#include "SectionFixture.h"
#include "TempFolder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

// Every case folder under tests/fixtures/methods holds a project file
// (Project.jov), the start-up switches (switches: "debug" for /DEBUG), the
// expected method section of each class of the project, in class order
// (expected/<ClassName>.txt), and the run's warnings afterwards (warnings.txt,
// none when absent). With HALVEK_UPDATE_METHOD_FIXTURES set the test writes
// what it generates into the expected files instead of comparing.

namespace {

namespace fs = std::filesystem;

const fs::path FixtureRoot = HALVEK_METHOD_FIXTURES;

std::vector<std::string> CaseNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(FixtureRoot)) {
        if (entry.is_directory()) {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool Updating() {
    return std::getenv("HALVEK_UPDATE_METHOD_FIXTURES") != nullptr;
}

class MethodSectionFixture : public GeneratorTest, public ::testing::WithParamInterface<std::string> {
protected:
    // Reads the case's project file into the open project.
    void OpenCaseProject(const fs::path& folder) {
        TempFolder temp;
        QtSettingsStore settings{temp.Path() / "config"};
        MOXFileManagement files{context, settings};
        ASSERT_TRUE(files.OpenProject(project, classes, (folder / "Project.jov").string()));
    }

    static std::string ReadOptional(const fs::path& path) {
        return fs::exists(path) ? ReadFixtureFile(path.string()) : std::string();
    }
};

TEST_P(MethodSectionFixture, EveryClassComesOutAsExpected) {
    const fs::path folder = FixtureRoot / GetParam();
    ASSERT_NO_FATAL_FAILURE(OpenCaseProject(folder));
    context.Debug = ReadOptional(folder / "switches").find("debug") != std::string::npos;

    if (Updating()) {
        fs::create_directories(folder / "expected");
    }
    std::vector<std::string> written;
    for (const auto& Class : classes) {
        const MOXOutputs section = generator.WriteClassMethods(*Class, classes);
        const fs::path expected = folder / "expected" / (Class->ClassName + ".txt");
        if (Updating()) {
            std::ofstream(expected, std::ios::binary) << RenderLines(section);
        } else {
            ExpectSectionFile(section, expected.string());
        }
        written.push_back(expected.filename().string());
    }
    for (const auto& entry : fs::directory_iterator(folder / "expected")) {
        EXPECT_NE(std::find(written.begin(), written.end(), entry.path().filename().string()), written.end())
            << entry.path() << " belongs to no class of the project";
    }
    if (Updating()) {
        if (!generator.RunWarnings.empty()) {
            std::ofstream(folder / "warnings.txt", std::ios::binary) << generator.RunWarnings << "\n";
        }
        return;
    }
    const std::string warnings = ReadOptional(folder / "warnings.txt");
    EXPECT_EQ(generator.RunWarnings, warnings.empty() ? "" : warnings.substr(0, warnings.size() - 1));
}

INSTANTIATE_TEST_SUITE_P(Cases, MethodSectionFixture, ::testing::ValuesIn(CaseNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
