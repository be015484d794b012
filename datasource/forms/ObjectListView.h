#pragma once

#include "DataSourceLists.h"
#include "ObjectList.h"
#include "db/Connection.h"

#include <Qt>
#include <set>
#include <string>

class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;

// The data-source lists on Qt widgets: a one-column QTreeWidget for each list
// view and a QComboBox for the image combo. An item keeps its key and tag in
// data roles of its column.
namespace ObjectListRoles {
inline constexpr int Key = Qt::UserRole;
inline constexpr int Tag = Qt::UserRole + 1;
inline constexpr int NameLost = Qt::UserRole + 2;
inline constexpr int CatalogueSchema = Qt::UserRole + 3;
inline constexpr int CatalogueName = Qt::UserRole + 4;
} // namespace ObjectListRoles

// The list view settings the data-source lists take where Qt has them:
// report view without item editing or column moving, white, the design's
// "Tahoma", no tick boxes, the selection hidden while the list has no focus,
// no sorting (the catalogue's order stays), no tool tip, the default pointer.
void ConfigureObjectList(QTreeWidget* list);

// Shows a filled list: hidden while it is rebuilt, then visible as the model
// says.
void ShowObjectList(const ObjectList& model, QTreeWidget* list);
void ShowImageCombo(const ImageComboList& model, QComboBox* combo);

// An item's key and tag, as model text.
std::string ItemKey(const QTreeWidgetItem* item);
std::string ItemTag(const QTreeWidgetItem* item);
// Whether the item's name lost characters that model text lacks (ListItem::NameLost).
bool ItemNameLost(const QTreeWidgetItem* item);
// The item's table as the catalogue spells it (ListItem::CatalogueSchema and
// CatalogueName, UTF-8); no name for an item without one.
db::ObjectName ItemCatalogueTable(const QTreeWidgetItem* item);
// The key of a combo entry; empty for none.
std::string ComboItemKey(const QComboBox* combo, int index);

// DisplayDataSourceTables on the data-source pane's three list widgets (see
// DataSourceLists.h); each list's column is sized from its width.
bool DisplayDataSourceTables(const ProgramContext& context, const DataSourceConnection& connection,
                             const RegistryAccess& registry, QTreeWidget* lstTables, QTreeWidget* lstViews,
                             QTreeWidget* lstSPs, const std::string& TableImageName, int Tab,
                             std::set<std::string>* InvalidNamesTold = nullptr);

// DisplayDataSourceTablesInComboBox on a combo box.
bool DisplayDataSourceTablesInComboBox(const ProgramContext& context, const DataSourceConnection& connection,
                                       QComboBox* ImageComboControl, const std::string& ImageName);
