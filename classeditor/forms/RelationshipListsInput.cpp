#include "RelationshipListsInput.h"

#include "AddEditClassDialog.h"
#include "ClassEditorLists.h"
#include "HeldCommands.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>

namespace {

using ItemHandler = void (frmAddEditClass::*)(const std::string& ItemKey);

// The relationship tab's input, living as long as the dialog.
class RelationshipListsInput : public QObject {
public:
    RelationshipListsInput(AddEditClassDialog& dialog, frmAddEditClass& logic, InputHandler handle)
        : QObject(&dialog), lstJoins_(dialog.lstJoins), joinsViewport_(lstJoins_->viewport()), logic_(&logic),
          handle_(std::move(handle)) {
        ConnectItemClick(dialog.lstParentFields, "lstParentFields_ItemClick",
                         &frmAddEditClass::lstParentFields_ItemClick);
        ConnectItemClick(dialog.lstFields, "lstFields_ItemClick", &frmAddEditClass::lstFields_ItemClick);
        ConnectItemClick(dialog.lstJoins, "lstJoins_ItemClick", &frmAddEditClass::lstJoins_ItemClick);
        ConnectCommand(dialog.cmdAddRelationship, [this] {
            handle_("cmdAddRelationship_Click", [this] { logic_->cmdAddRelationship_Click(); });
        });
        lstJoins_->installEventFilter(this);
        joinsViewport_->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == lstJoins_ && event->type() == QEvent::FocusOut) {
            LostFocus(static_cast<QFocusEvent&>(*event));
        } else if (watched == joinsViewport_ && event->type() == QEvent::MouseButtonRelease) {
            MouseUp(static_cast<QMouseEvent&>(*event));
        }
        return false;
    }

private:
    // A press of any button on a row, or a key that moves the current row:
    // keys select the row before it becomes current, a press after, and its
    // own signal follows the selection.
    void ConnectItemClick(QTreeWidget* list, const char* routine, ItemHandler handler) {
        const auto run = [this, routine, handler](const QTreeWidgetItem* item) {
            const std::string key = ClassEditorLists::KeyOf(item);
            frmAddEditClass* logic = logic_;
            handle_(routine, [logic, handler, &key] { (logic->*handler)(key); });
        };
        connect(list, &QTreeWidget::itemPressed, this, [run](const QTreeWidgetItem* item) { run(item); });
        connect(list, &QTreeWidget::currentItemChanged, this, [run](const QTreeWidgetItem* current) {
            if (current != nullptr && current->isSelected()) {
                run(current);
            }
        });
    }

    // A popup menu or another window has the focus only for a while; a
    // dialog being closed has no more input.
    void LostFocus(const QFocusEvent& event) {
        if (event.reason() == Qt::PopupFocusReason || event.reason() == Qt::ActiveWindowFocusReason ||
            !lstJoins_->window()->isVisible()) {
            return;
        }
        handle_("lstJoins_LostFocus", [this] { logic_->lstJoins_LostFocus(); });
    }

    // Runs once the list has taken the release itself, as the list's own
    // MouseUp would.
    void MouseUp(const QMouseEvent& event) {
        const ClassEditorLists::MouseUpArguments at = ClassEditorLists::MouseUpArgumentsOf(event);
        QMetaObject::invokeMethod(
            this,
            [this, at] {
                handle_("lstJoins_MouseUp",
                        [&] { logic_->lstJoins_MouseUp(at.Button, at.Shift, at.x, at.y); });
            },
            Qt::QueuedConnection);
    }

    // Compared only: events also come while the list is being destroyed.
    QTreeWidget* lstJoins_;
    QWidget* joinsViewport_;
    frmAddEditClass* logic_;
    InputHandler handle_;
};

} // namespace

void ConnectRelationshipLists(AddEditClassDialog& dialog, frmAddEditClass& logic, InputHandler handle) {
    new RelationshipListsInput(dialog, logic, std::move(handle));
}
