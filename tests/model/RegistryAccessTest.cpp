/*
 * Tests RegistryAccess, which maps a registry root, key path and value name onto sections of a
 * settings store. Keys below the program's own key become the section named by the part below it,
 * here "Options". Any other key becomes a section named by its root's name followed by its path.
 * Values are stored as UTF-8 and read back as Windows-1252. An empty value is written as one
 * blank, and a read that misses or exceeds the buffer gives the empty string.
 */
#include "RegistryAccess.h"
#include "QtSettingsStore.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using RegistryRoots::HKEY_CLASSES_ROOT;
using RegistryRoots::HKEY_CURRENT_USER;

// The program's own options key; its "Options" part becomes the store section.
const std::string OptionsKey = "Software\\Corvellan\\Verimond Professional\\Options";

class RegistryAccessTest : public testing::Test {
protected:
    TempFolder folder;
    QtSettingsStore store{folder.Path()};
    RegistryAccess registry{store};
};

TEST_F(RegistryAccessTest, KeysBelowTheProgramsKeyAreSectionsOfTheStore) {
    EXPECT_TRUE(registry.UpdateKey(HKEY_CURRENT_USER, OptionsKey, "RecentFileCount", "4"));
    EXPECT_EQ(store.Value("Options", "RecentFileCount"), "4");
    EXPECT_EQ(registry.GetKeyValue(HKEY_CURRENT_USER, OptionsKey, "RecentFileCount"), "4");
    // The key path matches regardless of letter case and of a trailing backslash.
    EXPECT_EQ(registry.GetKeyValue(HKEY_CURRENT_USER, "software\\corvellan\\verimond professional\\Options\\",
                                   "RecentFileCount"),
              "4");
}

TEST_F(RegistryAccessTest, AnEmptyValueIsWrittenAsOneBlank) {
    EXPECT_TRUE(registry.UpdateKey(HKEY_CURRENT_USER, OptionsKey, "DefaultAuthor", ""));
    // An empty string is stored as one blank, so this read returns " " rather than the empty
    // string a missing value gives.
    EXPECT_EQ(registry.GetKeyValue(HKEY_CURRENT_USER, OptionsKey, "DefaultAuthor"), " ");
}

TEST_F(RegistryAccessTest, MissingValuesReadAsEmpty) {
    EXPECT_EQ(registry.GetKeyValue(HKEY_CURRENT_USER, OptionsKey, "RecentFileCount"), "");
    EXPECT_EQ(registry.GetKeyValue(HKEY_CURRENT_USER, "Software\\Elsewhere", "X"), "");
    EXPECT_EQ(registry.GetKeyValue(HKEY_CLASSES_ROOT, "VisualBasic.Project\\shell\\open\\command", ""), "");
}

TEST_F(RegistryAccessTest, OtherKeysAreNamedByTheirRootAndPath) {
    const std::string commandKey = "VisualBasic.Project\\shell\\open\\command";
    // The section name starts with the root's name, and an empty value name is kept as it is.
    ASSERT_TRUE(store.SetValue("HKEY_CLASSES_ROOT\\" + commandKey, "", "vb6.exe \"%1\""));
    EXPECT_EQ(registry.GetKeyValue(HKEY_CLASSES_ROOT, commandKey, ""), "vb6.exe \"%1\"");
    EXPECT_TRUE(registry.UpdateKey(HKEY_CURRENT_USER, "Software\\Elsewhere", "X", "y"));
    EXPECT_EQ(store.Value("HKEY_CURRENT_USER\\Software\\Elsewhere", "X"), "y");
}

TEST_F(RegistryAccessTest, AnUnknownRootIsAFailure) {
    // A root the class does not map fails both ways: UpdateKey answers false and GetKeyValue gives
    // empty.
    EXPECT_FALSE(registry.UpdateKey(0x80000002u, OptionsKey, "X", "y"));
    EXPECT_EQ(registry.GetKeyValue(0x80000002u, OptionsKey, "X"), "");
}

TEST_F(RegistryAccessTest, AValueMustStayBelowTheReadBuffer) {
    // Both writes succeed; only the read is limited. The 1023-byte value comes back, while the
    // 1024-byte one reads as empty.
    ASSERT_TRUE(registry.UpdateKey(HKEY_CURRENT_USER, OptionsKey, "Short", std::string(1023, 'a')));
    ASSERT_TRUE(registry.UpdateKey(HKEY_CURRENT_USER, OptionsKey, "Long", std::string(1024, 'a')));
    EXPECT_EQ(registry.GetKeyValue(HKEY_CURRENT_USER, OptionsKey, "Short").size(), 1023u);
    EXPECT_EQ(registry.GetKeyValue(HKEY_CURRENT_USER, OptionsKey, "Long"), "");
}

TEST(RegistryAccessFailureTest, UpdateKeyAnswersFalseWhenTheStoreCannotBeWritten) {
    TempFolder folder;
    // A plain file sits where the store must create a folder, so the write fails.
    std::ofstream(folder.Path() / "Corvellan") << "not a folder";
    QtSettingsStore store(folder.Path());
    RegistryAccess registry(store);
    EXPECT_FALSE(registry.UpdateKey(HKEY_CURRENT_USER, OptionsKey, "RecentFileCount", "10"));
}

// The model's Windows-1252 text is kept as UTF-8 in the store and comes
// back as it was; the read limit counts the model's bytes.
TEST_F(RegistryAccessTest, ValuesCrossToTheStoreAsUTF8) {
    EXPECT_TRUE(registry.UpdateKey(HKEY_CURRENT_USER, OptionsKey, "Author", "J\xFCrgen \x80"));
    EXPECT_EQ(store.Value("Options", "Author"), "J\xC3\xBCrgen \xE2\x82\xAC");
    EXPECT_EQ(registry.GetKeyValue(HKEY_CURRENT_USER, OptionsKey, "Author"), "J\xFCrgen \x80");

    // The 1000 two-byte UTF-8 characters fill 2000 bytes in the store but only 1000 bytes in the
    // model, under the 1024 limit, so the value reads back whole.
    std::string accented;
    for (int i = 0; i < 1000; ++i) {
        accented += "\xC3\xA9";
    }
    ASSERT_TRUE(store.SetValue("Options", "Long", accented));
    EXPECT_EQ(registry.GetKeyValue(HKEY_CURRENT_USER, OptionsKey, "Long"), std::string(1000, '\xE9'));
    // A character with no Windows-1252 form reads back as "?".
    ASSERT_TRUE(store.SetValue("Options", "Foreign", "\xE2\x9C\x93"));
    EXPECT_EQ(registry.GetKeyValue(HKEY_CURRENT_USER, OptionsKey, "Foreign"), "?");
}

} // namespace
