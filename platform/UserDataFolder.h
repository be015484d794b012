#pragma once

#include <filesystem>

// The folder where the program keeps files of its own for the user:
// "Corvellan/Verimond Professional" below $XDG_DATA_HOME, else below
// .local/share in the user's home folder ($HOME, else the user database's
// entry). Empty when none is known. The folder may not exist yet.
std::filesystem::path UserDataFolder();
