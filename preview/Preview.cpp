#include "Preview.h"

#include "ProgramContext.h"
#include "QtText.h"

#include <QComboBox>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QWidget>
#include <algorithm>
#include <utility>

namespace {

std::string NodeText(const QTreeWidgetItem* Node) {
    return Node ? FromQString(Node->text(0)).Text : std::string();
}

// Hides the list and empties it and the combo; repainting waits until the
// list is shown again.
void BeginFrame(QTreeWidget& ListViewControl, QComboBox& Navigate) {
    ListViewControl.setUpdatesEnabled(false);
    ListViewControl.hide();
    ListViewControl.clear();
    Navigate.clear();
}

void EndFrame(const PreviewListing& Listing, QTreeWidget& ListViewControl, QComboBox& Navigate,
              UserInterface& UI) {
    ListViewControl.show();
    ListViewControl.setUpdatesEnabled(true);
    if (Listing.FitColumn) {
        // The list's inner width: a column as wide as the list with its frame
        // and scroll bar would only add a horizontal scroll bar. An error is
        // read whole: a wider line widens the column, and the list scrolls
        // sideways.
        const int inner = ListViewControl.viewport()->width();
        const auto& view = static_cast<const QAbstractItemView&>(ListViewControl);
        ListViewControl.setColumnWidth(0, Listing.ErrorLine ? std::max(inner, view.sizeHintForColumn(0))
                                                            : inner);
    }
    if (Listing.ReselectFirstEntry && Navigate.count() > 0) {
        Navigate.setCurrentIndex(0);
    }
    if (Listing.RestorePointer) {
        UI.SetMousePointer(MousePointer::Default);
    }
}

} // namespace

Preview::Preview(ProgramContext& context, PreviewWindow window)
    : context_(&context), window_(std::move(window)) {}

void Preview::DisplayPreview(QTreeWidget& ListViewControl, long DisplayItem, QComboBox& Navigate) {
    if (!window_.Pane || window_.Pane("Preview") == nullptr) {
        return;
    }
    const PreviewBuilder builder = PreviewBuilderOf(DisplayItem);
    if (!builder || !context_->Project || !context_->Classes) {
        return;
    }
    ShowListing(builder, ListViewControl, Navigate);
}

void Preview::ShowListing(const PreviewBuilder& Builder, QTreeWidget& ListViewControl, QComboBox& Navigate) {
    BeginFrame(ListViewControl, Navigate);
    PreviewListing listing;
    try {
        listing = BuildPreview(Builder, Source());
        for (const MOXOutputs& list : listing.Lists) {
            RenderOutputs(list, ListViewControl, Navigate, window_.Icons);
        }
    } catch (...) {
        // Whatever could not be shown stays out; the list is shown all the same.
    }
    EndFrame(listing, ListViewControl, Navigate, context_->UI());
}

PreviewSource Preview::Source() const {
    const QTreeWidgetItem* selected = window_.SelectedNode ? window_.SelectedNode() : nullptr;
    return PreviewSource{
        .Context = *context_,
        .Project = *context_->Project,
        .Classes = *context_->Classes,
        .MOX = window_.Generator(),
        .SelectedNodeText = NodeText(selected),
        .FirstChildNodeText = NodeText(selected && selected->childCount() > 0 ? selected->child(0) : nullptr),
    };
}
