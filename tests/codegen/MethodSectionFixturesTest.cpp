#include "Fixtures.h"
#include "GeneratorTest.h"
#include "SectionFixture.h"

#include <algorithm>
#include <filesystem>

// Every case folder under tests/fixtures/methods holds a project file
// (Project.jov), the start-up switches (switches: "debug" for /DEBUG), the
// expected method section of each class of the project, in class order
// (expected/<ClassName>.txt), and the run's warnings afterwards (warnings.txt,
// none when absent). All but the project and the switches are golden files.

namespace {

namespace fs = std::filesystem;

const fs::path FixtureRoot = FixturePath("methods");

class MethodSectionFixture : public GeneratorTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(MethodSectionFixture, EveryClassComesOutAsExpected) {
    const fs::path folder = FixtureRoot / GetParam();
    ASSERT_TRUE(OpenFixtureProject(context, project, classes, folder / "Project.jov"));
    context.Debug = FileBytes(folder / "switches").find("debug") != std::string::npos;

    std::vector<std::string> written;
    for (const auto& Class : classes) {
        const MOXOutputs section = generator.WriteClassMethods(*Class, classes);
        const fs::path expected = folder / "expected" / (Class->ClassName + ".txt");
        ExpectSectionFile(section, expected);
        written.push_back(expected.filename().string());
    }
    for (const auto& entry : fs::directory_iterator(folder / "expected")) {
        EXPECT_NE(std::find(written.begin(), written.end(), entry.path().filename().string()), written.end())
            << entry.path() << " belongs to no class of the project";
    }
    ExpectRunWarnings(generator.RunWarnings, folder / "warnings.txt");
}

INSTANTIATE_TEST_SUITE_P(Cases, MethodSectionFixture, ::testing::ValuesIn(CaseFolders(FixtureRoot)),
                         CaseName());

} // namespace
