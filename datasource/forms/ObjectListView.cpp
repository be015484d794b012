/*
 * Puts the data-source object lists and image combos onto Qt widgets. ShowObjectList and
 * ShowImageCombo rebuild a widget from a model while it is hidden. NewItem stores each item's key,
 * tag, lost-name flag and catalogue schema and name in data roles of column 0, and ItemKey,
 * ItemTag, ItemNameLost and ItemCatalogueTable read them back. The widget overloads of
 * DisplayDataSourceTables and DisplayDataSourceTablesInComboBox fill models through the model
 * overloads, then show those models.
 */
#include "ObjectListView.h"

#include "DesignFont.h"
#include "DesignIcons.h"
#include "OleColor.h"
#include "QtText.h"
#include "Twips.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTreeWidget>
#include <array>

namespace {

// Builds a detached item that the caller adds to a list. Schema and name go in through
// fromStdString (UTF-8) rather than ToQString, so the catalogue's spelling is kept even where the
// shown text lost characters.
QTreeWidgetItem* NewItem(const ListItem& model) {
    auto* item = new QTreeWidgetItem(QStringList{ToQString(model.Text)});
    item->setData(0, ObjectListRoles::Key, ToQString(model.Key));
    item->setData(0, ObjectListRoles::Tag, ToQString(model.Tag));
    item->setData(0, ObjectListRoles::NameLost, model.NameLost);
    item->setData(0, ObjectListRoles::CatalogueSchema, QString::fromStdString(model.CatalogueSchema));
    item->setData(0, ObjectListRoles::CatalogueName, QString::fromStdString(model.CatalogueName));
    item->setIcon(0, DesignIcon(model.Icon));
    item->setForeground(0, FromOleColor(static_cast<std::uint32_t>(model.ForeColor)));
    if (model.Bold) {
        QFont font = item->font(0);
        font.setBold(true);
        item->setFont(0, font);
    }
    return item;
}

// Goes back through FromQString and keeps only its Text; a role that was never set gives an empty
// QString before the conversion.
std::string ModelText(const QVariant& value) {
    return FromQString(value.toString()).Text;
}

} // namespace

// ShowObjectList calls this on every rebuild, so each setting made here is restored each time; a
// caller that wants another value sets it after ShowObjectList.
void ConfigureObjectList(QTreeWidget* list) {
    list->setColumnCount(1);
    list->setRootIsDecorated(false);
    list->setHeaderHidden(false);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, Qt::white);
    // A hidden selection: without the focus, selected items look like the rest.
    palette.setColor(QPalette::Inactive, QPalette::Highlight, Qt::white);
    // Selected text without the focus takes the active normal text colour, so it also matches
    // unselected text.
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::Text));
    list->setPalette(palette);
    list->header()->setSectionsMovable(false);
    list->header()->setStretchLastSection(false);
    list->setEnabled(true);
    list->setFont(DesignFont("Tahoma", list->font().pointSizeF()));
    list->setSelectionBehavior(QAbstractItemView::SelectItems);
    list->setSortingEnabled(false);
    list->setToolTip({});
    list->unsetCursor();
}

// The widget stays hidden while it is cleared and filled. Items are collected first and added in
// one addTopLevelItems call, in model order, since sorting is off. The final visibility comes from
// model.Visible, not from the widget's state before the call.
void ShowObjectList(const ObjectList& model, QTreeWidget* list) {
    list->setVisible(false);
    list->clear();
    ConfigureObjectList(list);
    list->setHeaderLabels({ToQString(model.ColumnHeader)});
    list->setColumnWidth(0, TwipsToPixels(model.ColumnWidth));
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(model.Items().size()));
    for (const ListItem& item : model.Items()) {
        items.append(NewItem(item));
    }
    list->addTopLevelItems(items);
    list->setVisible(model.Visible);
}

// Each entry's key goes into the combo's item data, where ComboItemKey reads it; unlike
// ShowObjectList, no other settings are applied here.
void ShowImageCombo(const ImageComboList& model, QComboBox* combo) {
    combo->setVisible(false);
    combo->clear();
    for (const ComboItem& item : model.Items()) {
        combo->addItem(DesignIcon(item.Image), ToQString(item.Text), ToQString(item.Key));
    }
    combo->setVisible(model.Visible);
}

std::string ItemKey(const QTreeWidgetItem* item) {
    return ModelText(item->data(0, ObjectListRoles::Key));
}

std::string ItemTag(const QTreeWidgetItem* item) {
    return ModelText(item->data(0, ObjectListRoles::Tag));
}

bool ItemNameLost(const QTreeWidgetItem* item) {
    return item->data(0, ObjectListRoles::NameLost).toBool();
}

// An item without catalogue roles gives an empty schema and name, because toString of an invalid
// QVariant is empty.
db::ObjectName ItemCatalogueTable(const QTreeWidgetItem* item) {
    return {.Schema = item->data(0, ObjectListRoles::CatalogueSchema).toString().toStdString(),
            .Name = item->data(0, ObjectListRoles::CatalogueName).toString().toStdString()};
}

// An index with no entry, such as -1, gets an invalid QVariant from itemData, so the key is
// converted from an empty QString.
std::string ComboItemKey(const QComboBox* combo, int index) {
    return ModelText(combo->itemData(index));
}

bool DisplayDataSourceTables(const ProgramContext& context, const DataSourceConnection& connection,
                             const RegistryAccess& registry, QTreeWidget* lstTables, QTreeWidget* lstViews,
                             QTreeWidget* lstSPs, const std::string& TableImageName, int Tab,
                             std::set<std::string>* InvalidNamesTold) {
    // Each model's Width is taken in twips from its widget's pixel width. The widgets are then
    // hidden while the catalogue is read. All three are rebuilt and shown as their models say,
    // whatever the result is.
    const std::array<QTreeWidget*, 3> widgets{lstTables, lstViews, lstSPs};
    std::array<ObjectList, 3> lists;
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        lists[i].Width = PixelsToTwips(widgets[i]->width());
        widgets[i]->setVisible(false);
    }
    const bool result = DisplayDataSourceTables(context, connection, registry, lists[0], lists[1], lists[2],
                                                TableImageName, Tab, InvalidNamesTold);
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        ShowObjectList(lists[i], widgets[i]);
    }
    return result;
}

// Same pattern as the list overload: hide the combo, fill the model, rebuild the combo from it,
// then pass on the result.
bool DisplayDataSourceTablesInComboBox(const ProgramContext& context, const DataSourceConnection& connection,
                                       QComboBox* ImageComboControl, const std::string& ImageName) {
    ImageComboList combo;
    ImageComboControl->setVisible(false);
    const bool result = DisplayDataSourceTablesInComboBox(context, connection, combo, ImageName);
    ShowImageCombo(combo, ImageComboControl);
    return result;
}
