#pragma once

#include <filesystem>

// The folder where the program keeps files of its own for the user:
// "Corvellan/Verimond Professional" below $XDG_DATA_HOME, else below
// ~/.local/share. Empty when neither is known. The folder may not exist yet.
std::filesystem::path UserDataFolder();
