#pragma once

#include "TreeNodePlan.h"

#include <QHash>
#include <QIcon>
#include <QObject>
#include <Qt>
#include <map>
#include <string>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

// The item data roles of the project tree's nodes: the key's name and the
// Tag as text, the node's 1-based position in the order of creation, the
// key's kind.
namespace TreeRoles {
inline constexpr int Key = Qt::UserRole;
inline constexpr int Tag = Qt::UserRole + 1;
inline constexpr int Index = Qt::UserRole + 2;
inline constexpr int Kind = Qt::UserRole + 3;
} // namespace TreeRoles

// The state of one node kept across a rebuild, by the node's index.
struct SaveNodes {
    long NodeIndex = 0;
    bool Expanded = false;
    bool Selected = false;
};

// The project tree's nodes on a QTreeWidget, as the tree control keeps them:
// unique keys (kind and name, letter case counts), items in order of creation, a
// selected image, bold marks. Texts and keys are model text. NodeClick tells
// a selection by the user (mouse or keys, also a click on the selected node);
// a selection made through Select, or while a CodeChanges lasts, is silent.
// Without pictures (a tree nobody sees) the nodes carry no images.
class TreeNodes : public QObject {
    Q_OBJECT
public:
    explicit TreeNodes(QTreeWidget* tree, bool withPictures = true);

    QTreeWidget* Tree() const { return tree_; }

    // Adds the nodes in order, each as the last child of its parent: all or
    // none. A parent key neither in the tree nor earlier in the list raises
    // 35601, a key already held 35602.
    std::vector<QTreeWidgetItem*> Add(const std::vector<PlannedNode>& nodes);
    void Clear();

    // Null when no node holds the key or the index.
    QTreeWidgetItem* Node(const NodeKey& key) const;
    QTreeWidgetItem* NodeAt(long index) const;
    long Count() const { return static_cast<long>(order_.size()); }
    // Every node in order of creation.
    const std::vector<QTreeWidgetItem*>& Nodes() const { return order_; }

    // An empty key for no node.
    static NodeKey Key(const QTreeWidgetItem* node);
    static std::string Tag(const QTreeWidgetItem* node);
    static long Index(const QTreeWidgetItem* node);
    // The key of the node's first child; empty without children.
    static NodeKey FirstChildKey(const QTreeWidgetItem* node);
    // The class a class node stands for; empty for any other node.
    static std::string ClassName(const QTreeWidgetItem* node);

    // A new key for the node; a key another node holds raises 35602.
    void SetKey(QTreeWidgetItem* node, const NodeKey& key);

    // The selected node; null when none is.
    QTreeWidgetItem* Selected() const;
    // Selects the node (null: none) without NodeClick.
    void Select(QTreeWidgetItem* node);

    static bool Bold(const QTreeWidgetItem* node);
    static void SetBold(QTreeWidgetItem* node, bool bold);
    void ClearBold();
    // Expands the node's ancestors.
    static void ExpandAncestors(QTreeWidgetItem* node);
    // Expands the ancestors and scrolls the node into view.
    void MakeVisible(QTreeWidgetItem* node);

    // The drop highlight: one node or none, drawn in the selection's colours
    // and kept until changed or the nodes are cleared.
    QTreeWidgetItem* DropHighlight() const { return dropHighlight_; }
    void SetDropHighlight(QTreeWidgetItem* node);

    // Every node's state in order of creation.
    std::vector<SaveNodes> SaveState() const;
    // Gives each node at a saved index its expansion, then its selection; a
    // saved index that no node holds is passed over.
    void RestoreState(const std::vector<SaveNodes>& saved);

    // Changes made by code: no NodeClick while one lasts.
    class CodeChanges {
    public:
        explicit CodeChanges(TreeNodes& nodes);
        ~CodeChanges();
        CodeChanges(const CodeChanges&) = delete;
        CodeChanges& operator=(const CodeChanges&) = delete;

    private:
        TreeNodes* nodes_;
    };

    // The tree hidden with updates off, drawn once when it ends; a tree that
    // had the focus gets it back.
    class Hidden {
    public:
        explicit Hidden(TreeNodes& nodes);
        ~Hidden();
        // Shows the tree before the end, say for a message box.
        void Show();
        Hidden(const Hidden&) = delete;
        Hidden& operator=(const Hidden&) = delete;

    private:
        QTreeWidget* tree_;
        bool hadFocus_;
        bool shown_ = false;
    };

signals:
    void NodeClick(QTreeWidgetItem* Node);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Check(const std::vector<PlannedNode>& nodes) const;
    QTreeWidgetItem* AddOne(const PlannedNode& node);
    const QIcon& Icon(const std::string& image, const std::string& selectedImage);
    void CurrentChanged(QTreeWidgetItem* current);
    void Pressed(QTreeWidgetItem* item);

    QTreeWidget* tree_;
    bool withPictures_;
    std::map<NodeKey, QTreeWidgetItem*> byKey_;
    std::vector<QTreeWidgetItem*> order_;
    QHash<QString, QIcon> icons_;
    int codeChanges_ = 0;
    QTreeWidgetItem* dropHighlight_ = nullptr;
    // The press fell on the node that was already selected.
    bool pressOnSelected_ = false;
};
