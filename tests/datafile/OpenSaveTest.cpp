/*
 * Tests opening and saving project data files through a DataFileFixture, whose records show the
 * boxes, loading-window steps, progress events and recent-file entries. Saves are checked for
 * their backup (the former file renamed), their temporary file renamed into place, and autosaves
 * kept in one private file. Failures are forced by odd files on disk, a lowered file-size limit,
 * or renames made to fail through FileCalls::Recording. Opens are checked for naming and
 * recovering what a killed save left. FileSizeLimit and Recording change process-wide state, so
 * each is scoped around one save.
 */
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
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The exact first line a data file needs. OnlyTheExactHeaderLineOpens cuts it from SmallProject by
// its size plus the two-byte line end.
const std::string Header = "Verimond Professional 2000 Data File";

// One class, A, with empty property, method and event blocks; name sets both ProjectName and
// FileName. Files written from it are the former version that backups are compared with byte for
// byte.
std::string SmallProject(const std::string& name) {
    return Lines({Header, "", "Begin Project", KeyLine("ProjectName", name),
                  KeyLine("FileName", name + ".jov"), "End Project", "", "Begin Classes", "Begin Class A",
                  KeyLine("TableName", "A"), "Begin Properties", "End Properties", "Begin Methods",
                  "End Methods", "Begin Events", "End Events", "End Class A", "End Classes"});
}

// Sorted, so expected lists hold names in byte order whatever order the directory yields.
std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(OpenSaveTest, AMissingFileIsReportedAndTheSplashLeavesTheTop) {
    DataFileFixture f;
    int splash = 0;
    // The splash is marked as shown and given an int whose address only serves as the window's
    // identity. The open must take it off the top before its box and raise no progress event.
    f.context.Forms.frmSplash = true;
    f.context.SplashWindow = &splash;
    const std::string path = f.PathOf("gone.jov");
    EXPECT_FALSE(f.Open(path));
    ASSERT_EQ(f.ui.Boxes.size(), 1u);
    EXPECT_EQ(f.ui.Boxes[0].Title, "Unable to open file");
    EXPECT_EQ(f.ui.Boxes[0].Text, "Unable to open file: " + path + "\r\nFile no longer exists.");
    EXPECT_EQ(f.ui.Boxes[0].Icon, MsgIcon::Exclamation);
    ASSERT_FALSE(f.ui.TopMostCalls.empty());
    EXPECT_EQ(f.ui.TopMostCalls[0].Window, &splash);
    EXPECT_FALSE(f.ui.TopMostCalls[0].TopMost);
    EXPECT_TRUE(f.events.empty());
}

TEST(OpenSaveTest, OnlyTheExactHeaderLineOpens) {
    // A trailing space, the header in lower case, and other text: each is refused with the same
    // box.
    for (const std::string& first :
         {Header + " ", std::string("verimond professional 2000 data file"), std::string("Something else")}) {
        DataFileFixture f;
        // The rest of SmallProject after its header and line end, so only the first line differs.
        const std::string path =
            f.FileWith("odd.jov", first + "\r\n" + SmallProject("X").substr(Header.size() + 2));
        EXPECT_FALSE(f.Open(path));
        ASSERT_EQ(f.ui.Boxes.size(), 1u);
        EXPECT_EQ(f.ui.Boxes[0].Title, "Invalid File");
        EXPECT_EQ(f.ui.Boxes[0].Text,
                  "This file is not a Verimond Professional 2000 Data File. Unable to open file.");
        EXPECT_EQ(f.ui.Boxes[0].Icon, MsgIcon::Critical);
        // A refused file leaves the project without a path.
        EXPECT_EQ(f.project.FullPath, "");
    }
}

TEST(OpenSaveTest, AnOpenReadsTheFileAndAnnouncesIt) {
    DataFileFixture f;
    int added = 0;
    // The open adds its class without raising NewClassAdded, which the zero count below checks.
    f.classes.NewClassAdded.AddListener([&added](const std::string&) { ++added; });
    // Set beforehand so the check below shows that the open clears it.
    f.project.SetModified(true);
    const std::string path = f.FileWith("Desk.jov", SmallProject("Desk"));

    ASSERT_TRUE(f.Open(path));
    EXPECT_EQ(f.project.ProjectName(), "Desk");
    EXPECT_EQ(f.project.FullPath, path);
    EXPECT_EQ(f.project.FileName, "Desk.jov");
    EXPECT_FALSE(f.project.Modified());
    EXPECT_FALSE(f.context.IsOpeningProject);
    EXPECT_EQ(added, 0);
    EXPECT_EQ(f.classes.Count(), 1);
    // The opened path becomes the first recent file, and the list is reloaded once.
    EXPECT_EQ(f.settings.Value("MRU", "1"), path);
    EXPECT_EQ(f.ui.RecentListLoads, 1);
    EXPECT_EQ(f.ui.MenuStates, std::vector<int>{2});
    EXPECT_EQ(f.ui.LoadingWindow,
              (std::vector<std::string>{"Show", "Text: Opening Datasource Connection...Please wait",
                                        "Text: Opening Project...", "Unload"}));
    EXPECT_EQ(f.ui.Pointers.back(), MousePointer::Default);
    // An open reports its progress through the same events a save uses, ending in
    // ProjectSavedSuccessfully.
    EXPECT_EQ(f.events, (std::vector<std::string>{"SetMinMaxProgress 1 100 1", "SavingProject 0",
                                                  "SavingProject 1", "SavingProject 10", "SavingProject 25",
                                                  "SavingProject 50", "SetMinMaxProgress 1 22 11",
                                                  "SavingProject 21", "SetMinMaxProgress 1 100 100",
                                                  "SavingProject 100", "ProjectSavedSuccessfully"}));
}

