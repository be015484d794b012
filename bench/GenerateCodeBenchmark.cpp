// A whole generation run of a large project: into an empty folder, into a
// folder full of the files of an earlier run (every file backed up first),
// and, as the floor, the same bytes written with plain streams. Then the
// run's file writing alone beside plain streams, both into a full folder,
// and a project opened and generated into a full folder in one process.

#include "CodeGeneration.h"
#include "GeneratedFiles.h"
#include "LargeProject.h"
#include "MOXFileManagement.h"
#include "QtSettingsStore.h"
#include "TempFolder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> ReadFolder(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream file(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        files[entry.path().filename().string()] = text.str();
    }
    return files;
}

void SetBytes(benchmark::State& state, const fs::path& folder) {
    std::int64_t bytes = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        bytes += static_cast<std::int64_t>(entry.file_size());
    }
    state.SetBytesProcessed(bytes * state.iterations());
    state.counters["files"] = static_cast<double>(std::distance(fs::directory_iterator(folder), {}));
}

void BM_GenerateIntoEmptyFolder(benchmark::State& state) {
    BenchProject project(static_cast<int>(state.range(0)));
    TempFolder folder;
    for (auto _ : state) {
        state.PauseTiming();
        Clear(folder.Path());
        state.ResumeTiming();
        project.Generate(folder.Path(), 0);
    }
    SetBytes(state, folder.Path());
}

void BM_GenerateIntoFullFolder(benchmark::State& state) {
    BenchProject project(static_cast<int>(state.range(0)));
    TempFolder folder;
    project.Generate(folder.Path(), 0);
    for (auto _ : state) {
        project.Generate(folder.Path(), 3);
    }
    state.counters["files"] = static_cast<double>(std::distance(fs::directory_iterator(folder.Path()), {}));
}

// The floor: the bytes of one run, captured once, written with plain streams.
void BM_WriteSameBytesWithStreams(benchmark::State& state) {
    BenchProject project(static_cast<int>(state.range(0)));
    TempFolder source;
    project.Generate(source.Path(), 0);
    const auto files = ReadFolder(source.Path());
    TempFolder folder;
    for (auto _ : state) {
        state.PauseTiming();
        Clear(folder.Path());
        state.ResumeTiming();
        for (const auto& [name, content] : files) {
            std::ofstream(folder.Path() / name, std::ios::binary) << content;
        }
    }
    SetBytes(state, folder.Path());
}

// The run's own file writing, on the bytes of one run, into a folder that
// holds the files already: the old file moved onto its backup's name and
// the new one written under the freed name, as the run does it.
void BM_WriteFilesAsTheRunDoesIntoFullFolder(benchmark::State& state) {
    BenchProject project(static_cast<int>(state.range(0)));
    TempFolder folder;
    project.Generate(folder.Path(), 0);
    const auto files = ReadFolder(folder.Path());
    const std::string path = folder.Path().string();
    for (auto _ : state) {
        for (const auto& [name, content] : files) {
            const std::string fullPath = PathInFolder(path, name);
            const ExistingFile existing(fullPath);
            MoveToBackup(fullPath, fullPath + ".BAK");
            WriteUnderFreedName(fullPath, fullPath + ".BAK", content, existing);
        }
    }
    SetBytes(state, folder.Path());
}

// Its floor: the same bytes written over the same files with plain streams,
// without backups or temporary files.
void BM_WriteSameBytesWithStreamsIntoFullFolder(benchmark::State& state) {
    BenchProject project(static_cast<int>(state.range(0)));
    TempFolder folder;
    project.Generate(folder.Path(), 0);
    const auto files = ReadFolder(folder.Path());
    for (auto _ : state) {
        for (const auto& [name, content] : files) {
            std::ofstream(folder.Path() / name, std::ios::binary | std::ios::trunc) << content;
        }
    }
    SetBytes(state, folder.Path());
}

// Opening a saved project and generating it into the folder of an earlier
// run, in one process: the program's work without its start.
void BM_OpenAndGenerateIntoFullFolder(benchmark::State& state) {
    TempFolder folder;
    const std::string file = (folder.Path() / "Bench.jov").string();
    QtSettingsStore settings(folder.Path() / "config");
    fs::create_directory(folder.Path() / "out");
    {
        BenchProject saved(static_cast<int>(state.range(0)));
        saved.project->FullPath = file;
        MOXFileManagement(saved.context, settings).SaveProject(*saved.project, *saved.classes, false, false);
        saved.Generate(folder.Path() / "out", 0);
    }
    for (auto _ : state) {
        BenchProject project(0);
        if (!MOXFileManagement(project.context, settings)
                 .OpenProject(*project.project, *project.classes, file)) {
            state.SkipWithError("The project did not open.");
            break;
        }
        project.Generate(folder.Path() / "out", 3);
    }
    state.counters["files"] =
        static_cast<double>(std::distance(fs::directory_iterator(folder.Path() / "out"), {}));
}

// 10,000 classes take ten times as long as 1,000 where generation is linear.
BENCHMARK(BM_GenerateIntoEmptyFolder)->Arg(200)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateIntoFullFolder)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteSameBytesWithStreams)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteFilesAsTheRunDoesIntoFullFolder)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteSameBytesWithStreamsIntoFullFolder)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAndGenerateIntoFullFolder)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
