/*
 * Tests QtSettingsStore, a store of string values by section and name kept in one INI-style file
 * below a given folder. Values round-trip byte for byte, names listed per section come back
 * sorted, names that would nest are refused, and writes replace the file only when something
 * changes. Several tests write through one instance and read through another on the same folder,
 * and at times a reader opened earlier is expected to see later writes.
 */
#include "QtSettingsStore.h"
#include "Fixtures.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>

namespace {

// Byte for byte, whether or not the value is UTF-8.
TEST(QtSettingsStoreTest, ValuesComeBackExactly) {
    TempFolder folder;
    QtSettingsStore store(folder.Path());
    // The list mixes leading and trailing blanks, quotes and separators, a leading @, control
    // bytes and bytes that are not UTF-8, each stored under its own numbered name.
    const std::vector<std::string> values = {" ", "", "  two blanks around  ", "C:\\Projects\\a, b.jov",
                                             "@starts with at", "j\xC3\xBCrgen", "\"quoted\"", "a=b;c#d",
                                             // Paths need not be UTF-8 and may hold any byte but NUL.
                                             "/home/ann/Caf\xE9/Desk.jov", "/home/ann/\xC3\x28\xFF.jov",
                                             "/home/ann/two\nlines\r.jov", "@ByteArray(x)",
                                             std::string("\x01\x7F\xC2\x80", 4)};
    for (std::size_t i = 0; i < values.size(); ++i) {
        ASSERT_TRUE(store.SetValue("Options", "Value" + std::to_string(i), values[i]));
    }
    QtSettingsStore reopened(folder.Path());
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(reopened.Value("Options", "Value" + std::to_string(i)), values[i]) << i;
    }
    // reopened was built before this write, yet its AllValues lists the new entry.
    ASSERT_TRUE(store.SetValue("MRU", "1", values[8]));
    const auto entries = reopened.AllValues("MRU");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Value, values[8]);
}

TEST(QtSettingsStoreTest, MissingValuesAndSectionsReadAsNone) {
    TempFolder folder;
    QtSettingsStore store(folder.Path());
    EXPECT_EQ(store.Value("Options", "RecentFileCount"), std::nullopt);
    ASSERT_TRUE(store.SetValue("Options", "RecentFileCount", "10"));
    EXPECT_EQ(store.Value("Options", "Other"), std::nullopt);
    EXPECT_EQ(store.Value("Window", "RecentFileCount"), std::nullopt);
    // An unknown section lists nothing rather than failing.
    EXPECT_TRUE(store.AllValues("Help").empty());
}

TEST(QtSettingsStoreTest, TheFileHoldsTheSectionsAndNamesAsDesigned) {
    TempFolder folder;
    QtSettingsStore store(folder.Path());
    ASSERT_TRUE(store.SetValue("Options", "RecentFileCount", "10"));
    ASSERT_TRUE(store.SetValue("MRU", "1", "/home/ann/Clients.jov"));
    ASSERT_TRUE(store.SetValue("TempFiles", "hlv3Xa9Q.tmp", "/home/ann/.local/share/x/hlv3Xa9Q.tmp"));

    // The file lives in a subfolder of the given path, not in the path itself.
    EXPECT_EQ(store.FilePath(), folder.Path() / "Corvellan" / "Verimond Professional.ini");
    const std::string text = FileBytes(store.FilePath());
    // Sections and names appear as plain header and key=value lines, with the path unescaped.
    EXPECT_NE(text.find("[Options]\nRecentFileCount=10\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[MRU]\n1=/home/ann/Clients.jov\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[TempFiles]\nhlv3Xa9Q.tmp=/home/ann/.local/share/x/hlv3Xa9Q.tmp\n"),
              std::string::npos)
        << text;
}

