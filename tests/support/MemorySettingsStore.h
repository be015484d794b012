/*
 * Keeps settings in a map keyed by section and name, in place of a store on disk. Because the map
 * is ordered, AllValues lists a section's entries in name order.
 */
#pragma once

#include "SettingsStore.h"

#include <map>
#include <utility>

// A settings store held in memory, for tests whose code writes settings on
// the side (the recent-file list of an opened project).
class MemorySettingsStore : public SettingsStore {
public:
    std::optional<std::string> Value(const std::string& section, const std::string& name) const override {
        const auto value = values_.find({section, name});
        return value == values_.end() ? std::nullopt : std::optional<std::string>(value->second);
    }
    bool SetValue(const std::string& section, const std::string& name, const std::string& value) override {
        // Writing never fails here and replaces any value already stored under the same section
        // and name.
        values_[{section, name}] = value;
        return true;
    }
    std::vector<SettingsEntry> AllValues(const std::string& section) const override {
        std::vector<SettingsEntry> entries;
        for (const auto& [place, value] : values_) {
            if (place.first == section) {
                entries.push_back({place.second, value});
            }
        }
        return entries;
    }
    bool DeleteValue(const std::string& section, const std::string& name) override {
        // Returns false when nothing was stored under the name.
        return values_.erase({section, name}) > 0;
    }
    bool DeleteSection(const std::string& section) override {
        std::erase_if(values_, [&section](const auto& entry) {
            // Also removes subsections, which are named with a backslash: deleting "A" removes "A"
            // and "A\B" but not "AB".
            return entry.first.first == section || entry.first.first.starts_with(section + "\\");
        });
        return true;
    }

private:
    std::map<std::pair<std::string, std::string>, std::string> values_;
};
