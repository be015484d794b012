/*
 * Keeps a QTreeWidget in step with a ListState in both directions. ShowLayout sets the columns,
 * widths and selection mode, and ShowRows rebuilds every item. UpdateRows rewrites the existing
 * items in place when the layout and the set of rows still match, and reports false otherwise so
 * the caller rebuilds. Each item stores its row's key and its row's position in the state, so
 * ReadRows can copy selection and ticks back even after sorting has reordered the items.
 */
#include "ClassEditorLists.h"

#include "ControlKeys.h"
#include "DesignIcons.h"
#include "QtText.h"
#include "Twips.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QTreeWidget>
#include <map>
#include <optional>
#include <vector>

using ClassEditorLists::KeyOf;

namespace {

constexpr int KeyRole = Qt::UserRole;
// Sorting moves items, so the row index is stored on the item rather than taken from the item's
// position.
constexpr int IndexRole = Qt::UserRole + 1; // the row's position in the state

// Rows sort by the text of the sort column, ignoring case.
class CaseInsensitiveItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;

    // For example, "apple" sorts before "Banana", although a plain comparison would put the
    // capital B first.
    bool operator<(const QTreeWidgetItem& other) const override {
        const int column = treeWidget() != nullptr ? treeWidget()->sortColumn() : 0;
        return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
    }
};

// Sub-items go into columns 1 onward. Bold is applied to every column, and a tick is set only when
// the list has checkboxes.
void ShowRow(QTreeWidget* list, QTreeWidgetItem* item, const ListState& state, std::size_t index) {
    const ListRow& row = state.Rows[index];
    item->setText(0, ToQString(row.Text));
    item->setData(0, KeyRole, ToQString(row.Key));
    item->setData(0, IndexRole, static_cast<qulonglong>(index));
    for (std::size_t i = 0; i < row.SubItems.size(); ++i) {
        item->setText(static_cast<int>(i) + 1, ToQString(row.SubItems[i]));
    }
    item->setIcon(0, DesignIcon(row.Icon));
    if (state.Checkboxes) {
        item->setCheckState(0, row.Checked ? Qt::Checked : Qt::Unchecked);
    }
    QFont font = list->font();
    font.setBold(row.Bold);
    for (int column = 0; column < list->columnCount(); ++column) {
        item->setFont(column, font);
    }
    item->setSelected(row.Selected);
}

// The list's items by row key; empty when two items share a key.
std::map<std::string, QTreeWidgetItem*> ItemsByKey(const QTreeWidget* list) {
    std::map<std::string, QTreeWidgetItem*> items;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        if (!items.emplace(KeyOf(item), item).second) {
            return {};
        }
    }
    return items;
}

// Sorting comes after the rows are filled. Scrolling finds the target row by key, and does nothing
// when no row has that key or when keys are duplicated.
void SortAndScroll(QTreeWidget* list, const ListState& state, bool scroll) {
    if (state.Sorted) {
        list->sortItems(state.SortKey, state.SortDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
    }
    if (!scroll || state.ScrolledTo.empty()) {
        return;
    }
    const auto items = ItemsByKey(list);
    if (const auto found = items.find(state.ScrolledTo); found != items.end()) {
        list->scrollToItem(found->second);
    }
}

// The item of each row in row order: in a sorted list found by the row's
// key, else the item at the row's position with the row's key. None when the
// list does not hold exactly these rows.
std::optional<std::vector<QTreeWidgetItem*>> ItemsOfRows(const QTreeWidget* list, const ListState& state) {
    // A different number of items and rows means rows were added or removed, so the list must be
    // rebuilt.
    if (static_cast<std::size_t>(list->topLevelItemCount()) != state.Rows.size()) {
        return std::nullopt;
    }
    std::vector<QTreeWidgetItem*> items;
    // In a sorted list the items' positions no longer follow the rows, so items are matched by
    // key. In an unsorted list, position i must still carry row i's key.
    const auto byKey = state.Sorted ? ItemsByKey(list) : std::map<std::string, QTreeWidgetItem*>();
    for (std::size_t i = 0; i < state.Rows.size(); ++i) {
        const std::string& key = state.Rows[i].Key;
        QTreeWidgetItem* item = nullptr;
        if (state.Sorted) {
            const auto found = byKey.find(key);
            item = found == byKey.end() ? nullptr : found->second;
        } else {
            item = list->topLevelItem(static_cast<int>(i));
            item = KeyOf(item) == key ? item : nullptr;
        }
        if (item == nullptr) {
            return std::nullopt;
        }
        items.push_back(item);
    }
    return items;
}

// A change in columns, widths, checkboxes or selection mode needs ShowLayout, so the rows cannot
// be updated in place.
bool SameLayout(const ListState& shown, const ListState& state) {
    return shown.Columns == state.Columns && shown.ColumnWidths == state.ColumnWidths &&
           shown.Checkboxes == state.Checkboxes && shown.MultiSelect == state.MultiSelect;
}

} // namespace

