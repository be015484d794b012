#include "AddEditClassDialog.h"

#include "ClassEditorLists.h"
#include "ControlKeys.h"
#include "HeldCommands.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeWidget>
#include <array>

// The method, event, field and additional-property lists handed to their
// handlers in the logic: keys, double-clicks, mouse releases (the logic pops
// its bands up through the dialog's OnPopupMenu), header clicks, the current
// row and the field list's ticks.

namespace {

using KeyHandler = void (frmAddEditClass::*)(short, short);
using MouseHandler = void (frmAddEditClass::*)(int, int, float, float);
using ClickHandler = void (frmAddEditClass::*)();
using ItemHandler = void (frmAddEditClass::*)(const std::string&);
using ColumnHandler = void (frmAddEditClass::*)(int);

struct ListHandlers {
    QTreeWidget* List;
    KeyHandler KeyDown;
    MouseHandler MouseUp;
    ClickHandler DblClick;
    ItemHandler ItemClick;     // null for none
    ColumnHandler ColumnClick; // null for none
};

// Hands on a list's key presses and the mouse releases in its rows' area;
// the list then acts on them itself as well.
class ListInput : public QObject {
public:
    ListInput(QTreeWidget* list, std::function<void(short, short)> keyDown,
              std::function<void(const QMouseEvent&)> mouseUp)
        : QObject(list), list_(list), viewport_(list->viewport()), keyDown_(std::move(keyDown)),
          mouseUp_(std::move(mouseUp)) {
        list->installEventFilter(this);
        list->viewport()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == list_ && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            keyDown_(KeyCodeOf(*key), ShiftOf(key->modifiers()));
        } else if (watched == viewport_ && event->type() == QEvent::MouseButtonRelease) {
            mouseUp_(static_cast<const QMouseEvent&>(*event));
        }
        return false;
    }

private:
    // Compared only: the list may be going when an event comes.
    const QObject* list_;
    const QObject* viewport_;
    std::function<void(short, short)> keyDown_;
    std::function<void(const QMouseEvent&)> mouseUp_;
};

} // namespace

void AddEditClassDialog::ConnectMemberLists() {
    const std::array<ListHandlers, 4> lists{{
        {lstMethods, &frmAddEditClass::lstMethods_KeyDown, &frmAddEditClass::lstMethods_MouseUp,
         &frmAddEditClass::lstMethods_DblClick, nullptr, &frmAddEditClass::lstMethods_ColumnClick},
        {lstEvents, &frmAddEditClass::lstEvents_KeyDown, &frmAddEditClass::lstEvents_MouseUp,
         &frmAddEditClass::lstEvents_DblClick, nullptr, nullptr},
        {lstProperties, &frmAddEditClass::lstProperties_KeyDown, &frmAddEditClass::lstProperties_MouseUp,
         &frmAddEditClass::lstProperties_DblClick, &frmAddEditClass::lstProperties_ItemClick,
         &frmAddEditClass::lstProperties_ColumnClick},
        {lstPlusProperties, &frmAddEditClass::lstPlusProperties_KeyDown,
         &frmAddEditClass::lstPlusProperties_MouseUp, &frmAddEditClass::lstPlusProperties_DblClick,
         &frmAddEditClass::lstPlusProperties_ItemClick, &frmAddEditClass::lstPlusProperties_ColumnClick},
    }};
    for (const ListHandlers& entry : lists) {
        const std::string name = entry.List->objectName().toStdString();
        new ListInput(
            entry.List,
            [this, name, handler = entry.KeyDown](short keyCode, short shift) {
                Handle(name + "_KeyDown",
                       [logic = logic_, handler, keyCode, shift] { (logic->*handler)(keyCode, shift); });
            },
            [this, name, handler = entry.MouseUp](const QMouseEvent& event) {
                const ClassEditorLists::MouseUpArguments at = ClassEditorLists::MouseUpArgumentsOf(event);
                Handle(name + "_MouseUp",
                       [logic = logic_, handler, at] { (logic->*handler)(at.Button, at.Shift, at.x, at.y); });
            });
        connect(entry.List, &QTreeWidget::itemDoubleClicked, this, [this, name, handler = entry.DblClick] {
            if (!CommandsHeld(this)) {
                Handle(name + "_DblClick", [logic = logic_, handler] { (logic->*handler)(); });
            }
        });
        if (entry.ItemClick != nullptr) {
            ConnectItemClick(entry.List, name + "_ItemClick", entry.ItemClick);
        }
        if (entry.ColumnClick != nullptr) {
            entry.List->header()->setSectionsClickable(true);
            connect(entry.List->header(), &QHeaderView::sectionClicked, this,
                    [this, name, handler = entry.ColumnClick](int column) {
                        Handle(name + "_ColumnClick",
                               [logic = logic_, handler, column] { (logic->*handler)(column); });
                    });
        }
    }
    // Only a person's tick comes here: the list shows the logic's ticks with
    // its signals blocked. ConnectInput's reading of the tick runs first.
    connect(lstProperties, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (column == 0) {
            const std::string key = ClassEditorLists::KeyOf(item);
            Handle("lstProperties_ItemCheck", [&] { logic_->lstProperties_ItemCheck(key); });
        }
    });
}

// ItemClick follows the current row, moved by the mouse or the keys, and a
// click on it. It runs once the list has taken the new selection.
void AddEditClassDialog::ConnectItemClick(QTreeWidget* list, const std::string& routine,
                                          void (frmAddEditClass::*handler)(const std::string&)) {
    const auto itemClick = [this, list, routine, handler] {
        QMetaObject::invokeMethod(
            this,
            [this, list, routine, handler] {
                if (const QTreeWidgetItem* item = list->currentItem()) {
                    const std::string key = ClassEditorLists::KeyOf(item);
                    Handle(routine, [logic = logic_, handler, &key] { (logic->*handler)(key); });
                }
            },
            Qt::QueuedConnection);
    };
    connect(list, &QTreeWidget::currentItemChanged, this, itemClick);
    connect(list, &QTreeWidget::itemClicked, this, itemClick);
}
