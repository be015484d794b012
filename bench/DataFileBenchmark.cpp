// Opening and saving a large project in one process, beside the floor of
// reading the file and splitting it into lines; and how far the open raises
// the peak resident size, beside the file's size (PeakMiB, FileMiB) and the
// heap that the opened model itself holds (ModelMiB).

#include "BenchModel.h"
#include "MOXFileManagement.h"
#include "QtSettingsStore.h"
#include "TempFolder.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A figure of /proc/self/status ("VmHWM", the peak resident size, or
// "VmRSS"), in MiB.
double StatusMiB(std::string_view figure) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(figure) && line.size() > figure.size() && line[figure.size()] == ':') {
            return std::stod(line.substr(figure.size() + 1)) / 1024.0;
        }
    }
    return 0;
}

// Lets each benchmark report its own peak: the heap that earlier ones left
// is handed back first. Returns the resident size it starts from.
double ResetPeakMemory() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    return StatusMiB("VmRSS");
}

// A project of N classes saved once into a folder of its own.
struct SavedProject {
    explicit SavedProject(int classCount) {
        BenchModel model(classCount);
        model.project->FullPath = File.string();
        MOXFileManagement files(model.context, Settings);
        if (!files.SaveProject(*model.project, *model.classes, false, false)) {
            throw std::runtime_error("The project could not be saved.");
        }
    }

    TempFolder Folder;
    fs::path File = Folder.Path() / "Bench.jov";
    QtSettingsStore Settings{Folder.Path() / "config"};
};

// The heap in use, in MiB.
double HeapInUseMiB() {
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
}

// PeakMiB: how far the peak rose above the resident size at the start.
void ReportSizes(benchmark::State& state, const SavedProject& saved, double startMiB, double modelMiB = 0) {
    state.counters["PeakMiB"] = StatusMiB("VmHWM") - startMiB;
    state.counters["ModelMiB"] = modelMiB;
    state.counters["FileMiB"] = static_cast<double>(fs::file_size(saved.File)) / (1024.0 * 1024.0);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(saved.File)));
}

// Opens the project into a fresh model and, when asked, saves it again.
void OpenProject(benchmark::State& state, bool save) {
    SavedProject saved(static_cast<int>(state.range(0)));
    const double startMiB = ResetPeakMemory();
    std::unique_ptr<BenchModel> model;
    double modelMiB = 0;
    for (auto _ : state) {
        // Releasing the model of the run before is not part of an open.
        state.PauseTiming();
        model.reset();
        model = std::make_unique<BenchModel>(0);
        const double emptyMiB = HeapInUseMiB();
        state.ResumeTiming();
        MOXFileManagement files(model->context, saved.Settings);
        if (!files.OpenProject(*model->project, *model->classes, saved.File.string()) ||
            (save && !files.SaveProject(*model->project, *model->classes, false, false))) {
            state.SkipWithError("The project did not open or save.");
            break;
        }
        modelMiB = HeapInUseMiB() - emptyMiB;
    }
    ReportSizes(state, saved, startMiB, modelMiB);
}

void OpenAndSave(benchmark::State& state) {
    OpenProject(state, true);
}

void Open(benchmark::State& state) {
    OpenProject(state, false);
}

// The floor: the file read and split into lines, the plain way. Its lines
// go into memory that the runs before touched, as an open's model does: a
// list made afresh each run would fault in new pages every time.
void ReadAndSplitFloor(benchmark::State& state) {
    SavedProject saved(static_cast<int>(state.range(0)));
    const double startMiB = ResetPeakMemory();
    std::vector<std::string> lines;
    for (auto _ : state) {
        std::ifstream in(saved.File, std::ios::binary);
        lines.clear();
        for (std::string line; std::getline(in, line);) {
            lines.push_back(std::move(line));
        }
        benchmark::DoNotOptimize(lines.data());
    }
    ReportSizes(state, saved, startMiB);
}

BENCHMARK(OpenAndSave)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(Open)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadAndSplitFloor)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
