// The main window's project tree: the rebuild with its kept state, the node
// click, the renames, and the links between the tree and the data-source
// lists (marks, sorting, the table drag and the list's popup).
#include "CommandBar.h"
#include "DataSourceLists.h"
#include "Globals.h"
#include "NodeSelection.h"
#include "ObjectListView.h"
#include "ParentsFirst.h"
#include "QtText.h"
#include "TreeDrag.h"
#include "TreeMarks.h"
#include "VbError.h"
#include "frmMain.h"

#include <QAbstractItemDelegate>
#include <QDrag>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

constexpr long ElementNotFound = 35601;

// Passes the buttons of mouse moves and releases over a widget to handlers;
// a release passes the released button together with those still held.
class ListMouseFilter : public QObject {
public:
    using PressHandler = std::function<void(Qt::MouseButton, QPoint)>;
    // True when the move was taken: a drag ran and had the release.
    using MoveHandler = std::function<bool(Qt::MouseButtons)>;
    using Handler = std::function<void(Qt::MouseButtons)>;
    ListMouseFilter(QObject* parent, PressHandler press, MoveHandler move, Handler up)
        : QObject(parent), press_(std::move(press)), move_(std::move(move)), up_(std::move(up)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* press = static_cast<QMouseEvent*>(event);
            press_(press->button(), press->position().toPoint());
        } else if (event->type() == QEvent::MouseMove) {
            if (move_(static_cast<QMouseEvent*>(event)->buttons())) {
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const auto* release = static_cast<QMouseEvent*>(event);
            up_(release->buttons() | release->button());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    PressHandler press_;
    MoveHandler move_;
    Handler up_;
};

std::vector<std::shared_ptr<JOVClass>> ClassList(const JOVClasses& classes) {
    return {classes.begin(), classes.end()};
}

QTreeWidgetItem* ListItemOfKey(const QTreeWidget* list, const std::string& key) {
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (ItemKey(list->topLevelItem(i)) == key) {
            return list->topLevelItem(i);
        }
    }
    return nullptr;
}

void ClearListBold(QTreeWidget* list) {
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        TreeNodes::SetBold(list->topLevelItem(i), false);
    }
}

void BoldListItem(const QTreeWidget* list, const std::string& key) {
    if (QTreeWidgetItem* item = ListItemOfKey(list, key)) {
        TreeNodes::SetBold(item, true);
    }
}

[[noreturn]] void RaiseElementNotFound() {
    throw VbError(ElementNotFound, "Element not found", "TreeView");
}

} // namespace

void frmMain::ConnectTree() {
    // A double click belongs to the tree's own handler; F2 edits "Root" only.
    treMain->setEditTriggers(QAbstractItemView::EditKeyPressed);
    connect(Nodes, &TreeNodes::NodeClick, this, [this](QTreeWidgetItem* node) { treMain_NodeClick(node); });
    connect(treMain->itemDelegate(), &QAbstractItemDelegate::commitData, this, [this](QWidget* editor) {
        if (const auto* line = qobject_cast<QLineEdit*>(editor)) {
            treMain_AfterLabelEdit(line->text());
        }
    });
    connect(lstTables, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { lstTables_ItemClick(item); });
    connect(lstSPs, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { lstSPs_ItemClick(item); });
    lstTables->header()->setSectionsClickable(true);
    connect(lstTables->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { lstTables_ColumnClick(column); });
    lstTables->viewport()->installEventFilter(new ListMouseFilter(
        this, [this](Qt::MouseButton button, QPoint at) { lstTables_MouseDown(button, at); },
        [this](Qt::MouseButtons buttons) { return lstTables_MouseMove(buttons); },
        [this](Qt::MouseButtons buttons) { lstTables_MouseUp(buttons); }));
    RunDrag = [](QDrag& drag) { drag.exec(Qt::CopyAction | Qt::MoveAction); };
    Parts.DisplayClasses = [this] { DisplayClasses(); };
    Parts.ExpandAllNodes = [this] { ExpandAllNodes(); };
    Parts.StartLabelEdit = [this] { StartLabelEdit(); };
}

// The events of whatever list frmMain.Classes holds reach the window.
void frmMain::AttachClasses(std::shared_ptr<JOVClasses> classes) {
    Classes = std::move(classes);
    context_->Classes = Classes;
    const JOVClasses* list = Classes.get();
    Classes->NewClassAdded.AddListener([this, list](const std::string& name) {
        if (list == Classes.get()) {
            Classes_NewClassAdded(name);
        }
    });
    Classes->ClassNameChanged.AddListener(
        [this, list](const std::string& oldName, const std::string& newName) {
            if (list == Classes.get()) {
                Classes_ClassNameChanged(oldName, newName);
            }
        });
}

