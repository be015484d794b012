// The rebuild of the project tree in the offscreen main window for 1000
// classes with collections, children three levels deep: once listed parents
// first, once with every child before its parent (one re-ordering a rebuild).
// The aim is 100 ms each.

#include "QtSettingsStore.h"
#include "RecordingUserInterface.h"
#include "TempFolder.h"
#include "frmMain.h"

#include <QApplication>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int ClassCount = 1000;
constexpr int Depth = 4; // a top-level class and three levels of children

struct BenchWindow {
    TempFolder folder;
    RecordingUserInterface ui;
    ProgramContext context{ui};
    std::unique_ptr<QtSettingsStore> settings;
    std::unique_ptr<frmMain> window;
    std::vector<std::shared_ptr<JOVClass>> classes;

    BenchWindow() {
        setenv("XDG_CONFIG_HOME", (folder.Path() / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (folder.Path() / "data").c_str(), 1);
        settings = std::make_unique<QtSettingsStore>(QtSettingsStore::UserConfigFolder());
        window = std::make_unique<frmMain>(
            context, *settings, [] {}, folder.Path().string());
        window->Form_Load({});
        // No start dialog and no autosave in the middle of the measurements.
        window->tmrStartup->stop();
        window->tmrAutosave->stop();
        for (int i = 0; i < ClassCount; ++i) {
            auto Class = std::make_shared<JOVClass>(context);
            Class->ClassName = "Class" + std::to_string(i);
            Class->TableName = "Table" + std::to_string(i);
            Class->CreateCollection = true;
            Class->CollectionName = Class->ClassName + "s";
            if (i % Depth != 0) {
                Class->ParentClassName = "Class" + std::to_string(i - 1);
            }
            classes.push_back(std::move(Class));
        }
    }

    // Puts the classes into the open project as a file read does: no events.
    void Fill(bool childrenFirst) {
        std::vector<std::shared_ptr<JOVClass>> order = classes;
        if (childrenFirst) {
            std::reverse(order.begin(), order.end());
        }
        context.IsOpeningProject = true;
        window->Classes->Clear();
        for (const auto& Class : order) {
            window->Classes->AddExisting(Class, Class->ClassName);
        }
        context.IsOpeningProject = false;
    }
};

// Made in main, after the application and before the benchmarks run.
BenchWindow* TheBench = nullptr;

void BM_DisplayClasses(benchmark::State& state) {
    BenchWindow& bench = *TheBench;
    const bool childrenFirst = state.range(0) != 0;
    bench.Fill(childrenFirst);
    bench.window->DisplayClasses();
    for (auto _ : state) {
        if (childrenFirst) {
            state.PauseTiming();
            bench.Fill(true);
            state.ResumeTiming();
        }
        bench.window->DisplayClasses();
        QApplication::processEvents();
    }
    state.counters["nodes"] = static_cast<double>(bench.window->Nodes->Count());
}

BENCHMARK(BM_DisplayClasses)->ArgName("childrenFirst")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    BenchWindow bench;
    TheBench = &bench;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
