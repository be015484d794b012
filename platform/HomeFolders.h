#pragma once

#include <filesystem>
#include <vector>

// The folders that are the user's home: $HOME's value when it is set and
// absolute, and the user database's entry, each once. Empty when neither is
// known. Unattended runs often start without HOME (cron, services), so the
// user database is asked as well.
std::vector<std::filesystem::path> HomeFolders(const char* HOME, const std::filesystem::path& databaseHome);

// The home folder of the running user in the user database; empty when it has none.
std::filesystem::path UserDatabaseHome();

// The running program's home folders, from its environment and the user database.
std::vector<std::filesystem::path> HomeFolders();
