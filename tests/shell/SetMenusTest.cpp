/*
 * Tests SetMenus::SetMenus, which sets the visibility or enabled state of command bar tools for a
 * numbered state. Cells lists the tools checked, and States reads them into a string of "1"/"0".
 * Each state case first turns every property on, runs SetMenus and reads the string, then turns
 * every property off, runs it again and reads again. Where the two strings agree the state sets
 * that cell; where they differ the state leaves it alone. The project's connection string and the
 * class count also decide some cells, and are read again at each call.
 */
#include "SetMenus.h"
#include "CommandBar.h"
#include "CommandLayout.h"
#include "JOVClass.h"
#include "JOVClasses.h"
#include "MOXProject.h"
#include "ProgramContext.h"
#include "RecordingUserInterface.h"

#include <QAction>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Enabled picks the property read and set: isEnabled when true, isVisible otherwise.
struct Cell {
    const char* Band;
    const char* Tool;
    bool Enabled; // else visible
};

// The tools the states address, in the order of the expected strings below.
const std::vector<Cell> Cells{
    {"popFile", "Open", true},
    {"popFile", "Save", true},
    {"popFile", "SaveAs", true},
    {"popFile", "New", true},
    {"MainMenu", "mnuFile", true},
    {"MainMenu", "mnuEdit", false},
    {"MainMenu", "mnuView", false},
    {"popEdit", "ProjectRename", false},
    {"popEdit", "EditClass", false},
    {"popEdit", "DeleteClass", false},
    {"popView", "ViewDataSourceTables", true},
    {"popProject", "OpenDatasource", false},
    {"popProject", "EditDataSource", false},
    {"popProject", "NewClass", false},
    {"popProject", "ProjectProperties", true},
    {"popProject", "Generate", true},
    {"popTools", "Options", true},
};

struct SetMenusTest : ::testing::Test {
    SetMenusTest() {
        // The layout must exist first, since every Cell refers to a tool it creates.
        BuildCommandLayout(bar);
        context.Project = std::make_shared<MOXProject>();
        context.Classes = std::make_shared<JOVClasses>(context);
    }
    // "1"/"0" per cell, in Cells' order.
    std::string States() const {
        std::string text;
        for (const Cell& cell : Cells) {
            const QAction* tool = bar.Tool(cell.Band, cell.Tool);
            text += (cell.Enabled ? tool->isEnabled() : tool->isVisible()) ? '1' : '0';
        }
        return text;
    }
    // Every addressed property on, or every one off.
    void SetAll(bool on) {
        for (const Cell& cell : Cells) {
            if (cell.Enabled) {
                bar.SetEnabled(cell.Band, cell.Tool, on);
            } else {
                bar.SetVisible(cell.Band, cell.Tool, on);
            }
        }
    }
    void AddClass() {
        auto added = std::make_shared<JOVClass>(context);
        // ASSERT inside this void helper only returns from the helper, so the calling test goes
        // on.
        added->ClassName = "Order";
        ASSERT_TRUE(context.Classes->AddExisting(added, "Order"));
    }

    QWidget owner;
    CommandBar bar{&owner};
    RecordingUserInterface ui;
    ProgramContext context{ui};
};

struct StateCase {
    // Connection is empty or a DSN, and WithClass adds one class before SetMenus runs.
    int State;
    const char* Connection;
    bool WithClass;
    // After all on, then after all off: untouched cells keep what they had.
    const char* FromOn;
    const char* FromOff;
};

class SetMenusStateTest : public SetMenusTest, public ::testing::WithParamInterface<StateCase> {};

// State 1 reads "11111011111100111" from all-on and "11111010001100101" from all-off. They differ
// only at ProjectRename, EditClass, DeleteClass and Generate, so state 1 leaves those four alone.
// States 0 and 10 differ everywhere, so they touch none of the cells.
TEST_P(SetMenusStateTest, SetsExactlyTheStatesCells) {
    const StateCase& c = GetParam();
    context.Project->SetConnectionString(c.Connection);
    if (c.WithClass) {
        AddClass();
    }
    SetAll(true);
    SetMenus::SetMenus(bar, context, c.State);
    EXPECT_EQ(States(), c.FromOn) << "state " << c.State;
    SetAll(false);
    SetMenus::SetMenus(bar, context, c.State);
    EXPECT_EQ(States(), c.FromOff) << "state " << c.State;
}

