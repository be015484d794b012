/*
 * Checks how UserDataFolder picks its folder: from XDG_DATA_HOME, then HOME, and failing both, the
 * home folder the user database names. Each ScopedVariable sets or unsets one environment variable
 * for the rest of its scope.
 */
#include "UserDataFolder.h"
#include "HomeFolders.h"
#include "ScopedVariable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace fs = std::filesystem;

TEST(UserDataFolderTest, TheDataHomeWinsWhenItIsAnAbsolutePath) {
    const ScopedVariable home("HOME", "/home/ann");
    {
        const ScopedVariable data("XDG_DATA_HOME", "/data");
        EXPECT_EQ(UserDataFolder(), "/data/Corvellan/Verimond Professional");
    }
    {
        const ScopedVariable data("XDG_DATA_HOME", "relative");
        // A relative XDG_DATA_HOME is ignored, and the default under HOME's .local/share is used
        // as if it were unset.
        EXPECT_EQ(UserDataFolder(), "/home/ann/.local/share/Corvellan/Verimond Professional");
    }
    const ScopedVariable data("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(UserDataFolder(), "/home/ann/.local/share/Corvellan/Verimond Professional");
}

// Without HOME, or with one that is no absolute path, the user database
// names the home folder.
TEST(UserDataFolderTest, WithoutAHomeTheUserDatabaseNamesIt) {
    const fs::path databaseHome = UserDatabaseHome();
    const fs::path expected =
        databaseHome.empty() ? fs::path() : databaseHome / ".local/share/Corvellan/Verimond Professional";
    const ScopedVariable data("XDG_DATA_HOME", nullptr);
    // Covers unset, empty and relative HOME values; each must fall back the same way.
    for (const char* HOME : {static_cast<const char*>(nullptr), "", "relative"}) {
        SCOPED_TRACE(HOME == nullptr ? "(unset)" : HOME);
        const ScopedVariable home("HOME", HOME);
        EXPECT_EQ(UserDataFolder(), expected);
    }
}

} // namespace
