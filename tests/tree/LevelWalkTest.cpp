/*
 * Checks WalkLevels on a small tree built through TreeNodes: Top holds A, with A1 (holding A1x)
 * and A2, and B, with B1, while Other stands beside Top. The walk lists the nodes below the given
 * one breadth first, level by level, and marks each of them bold. It expands the nodes that have
 * children and clears bold marks it did not set. Where collects the keys of the nodes that pass a
 * test, in the order TreeNodes keeps them.
 */
#include "LevelWalk.h"
#include "TreeNodes.h"

#include <QTreeWidget>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct LevelWalkTest : ::testing::Test {
    LevelWalkTest() {
        tree.resize(200, 60);
        // Top: A (A1 (A1x), A2), B (B1); Other beside it.
        nodes.Add({{.Key = NodeKey::Fixed("Top"), .Text = "Top"},
                   {.Key = NodeKey::Fixed("A"), .Text = "A", .Parent = NodeKey::Fixed("Top")},
                   {.Key = NodeKey::Fixed("A1"), .Text = "A1", .Parent = NodeKey::Fixed("A")},
                   {.Key = NodeKey::Fixed("A1x"), .Text = "A1x", .Parent = NodeKey::Fixed("A1")},
                   {.Key = NodeKey::Fixed("A2"), .Text = "A2", .Parent = NodeKey::Fixed("A")},
                   {.Key = NodeKey::Fixed("B"), .Text = "B", .Parent = NodeKey::Fixed("Top")},
                   {.Key = NodeKey::Fixed("B1"), .Text = "B1", .Parent = NodeKey::Fixed("B")},
                   {.Key = NodeKey::Fixed("Other"), .Text = "Other"}});
    }
    static std::vector<std::string> Keys(const std::vector<QTreeWidgetItem*>& items) {
        std::vector<std::string> keys;
        for (const QTreeWidgetItem* item : items) {
            keys.push_back(TreeNodes::Key(item).Name);
        }
        return keys;
    }
    std::vector<std::string> Where(bool (*test)(const QTreeWidgetItem*)) const {
        std::vector<QTreeWidgetItem*> found;
        for (QTreeWidgetItem* node : nodes.Nodes()) {
            if (test(node)) {
                found.push_back(node);
            }
        }
        return Keys(found);
    }

    QTreeWidget tree;
    TreeNodes nodes{&tree};
};

TEST_F(LevelWalkTest, CollectsLevelByLevelMarkedBoldAndShown) {
    TreeNodes::SetBold(nodes.Node(NodeKey::Fixed("A1")), true);
    TreeNodes::SetBold(nodes.Node(NodeKey::Fixed("Other")), true);
    // A1 was bold before the walk and its branch A1x is still walked, so an existing mark does not
    // stop the walk from going deeper.
    EXPECT_THAT(Keys(WalkLevels(nodes, nodes.Node(NodeKey::Fixed("Top")))),
                ElementsAre("A", "B", "A1", "A2", "B1", "A1x"))
        << "an old mark hides no branch";
    // Other, bold but outside Top, lost its mark, and Top, the start, was never marked.
    EXPECT_THAT(Where(&TreeNodes::Bold), ElementsAre("A", "A1", "A1x", "A2", "B", "B1"));
    // Only the start and the walked nodes with children are expanded; the leaves A1x, A2 and B1
    // and the node Other are not.
    EXPECT_THAT(Where([](const QTreeWidgetItem* n) { return n->isExpanded(); }),
                ElementsAre("Top", "A", "A1", "B"));
}

TEST_F(LevelWalkTest, BelowALeafOrNoNodeIsNothing) {
    // B1 has no children and a null start has nothing below it; neither walk marks any node.
    EXPECT_THAT(WalkLevels(nodes, nodes.Node(NodeKey::Fixed("B1"))), IsEmpty());
    EXPECT_THAT(WalkLevels(nodes, nullptr), IsEmpty());
    EXPECT_THAT(Where(&TreeNodes::Bold), IsEmpty());
}

} // namespace
