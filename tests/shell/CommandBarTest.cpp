/*
 * Tests the command bar that BuildCommandLayout fills: each band's tools, in order, with their
 * captions and group breaks, and how lookups, enabling, visibility, check marks, insertion and
 * removal behave. Each test gets a freshly laid-out bar from the fixture, and every Click the bar
 * emits is recorded by tool name in clicks. Tests trigger actions directly and then compare what
 * was recorded. BandLines turns a band into one readable string per tool, so a whole band can be
 * checked with a single matcher and a failure shows the exact line that differs.
 */
#include "CommandBar.h"
#include "CommandLayout.h"
#include "VbError.h"

#include <QAction>
#include <QMenu>
#include <QWidget>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAreArray;

struct CommandBarTest : ::testing::Test {
    // The bar is laid out before the Click connection is made. The lambda captures this, so
    // recorded names go to this fixture's clicks and every test starts with an empty list.
    CommandBarTest() {
        BuildCommandLayout(bar);
        QObject::connect(&bar, &CommandBar::Click,
                         [this](QAction* tool) { clicks.push_back(CommandBar::Name(tool)); });
    }
    // Declared before bar so it is constructed first and destroyed last, because bar is built with
    // its address as parent.
    QWidget owner;
    CommandBar bar{&owner};
    // Names of the tools whose Click fired, in firing order.
    std::vector<std::string> clicks;
};

// "band position tool caption", a blank line's "|" marking a group's start.
std::vector<std::string> BandLines(const CommandBar& bar, const std::string& band) {
    std::vector<std::string> lines;
    // Counts from 0 in the order Tools returns, which the expectations treat as the display order;
    // separators take no position.
    int position = 0;
    for (const QAction* tool : bar.Tools(band)) {
        // For example, Save in Standard gives `Standard 2 Save "&Save"`, and a tool that starts a
        // group gets " |" appended, so group breaks are compared together with names and captions.
        lines.push_back(band + " " + std::to_string(position++) + " " + CommandBar::Name(tool) + " \"" +
                        tool->text().toStdString() + "\"" + (bar.BeginsGroup(tool) ? " |" : ""));
    }
    return lines;
}

