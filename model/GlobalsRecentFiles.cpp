/*
 * Keeps the recent-file list in the MRU settings section under the keys "1", "2", and so on.
 * RecentFiles reads the entries back in key order. AddToRecentFiles moves or adds a path to the
 * front, cuts the list to the Options limit, writes it back and has the main window rebuild its
 * menu.
 */
#include "Conversions.h"
#include "Globals.h"
#include "RegistryAccess.h"
#include "VbError.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace {

constexpr int DefaultRecentFileCount = 10;

// The position of a recent-file entry from its key "1", "2", ...; 0 for a key
// that names no position.
int PositionOf(const std::string& key) {
    int position = 0;
    // The whole key must parse as a positive decimal number. "01" gives 1, but " 1", "+1", "0" and
    // "x" give 0 and are skipped.
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), position);
    return error == std::errc() && end == key.data() + key.size() && position > 0 ? position : 0;
}

} // namespace

namespace Globals {

std::vector<std::string> RecentFiles(const SettingsStore& settings) {
    std::vector<std::pair<int, std::string>> entries;
    for (const SettingsEntry& entry : settings.AllValues(SettingsSections::MRU)) {
        if (const int position = PositionOf(entry.Name); position > 0) {
            entries.emplace_back(position, entry.Value);
        }
    }
    // std::sort is not stable, so two keys giving the same position, such as "1" and "01", come
    // out in no fixed order.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> paths;
    for (auto& entry : entries) {
        paths.push_back(std::move(entry.second));
    }
    return paths;
}

} // namespace Globals

namespace {

// How many entries the list keeps; an empty setting is written as the default.
int RecentFileLimit(SettingsStore& settings) {
    RegistryAccess registry(settings);
    const std::string optionsKey = std::string(ProgramSettingsKey) + SettingsSections::Options;
    const std::string count =
        registry.GetKeyValue(RegistryRoots::HKEY_CURRENT_USER, optionsKey, "RecentFileCount");
    // An empty value is written back as "10" so the Options setting shows the default.
    if (count.empty()) {
        registry.UpdateKey(RegistryRoots::HKEY_CURRENT_USER, optionsKey, "RecentFileCount",
                           std::to_string(DefaultRecentFileCount));
        return DefaultRecentFileCount;
    }
    try {
        // CInt rounds halves to even, so "7.5" gives 8. Text that is no number, or one outside the
        // 16-bit range, raises an error and falls back to 10. A limit of 0 or less means no entry
        // is written.
        return Conversions::CInt(count);
    } catch (const VbError&) {
        return DefaultRecentFileCount;
    }
}

} // namespace

namespace Globals {

void AddToRecentFiles(const ProgramContext& context, SettingsStore& settings, const std::string& FullPath) {
    if (FullPath.empty()) {
        return;
    }
    std::vector<std::string> paths = RecentFiles(settings);
    const int limit = RecentFileLimit(settings);
    // Only an exact, case-sensitive match is removed, so a listed path moves to the front instead
    // of appearing twice.
    if (const auto listed = std::find(paths.begin(), paths.end(), FullPath); listed != paths.end()) {
        paths.erase(listed);
    }
    paths.insert(paths.begin(), FullPath);
    const int count = std::min(limit, static_cast<int>(paths.size()));
    std::vector<SettingsEntry> entries;
    for (int position = 1; position <= count; ++position) {
        entries.push_back({std::to_string(position), paths[position - 1]});
    }
    settings.SetValues(SettingsSections::MRU, entries);
    context.UI().LoadRecentList();
}

} // namespace Globals
