#include "ClassEditorLists.h"

#include "DesignIcons.h"
#include "QtText.h"
#include "Twips.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace ClassEditorLists {

void ShowLayout(QTreeWidget* list, const ListState& state) {
    QStringList headers;
    for (const std::string& column : state.Columns) {
        headers << ToQString(column);
    }
    list->setColumnCount(static_cast<int>(state.Columns.size()));
    list->setHeaderLabels(headers);
    for (std::size_t i = 0; i < state.ColumnWidths.size(); ++i) {
        list->setColumnWidth(static_cast<int>(i), TwipsToPixels(state.ColumnWidths[i]));
    }
    list->setSelectionMode(state.MultiSelect ? QAbstractItemView::ExtendedSelection
                                             : QAbstractItemView::SingleSelection);
}

void ShowRows(QTreeWidget* list, const ListState& state) {
    list->clear();
    for (const ListRow& row : state.Rows) {
        auto* item = new QTreeWidgetItem(list);
        item->setText(0, ToQString(row.Text));
        item->setData(0, Qt::UserRole, ToQString(row.Key));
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
        if (row.Key == state.ScrolledTo) {
            list->scrollToItem(item);
        }
    }
}

void ReadRows(const QTreeWidget* list, ListState& state) {
    const int count = std::min(list->topLevelItemCount(), static_cast<int>(state.Rows.size()));
    for (int i = 0; i < count; ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        ListRow& row = state.Rows[static_cast<std::size_t>(i)];
        row.Selected = item->isSelected();
        if (state.Checkboxes) {
            row.Checked = item->checkState(0) == Qt::Checked;
        }
    }
}

} // namespace ClassEditorLists
