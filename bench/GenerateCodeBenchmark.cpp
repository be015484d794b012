// A whole generation run of a large project: into an empty folder, into a
// folder full of the files of an earlier run (every file backed up first),
// and, as the floor, the same bytes written with plain streams.

#include "BenchClasses.h"
#include "CodeGeneration.h"
#include "JOVClass.h"
#include "JOVClasses.h"
#include "MOXProject.h"
#include "RecordingUserInterface.h"
#include "TempFolder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct BenchProject {
    RecordingUserInterface ui;
    ProgramContext context{ui};
    std::shared_ptr<MOXProject> project = std::make_shared<MOXProject>();
    std::shared_ptr<JOVClasses> classes = std::make_shared<JOVClasses>(context);
    CodeGeneration generator{context};

    explicit BenchProject(int classCount) {
        context.Unattended = true;
        context.ErrorStream = nullptr;
        context.Project = project;
        context.Classes = classes;
        project->SetProjectName("Bench");
        project->VBProjectName = "BenchData";
        project->WrapperClassName = "Bench";
        project->ClassPrefix = "cls";
        project->SetConnectionString("PROVIDER=MSDASQL;DSN=Bench;");
        for (int number = 0; number < classCount; ++number) {
            // Every second class is the child of the class before it.
            const auto parent = number % 2 == 1 ? std::optional(number - 1) : std::nullopt;
            classes->AddExisting(MakeClass(context, number, 20, parent), "Table" + std::to_string(number),
                                 false);
        }
    }

    void Generate(const fs::path& folder, long fileHandling) {
        generator.GenerateCode(*project, *classes, folder.string(), fileHandling, false);
    }
};

// Empties a folder.
void Clear(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        fs::remove_all(entry.path());
    }
}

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

BENCHMARK(BM_GenerateIntoEmptyFolder)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateIntoFullFolder)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteSameBytesWithStreams)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
