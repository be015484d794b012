#pragma once

#include <string>
#include <string_view>

namespace db {

// Text crosses to the drivers as UTF-16 so that no driver's idea of the locale
// changes it. The layer's own strings are UTF-8; a byte that is not part of a
// valid UTF-8 sequence is taken as the Latin-1 character of that value.
std::u16string ToUtf16(std::string_view utf8);
// The same into a string whose room is reused.
void AssignUtf16(std::u16string& out, std::string_view utf8);
std::string ToUtf8(std::u16string_view utf16);

} // namespace db