// Paths are the file system's bytes: kept as they are in the project, the
// data file and the recent files; a message shows them as model text.
TEST(OpenSaveTest, APathThatIsNoUTF8IsKeptByteForByte) {
    DataFileFixture f;
    // A lone high byte and a two-byte UTF-8 sequence in one name, so the path is no valid UTF-8.
    const std::string path = f.FileWith("Caf\xE9 \xC3\xA9.jov", SmallProject("Desk"));
    ASSERT_TRUE(f.Open(path));
    EXPECT_EQ(f.project.FullPath, path);
    EXPECT_EQ(f.settings.Value("MRU", "1"), path);
    ASSERT_TRUE(f.files.SaveProject(f.project, f.classes, false, false));
    // The saved FullPath line carries the very same bytes.
    EXPECT_NE(FileBytes(path).find(KeyLine("FullPath", path)), std::string::npos);

    const std::string gone = f.PathOf("Gone \xC3\xA9.jov");
    EXPECT_FALSE(f.Open(gone));
    // In the box the name's two-byte sequence appears as one byte, while the folder part is passed
    // on unchanged.
    EXPECT_EQ(f.ui.Boxes.back().Text, "Unable to open file: " + f.folder.Path().string() +
                                          "/Gone \xE9.jov\r\nFile no longer exists.");
}

TEST(OpenSaveTest, AnUnattendedOpenShowsNoLoadingWindow) {
    DataFileFixture f;
    // With Unattended set the loading window is never shown or unloaded; only its text is set.
    f.context.Unattended = true;
    f.context.CommandLine = "/home/ann/Clients/Desk.jov /C";
    ASSERT_TRUE(f.Open(f.FileWith("Desk.jov", SmallProject("Desk"))));
    EXPECT_EQ(f.ui.LoadingWindow,
              (std::vector<std::string>{"Text: Opening Datasource Connection...Please wait",
                                        "Text: Opening Project..."}));
}

TEST(OpenSaveTest, AnAttendedOpenShowsTheLoadingWindowWhateverThePath) {
    DataFileFixture f;
    // Not unattended: a path on the command line does not keep the window from showing.
    f.context.CommandLine = "/home/ann/Clients/Desk.jov";
    ASSERT_TRUE(f.Open(f.FileWith("Desk.jov", SmallProject("Desk"))));
    EXPECT_EQ(f.ui.LoadingWindow.front(), "Show");
}

TEST(OpenSaveTest, OpeningWithoutAPathAsksForTheFile) {
    DataFileFixture f;
    f.ui.Documents = "/home/ann/Documents/";
    // A second manager over the fixture's context and settings, so its dialogs and boxes still
    // land in f.ui.
    MOXFileManagement files(f.context, f.settings);
    const std::string path = f.FileWith("Picked.jov", SmallProject("Picked"));
    // The first dialog is cancelled. The second returns the path padded with spaces, which the
    // open trims.
    f.ui.FileChoices.push_back(std::nullopt);
    f.ui.FileChoices.push_back(FileDialogChoice{"  " + path + " ", "Picked.jov"});

    // A cancelled dialog fails the open without any box.
    EXPECT_FALSE(files.OpenProject(f.project, f.classes));
    EXPECT_TRUE(f.ui.Boxes.empty());
    // With a path already set, the dialog starts in that path's folder, with a trailing slash,
    // instead of the documents folder.
    f.project.FullPath = f.PathOf("Earlier.jov");
    ASSERT_TRUE(files.OpenProject(f.project, f.classes));
    EXPECT_EQ(f.project.FullPath, path);
    EXPECT_EQ(f.project.ProjectName(), "Picked");

    ASSERT_EQ(f.ui.FileDialogs.size(), 2u);
    const FileDialogRequest& first = f.ui.FileDialogs[0];
    EXPECT_EQ(first.DialogTitle, "Open Project");
    EXPECT_EQ(first.DefaultExt, "jov");
    EXPECT_EQ(first.Filter, "Verimond Project|*.jov|All Files|*.*");
    EXPECT_EQ(first.Flags, 2643980);
    EXPECT_EQ(first.InitDir, "/home/ann/Documents/");
    EXPECT_EQ(f.ui.FileDialogs[1].InitDir, f.folder.Path().string() + "/");
}

TEST(OpenSaveTest, ASaveKeepsTheFormerVersionAsItsBackup) {
    DataFileFixture f;
    const std::string path = f.FileWith("Desk.jov", SmallProject("Desk"));
    ASSERT_TRUE(f.Open(path));
    // A change to the opened project, and the open's events dropped, so only the save's events are
    // compared.
    f.project.Author = "Ann";
    f.project.SetModified(true);
    f.events.clear();

    ASSERT_TRUE(f.files.SaveProject(f.project, f.classes, false, false));
    EXPECT_EQ(FileBytes(f.PathOf("Desk.bak")), SmallProject("Desk"));
    EXPECT_NE(FileBytes(path).find(KeyLine("Author", "Ann")), std::string::npos);
    EXPECT_FALSE(f.project.Modified());
    EXPECT_EQ(f.events, (std::vector<std::string>{"SavingProject 0", "SetMinMaxProgress 1 100 1",
                                                  "SavingProject 1", "SavingProject 10", "SavingProject 100",
                                                  "ProjectSavedSuccessfully"}));
    // Only the project, its backup and the fixture's config remain: no temporary file stays.
    EXPECT_EQ(FilesIn(f.folder.Path()), (std::vector<std::string>{"Desk.bak", "Desk.jov", "config"}));
}

