/*
 * Collects the texts of a class node's descendants in the project tree, level by level, and then
 * clears any bold the walk left.
 */
#include "SubclassNodes.h"

#include "LevelWalk.h"
#include "QtText.h"
#include "TreeNodes.h"

#include <QTreeWidgetItem>

std::vector<std::string> SubclassNodeTexts(TreeNodes& Nodes, const std::string& ClassName) {
    std::vector<std::string> texts;
    QTreeWidgetItem* node = Nodes.Node(NodeKey::OfClass(ClassName));
    // When no node holds the class, it returns empty and leaves the tree's bold marks as they are.
    if (node == nullptr) {
        return texts;
    }
    for (const QTreeWidgetItem* below : WalkLevels(Nodes, node)) {
        texts.push_back(FromQString(below->text(0)).Text);
    }
    Nodes.ClearBold();
    return texts;
}
