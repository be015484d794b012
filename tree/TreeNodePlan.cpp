/*
 * Plans the project tree as PlannedNode records without touching widgets. SkeletonNodes gives the
 * fixed nodes, PlanClassNodes places one class and its collection by the class's kind, and
 * PlanClassTree runs the class list through a set of keys already used. A class hangs under a
 * fixed category, its own collection node or its parent class's node, so parents must come first
 * in the list.
 */
#include "TreeNodePlan.h"

#include <set>

namespace {

// An empty parent name makes an empty fixed key, which names no node; this is how Root becomes
// top-level.
PlannedNode Fixed(const char* key, std::string text, const char* parent, const char* image,
                  const char* selectedImage) {
    return {.Key = NodeKey::Fixed(key),
            .Text = std::move(text),
            .Parent = NodeKey::Fixed(parent),
            .Image = image,
            .SelectedImage = selectedImage};
}

std::string RootText(const MOXProject& Project, SkeletonUse use) {
    // A rebuild with a named project shows the name; a fresh skeleton or an unnamed project shows
    // "New Project".
    if (use == SkeletonUse::Rebuild && !Project.ProjectName().empty()) {
        return Project.ProjectName();
    }
    return "New Project";
}

// Where a class of a kind hangs: the parent key, class image and tags.
struct Placement {
    NodeKey Parent;
    const char* ClassImage;
    const char* ClassTag;
    const char* CollectionTag;
    // Only the Class category shows its new collection nodes.
    bool CollectionVisible = false;
};

Placement TopLevelTable() {
    return {NodeKey::Fixed("JOVParent"), "TableClass", "Table", "TableCollection"};
}

Placement TopLevelWithoutTable() {
    return {NodeKey::Fixed("Class"), "Class", "Class", "ClassCollection", true};
}

Placement BelowParent(const JOVClass& Class) {
    // The parent is the parent class's own node, never its collection; TableName picks table or
    // plain class images and tags.
    const NodeKey parent = NodeKey::OfClass(Class.ParentClassName);
    if (Class.TableName.empty()) {
        return {parent, "Class", "Class", "ClassCollection"};
    }
    return {parent, "TableClass", "Table", "TableCollection"};
}

Placement TopLevelPlacement(const JOVClass& Class) {
    return Class.TableName.empty() ? TopLevelWithoutTable() : TopLevelTable();
}

ClassNodes Lay(const JOVClass& Class, const Placement& place, bool withCollection) {
    ClassNodes nodes;
    NodeKey classParent = place.Parent;
    // With a collection, the collection node comes first and the class hangs below it, so a parent
    // is always listed before its child.
    if (withCollection) {
        nodes.Nodes.push_back({.Key = NodeKey::OfCollection(Class.CollectionName),
                               .Text = Class.CollectionName,
                               .Parent = place.Parent,
                               .Image = "Collection",
                               .SelectedImage = "Collection",
                               .Tag = place.CollectionTag,
                               .MakeVisible = place.CollectionVisible});
        classParent = NodeKey::OfCollection(Class.CollectionName);
    }
    nodes.Nodes.push_back({.Key = NodeKey::OfClass(Class.ClassName),
                           .Text = Class.ClassName,
                           .Parent = classParent,
                           .Image = place.ClassImage,
                           .SelectedImage = place.ClassImage,
                           .Tag = place.ClassTag});
    return nodes;
}

} // namespace

