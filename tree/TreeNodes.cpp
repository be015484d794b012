/*
 * Keeps a QTreeWidget's items findable by key and by 1-based creation index, and stores each
 * item's key, kind, tag and index in its data roles so that the static readers can recover them
 * from the item alone. A batch of planned nodes is checked as a whole before any item is built, so
 * a failing batch leaves the tree untouched. Icons are built once per image pair and cached.
 * Selection changes and presses on the already selected node become NodeClick, unless a
 * CodeChanges guard is alive. Hidden turns drawing off around bulk work and restores visibility
 * and focus once.
 */
#include "TreeNodes.h"

#include "DesignIcons.h"
#include "QtText.h"
#include "VbError.h"

#include <QMouseEvent>
#include <QPalette>
#include <QTreeWidget>
#include <set>

namespace {

constexpr long ElementNotFound = 35601;
constexpr long KeyNotUnique = 35602;

[[noreturn]] void RaiseKeyNotUnique() {
    throw VbError(KeyNotUnique, "Key is not unique in collection", "TreeView");
}

// An empty string stands for a null node, so readers need no null check of their own.
std::string RoleText(const QTreeWidgetItem* node, int role) {
    return node != nullptr ? FromQString(node->data(0, role).toString()).Text : std::string();
}

} // namespace

// The press filter sits on the viewport because a scroll area's mouse events arrive there, not at
// the tree itself.
TreeNodes::TreeNodes(QTreeWidget* tree, bool withPictures)
    : QObject(tree), tree_(tree), withPictures_(withPictures) {
    connect(tree_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { CurrentChanged(current); });
    connect(tree_, &QTreeWidget::itemPressed, this, [this](QTreeWidgetItem* item) { Pressed(item); });
    tree_->viewport()->installEventFilter(this);
}

// Parents may come earlier in the same batch: with an empty tree, [A, B under A] passes, but [B
// under A, A] raises 35601 at B. A key repeated inside the batch raises 35602. The parent check
// comes first, so a node failing both raises 35601.
void TreeNodes::Check(const std::vector<PlannedNode>& nodes) const {
    std::set<NodeKey> added;
    for (const PlannedNode& node : nodes) {
        if (!node.Parent.Empty() && !byKey_.contains(node.Parent) && !added.contains(node.Parent)) {
            throw VbError(ElementNotFound, "Element not found", "TreeView");
        }
        if (byKey_.contains(node.Key) || !added.insert(node.Key).second) {
            RaiseKeyNotUnique();
        }
    }
}

std::vector<QTreeWidgetItem*> TreeNodes::Add(const std::vector<PlannedNode>& nodes) {
    Check(nodes);
    std::vector<QTreeWidgetItem*> items;
    items.reserve(nodes.size());
    for (const PlannedNode& node : nodes) {
        items.push_back(AddOne(node));
    }
    return items;
}

// The item is filled before it joins the tree, so the tree hears of it once.
QTreeWidgetItem* TreeNodes::AddOne(const PlannedNode& node) {
    auto* item = new QTreeWidgetItem;
    item->setText(0, ToQString(node.Text));
    item->setData(0, TreeRoles::Key, ToQString(node.Key.Name));
    item->setData(0, TreeRoles::Kind, static_cast<int>(node.Key.Kind));
    item->setData(0, TreeRoles::Tag, ToQString(node.Tag));
    // Taken before the push_back, so the first node gets 1, matching NodeAt; after Clear the count
    // restarts at 1.
    item->setData(0, TreeRoles::Index, static_cast<qlonglong>(order_.size() + 1));
    if (withPictures_) {
        item->setIcon(0, Icon(node.Image, node.SelectedImage));
    }
    // When no node holds the parent key, the item becomes top-level.
    if (QTreeWidgetItem* parent = Node(node.Parent)) {
        parent->addChild(item);
    } else {
        tree_->addTopLevelItem(item);
    }
    order_.push_back(item);
    byKey_.emplace(node.Key, item);
    // Expansion is set only after the item is in the tree, since an item with no view ignores
    // setExpanded.
    if (node.Expanded) {
        item->setExpanded(true);
    }
    if (node.MakeVisible) {
        ExpandAncestors(item);
    }
    return item;
}