TEST(QtSettingsStoreTest, AllValuesListsOneSectionInNameOrder) {
    TempFolder folder;
    QtSettingsStore store(folder.Path());
    ASSERT_TRUE(store.SetValue("MRU", "2", "b"));
    ASSERT_TRUE(store.SetValue("MRU", "1", "a"));
    // A section whose name holds a backslash is a section of its own, not part of MRU's listing,
    // and still reads back by its full name.
    ASSERT_TRUE(store.SetValue("MRU\\Nested", "1", "inner"));
    ASSERT_TRUE(store.SetValue("Options", "1", "other section"));

    const auto entries = store.AllValues("MRU");
    ASSERT_EQ(entries.size(), 2u);
    // Names come back ordered, not in the order written.
    EXPECT_EQ(entries[0].Name, "1");
    EXPECT_EQ(entries[0].Value, "a");
    EXPECT_EQ(entries[1].Name, "2");
    EXPECT_EQ(entries[1].Value, "b");
    EXPECT_EQ(store.Value("MRU\\Nested", "1"), "inner");
}

TEST(QtSettingsStoreTest, TheEmptyNameIsTheSectionsOwnValue) {
    TempFolder folder;
    QtSettingsStore store(folder.Path());
    const std::string section = "HKEY_CLASSES_ROOT\\VisualBasic.Project\\shell\\open\\command";
    // An empty name stores the section's own value and is listed with an empty Name.
    ASSERT_TRUE(store.SetValue(section, "", "vb6.exe \"%1\""));
    EXPECT_EQ(store.Value(section, ""), "vb6.exe \"%1\"");
    const auto entries = store.AllValues(section);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Name, "");
}

// Every distinct name keeps its own value: the own value beside "@", and
// names that are no UTF-8 beside one another; the names written today keep
// their form in the file.
TEST(QtSettingsStoreTest, EveryDistinctNameKeepsItsOwnKey) {
    TempFolder folder;
    QtSettingsStore store(folder.Path());
    // The empty name and "@" must not share a key, nor may the non-UTF-8 names 0x81 and 0xCB.
    const std::vector<std::string> names = {"", "@", "@40", "\x81", "\xCB", "@ab", "plain", "Caf\xE9"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        ASSERT_TRUE(store.SetValue("Names", names[i], "value " + std::to_string(i)));
        // Each name, or Own for the empty one, is also used as a section name.
        ASSERT_TRUE(store.SetValue(names[i].empty() ? "Own" : names[i], "x", "section " + std::to_string(i)));
    }
    QtSettingsStore reopened(folder.Path());
    std::vector<std::string> listed;
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(reopened.Value("Names", names[i]), "value " + std::to_string(i)) << i;
        EXPECT_EQ(reopened.Value(names[i].empty() ? "Own" : names[i], "x"), "section " + std::to_string(i))
            << i;
    }
    for (const SettingsEntry& entry : reopened.AllValues("Names")) {
        listed.push_back(entry.Name);
    }
    // std::sort on std::string compares bytes as unsigned, so the listing is expected in that byte
    // order with the empty name first.
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(listed, sorted);
    // Dropping the section named 0x81 must leave the one named 0xCB.
    ASSERT_TRUE(store.DeleteSection("\x81"));
    EXPECT_EQ(reopened.Value("\xCB", "x"), "section 4");
    // The plain section and name still appear in the file as written.
    EXPECT_NE(FileBytes(store.FilePath()).find("[Names]\n"), std::string::npos);
    EXPECT_NE(FileBytes(store.FilePath()).find("\nplain=value 6\n"), std::string::npos);
}

// Each write puts a new file in place of the old one.
ino_t FileNumber(const std::filesystem::path& path) {
    // st_ino is the inode number; a new number after a write shows the file was replaced.
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0);
    return status.st_ino;
}

// A value the store holds already leaves the file alone; a changed one, or
// the same text under another name, is written.
TEST(QtSettingsStoreTest, OnlyAChangeRewritesTheFile) {
    TempFolder folder;
    QtSettingsStore store(folder.Path());
    ASSERT_TRUE(store.SetValue("MRU", "1", "/home/ann/Caf\xE9.jov"));
    const ino_t written = FileNumber(store.FilePath());

    ASSERT_TRUE(store.SetValue("MRU", "1", "/home/ann/Caf\xE9.jov"));
    EXPECT_EQ(FileNumber(store.FilePath()), written);

    ASSERT_TRUE(store.SetValue("MRU", "2", "/home/ann/Caf\xE9.jov"));
    const ino_t added = FileNumber(store.FilePath());
    EXPECT_NE(added, written);
    ASSERT_TRUE(store.SetValue("MRU", "1", "/home/ann/Other.jov"));
    EXPECT_NE(FileNumber(store.FilePath()), added);
    EXPECT_EQ(QtSettingsStore(folder.Path()).Value("MRU", "1"), "/home/ann/Other.jov");
}