std::vector<PlannedNode> SkeletonNodes(const MOXProject& Project, SkeletonUse use) {
    const std::string& vb = Project.VBProjectName;
    const std::string& wrapper = Project.WrapperClassName;
    std::vector<PlannedNode> nodes{
        Fixed("Root", RootText(Project, use), "", "Root", "Root"),
        Fixed("JOVParent", "Parent/Children Classes", "Root", "ParentChild", "ParentChild"),
        Fixed("TypeOf", "Lookup/Domain Classes", "Root", "Lookup", "Lookup"),
        Fixed("Class",
              use == SkeletonUse::Rebuild ? "Additional Collections/Classes"
                                          : "Additional Classes/Collections",
              "Root", "Class", "Class"),
        Fixed("JOVRequired", "Required Files", "Root", "Project", "Project"),
        Fixed("JOVRequiredProjects", "Projects", "JOVRequired", "ClosedFolder", "OpenFolder"),
        Fixed("VBProjectFile", vb + ".vbp", "JOVRequiredProjects", "Root", "Root"),
        Fixed("VBProjectTestFile", "Test" + vb + ".vbp", "JOVRequiredProjects", "Root", "Root"),
        Fixed("VBProjectGroupFile", "Test" + vb + ".vbg", "JOVRequiredProjects", "Root", "Root"),
        Fixed("JOVRequiredModules", "Modules", "JOVRequired", "ClosedFolder", "OpenFolder"),
        Fixed("JOVGlobals", "Globals (" + Project.ModulePrefix + "Globals.bas)", "JOVRequiredModules",
              "Module", "Module"),
        Fixed("JOVRequiredClassModules", "Class Modules", "JOVRequired", "ClosedFolder", "OpenFolder"),
        Fixed("JOVWRAPPER", wrapper + " (" + Project.ClassPrefix + wrapper + ".cls)",
              "JOVRequiredClassModules", "Class", "Class"),
    };
    nodes.front().Expanded = true;
    return nodes;
}

ClassNodes PlanClassNodes(const JOVClass& Class, bool parentNodeExists) {
    // Required classes sit under the class modules folder and never get a collection node,
    // whatever CreateCollection says.
    if (Class.IsMTSRequiredClass) {
        return Lay(Class, {NodeKey::Fixed("JOVRequiredClassModules"), "Class", "Class", "ClassCollection"},
                   false);
    }
    const bool collection = Class.CreateCollection;
    if (Class.ParentClassName.empty() && !Class.IsDomainTable && !Class.TableName.empty()) {
        return Lay(Class, TopLevelTable(), collection);
    }
    // Every domain class comes here, with or without a parent class, and goes under TypeOf.
    if (Class.IsDomainTable) {
        return Lay(Class, {NodeKey::Fixed("TypeOf"), "TableClass", "Domain", "DomainCollection"}, collection);
    }
    if (Class.ParentClassName.empty()) {
        return Lay(Class, TopLevelWithoutTable(), collection);
    }
    // Example: class B with parent A, whose node is not planned, is laid as top-level by its
    // TableName and flagged ParentMissing.
    if (!parentNodeExists) {
        ClassNodes nodes = Lay(Class, TopLevelPlacement(Class), collection);
        nodes.ParentMissing = true;
        return nodes;
    }
    return Lay(Class, BelowParent(Class), collection);
}

ClassTreePlan PlanClassTree(const std::vector<std::shared_ptr<JOVClass>>& Classes) {
    std::set<NodeKey> keys;
    // A default MOXProject suffices, since only the fixed keys are taken, not the texts.
    for (const PlannedNode& node : SkeletonNodes(MOXProject(), SkeletonUse::Rebuild)) {
        keys.insert(node.Key);
    }
    ClassTreePlan plan;
    for (const auto& Class : Classes) {
        ClassTreePlan::Entry entry{
            Class, PlanClassNodes(*Class, keys.contains(NodeKey::OfClass(Class->ParentClassName)))};
        std::set<NodeKey> own;
        for (const PlannedNode& node : entry.Nodes.Nodes) {
            // Example: a second class named "A" finds OfClass("A") taken and is marked KeyTaken.
            entry.KeyTaken = entry.KeyTaken || keys.contains(node.Key) || !own.insert(node.Key).second;
        }
        // A taken entry adds none of its keys, so later children of "A" still hang under the first
        // class of that name.
        if (!entry.KeyTaken) {
            keys.insert(own.begin(), own.end());
        }
        plan.ParentMissing = plan.ParentMissing || entry.Nodes.ParentMissing;
        plan.Classes.push_back(std::move(entry));
    }
    return plan;
}
