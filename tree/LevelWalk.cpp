/*
 * Gathers the subtree below a node breadth-first, using TreeNodes' bold mark as the taken flag and
 * the result vector as the queue.
 */
#include "LevelWalk.h"

#include "TreeNodes.h"

#include <QTreeWidgetItem>

namespace {

// Adds the node's children, unless they were taken already.
void TakeChildren(TreeNodes& Nodes, QTreeWidgetItem* parent, std::vector<QTreeWidgetItem*>& collected) {
    if (parent->childCount() == 0 || TreeNodes::Bold(parent->child(0))) {
        return;
    }
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem* child = parent->child(i);
        TreeNodes::SetBold(child, true);
        Nodes.MakeVisible(child);
        collected.push_back(child);
    }
}

} // namespace

std::vector<QTreeWidgetItem*> WalkLevels(TreeNodes& Nodes, QTreeWidgetItem* Top) {
    Nodes.ClearBold();
    std::vector<QTreeWidgetItem*> collected;
    if (Top == nullptr) {
        return collected;
    }
    TakeChildren(Nodes, Top, collected);
    // The size is read again each pass because TakeChildren appends to collected; indices stay
    // valid where iterators would not.
    for (std::size_t i = 0; i < collected.size(); ++i) {
        TakeChildren(Nodes, collected[i], collected);
    }
    return collected;
}
