#pragma once

#include "NodeKey.h"

#include <optional>
#include <string>

// What selecting a tree node does to the hint picture.
enum class HintChange { Unchanged, Shown, Hidden };

// What a node click sets: the command state and the preview's display kind
// (both absent for a node of no known kind, whose preview stays), and the
// hint picture.
struct NodeSelection {
    std::optional<int> SelectionState;
    std::optional<long> DisplayKind;
    HintChange Hint = HintChange::Hidden;
};

// The first rule that fits the node's key, else its Tag (exact comparisons).
// The fixed keys' rules take fixed nodes only; the one rule on a name, "Table",
// takes the node of a class (or collection) of that name.
NodeSelection SelectionOfNode(const NodeKey& Key, const std::string& Tag);
