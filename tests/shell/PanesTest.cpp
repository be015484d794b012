/*
 * Tests how the main window lays out its panes in the PaneSplitter, how the View tools show and
 * hide them, and how their widths are stored in the Window section of the settings and read back.
 * The splitter holds widths in twips through PaneWidth and BaseWidth, and tests compare them with
 * widget sizes through TwipsToPixels and PixelsToTwips. The fixture's Load stops the startup
 * timer, so the start dialog cannot appear while pane commands run. Start also lets the layout
 * settle, and Restart unloads the window, which writes its settings, before loading a new one on
 * the same store. Several tests load the Orders sample to check that every tree node's text can be
 * read at a given window size.
 */
#include "Fixtures.h"
#include "MainWindowFixture.h"
#include "PaneSplitter.h"
#include "SettingsLayout.h"
#include "TreeColumnFit.h"
#include "Twips.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

struct PanesTest : MainWindowFixture, ::testing::Test {
    // The window's splitter, which every pane rule below goes through.
    PaneSplitter& S() { return *window->Splitter; }
    bool Has(const char* pane) { return S().FindPane(pane) != nullptr; }
    // The View menu tool of that name, whose checked and enabled states mirror the panes.
    QAction* Tool(const char* name) { return window->PopViewTool(name); }
    // The pane commands yield: the start dialog must not come up in between.
    frmMain& Load(const std::vector<std::string>& arguments = {}) {
        MainWindowFixture::Load(arguments);
        window->tmrStartup->stop();
        return *window;
    }
    // Loads the window and lets its layout settle.
    void Start() {
        Load();
        QApplication::processEvents();
    }
    // The window's width in twips, the unit of the splitter's widths, so a first-start preview can
    // be compared with 0.6 of it.
    double WindowTwips() { return PixelsToTwips(window->width()); }
    // Closes the window and loads a new one on the same settings.
    void Restart() {
        // Unload comes before reset so the layout is written to the settings for the next Load to
        // read. The splash window is deleted here as the base fixture's Load does.
        window->Unload();
        window.reset();
        delete static_cast<QWidget*>(context.SplashWindow);
        Load();
    }
};

// With nothing stored, every pane is present and every tool is checked and enabled. The preview
// gets 0.6 of the window width, the data source its base width and the navigator a height of 390
// twips, and left edges run Main, Datasource, Preview.
TEST_F(PanesTest, FirstStartShowsEveryPaneWithThePreviewAtSixTenths) {
    Load();
    for (const char* pane : {"Title", "Main", "Datasource", "Navigator", "Preview"}) {
        EXPECT_TRUE(Has(pane)) << pane;
    }
    EXPECT_TRUE(window->Panes.pmDatasourceVisible && window->Panes.pmPreviewVisible &&
                window->Panes.pmNavigatorVisible);
    for (const char* tool : {"ViewDataSourceTables", "ViewNavigator", "ViewPreviewPane"}) {
        EXPECT_TRUE(Tool(tool)->isChecked() && Tool(tool)->isEnabled()) << tool;
    }
    // The expectation is narrowed to float, so the width is compared at float precision.
    EXPECT_DOUBLE_EQ(S().PaneWidth("Preview"), static_cast<float>(WindowTwips() * 0.6));
    EXPECT_EQ(S().PaneWidth("Datasource"), S().BaseWidth("Datasource"));
    EXPECT_EQ(S().FindPane("Navigator")->height(), TwipsToPixels(390));
    EXPECT_GT(S().PaneLeft("Preview"), S().PaneLeft("Datasource"));
    EXPECT_GT(S().PaneLeft("Datasource"), S().PaneLeft("Main"));
    for (const QWidget* control :
         std::initializer_list<const QWidget*>{window->treMain, window->tabDatasource, window->lstPreview,
                                               window->fraNavigator, window->fraTitle}) {
        EXPECT_TRUE(control->isVisible()) << control->objectName().toStdString();
    }
    EXPECT_TRUE(ui.Boxes.empty());
}

class HiddenPreviewTest : public PanesTest, public ::testing::WithParamInterface<const char*> {};

