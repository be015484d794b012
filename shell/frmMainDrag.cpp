// The main window's drag and drop onto the project tree: a node's drag start,
// the drop highlight while something is dragged over the tree, and the drop
// that adds a class for a table or moves a class.
#include "ClassMoves.h"
#include "DataSourceLists.h"
#include "DesignIcons.h"
#include "DragSource.h"
#include "DropRules.h"
#include "ObjectListView.h"
#include "QtText.h"
#include "TreeDrag.h"
#include "Twips.h"
#include "frmMain.h"

#include <QDrag>
#include <QDropEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTreeWidget>
#include <utility>

namespace {

constexpr char DragTableIcon[] = "DragTable";
constexpr char DragTableNoDropIcon[] = "DragTableNoDrop";

// Hands the tree's mouse and drag events to the window's handlers, in twips.
class TreeDragFilter : public QObject {
public:
    explicit TreeDragFilter(frmMain& window) : QObject(&window), window_(&window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* press = static_cast<QMouseEvent*>(event);
            window_->treMain_MouseDown(press->button(), Twips(press->position().x()),
                                       Twips(press->position().y()));
            return false;
        }
        case QEvent::MouseMove: {
            const auto* move = static_cast<QMouseEvent*>(event);
            window_->treMain_MouseMove(move->buttons(), Twips(move->position().x()),
                                       Twips(move->position().y()));
            // The left button alone drags; the tree must not move its selection meanwhile.
            return move->buttons() == Qt::LeftButton;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove:
            DragOver(static_cast<QDragMoveEvent*>(event));
            return true;
        case QEvent::Drop:
            Drop(static_cast<QDropEvent*>(event));
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    static double Twips(double pixels) { return PixelsToTwips(static_cast<int>(pixels)); }

    // Data of another kind is refused at once; for our own, the picture the
    // handler chose says whether the pointer may drop here.
    void DragOver(QDragMoveEvent* event) {
        const std::string source = FromQString(DragSourceName(event->mimeData())).Text;
        if (DragSourceKindOf(source) == DragSourceKind::Other) {
            event->ignore();
            return;
        }
        window_->treMain_DragOver(source, Twips(event->position().x()), Twips(event->position().y()));
        event->setDropAction(Qt::MoveAction);
        if (event->type() == QEvent::DragEnter || window_->DragIcon == DragTableIcon) {
            event->accept();
        } else {
            event->ignore();
        }
    }

    void Drop(QDropEvent* event) {
        const std::string source = FromQString(DragSourceName(event->mimeData())).Text;
        if (DragSourceKindOf(source) == DragSourceKind::Other) {
            event->ignore();
            return;
        }
        event->setDropAction(Qt::MoveAction);
        event->accept();
        window_->DropOnTree(source, Twips(event->position().x()), Twips(event->position().y()));
    }

    frmMain* window_;
};

DragNode DragNodeOf(const QTreeWidgetItem* node) {
    DragNode drag;
    if (node == nullptr) {
        return drag;
    }
    drag.Key = TreeNodes::Key(node);
    drag.Tag = TreeNodes::Tag(node);
    drag.Text = FromQString(node->text(0)).Text;
    drag.FirstChildKey = TreeNodes::FirstChildKey(node);
    if (const QTreeWidgetItem* parent = node->parent()) {
        drag.ParentKey = TreeNodes::Key(parent);
        drag.ParentTag = TreeNodes::Tag(parent);
        if (const QTreeWidgetItem* grandParent = parent->parent()) {
            drag.GrandParentKey = TreeNodes::Key(grandParent);
        }
    }
    return drag;
}

// Qt puts a drag cursor's hot spot at its middle: the picture's top left
// corner, where its arrow points, goes there.
QPixmap DragCursor(const char* key) {
    const QPixmap picture = DesignIcon(key).pixmap(32);
    QPixmap cursor(picture.size() * 2);
    cursor.fill(Qt::transparent);
    QPainter(&cursor).drawPixmap(picture.width(), picture.height(), picture);
    return cursor;
}

long TableTypeOfNode(const NodeKey& key) {
    if (key.IsFixed("JOVParent")) {
        return 0;
    }
    return key.IsFixed("TypeOf") ? 2 : 1;
}

} // namespace

QTreeWidgetItem* SelectedTable(const QTreeWidget* list) {
    QTreeWidgetItem* item = list->currentItem();
    if (item == nullptr || !item->isSelected() || ItemKey(item) == NoDataSourceKey) {
        return nullptr;
    }
    return item;
}

void frmMain::ConnectTreeDrag() {
    treMain->viewport()->setAcceptDrops(true);
    treMain->viewport()->installEventFilter(new TreeDragFilter(*this));
}

// Each drag starts over with the refusing picture; accepted and refused
// drops show the two drag pictures as the pointer.
void frmMain::StartDrag(QWidget* Source) {
    DragIcon = DragTableNoDropIcon;
    auto* drag = new QDrag(Source);
    drag->setMimeData(NewDragSourceData(Source->objectName()));
    drag->setDragCursor(DragCursor(DragTableIcon), Qt::MoveAction);
    drag->setDragCursor(DragCursor(DragTableNoDropIcon), Qt::IgnoreAction);
    dragging_ = true;
    RunDrag(*drag);
    dragging_ = false;
    if (const std::optional<TreeDrop> drop = std::exchange(pendingDrop_, std::nullopt)) {
        treMain_DragDrop(drop->Source, drop->x, drop->y);
    }
}

void frmMain::DropOnTree(const std::string& Source, double x, double y) {
    if (dragging_) {
        pendingDrop_ = TreeDrop{Source, x, y};
    } else {
        treMain_DragDrop(Source, x, y);
    }
}

void frmMain::treMain_MouseDown(Qt::MouseButton Button, double x, double y) {
    if (Button == Qt::LeftButton) {
        pressX_ = x;
        pressY_ = y;
    }
}

void frmMain::treMain_MouseMove(Qt::MouseButtons Button, double x, double y) {
    if (Button == Qt::LeftButton && Nodes->Selected() != nullptr &&
        MovedFarEnoughToDrag(pressX_, pressY_, x, y)) {
        StartDrag(treMain);
    }
}

QTreeWidgetItem* frmMain::HitTest(double x, double y) const {
    return treMain->itemAt(TwipsToPixels(x), TwipsToPixels(y));
}

void frmMain::treMain_DragOver(const std::string& Source, double x, double y) {
    const DragSourceKind kind = DragSourceKindOf(Source);
    if (kind == DragSourceKind::Other) {
        return;
    }
    QTreeWidgetItem* N = HitTest(x, y);
    if (N == nullptr) {
        return;
    }
    const bool accepts = AcceptsDrop(kind, DragNodeOf(Nodes->Selected()), DragNodeOf(N), *Classes);
    Nodes->SetDropHighlight(accepts ? N : nullptr);
    DragIcon = accepts ? DragTableIcon : DragTableNoDropIcon;
}

void frmMain::treMain_DragDrop(const std::string& Source, double x, double y) {
    const DragSourceKind kind = DragSourceKindOf(Source);
    if (kind == DragSourceKind::Other || Nodes->DropHighlight() == nullptr) {
        return;
    }
    QTreeWidgetItem* N = HitTest(x, y);
    if (N == nullptr) {
        Nodes->SetDropHighlight(nullptr);
        return;
    }
    if (kind == DragSourceKind::Table) {
        TableDrop(Source, N);
    } else if (!NodeDrop(N)) {
        return;
    }
    Nodes->SetDropHighlight(nullptr);
    if (QTreeWidgetItem* selected = Nodes->Selected()) {
        treMain_NodeClick(selected);
    }
}

// The class editor adds the class on OK; its answer is not needed here.
void frmMain::TableDrop(const std::string& Source, QTreeWidgetItem* N) {
    if (!AcceptsDrop(DragSourceKind::Table, {}, DragNodeOf(N), *Classes)) {
        Nodes->SetDropHighlight(nullptr);
        DragIcon = DragTableNoDropIcon;
        return;
    }
    const QTreeWidgetItem* table = SelectedTable(Source == "lstViews" ? lstViews : lstTables);
    if (table != nullptr && ItemNameLost(table)) {
        ReportNameLost(FromQString(table->text(0)).Text);
        Nodes->SetDropHighlight(nullptr);
        return;
    }
    ClassEditorRequest request;
    request.TableType = TableTypeOfNode(TreeNodes::Key(N));
    if (request.TableType == 1) {
        request.ParentClassName = TreeNodes::ClassName(N);
    }
    request.ReadOnly = Source == "lstViews";
    context_->UI().SetMousePointer(MousePointer::Hourglass);
    request.FormMode = 0;
    try {
        if (table != nullptr) {
            request.TableName = ItemTag(table);
            const db::ObjectName dragged = ItemCatalogueTable(table);
            request.DraggedSchema = dragged.Schema;
            request.DraggedTable = dragged.Name;
            Parts.frmAddEditClass->ShowClassEditor(request);
        }
    } catch (...) {
        // A step that fails is passed over; the pointer and the tree are put right below.
    }
    context_->UI().SetMousePointer(MousePointer::Default);
    Nodes->SetDropHighlight(nullptr);
}

// A table whose name the project cannot hold makes no class: the class
// editor would look for the listed "?" in its place, and the generated
// code could not name it either.
void frmMain::ReportNameLost(const std::string& listedName) const {
    context_->MessageBox({.Text = "The name: '" + listedName +
                                  "' cannot be used because it contains characters that a project cannot "
                                  "hold. Rename the table in the datasource to make a class from it.",
                          .Title = "Invalid Table Name",
                          .Buttons = MsgButtons::OK,
                          .Icon = MsgIcon::Information});
}

// False for a node dropped on itself: nothing changes, nothing is rebuilt.
bool frmMain::NodeDrop(QTreeWidgetItem* N) {
    QTreeWidgetItem* S = Nodes->Selected();
    Nodes->SetDropHighlight(nullptr);
    DragIcon = DragTableNoDropIcon;
    if (S == nullptr || TreeNodes::Key(N) == TreeNodes::Key(S)) {
        return false;
    }
    const DragNode dragged = DragNodeOf(S);
    const DragNode target = DragNodeOf(N);
    const ClassMove move = PlanClassMove(dragged, target, *Classes);
    if (move.How == ClassMove::Kind::Direct) {
        MoveClassDirectly(*Project, *Classes, ClassOfNode(*Classes, dragged), move);
    } else if (move.How == ClassMove::Kind::Dialog) {
        MoveClassThroughEditor(*Project, *Classes, ClassOfNode(*Classes, dragged),
                               *ClassOfNode(*Classes, target), *Parts.frmAddEditClass);
    }
    DisplayClasses();
    return true;
}
