#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace JOVCS {

// Where the quoted part that begins at text[at] ends (just past its closing
// quote): a doubled quote stands for one and, when backslashes escape, a
// backslash takes the next character with it. None when it does not end.
// The executor's check of SQL text and the code writers' choice of a name's
// quote read quoted parts alike with it.
inline std::optional<std::size_t> QuotedEnd(std::string_view text, std::size_t at, bool backslashEscapes) {
    const char quote = text[at];
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        if (backslashEscapes && text[i] == '\\') {
            ++i;
        } else if (text[i] == quote) {
            if (i + 1 < text.size() && text[i + 1] == quote) {
                ++i;
            } else {
                return i + 1;
            }
        }
    }
    return std::nullopt;
}

} // namespace JOVCS
