#include "JOVClasses.h"
#include "MOXFileManagement.h"
#include "MOXProject.h"
#include "ProgramContext.h"
#include "QtSettingsStore.h"
#include "RecordingUserInterface.h"
#include "TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const fs::path SampleProject = fs::path(HALVEK_SAMPLES) / "Orders.jov";

std::string ReadBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The text with the value of a key line taken out: a save names the file it
// wrote, while the sample names none.
std::string WithoutValue(const std::string& bytes, const std::string& keyName) {
    const std::string key = "\r\n" + keyName + "\x02";
    const auto start = bytes.find(key);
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

    SampleProjectTest() { context.ErrorStream = &errors; }
};

// Set HALVEK_UPDATE_SAMPLE to write the sample back as a save writes it.
TEST_F(SampleProjectTest, TheSampleIsAsASaveWritesIt) {
    const std::string original = ReadBytes(SampleProject);
    const fs::path copy = folder.Path() / "Orders.jov";
    fs::copy_file(SampleProject, copy);
    ASSERT_TRUE(files.OpenProject(project, classes, copy.string()));
    ASSERT_TRUE(files.SaveProject(project, classes, false, false));
    const std::string saved = WithoutValue(WithoutValue(ReadBytes(copy), "FullPath"), "FileName");
    if (std::getenv("HALVEK_UPDATE_SAMPLE") != nullptr) {
        std::ofstream(SampleProject, std::ios::binary) << saved;
        return;
    }
    EXPECT_EQ(saved, original);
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
    EXPECT_TRUE(ui.Boxes.empty());
}

} // namespace