TEST_F(CommandBarTest, LayoutHasEveryBandAndToolInOrderWithItsCaption) {
    // One entry per band. The same tool name may appear in several bands (New, Generate,
    // ExpandTree), and each band lists it with its own position and group mark.
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected{
        {"MainMenu",
         {"MainMenu 0 mnuFile \"&File\"", "MainMenu 1 mnuEdit \"&Edit\"", "MainMenu 2 mnuView \"&View\"",
          "MainMenu 3 mnuProject \"&Project\"", "MainMenu 4 Tools \"&Tools\"",
          "MainMenu 5 mnuHelp \"&Help\""}},
        {"Standard",
         {"Standard 0 New \"&New Project\"", "Standard 1 Open \"&Open Project...\"",
          "Standard 2 Save \"&Save\"", "Standard 3 ViewDataSourceTables \"&DataSource Tables Pane\" |",
          "Standard 4 ViewPreviewPane \"&Preview Pane\"", "Standard 5 ViewNavigator \"&Quick Navigator\"",
          "Standard 6 ExpandTree \"E&xpand Entire Tree\" |", "Standard 7 Colapse \"C&ollapse Entire Tree\"",
          "Standard 8 ProjectProperties \"&Project Properties...\" |",
          "Standard 9 EditClass \"Class &Properties...\"",
          "Standard 10 NewClass \"New &Class/Collection...\"",
          "Standard 11 Generate \"&Generate ActiveX COM Object...\" |"}},
        {"popFile",
         {"popFile 0 New \"&New Project\"", "popFile 1 Open \"&Open Project...\"", "popFile 2 Save \"&Save\"",
          "popFile 3 SaveAs \"Save &As...\"", "popFile 4 Startup \"S&tartup Dialog...\" |",
          "popFile 5 MRU \"Recently Used Files...\" |", "popFile 6 Exit \"E&xit\" |"}},
        {"popEdit",
         {"popEdit 0 ProjectRename \"&Rename Project\"", "popEdit 1 EditClass \"Class &Properties...\"",
          "popEdit 2 DeleteClass \"&Delete Class...\""}},
        {"popView",
         {"popView 0 ViewDataSourceTables \"&DataSource Tables Pane\"",
          "popView 1 ViewPreviewPane \"&Preview Pane\"", "popView 2 ViewNavigator \"&Quick Navigator\"",
          "popView 3 ExpandTree \"E&xpand Entire Tree\" |", "popView 4 Colapse \"C&ollapse Entire Tree\""}},
        {"popProject",
         {"popProject 0 OpenDatasource \"&New DataSource...\"",
          "popProject 1 EditDataSource \"&Edit DataSource...\"",
          "popProject 2 ProjectProperties \"&Project Properties...\" |",
          "popProject 3 NewClass \"New &Class/Collection...\" |",
          "popProject 4 Generate \"&Generate ActiveX COM Object...\" |"}},
        {"popTools", {"popTools 0 Options \"&Options...\""}},
        {"popHelp",
         {"popHelp 0 HelpContents \"&Contents...\"", "popHelp 1 Corvellan \"&Corvellan on the Web\" |",
          "popHelp 2 CheckForUpgrades \"Check for &Upgrades...\"",
          "popHelp 3 ReportABug \"&Report a Bug...\"", "popHelp 4 About \"&About...\" |"}},
        {"Corvellan", {"Corvellan 0 HomePage \"Corvellan &Home Page...\""}},
        {"ctxProject",
         {"ctxProject 0 ProjectProperties \"&Project Properties...\"",
          "ctxProject 1 ProjectRename \"&Rename Project\"",
          "ctxProject 2 Generate \"&Generate ActiveX COM Object...\" |",
          "ctxProject 3 OpenDatasource \"&New DataSource...\" |",
          "ctxProject 4 EditDataSource \"&Edit DataSource...\"",
          "ctxProject 5 ExpandTree \"E&xpand Entire Tree\" |",
          "ctxProject 6 Colapse \"C&ollapse Entire Tree\""}},
        {"ctxClass",
         {"ctxClass 0 NewClass \"New &Class/Collection...\"", "ctxClass 1 EditClass \"Class &Properties...\"",
          "ctxClass 2 DeleteClass \"&Delete Class...\"", "ctxClass 3 ExpandTree \"E&xpand Entire Tree\" |",
          "ctxClass 4 Colapse \"C&ollapse Entire Tree\""}},
        {"ctxClassRoot",
         {"ctxClassRoot 0 NewClass \"New &Class/Collection...\"",
          "ctxClassRoot 1 ExpandTree \"E&xpand Entire Tree\" |",
          "ctxClassRoot 2 Colapse \"C&ollapse Entire Tree\""}},
        {"ctxPreview", {"ctxPreview 0 Zoom \"&Zoom...\""}},
        {"popData", {"popData 0 RefreshTables \"&Refresh Tables\""}},
    };
    for (const auto& [band, lines] : expected) {
        // Each band is compared as a whole, so an extra, missing or reordered tool fails, and the
        // band name is streamed into the message.
        EXPECT_THAT(BandLines(bar, band), ElementsAreArray(lines)) << band;
    }
    // A title tool opens its band.
    EXPECT_EQ(bar.Tool("MainMenu", "mnuProject")->menu(), bar.Popup("popProject"));
    // Title tools inside a popup band work the same way: this popHelp tool opens a nested band,
    // which is the same object that Popup returns.
    EXPECT_EQ(bar.Tool("popHelp", "Corvellan")->menu(), bar.Popup("Corvellan"));
    // A popup's title can differ from its band name; for example, ctxClassRoot shows "Class Root"
    // and popData shows "Datasource".
    EXPECT_EQ(bar.Popup("ctxClass")->title().toStdString(), "Class");
    EXPECT_EQ(bar.Popup("ctxClassRoot")->title().toStdString(), "Class Root");
    EXPECT_EQ(bar.Popup("popData")->title().toStdString(), "Datasource");
}

// Without a display the same tools are laid out, only without pictures.
TEST_F(CommandBarTest, ALayoutWithoutPicturesHasTheSameToolsAndNoIcons) {
    // A separate owner and bar, so the pictureless layout does not disturb the fixture's bar.
    QWidget otherOwner;
    CommandBar plain{&otherOwner};
    BuildCommandLayout(plain, false);
    // Only these four bands are compared. Each const char* is copied into a std::string so it can
    // be joined in BandLines.
    for (const std::string band : {"MainMenu", "Standard", "popFile", "ctxProject"}) {
        EXPECT_EQ(BandLines(plain, band), BandLines(bar, band)) << band;
    }
    // Shows that the comparison means something: the pictured layout does give Save an icon, so
    // null icons in plain come from the false flag.
    EXPECT_FALSE(bar.Tool("Standard", "Save")->icon().isNull());
    for (const QAction* tool : plain.Tools("Standard")) {
        EXPECT_TRUE(tool->icon().isNull()) << CommandBar::Name(tool);
    }
}

TEST_F(CommandBarTest, AnUnknownBandOrToolRaises) {
    // Lookups are exact and case sensitive. "popfile" and "new" differ from real names only in
    // case, Generate exists but not in popFile, and MRU1 is not MRU. Each of these raises VbError
    // instead of returning null.
    EXPECT_THROW(bar.Band("popNothing"), VbError);
    EXPECT_THROW(bar.Tool("popFile", "Generate"), VbError);
    EXPECT_THROW(bar.Tool("popfile", "New"), VbError);
    EXPECT_THROW(bar.SetEnabled("popFile", "new", false), VbError);
    EXPECT_THROW(bar.RemoveTool("popFile", "MRU1"), VbError);
}

