#pragma once

#include "BenchModel.h"
#include "CodeGeneration.h"

#include <filesystem>

// A large project for the benchmarks: classes of 20 fields (BenchClasses)
// with a primary and an identity key, a collection and the built-in data
// methods; every second class is the child of the class before it.
struct BenchProject : BenchModel {
    CodeGeneration generator{context};

    explicit BenchProject(int classCount) : BenchModel(classCount) {}

    void Generate(const std::filesystem::path& folder, long fileHandling);
};

// Empties a folder.
void Clear(const std::filesystem::path& folder);
