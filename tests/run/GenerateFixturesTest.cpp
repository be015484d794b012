#include "CodeLines.h"
#include "Fixtures.h"
#include "MOXFileManagement.h"
#include "PreviewBuilders.h"
#include "QtSettingsStore.h"
#include "RunFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

// Every case folder under tests/fixtures/generate holds a project data file
// (project.jov), optionally the files put into the output folder before the
// run (existing/), the run's settings (run: one setting a line,
// "FileHandling=<n>", "Answers=<n>,<n>..." for the conflict dialog, "Debug"
// for /DEBUG, "Compile"; without it file handling 3), the events expected in
// order (events, one a line, where the case is about them) and every file of
// the folder after the run (expected/), byte for byte. The expected files, the
// events and the project file (as a save writes it) are golden files.

namespace {

namespace fs = std::filesystem;

const fs::path FixtureRoot = FixturePath("generate");

struct RunSettings {
    long FileHandling = FileHandlingMode::BackupAndOverwrite;
    std::deque<long> Answers;
    bool Debug = false;
    bool Compile = false;
};

RunSettings ReadRunSettings(const fs::path& path) {
    RunSettings settings;
    std::istringstream lines(FileBytes(path));
    std::string line;
    while (std::getline(lines, line)) {
        const std::string name = line.substr(0, line.find('='));
        const std::string value = line.find('=') == std::string::npos ? "" : line.substr(line.find('=') + 1);
        if (name == "FileHandling") {
            settings.FileHandling = std::stol(value);
        } else if (name == "Answers") {
            std::istringstream answers(value);
            std::string answer;
            while (std::getline(answers, answer, ',')) {
                settings.Answers.push_back(std::stol(answer));
            }
        } else if (name == "Debug") {
            settings.Debug = true;
        } else if (name == "Compile") {
            settings.Compile = true;
        } else if (!name.empty()) {
            ADD_FAILURE() << "unknown run setting " << line;
        }
    }
    return settings;
}

class GenerateFixture : public ::testing::TestWithParam<std::string>, protected RunFixture {
protected:
    fs::path Case() const { return FixtureRoot / GetParam(); }

    void OpenProject() {
        QtSettingsStore settings(temp.Path() / "config");
        MOXFileManagement files(context, settings);
        ASSERT_TRUE(files.OpenProject(*project, *classes, (Case() / "project.jov").string()));
    }

    void PutExistingFiles() const {
        if (fs::exists(Case() / "existing")) {
            for (const auto& entry : fs::directory_iterator(Case() / "existing")) {
                fs::copy_file(entry.path(), fs::path(folder) / entry.path().filename());
            }
        }
    }

    void CompareOrUpdateFiles() const {
        const fs::path expected = Case() / "expected";
        if (UpdatingGolden()) {
            fs::remove_all(expected);
            fs::create_directories(expected);
            for (const auto& [name, content] : Files()) {
                ExpectGolden(content, expected / name);
            }
            return;
        }
        std::map<std::string, std::string> wanted;
        for (const auto& entry : fs::directory_iterator(expected)) {
            wanted[entry.path().filename().string()] = FileBytes(entry.path());
        }
        const auto files = Files();
        std::vector<std::string> names;
        std::vector<std::string> wantedNames;
        for (const auto& [name, content] : files) {
            names.push_back(name);
        }
        for (const auto& [name, content] : wanted) {
            wantedNames.push_back(name);
        }
        EXPECT_EQ(names, wantedNames);
        for (const auto& [name, content] : wanted) {
            if (files.count(name) != 0) {
                EXPECT_EQ(files.at(name), content) << "file " << name;
            }
        }
    }

    void CompareOrUpdateEvents() const {
        const fs::path path = Case() / "events";
        if (!fs::exists(path)) {
            return;
        }
        std::string text;
        for (const std::string& event : events) {
            text += event + "\n";
        }
        ExpectGolden(text, path);
    }
};

TEST_P(GenerateFixture, TheFolderAfterTheRunHoldsExactlyTheExpectedFiles) {
    OpenProject();
    const RunSettings run = fs::exists(Case() / "run") ? ReadRunSettings(Case() / "run") : RunSettings{};
    context.Debug = run.Debug;
    resolver.Answers = run.Answers;
    generator.Compile.LogFolder = temp.Path() / "data";
    PutExistingFiles();
    Generate(run.FileHandling, run.Compile);
    CompareOrUpdateFiles();
    CompareOrUpdateEvents();
}

// The first preview of each class, before any run, shows the text that a run
// then writes into the class's file.
TEST_P(GenerateFixture, EachClassFileIsWhatItsFirstPreviewShows) {
    OpenProject();
    const RunSettings run = fs::exists(Case() / "run") ? ReadRunSettings(Case() / "run") : RunSettings{};
    context.Debug = run.Debug;
    std::map<std::string, std::string> previews;
    for (const auto& Class : *classes) {
        const PreviewListing listing =
            BuildPreview(DisplayClassCode, {context, *project, *classes, generator, Class->ClassName, ""});
        ASSERT_FALSE(listing.Lists.empty()) << Class->ClassName;
        std::string text;
        // The first list holds the preview's headings.
        for (std::size_t list = 1; list < listing.Lists.size(); ++list) {
            text += JoinOutputLines(listing.Lists[list]);
        }
        previews[project->ClassPrefix + Class->ClassName + ".cls"] = text;
    }
    Generate();
    const auto files = Files();
    for (const auto& [name, text] : previews) {
        // A run that ends early writes no class files.
        if (files.count(name) != 0) {
            EXPECT_EQ(files.at(name), text) << name;
        }
    }
}

// The text with the value of its FullPath line taken out: a save names the
// file it wrote, while a case's project file names none.
std::string WithoutFullPath(const std::string& bytes) {
    const std::string key = "\r\nFullPath\x02";
    const auto start = bytes.find(key);
    if (start == std::string::npos) {
        return bytes;
    }
    const auto valueStart = start + key.size();
    return bytes.substr(0, valueStart) + bytes.substr(bytes.find("\r\n", valueStart));
}

// Each case's project file is exactly what a save of its project writes, so
// the cases show projects as the program stores them.
TEST_P(GenerateFixture, TheProjectFileIsAsASaveWritesIt) {
    const std::string original = FileBytes(Case() / "project.jov");
    const fs::path copy = temp.Path() / "project.jov";
    std::ofstream(copy, std::ios::binary) << original;
    QtSettingsStore settings(temp.Path() / "config");
    MOXFileManagement files(context, settings);
    ASSERT_TRUE(files.OpenProject(*project, *classes, copy.string()));
    ASSERT_TRUE(files.SaveProject(*project, *classes, false, false));
    ExpectGolden(WithoutFullPath(FileBytes(copy)), Case() / "project.jov");
}

INSTANTIATE_TEST_SUITE_P(Cases, GenerateFixture, ::testing::ValuesIn(CaseFolders(FixtureRoot)), CaseName());

} // namespace
