/*
 * Decides what a drag over the project tree may do, working only on DragNode snapshots and the
 * class list. PlanClassMove resolves the dragged node S and the target N to classes, then hands
 * off to CategoryMove for a category node or to ClassNodeMove for a class node. AcceptsDrop reuses
 * that plan for the drag-over answer and adds the stricter checks of AcceptsOnCategory. A table
 * dragged from a list skips the plan and needs only a fitting target.
 */
#include "DropRules.h"

#include <cmath>
#include <set>

namespace {

bool IsTableKind(const std::string& tag) {
    return tag == "Table" || tag == "TableCollection";
}
bool IsDomainKind(const std::string& tag) {
    return tag == "Domain" || tag == "DomainCollection";
}
bool IsClassKind(const std::string& tag) {
    return tag == "Class" || tag == "ClassCollection";
}
bool IsCategoryKey(const NodeKey& key) {
    return key.IsFixed("JOVParent") || key.IsFixed("TypeOf") || key.IsFixed("Class");
}

bool HasSubclassNamed(const JOVClasses& classes, const std::string& name) {
    for (const auto& Class : classes) {
        if (Class->ParentClassName == name) {
            return true;
        }
    }
    return false;
}

ClassMove Direct(std::string parent, bool domain) {
    ClassMove move;
    move.How = ClassMove::Kind::Direct;
    move.ParentClassName = std::move(parent);
    move.IsDomainTable = domain;
    return move;
}

ClassMove Dialog() {
    ClassMove move;
    move.How = ClassMove::Kind::Dialog;
    return move;
}

// The moves onto a category node: the keys are tested before the tags.
ClassMove CategoryMove(const DragNode& S, const DragNode& N, const JOVClass& C) {
    // Only a class dragged without its collection node clears its relationships; a collection node
    // keeps them.
    const bool collection = IsCollectionNode(S);
    if (IsTableKind(S.Tag)) {
        // A table already directly under JOVParent is not moved there again, and the copy keeps
        // C's own CreateCollection.
        if (N.Key.IsFixed("JOVParent") && !S.ParentKey.IsFixed("JOVParent")) {
            ClassMove move = Direct("", false);
            move.CreateCollection = C.CreateCollection;
            move.ClearRelationships = !collection;
            return move;
        }
        // Onto TypeOf any table becomes a domain table with no parent; a lone class node also
        // loses its collection, while a collection node leaves CreateCollection unset.
        if (N.Key.IsFixed("TypeOf")) {
            ClassMove move = Direct("", true);
            if (!collection) {
                move.CreateCollection = false;
                move.ClearRelationships = true;
            }
            return move;
        }
    } else if (IsDomainKind(S.Tag)) {
        if (N.Key.IsFixed("JOVParent")) {
            return Direct("", false);
        }
    } else if (IsClassKind(S.Tag) && N.Key.IsFixed("Class") && !S.ParentKey.IsFixed("Class")) {
        return Direct("", false);
    }
    // Any other pairing plans Nothing; for example a domain dropped on TypeOf falls through to
    // here.
    return {};
}

// The moves onto the node of another class T.
ClassMove ClassNodeMove(const DragNode& S, const DragNode& N, const JOVClass& C, const JOVClass& T) {
    const bool collection = IsCollectionNode(S);
    // False when C is already T's direct child, so a drop onto the current parent plans Nothing.
    const bool otherParent = C.ParentClassName != T.ClassName;
    if (IsTableKind(S.Tag) && N.Tag == "Table" && otherParent &&
        (!collection || C.ClassName != T.ClassName)) {
        return Dialog();
    }
    // A domain collection goes straight under the table class as a non-domain class; a single
    // domain class needs the editor.
    if (IsDomainKind(S.Tag) && N.Tag == "Table" && otherParent) {
        return collection ? Direct(T.ClassName, false) : Dialog();
    }
    // A class collection is refused on a class that shares its collection name.
    if (IsClassKind(S.Tag) && N.Tag == "Class" && otherParent &&
        (!collection || C.CollectionName != T.CollectionName)) {
        return Direct(T.ClassName, false);
    }
    return {};
}

bool AcceptsTable(const DragNode& N, const JOVClasses& classes) {
    if (N.Key.IsFixed("JOVParent") || N.Key.IsFixed("TypeOf")) {
        return true;
    }
    // A table node counts only when its class is in the project.
    return N.Tag == "Table" && ClassOfNode(classes, N) != nullptr;
}

// Where the drag-over rules are stricter than the drop's own tests.
bool AcceptsOnCategory(const DragNode& S, const DragNode& N, const JOVClasses& classes) {
    if (IsTableKind(S.Tag) && N.Key.IsFixed("TypeOf")) {
        // A table whose node text is some class's ParentClassName has subclasses and may not go to
        // TypeOf.
        return !HasSubclassNamed(classes, S.Text);
    }
    if (IsClassKind(S.Tag) && N.Key.IsFixed("Class")) {
        // A class whose parent node is a collection sitting under the Class category is refused
        // there.
        return !(S.ParentTag.find("Collection") != std::string::npos && S.GrandParentKey.IsFixed("Class"));
    }
    return true;
}

} // namespace

