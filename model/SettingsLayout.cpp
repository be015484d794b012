/*
 * Reads and writes the program's settings under its own key through RegistryAccess, and turns the
 * stored text into numbers, colours and flags. Each reader first gets the raw text from Read,
 * which turns the lone blank of an empty value back into empty. It then applies the setting's
 * default or a fallback. Numbers and colours are parsed in the C locale with std::from_chars, so
 * the stored form does not depend on the user's locale.
 */
#include "SettingsLayout.h"

#include "Blanks.h"
#include "Conversions.h"
#include "RegistryAccess.h"
#include "VbError.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace SettingsLayout {

namespace {

// ProgramSettingsKey ends in a backslash, so "Options" gives one separator while "\Options" gives
// two. RegistryAccess strips the extra one, so both reach the section "Options".
std::string KeyOf(const Setting& setting) {
    return std::string(ProgramSettingsKey) + std::string(setting.Section);
}

} // namespace

std::string Read(const RegistryAccess& registry, const Setting& setting) {
    std::string value =
        registry.GetKeyValue(RegistryRoots::HKEY_CURRENT_USER, KeyOf(setting), std::string(setting.Name));
    // Undoes the lone blank that RegistryAccess writes for the empty text.
    return value == " " ? std::string() : value;
}

std::string Read(SettingsStore& store, const Setting& setting) {
    return Read(RegistryAccess(store), setting);
}

std::string ReadOrDefault(SettingsStore& store, const Setting& setting) {
    std::string value = Read(store, setting);
    return value.empty() ? std::string(setting.Default) : value;
}

void Write(SettingsStore& store, const Setting& setting, const std::string& value) {
    RegistryAccess(store).UpdateKey(RegistryRoots::HKEY_CURRENT_USER, KeyOf(setting),
                                    std::string(setting.Name), value);
}

std::optional<double> ParseNumber(std::string_view text) {
    // std::from_chars rejects a leading "+", so one is dropped here first; e.g. " +8.25 " reads as
    // 8.25.
    text = TrimBlanks(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed and the result must be finite. "8.25x" gives none; "1e999"
    // is out of range and gives none. "inf" and "nan" parse but are rejected by isfinite.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::string NumberText(double value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes the shortest text that reads back exactly, e.g. 3.0 as "3" and 8.25 as
    // "8.25"; "0" is written only if it fails.
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

double ReadNumber(SettingsStore& store, const Setting& setting, double fallback) {
    return ParseNumber(Read(store, setting)).value_or(fallback);
}

std::optional<OleColor> ParseColour(std::string_view text) {
    const std::optional<double> value = ParseNumber(text);
    // Stored signed; an unsigned 0x8000xxxx written by hand names the same colour.
    if (!value || *value != std::floor(*value) || *value < std::numeric_limits<std::int32_t>::min() ||
        *value > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    // Any whole number from -2^31 to 2^32-1 is accepted, and the value wraps into 32 bits. E.g.
    // "2147483665" (0x80000011) and "-2147483631" both give -2147483631.
    return static_cast<OleColor>(static_cast<std::uint32_t>(static_cast<std::int64_t>(*value)));
}

OleColor ReadColour(SettingsStore& store, const Setting& setting) {
    // The default is parsed on every call, even when the stored value is used. It must itself be a
    // colour number, as each of the six preview colours' defaults is.
    return ParseColour(Read(store, setting)).value_or(*ParseColour(setting.Default));
}

bool ReadFlag(const RegistryAccess& registry, const Setting& setting) {
    const std::string value = Read(registry, setting);
    // Only the exact text "1" counts; "True", " 1" and "2" all read false.
    return (value.empty() ? std::string(setting.Default) : value) == "1";
}

bool ReadFlag(SettingsStore& store, const Setting& setting) {
    return ReadFlag(RegistryAccess(store), setting);
}

bool ReadBoolean(SettingsStore& store, const Setting& setting) {
    return Conversions::CBool(ReadOrDefault(store, setting));
}

PreviewColours ReadPreviewColours(SettingsStore& store) {
    // Designated initializers must follow the members' declaration order.
    return PreviewColours{
        .PreviewPaneCodeTextColor = ReadColour(store, Options::PreviewPaneCodeTextColor),
        .PreviewPaneHeaderTextColor = ReadColour(store, Options::PreviewPaneHeaderTextColor),
        .PreviewPaneHiddenTextColor = ReadColour(store, Options::PreviewPaneHiddenTextColor),
        .PreviewPaneCommentTextColor = ReadColour(store, Options::PreviewPaneCommentTextColor),
        .PreviewPaneKeyTextColor = ReadColour(store, Options::PreviewPaneKeyTextColor),
        .PreviewPaneErrorTextColor = ReadColour(store, Options::PreviewPaneErrorTextColor),
    };
}

int ReadRecentFileCount(SettingsStore& store) {
    const std::string count = Read(store, Options::RecentFileCount);
    // An empty count is written back as "10" so that the store holds it from now on.
    if (count.empty()) {
        Write(store, Options::RecentFileCount, std::string(Options::RecentFileCount.Default));
    }
    try {
        return Conversions::CInt(ReadOrDefault(store, Options::RecentFileCount));
    } catch (const VbError&) {
        return Conversions::CInt(Options::RecentFileCount.Default);
    }
}

} // namespace SettingsLayout
