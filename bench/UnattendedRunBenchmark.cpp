// An unattended run of the real program without a display, against what it
// does inside: opening the same project file and generating it.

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

constexpr int Classes = 1000;

// The project saved as a data file, with the settings and data folders of
// the runs beside it.
struct SavedProject {
    TempFolder folder;
    fs::path file = folder.Path() / "Bench.jov";
    fs::path out = folder.Path() / "out";

    SavedProject() {
        BenchProject project(Classes);
        QtSettingsStore settings(folder.Path() / "config");
        project.project->FullPath = file.string();
        MOXFileManagement(project.context, settings)
            .SaveProject(*project.project, *project.classes, false, false);
        fs::create_directory(out);
        fs::create_directory(folder.Path() / "runtime");
        fs::permissions(folder.Path() / "runtime", fs::perms::owner_all);
    }
};

void BM_UnattendedRunOfTheProgram(benchmark::State& state) {
    SavedProject saved;
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME='" +
                                (saved.folder.Path() / "config").string() + "' XDG_DATA_HOME='" +
                                (saved.folder.Path() / "data").string() + "' XDG_RUNTIME_DIR='" +
                                (saved.folder.Path() / "runtime").string() + "' '" HALVEK_EXECUTABLE "' '" +
                                saved.file.string() + "' '" + saved.out.string() + "' /C 2>/dev/null";
    for (auto _ : state) {
        state.PauseTiming();
        Clear(saved.out);
        state.ResumeTiming();
        const int status = std::system(command.c_str());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the unattended run failed");
            break;
        }
    }
}

void BM_OpenAndGenerateInProcess(benchmark::State& state) {
    SavedProject saved;
    QtSettingsStore settings(saved.folder.Path() / "config");
    for (auto _ : state) {
        state.PauseTiming();
        Clear(saved.out);
        BenchProject empty(0);
        state.ResumeTiming();
        MOXFileManagement(empty.context, settings)
            .OpenProject(*empty.project, *empty.classes, saved.file.string());
        empty.Generate(saved.out, 3);
    }
}

BENCHMARK(BM_UnattendedRunOfTheProgram)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenAndGenerateInProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
