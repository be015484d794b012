/*
 * Shows the argument list of the method and event editors as a two-column QTreeWidget over an
 * ArgumentList logic object. The logic holds the rows and the selected key. The widget sends
 * selection, key presses and double-clicks to the logic, and redraws with Render after each.
 * Right-click opens the popup band, whose tools go to the editor's dispatcher. The focus colours
 * the buddy label.
 */
#include "ArgueList.h"

#include "CommandBar.h"
#include "ControlKeys.h"
#include "DesignIcons.h"
#include "HeldCommands.h"
#include "OleColor.h"
#include "QtText.h"

#include <QAction>
#include <QBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QToolBar>
#include <array>
#include <utility>

namespace {

constexpr std::uint32_t FocusedLabelColour = 0xFF0000; // blue as 0x00BBGGRR
// Each row keeps its logic key and its numeric Index in item data, apart from the shown text.
constexpr int KeyRole = Qt::UserRole;
constexpr int IndexRole = Qt::UserRole + 1;

struct ArgueTool {
    const char* Name;
    const char* Caption;
};
// The array order sets each tool's place in the popArgue band, from 0 to 4.
constexpr std::array<ArgueTool, 5> ArgueTools{{
    {"New", "&New Argument..."},
    {"Edit", "&Edit Argument..."},
    {"Delete", "&Delete Argument..."},
    {"MoveUp", "Move &Up"},
    {"MoveDown", "Move D&own"},
}};

// The editor's command bar: only the popup band shows.
CommandBar* NewArgueBar(QWidget* owner) {
    auto* bar = new CommandBar(owner);
    bar->MenuBar()->hide();
    bar->ToolBar()->hide();
    bar->AddBand("popArgue", CommandBar::BandKind::Popup);
    int position = 0;
    for (const ArgueTool& tool : ArgueTools) {
        bar->InsertTool("popArgue", bar->CreateTool(tool.Name, tool.Caption), position++);
    }
    return bar;
}

bool IsCtrlArrow(const QKeyEvent& event) {
    // Modifiers are compared exactly, so Ctrl+Shift+Up does not count.
    return event.modifiers() == Qt::ControlModifier &&
           (event.key() == Qt::Key_Up || event.key() == Qt::Key_Down);
}

} // namespace

ArgueList::ArgueList(ArgumentList& logic, QLabel* label, QWidget* parent,
                     std::function<void(const std::string&)> RunTool)
    : QTreeWidget(parent), actBar(NewArgueBar(parent)), logic_(&logic), label_(label),
      runTool_(std::move(RunTool)) {
    setObjectName("lstArgue");
    setColumnCount(2);
    setHeaderLabels({"Arguments", "Index"});
    setRootIsDecorated(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Each change of selection hands the logic the selected row's key, or an empty key when
    // nothing is selected.
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem*> selected = selectedItems();
        logic_->Select(selected.isEmpty() ? std::string()
                                          : FromQString(selected[0]->data(0, KeyRole).toString()).Text);
    });
    connect(actBar, &CommandBar::Click, this, [this](QAction* tool) {
        // Held commands drop the click without running the tool.
        if (!CommandsHeld(this)) {
            this->RunTool(CommandBar::Name(tool));
        }
    });
}

// Rows come in Index order from the logic; the number stays in the item's
// data for anyone who sorts again.
void ArgueList::Render() {
    // Without the blocker, clear() would fire itemSelectionChanged. The logic would then be told
    // that nothing is selected, and its key would be lost before the loop below reads it.
    const QSignalBlocker blocker(this);
    clear();
    const QIcon icon = DesignIcon("Argument");
    QTreeWidgetItem* selected = nullptr;
    for (const ArgumentRow& row : logic_->Rows()) {
        auto* item = new QTreeWidgetItem(this, {ToQString(row.Text), ToQString(row.IndexText)});
        item->setIcon(0, icon);
        item->setData(0, KeyRole, ToQString(row.Key));
        item->setData(1, IndexRole, row.Index);
        // The logic's selected key picks the row to select and scroll to. If no row matches,
        // nothing is selected.
        if (row.Key == logic_->SelectedKey()) {
            selected = item;
        }
    }
    if (selected) {
        setCurrentItem(selected);
        selected->setSelected(true);
        scrollToItem(selected);
    }
}

void ArgueList::keyPressEvent(QKeyEvent* event) {
    short keyCode = KeyCodeOf(*event);
    // The logic may change the key code it is handed. A changed code means the logic took the key.
    const short before = keyCode;
    // Render runs after every key, because the logic may have moved or changed rows.
    logic_->KeyDown(keyCode, ShiftOf(event->modifiers()));
    Render();
    // Ctrl+Up and Ctrl+Down belong to the move tools, also where they do nothing.
    if (keyCode != before || IsCtrlArrow(*event)) {
        event->accept();
        return;
    }
    // Only keys the logic left alone reach the tree's own handling, such as plain arrows.
    QTreeWidget::keyPressEvent(event);
}

void ArgueList::mouseDoubleClickEvent(QMouseEvent* event) {
    // The base handler runs first, so the double-clicked row is already selected and passed to the
    // logic before DblClick.
    QTreeWidget::mouseDoubleClickEvent(event);
    logic_->DblClick();
    Render();
}

void ArgueList::mouseReleaseEvent(QMouseEvent* event) {
    QTreeWidget::mouseReleaseEvent(event);
    // The popup opens on the release, after the base handler has acted on the press.
    if (event->button() == Qt::RightButton) {
        ShowPopup();
    }
}

void ArgueList::focusInEvent(QFocusEvent* event) {
    QTreeWidget::focusInEvent(event);
    label_->setStyleSheet(QString("color: %1").arg(FromOleColor(FocusedLabelColour).name()));
}

void ArgueList::focusOutEvent(QFocusEvent* event) {
    QTreeWidget::focusOutEvent(event);
    label_->setStyleSheet({});
}

// Every tool goes through here, from the popup or from the bar's click handler, so the list always
// redraws afterwards.
void ArgueList::RunTool(const std::string& tool) {
    runTool_(tool);
    Render();
}

void ArgueList::ShowPopup() {
    // New is never switched here, so it keeps whatever enabled state the bar gives it.
    const ArgueToolStates states = logic_->PopupStates();
    actBar->SetEnabled("popArgue", "Edit", states.Edit);
    actBar->SetEnabled("popArgue", "Delete", states.Delete);
    actBar->SetEnabled("popArgue", "MoveUp", states.MoveUp);
    actBar->SetEnabled("popArgue", "MoveDown", states.MoveDown);
    actBar->PopupMenu("popArgue");
}

ArgumentArea AddArgumentArea(QBoxLayout* layout, QWidget* parent, ArgumentList& logic,
                             std::function<void(const std::string&)> RunTool) {
    auto* label = new QLabel("&Arguments:", parent);
    label->setObjectName("lblArguments");
    auto* picture = new QLabel(parent);
    picture->setObjectName("Image1");
    picture->setPixmap(DesignIcon("KeyHelp").pixmap(16, 16));
    auto* list = new ArgueList(logic, label, parent, std::move(RunTool));
    // Making the list the label's buddy lets the label's Alt+A shortcut move the focus to the
    // list.
    label->setBuddy(list);
    auto* heading = new QHBoxLayout;
    heading->addWidget(label);
    heading->addWidget(picture);
    heading->addStretch();
    layout->addLayout(heading);
    layout->addWidget(list);
    return {label, picture, list};
}