TEST_F(CommandBarTest, AHiddenOrDisabledToolCannotBeChosen) {
    // Three ways a tool can be blocked: Save is disabled, Open is hidden, and Exit is hidden and
    // then enabled again. None of them reaches clicks, so enabling alone does not make a hidden
    // tool choosable.
    bar.SetEnabled("popFile", "Save", false);
    bar.Tool("popFile", "Save")->trigger();
    bar.SetVisible("popFile", "Open", false);
    bar.Tool("popFile", "Open")->trigger();
    bar.SetVisible("popFile", "Exit", false);
    bar.SetEnabled("popFile", "Exit", true);
    bar.Tool("popFile", "Exit")->trigger();
    EXPECT_TRUE(clicks.empty());
    // An ordinary tool still fires, which shows that clicks records triggers at all.
    bar.Tool("popFile", "New")->trigger();
    EXPECT_THAT(clicks, ElementsAreArray({"New"}));
}

TEST_F(CommandBarTest, AClickLeavesTheCheckMark) {
    // The mark is set through SetChecked, and the trigger does not toggle it. Both clicks are
    // still reported.
    bar.SetChecked("popView", "ViewNavigator", true);
    bar.Tool("popView", "ViewNavigator")->trigger();
    EXPECT_TRUE(bar.Tool("popView", "ViewNavigator")->isChecked());
    bar.SetChecked("popView", "ViewNavigator", false);
    bar.Tool("popView", "ViewNavigator")->trigger();
    EXPECT_FALSE(bar.Tool("popView", "ViewNavigator")->isChecked());
    EXPECT_THAT(clicks, ElementsAreArray({"ViewNavigator", "ViewNavigator"}));
    // Marks belong to the one tool.
    EXPECT_FALSE(bar.Tool("Standard", "ViewNavigator")->isChecked());
}

TEST_F(CommandBarTest, EnabledFollowsAcrossBandsVisibleStaysWithTheTool) {
    // Enabling is shared by name: disabling Generate in one band disables it in every band that
    // holds it. Re-enabling it from ctxProject turns it back on in Standard too.
    bar.SetEnabled("popProject", "Generate", false);
    for (const char* band : {"popProject", "Standard", "ctxProject"}) {
        EXPECT_FALSE(bar.Tool(band, "Generate")->isEnabled()) << band;
    }
    bar.SetEnabled("ctxProject", "Generate", true);
    EXPECT_TRUE(bar.Tool("Standard", "Generate")->isEnabled());
    // Visibility is not shared: hiding NewClass in popProject leaves the ctxClass and Standard
    // copies shown.
    bar.SetVisible("popProject", "NewClass", false);
    EXPECT_FALSE(bar.Tool("popProject", "NewClass")->isVisible());
    EXPECT_TRUE(bar.Tool("ctxClass", "NewClass")->isVisible());
    EXPECT_TRUE(bar.Tool("Standard", "NewClass")->isVisible());
}

TEST_F(CommandBarTest, ToolsAreInsertedAtAPositionTaggedAndRemoved) {
    // CreateTool makes a tool that is not yet on any band; it goes onto a band only through
    // InsertTool.
    QAction* first = bar.CreateTool("MRU5", "&1 Orders");
    // The tag is a free string stored on the tool and read back by Tag.
    CommandBar::SetTag(first, "/home/ann/Orders.jov");
    // Positions count tools only. popFile's tool 5 was MRU, so MRU5 goes just before it, and MRU6
    // at 6 then lands between MRU5 and MRU.
    bar.InsertTool("popFile", first, 5);
    bar.SetBeginGroup("popFile", first, true);
    QAction* second = bar.CreateTool("MRU6", "&2 Stock");
    bar.InsertTool("popFile", second, 6);
    std::vector<std::string> names;
    for (const QAction* tool : bar.Tools("popFile")) {
        names.push_back(CommandBar::Name(tool));
    }
    EXPECT_THAT(
        names, ElementsAreArray({"New", "Open", "Save", "SaveAs", "Startup", "MRU5", "MRU6", "MRU", "Exit"}));
    EXPECT_EQ(CommandBar::Tag(bar.Tool("popFile", "MRU5")), "/home/ann/Orders.jov");
    first->trigger();
    EXPECT_THAT(clicks, ElementsAreArray({"MRU5"}));
    bar.RemoveTool("popFile", "MRU5");
    bar.RemoveTool("popFile", "MRU6");
    // Back to popFile's seven built-in tools.
    EXPECT_EQ(bar.Tools("popFile").size(), 7u);
    // One separator each before Startup, MRU and Exit: none left behind.
    EXPECT_EQ(bar.Band("popFile")->actions().size(), 10);
}

} // namespace
