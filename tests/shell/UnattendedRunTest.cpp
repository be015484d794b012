/*
 * Runs the built executable as a child process over fixture case folders and checks what it leaves
 * behind, and directly checks the functions that refuse output folders and headless starts. For
 * each case, UnattendedCase::Run builds a temporary folder holding the project, the output folder
 * and private config, data and runtime folders. It then starts the program through the shell with
 * the display variables removed and standard error sent to a file. Check must follow Run and
 * compares the exit status, the output listing and contents, standard error and the stored
 * settings with the case's files.
 */
#include "UnattendedRun.h"
#include "Fixtures.h"
#include "HomeFolders.h"
#include "TempFolder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each folder under this one is one case for UnattendedRunTest.
const fs::path Cases = FixturePath("unattended");

// Splits on '\n'; a final newline adds no empty line, and a '\r' before it stays in the line.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> Lines(const fs::path& path) {
    return LinesOf(FileBytes(path));
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that contains from, as in
    // Quoted, is not replaced again and the loop ends.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

std::string Quoted(const std::string& word) {
    // Shell single quoting: each quote inside closes the string, adds an escaped quote and reopens
    // it, so a'b becomes 'a'\''b'.
    return "'" + Replace(word, "'", "'\\''") + "'";
}

// Every file and folder under the folder, relative, folders ending in "/".
std::vector<std::string> Listing(const fs::path& folder) {
    std::vector<std::string> names;
    // A missing output or config folder lists as empty.
    if (!fs::is_directory(folder)) {
        return names;
    }
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        names.push_back(fs::relative(entry.path(), folder).string() + (entry.is_directory() ? "/" : ""));
    }
    // Sorted, so the comparison with the case's expected-files does not depend on directory order.
    std::sort(names.begin(), names.end());
    return names;
}

// One case: a project, the words of the command line ({project}, {folder}
// and {temp} stand for the paths of the run), the files put into the output
// folder first (names listed in "readonly" lose their write bits; "links"
// holds "name -> target" lines), the variables taken out of the environment
// ("unset") and those set ("environment"), the expected status, the expected
// files (contents under "expected/"), the lines expected on standard error,
// those that must not be there ("stderr-absent") and those that stand there
// as whole lines, each as often as listed ("stderr-lines"), and "no-settings"
// when nothing may be stored.
class UnattendedCase {
public:
    explicit UnattendedCase(const fs::path& folder) : case_(folder) {}

