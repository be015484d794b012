#include "ChildProcess.h"
#include "DataFileFixture.h"
#include "DataFiles.h"
#include "FileCalls.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <functional>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

// Saves killed at their steps, and the opens and saves after them: the
// newest whole text a killed save left is opened in the project's place
// until a save puts it under the project's name, and no save removes a text
// before its own is in place.
namespace {

namespace fs = std::filesystem;

std::string DeskText(const std::string& author) {
    return Lines({"Verimond Professional 2000 Data File", "", "Begin Project", KeyLine("ProjectName", "Desk"),
                  KeyLine("Author", author), "End Project", "", "Begin Classes", "End Classes"});
}

// One run of the program on the fixture's folder, with a project of its own.
struct ProgramRun {
    explicit ProgramRun(DataFileFixture& f) : files(f.context, f.settings), classes(f.context) {}
    bool Open(const std::string& path) { return files.OpenProject(project, classes, path); }
    bool Save() { return files.SaveProject(project, classes, false, false); }

    MOXFileManagement files;
    MOXProject project;
    JOVClasses classes;
};

// The steps a save of Desk.jov is killed on entry to: the sync of its new
// text, the rename that sets the earlier backup aside, the rename of the
// project to its backup, the rename of the new text to the project.
std::vector<std::string> KillPoints(const DataFileFixture& f) {
    const std::string hidden = f.PathOf(".Desk.jov.");
    return {"sync " + hidden, "rename " + f.PathOf("Desk.bak") + " ", "rename " + f.PathOf("Desk.jov") + " ",
            "rename " + hidden};
}

// Runs the save in a child process that is killed on entry to the call;
// answers whether it was killed (a save that never makes the call ends).
bool KilledAt(const std::string& call, const std::function<void()>& save) {
    const pid_t child = ::fork();
    if (child == 0) {
        FileCalls::Recording recording;
        recording.KillAt(call);
        EndChildAfter(save);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Moves the times of the folder's files a minute back, as time passes
// between two saves: files written within one tick of the clock have one time.
void AgeFiles(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            fs::last_write_time(entry.path(), entry.last_write_time() - std::chrono::minutes(1));
        }
    }
}

bool SomeFileHolds(const fs::path& folder, const std::string& text) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file() && FileBytes(entry.path()).find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string OpenedInsteadLines(const fs::path& text, const std::string& project) {
    return "\r\nOpened instead: " + text.string() + "\r\nSaving the project writes this text to " + project +
           " and then removes the files the save left.";
}

// Killed at any step, the save left its text whole: every open reads it in
// the project's place, marked changed, and says so, until a save writes it
// to the project, the project becoming the backup, and removes what the
// killed save left.
TEST(UnendedSaveTest, AKilledSavesTextOpensInTheProjectsPlaceUntilSaved) {
    for (std::size_t point = 0; point < 4; ++point) {
        DataFileFixture f(DataFileFixture::Settings::InMemory);
        const std::string path = f.FileWith("Desk.jov", DeskText("Old"));
        f.FileWith("Desk.bak", DeskText("Earlier"));
        const std::string call = KillPoints(f)[point];
        SCOPED_TRACE(call);
        ProgramRun killed(f);
        ASSERT_TRUE(killed.Open(path));
        killed.project.Author = "New";
        ASSERT_TRUE(KilledAt(call, [&killed] { killed.Save(); }));
        const std::vector<fs::path> saving = DataFiles::TemporaryFilesOf(path);
        ASSERT_EQ(saving.size(), 1u);
        const std::vector<fs::path> left = DataFiles::LeftoverFiles(path);

        for (int open = 1; open <= 2; ++open) {
            f.ui.Boxes.clear();
            ProgramRun next(f);
            ASSERT_TRUE(next.Open(path));
            EXPECT_EQ(next.project.Author, "New");
            EXPECT_EQ(next.project.FullPath, path);
            EXPECT_TRUE(next.project.Modified());
            ASSERT_EQ(f.ui.Boxes.size(), 1u);
            EXPECT_EQ(f.ui.Boxes[0].Title, "Save Did Not End");
            EXPECT_EQ(f.ui.Boxes[0].Text, "Opening file: " + path + DataFiles::InterruptedSaveText(path) +
                                              OpenedInsteadLines(saving[0], path));
            EXPECT_EQ(DataFiles::LeftoverFiles(path), left);
        }

        ProgramRun saved(f);
        ASSERT_TRUE(saved.Open(path));
        ASSERT_TRUE(saved.Save());
        EXPECT_TRUE(DataFiles::LeftoverFiles(path).empty());
        EXPECT_NE(FileBytes(path).find(KeyLine("Author", "New")), std::string::npos);
        EXPECT_EQ(FileBytes(f.PathOf("Desk.bak")), DeskText("Old"));
        f.ui.Boxes.clear();
        ProgramRun after(f);
        ASSERT_TRUE(after.Open(path));
        EXPECT_EQ(after.project.Author, "New");
        EXPECT_FALSE(after.project.Modified());
        EXPECT_TRUE(f.ui.Boxes.empty());
    }
}

// Two saves after another, each killed at any step, or run to its end where
// the project is missing and the step never comes: the newest text is always
// in a file, the next open reads it, and its save keeps it.
TEST(UnendedSaveTest, NoNewerTextIsLostWhenSaveAfterSaveIsKilled) {
    for (std::size_t first = 0; first < 4; ++first) {
        for (std::size_t second = 0; second < 4; ++second) {
            SCOPED_TRACE(std::to_string(first) + " then " + std::to_string(second));
            DataFileFixture f(DataFileFixture::Settings::InMemory);
            const std::string path = f.FileWith("Desk.jov", DeskText("Old"));
            f.FileWith("Desk.bak", DeskText("Earlier"));
            const std::vector<std::string> points = KillPoints(f);
            for (const auto& [author, point] : {std::pair{"First", first}, std::pair{"Second", second}}) {
                AgeFiles(f.folder.Path());
                ProgramRun run(f);
                ASSERT_TRUE(run.Open(path));
                run.project.Author = author;
                KilledAt(points[point], [&run] { run.Save(); });
                EXPECT_TRUE(SomeFileHolds(f.folder.Path(), KeyLine("Author", author)));
            }
            ProgramRun last(f);
            ASSERT_TRUE(last.Open(path));
            EXPECT_EQ(last.project.Author, "Second");
            ASSERT_TRUE(last.Save());
            EXPECT_TRUE(DataFiles::LeftoverFiles(path).empty());
            ProgramRun after(f);
            ASSERT_TRUE(after.Open(path));
            EXPECT_EQ(after.project.Author, "Second");
        }
    }
}

// A save that fails at its rename has put no text under the project's name:
// the left-overs the open named stay, the newer text among them.
TEST(UnendedSaveTest, ASaveThatFailsKeepsTheLeftoversItWouldHaveRemoved) {
    struct Case {
        bool ProjectThere;   // else a save ended between its renames
        const char* Failing; // the start of the names whose rename fails
        const char* Opened;  // the author of the text the open reads
    };
    for (const Case& c : {Case{true, "Desk.jov", "Old"}, Case{true, ".Desk.jov.", "Old"},
                          Case{false, ".Desk.jov.", "Newer"}}) {
        SCOPED_TRACE(std::string(c.Failing) + (c.ProjectThere ? "" : " (no project)"));
        DataFileFixture f(DataFileFixture::Settings::InMemory);
        const std::string path = f.PathOf("Desk.jov");
        f.FileWith(".Desk.jov.0A1B2.tmp", DeskText("Newer"));
        if (c.ProjectThere) {
            AgeFiles(f.folder.Path());
            f.FileWith("Desk.jov", DeskText("Old"));
        } else {
            f.FileWith("Desk.bak", DeskText("Old"));
        }
        ProgramRun run(f);
        ASSERT_TRUE(run.Open(path));
        EXPECT_EQ(run.project.Author, c.Opened);
        {
            FileCalls::Recording recording;
            recording.FailRenameFrom(f.PathOf(c.Failing), EIO);
            EXPECT_FALSE(run.Save());
        }
        EXPECT_EQ(FileBytes(f.PathOf(".Desk.jov.0A1B2.tmp")), DeskText("Newer"));
        ASSERT_TRUE(run.Save());
        EXPECT_TRUE(DataFiles::LeftoverFiles(path).empty());
        EXPECT_NE(FileBytes(path).find(KeyLine("Author", c.Opened)), std::string::npos);
    }
}

// A first save killed before its rename left the project only under a hidden
// name. Opened by the project's path, or by the hidden one in the Open
// dialog, it is the project's text: the save writes the project file, with
// no backup, and leaves nothing to name.
TEST(UnendedSaveTest, AKilledFirstSaveIsSavedUnderTheProjectsName) {
    for (const bool byHiddenName : {false, true}) {
        SCOPED_TRACE(byHiddenName ? "by the hidden name" : "by the project's name");
        DataFileFixture f(DataFileFixture::Settings::InMemory);
        const std::string path = f.PathOf("First.jov");
        ASSERT_TRUE(KilledAt("rename " + f.PathOf(".First.jov."),
                             [&path] { DataFiles::WriteFileAtomically(path, DeskText("First")); }));
        const std::vector<fs::path> saving = DataFiles::TemporaryFilesOf(path);
        ASSERT_EQ(saving.size(), 1u);
        if (byHiddenName) {
            f.ui.FileChoices.push_back(FileDialogChoice{saving[0].string(), saving[0].filename().string()});
        }
        ProgramRun run(f);
        ASSERT_TRUE(run.Open(byHiddenName ? std::string() : path));
        EXPECT_EQ(run.project.Author, "First");
        EXPECT_EQ(run.project.FullPath, path);
        EXPECT_EQ(run.project.FileName, "First.jov");
        EXPECT_TRUE(run.project.Modified());
        ASSERT_EQ(f.ui.Boxes.size(), 1u);
        EXPECT_EQ(f.ui.Boxes[0].Text, "Opening file: " + path +
                                          "\r\nA save of it did not end.\r\nThe file being saved: " +
                                          saving[0].string() + OpenedInsteadLines(saving[0], path));

        ASSERT_TRUE(run.Save());
        EXPECT_NE(FileBytes(path).find(KeyLine("Author", "First")), std::string::npos);
        EXPECT_FALSE(fs::exists(f.PathOf("First.bak")));
        EXPECT_TRUE(DataFiles::LeftoverFiles(path).empty());
        f.ui.Boxes.clear();
        ProgramRun after(f);
        ASSERT_TRUE(after.Open(path));
        EXPECT_TRUE(f.ui.Boxes.empty());
    }
}

// Which text a killed save left counts as newer than the project: the
// newest whole one, not older than the project file, held by no running save.
TEST(UnendedSaveTest, TheNewerWholeText) {
    struct Text {
        const char* Name;
        const char* Bytes;
        int MinutesOld;
    };
    struct Case {
        const char* What;
        std::vector<Text> Texts;
        const char* Expected; // none when the project's own file is read
    };
    const std::string whole = DeskText("Newer");
    const std::vector<Case> cases = {
        {"older than the project", {{".Desk.jov.0A1B2.tmp", whole.c_str(), 10}}, nullptr},
        {"as new as the project", {{".Desk.jov.0A1B2.tmp", whole.c_str(), 5}}, ".Desk.jov.0A1B2.tmp"},
        {"the newest is cut short",
         {{".Desk.jov.0A1B2.tmp", whole.c_str(), 2}, {".Desk.jov.C3D4E.tmp", "Verimond", 1}},
         ".Desk.jov.0A1B2.tmp"},
        {"the newest of two whole texts",
         {{".Desk.jov.0A1B2.tmp", whole.c_str(), 1}, {".Desk.jov.C3D4E.tmp", whole.c_str(), 2}},
         ".Desk.jov.0A1B2.tmp"},
        {"another project's, or the backup's",
         {{".Other.jov.0A1B2.tmp", whole.c_str(), 1}, {".Desk.bak.0A1B2.tmp", whole.c_str(), 1}},
         nullptr},
        {"held by a running save", {{".Desk.jov.DEAD0.tmp", whole.c_str(), 1}}, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        DataFileFixture f(DataFileFixture::Settings::InMemory);
        const std::string path = f.FileWith("Desk.jov", DeskText("Old"));
        const auto now = fs::last_write_time(path);
        fs::last_write_time(path, now - std::chrono::minutes(5));
        for (const Text& text : c.Texts) {
            fs::last_write_time(f.FileWith(text.Name, text.Bytes),
                                now - std::chrono::minutes(text.MinutesOld));
        }
        const int held = ::open(f.PathOf(".Desk.jov.DEAD0.tmp").c_str(), O_RDONLY | O_CLOEXEC);
        if (held >= 0) {
            ASSERT_EQ(::flock(held, LOCK_EX), 0);
        }
        const std::optional<fs::path> newer = DataFiles::NewerWholeText(path);
        if (held >= 0) {
            ::close(held);
        }
        EXPECT_EQ(newer,
                  c.Expected != nullptr ? std::optional(fs::path(f.PathOf(c.Expected))) : std::nullopt);
    }
}

// Only a name the program gives a project's text while saving it leads back
// to the project.
TEST(UnendedSaveTest, TheProjectOfATemporaryFile) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"/p/.Orders.jov.1A2B3.tmp", "/p/Orders.jov"},
        {"/p/.Orders.JOV.1A2B3.tmp", "/p/Orders.JOV"},
        {"/p/.my orders.jov.FFFFF.tmp", "/p/my orders.jov"},
        {"/p/.Orders.bak.1A2B3.tmp", std::nullopt},
        {"/p/.hlvABCDEFGH.tmp.1A2B3.tmp", std::nullopt},
        {"/p/.Orders.jov.1a2b3.tmp", std::nullopt},
        {"/p/.Orders.jov.1A2B.tmp", std::nullopt},
        {"/p/Orders.jov", std::nullopt},
        {"/p/.jov.1A2B3.tmp", std::nullopt}};
    for (const auto& [file, project] : cases) {
        SCOPED_TRACE(file);
        EXPECT_EQ(DataFiles::ProjectOfTemporaryFile(file),
                  project ? std::optional(fs::path(*project)) : std::nullopt);
    }
}

} // namespace
