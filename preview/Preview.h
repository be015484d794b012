#pragma once

#include "PreviewBuilders.h"
#include "RenderOutputs.h"

#include <functional>

class CodeGeneration;
class ProgramContext;
class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// What the preview reads of the main window at every display.
struct PreviewWindow {
    // The splitter's pane of that name; null when the splitter has none.
    std::function<QWidget*(const QString& Name)> Pane;
    // The project tree's selected node; null when none is selected.
    std::function<const QTreeWidgetItem*()> SelectedNode;
    // The main window's generator.
    std::function<CodeGeneration&()> Generator;
    IconLookup Icons;
};

// The preview pane: fills the preview list and the navigation combo for the
// display kind of the node selected in the project tree. It keeps nothing
// between displays.
class Preview {
public:
    Preview(ProgramContext& context, PreviewWindow window);

    // Nothing changes while the splitter has no "Preview" pane, or for a kind
    // without a builder.
    void DisplayPreview(QTreeWidget& ListViewControl, long DisplayItem, QComboBox& Navigate);

private:
    // What the display is built from: the open project and the selection.
    PreviewSource Source() const;
    void ShowListing(const PreviewBuilder& Builder, QTreeWidget& ListViewControl, QComboBox& Navigate);

    ProgramContext* context_;
    PreviewWindow window_;
};