// --- The skeleton and the rebuild ------------------------------------------------

void frmMain::BuildTreeSkeleton() {
    treMain->scrollToItem(AddSkeleton(SkeletonUse::NewProject));
}

// The tree holds the skeleton alone, "Root" selected and its label editable.
QTreeWidgetItem* frmMain::AddSkeleton(SkeletonUse use) {
    Nodes->Clear();
    QTreeWidgetItem* root = Nodes->Add(SkeletonNodes(*Project, use)).front();
    root->setFlags(root->flags() | Qt::ItemIsEditable);
    Nodes->Select(root);
    return root;
}

QTreeWidgetItem* frmMain::RootNode() const {
    return Nodes->Node(NodeKey::Fixed("Root"));
}

void frmMain::DisplayClasses() {
    if (displayingClasses_) {
        return;
    }
    displayingClasses_ = true;
    const auto notBusy = qScopeGuard([this] { displayingClasses_ = false; });
    const TreeNodes::CodeChanges byCode(*Nodes);
    const std::vector<SaveNodes> saved = Nodes->SaveState();
    {
        TreeNodes::Hidden hidden(*Nodes);
        BuildProjectTree(hidden);
        Nodes->RestoreState(saved);
        if (Nodes->Selected() == nullptr) {
            Nodes->Select(RootNode());
        }
        try {
            treMain_NodeClick(Nodes->Selected());
        } catch (...) {
            // The selection handling ends where it failed; the tree is shown all the same.
        }
    }
    if (QTreeWidgetItem* selected = Nodes->Selected()) {
        treMain->scrollToItem(selected);
    }
}

// A class below a parent that the tree lacks makes the list parents-first,
// once; classes whose parent node is still missing then hang where their
// kind hangs at the top level.
void frmMain::BuildProjectTree(TreeNodes::Hidden& hidden) {
    ClassTreePlan plan = PlanClassTree(ClassList(*Classes));
    if (plan.ParentMissing) {
        OrderClassesParentFirst();
        plan = PlanClassTree(ClassList(*Classes));
    }
    AddSkeleton(SkeletonUse::Rebuild);
    AddClassNodes(plan, hidden);
}

// A class the tree refuses (a key it holds already) is reported once and
// left out; the rebuild goes on with the next class.
void frmMain::AddClassNodes(const ClassTreePlan& plan, TreeNodes::Hidden& hidden) {
    for (const ClassTreePlan::Entry& entry : plan.Classes) {
        try {
            Nodes->Add(entry.Nodes.Nodes);
        } catch (...) {
            hidden.Show();
            Globals::ShowError(*context_, "frmMain", "DisplayClasses", Severity::Error);
        }
    }
}

// Nothing listens to the new list while it fills. A class whose key the new
// list refuses stays in it without a key: no class leaves the project.
void frmMain::OrderClassesParentFirst() {
    auto ordered = std::make_shared<JOVClasses>(*context_);
    for (const auto& Class : ParentsFirst(ClassList(*Classes))) {
        if (!ordered->AddExisting(Class, Class->ClassName, false)) {
            ordered->AddExisting(Class, {}, false);
        }
    }
    AttachClasses(std::move(ordered));
}

void frmMain::ExpandAllNodes() {
    {
        const TreeNodes::Hidden hidden(*Nodes);
        treMain->expandAll();
    }
    treMain_NodeClick(Nodes->Selected());
}

void frmMain::Classes_NewClassAdded(const std::string& ClassName) {
    DisplayClasses();
    QTreeWidgetItem* node = Nodes->Node(NodeKey::OfClass(ClassName));
    if (node == nullptr) {
        RaiseElementNotFound();
    }
    Nodes->MakeVisible(node);
    node->setExpanded(true);
    Nodes->Select(node);
}

void frmMain::Classes_ClassNameChanged(const std::string& OldClassName, const std::string& NewClassName) {
    Classes->RenameParentClassName(OldClassName, NewClassName);
    QTreeWidgetItem* node = Nodes->Node(NodeKey::OfClass(OldClassName));
    if (node == nullptr) {
        RaiseElementNotFound();
    }
    Nodes->SetKey(node, NodeKey::OfClass(NewClassName));
    node->setText(0, ToQString(NewClassName));
    Nodes->Select(node);
}

void frmMain::StartLabelEdit() {
    QTreeWidgetItem* node = Nodes->Selected();
    if (node != nullptr && TreeNodes::Key(node).IsFixed("Root")) {
        treMain->editItem(node);
    }
}

