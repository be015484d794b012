/*
 * Tests ReadCommandLine's sorting of argument words into project, missing project, folder, switch
 * and invalid, and the run settings it derives from them. Also tests ProjectFileKind against real
 * files and the text of the invalid-word message. Read supplies a lookup that only recognises a
 * fixed set of paths, and uses "/work" as the base folder. This lets relative words be resolved
 * and classified without touching the disk; only the ProjectFileKind test creates files.
 */
#include "CommandLine.h"
#include "TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>

namespace {

// The only paths the injected lookup reports as existing projects.
const std::set<std::string> ExistingFiles = {"/home/ann/Orders.jov", "/work/Sales.jov"};

CommandLineReading Read(const std::vector<std::string>& arguments) {
    return ReadCommandLine(
        arguments,
        [](const std::filesystem::path& path) {
            // Matches the whole path string exactly. Any other path, including a case variant, is
            // reported as a missing project.
            return ExistingFiles.count(path.string()) > 0 ? CommandWordKind::Project
                                                          : CommandWordKind::MissingProject;
        },
        "/work");
}

// Path is the resolved path that is expected, and it is empty for switches and invalid words.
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

// Relative words resolve against /work, and "./" is dropped. A ".JOV" word is not taken as a
// project and becomes a folder. Folders gain a trailing separator in their own style ("C:\\Output"
// gets a backslash), and one already there is kept. Spaces around a switch are ignored and its
// case does not matter for classifying, but "/CX" is no switch and so becomes a folder. A bare
// relative word, a blank and a lone quote are invalid.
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

// A project word's path as the start looks it up: the files a save left
// beside a project, there or missing, make it more than a file or missing,
// and so does a special file.
TEST(CommandLineTest, AProjectPathIsAFileASavesLeftOversOrNoDataFile) {
    namespace fs = std::filesystem;
    const TempFolder temp;
    const auto file = [&](const std::string& name) { std::ofstream(temp.Path() / name) << "x"; };
    file("Orders.jov");
    // The link target is relative, so it resolves inside the temp folder; a link to a project
    // counts as a project.
    fs::create_symlink("Orders.jov", temp.Path() / "Link.jov");
    fs::create_directory(temp.Path() / "Folder.jov");
    // A named pipe gives NotAFile. ASSERT stops the test if it cannot be made, since that case
    // would then mean nothing.
    ASSERT_EQ(mkfifo((temp.Path() / "Pipe.jov").c_str(), 0600), 0);
    // Leftover files, matched with the cases below: Saved has a .bak and a temp copy of its .jov
    // but no project; Backup has only a .bak; Saving has only a temp .jov; Left has its .jov plus
    // a temp .bak.
    file("Saved.bak");
    file(".Saved.jov.0A1B2.tmp");
    file("Backup.bak");
    file(".Saving.jov.0A1B2.tmp");
    file("Left.jov");
    file(".Left.bak.0A1B2.tmp");
    // A directory with a project name counts as missing. A lone .bak also counts as missing. Any
    // temp file from a save gives UnendedSave, even when the project file itself exists.
    const std::vector<std::pair<std::string, CommandWordKind>> cases{
        {"Orders.jov", CommandWordKind::Project},        {"Link.jov", CommandWordKind::Project},
        {"Folder.jov", CommandWordKind::MissingProject}, {"Pipe.jov", CommandWordKind::NotAFile},
        {"Saved.jov", CommandWordKind::UnendedSave},     {"Backup.jov", CommandWordKind::MissingProject},
        {"Saving.jov", CommandWordKind::UnendedSave},    {"Gone.jov", CommandWordKind::MissingProject},
        {"Left.jov", CommandWordKind::UnendedSave}};
    for (const auto& [name, kind] : cases) {
        EXPECT_EQ(ProjectFileKind(temp.Path() / name), kind) << name;
    }
}

TEST(CommandLineTest, EmptyArgumentsAreNoWords) {
    // Empty arguments are dropped, not reported as invalid words.
    EXPECT_TRUE(Read({"", ""}).Words.empty());
}

TEST(CommandLineTest, SwitchesCountOnlyAsWholeWordsAndTheCompileSwitchInExactCase) {
    // "/c" in lower case is still a switch but does not ask for a compile, so there is no
    // unattended run. "/debug" and "/DELETE" with surrounding spaces still count.
    const CommandLineReading lower = Read({"/home/ann/Orders.jov", "/tmp/out", "/c", " /debug", "/DELETE "});
    EXPECT_FALSE(lower.Compile);
    EXPECT_FALSE(lower.UnattendedRun);
    EXPECT_TRUE(lower.DebugMode);
    EXPECT_TRUE(lower.DeleteFirst);
    // Switch text inside a path does not set any flag.
    const CommandLineReading inside = Read({"/tmp/DEBUG/C/x"});
    EXPECT_FALSE(inside.DebugMode || inside.Compile || inside.NoSplash || inside.DeleteFirst);
}

TEST(CommandLineTest, AnUnattendedRunNeedsAFoundProjectAndTheCompileSwitch) {
    const CommandLineReading run = Read({"/home/ann/Orders.jov", "/tmp/out", "/C"});
    EXPECT_TRUE(run.UnattendedRun);
    EXPECT_EQ(run.OutputFolder, "/tmp/out/");
    // Only a found project enables the run; a missing one with the same folder and switch does
    // not.
    EXPECT_FALSE(Read({"Missing.jov", "/tmp/out", "/C"}).UnattendedRun);
}

TEST(CommandLineTest, AnInvalidWordAfterTheProjectCancelsTheRunAndTheFolder) {
    // The invalid "out" comes after the project, so the run is off and the folder is cleared even
    // though "/tmp/out" came earlier.
    const CommandLineReading after = Read({"/home/ann/Orders.jov", "/tmp/out", "out", "/C"});
    EXPECT_FALSE(after.UnattendedRun);
    EXPECT_EQ(after.OutputFolder, "");
    // Placed before the project, the same invalid word changes nothing.
    const CommandLineReading before = Read({"out", "/home/ann/Orders.jov", "/tmp/out", "/C"});
    EXPECT_TRUE(before.UnattendedRun);
    EXPECT_EQ(before.OutputFolder, "/tmp/out/");
}

TEST(CommandLineTest, TheLastFolderWins) {
    // "/a" and "/b" are not switches, so both are folders, and the later one replaces the earlier.
    EXPECT_EQ(Read({"/a", "/b"}).OutputFolder, "/b/");
}

TEST(CommandLineTest, TheInvalidWordBoxNamesTheWord) {
    // The message joins its two sentences with "\r\n" and names the word unchanged.
    EXPECT_EQ(InvalidWordText("out"),
              "Invalid Auto Compile Path in command line. \r\nout is not a valid path.");
}

} // namespace
