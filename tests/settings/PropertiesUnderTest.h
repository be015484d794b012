#pragma once

#include "JOVClasses.h"
#include "MOXProject.h"
#include "ProgramContext.h"
#include "QtSettingsStore.h"
#include "RecordingUserInterface.h"
#include "TempFolder.h"
#include "frmProjectProperties.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The open project of a test with the values a typical project holds.
std::shared_ptr<MOXProject> TypicalProject();

// A real settings store that records the names written to it, in order, and
// can be made to refuse every write.
class WatchedStore : public SettingsStore {
public:
    explicit WatchedStore(SettingsStore& store) : store_(&store) {}

    std::optional<std::string> Value(const std::string& section, const std::string& name) const override {
        return store_->Value(section, name);
    }
    bool SetValue(const std::string& section, const std::string& name, const std::string& value) override {
        Writes.push_back(name);
        return !RefuseWrites && store_->SetValue(section, name, value);
    }
    std::vector<SettingsEntry> AllValues(const std::string& section) const override {
        return store_->AllValues(section);
    }
    bool DeleteValue(const std::string& section, const std::string& name) override {
        return store_->DeleteValue(section, name);
    }
    bool DeleteSection(const std::string& section) override { return store_->DeleteSection(section); }

    std::vector<std::string> Writes;
    bool RefuseWrites = false;

private:
    SettingsStore* store_;
};

// The properties dialog's logic over a project, with doubles for the windows
// it opens that record what they were given.
struct PropertiesUnderTest {
    explicit PropertiesUnderTest(std::shared_ptr<MOXProject> project = TypicalProject());

    struct LogonCall {
        int FormMode;
        std::string ConnectionString;
    };

    TempFolder folder;
    QtSettingsStore settings{folder.Path()};
    WatchedStore store{settings};
    RecordingUserInterface ui;
    ProgramContext context{ui};
    std::vector<LogonCall> logons;
    // The string the connection dialog hands back; none: it is cancelled.
    std::optional<std::string> logonChoice;
    std::vector<std::pair<std::string, std::string>> loggingTables; // connection, table
    std::vector<std::pair<std::string, long>> warnings;
    bool warningsSilenced = false;
    // The prefix editors shown: their label and box as loaded.
    std::vector<std::pair<std::string, std::string>> editors;
    // What the user does in the prefix editor; by default Cancel.
    std::function<void(frmEditPrefix&)> editorAction = [](frmEditPrefix& editor) {
        editor.cmdCancel_Click();
    };
    // The main window's services as OK called them.
    std::vector<std::string> mainWindow;
    frmProjectProperties form;

    MOXProject& Project() const { return *context.Project; }
    // A stored new-project default; "(missing)" when none is stored.
    std::string Stored(const std::string& name) const;
    const ControlState& Control(std::string_view name) const { return form.Control(name); }
    // The boxes shown so far, by title.
    std::vector<std::string> BoxTitles() const;

private:
    ProjectPropertiesServices Services();
};
