/*
 * Tests the bundled sample project: it must match what a save writes, hold the expected class
 * tree, and generate code with no warnings or message boxes. The fixture ties a recording user
 * interface, an error stream, a settings store in a temporary folder and file management to one
 * ProgramContext.
 */
#include "CodeGeneration.h"
#include "DatabaseProduct.h"
#include "Fixtures.h"
#include "JOVClasses.h"
#include "MOXFileManagement.h"
#include "MOXProject.h"
#include "ProgramContext.h"
#include "QtSettingsStore.h"
#include "RecordingUserInterface.h"
#include "TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const fs::path SampleProject = SamplePath("Orders.jov");

// The text with the value of a key line taken out: a save names the file it
// wrote, while the sample names none.
std::string WithoutValue(const std::string& bytes, const std::string& keyName) {
    // A key line is CRLF, the key name and a separator byte, with the value running to the next
    // CRLF. For example "\r\nFileName\x02/tmp/a/Orders.jov\r\n" becomes "\r\nFileName\x02\r\n".
    const std::string key = "\r\n" + keyName + "\x02";
    const auto start = bytes.find(key);
    // A missing key leaves the text unchanged.
    if (start == std::string::npos) {
        return bytes;
    }
    const auto valueStart = start + key.size();
    return bytes.substr(0, valueStart) + bytes.substr(bytes.find("\r\n", valueStart));
}

struct SampleProjectTest : ::testing::Test {
    TempFolder folder;
    RecordingUserInterface ui;
    ProgramContext context{ui};
    std::ostringstream errors;
    QtSettingsStore settings{folder.Path() / "config"};
    MOXFileManagement files{context, settings};
    MOXProject project;
    JOVClasses classes{context};

    // Errors reported through the context go to this stream, not the console.
    SampleProjectTest() { context.ErrorStream = &errors; }
};

// The sample is a golden file: updating writes it back as a save writes it.
TEST_F(SampleProjectTest, TheSampleIsAsASaveWritesIt) {
    const fs::path copy = folder.Path() / "Orders.jov";
    // The save runs on a copy, so the sample itself is only written through ExpectGolden.
    fs::copy_file(SampleProject, copy);
    ASSERT_TRUE(files.OpenProject(project, classes, copy.string()));
    ASSERT_TRUE(files.SaveProject(project, classes, false, false));
    // Both the full path and the file name of the copy are emptied before comparing.
    ExpectGolden(WithoutValue(WithoutValue(FileBytes(copy), "FullPath"), "FileName"), SampleProject);
}

TEST_F(SampleProjectTest, TheSampleHoldsTheOrderTree) {
    ASSERT_TRUE(files.OpenProject(project, classes, SampleProject.string()));
    EXPECT_EQ(project.ProjectName(), "Orders");
    EXPECT_EQ(project.DataSource(), 2);
    ASSERT_EQ(classes.Count(), 4);
    EXPECT_EQ(classes.Item(std::string("Order"))->ParentClassName, "Customer");
    EXPECT_EQ(classes.Item(std::string("OrderDetail"))->ParentClassName, "Order");
    EXPECT_EQ(classes.Item(std::string("OrderDetail"))->TableName, "Order Details");
    EXPECT_TRUE(classes.Item(std::string("Product"))->IsDomainTable);
    // Opening the sample shows no message box.
    EXPECT_TRUE(ui.Boxes.empty());
}

// A newcomer's first generation of the sample, its SQLite database reached,
// tells of no problem.
TEST_F(SampleProjectTest, TheSampleGeneratesWithoutAMessage) {
    // Any connection string is answered as SQLite, so no real database product lookup takes place.
    context.DatabaseProductOf = [](const std::string&) { return DatabaseProduct::SQLite; };
    // The generator works on the context's project and classes, so the sample is opened into
    // those.
    context.Project = std::make_shared<MOXProject>();
    context.Classes = std::make_shared<JOVClasses>(context);
    ASSERT_TRUE(files.OpenProject(*context.Project, *context.Classes, SampleProject.string()));
    // The output folder is created before generation writes into it.
    fs::create_directory(folder.Path() / "out");
    CodeGeneration generator{context};
    generator.GenerateCode(*context.Project, *context.Classes, (folder.Path() / "out").string(),
                           FileHandlingMode::BackupAndOverwrite, false);
    EXPECT_EQ(generator.RunWarnings, "");
    EXPECT_EQ(generator.FilesLeftUnwritten, 0);
    EXPECT_TRUE(ui.Boxes.empty());
}

} // namespace
