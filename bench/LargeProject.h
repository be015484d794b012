#pragma once

#include "CodeGeneration.h"
#include "JOVClasses.h"
#include "MOXProject.h"
#include "RecordingUserInterface.h"

#include <filesystem>
#include <memory>

// A large project for the benchmarks: classes of 20 fields (BenchClasses)
// with a primary and an identity key, a collection and the built-in data
// methods; every second class is the child of the class before it.
struct BenchProject {
    RecordingUserInterface ui;
    ProgramContext context{ui};
    std::shared_ptr<MOXProject> project = std::make_shared<MOXProject>();
    std::shared_ptr<JOVClasses> classes = std::make_shared<JOVClasses>(context);
    CodeGeneration generator{context};

    explicit BenchProject(int classCount);

    void Generate(const std::filesystem::path& folder, long fileHandling);
};

// Empties a folder.
void Clear(const std::filesystem::path& folder);