// Only "" and "True" show the pane.
TEST_P(HiddenPreviewTest, AnyOtherValueHidesThePreviewAndTheNavigator) {
    settings->SetValue("Window", "DisplayPreview", GetParam());
    Load();
    EXPECT_FALSE(Has("Preview"));
    EXPECT_FALSE(Has("Navigator"));
    EXPECT_TRUE(Has("Datasource"));
    EXPECT_FALSE(window->Panes.pmPreviewVisible || window->Panes.pmNavigatorVisible);
    EXPECT_FALSE(Tool("ViewPreviewPane")->isChecked());
    EXPECT_FALSE(Tool("ViewNavigator")->isChecked());
    EXPECT_FALSE(Tool("ViewNavigator")->isEnabled());
    // Whatever value was stored, it is written back as "False".
    EXPECT_EQ(Setting("Window", "DisplayPreview"), "False");
}

// "False " with a trailing space hides the pane too, so the value is not trimmed before it is
// compared.
INSTANTIATE_TEST_SUITE_P(Values, HiddenPreviewTest, ::testing::Values("False", "0", "False ", "abc"));

TEST_F(PanesTest, AHiddenDataSourcePaneAtStart) {
    settings->SetValue("Window", "DisplayDatasource", "False");
    Load();
    EXPECT_FALSE(Has("Datasource"));
    EXPECT_TRUE(Has("Preview"));
    EXPECT_FALSE(window->Panes.pmDatasourceVisible);
    EXPECT_FALSE(Tool("ViewDataSourceTables")->isChecked());
}

// A pane hidden at the last close shows, when shown again, the lists a
// normal start shows.
TEST_F(PanesTest, ADataSourcePaneHiddenAtStartShowsItsListsWhenShown) {
    Start();
    const auto lists = [this] {
        QStringList shown;
        for (const QTreeWidget* list : {window->lstTables, window->lstViews, window->lstSPs}) {
            shown << list->headerItem()->text(0);
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                shown << list->topLevelItem(i)->text(0);
            }
        }
        return shown;
    };
    const QStringList normal = lists();
    ASSERT_FALSE(normal.contains("1"));
    // Hiding the pane before the restart makes the new window start without it. Showing it
    // afterwards must give the same headers and rows as a normal start.
    window->PaneCommands->ViewDataSourceTables(Tool("ViewDataSourceTables"));
    Restart();
    ASSERT_FALSE(Has("Datasource"));
    window->PaneCommands->ViewDataSourceTables(Tool("ViewDataSourceTables"));
    ASSERT_TRUE(Has("Datasource"));
    EXPECT_EQ(lists(), normal);
}

TEST_F(PanesTest, AMainPaneDraggedNarrowerThanTheLeastSnapsBack) {
    Start();
    S().SetBaseWidth("Main", 0); // a layout whose pane may go that narrow
    S().SetPaneWidth("Main", 150);
    window->PaneCommands->Splitter_PaneResized();
    // 150 twips is below the least width, so the pane is expected to snap back to 200.
    EXPECT_EQ(S().PaneWidth("Main"), 200);
}

TEST_F(PanesTest, InASmallWindowEveryPaneKeepsItsLeastWidth) {
    Start();
    window->showNormal();
    window->resize(400, 300);
    QApplication::processEvents();
    // Even at 400 by 300 pixels, the tree keeps at least 1500 twips and the data source at least
    // its base width.
    EXPECT_GE(window->treMain->width(), TwipsToPixels(1500));
    EXPECT_GE(window->tabDatasource->width(), TwipsToPixels(S().BaseWidth("Datasource")));
}

TEST_F(PanesTest, AtFirstStartTheTablesListShowsItsTextWhole) {
    Start();
    const QTreeWidgetItem* item = window->lstTables->topLevelItem(0);
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->text(0), "<no datasource defined>");
    // needed is the width the first row's text asks for. It has to fit in the column and inside
    // the viewport, measured from the item's left edge.
    const int needed = window->lstTables->sizeHintForIndex(window->lstTables->model()->index(0, 0)).width();
    EXPECT_GE(window->lstTables->columnWidth(0), needed);
    EXPECT_LE(window->lstTables->visualItemRect(item).left() + needed,
              window->lstTables->viewport()->width());
}

