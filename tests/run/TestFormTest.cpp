/*
 * Checks the test form that CodeGeneration writes. AddClasses sets up a class with an event, a
 * child class, a class with no table and a plain one, so the saved variants show how each kind is
 * treated. The other tests read single lines of the output directly.
 */
#include "SectionFixture.h"
#include "WriterFixture.h"

#include <gtest/gtest.h>

namespace {

class TestFormTest : public ::testing::Test, protected WriterFixture {
protected:
    void AddClasses() {
        auto customer = AddClass("Customer", "Customers", "", "Customers");
        // The event gives the saved sections a class with a declared event to render.
        customer->MOXEvents()->Add("RecordAdded", nullptr, true, "RecordAdded");
        AddClass("Order", "Orders", "Customer", "Orders"); // a child
        AddClass("xmlAssist", "");                         // no table
        AddClass("Region", "Regions");
    }
};

TEST_F(TestFormTest, TheConnectingVariantConnectsTheWrapper) {
    AddClasses();
    ExpectSection(generator.GenerateTestForm(), "supportfiles/test-form-connecting.txt");
}

TEST_F(TestFormTest, TheServerVariantHasADisabledConnectButtonAndNoConnectHandler) {
    AddClasses();
    project->MTSEnabled = true;
    ExpectSection(generator.GenerateTestForm(), "supportfiles/test-form-server.txt");
}

// Starts with no classes and changes one setting after another without resetting, so each
// comparison also carries every earlier change. The form must stay equal to the first output
// through all of them.
TEST_F(TestFormTest, TheVariantFollowsTheRetrieveFlagAndNothingElse) {
    const auto connecting = Texts(generator.GenerateTestForm());
    project->MTSDontRetrieve = true;
    EXPECT_EQ(Texts(generator.GenerateTestForm()), connecting);
    project->MTSEnabled = true;
    EXPECT_EQ(Texts(generator.GenerateTestForm()), connecting);
    project->VBVersion = -1;
    project->ClassPrefix = "cls";
    context.Debug = true;
    EXPECT_EQ(Texts(generator.GenerateTestForm()), connecting);
}

TEST_F(TestFormTest, WithoutTestClassesOnlyTheWrapperIsDeclaredAndTheLoadHandlerIsEmpty) {
    AddClass("xmlAssist", "");
    AddClass("Order", "Orders", "Customer");
    const auto lines = Texts(generator.GenerateTestForm());
    const auto at = std::find(lines.begin(), lines.end(), "Option Explicit");
    ASSERT_NE(at, lines.end());
    // These are the four lines right after "Option Explicit": the wrapper declaration, a blank
    // line and an empty Form_Load. The table-less class and the child class add nothing.
    EXPECT_EQ(std::vector<std::string>(at + 1, at + 5),
              (std::vector<std::string>{"Private SalesWrapper As New SalesWrapper", "",
                                        "Private Sub Form_Load", "End Sub"}));
}

TEST_F(TestFormTest, TheCaptionQuotesTheProjectName) {
    project->VBProjectName = "A \"B\"";
    // The doubled quotes show that quotes in the project name are escaped inside the caption.
    EXPECT_TRUE(HasLine(generator.GenerateTestForm(), "   Caption         =   \"Test A \"\"B\"\"\""));
}

} // namespace
