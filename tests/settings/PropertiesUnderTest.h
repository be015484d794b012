#pragma once

#include "JOVClasses.h"
#include "MOXProject.h"
#include "ProgramContext.h"
#include "QtSettingsStore.h"
#include "RecordingUserInterface.h"
#include "TempFolder.h"
#include "frmProjectProperties.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The open project of a test with the values a typical project holds.
std::shared_ptr<MOXProject> TypicalProject();

// The properties dialog's logic over a project, with doubles for the windows
// it opens that record what they were given.
struct PropertiesUnderTest {
    explicit PropertiesUnderTest(std::shared_ptr<MOXProject> project = TypicalProject());

    struct LogonCall {
        int FormMode;
        std::string ConnectionString;
    };

    TempFolder folder;
    QtSettingsStore store{folder.Path()};
    RecordingUserInterface ui;
    ProgramContext context{ui};
    std::vector<LogonCall> logons;
    // The string the connection dialog hands back; none: it is cancelled.
    std::optional<std::string> logonChoice;
    std::vector<std::pair<std::string, std::string>> loggingTables; // connection, table
    std::vector<std::pair<std::string, long>> warnings;
    bool warningsSilenced = false;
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
