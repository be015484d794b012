#include "UserDataFolder.h"
#include "HomeFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the length of a test.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        if (value == nullptr) {
            unsetenv(name);
        } else {
            setenv(name, value, 1);
        }
    }
    ~ScopedVariable() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(UserDataFolderTest, TheDataHomeWinsWhenItIsAnAbsolutePath) {
    const ScopedVariable home("HOME", "/home/ann");
    {
        const ScopedVariable data("XDG_DATA_HOME", "/data");
        EXPECT_EQ(UserDataFolder(), "/data/Corvellan/Verimond Professional");
    }
    {
        const ScopedVariable data("XDG_DATA_HOME", "relative");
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
    for (const char* HOME : {static_cast<const char*>(nullptr), "", "relative"}) {
        SCOPED_TRACE(HOME == nullptr ? "(unset)" : HOME);
        const ScopedVariable home("HOME", HOME);
        EXPECT_EQ(UserDataFolder(), expected);
    }
}

} // namespace
