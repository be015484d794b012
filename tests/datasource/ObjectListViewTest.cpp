/*
 * Checks the helpers that put object lists into Qt views. DesignIcon looks up images, and
 * ShowObjectList copies an ObjectList model into a QTreeWidget. DisplayDataSourceTables and its
 * combo box variant fill lists from the open connection, and FitListInTab places a list inside a
 * tab page. Widths and positions are compared through TwipsToPixels and PixelsToTwips, because the
 * models and offsets are given in twips. Parent windows are shown before the checks so that
 * isVisible reports each list's own visibility.
 */
#include "ObjectListView.h"
#include "DesignIcons.h"
#include "FitListInTab.h"
#include "ProgramParts.h"
#include "TestDatabases.h"
#include "Twips.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

TEST(DesignIcons, KnownKeysHaveAnImageAndOthersNone) {
    // The lookup is case-sensitive: "Table" has an image and "table" has none.
    EXPECT_FALSE(DesignIcon("Table").isNull());
    EXPECT_FALSE(DesignIcon("SP").isNull());
    EXPECT_TRUE(DesignIcon("").isNull());
    EXPECT_TRUE(DesignIcon("table").isNull());
}

TEST(ShowObjectList, ShowsTheModelInCatalogueOrderWithKeysTagsAndLooks) {
    ObjectList model;
    model.ColumnHeader = "Table Name";
    model.ColumnWidth = 2730;
    model.Add("Zeta", "Zeta", "Table").Tag = "Zeta";
    // This item gets no image key, so its icon stays null.
    ListItem& odd = model.Add("A-B", "A-B");
    // The value 0x0000FF is expected to come out as Qt::red.
    odd.ForeColor = 0x0000FF;
    odd.Bold = true;
    odd.NameLost = true;
    QWidget window;
    auto* list = new QTreeWidget(&window);
    list->setObjectName("lstTables");
    window.show();
    ShowObjectList(model, list);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->headerItem()->text(0), "Table Name");
    // The model's width is in twips, and the column gets the matching pixel value.
    EXPECT_EQ(list->columnWidth(0), TwipsToPixels(2730));
    // Items keep the order they were added in, not sorted order, so Zeta stays first.
    ASSERT_EQ(list->topLevelItemCount(), 2);
    const QTreeWidgetItem* zeta = list->topLevelItem(0);
    EXPECT_EQ(zeta->text(0), "Zeta");
    EXPECT_EQ(ItemKey(zeta), "Zeta");
    EXPECT_EQ(ItemTag(zeta), "Zeta");
    EXPECT_FALSE(zeta->icon(0).isNull());
    EXPECT_FALSE(zeta->font(0).bold());
    EXPECT_FALSE(ItemNameLost(zeta));
    const QTreeWidgetItem* ab = list->topLevelItem(1);
    EXPECT_TRUE(ab->icon(0).isNull());
    EXPECT_TRUE(ab->font(0).bold());
    EXPECT_EQ(ab->foreground(0).color(), QColor(Qt::red));
    EXPECT_TRUE(ItemNameLost(ab));
    // The list is left unsorted, uneditable and with fixed columns, and is given a white base and
    // a white inactive highlight.
    EXPECT_FALSE(list->isSortingEnabled());
    EXPECT_EQ(list->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(list->header()->sectionsMovable());
    EXPECT_EQ(list->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(list->palette().color(QPalette::Inactive, QPalette::Highlight), QColor(Qt::white));

    // The same call with Visible false hides the list.
    model.Visible = false;
    ShowObjectList(model, list);
    EXPECT_FALSE(list->isVisible());
}

class PaneTest : public testing::Test, protected ProgramParts {
protected:
    PaneTest() {
        for (QTreeWidget* list : {lstTables, lstViews, lstSPs}) {
            // The 200-pixel width is what the placeholder column width below is derived from.
            list->resize(200, 300);
        }
        window.show();
    }

    QWidget window;
    QTreeWidget* lstTables = new QTreeWidget(&window);
    QTreeWidget* lstViews = new QTreeWidget(&window);
    QTreeWidget* lstSPs = new QTreeWidget(&window);
};

TEST_F(PaneTest, WithoutADataSourceEveryListShowsThePlaceholder) {
    // With no connection opened the call returns false. Each list shows one NONE row, and its
    // column is 270 twips narrower than the list: 200 pixels converted to twips, less 270,
    // converted back.
    EXPECT_FALSE(
        DisplayDataSourceTables(context, connection, registry, lstTables, lstViews, lstSPs, "Table", 0));
    for (const QTreeWidget* list : {lstTables, lstViews, lstSPs}) {
        EXPECT_TRUE(list->isVisible());
        ASSERT_EQ(list->topLevelItemCount(), 1);
        EXPECT_EQ(ItemKey(list->topLevelItem(0)), "NONE");
        EXPECT_EQ(list->topLevelItem(0)->text(0), "<no datasource defined>");
        EXPECT_EQ(list->columnWidth(0), TwipsToPixels(PixelsToTwips(200) - 270));
    }
}

TEST_F(PaneTest, TheTablesOfADataSourceShowOnTheirTab) {
    TestDatabases::SqliteDatabase database;
    connection.Open(database.ConnectionString());
    connection.Connection().Execute("CREATE TABLE Orders (ID INTEGER)");
    connection.Connection().Execute("CREATE TABLE Customers (ID INTEGER)");
    // Only the tables list becomes visible, while the hidden lists still get their header texts.
    EXPECT_TRUE(
        DisplayDataSourceTables(context, connection, registry, lstTables, lstViews, lstSPs, "Table", 0));
    EXPECT_TRUE(lstTables->isVisible());
    EXPECT_FALSE(lstViews->isVisible());
    EXPECT_FALSE(lstSPs->isVisible());
    ASSERT_EQ(lstTables->topLevelItemCount(), 2);
    // Orders, created first, is row 0, and Customers sits at index 1 in the combo box below.
    EXPECT_EQ(lstTables->topLevelItem(0)->text(0), "Orders");
    EXPECT_EQ(lstTables->headerItem()->text(0), "Table Name");
    EXPECT_EQ(lstSPs->headerItem()->text(0), "Stored Procedure Name");

    QComboBox cmbTable;
    EXPECT_TRUE(DisplayDataSourceTablesInComboBox(context, connection, &cmbTable, "Table"));
    ASSERT_EQ(cmbTable.count(), 2);
    EXPECT_EQ(cmbTable.itemText(1), "Customers");
    EXPECT_EQ(ComboItemKey(&cmbTable, 1), "Customers");
    EXPECT_FALSE(cmbTable.itemIcon(1).isNull());
}

TEST(FitListInTab, PlacesTheListOnItsPageAndSizesItsColumn) {
    QTabWidget tab;
    auto* page = new QWidget;
    tab.addTab(page, "Tables");
    auto* list = new QTreeWidget(page);
    tab.resize(300, 240);
    tab.show();
    // The list is placed 50 twips in from the page's corner and made 100 twips narrower than the
    // tab. Its height is 100 twips less than the tab minus its bar, and its column is 300 twips
    // narrower than the list. 300 * 15 is the tab's width in twips at 15 per pixel, so the
    // expected list width is 4400 twips.
    Globals::FitListInTab(list, &tab);
    EXPECT_EQ(list->pos(), QPoint(TwipsToPixels(50), TwipsToPixels(50)));
    EXPECT_EQ(list->width(), TwipsToPixels(300 * 15 - 100));
    EXPECT_EQ(list->height(), TwipsToPixels(240 * 15 - tab.tabBar()->height() * 15 - 100));
    EXPECT_EQ(list->columnWidth(0), TwipsToPixels(PixelsToTwips(list->width()) - 300));
}

TEST(FitListInTab, AStepThatCannotBeDoneLeavesTheOthers) {
    QTreeWidget list;
    list.resize(100, 80);
    // With no tab, only the sizing step is skipped; the position and column width still change.
    Globals::FitListInTab(&list, nullptr);
    EXPECT_EQ(list.pos(), QPoint(TwipsToPixels(50), TwipsToPixels(50)));
    EXPECT_EQ(list.size(), QSize(100, 80));
    EXPECT_EQ(list.columnWidth(0), TwipsToPixels(100 * 15 - 300));

    QTabWidget tiny;
    tiny.resize(4, 4);
    // A 4-pixel tab leaves no room, so the earlier size is kept.
    Globals::FitListInTab(&list, &tiny);
    EXPECT_EQ(list.size(), QSize(100, 80));
}

} // namespace