namespace ClassEditorLists {

std::string KeyOf(const QTreeWidgetItem* item) {
    return FromQString(item->data(0, KeyRole).toString()).Text;
}

// Pixel positions are converted to twips, the unit the logic's layout uses.
MouseUpArguments MouseUpArgumentsOf(const QMouseEvent& event) {
    return {.Button = ButtonOf(event.button()),
            .Shift = ShiftOf(event.modifiers()),
            .x = static_cast<float>(PixelsToTwips(static_cast<int>(event.position().x()))),
            .y = static_cast<float>(PixelsToTwips(static_cast<int>(event.position().y())))};
}

void ShowLayout(QTreeWidget* list, const ListState& state) {
    QStringList headers;
    for (const std::string& column : state.Columns) {
        headers << ToQString(column);
    }
    list->setColumnCount(static_cast<int>(state.Columns.size()));
    list->setHeaderLabels(headers);
    // Columns without a width in ColumnWidths keep their current width.
    for (std::size_t i = 0; i < state.ColumnWidths.size(); ++i) {
        list->setColumnWidth(static_cast<int>(i), TwipsToPixels(state.ColumnWidths[i]));
    }
    list->setSelectionMode(state.MultiSelect ? QAbstractItemView::ExtendedSelection
                                             : QAbstractItemView::SingleSelection);
}

void ShowRows(QTreeWidget* list, const ListState& state) {
    // clear deletes the old items. Each new item's IndexRole is its row's position before any
    // sorting.
    list->clear();
    for (std::size_t i = 0; i < state.Rows.size(); ++i) {
        ShowRow(list, new CaseInsensitiveItem(list), state, i);
    }
    SortAndScroll(list, state, true);
}

bool UpdateRows(QTreeWidget* list, const ListState& shown, const ListState& state) {
    if (!SameLayout(shown, state)) {
        return false;
    }
    const std::optional<std::vector<QTreeWidgetItem*>> items = ItemsOfRows(list, state);
    if (!items) {
        return false;
    }
    for (std::size_t i = 0; i < items->size(); ++i) {
        ShowRow(list, (*items)[i], state, i);
    }
    // The view scrolls only when ScrolledTo changed, so an in-place update does not pull the view
    // back to the same row on every render.
    SortAndScroll(list, state, state.ScrolledTo != shown.ScrolledTo);
    return true;
}

void ReadRows(const QTreeWidget* list, ListState& state) {
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        // An index beyond the state's rows (for example, from an item shown before the rows
        // shrank) is skipped.
        const auto index = item->data(0, IndexRole).toULongLong();
        if (index >= state.Rows.size()) {
            continue;
        }
        ListRow& row = state.Rows[index];
        row.Selected = item->isSelected();
        if (state.Checkboxes) {
            row.Checked = item->checkState(0) == Qt::Checked;
        }
    }
}

} // namespace ClassEditorLists
