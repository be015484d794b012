// The class commands on the project tree's selected node: delete, edit, the
// double-click and the popups. The commands act on the selected node; a
// right or middle press selects the node under the mouse first, as Qt's
// trees do, so the popup always belongs to the node the user pressed.
#include "ClassCommands.h"
#include "ClassEditorLauncher.h"
#include "CommandBar.h"
#include "Commands.h"
#include "HeldCommands.h"
#include "LevelWalk.h"
#include "MouseUpFilter.h"
#include "QtText.h"
#include "frmMain.h"

#include <QScopeGuard>
#include <QTreeWidget>

namespace {

std::string NodeText(const QTreeWidgetItem* node) {
    return FromQString(node->text(0)).Text;
}

DeletionEntry EntryOf(const QTreeWidgetItem* node) {
    return {TreeNodes::Key(node), NodeText(node), TreeNodes::Tag(node)};
}

// The class node and every node below it, level by level, all bold.
std::vector<DeletionEntry> DeletionSet(TreeNodes& nodes, QTreeWidgetItem* classNode) {
    const std::vector<QTreeWidgetItem*> below = WalkLevels(nodes, classNode);
    TreeNodes::SetBold(classNode, true);
    std::vector<DeletionEntry> set{EntryOf(classNode)};
    for (const QTreeWidgetItem* node : below) {
        set.push_back(EntryOf(node));
    }
    return set;
}

} // namespace

void frmMain::ConnectClassCommands() {
    // The handler expands the node itself.
    treMain->setExpandsOnDoubleClick(false);
    connect(treMain, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (!CommandsHeld(this)) {
            treMain_DblClick();
        }
    });
    treMain->viewport()->installEventFilter(
        new MouseUpFilter(this, [this](Qt::MouseButton Button) { return treMain_MouseUp(Button); }));
    Parts.treMain_DblClick = [this] { treMain_DblClick(); };
    Parts.DeleteSelectedClass = [this] { DeleteSelectedClass(); };
}

// Only a class or collection node deletes: any other node would take every
// class below it along ("Root" carries the project's description as its Tag).
void frmMain::DeleteSelectedClass() {
    QTreeWidgetItem* selected = Nodes->Selected();
    if (selected == nullptr || TreeNodes::Key(selected).Kind == NodeKind::Fixed) {
        return;
    }
    const std::string tag = TreeNodes::Tag(selected);
    if (!IsClassTag(tag) && !IsCollectionTag(tag)) {
        return;
    }
    if (IsRequiredClass(*Classes, TreeNodes::Key(selected))) {
        context_->MessageBox(RequiredClassRefusal("deleted"));
        return;
    }
    QTreeWidgetItem* classNode = IsCollectionTag(tag) ? selected->child(0) : selected;
    if (classNode == nullptr) {
        return;
    }
    const std::vector<DeletionEntry> set = DeletionSet(*Nodes, classNode);
    if (context_->MessageBox(DeleteConfirmation(NodeText(selected), set)) != MsgResult::OK) {
        Nodes->ClearBold();
        return;
    }
    RemoveDeletedClasses(*Project, *Classes, set);
    Project->SetModified(true);
    DisplayClasses();
}

void frmMain::treMain_DblClick() {
    QTreeWidgetItem* selected = Nodes->Selected();
    if (selected == nullptr) {
        return;
    }
    const NodeKey key = TreeNodes::Key(selected);
    selected->setExpanded(true);
    switch (DoubleClickOfNode(key, TreeNodes::Tag(selected))) {
    case DoubleClickAction::ProjectProperties:
        if (ProjectPropertiesCancelled()) {
            return;
        }
        break;
    case DoubleClickAction::EditClass:
        EditSelectedClass(false);
        break;
    case DoubleClickAction::EditCollection:
        EditSelectedClass(true);
        break;
    case DoubleClickAction::Nothing:
        break;
    }
    DisplayClasses();
    SelectAgain(key);
}

// The pointer is back to normal when the edit ends, whatever the editor did.
void frmMain::EditSelectedClass(bool ByCollection) {
    context_->UI().SetMousePointer(MousePointer::Hourglass);
    const auto normal = qScopeGuard([this] { context_->UI().SetMousePointer(MousePointer::Default); });
    const QTreeWidgetItem* selected = Nodes->Selected();
    if (selected == nullptr) {
        return;
    }
    if (!ByCollection && IsRequiredClass(*Classes, TreeNodes::Key(selected))) {
        context_->MessageBox(RequiredClassRefusal("edited"));
        return;
    }
    const QTreeWidgetItem* classNode = ByCollection ? selected->child(0) : selected;
    const std::string name = TreeNodes::ClassName(classNode);
    const auto Class = name.empty() ? nullptr : Classes->Item(name);
    if (!Class) {
        return;
    }
    ClassEditorRequest request;
    request.FormMode = 1;
    request.CurrentClass = Class;
    KeepEditorAnswer(*Classes, Class, Parts.frmAddEditClass->ShowClassEditor(request));
}

// A dialog that is not there yet counts as Cancel.
bool frmMain::ProjectPropertiesCancelled() {
    if (!Parts.frmProjectProperties) {
        NotAvailableYet(*this);
        return true;
    }
    return Parts.frmProjectProperties(false);
}

// A key that is gone leaves the selection the rebuild restored.
void frmMain::SelectAgain(const NodeKey& key) {
    try {
        if (QTreeWidgetItem* node = Nodes->Node(key)) {
            Nodes->Select(node);
            treMain->scrollToItem(node);
        }
        if (QTreeWidgetItem* selected = Nodes->Selected()) {
            treMain_NodeClick(selected);
        }
    } catch (...) {
        // The tree stays as the rebuild left it.
    }
}

// The two class tools are enabled in every band at once: once the popup has
// closed they are enabled again, so a required class's popup does not leave
// the Edit menu disabled for the next class.
bool frmMain::treMain_MouseUp(Qt::MouseButton Button) {
    const QTreeWidgetItem* selected = Nodes->Selected();
    if (selected == nullptr || Button == Qt::LeftButton) {
        return false;
    }
    const TreePopup popup = PopupOfNode(*Classes, TreeNodes::Key(selected), TreeNodes::Tag(selected));
    if (popup.Band.empty()) {
        return false;
    }
    if (popup.Band != "ctxClass") {
        actBar->PopupMenu(popup.Band);
        return true;
    }
    SetClassToolsEnabled(popup.ClassToolsEnabled);
    const auto enabledAgain = qScopeGuard([this] { SetClassToolsEnabled(true); });
    actBar->PopupMenu(popup.Band);
    return true;
}

void frmMain::SetClassToolsEnabled(bool enabled) {
    actBar->SetEnabled("ctxClass", "DeleteClass", enabled);
    actBar->SetEnabled("ctxClass", "EditClass", enabled);
}
