#pragma once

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
NodeSelection SelectionOfNode(const std::string& Key, const std::string& Tag);