// The former file itself becomes the backup and the new one takes its
// place, both with the project's permissions: no rename replaces a file, so
// the file system is not made to write the new one out at once.
TEST(OpenSaveTest, TheFormerFileBecomesTheBackupAndPermissionsStay) {
    DataFileFixture f;
    const std::string path = f.FileWith("Desk.jov", SmallProject("Desk"));
    f.FileWith("Desk.bak", "the older backup");
    // Owner read and write plus group read; both files must end with exactly these permissions.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(f.Open(path));
    // The former file's inode, to show below that the backup is that same file moved rather than a
    // copy.
    struct stat former {};
    ASSERT_EQ(stat(path.c_str(), &former), 0);

    ASSERT_TRUE(f.files.SaveProject(f.project, f.classes, false, false));
    struct stat backup {};
    ASSERT_EQ(stat(f.PathOf("Desk.bak").c_str(), &backup), 0);
    EXPECT_EQ(backup.st_ino, former.st_ino);
    EXPECT_EQ(FileBytes(f.PathOf("Desk.bak")), SmallProject("Desk"));
    for (const char* name : {"Desk.jov", "Desk.bak"}) {
        EXPECT_EQ(fs::status(f.PathOf(name)).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
            << name;
    }
    EXPECT_EQ(FilesIn(f.folder.Path()), (std::vector<std::string>{"Desk.bak", "Desk.jov", "config"}));
}

TEST(OpenSaveTest, ACapitalExtensionStillGetsItsOwnBackup) {
    DataFileFixture f;
    // Upper-case name and extension: the backup keeps the name's case but ends in lower-case .bak.
    const std::string path = f.FileWith("DESK.JOV", SmallProject("Desk"));
    ASSERT_TRUE(f.Open(path));
    ASSERT_TRUE(f.files.SaveProject(f.project, f.classes, false, false));
    EXPECT_EQ(FileBytes(f.PathOf("DESK.bak")), SmallProject("Desk"));
}

TEST(OpenSaveTest, BackupNames) {
    struct Case {
        std::string path;
        std::string backup;
    };
    // A .jov extension in any case is replaced by .bak, and only in the last component. Any other
    // ending, no ending, or .jovx gets .bak appended. A name that is only .jov becomes .bak.
    for (const Case& c :
         {Case{"/p/Desk.jov", "/p/Desk.bak"}, Case{"/p/X.JOV", "/p/X.bak"}, Case{"/p/x.Jov", "/p/x.bak"},
          Case{"/p/a.jov/b.jov", "/p/a.jov/b.bak"}, Case{"/p/a.jov/b.txt", "/p/a.jov/b.txt.bak"},
          Case{"/p/notes", "/p/notes.bak"}, Case{"/p/x.jovx", "/p/x.jovx.bak"}, Case{"/p/.jov", "/p/.bak"}}) {
        EXPECT_EQ(DataFiles::BackupPathOf(c.path), c.backup) << c.path;
    }
}

TEST(OpenSaveTest, SaveAsAsksForANameAndMakesNoBackup) {
    DataFileFixture f;
    f.FileWith("New.jov", "an older file of that name");
    // The project has no path, so even a plain save asks for one. The chosen path is padded with
    // spaces, which the save trims.
    f.ui.FileChoices.push_back(FileDialogChoice{" " + f.PathOf("New.jov") + " ", "New.jov"});
    ASSERT_TRUE(f.files.SaveProject(f.project, f.classes, false, false));

    EXPECT_EQ(f.project.FullPath, f.PathOf("New.jov"));
    EXPECT_EQ(f.project.FileName, "New.jov");
    EXPECT_EQ(FileBytes(f.PathOf("New.jov")).substr(0, Header.size()), Header);
    // An existing file at the chosen name is replaced, not kept as a backup.
    EXPECT_FALSE(fs::exists(f.PathOf("New.bak")));
    EXPECT_EQ(f.events, (std::vector<std::string>{"SavingProject 0", "SavingProject 1", "SavingProject 10",
                                                  "SavingProject 100", "ProjectSavedSuccessfully"}));
    ASSERT_EQ(f.ui.FileDialogs.size(), 1u);
    EXPECT_EQ(f.ui.FileDialogs[0].DialogTitle, "Save Project As");
    EXPECT_EQ(f.ui.FileDialogs[0].Flags, 2054);
    // The new path enters the recent files.
    EXPECT_EQ(f.settings.Value("MRU", "1"), f.PathOf("New.jov"));
}

TEST(OpenSaveTest, ACancelledSaveAsChangesNothing) {
    DataFileFixture f;
    f.project.FullPath = f.PathOf("Kept.jov");
    // A save-as with no dialog choice queued returns false and touches neither the project's path
    // nor the disk.
    EXPECT_FALSE(f.files.SaveProject(f.project, f.classes, false, true));
    EXPECT_EQ(f.project.FullPath, f.PathOf("Kept.jov"));
    EXPECT_TRUE(f.events.empty());
    EXPECT_TRUE(f.ui.Boxes.empty());
    EXPECT_FALSE(fs::exists(f.PathOf("Kept.jov")));
}

TEST(OpenSaveTest, AValueThatWouldNotReadBackFailsTheSaveAndTouchesNothing) {
    // A CR LF, a lone LF, and the byte that separates key from value in a key line: none could be
    // read back as one value.
    for (const std::string& bad :
         {std::string("two\r\nlines"), std::string("line\nfeed"), std::string("a\x02z")}) {
        DataFileFixture f;
        const std::string path = f.FileWith("Desk.jov", SmallProject("Desk"));
        f.FileWith("Desk.bak", "the older backup");
        ASSERT_TRUE(f.Open(path));
        f.project.ProjectDescription = bad;
        f.events.clear();

        // The value is checked before anything is written: the project, the older backup and the
        // events show nothing of the attempt but its failure.
        EXPECT_FALSE(f.files.SaveProject(f.project, f.classes, false, false));
        EXPECT_EQ(FileBytes(path), SmallProject("Desk"));
        EXPECT_EQ(FileBytes(f.PathOf("Desk.bak")), "the older backup");
        EXPECT_EQ(f.events,
                  std::vector<std::string>{"ProjectSaveFailed Unable to save file. Please try again."});
        ASSERT_EQ(f.ui.Boxes.size(), 1u);
        // All three are reported with the same line-break text.
        EXPECT_NE(f.ui.Boxes[0].Text.find("The value of ProjectDescription holds a line break"),
                  std::string::npos)
            << f.ui.Boxes[0].Text;
    }
}

TEST(OpenSaveTest, AClassNameThatWouldNotReadBackFailsTheSave) {
    DataFileFixture f;
    auto Class = std::make_shared<JOVClass>(f.context);
    Class->ClassName = "Two\nLines";
    // The collection key differs from ClassName; it is the class's own name that makes the save
    // fail.
    f.classes.AddExisting(Class, "x");
    f.project.FullPath = f.PathOf("Desk.jov");
    EXPECT_FALSE(f.files.SaveProject(f.project, f.classes, false, false));
    // No file is created for a save that fails its check.
    EXPECT_FALSE(fs::exists(f.project.FullPath));
}

TEST(OpenSaveTest, AFailedWriteIsReportedAndLeavesNoFileBehind) {
    DataFileFixture f;
    // A folder stands where the chosen file would go, so writing it fails.
    fs::create_directory(f.PathOf("Desk.jov"));
    f.ui.FileChoices.push_back(FileDialogChoice{f.PathOf("Desk.jov"), "Desk.jov"});
    EXPECT_FALSE(f.files.SaveProject(f.project, f.classes, false, true));
    ASSERT_EQ(f.ui.Boxes.size(), 1u);
    EXPECT_NE(f.ui.Boxes[0].Text.find("Routine: SaveProject"), std::string::npos);
    EXPECT_EQ(f.events.back(), "ProjectSaveFailed Unable to save file. Please try again.");
    // Only that folder remains: no temporary file or backup is left.
    EXPECT_EQ(FilesIn(f.folder.Path()), std::vector<std::string>{"Desk.jov"});
}

TEST(OpenSaveTest, AutosavesGoToOnePrivateFileRegisteredOnce) {
    DataFileFixture f;
    f.project.SetProjectName("Unsaved");
    // Third argument true makes this an autosave, which goes to a file of its own under the
    // autosave folder, not to FullPath.
    ASSERT_TRUE(f.files.SaveProject(f.project, f.classes, true, false));
    const std::string temp = f.project.TempFileName;
    const fs::path folder = f.folder.Path() / "autosave";
    ASSERT_EQ(fs::path(temp).parent_path(), folder);
    const std::string name = fs::path(temp).filename().string();
    EXPECT_EQ(name.size(), 12u);
    // The autosave folder is open to its owner alone.
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_NE(FileBytes(temp).find(KeyLine("ProjectName", "Unsaved")), std::string::npos);
    // An autosave enters no recent file but still clears Modified.
    EXPECT_EQ(f.settings.Value("MRU", "1"), std::nullopt);
    EXPECT_FALSE(f.project.Modified());

    f.project.Author = "Ann";
    // A second autosave reuses the same file. The settings hold a single entry, the file's name
    // mapped to its full path.
    ASSERT_TRUE(f.files.SaveProject(f.project, f.classes, true, false));
    EXPECT_EQ(f.project.TempFileName, temp);
    EXPECT_NE(FileBytes(temp).find(KeyLine("Author", "Ann")), std::string::npos);
    const auto entries = f.settings.AllValues("TempFiles");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Name, name);
    EXPECT_EQ(entries[0].Value, temp);
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{name});
}

