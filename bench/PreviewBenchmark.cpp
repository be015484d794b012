// The class code preview and the collection preview of one large class: the
// builder alone, and built and rendered into the preview list and the
// navigation combo on the offscreen platform. The aim is one frame (16 ms).

#include "BenchClasses.h"
#include "CodeGeneration.h"
#include "DesignIcons.h"
#include "JOVClasses.h"
#include "MOXProject.h"
#include "Preview.h"
#include "RecordingUserInterface.h"

#include <QApplication>
#include <QComboBox>
#include <QSplitter>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr long ClassCode = 4;
constexpr long CollectionCode = 5;

// A parent class of 40 fields with keys, a collection, two children and every
// built-in data method, and the main window's preview pane around it.
struct BenchPreview {
    RecordingUserInterface ui;
    ProgramContext context{ui};
    CodeGeneration generator{context};
    QSplitter splitter;
    QTreeWidget* treMain = new QTreeWidget;
    QTreeWidget* lstPreview = new QTreeWidget;
    QComboBox* cmbNavigate = new QComboBox;
    Preview preview{context,
                    {.Pane = [this](const QString& name) { return splitter.findChild<QWidget*>(name); },
                     .SelectedNode = [this] { return treMain->currentItem(); },
                     .Generator = [this]() -> CodeGeneration& { return generator; },
                     .Icons = DesignIcon}};

    BenchPreview() {
        context.Project = std::make_shared<MOXProject>();
        context.Project->ClassPrefix = "cls";
        context.Classes = std::make_shared<JOVClasses>(context);
        context.Classes->AddExisting(MakeClass(context, 0, 40), "Table0");
        context.Classes->AddExisting(MakeClass(context, 1, 20, 0), "Table1");
        context.Classes->AddExisting(MakeClass(context, 2, 20, 0), "Table2");
        for (const auto& [name, control] : {std::pair{"Main", static_cast<QWidget*>(treMain)},
                                            {"Navigator", cmbNavigate},
                                            {"Preview", lstPreview}}) {
            auto* pane = new QWidget;
            pane->setObjectName(name);
            control->setParent(pane);
            splitter.addWidget(pane);
        }
        lstPreview->setUniformRowHeights(true);
        splitter.resize(1200, 800);
        splitter.show();
    }

    // Selects the class node, or the collection node with its class below it.
    void Select(long kind) {
        treMain->clear();
        auto* node = new QTreeWidgetItem(treMain, {kind == ClassCode ? "Table0" : "Table0s"});
        if (kind == CollectionCode) {
            new QTreeWidgetItem(node, {"Table0"});
        }
        treMain->setCurrentItem(node);
    }

    PreviewSource Source(long kind) {
        return {.Context = context,
                .Project = *context.Project,
                .Classes = *context.Classes,
                .MOX = generator,
                .SelectedNodeText = kind == ClassCode ? "Table0" : "Table0s",
                .FirstChildNodeText = "Table0"};
    }
};

// Made in main, after the application and before the benchmarks run.
BenchPreview* TheBench = nullptr;

BenchPreview& Bench() {
    return *TheBench;
}

void BM_BuildPreview(benchmark::State& state) {
    BenchPreview& bench = Bench();
    const long kind = state.range(0);
    const PreviewBuilder builder = PreviewBuilderOf(kind);
    const PreviewSource source = bench.Source(kind);
    std::size_t lines = 0;
    for (auto _ : state) {
        const PreviewListing listing = BuildPreview(builder, source);
        lines = 0;
        for (const MOXOutputs& list : listing.Lists) {
            lines += static_cast<std::size_t>(list.Count());
        }
        benchmark::DoNotOptimize(lines);
    }
    bench.ui.Pointers.clear();
    state.counters["lines"] = static_cast<double>(lines);
}

void BM_DisplayPreview(benchmark::State& state) {
    BenchPreview& bench = Bench();
    const long kind = state.range(0);
    bench.Select(kind);
    for (auto _ : state) {
        bench.preview.DisplayPreview(*bench.lstPreview, kind, *bench.cmbNavigate);
        QApplication::processEvents();
    }
    bench.ui.Pointers.clear();
    state.counters["items"] = bench.lstPreview->topLevelItemCount();
    state.counters["entries"] = bench.cmbNavigate->count();
}

BENCHMARK(BM_BuildPreview)->Arg(ClassCode)->Arg(CollectionCode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DisplayPreview)->Arg(ClassCode)->Arg(CollectionCode)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    BenchPreview bench;
    TheBench = &bench;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
