#pragma once

#include "SameName.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace db {

// The position of the one spelling by which a catalogue knows a name: the
// same text, else the one spelling that differs from it only in ASCII letter
// case. None when there is no such spelling, or when two differ ("Customers"
// and "CUSTOMERS" for "customers"): a guess could reach the wrong object.
// nameOf(i) gives the spelling at position i, of count.
template <class NameOf>
std::optional<std::size_t> SpellingPosition(std::size_t count, NameOf nameOf, std::string_view wanted) {
    for (std::size_t i = 0; i < count; ++i) {
        if (std::string_view(nameOf(i)) == wanted) {
            return i;
        }
    }
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view spelling = nameOf(i);
        if (!platform::SameName(spelling, wanted)) {
            continue;
        }
        if (found && std::string_view(nameOf(*found)) != spelling) {
            return std::nullopt;
        }
        if (!found) {
            found = i;
        }
    }
    return found;
}

} // namespace db
