// Opening and saving a large project in one process, beside the floor of
// reading the file's bytes and splitting them into lines; and the open's peak
// resident size beside the file's size (PeakMiB, FileMiB).

#include "BenchModel.h"
#include "MOXFileManagement.h"
#include "QtSettingsStore.h"
#include "TempFolder.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

double PeakMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:")) {
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    return 0;
}

// Lets each benchmark report its own peak: the heap that earlier ones left
// is handed back first.
void ResetPeakMemory() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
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

void ReportSizes(benchmark::State& state, const SavedProject& saved) {
    state.counters["PeakMiB"] = PeakMiB();
    state.counters["FileMiB"] = static_cast<double>(fs::file_size(saved.File)) / (1024.0 * 1024.0);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(saved.File)));
}

// Opens the project into a fresh model and, when asked, saves it again.
void OpenProject(benchmark::State& state, bool save) {
    const SavedProject saved(static_cast<int>(state.range(0)));
    ResetPeakMemory();
    for (auto _ : state) {
        BenchModel model(0);
        MOXFileManagement files(model.context, saved.Settings);
        if (!files.OpenProject(*model.project, *model.classes, saved.File.string()) ||
            (save && !files.SaveProject(*model.project, *model.classes, false, false))) {
            state.SkipWithError("The project did not open or save.");
            break;
        }
    }
    ReportSizes(state, saved);
}

void OpenAndSave(benchmark::State& state) {
    OpenProject(state, true);
}

void Open(benchmark::State& state) {
    OpenProject(state, false);
}

// The floor: the file's bytes read and split into lines.
void ReadAndSplitFloor(benchmark::State& state) {
    const SavedProject saved(static_cast<int>(state.range(0)));
    ResetPeakMemory();
    for (auto _ : state) {
        std::ifstream in(saved.File, std::ios::binary);
        std::string text(fs::file_size(saved.File), '\0');
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        std::vector<std::string_view> lines;
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            lines.push_back(std::string_view(text).substr(start, end - start));
            start = end + 1;
        }
        benchmark::DoNotOptimize(lines.data());
    }
    ReportSizes(state, saved);
}

BENCHMARK(OpenAndSave)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(Open)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadAndSplitFloor)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
