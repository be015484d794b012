#include "MOXFileManagement.h"
#include "QtSettingsStore.h"
#include "RunFixture.h"
#include "VbModuleChecker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

// Every file the fixtures expect a generation run to write passes the
// checker: the whole runs under generate/ as they stand, and the projects of
// the method and Add/Update cases through a run of their own (their expected
// files are the methods sections of the same modules).

namespace {

namespace fs = std::filesystem;

const fs::path Fixtures = HALVEK_FIXTURES;

std::string ReadBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::map<std::string, std::string> FolderFiles(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        files[entry.path().filename().string()] = ReadBytes(entry.path());
    }
    return files;
}

std::vector<fs::path> CaseFolders(const std::string& area) {
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(Fixtures / area)) {
        if (entry.is_directory()) {
            folders.push_back(entry.path());
        }
    }
    std::sort(folders.begin(), folders.end());
    return folders;
}

// Cases whose files are expected not to pass, each with its reason.
const std::map<std::string, std::string> Exempt{
    {"generate/ask-cancel-form",
     "the run is cancelled at the test form, so its project file names modules the run "
     "never wrote"},
    {"generate/ask-leave-class",
     "the run leaves a class module that the case put there as a one-line stand-in"},
    {"generate/leave", "the run leaves modules that the case put there as one-line stand-ins"},
    {"addupdate/key-kinds",
     "a class without Retrieve gets the designed line \"You MUST add the Retrieve Function "
     "...\" in place of Update, a note to the developer that is not code"},
};

std::string CaseName(const fs::path& folder) {
    return folder.parent_path().filename().string() + "/" + folder.filename().string();
}

TEST(GeneratedModulesTest, EveryExpectedRunPassesTheChecker) {
    for (const fs::path& folder : CaseFolders("generate")) {
        if (Exempt.contains(CaseName(folder))) {
            continue;
        }
        EXPECT_EQ(ToText(VbModuleChecker().CheckRun(FolderFiles(folder / "expected"))), "")
            << CaseName(folder);
    }
}

class ProjectRun : public RunFixture {
public:
    explicit ProjectRun(const fs::path& projectFile, bool debug) {
        QtSettingsStore settings(temp.Path() / "config");
        MOXFileManagement files(context, settings);
        opened = files.OpenProject(*project, *classes, projectFile.string());
        context.Debug = debug;
    }
    bool opened = false;
};

TEST(GeneratedModulesTest, TheProjectsOfTheMethodAndAddUpdateCasesGenerateModulesThatPass) {
    for (const std::string area : {"methods", "addupdate"}) {
        for (const fs::path& folder : CaseFolders(area)) {
            if (Exempt.contains(CaseName(folder))) {
                continue;
            }
            const bool debug = ReadBytes(folder / "switches").find("debug") != std::string::npos;
            ProjectRun run(folder / "Project.jov", debug);
            ASSERT_TRUE(run.opened) << CaseName(folder);
            run.Generate();
            ASSERT_EQ(run.events.back().rfind("OperationComplete(", 0), 0u) << CaseName(folder);
            EXPECT_EQ(ToText(VbModuleChecker().CheckRun(run.Files())), "") << CaseName(folder);
        }
    }
}

// A section file holds a kind column before "|"; what follows is the line.
std::string SectionText(const std::string& fixture) {
    std::istringstream lines(fixture);
    std::string line;
    std::string text;
    while (std::getline(lines, line)) {
        const auto bar = line.find('|');
        std::string code = bar == std::string::npos ? line : line.substr(bar + 1);
        text += (code.starts_with(" ") ? code.substr(1) : code) + "\r\n";
    }
    return text;
}

TEST(GeneratedModulesTest, EverySectionAndSupportFileFixtureHasClosedBlocksAndTypedDeclarations) {
    for (const std::string area : {"codegen", "supportfiles"}) {
        for (const auto& entry : fs::directory_iterator(Fixtures / area)) {
            const std::string text = ReadBytes(entry.path());
            const std::string code = area == "codegen" ? SectionText(text) : text;
            EXPECT_EQ(ToText(VbModuleChecker().CheckFragment(entry.path().filename().string(), code)), "");
        }
    }
}

} // namespace
