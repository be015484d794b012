#pragma once

#include "JOVClass.h"
#include "JOVClasses.h"
#include "MOXProject.h"
#include "ProgramContext.h"
#include "RecordingUserInterface.h"

#include <memory>

// The large project the benchmarks work on: N classes of 20 fields with a
// primary and an identity key, a collection and the built-in data methods;
// every second class is the child of the class before it, related through
// its ParentID.
struct BenchModel {
    explicit BenchModel(int classCount);

    RecordingUserInterface ui;
    ProgramContext context{ui};
    std::shared_ptr<MOXProject> project = std::make_shared<MOXProject>();
    std::shared_ptr<JOVClasses> classes = std::make_shared<JOVClasses>(context);
};
