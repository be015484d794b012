/*
 * Fills the data-source pane's table, view and procedure lists, and the lookup-table combo, from
 * the connection's catalogue. DisplayDataSourceTables first hides and clears all three lists. With
 * no connection string it puts a placeholder in each. Otherwise AddTables and AddProcedures fill
 * the lists, and a warning box shows when a name with invalid characters has not been told before.
 * Last, only the list of the requested tab is shown. The combo fill reads the catalogue itself and
 * filters each table by its name.
 */
#include "DataSourceLists.h"

#include "Globals.h"
#include "SchemaText.h"
#include "SettingsLayout.h"
#include "TableNames.h"

#include <array>
#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace {

constexpr OleColor Black = 0;
// OLE colours hold blue, green and red from the high byte down, so a value in the low byte alone
// is pure red.
constexpr OleColor Red = 0x0000FF;
// Example: a list 3000 twips wide gets a column 2730 twips wide.
constexpr double ColumnMargin = 270; // twips between the column and the list's edge

using Lists = std::array<std::reference_wrapper<ObjectList>, 3>;

void SetVisible(const Lists& lists, bool visible) {
    for (ObjectList& list : lists) {
        list.Visible = visible;
    }
}

// Every list, the views list included, ends up visible with its single placeholder, undoing the
// hiding done before the connection check.
void ShowPlaceholders(const Lists& lists) {
    for (ObjectList& list : lists) {
        list.Clear();
        list.Add(NoDataSourceKey, NoDataSourceText);
    }
    SetVisible(lists, true);
}

bool ShowsSystemTables(const RegistryAccess& registry) {
    return SettingsLayout::ReadFlag(registry, SettingsLayout::Options::ShowSystemTables);
}

// The tables the list shows, in catalogue order.
std::vector<db::CatalogTable> ListedTables(const DataSourceConnection& connection, bool systemTables) {
    std::vector<db::CatalogTable> listed;
    for (db::CatalogTable& table : connection.Connection().Catalogue().Tables()) {
        // Only these two catalogue types pass, so views and any other type never reach the tables
        // list.
        if (table.Type == "TABLE" || (systemTables && table.Type == "SYSTEM TABLE")) {
            listed.push_back(std::move(table));
        }
    }
    return listed;
}

// The listed names that more than one table has ("sales.invoice" for
// sales.invoice and a "sales.invoice" of the default schema).
std::set<std::string> SharedNames(const std::vector<db::CatalogTable>& tables) {
    std::set<std::string> seen;
    std::set<std::string> shared;
    for (const db::CatalogTable& table : tables) {
        const std::string name = ListedName(table.Schema, table.Name);
        // The insert fails from the second table of a name on, and the set keeps a name seen three
        // times only once.
        if (!seen.insert(name).second) {
            shared.insert(name);
        }
    }
    return shared;
}

// A table shows its listed name, unless another table has that name too and
// the name reads as the other: then the table shows its name as SQL spells it.
// A name that lost characters keeps its "?", which quotes would not help.
std::string ShownName(const db::CatalogTable& table, const std::set<std::string>& shared) {
    const std::string name = ListedName(table.Schema, table.Name);
    const bool spelledOut =
        shared.contains(name) && !LosesCharacters(table) && !ListedNameReadsAsTable(table);
    return spelledOut ? TableInSql(table.Schema, table.Name) : name;
}

// Adds the listed tables, each under a key of its own (names that lost
// characters may show alike); answers the names with invalid characters.
std::vector<std::string> AddTables(const DataSourceConnection& connection, ObjectList& tables,
                                   const std::string& imageName, bool systemTables) {
    const std::vector<db::CatalogTable> listed = ListedTables(connection, systemTables);
    const std::set<std::string> shared = SharedNames(listed);
    std::set<std::string> keys;
    std::vector<std::string> invalidNames;
    for (const db::CatalogTable& table : listed) {
        const std::string name = ListedName(table.Schema, table.Name);
        const std::string shown = ShownName(table, shared);
        // The 1-based position the item will take, and the keys used so far, go to UniqueKey,
        // which records the key it picks in keys.
        ListItem& item = tables.Add(UniqueKey(shown, tables.Items().size() + 1, keys), shown, imageName);
        // Tag keeps the listed name even when the text is spelled out, and the catalogue schema
        // and name are stored raw beside it.
        item.Tag = name;
        item.CatalogueSchema = table.Schema;
        item.CatalogueName = table.Name;
        const bool invalid = HasInvalidCharacters(table);
        item.ForeColor = invalid ? Red : Black;
        item.Bold = invalid;
        item.NameLost = LosesCharacters(table);
        if (invalid) {
            // These listed names decide, in AnyNotTold, whether the warning box shows.
            invalidNames.push_back(name);
        }
    }
    return invalidNames;
}