// The running program holds its autosave file, replaced at every autosave,
// until it ends: another program then recovers nothing of it.
TEST(OpenSaveTest, TheAutosaveFileIsHeldWhileItsProgramRuns) {
    DataFileFixture f;
    {
        // A manager of its own, so leaving the block ends its life and with it the hold on the
        // file.
        MOXFileManagement files(f.context, f.settings);
        files.AutosaveFolder = f.folder.Path() / "autosave";
        ASSERT_TRUE(files.SaveProject(f.project, f.classes, true, false));
        // Held after the first autosave and still after the second, which replaced the file.
        EXPECT_TRUE(DataFiles::IsHeldByRunningProgram(f.project.TempFileName));
        f.project.Author = "Ann";
        ASSERT_TRUE(files.SaveProject(f.project, f.classes, true, false));
        EXPECT_TRUE(DataFiles::IsHeldByRunningProgram(f.project.TempFileName));
    }
    EXPECT_FALSE(DataFiles::IsHeldByRunningProgram(f.project.TempFileName));
    // A file that does not exist counts as not held.
    EXPECT_FALSE(DataFiles::IsHeldByRunningProgram(f.PathOf("none.tmp")));
}

TEST(OpenSaveTest, AnAutosaveFileOpensLikeTheProject) {
    DataFileFixture f;
    f.project.SetProjectName("Recovered");
    ASSERT_TRUE(f.files.SaveProject(f.project, f.classes, true, false));

    // A second fixture, as another run of the program would be, opens the autosave file.
    DataFileFixture g;
    ASSERT_TRUE(g.Open(f.project.TempFileName));
    EXPECT_EQ(g.project.ProjectName(), "Recovered");
}

TEST(OpenSaveTest, AFailedFirstAutosaveIsReportedNotRaised) {
    DataFileFixture f;
    // A regular file stands where the autosave folder's parent should be, so the folder cannot be
    // made.
    WriteBytes(f.folder.Path() / "blocked", "a file where the folder should be");
    f.files.AutosaveFolder = f.folder.Path() / "blocked" / "autosave";
    bool saved = true;
    // The failure comes back as false, with one box and a failure event, never as an exception; no
    // temporary name or settings entry is kept.
    EXPECT_NO_THROW(saved = f.files.SaveProject(f.project, f.classes, true, false));
    EXPECT_FALSE(saved);
    EXPECT_EQ(f.project.TempFileName, "");
    EXPECT_EQ(f.ui.Boxes.size(), 1u);
    EXPECT_EQ(f.events.back(), "ProjectSaveFailed Unable to save file. Please try again.");
    EXPECT_TRUE(f.settings.AllValues("TempFiles").empty());
}

// Files written while it lives cannot grow beyond the size given, as on a
// full disk; the signal that would end the program is ignored meanwhile.
class FileSizeLimit {
public:
    // signal returns the former handler, kept for the destructor. With SIGXFSZ ignored, a write
    // past the limit fails with EFBIG instead of ending the process.
    explicit FileSizeLimit(rlim_t size) : signal_(std::signal(SIGXFSZ, SIG_IGN)) {
        EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &saved_), 0);
        rlimit lowered = saved_;
        // Only the soft limit is lowered; the hard one stays, so the destructor can raise it back.
        lowered.rlim_cur = size;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &lowered), 0);
    }
    ~FileSizeLimit() {
        // The limit is restored before the handler, so no write in between can end the process.
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, signal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*signal_)(int);
};