// The selected image shows while the node is selected.
const QIcon& TreeNodes::Icon(const std::string& image, const std::string& selectedImage) {
    // The two names joined form the cache key, so every node with the same pair shares one QIcon.
    const QString name = ToQString(image + '\n' + selectedImage);
    if (const auto found = icons_.constFind(name); found != icons_.constEnd()) {
        return *found;
    }
    QIcon icon = DesignIcon(image);
    // With equal names the normal pixmaps already serve the selected state; otherwise each size of
    // the selected image is added for QIcon::Selected.
    if (selectedImage != image) {
        const QIcon selected = DesignIcon(selectedImage);
        for (const QSize& size : selected.availableSizes()) {
            icon.addPixmap(selected.pixmap(size), QIcon::Selected);
        }
    }
    return *icons_.insert(name, icon);
}

void TreeNodes::Clear() {
    // Clearing moves the current item, and the guard keeps that from reaching NodeClick. The
    // highlight pointer is dropped because its item is deleted here.
    const CodeChanges byCode(*this);
    tree_->clear();
    byKey_.clear();
    order_.clear();
    dropHighlight_ = nullptr;
}

QTreeWidgetItem* TreeNodes::Node(const NodeKey& key) const {
    const auto found = byKey_.find(key);
    return found != byKey_.end() ? found->second : nullptr;
}

QTreeWidgetItem* TreeNodes::NodeAt(long index) const {
    // Out of range, such as 0 or Count() + 1, gives null instead of indexing order_.
    return index >= 1 && index <= Count() ? order_[static_cast<std::size_t>(index - 1)] : nullptr;
}

NodeKey TreeNodes::Key(const QTreeWidgetItem* node) {
    if (node == nullptr) {
        return {};
    }
    return {static_cast<NodeKind>(node->data(0, TreeRoles::Kind).toInt()), RoleText(node, TreeRoles::Key)};
}

std::string TreeNodes::Tag(const QTreeWidgetItem* node) {
    return RoleText(node, TreeRoles::Tag);
}

long TreeNodes::Index(const QTreeWidgetItem* node) {
    return node != nullptr ? static_cast<long>(node->data(0, TreeRoles::Index).toLongLong()) : 0;
}

NodeKey TreeNodes::FirstChildKey(const QTreeWidgetItem* node) {
    return node != nullptr && node->childCount() > 0 ? Key(node->child(0)) : NodeKey();
}

std::string TreeNodes::ClassName(const QTreeWidgetItem* node) {
    NodeKey key = Key(node);
    return key.Kind == NodeKind::Class ? std::move(key.Name) : std::string();
}

// Uniqueness is tested before the old key is erased, so a refused key leaves the map and the item
// as they were. The map and the item's roles are both changed so that Key(node) and Node(key) stay
// in step.
void TreeNodes::SetKey(QTreeWidgetItem* node, const NodeKey& key) {
    const NodeKey oldKey = Key(node);
    if (key == oldKey) {
        return;
    }
    if (byKey_.contains(key)) {
        RaiseKeyNotUnique();
    }
    byKey_.erase(oldKey);
    byKey_.emplace(key, node);
    node->setData(0, TreeRoles::Key, ToQString(key.Name));
    node->setData(0, TreeRoles::Kind, static_cast<int>(key.Kind));
}

QTreeWidgetItem* TreeNodes::Selected() const {
    QTreeWidgetItem* current = tree_->currentItem();
    // A current item can exist without being selected, for example after clearSelection; that
    // counts as none.
    return current != nullptr && current->isSelected() ? current : nullptr;
}

void TreeNodes::Select(QTreeWidgetItem* node) {
    const CodeChanges byCode(*this);
    if (node == nullptr) {
        tree_->setCurrentItem(nullptr);
        tree_->clearSelection();
        return;
    }
    tree_->setCurrentItem(node);
    node->setSelected(true);
}

bool TreeNodes::Bold(const QTreeWidgetItem* node) {
    return node->font(0).bold();
}

void TreeNodes::SetBold(QTreeWidgetItem* node, bool bold) {
    // An unchanged weight skips setFont, so ClearBold touches only bold nodes.
    if (Bold(node) == bold) {
        return;
    }
    QFont font = node->font(0);
    font.setBold(bold);
    node->setFont(0, font);
}

void TreeNodes::ClearBold() {
    for (QTreeWidgetItem* node : order_) {
        SetBold(node, false);
    }
}

