#pragma once

#include "DataSourceConnection.h"
#include "ObjectList.h"
#include "ProgramContext.h"
#include "RegistryAccess.h"

#include <set>
#include <string>

// The data-source pane's three lists and the lookup-table combo, filled from
// the program's connection. Both show the hourglass while they work and keep
// their lists hidden until they are complete; errors end in the error report
// ("CodeGeneration" and "ActiveAmbrel" as the reports have always named
// them), keeping the items added so far.

// The key and text of the one item each list holds while no data source is
// defined; that item cannot be dragged.
inline constexpr char NoDataSourceKey[] = "NONE";
inline constexpr char NoDataSourceText[] = "<no datasource defined>";

// Fills the tables, views and procedures lists: the catalogue's tables (and
// system tables when the Options value ShowSystemTables is "1", read at each
// fill), names with invalid characters red and bold with one box about them,
// and the procedures; views are never listed. Tab, the pane's page (0
// tables, 1 views, 2 procedures), says which list is shown at the end.
// TableImageName is the tables' icon, none when empty; procedures always
// have "SP". True once the procedures are listed; false without a
// connection string or after an error. A caller that fills the lists again
// and again from one data source passes the invalid names told so far: the
// box then shows only for a name not among them, and the fill adds its own.
bool DisplayDataSourceTables(const ProgramContext& context, const DataSourceConnection& connection,
                             const RegistryAccess& registry, ObjectList& TableListViewControl,
                             ObjectList& ViewListViewControl, ObjectList& SPListViewControl,
                             const std::string& TableImageName, int Tab,
                             std::set<std::string>* InvalidNamesTold = nullptr);

// Fills the lookup-table combo with every catalogue table and view that
// IsOfferedAsLookupTable accepts and whose name model text holds whole, with
// the image ImageName (none when empty).
// True after a complete fill; after an error false, with the combo hidden.
bool DisplayDataSourceTablesInComboBox(const ProgramContext& context, const DataSourceConnection& connection,
                                       ImageComboList& ImageComboControl, const std::string& ImageName);
