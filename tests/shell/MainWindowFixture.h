#pragma once

#include "ProgramContext.h"
#include "QtSettingsStore.h"
#include "RecordingUserInterface.h"
#include "ScopedVariable.h"
#include "TempFolder.h"
#include "frmMain.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

// A main window on a temporary configuration folder (XDG_CONFIG_HOME) with a
// recording user interface; ending the program is counted, not done.
struct MainWindowFixture {
    MainWindowFixture();
    ~MainWindowFixture();

    // The fixture keeps the start dialog off; this restores the fresh setting.
    void AllowStartupDialog();
    // Loads the window on the arguments, autosaves going to the temporary
    // folder; a window loaded before goes first, with its splash window.
    frmMain& Load(const std::vector<std::string>& arguments = {});
    std::string Setting(const std::string& section, const std::string& name) const;
    // The titles of the boxes shown so far, in order.
    std::vector<std::string> BoxTitles() const;
    // The tree's node of a class of that name, else of a collection, else
    // the fixed node of that key; null when there is none.
    QTreeWidgetItem* NamedNode(const std::string& name) const;

    TempFolder folder;
    ScopedVariable configHome{"XDG_CONFIG_HOME", (folder.Path() / "config").c_str()};
    ScopedVariable dataHome{"XDG_DATA_HOME", (folder.Path() / "data").c_str()};
    RecordingUserInterface ui;
    ProgramContext context{ui};
    std::ostringstream errors;
    std::unique_ptr<QtSettingsStore> settings;
    std::unique_ptr<frmMain> window;
    int ends = 0;
};
