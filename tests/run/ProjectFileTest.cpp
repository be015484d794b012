/*
 * Checks the project file that CodeGeneration writes for the fixture's classes. The fixture names
 * the project, sets the class and module prefixes, then adds three classes, one of them a child of
 * another. Each test either compares the whole output with a saved section or picks single lines
 * out of it.
 */
#include "SectionFixture.h"
#include "WriterFixture.h"

#include <gtest/gtest.h>

namespace {

class ProjectFileTest : public ::testing::Test, protected WriterFixture {
protected:
    ProjectFileTest() {
        project->SetProjectName("Sales");
        project->VBProjectDescription = "Sales data";
        project->ClassPrefix = "cls";
        project->ModulePrefix = "bas";
        AddClass("Customer", "Customers", "", "Customers");
        AddClass("Region", "Regions");
        AddClass("Order", "Orders", "Customer", "Orders");
    }

    // Regenerates on every call, so a test can change the project first and then read the lines of
    // the new output.
    std::vector<std::string> Lines() { return Texts(generator.GenerateProjectFile(*classes)); }
};

TEST_F(ProjectFileTest, ADirectVersion6Project) {
    ExpectSection(generator.GenerateProjectFile(*classes), "supportfiles/project-file-direct-v6.txt");
}

TEST_F(ProjectFileTest, AComponentServicesVersion5ProjectReferencesTheXmlLibraryAndTheExecutor) {
    project->MTSEnabled = true;
    project->VBVersion = -1;
    ExpectSection(generator.GenerateProjectFile(*classes), "supportfiles/project-file-services-v5.txt");
    const auto lines = Lines();
    // The trade mark sign is the single byte of the generated files' code page.
    const std::string title = "#Corvellan\x99 Merivane";
    // Compares only the tail of the fifth line, so whatever comes before the title on that line
    // does not matter.
    EXPECT_EQ(lines[4].substr(lines[4].size() - title.size()), title);
}

TEST_F(ProjectFileTest, ValuesBetweenQuotesReadBackAsTheValue) {
    project->SetProjectName("The \"Best\" `Sales`");
    project->VBProjectName = "Sales\"";
    project->VBProjectDescription = "";
    const auto lines = Lines();
    // A quote inside a value is doubled and the whole value is wrapped in quotes, while backquotes
    // pass through unchanged.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Title=\"The \"\"Best\"\" `Sales`\""), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Name=\"Sales\"\"\""), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Description=\"\""), lines.end());
}

TEST_F(ProjectFileTest, WithoutClassesTheModuleAndWrapperStillStand) {
    classes->Clear();
    const auto lines = Lines();
    EXPECT_EQ(lines[3], "Module=Globals; basGlobals.bas");
    EXPECT_EQ(lines[4], "Class=SalesWrapper; clsSalesWrapper.cls");
    EXPECT_EQ(lines[5], "Startup=\"(None)\"");
}

} // namespace