struct SnapCase {
    double Dragged;
    double After;
};

class DatasourceSnapTest : public PanesTest, public ::testing::WithParamInterface<SnapCase> {};

// The parameter pairs a dragged width with the width expected after the resize rule, both in
// twips.
TEST_P(DatasourceSnapTest, ANarrowDataSourcePaneSnapsToTwoHundred) {
    Start();
    S().SetBaseWidth("Datasource", 0); // a layout whose pane may go that narrow
    S().SetPaneWidth("Datasource", GetParam().Dragged);
    window->PaneCommands->Splitter_PaneResized();
    EXPECT_EQ(S().PaneWidth("Datasource"), GetParam().After);
    // Any resize that passes through the rule also stores PreviewWidth.
    EXPECT_NE(Setting("Window", "PreviewWidth"), "(missing)");
}

// Widths under 250 snap to 200 and widths of 250 or more stay as dragged. So 249 becomes 200,
// while 250 and 3000 keep their values.
INSTANTIATE_TEST_SUITE_P(Widths, DatasourceSnapTest,
                         ::testing::Values(SnapCase{200, 200}, SnapCase{249, 200}, SnapCase{250, 250},
                                           SnapCase{3000, 3000}));

// The combo is the pane width less 50, but never under 200. 251 gives 201, 250 gives 200, 100 is
// raised to 200 and 5000 gives 4950.
TEST(NavigatorComboWidthTest, TwoHundredAtLeast) {
    EXPECT_EQ(NavigatorComboWidth(250), 200);
    EXPECT_EQ(NavigatorComboWidth(251), 201);
    EXPECT_EQ(NavigatorComboWidth(100), 200);
    EXPECT_EQ(NavigatorComboWidth(5000), 4950);
}

TEST_F(PanesTest, TheComboFollowsTheNavigatorPane) {
    Start();
    // Widening the preview changes the navigator pane above it, and the combo's pixel width must
    // then follow through NavigatorComboWidth.
    S().SetPaneWidth("Preview", 6000);
    window->PaneCommands->Splitter_PaneResized();
    EXPECT_EQ(window->cmbNavigate->width(), TwipsToPixels(NavigatorComboWidth(S().PaneWidth("Navigator"))));
}

TEST_F(PanesTest, TheDataSourcePaneShownBesideThePreviewTakesItsBaseWidth) {
    Load();
    // The pane starts shown, so this first call hides it and stores "False".
    window->PaneCommands->ViewDataSourceTables(Tool("ViewDataSourceTables"));
    EXPECT_FALSE(Has("Datasource"));
    EXPECT_FALSE(Tool("ViewDataSourceTables")->isChecked());
    EXPECT_EQ(Setting("Window", "DisplayDatasource"), "False");
    // A stored width of 5000 is not used while the preview is shown. The pane comes back at its
    // base width, placed between Main and Preview.
    settings->SetValue("Window", "DatasourceWidth", "5000");
    window->PaneCommands->ViewDataSourceTables(Tool("ViewDataSourceTables"));
    ASSERT_TRUE(Has("Datasource"));
    EXPECT_EQ(S().PaneWidth("Datasource"), S().BaseWidth("Datasource"));
    EXPECT_TRUE(window->tabDatasource->isVisible());
    EXPECT_EQ(window->tabDatasource->parentWidget(), S().FindPane("Datasource"));
    EXPECT_TRUE(Tool("ViewDataSourceTables")->isChecked());
    EXPECT_GT(S().PaneLeft("Datasource"), S().PaneLeft("Main"));
    EXPECT_LT(S().PaneLeft("Datasource"), S().PaneLeft("Preview"));
}

TEST_F(PanesTest, WithoutThePreviewTheDataSourcePaneTakesItsSavedWidth) {
    // With the preview hidden as well, the data source pane takes the stored 4500 instead of its
    // base width.
    settings->SetValue("Window", "DisplayPreview", "False");
    settings->SetValue("Window", "DisplayDatasource", "False");
    Load();
    settings->SetValue("Window", "DatasourceWidth", "4500");
    window->PaneCommands->ViewDataSourceTables(Tool("ViewDataSourceTables"));
    EXPECT_EQ(S().PaneWidth("Datasource"), 4500);
}

