/*
 * Tests AddToRecentFiles against a settings store in a fresh temporary folder. Entries live in
 * section "MRU" under keys "1", "2" and so on, and the limit lives in Options/RecentFileCount. The
 * fixture writes and reads these directly, so each test sees exactly what the function stored. The
 * recording interface counts how often the recent-file menu is reloaded.
 */
#include "Globals.h"
#include "QtSettingsStore.h"
#include "RecordingUserInterface.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

namespace {

// "/f1.jov" to "/f<count>.jov".
std::vector<std::string> Numbered(int count) {
    std::vector<std::string> paths;
    for (int i = 1; i <= count; ++i) {
        paths.push_back("/f" + std::to_string(i) + ".jov");
    }
    return paths;
}

class RecentFilesTest : public testing::Test {
protected:
    void Store(const std::vector<std::string>& paths) {
        for (std::size_t i = 0; i < paths.size(); ++i) {
            ASSERT_TRUE(store.SetValue("MRU", std::to_string(i + 1), paths[i]));
        }
    }
    void SetCount(const std::string& count) {
        ASSERT_TRUE(store.SetValue("Options", "RecentFileCount", count));
    }

    std::vector<std::string> Listed() {
        std::vector<std::string> paths;
        // Reads keys from "1" upward and stops at the first missing number, so a gap would end the
        // list.
        for (int position = 1; const auto path = store.Value("MRU", std::to_string(position)); ++position) {
            paths.push_back(*path);
        }
        return paths;
    }

    void Add(const std::string& path) { Globals::AddToRecentFiles(context, store, path); }

    TempFolder folder;
    QtSettingsStore store{folder.Path()};
    RecordingUserInterface ui;
    ProgramContext context{ui};
};

TEST_F(RecentFilesTest, TheFirstPathOfAnEmptyListIsEntryOne) {
    Add("/p/a.jov");
    EXPECT_EQ(Listed(), std::vector<std::string>{"/p/a.jov"});
    EXPECT_EQ(ui.RecentListLoads, 1);
}

TEST_F(RecentFilesTest, AListedPathMovesToTheFront) {
    Store({"/a.jov", "/b.jov", "/c.jov", "/d.jov"});
    Add("/c.jov");
    // "/c.jov" moves from entry 3 to entry 1, entries 1 and 2 shift down one place, and entry 4 is
    // untouched.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"/c.jov", "/a.jov", "/b.jov", "/d.jov"}));
}

TEST_F(RecentFilesTest, PathsDifferingInLetterCaseAreDifferentFiles) {
    Store({"/p/A.jov"});
    Add("/p/a.jov");
    // Matching is case-sensitive, so "/p/a.jov" is added in front rather than replacing
    // "/p/A.jov".
    EXPECT_EQ(Listed(), (std::vector<std::string>{"/p/a.jov", "/p/A.jov"}));
}

TEST_F(RecentFilesTest, EntriesAreOrderedByNumberNotByName) {
    Store(Numbered(10));
    // Entry 10 must stay last; ordering the keys as text would put "10" before "2".
    Add("/f9.jov");
    EXPECT_EQ(Listed(), (std::vector<std::string>{"/f9.jov", "/f1.jov", "/f2.jov", "/f3.jov", "/f4.jov",
                                                  "/f5.jov", "/f6.jov", "/f7.jov", "/f8.jov", "/f10.jov"}));
}

TEST_F(RecentFilesTest, TheCountLimitsTheEntriesRewritten) {
    Store(Numbered(10));
    SetCount("4");
    Add("/new.jov");
    // With a count of 4, only entries 1 to 4 are rewritten. The new path takes entry 1, f1 to f3
    // move to 2 to 4, f4 is overwritten, and f5 to f10 stay where they were.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"/new.jov", "/f1.jov", "/f2.jov", "/f3.jov", "/f5.jov",
                                                  "/f6.jov", "/f7.jov", "/f8.jov", "/f9.jov", "/f10.jov"}));
}

TEST_F(RecentFilesTest, ACountOfZeroWritesNothingButStillRefreshesTheMenu) {
    Store({"/a.jov"});
    SetCount("0");
    // With a count of zero nothing is written, yet the menu is still reloaded once.
    Add("/b.jov");
    EXPECT_EQ(Listed(), std::vector<std::string>{"/a.jov"});
    EXPECT_EQ(ui.RecentListLoads, 1);
}

TEST_F(RecentFilesTest, AMissingCountIsWrittenAsTen) {
    Add("/a.jov");
    EXPECT_EQ(store.Value("Options", "RecentFileCount"), "10");
}

TEST_F(RecentFilesTest, ACountThatIsNoNumberMeansTenAndIsKept) {
    Store(Numbered(12));
    SetCount("many");
    // "many" acts as 10 but is left in the store. Of 12 entries, f1 to f9 move to 2 to 10, f10 is
    // overwritten, and f11 and f12 stay at 11 and 12.
    Add("/new.jov");
    EXPECT_EQ(store.Value("Options", "RecentFileCount"), "many");
    const auto listed = Listed();
    ASSERT_EQ(listed.size(), 12u);
    EXPECT_EQ(listed[0], "/new.jov");
    EXPECT_EQ(listed[9], "/f9.jov");
    EXPECT_EQ(listed[10], "/f11.jov");
}

TEST_F(RecentFilesTest, AnEmptyPathChangesNothing) {
    Store({"/a.jov"});
    // An empty path changes nothing: no menu reload, and no count is written.
    Add("");
    EXPECT_EQ(Listed(), std::vector<std::string>{"/a.jov"});
    EXPECT_EQ(ui.RecentListLoads, 0);
    EXPECT_EQ(store.Value("Options", "RecentFileCount"), std::nullopt);
}

} // namespace
