#pragma once

#include <compare>
#include <string>
#include <utility>

// The three kinds of node the project tree holds. A class or collection may
// carry any name, the name of a fixed node too ("Root", "Class"), so a key
// is its kind and its name: a class named "Root" never meets the project
// node, and a class never meets a collection of the same name.
enum class NodeKind { Fixed, Class, Collection };

// A node's key in the project tree. Name is model text: the fixed key of a
// skeleton node, the ClassName of a class node, the CollectionName of a
// collection node. An empty fixed key names no node (a top-level node's
// parent).
struct NodeKey {
    NodeKind Kind = NodeKind::Fixed;
    std::string Name;

    static NodeKey Fixed(std::string name) { return {NodeKind::Fixed, std::move(name)}; }
    static NodeKey OfClass(std::string ClassName) { return {NodeKind::Class, std::move(ClassName)}; }
    static NodeKey OfCollection(std::string CollectionName) {
        return {NodeKind::Collection, std::move(CollectionName)};
    }

    // The fixed node of that key, never a class or collection of that name.
    bool IsFixed(const char* name) const { return Kind == NodeKind::Fixed && Name == name; }
    bool Empty() const { return Kind == NodeKind::Fixed && Name.empty(); }

    friend bool operator==(const NodeKey&, const NodeKey&) = default;
    friend std::strong_ordering operator<=>(const NodeKey&, const NodeKey&) = default;
};
