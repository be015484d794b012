#include "ChildProcess.h"
#include "DataFiles.h"
#include "Fixtures.h"
#include "MainWindowFixture.h"
#include "TempFolder.h"

#include <QAction>
#include <QLabel>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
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
// unattended run. Both name what the kill left: the file being saved, the
// earlier backup, and where the project file is missing, its backup.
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

// Runs the save in a child process traced through its system calls, and
// kills it just before its nth change of a name; a save with fewer changes
// runs to its end. Answers the child's exit status, none when it was killed.
std::optional<int> KilledBeforeChange(const std::function<void()>& save, int n) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) {
            ::_exit(3);
        }
        ::raise(SIGSTOP);
        EndChildAfter(save);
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

// The lines by which the program names what a killed save left beside the
// project, CRLF between them.
std::string UnendedSaveLines(const fs::path& project) {
    const fs::path backup = project.parent_path() / (project.stem().string() + ".bak");
    std::string lines = "A save of it did not end.";
    if (!fs::exists(project)) {
        lines += "\r\nIts former version: " + backup.string();
    }
    for (const fs::path& saving : DataFiles::TemporaryFilesOf(project)) {
        lines += "\r\nThe file being saved: " + saving.string();
    }
    for (const fs::path& earlier : DataFiles::TemporaryFilesOf(backup)) {
        lines += "\r\nThe earlier backup: " + earlier.string();
    }
    return lines;
}

std::string WithoutCarriageReturns(std::string text) {
    std::erase(text, '\r');
    return text;
}

struct KilledSaveTest : MainWindowFixture, ::testing::Test {
    // After the kill, the window opens the newer text the kill left in the
    // project's place, if any, names what the kill left and which text it
    // opened, and the unattended run refuses, naming what the kill left too.
    void ExpectNamed(const fs::path& temp, const fs::path& project, const std::string& lines,
                     const std::optional<fs::path>& opened) {
        ui.Boxes.clear();
        Load({project.string()});
        const HeadlessRun run = RunUnattended(temp, project);
        ASSERT_EQ(ui.Boxes.size(), 1u);
        EXPECT_EQ(run.Status, 2);
        EXPECT_EQ(run.Errors.find("There is no display"), std::string::npos) << run.Errors;
        EXPECT_EQ(ui.Boxes[0].Title, "Save Did Not End");
        const std::string instead = opened
                                        ? "\r\nOpened instead: " + opened->string() +
                                              "\r\nSaving the project writes this text to " +
                                              project.string() + " and then removes the files the save left."
                                        : std::string();
        EXPECT_EQ(ui.Boxes[0].Text, "Opening file: " + project.string() + "\r\n" + lines + instead);
        EXPECT_EQ(window->Project->FullPath, project.string());
        EXPECT_EQ(window->Project->Modified(), opened.has_value());
        const std::string whatIsThere =
            fs::exists(project) ? " has the files of a save beside it.\n" : " does not exist.\n";
        EXPECT_NE(run.Errors.find("The project file " + project.string() + whatIsThere +
                                  WithoutCarriageReturns(lines)),
                  std::string::npos)
            << run.Errors;
    }

    // A new, empty autosave file, registered as that of a run that ended.
    fs::path RegisteredAutosaveFile() {
        const fs::path autosaves = DataFiles::DefaultAutosaveFolder();
        DataFiles::MakePrivateFolder(autosaves);
        const std::string name = DataFiles::CreateAutosaveFile(autosaves).first;
        settings->SetValue("TempFiles", name, (autosaves / name).string());
        return autosaves / name;
    }

    // File > Save writes the text the window shows to the project file and
    // removes what the killed save left.
    void ExpectSavedUnderTheProjectsName(const fs::path& project, const std::string& name) {
        QAction save;
        save.setObjectName("Save");
        window->actbar_Click(&save);
        EXPECT_NE(FileBytes(project).find("ProjectName\x02" + name + "\r\n"), std::string::npos);
        EXPECT_EQ(window->Project->FullPath, project.string());
        EXPECT_FALSE(window->Project->Modified());
        EXPECT_TRUE(DataFiles::LeftoverFiles(project).empty());
    }
};