// A first autosave that fails on a full disk leaves neither its reserved
// file nor its entry; the next one reserves afresh.
TEST(OpenSaveTest, AFailedFirstAutosaveRemovesTheFileItReserved) {
    DataFileFixture f(DataFileFixture::Settings::InMemory);
    f.project.SetProjectName("Unsaved");
    const fs::path folder = f.folder.Path() / "autosave";
    bool saved = true;
    {
        // 100 bytes is too small for the saved project, so the first autosave cannot be written.
        const FileSizeLimit full(100);
        saved = f.files.SaveProject(f.project, f.classes, true, false);
    }

    EXPECT_FALSE(saved);
    EXPECT_EQ(f.events.back(), "ProjectSaveFailed Unable to save file. Please try again.");
    EXPECT_EQ(f.project.TempFileName, "");
    // The file reserved for the autosave is gone, and no entry names it.
    EXPECT_TRUE(FilesIn(folder).empty());
    EXPECT_TRUE(f.settings.AllValues("TempFiles").empty());

    // Without the limit, the next autosave reserves a new file and registers it once.
    ASSERT_TRUE(f.files.SaveProject(f.project, f.classes, true, false));
    const std::string name = fs::path(f.project.TempFileName).filename().string();
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{name});
    const auto entries = f.settings.AllValues("TempFiles");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Name, name);
    EXPECT_NE(FileBytes(f.project.TempFileName).find(KeyLine("ProjectName", "Unsaved")), std::string::npos);
}

// A later autosave that fails keeps the file of the one before, and its entry.
TEST(OpenSaveTest, AFailedLaterAutosaveKeepsTheLastOne) {
    DataFileFixture f(DataFileFixture::Settings::InMemory);
    f.project.SetProjectName("Unsaved");
    ASSERT_TRUE(f.files.SaveProject(f.project, f.classes, true, false));
    const std::string temp = f.project.TempFileName;
    const std::string before = FileBytes(temp);
    // A 500-byte author makes the new text at least 490 bytes larger than the former file. The
    // limit below is that file's size plus 10, so the write must fail.
    f.project.Author = std::string(500, 'a');
    bool saved = true;
    {
        const FileSizeLimit full(before.size() + 10);
        saved = f.files.SaveProject(f.project, f.classes, true, false);
    }

    EXPECT_FALSE(saved);
    // The path, the former bytes and the single entry all survive the failure.
    EXPECT_EQ(f.project.TempFileName, temp);
    EXPECT_EQ(FileBytes(temp), before);
    EXPECT_EQ(f.settings.AllValues("TempFiles").size(), 1u);
}

} // namespace

namespace {

// A project saved once over its file, with a backup copy already there.
struct SavedOverOldFiles {
    // Desk.bak is a copy of older.txt, a separate file. So a backup made by moving the project can
    // be told apart from it, and older.txt shows whether anything wrote through a link.
    explicit SavedOverOldFiles(const std::function<void(DataFileFixture&)>& prepare = {}) {
        path = f.FileWith("Desk.jov", SmallProject("Desk"));
        f.FileWith("older.txt", "the older backup");
        fs::copy_file(f.PathOf("older.txt"), f.PathOf("Desk.bak"));
        EXPECT_TRUE(f.Open(path));
        // A change so that the saved text differs from the former file.
        f.project.Author = "Ann";
        // What the open showed or announced is dropped, so the checks see only the save's boxes
        // and events.
        f.ui.Boxes.clear();
        f.events.clear();
        // prepare runs after the open and before the save, to alter the files the save will meet.
        if (prepare) {
            prepare(f);
        }
        saved = f.files.SaveProject(f.project, f.classes, false, false);
    }

    // The save failed the way every failed save does, naming the reason.
    void ExpectFailedWith(const std::string& reason) const {
        // Exactly one box, from SaveProject and naming the reason, with the failure event last.
        EXPECT_FALSE(saved);
        ASSERT_EQ(f.ui.Boxes.size(), 1u);
        EXPECT_NE(f.ui.Boxes[0].Text.find("Routine: SaveProject"), std::string::npos);
        EXPECT_NE(f.ui.Boxes[0].Text.find(reason), std::string::npos) << f.ui.Boxes[0].Text;
        EXPECT_EQ(f.events.back(), "ProjectSaveFailed Unable to save file. Please try again.");
    }

    DataFileFixture f;
    std::string path;
    bool saved = false;
};

// Only names ending in .tmp, which the save's temporary files carry, as the names in the tests
// below show.
std::vector<std::string> TemporaryFilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const std::string& name : FilesIn(folder)) {
        if (name.ends_with(".tmp")) {
            names.push_back(name);
        }
    }
    return names;
}

TEST(OpenSaveTest, AProjectFileThatIsALinkIsSavedToItsTarget) {
    SavedOverOldFiles s([](DataFileFixture& f) {
        // The project file moves to Target.jov, and Desk.jov becomes a relative link to it.
        fs::rename(f.PathOf("Desk.jov"), f.PathOf("Target.jov"));
        fs::create_symlink("Target.jov", f.PathOf("Desk.jov"));
    });
    ASSERT_TRUE(s.saved);
    // The link survives, the target gets the new text, and the backup gets the former one.
    EXPECT_TRUE(fs::is_symlink(s.path));
    EXPECT_NE(FileBytes(s.f.PathOf("Target.jov")).find(KeyLine("Author", "Ann")), std::string::npos);
    EXPECT_EQ(FileBytes(s.f.PathOf("Desk.bak")), SmallProject("Desk"));
}

TEST(OpenSaveTest, ABackupThatIsALinkIsReplacedNotWrittenThrough) {
    SavedOverOldFiles s([](DataFileFixture& f) {
        // Desk.bak becomes a link to older.txt. The save must replace the link itself and leave
        // older.txt as it was.
        fs::remove(f.PathOf("Desk.bak"));
        fs::create_symlink("older.txt", f.PathOf("Desk.bak"));
    });
    ASSERT_TRUE(s.saved);
    EXPECT_EQ(FileBytes(s.f.PathOf("older.txt")), "the older backup");
    EXPECT_FALSE(fs::is_symlink(s.f.PathOf("Desk.bak")));
    EXPECT_EQ(FileBytes(s.f.PathOf("Desk.bak")), SmallProject("Desk"));
}

