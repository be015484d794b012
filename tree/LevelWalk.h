#pragma once

#include <vector>

class QTreeWidgetItem;
class TreeNodes;

// Every node below Top, level by level: Top's children in order, then the
// children of each collected node in the order collected. Each collected
// node is made bold and shown (its ancestors expanded, scrolled into view).
// Bold marks already in the tree are cleared first: the walk takes a node's
// children while its first child is not yet bold, so an old mark would hide
// a whole branch. The marks stay for the caller to clear.
std::vector<QTreeWidgetItem*> WalkLevels(TreeNodes& Nodes, QTreeWidgetItem* Top);
