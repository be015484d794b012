#pragma once

#include <string>
#include <string_view>

namespace db {

// Bytes as text that any encoding reads alike: two hexadecimal digits a byte.
inline std::string Hexadecimal(std::string_view bytes) {
    constexpr std::string_view digits = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

} // namespace db
