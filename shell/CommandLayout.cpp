/*
 * Describes the main window's menu bar, toolbar and popup bands as one static table and builds
 * them on a CommandBar. BuildCommandLayout walks the table twice: first it adds every band, so
 * each band exists before any tool is created, including a title tool that names a popup band
 * listed further down; then it creates each band's tools in table order, inserting them at
 * consecutive positions and setting their group flags. Shared ToolLayout constants give a tool the
 * same name and caption in every band that lists it.
 */
#include "CommandLayout.h"

#include "CommandBar.h"
#include "DesignIcons.h"

#include <QAction>
#include <QToolBar>
#include <string>
#include <vector>

namespace {

using Kind = CommandBar::BandKind;

// One tool of a band: its command name, its caption with its & access key, whether it begins a
// group, and for a title tool the band it opens.
struct ToolLayout {
    const char* Name;
    const char* Caption;
    bool BeginGroup = false;
    const char* OpensBand = nullptr; // a title tool opens this popup band
};

// A band: the name that title tools and the tool calls refer to, its kind, its caption and its
// tools in display order.
struct BandLayout {
    const char* Name;
    Kind BandKind;
    const char* Caption;
    std::vector<ToolLayout> Tools;
};

// The captions every band shares for a tool of that name.
constexpr ToolLayout ViewDataSourceTables{"ViewDataSourceTables", "&DataSource Tables Pane"};
constexpr ToolLayout ViewPreviewPane{"ViewPreviewPane", "&Preview Pane"};
constexpr ToolLayout ViewNavigator{"ViewNavigator", "&Quick Navigator"};
constexpr ToolLayout ProjectProperties{"ProjectProperties", "&Project Properties..."};
constexpr ToolLayout ProjectRename{"ProjectRename", "&Rename Project"};
constexpr ToolLayout EditClass{"EditClass", "Class &Properties..."};
constexpr ToolLayout DeleteClass{"DeleteClass", "&Delete Class..."};
constexpr ToolLayout NewClass{"NewClass", "New &Class/Collection..."};
constexpr ToolLayout Generate{"Generate", "&Generate ActiveX COM Object..."};
constexpr ToolLayout OpenDatasource{"OpenDatasource", "&New DataSource..."};
constexpr ToolLayout EditDataSource{"EditDataSource", "&Edit DataSource..."};
// The constant itself carries BeginGroup, so ExpandTree begins a group in every band that lists
// it.
constexpr ToolLayout ExpandTree{"ExpandTree", "E&xpand Entire Tree", true};
constexpr ToolLayout Colapse{"Colapse", "C&ollapse Entire Tree"};

// Takes the shared tool by value and sets BeginGroup on the copy, so one band can start a group at
// it without touching the others; e.g. ProjectProperties begins a group on the Standard toolbar
// and in popProject but not in ctxProject.
ToolLayout Grouped(ToolLayout tool) {
    tool.BeginGroup = true;
    return tool;
}

// Built once, on the first call, as a function-local static; both passes of BuildCommandLayout
// walk this same vector, so bands and tools keep this order.
const std::vector<BandLayout>& Layout() {
    static const std::vector<BandLayout> layout{
        {"MainMenu",
         Kind::MenuBar,
         "",
         {{"mnuFile", "&File", false, "popFile"},
          {"mnuEdit", "&Edit", false, "popEdit"},
          {"mnuView", "&View", false, "popView"},
          {"mnuProject", "&Project", false, "popProject"},
          {"Tools", "&Tools", false, "popTools"},
          {"mnuHelp", "&Help", false, "popHelp"}}},
        {"Standard",
         Kind::ToolBar,
         "Standard",
         {{"New", "&New Project"},
          {"Open", "&Open Project..."},
          {"Save", "&Save"},
          Grouped(ViewDataSourceTables),
          ViewPreviewPane,
          ViewNavigator,
          ExpandTree,
          Colapse,
          Grouped(ProjectProperties),
          EditClass,
          NewClass,
          Grouped(Generate)}},
        {"popFile",
         Kind::Popup,
         "",
         {{"New", "&New Project"},
          {"Open", "&Open Project..."},
          {"Save", "&Save"},
          {"SaveAs", "Save &As..."},
          {"Startup", "S&tartup Dialog...", true},
          {"MRU", "Recently Used Files...", true},
          {"Exit", "E&xit", true}}},
        {"popEdit", Kind::Popup, "", {ProjectRename, EditClass, DeleteClass}},
        {"popView",
         Kind::Popup,
         "",
         {ViewDataSourceTables, ViewPreviewPane, ViewNavigator, ExpandTree, Colapse}},
        {"popProject",
         Kind::Popup,
         "",
         {OpenDatasource, EditDataSource, Grouped(ProjectProperties), Grouped(NewClass), Grouped(Generate)}},
        {"popTools", Kind::Popup, "", {{"Options", "&Options..."}}},
        {"Corvellan", Kind::Popup, "", {{"HomePage", "Corvellan &Home Page..."}}},
        {"popHelp",
         Kind::Popup,
         "",
         {{"HelpContents", "&Contents..."},
          {"Corvellan", "&Corvellan on the Web", true, "Corvellan"},
          {"CheckForUpgrades", "Check for &Upgrades..."},
          {"ReportABug", "&Report a Bug..."},
          {"About", "&About...", true}}},
        {"ctxProject",
         Kind::Popup,
         "",
         {ProjectProperties, ProjectRename, Grouped(Generate), Grouped(OpenDatasource), EditDataSource,
          ExpandTree, Colapse}},
        {"ctxClass", Kind::Popup, "Class", {NewClass, EditClass, DeleteClass, ExpandTree, Colapse}},
        {"ctxClassRoot", Kind::Popup, "Class Root", {NewClass, ExpandTree, Colapse}},
        {"ctxPreview", Kind::Popup, "", {{"Zoom", "&Zoom..."}}},
        {"popData", Kind::Popup, "Datasource", {{"RefreshTables", "&Refresh Tables"}}},
    };
    return layout;
}

// A tool with OpensBand becomes a title tool that opens that band and never gets a picture; any
// other tool is a plain tool that gets its DesignIcon picture only on a ToolBar band and only when
// pictures are wanted, so the same name in a popup stays without one.
QAction* MakeTool(CommandBar& bar, const BandLayout& band, const ToolLayout& tool, bool withPictures) {
    if (tool.OpensBand != nullptr) {
        return bar.CreateTitleTool(tool.Name, tool.Caption, tool.OpensBand);
    }
    QAction* action = bar.CreateTool(tool.Name, tool.Caption);
    if (withPictures && band.BandKind == Kind::ToolBar) {
        action->setIcon(DesignIcon(tool.Name));
    }
    return action;
}

} // namespace

void BuildCommandLayout(CommandBar& bar, bool withPictures) {
    for (const BandLayout& band : Layout()) {
        bar.AddBand(band.Name, band.BandKind, band.Caption);
    }
    for (const BandLayout& band : Layout()) {
        // Positions restart at 0 for each band, so each band's tools appear in table order.
        int position = 0;
        for (const ToolLayout& tool : band.Tools) {
            QAction* action = MakeTool(bar, band, tool, withPictures);
            bar.InsertTool(band.Name, action, position++);
            // Set for every tool, false included, and by band name, so a tool shared by several
            // bands can begin a group in one and not in another.
            bar.SetBeginGroup(band.Name, action, tool.BeginGroup);
        }
    }
    // Toolbar buttons show only their pictures, not their captions.
    bar.ToolBar()->setToolButtonStyle(Qt::ToolButtonIconOnly);
}