TEST_F(PanesTest, TheNavigatorComesAndGoesAboveThePreview) {
    Load();
    // The first call hides the navigator. The second brings it back above the preview at 390
    // twips, with fraNavigator reparented into its pane.
    window->PaneCommands->ViewNavigator(Tool("ViewNavigator"));
    EXPECT_FALSE(Has("Navigator"));
    EXPECT_FALSE(window->Panes.pmNavigatorVisible);
    EXPECT_FALSE(Tool("ViewNavigator")->isChecked());
    window->PaneCommands->ViewNavigator(Tool("ViewNavigator"));
    ASSERT_TRUE(Has("Navigator"));
    EXPECT_TRUE(Tool("ViewNavigator")->isChecked());
    EXPECT_EQ(window->fraNavigator->parentWidget(), S().FindPane("Navigator"));
    EXPECT_LT(S().FindPane("Navigator")->y(), S().FindPane("Preview")->y());
    EXPECT_EQ(S().FindPane("Navigator")->height(), TwipsToPixels(390));
    EXPECT_TRUE(window->lstPreview->isVisible() && window->treMain->isVisible());
}

TEST_F(PanesTest, HidingThePreviewWithTheNavigatorHiddenOnlyDisablesItsTool) {
    Load();
    // The navigator is hidden before the preview, so showing the preview again must not bring the
    // navigator back, only re-enable its tool.
    window->PaneCommands->ViewNavigator(Tool("ViewNavigator"));
    window->PaneCommands->ViewPreviewPane(Tool("ViewPreviewPane"));
    EXPECT_FALSE(Has("Preview"));
    EXPECT_FALSE(Tool("ViewNavigator")->isEnabled());
    EXPECT_FALSE(Tool("ViewNavigator")->isChecked());
    // Shown again: the tool is back, the navigator stays away until chosen.
    window->PaneCommands->ViewPreviewPane(Tool("ViewPreviewPane"));
    EXPECT_TRUE(Has("Preview"));
    EXPECT_FALSE(Has("Navigator"));
    EXPECT_TRUE(Tool("ViewNavigator")->isEnabled());
    EXPECT_FALSE(Tool("ViewNavigator")->isChecked());
    EXPECT_EQ(S().BaseWidth("Preview"), 400);
    EXPECT_GT(S().PaneLeft("Preview"), S().PaneLeft("Datasource"));
}

TEST_F(PanesTest, AClosedWindowWithoutThePreviewWritesTheSplittersWidth) {
    Load();
    window->PaneCommands->ViewPreviewPane(Tool("ViewPreviewPane"));
    // The whole splitter width is read while the preview is hidden, because Unload is expected to
    // store that value as PreviewWidth.
    const std::string whole = SettingsLayout::NumberText(S().Width());
    window->Unload();
    EXPECT_EQ(Setting("Window", "DisplayPreview"), "False");
    EXPECT_EQ(Setting("Window", "PreviewWidth"), whole);
    EXPECT_EQ(Setting("Window", "DisplayDatasource"), "True");
}

TEST_F(PanesTest, ARestartRestoresTheLayout) {
    // Widths set directly on the splitter survive Unload and a fresh Load. After a second restart,
    // the data source pane hidden in between is still hidden.
    Start();
    S().SetPaneWidth("Preview", 5100);
    S().SetPaneWidth("Datasource", 3300);
    Restart();
    EXPECT_EQ(S().PaneWidth("Preview"), 5100);
    EXPECT_EQ(S().PaneWidth("Datasource"), 3300);
    window->PaneCommands->ViewDataSourceTables(Tool("ViewDataSourceTables"));
    Restart();
    EXPECT_FALSE(Has("Datasource"));
    EXPECT_TRUE(Has("Preview"));
}

