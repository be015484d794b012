/*
 * Tests the Globals.Bas text the generator builds from the project's switches and the debug flag.
 * Each test sets switches on the fixture's project or context, then either compares the whole
 * output with a support file through ExpectSection or checks single lines with Has and Lines. Both
 * helpers generate afresh on every call, so a switch changed between two calls shows in the
 * second.
 */
#include "SectionFixture.h"
#include "WriterFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class GlobalsBasFileTest : public ::testing::Test, protected WriterFixture {
protected:
    std::vector<std::string> Lines() { return Texts(generator.GenerateGlobalsBasFile()); }
    bool Has(const std::string& text) { return HasLine(generator.GenerateGlobalsBasFile(), text); }
};

TEST_F(GlobalsBasFileTest, ADirectVersion6ProjectGetsTheConnectionAndTheAdoErrorBlock) {
    project->ModulePrefix = "bas";
    ExpectSection(generator.GenerateGlobalsBasFile(), "supportfiles/globals-direct-v6.txt");
}

// All switches on together, so one support file checks how every conditional block sits beside the
// others.
TEST_F(GlobalsBasFileTest, EveryConditionAtOnce) {
    project->MTSEnabled = true;
    project->MTSDontRetrieve = true;
    project->LogTransactions = true;
    project->MakeWebCompatible = true;
    project->WriteErrorsToApplicationLog = true;
    project->VBVersion = 1;
    context.Debug = true;
    ExpectSection(generator.GenerateGlobalsBasFile(), "supportfiles/globals-all-conditions-v5.txt");
}

TEST_F(GlobalsBasFileTest, AComponentServicesProjectThatRetrievesThroughTheExecutorHasNoAdoConnection) {
    project->MTSEnabled = true;
    project->LogTransactions = true;
    EXPECT_FALSE(Has("Public adoCon As New ADODB.Connection"));
    EXPECT_FALSE(Has("    Dim adoErr As ADODB.Error"));
    EXPECT_FALSE(Has("    If adoCon.Errors.Count > 0 Then"));
    EXPECT_TRUE(Has("Public ComponentServices as New CSProcess"));
    EXPECT_TRUE(Has("Public gCurrentUser as String"));
}

// LogTransactions without MTSEnabled adds neither logging declaration and keeps the plain ADO
// connection.
TEST_F(GlobalsBasFileTest, TransactionLoggingNeedsComponentServices) {
    project->LogTransactions = true;
    EXPECT_FALSE(Has("Public gLogToDatabase as String"));
    EXPECT_FALSE(Has("Public xmlAssist as New XMLAssist"));
    EXPECT_TRUE(Has("Public adoCon As New ADODB.Connection"));
}

TEST_F(GlobalsBasFileTest, TheApplicationLogAndWebCompatibilityChooseTheReportingLines) {
    struct Case {
        bool web;
        bool log;
        bool tmpString;
        const char* logLine;
    };
    // Each row is web, log, whether tmpString is declared, and the one expected LogEvent line. Web
    // alone declares tmpString but logs nothing; log alone logs anErrorMessage; both log through
    // tmpString; neither does neither.
    for (const Case& c : {Case{true, false, true, nullptr},
                          Case{false, true, false, "    App.LogEvent anErrorMessage, anEventType"},
                          Case{true, true, true, "    App.LogEvent tmpString, anEventType"},
                          Case{false, false, false, nullptr}}) {
        project->MakeWebCompatible = c.web;
        project->WriteErrorsToApplicationLog = c.log;
        const auto lines = Lines();
        // Counting every line that mentions App.LogEvent proves a logging case has exactly one
        // such line, not just the expected one.
        const auto logLines = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("App.LogEvent") != l.npos;
        });
        EXPECT_EQ(logLines, c.logLine ? 1 : 0) << c.web << c.log;
        if (c.logLine) {
            EXPECT_TRUE(Has(c.logLine));
        }
        EXPECT_EQ(Has("    Dim tmpString as String"), c.tmpString);
        EXPECT_EQ(Has("        MsgBox anErrorMessage, vbCritical"), !c.web);
    }
}

TEST_F(GlobalsBasFileTest, DebugAddsTheTwoTimingDeclarationsRightAfterTheLastErrorMessage) {
    const auto plain = Lines();
    context.Debug = true;
    auto timed = Lines();
    const auto at = std::find(timed.begin(), timed.end(), "Public gLastErrorMessage as String");
    ASSERT_NE(at, timed.end());
    EXPECT_EQ(*(at + 1), "Public StartTime as Single");
    EXPECT_EQ(*(at + 2), "Public EndTime as Single");
    // Erasing the two added lines must give back the plain output, so Debug changes nothing else.
    timed.erase(at + 1, at + 3);
    EXPECT_EQ(timed, plain);
}

TEST_F(GlobalsBasFileTest, OnlyVersion5OutputHasItsOwnReplace) {
    const char* signature =
        "Public Function Replace(Expression as String, Find as String, ReplaceWith as String) as String";
    // With MakeWebCompatible already on, only the VBVersion change can make the signature appear.
    project->MakeWebCompatible = true;
    EXPECT_FALSE(Has(signature));
    project->VBVersion = -1;
    EXPECT_TRUE(Has(signature));
}

} // namespace
