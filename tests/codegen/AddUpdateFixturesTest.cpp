#include "AddUpdateTest.h"
#include "SectionFixture.h"

#include <algorithm>
#include <filesystem>

// Every case folder under tests/fixtures/addupdate holds a project file
// (Project.jov), the start-up switches (switches: "debug" for /DEBUG), for
// each class of the project that has Add or Update the two methods as the
// section holds them (expected/<ClassName>.txt), and the run's warnings
// afterwards (warnings.txt, none when absent). With
// HALVEK_UPDATE_METHOD_FIXTURES set the test writes what it generates into
// the expected files instead of comparing.

namespace {

namespace fs = std::filesystem;

const fs::path CaseRoot = HALVEK_ADDUPDATE_FIXTURES;

class AddUpdateFixture : public AddUpdateTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(AddUpdateFixture, AddAndUpdateComeOutAsExpected) {
    const fs::path folder = CaseRoot / GetParam();
    ASSERT_TRUE(OpenFixtureProject(context, project, classes, (folder / "Project.jov").string()));
    const fs::path switches = folder / "switches";
    context.Debug =
        fs::exists(switches) && ReadFixtureFile(switches.string()).find("debug") != std::string::npos;

    fs::create_directories(folder / "expected");
    std::vector<std::string> written;
    for (const auto& Class : classes) {
        const MOXOutputs lines = AddAndUpdate(*Class);
        if (lines.Count() > 0) {
            written.push_back(Class->ClassName + ".txt");
            CheckSectionFile(lines, (folder / "expected" / written.back()).string());
        }
    }
    for (const auto& entry : fs::directory_iterator(folder / "expected")) {
        EXPECT_NE(std::find(written.begin(), written.end(), entry.path().filename().string()), written.end())
            << entry.path() << " belongs to no class of the project";
    }
    EXPECT_TRUE(ui.Boxes.empty());
    CheckRunWarnings(generator.RunWarnings, (folder / "warnings.txt").string());
}

INSTANTIATE_TEST_SUITE_P(Cases, AddUpdateFixture, ::testing::ValuesIn(FixtureCaseNames(CaseRoot.string())),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return FixtureTestName(info.param);
                         });

} // namespace