TEST(OpenSaveTest, ABackupThatCannotBeMadeFailsTheSaveBeforeTheProjectIsTouched) {
    SavedOverOldFiles s([](DataFileFixture& f) {
        // A directory at the backup's name cannot be replaced, so the save fails.
        fs::remove(f.PathOf("Desk.bak"));
        fs::create_directory(f.PathOf("Desk.bak"));
    });
    s.ExpectFailedWith(
        "Last Error Number: 75.\r\nError Description: Path/File access error: cannot replace " +
        s.f.PathOf("Desk.bak") + " (Is a directory)");
    // The report carries the system error number alongside its text.
    EXPECT_NE(s.f.ui.Boxes[0].Text.find("Last DLL Error: " + std::to_string(EISDIR)), std::string::npos);
    // The project is untouched and no temporary file is left.
    EXPECT_EQ(FileBytes(s.path), SmallProject("Desk"));
    EXPECT_TRUE(TemporaryFilesIn(s.f.folder.Path()).empty());
}

// A project path that became a pipe, or a link to one, is refused at once:
// reading it for the backup would wait for a writer for ever.
TEST(OpenSaveTest, AProjectPathThatIsNoRegularFileIsRefused) {
    for (const bool throughALink : {false, true}) {
        SCOPED_TRACE(throughALink);
        // The project path becomes a FIFO, or a link to one. The report names the FIFO itself, so
        // a link is followed before the check.
        SavedOverOldFiles s([throughALink](DataFileFixture& f) {
            fs::remove(f.PathOf("Desk.jov"));
            const std::string pipe = f.PathOf(throughALink ? "pipe" : "Desk.jov");
            ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
            if (throughALink) {
                fs::create_symlink("pipe", f.PathOf("Desk.jov"));
            }
        });
        const std::string pipe = s.f.PathOf(throughALink ? "pipe" : "Desk.jov");
        s.ExpectFailedWith("Error Description: Path/File access error: cannot save to " + pipe +
                           ": it is not a regular file");
        // The FIFO is left in place and the backup unchanged.
        EXPECT_TRUE(fs::is_fifo(s.path));
        EXPECT_EQ(FileBytes(s.f.PathOf("Desk.bak")), "the older backup");
        EXPECT_TRUE(TemporaryFilesIn(s.f.folder.Path()).empty());
    }
}

TEST(OpenSaveTest, SaveAsOntoAPipeIsRefused) {
    DataFileFixture f;
    const std::string pipe = f.PathOf("Pipe.jov");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // Save-as picks a FIFO: it is refused with the same report, and nothing else appears in the
    // folder.
    f.ui.FileChoices.push_back(FileDialogChoice{pipe, "Pipe.jov"});
    EXPECT_FALSE(f.files.SaveProject(f.project, f.classes, false, true));
    ASSERT_EQ(f.ui.Boxes.size(), 1u);
    EXPECT_NE(f.ui.Boxes[0].Text.find("cannot save to " + pipe + ": it is not a regular file"),
              std::string::npos)
        << f.ui.Boxes[0].Text;
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_EQ(FilesIn(f.folder.Path()), std::vector<std::string>{"Pipe.jov"});
}

// A pipe is no data file: opening it, chosen in the dialog or named, says so
// at once instead of waiting for a writer for ever.
TEST(OpenSaveTest, OpeningAPipeSaysItIsNoDataFile) {
    for (const bool chosen : {true, false}) {
        SCOPED_TRACE(chosen);
        DataFileFixture f;
        const std::string pipe = f.PathOf("Pipe.jov");
        ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
        if (chosen) {
            f.ui.FileChoices.push_back(FileDialogChoice{pipe, "Pipe.jov"});
        }
        // An empty path makes OpenProject ask through the dialog; otherwise the FIFO's path is
        // passed directly. Either way the result is the Invalid File box.
        EXPECT_FALSE(f.files.OpenProject(f.project, f.classes, chosen ? std::string() : pipe));
        ASSERT_EQ(f.ui.Boxes.size(), 1u);
        EXPECT_EQ(f.ui.Boxes[0].Title, "Invalid File");
        EXPECT_TRUE(f.project.FullPath.empty());
    }
}

// Over the limit a write fails instead of ending the program, and neither
// the project nor its former backup is lost.
TEST(OpenSaveTest, AFileSizeLimitFailsTheSaveAndKeepsBothFiles) {
    // Here the limit is lowered without ignoring SIGXFSZ, so the test passes only if the save
    // itself keeps an over-limit write from ending the process.
    SavedOverOldFiles s([](DataFileFixture&) {
        rlimit limit{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
        rlimit lowered = limit;
        lowered.rlim_cur = 100;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lowered), 0);
    });
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // After the save the soft limit goes up to the hard one, not back to any earlier value.
    limit.rlim_cur = limit.rlim_max;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);

    s.ExpectFailedWith("(File too large)");
    EXPECT_EQ(FileBytes(s.f.PathOf("Desk.bak")), "the older backup");
    EXPECT_EQ(FileBytes(s.path), SmallProject("Desk"));
    EXPECT_TRUE(TemporaryFilesIn(s.f.folder.Path()).empty());
}

TEST(OpenSaveTest, AProjectNameAsLongAsTheFileSystemAllowsSavesAndBacksUp) {
    DataFileFixture f;
    // 249 bytes, a two-byte character and .jov make 255 bytes, the longest name Linux file systems
    // commonly take. The second save must make a backup name of the same length.
    const std::string name = std::string(249, 'n') + "\xC3\xA9.jov";
    ASSERT_EQ(name.size(), 255u);
    f.project.FullPath = f.PathOf(name);
    ASSERT_TRUE(f.files.SaveProject(f.project, f.classes, false, false));
    ASSERT_TRUE(f.files.SaveProject(f.project, f.classes, false, false));
    EXPECT_TRUE(fs::exists(f.PathOf(std::string(249, 'n') + "\xC3\xA9.bak")));
    // No temporary file is left behind by either save.
    EXPECT_TRUE(TemporaryFilesIn(f.folder.Path()).empty());
}