// The save's changes: the earlier backup set aside, the project renamed to
// its backup, the new file renamed to the project, the earlier backup
// removed. A kill before the third leaves the project missing; a kill
// before any leaves the newer or the earlier text only in a hidden file,
// which the window opens until File > Save puts it under the project's name.
TEST_F(KilledSaveTest, TheProgramStartedOnTheProjectFindsWhatTheSaveLeft) {
    struct Step {
        int KilledBefore;
        const char* Opens;   // the project name opened, none when the file is missing
        const char* Backup;  // the project name in the backup, none when it is set aside
        std::size_t Saving;  // files being saved left
        std::size_t Earlier; // earlier backups left
    };
    for (const Step& step :
         {Step{1, "Old", "Earlier", 1, 0}, Step{2, "Old", nullptr, 1, 1}, Step{3, nullptr, "Old", 1, 1},
          Step{4, "New", "Old", 0, 1}, Step{5, "New", "Old", 0, 0}}) {
        SCOPED_TRACE(step.KilledBefore);
        const TempFolder temp;
        const fs::path project = temp.Path() / "Orders.jov";
        const fs::path backup = temp.Path() / "Orders.bak";
        std::ofstream(project, std::ios::binary) << DeskProject("Old");
        std::ofstream(backup, std::ios::binary) << DeskProject("Earlier");
        const std::optional<int> ended = KilledBeforeChange(
            [&] { DataFiles::SaveWithBackup(project.string(), DeskProject("New"), {}); }, step.KilledBefore);
        ASSERT_EQ(ended, step.KilledBefore == 5 ? std::optional<int>(0) : std::nullopt);

        const std::vector<fs::path> saving = DataFiles::TemporaryFilesOf(project);
        const std::vector<fs::path> earlier = DataFiles::TemporaryFilesOf(backup);
        ASSERT_EQ(saving.size(), step.Saving);
        ASSERT_EQ(earlier.size(), step.Earlier);
        EXPECT_EQ(FileBytes(project), step.Opens != nullptr ? DeskProject(step.Opens) : "");
        EXPECT_EQ(FileBytes(backup), step.Backup != nullptr ? DeskProject(step.Backup) : "");
        for (const fs::path& file : saving) {
            EXPECT_EQ(FileBytes(file), DeskProject("New"));
        }
        for (const fs::path& file : earlier) {
            EXPECT_EQ(FileBytes(file), DeskProject("Earlier"));
        }
        if (step.KilledBefore == 5) {
            ui.Boxes.clear();
            Load({project.string()});
            const HeadlessRun run = RunUnattended(temp.Path(), project);
            EXPECT_TRUE(ui.Boxes.empty()) << ::testing::PrintToString(BoxTitles());
            EXPECT_EQ(window->Project->ProjectName(), "New");
            EXPECT_NE(run.Status, 2) << run.Errors;
            EXPECT_EQ(run.Errors.find("did not end"), std::string::npos) << run.Errors;
            continue;
        }
        ExpectNamed(temp.Path(), project, UnendedSaveLines(project),
                    saving.empty() ? std::nullopt : std::optional(saving[0]));
        EXPECT_EQ(window->Project->ProjectName(), "New");
        ExpectSavedUnderTheProjectsName(project, "New");
        EXPECT_EQ(FileBytes(backup), DeskProject(saving.empty() ? "New" : "Old"));
    }
}

// A first save to a new path, killed before its one rename, leaves the whole
// project only in its temporary file, with no backup beside it.
TEST_F(KilledSaveTest, AKilledFirstSaveIsFoundByItsPath) {
    const TempFolder temp;
    const fs::path project = temp.Path() / "First.jov";
    ASSERT_EQ(KilledBeforeChange([&] { DataFiles::WriteFileAtomically(project, DeskProject("First")); }, 1),
              std::nullopt);
    const std::vector<fs::path> saving = DataFiles::TemporaryFilesOf(project);
    ASSERT_EQ(saving.size(), 1u);
    EXPECT_EQ(FileBytes(saving[0]), DeskProject("First"));
    ExpectNamed(temp.Path(), project,
                "A save of it did not end.\r\nThe file being saved: " + saving[0].string(), saving[0]);
    EXPECT_EQ(window->Project->ProjectName(), "First");
    ExpectSavedUnderTheProjectsName(project, "First");
    EXPECT_FALSE(fs::exists(temp.Path() / "First.bak"));
    ui.Boxes.clear();
    Load({project.string()});
    EXPECT_TRUE(ui.Boxes.empty()) << ::testing::PrintToString(BoxTitles());
}

// The first autosave, killed before the rename onto its registered empty
// file, left the whole project in its temporary text: the next start
// recovers it as after a crash at any other time.
TEST_F(KilledSaveTest, AKilledFirstAutosaveIsRecovered) {
    const fs::path registered = RegisteredAutosaveFile();
    ASSERT_EQ(
        KilledBeforeChange([&] { DataFiles::WriteFileAtomically(registered, DeskProject("Autosaved")); }, 1),
        std::nullopt);
    ASSERT_EQ(DataFiles::TemporaryFilesOf(registered).size(), 1u);
    ASSERT_EQ(FileBytes(registered), "");

    ui.Boxes.clear();
    frmMain& w = Load();
    EXPECT_TRUE(ui.Boxes.empty()) << ::testing::PrintToString(BoxTitles());
    EXPECT_EQ(w.StatusPanel->text().toStdString(), "File Recovered");
    EXPECT_EQ(w.Project->ProjectName(), "Autosaved");
    EXPECT_TRUE(w.Project->Recovered);
    EXPECT_TRUE(settings->AllValues("TempFiles").empty());
    EXPECT_TRUE(DataFiles::TemporaryFilesOf(registered).empty());
}

// A later autosave, killed before its rename, left its whole text beside
// the autosave file that holds the one before: the next start recovers the
// newer text as it recovers a first autosave's.
TEST_F(KilledSaveTest, AKilledLaterAutosaveIsRecoveredWithItsNewerText) {
    const fs::path registered = RegisteredAutosaveFile();
    std::ofstream(registered, std::ios::binary) << DeskProject("Earlier");
    fs::last_write_time(registered, fs::last_write_time(registered) - std::chrono::minutes(1));
    ASSERT_EQ(
        KilledBeforeChange([&] { DataFiles::WriteFileAtomically(registered, DeskProject("Later")); }, 1),
        std::nullopt);
    ASSERT_EQ(DataFiles::TemporaryFilesOf(registered).size(), 1u);

    ui.Boxes.clear();
    frmMain& w = Load();
    EXPECT_TRUE(ui.Boxes.empty()) << ::testing::PrintToString(BoxTitles());
    EXPECT_EQ(w.StatusPanel->text().toStdString(), "File Recovered");
    EXPECT_EQ(w.Project->ProjectName(), "Later");
    EXPECT_TRUE(settings->AllValues("TempFiles").empty());
    EXPECT_TRUE(DataFiles::TemporaryFilesOf(registered).empty());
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