// Several values go into one write; a name that cannot be stored fails the
// call before anything is written.
TEST(QtSettingsStoreTest, SeveralValuesAreWrittenAtOnce) {
    TempFolder folder;
    QtSettingsStore store(folder.Path());
    ASSERT_TRUE(store.SetValues("MRU", {{"1", "/a.jov"}, {"2", "/b.jov"}}));
    const ino_t written = FileNumber(store.FilePath());
    // Repeating the same batch changes nothing, so the file keeps its inode.
    ASSERT_TRUE(store.SetValues("MRU", {{"1", "/a.jov"}, {"2", "/b.jov"}}));
    EXPECT_EQ(FileNumber(store.FilePath()), written);

    // a/b cannot be stored, so the call fails and the change to 1 in the same batch is not written
    // either.
    EXPECT_FALSE(store.SetValues("MRU", {{"1", "/b.jov"}, {"a/b", "/c.jov"}}));
    EXPECT_EQ(FileNumber(store.FilePath()), written);
    ASSERT_TRUE(store.SetValues("MRU", {{"1", "/b.jov"}, {"2", "/a.jov"}, {"3", "/c.jov"}}));
    const auto entries = QtSettingsStore(folder.Path()).AllValues("MRU");
    ASSERT_EQ(entries.size(), 3u);
    // Entries follow name order 1, 2, 3, each holding its value from the last batch.
    EXPECT_EQ(entries[0].Value, "/b.jov");
    EXPECT_EQ(entries[1].Value, "/a.jov");
    EXPECT_EQ(entries[2].Value, "/c.jov");
}

TEST(QtSettingsStoreTest, DeletesValuesAndSections) {
    TempFolder folder;
    QtSettingsStore store(folder.Path());
    ASSERT_TRUE(store.SetValue("TempFiles", "a.tmp", "/tmp/a.tmp"));
    ASSERT_TRUE(store.SetValue("TempFiles", "b.tmp", "/tmp/b.tmp"));
    ASSERT_TRUE(store.SetValue("MRU", "1", "/p.jov"));

    EXPECT_TRUE(store.DeleteValue("TempFiles", "a.tmp"));
    EXPECT_EQ(store.Value("TempFiles", "a.tmp"), std::nullopt);
    EXPECT_EQ(store.Value("TempFiles", "b.tmp"), "/tmp/b.tmp");

    EXPECT_TRUE(store.DeleteSection("TempFiles"));
    EXPECT_TRUE(store.AllValues("TempFiles").empty());
    EXPECT_EQ(store.Value("MRU", "1"), "/p.jov");

    // An empty section name is refused and must not wipe other sections.
    EXPECT_FALSE(store.DeleteSection(""));
    EXPECT_EQ(store.Value("MRU", "1"), "/p.jov");
}

TEST(QtSettingsStoreTest, NamesThatWouldNestAreRefused) {
    TempFolder folder;
    QtSettingsStore store(folder.Path());
    // A slash or backslash in a name, or a slash in a section, is refused and stores nothing,
    // though backslashes in section names are accepted.
    EXPECT_FALSE(store.SetValue("Options", "a/b", "x"));
    EXPECT_FALSE(store.SetValue("Options", "a\\b", "x"));
    EXPECT_FALSE(store.SetValue("Op/tions", "a", "x"));
    EXPECT_EQ(store.Value("Options", "a/b"), std::nullopt);
    EXPECT_TRUE(store.AllValues("Options").empty());
}

TEST(QtSettingsStoreTest, AStoreThatCannotBeWrittenSaysSo) {
    TempFolder folder;
    // A plain file where the store's folder should be makes every write fail.
    std::ofstream(folder.Path() / "Corvellan") << "a file where the folder should be";
    QtSettingsStore store(folder.Path());
    EXPECT_FALSE(store.SetValue("Options", "RecentFileCount", "10"));
    // The failed write leaves nothing readable.
    EXPECT_EQ(store.Value("Options", "RecentFileCount"), std::nullopt);
}

} // namespace
