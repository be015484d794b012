#pragma once

class QTreeWidget;
class QTreeWidgetItem;

// The selected item of a table list when it names a table; null for none
// and for the "<no datasource defined>" item.
QTreeWidgetItem* SelectedTable(const QTreeWidget* list);
