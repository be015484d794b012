#include "DataFileFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

namespace fs = std::filesystem;

const fs::path Fixtures = fs::path(HALVEK_FIXTURES) / "datafile";

std::vector<fs::path> Entries(const fs::path& folder) {
    std::vector<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(folder)) {
        entries.push_back(entry.path());
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

// The file as it reads after a save to another path: only the FullPath line differs.
std::string WithFullPath(const std::string& bytes, const std::string& path) {
    const std::string key = KeyLine("FullPath", "");
    const auto start = bytes.find("\r\n" + key) + 2;
    const auto end = bytes.find("\r\n", start);
    return bytes.substr(0, start) + key + path + bytes.substr(end);
}

// Every case folder holds a project that opens and saves back byte for byte.
TEST(FixtureCasesTest, SavedProjectsReadBackIdentical) {
    for (const fs::path& caseFolder : Entries(Fixtures / "roundtrip")) {
        SCOPED_TRACE(caseFolder.filename().string());
        DataFileFixture f;
        const std::string original = FileBytes(caseFolder / "Project.jov");
        const std::string path = f.FileWith("Project.jov", original);

        ASSERT_TRUE(f.Open(path));
        EXPECT_TRUE(f.ui.Boxes.empty());
        ASSERT_TRUE(f.files.SaveProject(f.project, f.classes, false, false));

        EXPECT_EQ(FileBytes(path), WithFullPath(original, path));
        EXPECT_EQ(FileBytes(f.PathOf("Project.bak")), original);
    }
}

// Every damaged file fails to open, after an error report, and stays out of
// the recent files.
TEST(FixtureCasesTest, DamagedFilesDoNotOpen) {
    for (const fs::path& file : Entries(Fixtures / "damaged")) {
        SCOPED_TRACE(file.filename().string());
        DataFileFixture f;
        const std::string path = f.FileWith("Damaged.jov", FileBytes(file));

        EXPECT_FALSE(f.Open(path));
        ASSERT_FALSE(f.ui.Boxes.empty());
        EXPECT_NE(f.ui.Boxes.back().Text.find("Routine: "), std::string::npos) << f.ui.Boxes.back().Text;
        EXPECT_FALSE(f.context.IsOpeningProject);
        EXPECT_EQ(f.settings.Value("MRU", "1"), std::nullopt);
        EXPECT_EQ(std::count(f.events.begin(), f.events.end(), "ProjectSavedSuccessfully"), 0);
        EXPECT_EQ(f.ui.LoadingWindow.back(), "Unload");
    }
}

} // namespace

// A file cut short anywhere before the end of its class section, at a line end
// or inside a line, never opens, and reading it stays within the file.
TEST(FixtureCasesTest, AFileCutShortDoesNotOpen) {
    const std::string original = FileBytes(Fixtures / "roundtrip" / "full" / "Project.jov");
    const std::size_t end = original.rfind("End Classes");
    ASSERT_NE(end, std::string::npos);
    for (std::size_t length = 0; length < end + 11; ++length) {
        const bool lineEnd = length >= 2 && original.compare(length - 2, 2, "\r\n") == 0;
        if (!lineEnd && length % 7 != 0) {
            continue;
        }
        SCOPED_TRACE(length);
        DataFileFixture f;
        EXPECT_FALSE(f.Open(f.FileWith("Cut.jov", original.substr(0, length))));
        EXPECT_FALSE(f.context.IsOpeningProject);
    }
}
