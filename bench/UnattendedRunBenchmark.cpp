// An unattended run of the real program without a display, against what it
// does inside: opening the same project file and generating it, in one
// process. Into an empty folder with 1000 classes, and into the folder of an
// earlier run with 200 classes (every file backed up, then replaced), the
// whole program's row of the speed table; and the program on a project
// without classes, which is what its start costs.

#include "LargeProject.h"
#include "MOXFileManagement.h"
#include "QtSettingsStore.h"
#include "TempFolder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

// The project saved as a data file, with the settings and data folders of
// the runs beside it; with full, its code generated once into the output
// folder.
struct SavedProject {
    TempFolder folder;
    fs::path file = folder.Path() / "Bench.jov";
    fs::path out = folder.Path() / "out";
    bool full;

    SavedProject(int classes, bool full) : full(full) {
        BenchProject project(classes);
        QtSettingsStore settings(folder.Path() / "config");
        project.project->FullPath = file.string();
        MOXFileManagement(project.context, settings)
            .SaveProject(*project.project, *project.classes, false, false);
        fs::create_directory(out);
        fs::create_directory(folder.Path() / "runtime");
        fs::permissions(folder.Path() / "runtime", fs::perms::owner_all);
        if (full) {
            project.Generate(out, 0);
        }
    }

    // An empty output folder for a run into an empty folder.
    void Prepare() const {
        if (!full) {
            Clear(out);
        }
    }
};

// Arguments: classes, and 1 to generate into the folder of an earlier run.
void BM_UnattendedRunOfTheProgram(benchmark::State& state) {
    const SavedProject saved(static_cast<int>(state.range(0)), state.range(1) != 0);
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME='" +
                                (saved.folder.Path() / "config").string() + "' XDG_DATA_HOME='" +
                                (saved.folder.Path() / "data").string() + "' XDG_RUNTIME_DIR='" +
                                (saved.folder.Path() / "runtime").string() + "' '" HALVEK_EXECUTABLE "' '" +
                                saved.file.string() + "' '" + saved.out.string() + "' /C 2>/dev/null";
    for (auto _ : state) {
        state.PauseTiming();
        saved.Prepare();
        state.ResumeTiming();
        const int status = std::system(command.c_str());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the unattended run failed");
            break;
        }
    }
}

void BM_OpenAndGenerateInProcess(benchmark::State& state) {
    const SavedProject saved(static_cast<int>(state.range(0)), state.range(1) != 0);
    QtSettingsStore settings(saved.folder.Path() / "config");
    for (auto _ : state) {
        state.PauseTiming();
        saved.Prepare();
        BenchProject empty(0);
        state.ResumeTiming();
        MOXFileManagement(empty.context, settings)
            .OpenProject(*empty.project, *empty.classes, saved.file.string());
        empty.Generate(saved.out, 3);
    }
}

void Runs(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgNames({"classes", "full"})
        ->Args({1000, 0})
        ->Args({200, 1})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

// A project without classes: the program's start and end with next to no work.
BENCHMARK(BM_UnattendedRunOfTheProgram)->Apply(Runs)->Args({0, 1});
BENCHMARK(BM_OpenAndGenerateInProcess)->Apply(Runs);

} // namespace

BENCHMARK_MAIN();
