#pragma once

#include "DataSourceConnection.h"
#include "ProgramContext.h"
#include "QtSettingsStore.h"
#include "RecordingUserInterface.h"
#include "RegistryAccess.h"
#include "TempFolder.h"

// What the data-source lists read of the program: its context with a
// recording user interface, its settings and its connection.
struct ProgramParts {
    RecordingUserInterface ui;
    ProgramContext context{ui};
    TempFolder folder;
    QtSettingsStore store{folder.Path()};
    RegistryAccess registry{store};
    DataSourceConnection connection{context};
};