// The new file is on the disk before it takes the project's name, and the
// folder after: a power cut leaves the one version or the other.
TEST(OpenSaveTest, ASaveSyncsTheNewFileBeforeItsRenameAndTheFolderAfter) {
    SavedOverOldFiles s;
    ASSERT_TRUE(s.saved);
    // Recording starts after the first save, so only the second save's calls are seen.
    FileCalls::Recording recording;
    s.f.project.Author = "Bo";
    ASSERT_TRUE(s.f.files.SaveProject(s.f.project, s.f.classes, false, false));
    const std::vector<std::string> calls = recording.Calls();
    const std::string folder = s.f.folder.Path().string();
    // Five calls in order: sync the new temporary file, move the old backup aside, rename the
    // project to the backup, rename the temporary to the project, then sync the folder.
    ASSERT_EQ(calls.size(), 5u) << ::testing::PrintToString(calls);
    EXPECT_TRUE(calls[0].starts_with("sync " + folder + "/.Desk.jov.")) << calls[0];
    EXPECT_TRUE(calls[1].starts_with("rename " + s.f.PathOf("Desk.bak") + " " + folder + "/.Desk.bak."));
    EXPECT_EQ(calls[2], "rename " + s.path + " " + s.f.PathOf("Desk.bak"));
    // substr(5) drops the "sync " prefix, leaving the temporary file's path.
    EXPECT_EQ(calls[3], "rename " + calls[0].substr(5) + " " + s.path);
    EXPECT_EQ(calls[4], "sync " + folder);
    EXPECT_NE(FileBytes(s.path).find(KeyLine("Author", "Bo")), std::string::npos);
    EXPECT_NE(FileBytes(s.f.PathOf("Desk.bak")).find(KeyLine("Author", "Ann")), std::string::npos);
    // The set-aside earlier backup is gone too, by a removal that Recording does not note.
    EXPECT_TRUE(TemporaryFilesIn(s.f.folder.Path()).empty());
}

// A file that cannot be moved (immutable, say) fails the save with its own
// name, and the project and the earlier backup stay as they were.
TEST(OpenSaveTest, AFileThatCannotBeMovedKeepsTheProjectAndTheEarlierBackup) {
    struct Case {
        std::string From; // the start of the names whose rename fails
        int Error;
        std::string Named;
        std::string Reason;
    };
    // Renames fail from the project, from any of its temporaries (the prefix ends in the dot), or
    // from the backup. A temporary's failure is reported under the project's name.
    for (const Case& c : {Case{"Desk.jov", EPERM, "Desk.jov", "Operation not permitted"},
                          Case{".Desk.jov.", EIO, "Desk.jov", "Input/output error"},
                          Case{"Desk.bak", EPERM, "Desk.bak", "Operation not permitted"}}) {
        SCOPED_TRACE(c.From);
        std::optional<FileCalls::Recording> recording;
        SavedOverOldFiles s([&recording, &c](DataFileFixture& f) {
            // Recording starts inside prepare, after the open, so only the save's renames can
            // fail.
            recording.emplace();
            recording->FailRenameFrom(f.PathOf(c.From), c.Error);
        });
        // Recording is switched off before the checks.
        recording.reset();
        s.ExpectFailedWith("cannot replace " + s.f.PathOf(c.Named) + " (" + c.Reason + ")");
        EXPECT_EQ(FileBytes(s.f.PathOf("Desk.bak")), "the older backup");
        EXPECT_EQ(FileBytes(s.path), SmallProject("Desk"));
        EXPECT_TRUE(TemporaryFilesIn(s.f.folder.Path()).empty());
    }
}

