/*
 * Checks the test project file and the project group that CodeGeneration writes. The helper adds a
 * method marked as a stored procedure to a class, either bound to an SP object or not. The tests
 * then look at the ADO reference line, the quoted names and the line counts, in version 6 and,
 * after VBVersion is set to -1, in version 5.
 */
#include "SectionFixture.h"
#include "SupportFileText.h"
#include "WriterFixture.h"

#include <gtest/gtest.h>

namespace {

class TestProjectTest : public ::testing::Test, protected WriterFixture {
protected:
    void AddStoredProcedureMethod(JOVClass& Class, const std::string& name, bool bound) {
        auto method = Class.MOXMethods()->Add(name, false, nullptr, "", "Public", false, name);
        method->MethodIsSP = true;
        if (bound) {
            // Only a method with a StoredProcedure object set counts as bound; the MethodIsSP flag
            // alone does not bring in the reference.
            method->StoredProcedure = std::make_shared<SP>();
        }
    }
};

TEST_F(TestProjectTest, ANewProjectWithoutClassesHas34LinesInVersion6And33InVersion5) {
    ExpectSection(generator.GenerateTestProjectFile(), "supportfiles/test-project-v6.txt");
    EXPECT_EQ(generator.GenerateTestProjectFile().Count(), 34);
    project->VBVersion = -1;
    const auto lines = Texts(generator.GenerateTestProjectFile());
    EXPECT_EQ(lines.size(), 33u);
    // The version 5 output has one line fewer, and no "Retained=0" line.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Retained=0"), 0);
}

TEST_F(TestProjectTest, TheAdoReferenceFollowsTheRetrieveFlagAloneOrABoundStoredProcedure) {
    auto customer = AddClass("Customer");
    auto order = AddClass("Order");
    AddStoredProcedureMethod(*customer, "Unbound", false);
    EXPECT_FALSE(HasLine(generator.GenerateTestProjectFile(), AdoReference));

    project->MTSDontRetrieve = true; // without Component Services
    EXPECT_TRUE(HasLine(generator.GenerateTestProjectFile(), AdoReference));

    project->MTSDontRetrieve = false;
    AddStoredProcedureMethod(*customer, "Totals", true);
    AddStoredProcedureMethod(*order, "Shipped", true);
    const auto lines = Texts(generator.GenerateTestProjectFile());
    // Two bound methods in two classes still give a single reference, at index 3, just before the
    // reference to the main project.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), AdoReference), 1);
    EXPECT_EQ(lines[3], AdoReference);
    EXPECT_EQ(lines[4], "Reference=*\\ASalesData.vbp");
}

TEST_F(TestProjectTest, TheProjectNameIsQuotedSoItReadsBack) {
    project->VBProjectName = "My\"Data`";
    EXPECT_TRUE(HasLine(generator.GenerateTestProjectFile(), "Name=\"TestMy\"\"Data`\""));
    // Only the Name line doubles the quote; the file reference keeps the name as it is.
    EXPECT_TRUE(HasLine(generator.GenerateTestProjectFile(), "Reference=*\\AMy\"Data`.vbp"));
}

TEST_F(TestProjectTest, TheGroupOpensBothProjectsWithTheTestProjectFirstToStart) {
    ExpectSection(generator.GenerateTestProjectGroup(), "supportfiles/test-project-group.txt");
    project->VBVersion = -1;
    // Both versions are compared against the same saved section, so the group does not depend on
    // the version.
    ExpectSection(generator.GenerateTestProjectGroup(), "supportfiles/test-project-group.txt");
}

} // namespace