void TreeNodes::SetDropHighlight(QTreeWidgetItem* node) {
    if (dropHighlight_ != nullptr) {
        // Empty variants let the item fall back to the tree's default colours.
        dropHighlight_->setData(0, Qt::BackgroundRole, QVariant());
        dropHighlight_->setData(0, Qt::ForegroundRole, QVariant());
    }
    dropHighlight_ = node;
    if (node != nullptr) {
        const QPalette& palette = tree_->palette();
        node->setBackground(0, palette.brush(QPalette::Active, QPalette::Highlight));
        node->setForeground(0, palette.brush(QPalette::Active, QPalette::HighlightedText));
    }
}

void TreeNodes::ExpandAncestors(QTreeWidgetItem* node) {
    for (QTreeWidgetItem* parent = node->parent(); parent != nullptr; parent = parent->parent()) {
        parent->setExpanded(true);
    }
}

void TreeNodes::MakeVisible(QTreeWidgetItem* node) {
    ExpandAncestors(node);
    tree_->scrollToItem(node);
}

std::vector<SaveNodes> TreeNodes::SaveState() const {
    const QTreeWidgetItem* selected = Selected();
    std::vector<SaveNodes> saved;
    saved.reserve(order_.size());
    for (const QTreeWidgetItem* node : order_) {
        // The stored index is the creation index, so a rebuild that lays nodes in the same order
        // maps each saved entry back to its counterpart.
        saved.push_back({Index(node), node->isExpanded(), node == selected});
    }
    return saved;
}

void TreeNodes::RestoreState(const std::vector<SaveNodes>& saved) {
    for (const SaveNodes& state : saved) {
        QTreeWidgetItem* node = NodeAt(state.NodeIndex);
        if (node == nullptr) {
            continue;
        }
        if (node->isExpanded() != state.Expanded) {
            node->setExpanded(state.Expanded);
        }
        // Select keeps NodeClick silent for the restored selection.
        if (state.Selected) {
            Select(node);
        } else if (node->isSelected()) {
            node->setSelected(false);
        }
    }
}

void TreeNodes::CurrentChanged(QTreeWidgetItem* current) {
    // Null comes when the tree is emptied; a guard marks code-made changes.
    if (codeChanges_ == 0 && current != nullptr) {
        emit NodeClick(current);
    }
}

void TreeNodes::Pressed(QTreeWidgetItem* item) {
    // The flag is reset at each press, so it speaks only for the press that set it. A press on
    // another node reports through CurrentChanged instead, and since the flag is false here it is
    // never reported twice.
    if (std::exchange(pressOnSelected_, false) && item != nullptr && codeChanges_ == 0) {
        emit NodeClick(item);
    }
}

// A press on the selected node changes no selection: it still counts as a click.
bool TreeNodes::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees the press before the tree handles it, so Selected() is still the selection
    // from before the press.
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        QTreeWidgetItem* item = tree_->itemAt(press->position().toPoint());
        pressOnSelected_ = item != nullptr && item == Selected();
    }
    // The event is not swallowed; the tree still handles the press.
    return QObject::eventFilter(watched, event);
}

// A counter instead of a flag lets guards nest: an inner guard ending does not reopen NodeClick
// while an outer one lasts.
TreeNodes::CodeChanges::CodeChanges(TreeNodes& nodes) : nodes_(&nodes) {
    ++nodes_->codeChanges_;
}

TreeNodes::CodeChanges::~CodeChanges() {
    --nodes_->codeChanges_;
}

// The focus is read before hide(), because hiding a focused widget gives the focus away.
TreeNodes::Hidden::Hidden(TreeNodes& nodes) : tree_(nodes.Tree()), hadFocus_(nodes.Tree()->hasFocus()) {
    tree_->setUpdatesEnabled(false);
    tree_->hide();
}

void TreeNodes::Hidden::Show() {
    // Show runs once; the destructor's call does nothing after an earlier Show.
    if (std::exchange(shown_, true)) {
        return;
    }
    tree_->show();
    tree_->setUpdatesEnabled(true);
    if (hadFocus_) {
        tree_->setFocus();
    }
}

TreeNodes::Hidden::~Hidden() {
    Show();
}

// The meta-object code of the header's classes, compiled with this file
// rather than in a file of its own.
#include "moc_TreeNodes.cpp"