// The edited label stays as typed.
void frmMain::treMain_AfterLabelEdit(const QString& NewString) {
    const QTreeWidgetItem* node = Nodes->Selected();
    if (node != nullptr && TreeNodes::Key(node).IsFixed("Root")) {
        Project->SetProjectName(FromQString(NewString).Text);
    }
}

// --- The node click -----------------------------------------------------------------

void frmMain::treMain_NodeClick(QTreeWidgetItem* Node) {
    if (Node == nullptr) {
        return;
    }
    const NodeSelection selection = SelectionOfNode(TreeNodes::Key(Node), TreeNodes::Tag(Node));
    if (selection.SelectionState && selection.DisplayKind) {
        context_->UI().SetMenus(*selection.SelectionState);
        DisplayPreview(*selection.DisplayKind);
    }
    if (selection.Hint != HintChange::Unchanged) {
        imgMouse->setVisible(selection.Hint == HintChange::Shown);
    }
    Nodes->ClearBold();
    try {
        MarkDataSourceLists(Node);
    } catch (...) {
        // A mark that cannot be set is left out.
    }
}

// Lists on a tab that is not shown, or in a hidden pane, keep their marks.
void frmMain::MarkDataSourceLists(QTreeWidgetItem* Node) {
    if (!Panes.pmDatasourceVisible) {
        return;
    }
    const NodeKey key = TreeNodes::Key(Node);
    const int tab = tabDatasource->currentIndex();
    if (tab == 0) {
        ClearListBold(lstTables);
        const std::string table =
            TableOfNode(*Classes, TreeNodes::Tag(Node), key, TreeNodes::FirstChildKey(Node));
        if (!table.empty()) {
            BoldListItem(lstTables, table);
        }
    } else if (tab == 2) {
        ClearListBold(lstSPs);
        for (const std::string& name : ProceduresOfNode(*Classes, key)) {
            BoldListItem(lstSPs, name);
        }
    }
}

// --- The data-source lists ------------------------------------------------------------

void frmMain::lstTables_ItemClick(QTreeWidgetItem* Item) {
    if (SelectedTable(lstTables) == nullptr) {
        return;
    }
    try {
        Nodes->ClearBold();
        ClearListBold(lstTables);
        const std::string table = ItemKey(Item);
        for (QTreeWidgetItem* node : Nodes->Nodes()) {
            if (TableOfNode(*Classes, TreeNodes::Tag(node), TreeNodes::Key(node),
                            TreeNodes::FirstChildKey(node)) == table) {
                TreeNodes::SetBold(node, true);
                Nodes->MakeVisible(node);
            }
        }
    } catch (...) {
        // Whatever cannot be found marks nothing.
    }
}

void frmMain::lstSPs_ItemClick(QTreeWidgetItem* Item) {
    Nodes->ClearBold();
    ClearListBold(lstSPs);
    try {
        for (const std::string& name : ClassesCallingProcedure(*Classes, FromQString(Item->text(0)).Text)) {
            if (QTreeWidgetItem* node = Nodes->Node(NodeKey::OfClass(name))) {
                TreeNodes::SetBold(node, true);
            }
        }
    } catch (...) {
        // Whatever cannot be found marks nothing.
    }
}

// Every click turns the order round, whichever column was sorted before.
void frmMain::lstTables_ColumnClick(int Column) {
    tablesSortOrder_ = tablesSortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    lstTables->header()->setSortIndicator(Column, tablesSortOrder_);
    lstTables->setSortingEnabled(true);
    lstTables->sortByColumn(Column, tablesSortOrder_);
}

// A press on a row selects it before any drag starts, so the drag carries
// the row under the press; a press beside the rows drags nothing.
void frmMain::lstTables_MouseDown(Qt::MouseButton Button, QPoint at) {
    if (Button != Qt::LeftButton) {
        return;
    }
    QTreeWidgetItem* row = lstTables->itemAt(at);
    tablePressOffRow_ = row == nullptr;
    if (row != nullptr) {
        lstTables->setCurrentItem(row);
    }
}

// The tree takes the drag from here. The drag keeps the release: the next
// drag needs another press.
bool frmMain::lstTables_MouseMove(Qt::MouseButtons Button) {
    if (Button != Qt::LeftButton || tablePressOffRow_ || SelectedTable(lstTables) == nullptr) {
        return false;
    }
    tablePressOffRow_ = true;
    StartDrag(lstTables);
    return true;
}

void frmMain::lstTables_MouseUp(Qt::MouseButtons Button) {
    if (Button == Qt::RightButton && SelectedTable(lstTables) != nullptr) {
        actBar->PopupMenu("popData");
    }
}
