#pragma once

#include "JOVClass.h"
#include "JOVClasses.h"
#include "NodeKey.h"

#include <memory>
#include <optional>
#include <string>

// A node drag starts once the pointer is more than 150 twips from the press
// on either axis.
bool MovedFarEnoughToDrag(double pressX, double pressY, double x, double y);

// What is dragged over the tree, told by the source control's name.
enum class DragSourceKind { Other, Table, Node };
DragSourceKind DragSourceKindOf(const std::string& sourceName);

// A tree node as the drag rules see it, with the keys around it.
struct DragNode {
    NodeKey Key;
    std::string Tag;
    std::string Text;
    NodeKey ParentKey;
    std::string ParentTag;
    NodeKey GrandParentKey;
    NodeKey FirstChildKey;
};

// A Tag that contains "Collection".
bool IsCollectionNode(const DragNode& node);
// A class node's class, a collection node's class (its first child's);
// null for any other node and for a class the project does not hold.
std::shared_ptr<JOVClass> ClassOfNode(const JOVClasses& classes, const DragNode& node);
// T's chain of parents reaches C (or T is C).
bool LiesBelow(const JOVClasses& classes, const JOVClass& T, const JOVClass& C);

// Whether N takes the drop of a table source, or of the node S. A class or
// collection node whose class is missing refuses, and so does a class lying
// below the dragged class: a class never becomes its own descendant.
bool AcceptsDrop(DragSourceKind source, const DragNode& S, const DragNode& N, const JOVClasses& classes);

// What dropping the node S on N does to S's class.
struct ClassMove {
    enum class Kind { Nothing, Direct, Dialog };
    Kind How = Kind::Nothing;
    // A direct move's changes to the copy.
    std::string ParentClassName;
    bool IsDomainTable = false;
    std::optional<bool> CreateCollection;
    bool ClearRelationships = false;
};
ClassMove PlanClassMove(const DragNode& S, const DragNode& N, const JOVClasses& classes);
