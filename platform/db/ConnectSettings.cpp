// Reads a data source's ConnSettings as the PostgreSQL driver reads it, and
// judges whether a hand-back can send each statement again.
#include "db/ConnectSettings.h"

#include "db/AsciiLetters.h"

#include <algorithm>
#include <array>
#include <optional>

namespace db {
namespace {

constexpr std::string_view Blanks = " \t\n\v\f\r";

std::size_t Words(std::string_view text) {
    std::size_t words = 0;
    for (std::size_t at = text.find_first_not_of(Blanks); at != std::string_view::npos;
         at = text.find_first_not_of(Blanks, text.find_first_of(Blanks, at))) {
        ++words;
    }
    return words;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// "+" and "%XX" decoded as the driver decodes them; none where a "%" is not
// followed by two hexadecimal digits, of which the driver reads a byte the
// layer cannot tell.
std::optional<std::string> PercentDecoded(std::string_view value) {
    std::string decoded;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '+') {
            decoded += ' ';
        } else if (value[i] != '%') {
            decoded += value[i];
        } else if (i + 2 < value.size() && HexDigit(value[i + 1]) >= 0 && HexDigit(value[i + 2]) >= 0) {
            decoded += static_cast<char>(HexDigit(value[i + 1]) * 16 + HexDigit(value[i + 2]));
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    // The driver's text ends at a decoded NUL.
    return decoded.substr(0, decoded.find('\0'));
}

bool IsNamePart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// Whether a lower-case text holds the word, not as part of a longer name.
bool HoldsWord(std::string_view text, std::string_view word) {
    for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
        const std::size_t end = at + word.size();
        if ((at == 0 || !IsNamePart(text[at - 1])) && (end == text.size() || !IsNamePart(text[end]))) {
            return true;
        }
    }
    return false;
}

bool BeginsWithWord(std::string_view text, std::string_view word) {
    const std::size_t first = text.find_first_not_of(Blanks);
    return first != std::string_view::npos && text.substr(first).starts_with(word) &&
           (first + word.size() == text.size() ||
            Blanks.find(text[first + word.size()]) != std::string_view::npos);
}

// A SET or RESET that means the same when sent again: not one of the client
// encoding, which the driver sets after the data source's statements (a U&
// name may spell it in escapes), and none that the driver may read otherwise
// than the text stands.
bool RunsAgain(std::string_view statement) {
    const std::string lower = AsciiLowerText(std::string(statement));
    return (BeginsWithWord(lower, "set") || BeginsWithWord(lower, "reset")) &&
           lower.find_first_of("{}?") == std::string::npos && !HoldsWord(lower, "client_encoding") &&
           !HoldsWord(lower, "names") && lower.find("u&") == std::string::npos;
}

std::string_view AfterBlanks(std::string_view text) {
    return text.substr(std::min(text.size(), text.find_first_not_of(Blanks)));
}

// The text after the blanks and the block comments at its start, which nest;
// empty where a comment does not end.
std::string_view AfterComments(std::string_view text) {
    for (text = AfterBlanks(text); text.starts_with("/*"); text = AfterBlanks(text)) {
        std::size_t depth = 0;
        std::size_t at = 0;
        do {
            const std::string_view rest = text.substr(at);
            if (rest.empty()) {
                return {};
            }
            const bool opens = rest.starts_with("/*");
            const bool closes = rest.starts_with("*/");
            depth = opens ? depth + 1 : closes ? depth - 1 : depth;
            at += opens || closes ? 2 : 1;
        } while (depth > 0);
        text.remove_prefix(at);
    }
    return text;
}

} // namespace

ConnectSettings ReadConnectSettings(std::string_view value) {
    ConnectSettings settings;
    std::string text(value);
    if (Words(value) <= 2) {
        const std::optional<std::string> decoded = PercentDecoded(value);
        if (!decoded) {
            settings.Refusal =
                "is one or two words, which the driver reads percent-encoded, and a \"%\" in it is "
                "not followed by two hexadecimal digits: write \"%25\" for a \"%\", or write the "
                "statements with blanks around \"=\", which the driver reads as they stand.";
            settings.RunAgain = false;
            return settings;
        }
        text = *decoded;
    }
    settings.Text = text;
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t end = std::min(text.find(';', at), text.size());
        const std::string part = text.substr(at, end - at);
        if (part.find_first_not_of(Blanks) != std::string::npos) {
            settings.RunAgain = settings.RunAgain && RunsAgain(part);
            settings.Statements.push_back(part);
        }
        at = end + 1;
    }
    return settings;
}

bool ReadsAlikeInOneText(std::string_view statement) {
    const std::string lower = AsciiLowerText(std::string(statement));
    return std::ranges::all_of(lower, [](char c) { return static_cast<unsigned char>(c) < 0x80; }) &&
           lower.find('\\') == std::string::npos && lower.find("--") == std::string::npos &&
           lower.find("u&") == std::string::npos;
}

bool ControlsTransaction(std::string_view statement) {
    const std::string lower = AsciiLowerText(std::string(AfterComments(statement)));
    constexpr std::string_view Letters = "abcdefghijklmnopqrstuvwxyz";
    const std::string_view text = lower;
    const std::string_view first = text.substr(0, text.find_first_not_of(Letters));
    if (first == "prepare") {
        const std::string_view rest = AfterComments(text.substr(first.size()));
        return rest.substr(0, rest.find_first_not_of(Letters)) == "transaction";
    }
    constexpr std::array<std::string_view, 8> Commands{"begin",    "start", "commit",    "end",
                                                       "rollback", "abort", "savepoint", "release"};
    return std::ranges::find(Commands, first) != Commands.end();
}

} // namespace db
