#pragma once

#include "JOVClass.h"
#include "MOXProject.h"
#include "NodeKey.h"

#include <memory>
#include <string>
#include <vector>

// One node of the project tree as a rebuild lays it: texts and key names
// are model text; an empty Parent makes a top-level node.
struct PlannedNode {
    NodeKey Key;
    std::string Text;
    NodeKey Parent;
    std::string Image;
    std::string SelectedImage;
    std::string Tag;
    bool Expanded = false;
    // Its ancestors are expanded once it is added.
    bool MakeVisible = false;
};

// The new-project routine and the rebuild lay the same skeleton; they differ
// in the texts of "Root" and "Class".
enum class SkeletonUse { NewProject, Rebuild };

// The 13 fixed nodes in their order of creation, "Root" expanded.
std::vector<PlannedNode> SkeletonNodes(const MOXProject& Project, SkeletonUse use);

// The nodes of one class, collection node first.
struct ClassNodes {
    std::vector<PlannedNode> Nodes;
    // The class hangs below its parent's node, which the tree lacks: the
    // nodes stand where its kind stands at the top level instead.
    bool ParentMissing = false;
};

ClassNodes PlanClassNodes(const JOVClass& Class, bool parentNodeExists);

// The class nodes of a whole rebuild, classes in list order.
struct ClassTreePlan {
    struct Entry {
        std::shared_ptr<JOVClass> Class;
        ClassNodes Nodes;
        // A key that the tree already holds: the tree refuses these nodes.
        bool KeyTaken = false;
    };
    std::vector<Entry> Classes;
    // Some class's parent node was missing at its turn.
    bool ParentMissing = false;
};

// Plans every class in order as the tree would take it: a class whose keys
// the tree already holds (another class or collection of that name) adds no
// key, so its children find no parent node.
ClassTreePlan PlanClassTree(const std::vector<std::shared_ptr<JOVClass>>& Classes);