// Temporary files of the program's pattern that a killed save left, named
// by the open, go at the next save, except one that a running save holds;
// one that came after the open was never named and stays.
TEST(OpenSaveTest, ASaveRemovesTheLeftoversTheOpenNamed) {
    DataFileFixture f;
    const std::string path = f.FileWith("Desk.jov", SmallProject("Desk"));
    // Only the first two are removed at the save. The held one stays, and the lower-case tag, the
    // six-character tag and the other project's name fall outside the pattern.
    for (const std::string name : {".Desk.jov.0A1B2.tmp", ".Desk.bak.FFFFF.tmp", ".Desk.jov.C3D4E.tmp",
                                   ".Desk.jov.abcde.tmp", ".Desk.jov.123456.tmp", ".Other.jov.12345.tmp"}) {
        f.FileWith(name, "left over");
    }
    // An exclusive flock stands for a running save holding the file.
    const int held = ::open(f.PathOf(".Desk.jov.C3D4E.tmp").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    ASSERT_TRUE(f.Open(path));
    // Created after the open, so the open never named it and it must survive.
    f.FileWith(".Desk.jov.99999.tmp", "left after the open");
    EXPECT_TRUE(f.files.SaveProject(f.project, f.classes, false, false));
    ::close(held);
    EXPECT_EQ(TemporaryFilesIn(f.folder.Path()),
              (std::vector<std::string>{".Desk.jov.123456.tmp", ".Desk.jov.99999.tmp", ".Desk.jov.C3D4E.tmp",
                                        ".Desk.jov.abcde.tmp", ".Other.jov.12345.tmp"}));
}

// What a killed save left beside a project that is still there and newer:
// the open names it and opens the file under the name.
TEST(OpenSaveTest, AProjectOpensNamingWhatASaveLeftBesideIt) {
    struct Case {
        std::vector<std::string> Leftovers;
        std::string Lines; // {dir} stands for the folder
    };
    const std::vector<Case> cases = {
        {{".Desk.jov.0A1B2.tmp"}, "\r\nThe file being saved: {dir}/.Desk.jov.0A1B2.tmp"},
        {{".Desk.jov.0A1B2.tmp", ".Desk.bak.FFFFF.tmp"},
         "\r\nThe file being saved: {dir}/.Desk.jov.0A1B2.tmp\r\nThe earlier backup: "
         "{dir}/.Desk.bak.FFFFF.tmp"},
        {{"Desk.bak", ".Desk.bak.FFFFF.tmp"}, "\r\nThe earlier backup: {dir}/.Desk.bak.FFFFF.tmp"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Lines);
        DataFileFixture f;
        const std::string path = f.FileWith("Desk.jov", SmallProject("Desk"));
        for (const std::string& leftover : c.Leftovers) {
            // Each leftover is an hour older than the project, which is still there.
            fs::last_write_time(f.FileWith(leftover, SmallProject("Older")),
                                fs::last_write_time(path) - std::chrono::hours(1));
        }
        EXPECT_TRUE(f.Open(path));
        EXPECT_EQ(f.project.ProjectName(), "Desk");
        ASSERT_EQ(f.ui.Boxes.size(), 1u);
        EXPECT_EQ(f.ui.Boxes[0].Title, "Save Did Not End");
        std::string lines = c.Lines;
        // Every {dir} is replaced by the folder path.
        for (std::size_t at = lines.find("{dir}"); at != std::string::npos; at = lines.find("{dir}")) {
            lines.replace(at, 5, f.folder.Path().string());
        }
        // The open succeeds with the project's own text and one box naming the leftovers.
        EXPECT_EQ(f.ui.Boxes[0].Text, "Opening file: " + path + "\r\nA save of it did not end." + lines);
    }
}

// Killed between its renames, a save leaves no project file: the open says
// where each version is, a path to a line, and reads the newer text; the
// next save writes it to the project and clears what no running save holds.
TEST(OpenSaveTest, AMissingProjectNamesTheBackupAndTheFileOfAnUnendedSave) {
    DataFileFixture f;
    // No Desk.jov: a backup, a whole temporary project, an earlier backup set aside, and a
    // temporary held by flock below.
    f.FileWith("Desk.bak", SmallProject("Desk"));
    f.FileWith(".Desk.jov.0A1B2.tmp", SmallProject("Desk"));
    f.FileWith(".Desk.bak.FFFFF.tmp", "the older backup");
    f.FileWith(".Desk.jov.C3D4E.tmp", "held by a running save");
    const int held = ::open(f.PathOf(".Desk.jov.C3D4E.tmp").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // The open reads the unheld temporary file, yet the project's path stays Desk.jov.
    EXPECT_TRUE(f.Open(f.PathOf("Desk.jov")));
    ASSERT_EQ(f.ui.Boxes.size(), 1u);
    EXPECT_EQ(f.ui.Boxes[0].Title, "Save Did Not End");
    EXPECT_EQ(f.ui.Boxes[0].Text,
              "Opening file: " + f.PathOf("Desk.jov") +
                  "\r\nA save of it did not end.\r\nIts former version: " + f.PathOf("Desk.bak") +
                  "\r\nThe file being saved: " + f.PathOf(".Desk.jov.0A1B2.tmp") +
                  "\r\nThe file being saved: " + f.PathOf(".Desk.jov.C3D4E.tmp") +
                  "\r\nThe earlier backup: " + f.PathOf(".Desk.bak.FFFFF.tmp") + "\r\nOpened instead: " +
                  f.PathOf(".Desk.jov.0A1B2.tmp") + "\r\nSaving the project writes this text to " +
                  f.PathOf("Desk.jov") + " and then removes the files the save left.");
    EXPECT_EQ(f.project.FullPath, f.PathOf("Desk.jov"));
    // Modified is set, so the next save writes the recovered text.
    EXPECT_TRUE(f.project.Modified());

    EXPECT_TRUE(f.files.SaveProject(f.project, f.classes, false, false));
    ::close(held);
    // The save clears what was left, except the file still held.
    EXPECT_EQ(TemporaryFilesIn(f.folder.Path()), std::vector<std::string>{".Desk.jov.C3D4E.tmp"});
    EXPECT_EQ(FileBytes(f.PathOf("Desk.bak")), SmallProject("Desk"));
}

// A first save killed before its rename leaves the whole project only in its
// temporary file: the open names it, with no backup to name, and reads it.
// A text cut short is only named.
TEST(OpenSaveTest, AMissingProjectNamesTheFileOfAnUnendedFirstSave) {
    for (const bool whole : {true, false}) {
        SCOPED_TRACE(whole);
        DataFileFixture f;
        const std::string text = SmallProject("Desk");
        // Either the whole project text or only its first half.
        f.FileWith(".Desk.jov.0A1B2.tmp", whole ? text : text.substr(0, text.size() / 2));
        // Only the whole text opens. The half is named in a box that reports the file missing.
        EXPECT_EQ(f.Open(f.PathOf("Desk.jov")), whole);
        ASSERT_EQ(f.ui.Boxes.size(), 1u);
        const std::string lines =
            "\r\nA save of it did not end.\r\nThe file being saved: " + f.PathOf(".Desk.jov.0A1B2.tmp");
        EXPECT_EQ(
            f.ui.Boxes[0].Text,
            whole ? "Opening file: " + f.PathOf("Desk.jov") + lines + "\r\nOpened instead: " +
                        f.PathOf(".Desk.jov.0A1B2.tmp") + "\r\nSaving the project writes this text to " +
                        f.PathOf("Desk.jov") + " and then removes the files the save left."
                  : "Unable to open file: " + f.PathOf("Desk.jov") + "\r\nFile no longer exists." + lines);
    }
}

// A backup alone, or files of another project, tell of no save.
TEST(OpenSaveTest, AMissingProjectAloneIsJustMissing) {
    // A backup alone, or with a temporary of another project, names no unended save.
    const std::vector<std::vector<std::string>> cases = {{"Desk.bak"}, {"Desk.bak", ".Other.jov.0A1B2.tmp"}};
    for (const auto& leftovers : cases) {
        SCOPED_TRACE(leftovers.back());
        DataFileFixture f;
        for (const std::string& leftover : leftovers) {
            f.FileWith(leftover, SmallProject("Desk"));
        }
        EXPECT_FALSE(f.Open(f.PathOf("Desk.jov")));
        ASSERT_EQ(f.ui.Boxes.size(), 1u);
        EXPECT_EQ(f.ui.Boxes[0].Text,
                  "Unable to open file: " + f.PathOf("Desk.jov") + "\r\nFile no longer exists.");
    }
}

} // namespace
