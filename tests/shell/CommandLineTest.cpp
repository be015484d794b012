#include "CommandLine.h"

#include <gtest/gtest.h>
#include <set>

namespace {

const std::set<std::string> ExistingFiles = {"/home/ann/Orders.jov", "/work/Sales.jov"};

CommandLineReading Read(const std::vector<std::string>& arguments) {
    return ReadCommandLine(
        arguments, [](const std::filesystem::path& path) { return ExistingFiles.count(path.string()) > 0; },
        "/work");
}

struct WordCase {
    std::string Word;
    CommandWordKind Kind;
    std::string Path;
};

class CommandWordTest : public ::testing::TestWithParam<WordCase> {};

TEST_P(CommandWordTest, Classifies) {
    const CommandLineReading reading = Read({GetParam().Word});
    ASSERT_EQ(reading.Words.size(), 1u);
    EXPECT_EQ(reading.Words[0].Kind, GetParam().Kind);
    EXPECT_EQ(reading.Words[0].Path, GetParam().Path);
}

INSTANTIATE_TEST_SUITE_P(
    Words, CommandWordTest,
    ::testing::Values(
        WordCase{"/home/ann/Orders.jov", CommandWordKind::Project, "/home/ann/Orders.jov"},
        WordCase{"Sales.jov", CommandWordKind::Project, "/work/Sales.jov"},
        WordCase{"./Sales.jov", CommandWordKind::Project, "/work/Sales.jov"},
        WordCase{"Missing.jov", CommandWordKind::MissingProject, "/work/Missing.jov"},
        WordCase{"/home/ann/Orders.JOV", CommandWordKind::Folder, "/home/ann/Orders.JOV/"},
        WordCase{"/tmp/out", CommandWordKind::Folder, "/tmp/out/"},
        WordCase{"/tmp/out/", CommandWordKind::Folder, "/tmp/out/"},
        WordCase{"C:\\Output", CommandWordKind::Folder, "C:\\Output\\"},
        WordCase{"\\\\server\\share\\", CommandWordKind::Folder, "\\\\server\\share\\"},
        WordCase{"/C", CommandWordKind::Switch, ""}, WordCase{" /c ", CommandWordKind::Switch, ""},
        WordCase{"/debug", CommandWordKind::Switch, ""}, WordCase{"/Delete", CommandWordKind::Switch, ""},
        WordCase{"/NOSPLASH", CommandWordKind::Switch, ""}, WordCase{"/CX", CommandWordKind::Folder, "/CX/"},
        WordCase{"output", CommandWordKind::Invalid, ""}, WordCase{" ", CommandWordKind::Invalid, ""},
        WordCase{"\"", CommandWordKind::Invalid, ""}));

TEST(CommandLineTest, EmptyArgumentsAreNoWords) {
    EXPECT_TRUE(Read({"", ""}).Words.empty());
}

TEST(CommandLineTest, SwitchesCountOnlyAsWholeWordsAndTheCompileSwitchInExactCase) {
    const CommandLineReading lower = Read({"/home/ann/Orders.jov", "/tmp/out", "/c", " /debug", "/DELETE "});
    EXPECT_FALSE(lower.Compile);
    EXPECT_FALSE(lower.UnattendedRun);
    EXPECT_TRUE(lower.DebugMode);
    EXPECT_TRUE(lower.DeleteFirst);
    const CommandLineReading inside = Read({"/tmp/DEBUG/C/x"});
    EXPECT_FALSE(inside.DebugMode || inside.Compile || inside.NoSplash || inside.DeleteFirst);
}

TEST(CommandLineTest, AnUnattendedRunNeedsAFoundProjectAndTheCompileSwitch) {
    const CommandLineReading run = Read({"/home/ann/Orders.jov", "/tmp/out", "/C"});
    EXPECT_TRUE(run.UnattendedRun);
    EXPECT_EQ(run.OutputFolder, "/tmp/out/");
    EXPECT_FALSE(Read({"Missing.jov", "/tmp/out", "/C"}).UnattendedRun);
}

TEST(CommandLineTest, AnInvalidWordAfterTheProjectCancelsTheRunAndTheFolder) {
    const CommandLineReading after = Read({"/home/ann/Orders.jov", "/tmp/out", "out", "/C"});
    EXPECT_FALSE(after.UnattendedRun);
    EXPECT_EQ(after.OutputFolder, "");
    const CommandLineReading before = Read({"out", "/home/ann/Orders.jov", "/tmp/out", "/C"});
    EXPECT_TRUE(before.UnattendedRun);
    EXPECT_EQ(before.OutputFolder, "/tmp/out/");
}

TEST(CommandLineTest, TheLastFolderWins) {
    EXPECT_EQ(Read({"/a", "/b"}).OutputFolder, "/b/");
}

TEST(CommandLineTest, TheInvalidWordBoxNamesTheWord) {
    EXPECT_EQ(InvalidWordText("out"),
              "Invalid Auto Compile Path in command line. \r\nout is not a valid path.");
}

} // namespace
