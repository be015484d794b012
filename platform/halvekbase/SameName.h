#pragma once

#include "HalvekBaseExport.h"

#include <algorithm>
#include <string_view>

namespace halvekbase {

// Names of fields, keys and drivers compare ignoring ASCII case only.
inline bool SameName(std::string_view a, std::string_view b) {
    const auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&](char x, char y) { return upper(x) == upper(y); });
}

} // namespace halvekbase

#ifdef HALVEK_UNQUALIFIED_NAMES
namespace platform {
using halvekbase::SameName;
} // namespace platform
#endif