TEST_F(PanesTest, AnUnattendedRunKeepsTheSavedLayout) {
    const std::filesystem::path project = folder.Path() / "OrderDesk.jov";
    std::filesystem::copy_file(FixturePath("generate/direct-v6/project.jov"), project);
    settings->SetValue("Window", "PreviewWidth", "5100");
    settings->SetValue("Window", "DisplayDatasource", "False");
    // The /C run loads with the project but must leave the stored layout alone, and must not even
    // write DisplayPreview.
    Load({project.string(), "/C"});
    window->Unload();
    EXPECT_EQ(Setting("Window", "PreviewWidth"), "5100");
    EXPECT_EQ(Setting("Window", "DisplayDatasource"), "False");
    EXPECT_EQ(Setting("Window", "DisplayPreview"), "(missing)");
}

// Values that do not read wholly as numbers, "12x" among them, fall back to the first-start
// widths.
TEST_F(PanesTest, UnreadableWidthsTakeTheirFallbacks) {
    settings->SetValue("Window", "PreviewWidth", "wide");
    settings->SetValue("Window", "DatasourceWidth", "12x");
    Load();
    EXPECT_DOUBLE_EQ(S().PaneWidth("Preview"), static_cast<float>(WindowTwips() * 0.6));
    EXPECT_EQ(S().PaneWidth("Datasource"), S().BaseWidth("Datasource"));
}

TEST_F(PanesTest, ThePaneRulesPassOverAMissingPane) {
    Load();
    // With two panes removed from under the commands, the resize handlers and Unload must still
    // run. DisplayDatasource is stored as "True", and no DatasourceWidth is written.
    S().RemovePane("Navigator");
    S().RemovePane("Datasource");
    window->PaneCommands->Splitter_PaneResized();
    window->resize(700, 500);
    window->PaneCommands->Form_Resize();
    window->Unload();
    EXPECT_EQ(Setting("Window", "DisplayDatasource"), "True");
    EXPECT_EQ(Setting("Window", "DatasourceWidth"), "(missing)");
}

TEST_F(PanesTest, TheHintPictureStandsAtTheTopRight) {
    Load();
    window->resize(700, 500);
    // The picture's right edge sits 200 twips in from the window's right edge.
    EXPECT_EQ(window->imgMouse->x(), window->width() - window->imgMouse->width() - TwipsToPixels(200));
}

// At the window's first size every node of the sample, the required files'
// branch among them, shows its text whole, the deepest nodes expanded too.
TEST_F(PanesTest, AtTheFirstSizeEveryNodeOfTheSampleShowsItsTextWhole) {
    const std::filesystem::path project = folder.Path() / "Orders.jov";
    std::filesystem::copy_file(SamplePath("Orders.jov"), project);
    Load({project.string()});
    window->showNormal();
    QTreeWidget* tree = window->treMain;
    // The tree is collapsed and then expanded, with events processed after each step, so the
    // widths are checked once it is laid out at full depth.
    tree->collapseAll();
    QApplication::processEvents();
    tree->expandAll();
    QApplication::processEvents();
    ASSERT_GE(window->width(), 800);
    // A horizontal scroll range of zero means the column fits the viewport without scrolling.
    EXPECT_EQ(tree->horizontalScrollBar()->maximum(), 0);
    for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it) {
        const QModelIndex index = tree->indexFromItem(*it);
        EXPECT_LE(tree->visualRect(index).left() + tree->sizeHintForIndex(index).width(),
                  tree->viewport()->width())
            << (*it)->text(0).toStdString();
    }
}