// Whether a name is not told yet; the told names take them all.
bool AnyNotTold(const std::vector<std::string>& names, std::set<std::string>* told) {
    // Without a set, every fill that finds an invalid name shows the box again.
    if (told == nullptr) {
        return !names.empty();
    }
    bool untold = false;
    for (const std::string& name : names) {
        // The insert comes first so that every name is recorded. With the operands swapped, the ||
        // would stop inserting after the first untold name.
        untold = told->insert(name).second || untold;
    }
    return untold;
}

// Overloaded functions share a name: it is listed once.
void AddProcedures(const DataSourceConnection& connection, ObjectList& procedures) {
    std::set<std::string> listed;
    for (const db::CatalogProcedure& procedure : connection.Connection().Catalogue().Procedures()) {
        const std::string name = ListedName(procedure.Schema, procedure.Name);
        // The first procedure of a listed name wins, and later overloads are skipped; key and text
        // are both the listed name.
        if (listed.insert(name).second) {
            procedures.Add(name, name, "SP");
        }
    }
}

void WarnOfInvalidNames(const ProgramContext& context) {
    context.MessageBox(
        {.Text =
             "Warning: One or more tables have characters in the name that are invalid. They have been "
             "highlighted in red.\r\nYou might experience problems with the compiled source code, if you do, "
             "rename the table, and edit the old table in your project.",
         .Title = "Invalid Characters Detected",
         .Icon = MsgIcon::Exclamation});
}

void ShowListOfTab(const Lists& lists, int tab) {
    // An out-of-range tab leaves all three lists hidden, as the fill left them.
    if (tab < 0 || tab >= static_cast<int>(lists.size())) {
        return;
    }
    for (int i = 0; i < static_cast<int>(lists.size()); ++i) {
        lists[i].get().Visible = i == tab;
    }
}

} // namespace

bool DisplayDataSourceTables(const ProgramContext& context, const DataSourceConnection& connection,
                             const RegistryAccess& registry, ObjectList& TableListViewControl,
                             ObjectList& ViewListViewControl, ObjectList& SPListViewControl,
                             const std::string& TableImageName, int Tab,
                             std::set<std::string>* InvalidNamesTold) {
    // The order is the tab order: 0 tables, 1 views, 2 procedures, which matches headers and Tab.
    const Lists lists{TableListViewControl, ViewListViewControl, SPListViewControl};
    const std::array<const char*, 3> headers{"Table Name", "View Name", "Stored Procedure Name"};
    context.UI().SetMousePointer(MousePointer::Hourglass);
    for (std::size_t i = 0; i < lists.size(); ++i) {
        ObjectList& list = lists[i];
        list.Visible = false;
        list.Clear();
        list.ColumnHeader = headers[i];
        list.ColumnWidth = list.Width - ColumnMargin;
    }
    if (connection.ConnectionString().empty()) {
        ShowPlaceholders(lists);
        context.UI().SetMousePointer(MousePointer::Default);
        return false;
    }
    try {
        const std::vector<std::string> invalidNames =
            AddTables(connection, TableListViewControl, TableImageName, ShowsSystemTables(registry));
        AddProcedures(connection, SPListViewControl);
        // Both fills are complete before the box can show, so the user sees the red rows while
        // reading it.
        if (AnyNotTold(invalidNames, InvalidNamesTold)) {
            WarnOfInvalidNames(context);
        }
    } catch (...) {
        // After an error all three lists show, with the items added so far, not only the tab's
        // list.
        SetVisible(lists, true);
        context.UI().SetMousePointer(MousePointer::Default);
        Globals::ShowError(context, "CodeGeneration", "DisplayDataSourceTables", Severity::Warning);
        return false;
    }
    ShowListOfTab(lists, Tab);
    context.UI().SetMousePointer(MousePointer::Default);
    return true;
}

bool DisplayDataSourceTablesInComboBox(const ProgramContext& context, const DataSourceConnection& connection,
                                       ImageComboList& ImageComboControl, const std::string& ImageName) {
    context.UI().SetMousePointer(MousePointer::Hourglass);
    ImageComboControl.Visible = false;
    ImageComboControl.Clear();
    try {
        for (const db::CatalogTable& table : connection.Connection().Catalogue().Tables()) {
            const std::string name = ListedName(table.Schema, table.Name);
            // There is no Type check here, unlike ListedTables, so every catalogue object of an
            // accepted name is offered. The schema and the name must both survive as model text.
            if (IsOfferedAsLookupTable(ModelText(table.Name)) &&
                !HasInvalidCharacters(ModelText(table.Schema)) && !LosesCharacters(table)) {
                ImageComboControl.Add(name, name, ImageName);
            }
        }
    } catch (...) {
        Globals::ShowError(context, "ActiveAmbrel", "DisplayDataSourceTablesInComboBox", Severity::Warning);
        return false;
    }
    ImageComboControl.Visible = true;
    context.UI().SetMousePointer(MousePointer::Default);
    return true;
}