    void Run() {
        const fs::path out = temp_.Path() / "out";
        const fs::path project = temp_.Path() / "project.jov";
        // A case without its own project uses a shared fixture project.
        fs::copy_file(fs::exists(case_ / "project.jov") ? case_ / "project.jov"
                                                        : FixturePath("generate/direct-v6/project.jov"),
                      project);
        fs::create_directory(out);
        if (fs::exists(case_ / "files")) {
            fs::copy(case_ / "files", out, fs::copy_options::recursive);
        }
        for (const std::string& link : Lines(case_ / "links")) {
            const std::size_t arrow = link.find(" -> ");
            // The text after " -> " is the link target, written as given; the name before it is
            // made inside the output folder.
            fs::create_symlink(link.substr(arrow + 4), out / link.substr(0, arrow));
        }
        for (const std::string& name : Lines(case_ / "readonly")) {
            // Leaves only read bits, so the program meets these files without write permission.
            fs::permissions(out / name,
                            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        }
        // Fills the placeholders of the argument and environment lines with this run's paths.
        const auto fill = [&](const std::string& text) {
            return Replace(Replace(Replace(text, "{project}", project.string()), "{folder}", out.string()),
                           "{temp}", temp_.Path().string());
        };
        const fs::path runtime = temp_.Path() / "runtime";
        fs::create_directory(runtime);
        // The runtime folder is owner-only, as the XDG base directory rules require of
        // XDG_RUNTIME_DIR.
        fs::permissions(runtime, fs::perms::owner_all);
        // The run starts in the temp folder, so relative words resolve there; removing DISPLAY and
        // WAYLAND_DISPLAY makes it a start without a display.
        std::string command = "cd " + Quoted(temp_.Path().string()) + " && env -u DISPLAY -u WAYLAND_DISPLAY";
        for (const std::string& variable : Lines(case_ / "unset")) {
            command += " -u " + Quoted(variable);
        }
        // Config, data and runtime point into the temp folder, so the settings land under its
        // config folder, where Check reads them.
        command += " XDG_CONFIG_HOME=" + Quoted((temp_.Path() / "config").string()) +
                   " XDG_DATA_HOME=" + Quoted((temp_.Path() / "data").string()) +
                   " XDG_RUNTIME_DIR=" + Quoted(runtime.string());
        for (const std::string& variable : Lines(case_ / "environment")) {
            command += " " + Quoted(fill(variable));
        }
        command += " " + Quoted(HALVEK_EXECUTABLE);
        for (const std::string& word : Lines(case_ / "arguments")) {
            command += " " + Quoted(fill(word));
        }
        command += " 2>" + Quoted((temp_.Path() / "stderr").string());
        const int result = std::system(command.c_str());
        // A run ended by a signal fails here and leaves status_ at -1; the fatal assertion returns
        // from Run.
        ASSERT_TRUE(WIFEXITED(result));
        status_ = WEXITSTATUS(result);
        errors_ = FileBytes(temp_.Path() / "stderr");
    }

    void Check() const {
        const fs::path out = temp_.Path() / "out";
        // The status file is parsed with stoi, so a trailing newline is fine; standard error is
        // shown on a mismatch.
        EXPECT_EQ(status_, std::stoi(FileBytes(case_ / "status"))) << errors_;
        EXPECT_EQ(Listing(out), Lines(case_ / "expected-files"));
        if (fs::exists(case_ / "expected")) {
            for (const std::string& name : Listing(case_ / "expected")) {
                ExpectGolden(FileBytes(out / name), case_ / "expected" / name);
            }
        }
        // "stderr" lines may appear anywhere, even inside a longer line.
        for (const std::string& line : Lines(case_ / "stderr")) {
            EXPECT_NE(errors_.find(line), std::string::npos) << "missing: " << line << "\nin:\n" << errors_;
        }
        for (const std::string& line : Lines(case_ / "stderr-absent")) {
            EXPECT_EQ(errors_.find(line), std::string::npos) << "present: " << line << "\nin:\n" << errors_;
        }
        const std::vector<std::string> wholeLines = Lines(case_ / "stderr-lines");
        const std::vector<std::string> errorLines = LinesOf(errors_);
        // A line listed twice must stand as a whole line exactly twice.
        for (const std::string& line : wholeLines) {
            EXPECT_EQ(std::count(errorLines.begin(), errorLines.end(), line),
                      std::count(wholeLines.begin(), wholeLines.end(), line))
                << "not a whole line as often as listed: " << line << "\nin:\n"
                << errors_;
        }
        const std::string settings =
            FileBytes(temp_.Path() / "config" / "Corvellan" / "Verimond Professional.ini");
        // No run may store a [Window] section.
        EXPECT_EQ(settings.find("[Window]"), std::string::npos);
        if (fs::exists(case_ / "no-settings")) {
            // The config folder must be absent or empty.
            EXPECT_TRUE(Listing(temp_.Path() / "config").empty());
        }
    }

private:
    fs::path case_;
    TempFolder temp_;
    int status_ = -1;
    std::string errors_;
};

struct UnattendedRunTest : ::testing::TestWithParam<std::string> {};

TEST_P(UnattendedRunTest, EndsWithItsStatus) {
    UnattendedCase run(Cases / GetParam());
    // A fatal failure in Run stops the test before Check.
    ASSERT_NO_FATAL_FAILURE(run.Run());
    run.Check();
}

// One instance per case folder.
INSTANTIATE_TEST_SUITE_P(Cases, UnattendedRunTest, ::testing::ValuesIn(CaseFolders(Cases)), CaseName());

struct FolderRefusal {
    std::string Folder;
    bool DeleteFirst;
    std::string Reason; // empty: the run may go on
};

struct FolderRefusalTest : ::testing::TestWithParam<FolderRefusal> {};

TEST_P(FolderRefusalTest, RefusesFoldersThatNoRunMayTouch) {
    const FolderRefusal& c = GetParam();
    // "/home/builder" is passed as the only known home folder.
    const std::string refusal = UnattendedFolderRefusal(c.Folder, c.DeleteFirst, {"/home/builder"});
    if (c.Reason.empty()) {
        EXPECT_EQ(refusal, "");
    } else {
        // Refusals are matched by a part of their text.
        EXPECT_NE(refusal.find(c.Reason), std::string::npos) << refusal;
    }
}

// From the cases: "/tmp/../" counts as the root; the home folder is refused only when it would be
// emptied first, while a folder under it may be emptied.
INSTANTIATE_TEST_SUITE_P(Folders, FolderRefusalTest,
                         ::testing::Values(FolderRefusal{"", false, "No output folder was given"},
                                           FolderRefusal{"C:\\out\\", false, "is not an absolute path"},
                                           FolderRefusal{"/", false, "the root of the file system"},
                                           FolderRefusal{"/tmp/../", true, "the root of the file system"},
                                           FolderRefusal{"/home/builder/", true, "the home folder"},
                                           FolderRefusal{"/home/builder/", false, ""},
                                           FolderRefusal{"/home/builder/out/", true, ""}));

// Without HOME (cron, a service) the user database still names the home
// folder, which "/DELETE" must not empty; with no home known at all, "/DELETE"
// is refused wherever it points.
TEST(HomeFolderRefusalTest, KnowsTheHomeFolderWithoutHome) {
    const TempFolder home;
    // Both an unset and an empty HOME fall back to the folder given second.
    for (const char* HOME : {static_cast<const char*>(nullptr), ""}) {
        const std::vector<fs::path> homes = HomeFolders(HOME, home.Path());
        ASSERT_EQ(homes, std::vector<fs::path>{home.Path()});
        EXPECT_NE(UnattendedFolderRefusal(home.Path().string() + "/", true, homes).find("the home folder"),
                  std::string::npos);
        EXPECT_EQ(UnattendedFolderRefusal((home.Path() / "out").string(), true, homes), "");
    }
    // A set HOME comes first, then the other folder; the two collapse to one when they are equal.
    EXPECT_EQ(HomeFolders("/home/ann", home.Path()), (std::vector<fs::path>{"/home/ann", home.Path()}));
    EXPECT_EQ(HomeFolders("/home/ann", "/home/ann"), std::vector<fs::path>{"/home/ann"});
}

// A project word that names something other than a file says what it names.
TEST(HeadlessStartRefusalTest, SaysWhatAProjectWordNamesWhenItIsNoFile) {
    const TempFolder temp;
    fs::create_directory(temp.Path() / "folder.jov");
    // The link points at itself, making a loop.
    fs::create_symlink("loop.jov", temp.Path() / "loop.jov");
    ASSERT_EQ(mkfifo((temp.Path() / "pipe.jov").c_str(), 0600), 0);
    std::ofstream(temp.Path() / "left.jov") << "x";
    // A hidden temporary file beside left.jov marks a save that did not end.
    std::ofstream(temp.Path() / ".left.jov.0A1B2.tmp") << "x";
    const CommandLineReading reading =
        ReadCommandLine({"folder.jov", "loop.jov", "pipe.jov", "gone.jov", "left.jov", "/out", "/C"},
                        ProjectFileKind, temp.Path());
    const std::string text = HeadlessStartRefusal(reading);
    const std::string folder = temp.Path().string();
    for (const std::string& line :
         {"The project file " + folder + "/folder.jov is a folder.\n",
          "The project file " + folder + "/loop.jov is a symbolic link that leads round in a loop.\n",
          "The project file " + folder + "/pipe.jov is not a regular file.\n",
          "The project file " + folder + "/gone.jov does not exist.\n",
          "The project file " + folder +
              "/left.jov has the files of a save beside it.\nA save of it did not "
              "end.\nThe file being saved: " +
              folder + "/.left.jov.0A1B2.tmp"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "in:\n" << text;
    }
}

// Only a command line without "/C" in capitals hears what a start without a
// display runs; a refused unattended run ends with its reasons.
TEST(HeadlessStartRefusalTest, SaysWhatRunsWithoutADisplayOnlyWithoutTheCompileSwitch) {
    const std::string sentence =
        "There is no display, and without one Halvek runs only an unattended generation "
        "(a project file, an output folder and \"/C\"); nothing was done.";
    // Each case gives the command line words and whether the sentence must end the text; "/C"
    // alone, with no project or folder, also keeps it out.
    const struct {
        std::vector<std::string> Words;
        bool Said;
    } cases[] = {{{"gone.jov", "/out", "/C"}, false},
                 {{"/C"}, false},
                 {{"gone.jov", "/out", "/c"}, true},
                 {{"gone.jov", "/out"}, true},
                 {{}, true}};
    const TempFolder temp;
    for (const auto& c : cases) {
        const std::string text = HeadlessStartRefusal(ReadCommandLine(c.Words, ProjectFileKind, temp.Path()));
        SCOPED_TRACE(text);
        EXPECT_EQ(text.ends_with(sentence), c.Said);
        // The text never ends in a newline.
        EXPECT_FALSE(text.ends_with("\n"));
    }
}

TEST(HomeFolderRefusalTest, RefusesDeleteWhenNoHomeIsKnown) {
    // No HOME and an empty fallback leave no home folder known.
    const std::vector<fs::path> homes = HomeFolders(nullptr, "");
    EXPECT_TRUE(homes.empty());
    EXPECT_NE(UnattendedFolderRefusal("/srv/out/", true, homes).find("The home folder is not known"),
              std::string::npos);
    // Without deletion the same folder is accepted.
    EXPECT_EQ(UnattendedFolderRefusal("/srv/out/", false, homes), "");
}

} // namespace