bool MovedFarEnoughToDrag(double pressX, double pressY, double x, double y) {
    // Strictly greater: a press at (0, 0) and a move to (150, 10) is no drag yet; (151, 0) is.
    constexpr double DragThreshold = 150;
    return std::abs(x - pressX) > DragThreshold || std::abs(y - pressY) > DragThreshold;
}

DragSourceKind DragSourceKindOf(const std::string& sourceName) {
    if (sourceName == "lstTables" || sourceName == "lstViews") {
        return DragSourceKind::Table;
    }
    return sourceName == "treMain" ? DragSourceKind::Node : DragSourceKind::Other;
}

bool IsCollectionNode(const DragNode& node) {
    return node.Tag.find("Collection") != std::string::npos;
}

std::shared_ptr<JOVClass> ClassOfNode(const JOVClasses& classes, const DragNode& node) {
    // A collection node has no class key of its own, so its first child's key stands in; a fixed
    // key yields null.
    const NodeKey& classKey = node.Key.Kind == NodeKind::Collection ? node.FirstChildKey : node.Key;
    return classKey.Kind == NodeKind::Class ? classes.Item(classKey.Name) : nullptr;
}

bool LiesBelow(const JOVClasses& classes, const JOVClass& T, const JOVClass& C) {
    std::set<const JOVClass*> seen;
    // The seen set ends the walk if parent names form a loop, so a cycle that never meets C
    // answers false instead of spinning; a missing parent also ends it.
    for (const JOVClass* Class = &T; Class != nullptr && seen.insert(Class).second;) {
        if (Class == &C) {
            return true;
        }
        Class = Class->ParentClassName.empty() ? nullptr : classes.Item(Class->ParentClassName).get();
    }
    return false;
}

bool AcceptsDrop(DragSourceKind source, const DragNode& S, const DragNode& N, const JOVClasses& classes) {
    if (source == DragSourceKind::Table) {
        return AcceptsTable(N, classes);
    }
    // A node dropped on itself, or anything from another control, is refused.
    if (source != DragSourceKind::Node || N.Key == S.Key) {
        return false;
    }
    if (PlanClassMove(S, N, classes).How == ClassMove::Kind::Nothing) {
        return false;
    }
    // Category targets pass only if AcceptsOnCategory also agrees; class targets need just a
    // planned move.
    return !IsCategoryKey(N.Key) || AcceptsOnCategory(S, N, classes);
}

ClassMove PlanClassMove(const DragNode& S, const DragNode& N, const JOVClasses& classes) {
    const auto C = ClassOfNode(classes, S);
    if (C == nullptr || N.Key == S.Key) {
        return {};
    }
    // Category keys are tested before N's class is looked up, since those nodes stand for no
    // class.
    if (IsCategoryKey(N.Key)) {
        return CategoryMove(S, N, *C);
    }
    const auto T = ClassOfNode(classes, N);
    // N must be a class node, not a collection, and must not be C or lie below it. Example: C = A
    // and T = B with parent A; LiesBelow reaches A, so the plan is Nothing.
    if (T == nullptr || IsCollectionNode(N) || LiesBelow(classes, *T, *C)) {
        return {};
    }
    return ClassNodeMove(S, N, *C, *T);
}
