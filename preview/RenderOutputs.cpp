#include "RenderOutputs.h"

#include "MOXOutputs.h"
#include "OleColor.h"
#include "QtText.h"

#include <QBrush>
#include <QComboBox>
#include <QFont>
#include <QList>
#include <QTreeWidget>
#include <QTreeWidgetItem>

namespace {

QIcon IconOf(const std::string& Key, const IconLookup& Icons) {
    if (Key.empty() || !Icons) {
        return {};
    }
    return Icons(ToQString(Key));
}

} // namespace

void RenderOutputs(const MOXOutputs& Outputs, QTreeWidget& ListViewControl, QComboBox& Navigate,
                   const IconLookup& Icons) {
    QFont bold = ListViewControl.font();
    bold.setBold(true);
    // Items go in as one batch: adding them one by one costs a layout pass each.
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(Outputs.Count()));
    for (const auto& line : Outputs) {
        auto* item = new QTreeWidgetItem;
        const QString text = ToQString(line->LineText);
        item->setText(0, text);
        if (line->Bold) {
            item->setFont(0, bold);
        }
        if (const QIcon icon = IconOf(line->Icon, Icons); !icon.isNull()) {
            Navigate.addItem(icon, text);
            item->setIcon(0, icon);
        }
        item->setForeground(0, QBrush(FromOleColor(static_cast<std::uint32_t>(line->ForeColor))));
        items.append(item);
    }
    ListViewControl.addTopLevelItems(items);
    if (Navigate.count() > 0) {
        Navigate.setCurrentIndex(0);
    }
}
