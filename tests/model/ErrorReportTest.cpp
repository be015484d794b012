/*
 * Checks that Globals::ShowError builds one report from the class name, the routine and either a
 * message or the error being handled. The report lists and then clears any provider errors, and
 * its icon follows the severity. Every call resets the mouse pointer. The report goes to a box, or
 * to the error stream when the run is unattended. While the splash form is loaded it is lowered
 * from the top-most layer for the report. Failures inside the report are swallowed. The last two
 * tests check how ErrorInfo::Current numbers standard library and file errors.
 */
#include "FileErrors.h"
#include "Globals.h"
#include "RecordingUserInterface.h"
#include "VbError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Holds provider errors in a plain list, so a test can seed errors and then see whether ShowError
// cleared them.
class FakeConnectionErrors : public ConnectionErrors {
public:
    std::vector<ProviderError> Errors() const override { return List; }
    void ClearErrors() override { List.clear(); }
    std::vector<ProviderError> List;
};

class ErrorReportTest : public testing::Test {
protected:
    // ui is declared before context, so it already exists when context is built from it. errors
    // and connection are built later, but only their addresses are stored here, and those are
    // already fixed.
    ErrorReportTest() : context(ui) {
        context.ErrorStream = &errors;
        context.DataSourceErrors = &connection;
    }

    RecordingUserInterface ui;
    ProgramContext context;
    FakeConnectionErrors connection;
    std::ostringstream errors;
};

// Severity Error gives the Critical icon and an empty title; the class, routine and message lines
// are joined with "\r\n", and the pointer is reset to Default once.
TEST_F(ErrorReportTest, ClassNameAndMessage) {
    Globals::ShowError(context, "MOXFileManagement", "OpenProject", Severity::Error, "Bad file.");
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text, "Class Name: MOXFileManagement\r\nRoutine: OpenProject\r\nBad file.");
    EXPECT_EQ(ui.Boxes[0].Title, "");
    EXPECT_EQ(ui.Boxes[0].Icon, MsgIcon::Critical);
    EXPECT_EQ(ui.Pointers, std::vector<MousePointer>{MousePointer::Default});
}

// With no message given, the report describes the exception being handled: its number, description
// and source. Fields it has no value for show as empty or 0.
TEST_F(ErrorReportTest, CurrentErrorIsTakenFromTheCatchBlock) {
    try {
        throw VbError(1001, "No text to parse.", "ActiveParse");
    } catch (...) {
        Globals::ShowError(context, "", "Parse", Severity::Warning);
    }
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text, "Last Error Number: 1001.\r\nError Description: No text to parse.\r\n"
                                "Error Source: ActiveParse\r\nLast DLL Error: 0\r\nError Help File: \r\n"
                                "Error Help Context: 0\r\n");
    EXPECT_EQ(ui.Boxes[0].Icon, MsgIcon::Exclamation);
}

// The message is followed by three line breaks and a header. Each provider error then takes five
// lines, in list order, and the list is empty afterwards.
TEST_F(ErrorReportTest, ProviderErrorsAreListedInOrderThenCleared) {
    connection.List = {{-2147467259, "Login failed", 18456, "Microsoft OLE DB Provider", "28000"},
                       {3, "Second", -7, "Driver", "HY000"}};
    Globals::ShowError(context, "", "", Severity::Information, "Message");
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text, "Message\r\n\r\n\r\nADO Errors Follow:\r\n"
                                "-------------------------------------------\r\n"
                                "ADO Error #:-2147467259\r\nADO Description: Login failed\r\n"
                                "ADO Native Error #:18456\r\nADO Source: Microsoft OLE DB Provider\r\n"
                                "ADO SQL State: 28000\r\n"
                                "ADO Error #:3\r\nADO Description: Second\r\nADO Native Error #:-7\r\n"
                                "ADO Source: Driver\r\nADO SQL State: HY000\r\n");
    EXPECT_EQ(ui.Boxes[0].Icon, MsgIcon::Information);
    EXPECT_TRUE(connection.List.empty());
}

// Severities 0 and 3 produce neither a box nor stream output, yet each of the two calls still
// clears the provider list and resets the pointer, which gives two pointer entries.
TEST_F(ErrorReportTest, OtherSeveritiesShowNothingButStillClearAndResetThePointer) {
    for (int severity : {0, 3}) {
        connection.List = {{1, "x", 0, "", ""}};
        Globals::ShowError(context, "C", "R", severity, "m");
        EXPECT_TRUE(connection.List.empty());
    }
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_EQ(ui.Pointers.size(), 2u);
    EXPECT_TRUE(errors.str().empty());
}

// When the run is unattended the same text goes to ErrorStream instead of a box, and the provider
// list is still cleared.
TEST_F(ErrorReportTest, UnattendedRunWritesToStandardErrorInsteadOfABox) {
    context.Unattended = true;
    connection.List = {{1, "x", 0, "", ""}};
    Globals::ShowError(context, "frmGenCode", "Generate", Severity::Error, "Failed.");
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_NE(errors.str().find("Class Name: frmGenCode\r\nRoutine: Generate\r\nFailed."), std::string::npos);
    EXPECT_TRUE(connection.List.empty());
}

