#include "ObjectNames.h"

#include <charconv>

namespace JOVCS {
namespace {

bool IsBareCharacter(char c, bool first) {
    const auto byte = static_cast<unsigned char>(c);
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || byte >= 0x80;
    return letter || (!first && ((c >= '0' && c <= '9') || c == '$'));
}

// Reads one part of a name at text[at]; moves at past it.
std::optional<std::string> ReadPart(std::string_view text, std::size_t& at) {
    if (at >= text.size()) {
        return std::nullopt;
    }
    if (text[at] == '[' || text[at] == '"') {
        const char close = text[at] == '[' ? ']' : '"';
        const std::size_t end = text.find(close, at + 1);
        if (end == std::string_view::npos || end == at + 1 ||
            text.substr(at + 1, end - at - 1).find('\0') != std::string_view::npos) {
            return std::nullopt;
        }
        std::string part(text.substr(at + 1, end - at - 1));
        at = end + 1;
        return part;
    }
    const std::size_t start = at;
    while (at < text.size() && IsBareCharacter(text[at], at == start)) {
        ++at;
    }
    if (at == start) {
        return std::nullopt;
    }
    return std::string(text.substr(start, at - start));
}

} // namespace

std::optional<db::ObjectName> ReadObjectName(std::string_view text, std::size_t& at) {
    std::optional<std::string> first = ReadPart(text, at);
    if (!first) {
        return std::nullopt;
    }
    if (at >= text.size() || text[at] != '.') {
        return db::ObjectName{.Name = std::move(*first)};
    }
    ++at;
    std::optional<std::string> second = ReadPart(text, at);
    if (!second) {
        return std::nullopt;
    }
    return db::ObjectName{.Schema = std::move(*first), .Name = std::move(*second)};
}

std::optional<db::ObjectName> TableNameOf(std::string_view text) {
    std::size_t at = 0;
    std::optional<db::ObjectName> name = ReadObjectName(text, at);
    if (at != text.size()) {
        return std::nullopt;
    }
    return name;
}

std::optional<ProcedureName> ProcedureNameOf(std::string_view text) {
    std::size_t at = 0;
    std::optional<db::ObjectName> name = ReadObjectName(text, at);
    if (!name) {
        return std::nullopt;
    }
    if (at == text.size()) {
        return ProcedureName{.Name = std::move(*name)};
    }
    if (text[at] != ';') {
        return std::nullopt;
    }
    const std::string_view digits = text.substr(at + 1);
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size() || number < 1 || number > 32767) {
        return std::nullopt;
    }
    return ProcedureName{.Name = std::move(*name), .Number = number};
}

} // namespace JOVCS
