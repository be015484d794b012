/*
 * Sets the enabled or visible state of menu and toolbar tools for one of nine program states from
 * a fixed table, then has the command bar lay itself out and repaint. Each row names a band, its
 * tools, the property it drives and a string with one cell per state. Cells are literal or derived
 * from the project's connection string or its class count.
 */
#include "SetMenus.h"

#include "CommandBar.h"
#include "JOVClasses.h"
#include "MOXProject.h"
#include "ProgramContext.h"

#include <array>
#include <initializer_list>
#include <string>

namespace {

enum class Property { Enabled, Visible };

// A cell: '1' on, '0' off, '-' untouched, 'C' by the connection string
// ('1' empty for OpenDatasource, else '1' for EditDataSource), 'G' on when
// the project has classes.
struct Row {
    const char* Band;
    std::initializer_list<const char*> Tools;
    Property What;
    // Exactly nine characters, one per state, indexed by SelectedItem - 1.
    const char* States; // states 1 to 9
};

const std::array<Row, 13>& Table() {
    // Built once on first use and shared by every call.
    static const std::array<Row, 13> table{{
        {"popFile", {"Open", "Save", "SaveAs", "New"}, Property::Enabled, "111111110"},
        {"MainMenu", {"mnuFile"}, Property::Enabled, "111111110"},
        {"MainMenu", {"mnuEdit"}, Property::Visible, "011010100"},
        {"MainMenu", {"mnuView"}, Property::Visible, "111111110"},
        {"popEdit", {"ProjectRename"}, Property::Visible, "-1000000-"},
        {"popEdit", {"EditClass", "DeleteClass"}, Property::Visible, "-0101010-"},
        {"popView", {"ViewDataSourceTables"}, Property::Enabled, "111111111"},
        {"popProject", {"OpenDatasource"}, Property::Visible, "1CCCCCCC0"},
        {"popProject", {"EditDataSource"}, Property::Visible, "0CCCCCCC0"},
        {"popProject", {"NewClass"}, Property::Visible, "000000110"},
        {"popProject", {"ProjectProperties"}, Property::Enabled, "111111110"},
        {"popProject", {"Generate"}, Property::Enabled, "-GGGGGGG-"},
        {"popTools", {"Options"}, Property::Enabled, "111111110"},
    }};
    return table;
}

bool CellValue(char cell, const std::string& tool, const ProgramContext& context) {
    switch (cell) {
    case 'C':
        // Example: with an empty connection string OpenDatasource shows and EditDataSource hides;
        // with one set, the reverse.
        return context.Project->ConnectionString().empty() == (tool == "OpenDatasource");
    case 'G':
        return context.Classes->Count() > 0;
    default:
        return cell == '1';
    }
}

} // namespace

namespace SetMenus {

void SetMenus(CommandBar& actBar, const ProgramContext& context, std::int32_t SelectedItem) {
    // A state outside 1 to 9 changes no tool; only the layout and repaint below still run.
    if (SelectedItem >= 1 && SelectedItem <= 9) {
        for (const Row& row : Table()) {
            // Example: state 3 reads the third character of each row.
            const char cell = row.States[SelectedItem - 1];
            if (cell == '-') {
                continue;
            }
            for (const char* tool : row.Tools) {
                const bool on = CellValue(cell, tool, context);
                if (row.What == Property::Enabled) {
                    actBar.SetEnabled(row.Band, tool, on);
                } else {
                    actBar.SetVisible(row.Band, tool, on);
                }
            }
        }
    }
    // Runs for every state, so the bar reflects tools that changed or were left as they were.
    actBar.RecalcLayout();
    actBar.Refresh();
}

} // namespace SetMenus
