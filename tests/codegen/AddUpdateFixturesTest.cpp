#include "AddUpdateTest.h"
#include "Fixtures.h"
#include "SectionFixture.h"

#include <algorithm>
#include <filesystem>

// Every case folder under tests/fixtures/addupdate holds a project file
// (Project.jov), the start-up switches (switches: "debug" for /DEBUG), for
// each class of the project that has Add or Update the two methods as the
// section holds them (expected/<ClassName>.txt), and the run's warnings
// afterwards (warnings.txt, none when absent). All but the project and the
// switches are golden files.

namespace {

namespace fs = std::filesystem;

const fs::path CaseRoot = FixturePath("addupdate");

class AddUpdateFixture : public AddUpdateTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(AddUpdateFixture, AddAndUpdateComeOutAsExpected) {
    const fs::path folder = CaseRoot / GetParam();
    ASSERT_TRUE(OpenFixtureProject(context, project, classes, folder / "Project.jov"));
    context.Debug = FileBytes(folder / "switches").find("debug") != std::string::npos;

    fs::create_directories(folder / "expected");
    std::vector<std::string> written;
    for (const auto& Class : classes) {
        const MOXOutputs lines = AddAndUpdate(*Class);
        if (lines.Count() > 0) {
            written.push_back(Class->ClassName + ".txt");
            ExpectSectionFile(lines, folder / "expected" / written.back());
        }
    }
    for (const auto& entry : fs::directory_iterator(folder / "expected")) {
        EXPECT_NE(std::find(written.begin(), written.end(), entry.path().filename().string()), written.end())
            << entry.path() << " belongs to no class of the project";
    }
    EXPECT_TRUE(ui.Boxes.empty());
    ExpectRunWarnings(generator.RunWarnings, folder / "warnings.txt");
}

INSTANTIATE_TEST_SUITE_P(Cases, AddUpdateFixture, ::testing::ValuesIn(CaseFolders(CaseRoot)), CaseName());

} // namespace
