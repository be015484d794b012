#include "DataFiles.h"
#include "Fixtures.h"
#include "MainWindowFixture.h"
#include "TempFolder.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// A save killed at each of its steps, and the program started on the
// project's path after it: with its window, and without a display as an
// unattended run. Where the kill left no project file, both name the
// backup, the file being saved and the earlier backup.
namespace {

namespace fs = std::filesystem;

std::string DeskProject(const std::string& name) {
    return "Verimond Professional 2000 Data File\r\n\r\nBegin Project\r\nProjectName\x02" + name +
           "\r\nEnd Project\r\n\r\nBegin Classes\r\nEnd Classes\r\n";
}

// A rename or a removal: the steps by which a save changes the folder.
bool ChangesAName(std::uint64_t call) {
    static const std::set<std::uint64_t> calls{
#ifdef SYS_rename
        SYS_rename,
#endif
#ifdef SYS_unlink
        SYS_unlink,
#endif
        SYS_renameat, SYS_renameat2, SYS_unlinkat};
    return calls.count(call) > 0;
}

// Saves the bytes over the project in a child process traced through its
// system calls, and kills it just before its nth change of a name; a save
// with fewer changes runs to its end. Answers the child's exit status, none
// when it was killed.
std::optional<int> SaveKilledBeforeChange(const fs::path& project, const std::string& bytes, int n) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) {
            ::_exit(3);
        }
        ::raise(SIGSTOP);
        try {
            DataFiles::SaveWithBackup(project.string(), bytes);
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFSTOPPED(status)) {
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    int changes = 0;
    int pending = 0; // a signal the child is to receive
    for (;;) {
        ::ptrace(PTRACE_SYSCALL, child, nullptr, pending);
        ::waitpid(child, &status, 0);
        if (WIFEXITED(status)) {
            return WEXITSTATUS(status);
        }
        if (WIFSIGNALED(status)) {
            return -1;
        }
        pending = WSTOPSIG(status) == (SIGTRAP | 0x80) ? 0 : WSTOPSIG(status);
        __ptrace_syscall_info call{};
        if (pending == 0 && ::ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof call, &call) > 0 &&
            call.op == PTRACE_SYSCALL_INFO_ENTRY && ChangesAName(call.entry.nr) && ++changes == n) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return std::nullopt;
        }
    }
}

std::string ShellQuoted(const std::string& word) {
    std::string quoted = "'";
    for (const char c : word) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

struct HeadlessRun {
    int Status = -1;
    std::string Errors;
};

// The program without a display, as a build script starts an unattended run.
HeadlessRun RunUnattended(const fs::path& temp, const fs::path& project) {
    const fs::path out = temp / "out";
    fs::create_directories(out);
    const fs::path runtime = temp / "runtime";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME=" + ShellQuoted((temp / "config").string()) +
        " XDG_DATA_HOME=" + ShellQuoted((temp / "data").string()) +
        " XDG_RUNTIME_DIR=" + ShellQuoted(runtime.string()) + " " + ShellQuoted(HALVEK_EXECUTABLE) + " " +
        ShellQuoted(project.string()) + " " + ShellQuoted(out.string()) + " /C 2>" +
        ShellQuoted((temp / "stderr").string());
    const int result = std::system(command.c_str());
    return {WIFEXITED(result) ? WEXITSTATUS(result) : -1, FileBytes(temp / "stderr")};
}

struct KilledSaveTest : MainWindowFixture, ::testing::Test {};

// The save's changes: the earlier backup set aside, the project renamed to
// its backup, the new file renamed to the project, the earlier backup
// removed. Only a kill before the third leaves the project missing.
TEST_F(KilledSaveTest, TheProgramStartedOnTheProjectFindsWhatTheSaveLeft) {
    struct Step {
        int KilledBefore;
        const char* Opens; // the project name opened, none when the file is missing
    };
    for (const Step& step :
         {Step{1, "Old"}, Step{2, "Old"}, Step{3, nullptr}, Step{4, "New"}, Step{5, "New"}}) {
        SCOPED_TRACE(step.KilledBefore);
        const TempFolder temp;
        const fs::path project = temp.Path() / "Orders.jov";
        std::ofstream(project, std::ios::binary) << DeskProject("Old");
        std::ofstream(temp.Path() / "Orders.bak", std::ios::binary) << DeskProject("Earlier");
        const std::optional<int> ended =
            SaveKilledBeforeChange(project, DeskProject("New"), step.KilledBefore);
        ASSERT_EQ(ended, step.KilledBefore == 5 ? std::optional<int>(0) : std::nullopt);

        ui.Boxes.clear();
        Load({project.string()});
        const HeadlessRun run = RunUnattended(temp.Path(), project);
        if (step.Opens != nullptr) {
            EXPECT_TRUE(ui.Boxes.empty()) << ::testing::PrintToString(BoxTitles());
            EXPECT_EQ(window->Project->ProjectName(), step.Opens);
            EXPECT_NE(run.Status, 2) << run.Errors;
            EXPECT_EQ(run.Errors.find("did not end"), std::string::npos) << run.Errors;
            continue;
        }
        const std::vector<fs::path> saving = DataFiles::TemporaryFilesOf(project);
        const std::vector<fs::path> earlier = DataFiles::TemporaryFilesOf(temp.Path() / "Orders.bak");
        ASSERT_EQ(saving.size(), 1u);
        ASSERT_EQ(earlier.size(), 1u);
        EXPECT_EQ(FileBytes(temp.Path() / "Orders.bak"), DeskProject("Old"));
        EXPECT_EQ(FileBytes(saving[0]), DeskProject("New"));
        EXPECT_EQ(FileBytes(earlier[0]), DeskProject("Earlier"));
        const std::string lines =
            "A save of it did not end.\r\nIts former version: " + (temp.Path() / "Orders.bak").string() +
            "\r\nThe file being saved: " + saving[0].string() +
            "\r\nThe earlier backup: " + earlier[0].string();
        ASSERT_EQ(ui.Boxes.size(), 1u);
        EXPECT_EQ(ui.Boxes[0].Title, "Unable to open file");
        EXPECT_EQ(ui.Boxes[0].Text,
                  "Unable to open file: " + project.string() + "\r\nFile no longer exists.\r\n" + lines);
        EXPECT_EQ(window->Project->FullPath, "");
        EXPECT_EQ(run.Status, 2);
        std::string unattended = lines;
        for (std::size_t at = unattended.find("\r\n"); at != std::string::npos;
             at = unattended.find("\r\n", at)) {
            unattended.erase(at, 1);
        }
        EXPECT_NE(run.Errors.find("The project file " + project.string() + " does not exist.\n" + unattended),
                  std::string::npos)
            << run.Errors;
    }
}

// A pipe is no data file: the start says so as the Open dialog does.
TEST_F(KilledSaveTest, APipeNamedOnTheCommandLineIsAnInvalidFile) {
    const fs::path pipe = folder.Path() / "pipe.jov";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    Load({pipe.string()});
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Title, "Invalid File");
    EXPECT_EQ(ui.Boxes[0].Text,
              "This file is not a Verimond Professional 2000 Data File. Unable to open file.");
    EXPECT_EQ(window->Project->FullPath, "");
}

} // namespace
