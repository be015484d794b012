#include "Fixtures.h"
#include "GenerationRun.h"
#include "RunFixture.h"
#include "TextEncoding.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

class GeneratedFileSystemTest : public ::testing::Test, protected RunFixture {
protected:
    fs::path PathOf(const std::string& name) const { return fs::path(folder) / name; }

    void PutFileWithMode(const std::string& name, fs::perms mode) const {
        PutFile(name, "old text");
        fs::permissions(PathOf(name), mode);
    }

    fs::perms ModeOf(const std::string& name) const {
        return fs::status(PathOf(name)).permissions() & fs::perms::mask;
    }
};

TEST_F(GeneratedFileSystemTest, ARegeneratedFileKeepsTheModeOfTheFileItReplaces) {
    // The wrapper can hold a connection string: a private one stays private.
    const fs::perms owner = fs::perms::owner_read | fs::perms::owner_write;
    PutFileWithMode("SalesWrapper.cls", owner);
    PutFileWithMode("Globals.Bas", owner | fs::perms::group_read | fs::perms::others_exec);
    Generate(FileHandlingMode::BackupAndOverwrite);
    EXPECT_EQ(events.back(), "OperationComplete()");
    EXPECT_NE(Content("SalesWrapper.cls"), "old text");
    EXPECT_EQ(ModeOf("SalesWrapper.cls"), owner);
    EXPECT_EQ(ModeOf("Globals.Bas"), owner | fs::perms::group_read | fs::perms::others_exec);
}

// The new file never takes the place of the old one's data: the old file
// itself becomes the backup, its text untouched at every step, and the new
// text is a file of its own; a second run does the same with the first's.
TEST_F(GeneratedFileSystemTest, ABackedUpFileIsReplacedByANewFileWhileTheOldOneBecomesTheBackup) {
    PutFileWithMode("Globals.Bas", fs::perms::owner_read | fs::perms::owner_write);
    const auto inode = [this](const std::string& name) {
        struct stat status {};
        EXPECT_EQ(::stat(PathOf(name).c_str(), &status), 0) << name;
        return status.st_ino;
    };
    const auto old = inode("Globals.Bas");
    Generate(FileHandlingMode::BackupAndOverwrite);
    EXPECT_EQ(inode("Globals.Bas.BAK"), old);
    EXPECT_EQ(Content("Globals.Bas.BAK"), "old text");
    EXPECT_NE(inode("Globals.Bas"), old);
    EXPECT_EQ(fs::hard_link_count(PathOf("Globals.Bas")), 1u);
    const std::string first = Content("Globals.Bas");
    const auto firstRun = inode("Globals.Bas");

    Generate(FileHandlingMode::BackupAndOverwrite);
    EXPECT_EQ(inode("Globals.Bas.BAK"), firstRun);
    EXPECT_EQ(Content("Globals.Bas.BAK"), first);
    EXPECT_EQ(fs::hard_link_count(PathOf("Globals.Bas.BAK")), 1u);
}

// When the old file cannot move to its backup, no new text is written and
// the folder holds what it held.
TEST_F(GeneratedFileSystemTest, ABackupThatCannotMoveInLeavesNoNewTextBehindInAnUnattendedRun) {
    context.Unattended = true;
    PutFile("Globals.Bas", "old text");
    fs::create_directory(PathOf("Globals.Bas.BAK"));
    PutFile("Globals.Bas.BAK/keep.txt", "kept");
    Generate(FileHandlingMode::BackupAndOverwrite);
    EXPECT_EQ(Content("Globals.Bas"), "old text");
    EXPECT_EQ(FileBytes(PathOf("Globals.Bas.BAK/keep.txt")), "kept");
    EXPECT_EQ(generator.FilesLeftUnwritten, 1);
    for (const auto& entry : fs::directory_iterator(folder)) {
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
    }
}