// Without a loaded splash form nothing touches the top-most layer. With one, the splash window is
// first taken off the layer and then put back, in that order.
TEST_F(ErrorReportTest, SplashLeavesTheTopMostLayerOnlyWhileLoaded) {
    Globals::ShowError(context, "", "", Severity::Error, "m");
    EXPECT_TRUE(ui.TopMostCalls.empty());

    int splash = 0;
    context.Forms.frmSplash = true;
    context.SplashWindow = &splash;
    Globals::ShowError(context, "", "", Severity::Error, "m");
    ASSERT_EQ(ui.TopMostCalls.size(), 2u);
    EXPECT_EQ(ui.TopMostCalls[0].Window, &splash);
    EXPECT_FALSE(ui.TopMostCalls[0].TopMost);
    EXPECT_TRUE(ui.TopMostCalls[1].TopMost);
}

// Both a provider list that throws when read and a box that throws are absorbed, and the pointer
// is still reset exactly once.
TEST_F(ErrorReportTest, FailingBoxAndConnectionAreSwallowed) {
    class ThrowingErrors : public ConnectionErrors {
        std::vector<ProviderError> Errors() const override { throw std::runtime_error("gone"); }
        void ClearErrors() override {}
    } broken;
    class ThrowingUserInterface : public RecordingUserInterface {
        MsgResult MessageBox(const MessageBoxRequest&) override { throw std::runtime_error("no display"); }
    } throwingUi;
    ProgramContext failing(throwingUi);
    failing.DataSourceErrors = &broken;
    EXPECT_NO_THROW(Globals::ShowError(failing, "C", "R", Severity::Error, "m"));
    EXPECT_EQ(throwingUi.Pointers.size(), 1u);
}

// Errors that are no VbError carry the numbers the language gives them, and
// the system's error code where the failing call set one.
TEST_F(ErrorReportTest, FileSystemAndMemoryErrorsAreNumberedAsTheLanguageNumbersThem) {
    // One exception source, with the number, description prefix and system error code that
    // ErrorInfo::Current must report for it.
    struct Case {
        std::function<void()> raise;
        long number;
        std::string description;
        long lastDllError;
    };
    // The folder does not exist, so file_size throws a filesystem error carrying ENOENT; the file
    // name holds the UTF-8 bytes for é.
    const fs::path missing = "/no/such/folder/Proj\xC3\xA9.jov";
    // Numbers by cause: a missing file is 53, out of memory is 7, EACCES is 70, EIO is 57, ENOSPC
    // is 61, EFBIG is 75 and a logic_error is 51. Only the EACCES and EFBIG descriptions add the
    // system text in brackets.
    for (const Case& c : {Case{[&] { static_cast<void>(fs::file_size(missing)); }, 53,
                               "File not found: filesystem error: ", ENOENT},
                          Case{[] { throw std::bad_alloc(); }, 7, "Out of memory", 0},
                          Case{[] { throw FileErrors::FromErrno(EACCES, "cannot write x"); }, 70,
                               "Permission denied: cannot write x (Permission denied)", EACCES},
                          Case{[] { throw FileErrors::FromErrno(EIO, "cannot write x"); }, 57,
                               "Device I/O error: cannot write x", EIO},
                          Case{[] { throw FileErrors::FromErrno(ENOSPC, "cannot write x"); }, 61,
                               "Disk full: cannot write x", ENOSPC},
                          Case{[] { throw FileErrors::FromErrno(EFBIG, "cannot write x"); }, 75,
                               "Path/File access error: cannot write x (File too large)", EFBIG},
                          Case{[] { throw std::logic_error("broken"); }, 51, "Internal error: broken", 0}}) {
        ErrorInfo error;
        try {
            c.raise();
        } catch (...) {
            error = ErrorInfo::Current();
        }
        EXPECT_EQ(error.Number, c.number) << c.description;
        // An rfind starting at position 0 makes this a prefix check, since the filesystem's own
        // text after "filesystem error: " may vary.
        EXPECT_EQ(error.Description.rfind(c.description, 0), 0u) << error.Description;
        EXPECT_EQ(error.LastDllError, c.lastDllError) << c.description;
    }
}

// A path in an error is model text once it reaches the report.
TEST_F(ErrorReportTest, ThePathInAFileSystemErrorBecomesModelText) {
    // The UTF-8 pair for é in the path must reach the box as the single byte E9, and the ENOENT
    // code must appear as the last DLL error.
    try {
        static_cast<void>(fs::file_size("/no/such/folder/Proj\xC3\xA9.jov"));
    } catch (...) {
        Globals::ShowError(context, "", "Open", Severity::Error);
    }
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_NE(ui.Boxes[0].Text.find("Proj\xE9.jov"), std::string::npos) << ui.Boxes[0].Text;
    EXPECT_NE(ui.Boxes[0].Text.find("Last DLL Error: " + std::to_string(ENOENT)), std::string::npos);
}

} // namespace
