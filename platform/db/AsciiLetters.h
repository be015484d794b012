#pragma once

#include <algorithm>
#include <string>

namespace db {

// Catalogue names and connect-time statements change letter case in ASCII
// only, as the databases and the driver do.
inline char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string AsciiUpperText(std::string text) {
    std::ranges::transform(text, text.begin(), AsciiUpper);
    return text;
}

inline std::string AsciiLowerText(std::string text) {
    std::ranges::transform(text, text.begin(), AsciiLower);
    return text;
}

} // namespace db