// Open Save SaveAs New mnuFile mnuEdit mnuView ProjectRename EditClass
// DeleteClass ViewDataSourceTables OpenDatasource EditDataSource NewClass
// ProjectProperties Generate Options
INSTANTIATE_TEST_SUITE_P(
    States, SetMenusStateTest,
    ::testing::Values(StateCase{0, "", false, "11111111111111111", "00000000000000000"},
                      StateCase{1, "", false, "11111011111100111", "11111010001100101"},
                      StateCase{2, "", false, "11111111001100101", "11111111001100101"},
                      StateCase{2, "DSN=Orders", true, "11111111001010111", "11111111001010111"},
                      StateCase{3, "", false, "11111110111100101", "11111110111100101"},
                      StateCase{4, "DSN=Orders", false, "11111010001010101", "11111010001010101"},
                      StateCase{5, "", true, "11111110111100111", "11111110111100111"},
                      StateCase{6, "", false, "11111010001100101", "11111010001100101"},
                      StateCase{7, "DSN=Orders", true, "11111110111011111", "11111110111011111"},
                      StateCase{8, "", false, "11111010001101101", "11111010001101101"},
                      StateCase{9, "DSN=Orders", true, "00000001111000010", "00000000001000000"},
                      StateCase{10, "", false, "11111111111111111", "00000000000000000"}));

// State 3 shows the edit tools and enables Generate. State 1 then hides only the Edit title and,
// as in its case above, leaves those tools untouched.
TEST_F(SetMenusTest, StateOneAfterThreeHidesTheEditTitleButKeepsItsTools) {
    AddClass();
    SetMenus::SetMenus(bar, context, 3);
    SetMenus::SetMenus(bar, context, 1);
    EXPECT_FALSE(bar.Tool("MainMenu", "mnuEdit")->isVisible());
    EXPECT_TRUE(bar.Tool("popEdit", "EditClass")->isVisible());
    EXPECT_TRUE(bar.Tool("popEdit", "DeleteClass")->isVisible());
    EXPECT_TRUE(bar.Tool("popProject", "Generate")->isEnabled());
}

TEST_F(SetMenusTest, TheConnectionAndTheClassesAreReadAtEachCall) {
    // With no connection and no class, Open Data Source shows and Generate is disabled.
    SetMenus::SetMenus(bar, context, 2);
    EXPECT_TRUE(bar.Tool("popProject", "OpenDatasource")->isVisible());
    EXPECT_FALSE(bar.Tool("popProject", "Generate")->isEnabled());
    context.Project->SetConnectionString("DSN=Orders");
    AddClass();
    SetMenus::SetMenus(bar, context, 2);
    EXPECT_FALSE(bar.Tool("popProject", "OpenDatasource")->isVisible());
    EXPECT_TRUE(bar.Tool("popProject", "EditDataSource")->isVisible());
    EXPECT_TRUE(bar.Tool("popProject", "Generate")->isEnabled());
    // The Standard band's Generate follows the same rule as the Project menu's.
    EXPECT_TRUE(bar.Tool("Standard", "Generate")->isEnabled());
    context.Project->SetConnectionString("");
    // Removing the class and clearing the connection puts state 2 back to its first answer.
    context.Classes->Remove("Order");
    SetMenus::SetMenus(bar, context, 2);
    EXPECT_TRUE(bar.Tool("popProject", "OpenDatasource")->isVisible());
    EXPECT_FALSE(bar.Tool("popProject", "EditDataSource")->isVisible());
    EXPECT_FALSE(bar.Tool("Standard", "Generate")->isEnabled());
}

} // namespace
