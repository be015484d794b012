/*
 * Creates a uniquely named folder under the system temporary folder through mkdtemp, and removes
 * it with its contents on destruction, ignoring errors.
 */
#include "TempFolder.h"

#include <stdexcept>
#include <stdlib.h>
#include <string>

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "halvek-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}
