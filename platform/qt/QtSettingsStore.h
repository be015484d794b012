#pragma once

#include "SettingsStore.h"

#include <filesystem>

class QSettings;

// The settings store on QSettings: one INI file, "Corvellan/Verimond
// Professional.ini" below a configuration folder. Every value is a string
// that comes back byte for byte: UTF-8 is kept as text, anything else (a
// path that is no UTF-8) as raw bytes.
class QtSettingsStore : public SettingsStore {
public:
    explicit QtSettingsStore(const std::filesystem::path& configFolder);

    // The user's configuration folder, where the program keeps its settings.
    static std::filesystem::path UserConfigFolder();

    const std::filesystem::path& FilePath() const { return file_; }

    std::optional<std::string> Value(const std::string& section, const std::string& name) const override;
    bool SetValue(const std::string& section, const std::string& name, const std::string& value) override;
    // In one write of the file, and none when every value is stored already.
    bool SetValues(const std::string& section, const std::vector<SettingsEntry>& entries) override;
    std::vector<SettingsEntry> AllValues(const std::string& section) const override;
    bool DeleteValue(const std::string& section, const std::string& name) override;
    bool DeleteSection(const std::string& section) override;

private:
    bool Sync(QSettings& settings) const;

    std::filesystem::path file_;
};