// A name that is a symbolic link: the link becomes the backup, and the file
// it points to keeps its text.
TEST_F(GeneratedFileSystemTest, ABackedUpSymbolicLinkBecomesTheBackupAndItsTargetStaysAsItWas) {
    const fs::path target = temp.Path() / "shared.bas";
    { std::ofstream(target) << "shared text"; }
    fs::create_symlink(target, PathOf("Globals.Bas"));
    Generate(FileHandlingMode::BackupAndOverwrite);
    EXPECT_TRUE(fs::is_symlink(PathOf("Globals.Bas.BAK")));
    EXPECT_EQ(Content("Globals.Bas.BAK"), "shared text");
    EXPECT_FALSE(fs::is_symlink(PathOf("Globals.Bas")));
    EXPECT_NE(Content("Globals.Bas"), "shared text");
    EXPECT_EQ(FileBytes(target), "shared text");
}

TEST_F(GeneratedFileSystemTest, AFileWithoutWriteBitsIsNotReplacedAndEndsTheRunAsPermissionDenied) {
    // Decided by the mode, so that the answer is the same when root runs it.
    PutFileWithMode("frmTest.frm", fs::perms::owner_read | fs::perms::group_read);
    Generate(0); // overwrite without asking
    EXPECT_EQ(events.back(), "OperationAborted()");
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_NE(ui.Boxes[0].Text.find("Last Error Number: 70."), std::string::npos) << ui.Boxes[0].Text;
    fs::permissions(PathOf("frmTest.frm"), fs::perms::owner_all);
    EXPECT_EQ(Content("frmTest.frm"), "old text");
    EXPECT_FALSE(fs::exists(PathOf("Globals.Bas"))) << "the run ended at the read-only file";
}

// A write that fails after the old file has moved to its backup (here the
// process may write no file larger than 16 bytes) puts the old file back.
TEST_F(GeneratedFileSystemTest, ANewTextThatCannotBeWrittenPutsTheOldFileBackUnderItsName) {
    PutFile("SalesData.vbp", "old text");
    PutFile("SalesData.vbp.BAK", "older text");
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit small{16, limit.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    Generate(FileHandlingMode::BackupAndOverwrite);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(events.back(), "OperationAborted(Unable to write to destination directory. File too large)");
    EXPECT_EQ(Content("SalesData.vbp"), "old text");
    EXPECT_FALSE(fs::exists(PathOf("SalesData.vbp.BAK")));
    EXPECT_EQ(Files().size(), 1u);
}

TEST_F(GeneratedFileSystemTest, AReadOnlyProjectFileIsTheFoldersTestAndFailsIt) {
    PutFileWithMode("SalesData.vbp", fs::perms::owner_read);
    Generate(0); // overwrite without asking
    EXPECT_EQ(events.back(), "OperationAborted(Unable to write to destination directory. Permission denied)");
    EXPECT_TRUE(ui.Boxes.empty());
}

TEST_F(GeneratedFileSystemTest, FileNamesFromClassNamesAreWrittenInUtf8) {
    project->ClassPrefix = "cls";
    AddClass("Auftrag\xC4\xD6", "Auftraege", "", "Auftr\xE4ge");
    Generate();
    EXPECT_TRUE(fs::exists(PathOf("clsAuftrag\xC3\x84\xC3\x96.cls")));
    EXPECT_TRUE(fs::exists(PathOf("clsAuftr\xC3\xA4ge.cls")));
    // Inside the files the names stay the bytes the project holds.
    EXPECT_NE(Content("SalesData.vbp").find("Class=Auftrag\xC4\xD6; clsAuftrag\xC4\xD6.cls"),
              std::string::npos);
    for (const auto& [name, content] : Files()) {
        EXPECT_FALSE(Utf8ToWin1252(name).Lossy) << "a file name that is not UTF-8: " << name;
    }
}

TEST_F(GeneratedFileSystemTest, AWrapperClassWithoutANameIsWrittenAsDesignedAndNamedInTheWarnings) {
    project->WrapperClassName = "";
    Generate();
    EXPECT_TRUE(fs::exists(PathOf(".cls")));
    EXPECT_EQ(events.back(),
              "OperationComplete(The wrapper class has no name, so its module was written as .cls "
              "and the generated project will not compile until the wrapper class is named.)");
}

} // namespace