// At 640 x 480 the data-source and preview panes give up width for the
// tree, whose every node shows its text whole or can be scrolled to it; the
// widths they were set to stay what they read back and store.
TEST_F(PanesTest, AtSixFortyByFourEightyEveryNodeOfTheSampleCanBeRead) {
    const std::filesystem::path project = folder.Path() / "Orders.jov";
    std::filesystem::copy_file(SamplePath("Orders.jov"), project);
    Load({project.string()});
    window->showNormal();
    QApplication::processEvents();
    // These are the widths before the squeeze. They must still read back afterwards, and Unload
    // must store them.
    const double preview = S().PaneWidth("Preview");
    const double datasource = S().PaneWidth("Datasource");
    window->resize(640, 480);
    QTreeWidget* tree = window->treMain;
    tree->expandAll();
    QApplication::processEvents();
    ASSERT_EQ(window->width(), 640);
    ASSERT_GT(tree->topLevelItemCount(), 0);

    // The tree must get at least what the column fit needs, capped at half the splitter less 10
    // pixels, and more than the data source.
    EXPECT_GE(tree->width(), std::min(window->ColumnFit->WidthNeeded(), S().width() / 2 - 10));
    EXPECT_GT(tree->width(), window->tabDatasource->width());
    // The preview is shown narrower than its stored width, yet PaneWidth still reports the stored
    // value.
    EXPECT_LT(S().FindPane("Preview")->width(), TwipsToPixels(preview));
    EXPECT_EQ(S().PaneWidth("Preview"), preview);
    EXPECT_EQ(S().PaneWidth("Datasource"), datasource);

    const QScrollBar* across = tree->horizontalScrollBar();
    // reach is the rightmost content pixel that scrolling can bring into view.
    const int reach = tree->viewport()->width() + across->maximum();
    EXPECT_GE(reach, tree->columnWidth(0)) << "the whole column can be scrolled into view";
    int nodes = 0;
    for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it, ++nodes) {
        const QModelIndex index = tree->indexFromItem(*it);
        const QRect cell = tree->visualRect(index);
        // The cell's left edge is in viewport coordinates, so the scroll value is added back to
        // give the text's end in column coordinates.
        const int right = cell.left() + across->value() + tree->sizeHintForIndex(index).width();
        const std::string node = (*it)->text(0).toStdString();
        EXPECT_LE(right, tree->columnWidth(0)) << node << ": cut short";
        EXPECT_LE(right, reach) << node << ": beyond the scroll";
        // The icon must end before the viewport's right edge, so some of the node's text is
        // visible without scrolling.
        EXPECT_LT(cell.left() + across->value() + tree->iconSize().width(), tree->viewport()->width())
            << node << ": no text in view";
    }
    // The sample has to give at least 20 nodes for the per-node checks to mean much.
    EXPECT_GE(nodes, 20);

    window->Unload();
    EXPECT_EQ(Setting("Window", "PreviewWidth"), SettingsLayout::NumberText(preview));
    EXPECT_EQ(Setting("Window", "DatasourceWidth"), SettingsLayout::NumberText(datasource));
}

// A width the person dragged is the one a narrow window squeezes for a
// while: it reads back, comes back when there is room again and is stored.
TEST_F(PanesTest, ADraggedPreviewWidthOutlivesANarrowWindow) {
    Start();
    window->showNormal();
    window->resize(1024, 768);
    QApplication::processEvents();
    // handle(2) sits left of the row's third widget, whose size is read as the preview's, so
    // dragging it 60 pixels left widens that widget.
    auto* row = S().findChild<QSplitter*>("SplitterRow");
    ASSERT_EQ(row->count(), 3);
    QSplitterHandle* handle = row->handle(2);
    const QPoint from = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    QTest::mouseMove(handle, from - QPoint(60, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, from - QPoint(60, 0));
    QApplication::processEvents();
    const int draggedPixels = row->sizes()[2];
    const double dragged = S().PaneWidth("Preview");
    ASSERT_GT(dragged, 0);
    // The drag alone stores PreviewWidth, without waiting for Unload.
    EXPECT_EQ(Setting("Window", "PreviewWidth"), SettingsLayout::NumberText(dragged));

    // At 500 by 400 the shown width shrinks while PaneWidth keeps the dragged value. Back at 1024
    // by 768, exactly the dragged pixels return.
    window->resize(500, 400);
    QApplication::processEvents();
    EXPECT_LT(row->sizes()[2], draggedPixels);
    EXPECT_EQ(S().PaneWidth("Preview"), dragged);
    window->resize(1024, 768);
    QApplication::processEvents();
    EXPECT_EQ(row->sizes()[2], draggedPixels);
    EXPECT_EQ(S().PaneWidth("Preview"), dragged);
    window->Unload();
    EXPECT_EQ(Setting("Window", "PreviewWidth"), SettingsLayout::NumberText(dragged));
}

} // namespace
