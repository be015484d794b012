#include "RenderOutputs.h"

#include "MOXOutputs.h"
#include "OleColor.h"
#include "QtText.h"

#include <QBrush>
#include <QComboBox>
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItem>

namespace {

QIcon IconOf(const std::string& Key, const IconLookup& Icons) {
    if (Key.empty() || !Icons) {
        return {};
    }
    try {
        return Icons(Key);
    } catch (...) {
        // A picture that cannot be had leaves the line without one.
        return {};
    }
}

// The room of a picture, left empty: lines without an icon keep their text
// in line with the lines that have one, as the module's indentation needs.
QIcon BlankIcon(const QTreeWidget& ListViewControl) {
    const int side = ListViewControl.style()->pixelMetric(QStyle::PM_SmallIconSize);
    QPixmap blank(side, side);
    blank.fill(Qt::transparent);
    return QIcon(blank);
}

} // namespace

void RenderOutputs(const MOXOutputs& Outputs, QTreeWidget& ListViewControl, QComboBox& Navigate,
                   const IconLookup& Icons) {
    const QIcon blank = BlankIcon(ListViewControl);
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
        } else {
            item->setIcon(0, blank);
        }
        item->setForeground(0, QBrush(FromOleColor(static_cast<std::uint32_t>(line->ForeColor))));
        items.append(item);
    }
    ListViewControl.addTopLevelItems(items);
    if (Navigate.count() > 0) {
        Navigate.setCurrentIndex(0);
    }
}
