/*
 * Tests the on-screen side of previews. RenderOutputs turns writer lines into items of the preview
 * list, and adds combo entries for lines whose icon key gives a picture. frmMain::DisplayPreview
 * builds a listing for the selected tree node and renders it. PreviewPane loads the main window
 * through MainWindowFixture and clears what loading showed. Tests select a node under the project
 * node, call DisplayPreview with a kind and compare each item, through OnScreen, with the lines
 * BuildPreview gives for the same selection. Pointer changes, column width, a missing preview
 * pane, kinds without a builder and pictures for every icon key the fixture previews use are
 * checked too.
 */
#include "DesignIcons.h"
#include "MainWindowFixture.h"
#include "OleColor.h"
#include "PreviewBuilders.h"
#include "PreviewProject.h"
#include "QtText.h"
#include "RenderOutputs.h"
#include "VbError.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QScrollBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

// The default palette; the expected colours of every line here come from it.
constexpr PreviewColours Colours{};

// The loaded main window, whose preview list and navigation combo the
// tests fill, and the tree node a display reads.
struct PreviewPane {
    // The fixture is declared before window, so it is constructed before Load is called on it;
    // window refers to the frmMain that Load returns.
    PreviewPane() : window(fixture.Load()), lstPreview(window.lstPreview), cmbNavigate(window.cmbNavigate) {
        ClearShown();
    }

    // What the tree's clicks have shown so far (the project node's summary
    // after the load, after a class is added) is not under test.
    void ClearShown() {
        lstPreview->clear();
        cmbNavigate->clear();
        // Recorded pointers are cleared too, so each test's pointer checks start from nothing.
        fixture.ui.Pointers.clear();
    }

    // A node below the project node selected, with child nodes of the given texts.
    void Select(const QString& Text, const QStringList& Children = {}) {
        // The new node is a child of the first top-level node, owned by the tree. Making it
        // current is what a display reads; each Select adds a node rather than replacing one.
        auto* node = new QTreeWidgetItem(window.treMain->topLevelItem(0), {Text});
        for (const QString& child : Children) {
            new QTreeWidgetItem(node, {child});
        }
        window.treMain->setCurrentItem(node);
    }

    QStringList ItemTexts() const {
        QStringList texts;
        for (int i = 0; i < lstPreview->topLevelItemCount(); ++i) {
            texts << lstPreview->topLevelItem(i)->text(0);
        }
        return texts;
    }

    QStringList EntryTexts() const {
        QStringList texts;
        for (int i = 0; i < cmbNavigate->count(); ++i) {
            texts << cmbNavigate->itemText(i);
        }
        return texts;
    }

    MainWindowFixture fixture;
    frmMain& window;
    QTreeWidget* lstPreview;
    QComboBox* cmbNavigate;
};

// A line as it looks on screen: text, bold, colour, whether it has an icon.
using ScreenLine = std::tuple<QString, bool, QColor, bool>;

// Whether an item shows a picture, rather than the empty room of one.
bool ShowsPicture(const QTreeWidgetItem& Item) {
    // Draws the icon at 16 by 16 and looks for any pixel that is not fully transparent. An icon
    // with only an empty slot is not null but gives false here.
    const QImage image = Item.icon(0).pixmap(16, 16).toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0) {
                return true;
            }
        }
    }
    return false;
}

ScreenLine OnScreen(const QTreeWidgetItem& Item) {
    return {Item.text(0), Item.font(0).bold(), Item.foreground(0).color(), ShowsPicture(Item)};
}

ScreenLine OnScreen(const ShownLine& Line) {
    const auto& [text, bold, colour, icon] = Line;
    // The OLE colour goes through FromOleColor, and a non-empty icon key counts as a picture; this
    // matches the screen only where DesignIcon has a picture for that key.
    return {ToQString(text), bold, FromOleColor(static_cast<std::uint32_t>(colour)), !icon.empty()};
}

class RenderOutputsTest : public ::testing::Test {
protected:
    PreviewPane pane;
    // Two separate lists, so a test can render them one after the other into the same list and
    // combo.
    MOXOutputs first{Colours};
    MOXOutputs second{Colours};

    void Render(const MOXOutputs& Lines) {
        RenderOutputs(Lines, *pane.lstPreview, *pane.cmbNavigate, DesignIcon);
    }
};

TEST_F(RenderOutputsTest, TwoListsFollowEachOtherInItemsAndEntries) {
    first.Add("Class Name: Order", true, Colours.PreviewPaneHeaderTextColor, "TableClass");
    // A plain line with colour -1 and no icon key: it becomes an item but no combo entry.
    first.Add("plain", false, -1);
    second.Add("Public Property Get Total() as Currency", true, Colours.PreviewPaneHeaderTextColor,
               "Property");
    second.Add("End Property", true, Colours.PreviewPaneHeaderTextColor);

    Render(first);
    // The first render selects entry 0; the second appends its items and entries without moving
    // the selection.
    EXPECT_EQ(pane.cmbNavigate->currentIndex(), 0);
    Render(second);

    EXPECT_EQ(pane.ItemTexts(), (QStringList{"Class Name: Order", "plain",
                                             "Public Property Get Total() as Currency", "End Property"}));
    // Only the two lines with icon keys become combo entries.
    EXPECT_EQ(pane.EntryTexts(),
              (QStringList{"Class Name: Order", "Public Property Get Total() as Currency"}));
    EXPECT_EQ(pane.cmbNavigate->currentIndex(), 0);
}

TEST_F(RenderOutputsTest, LinesWithoutIconsLeaveTheComboEmpty) {
    first.Add("Option Explicit", true, Colours.PreviewPaneHeaderTextColor);
    first.Add("", false, -1);
    Render(first);
    EXPECT_EQ(pane.ItemTexts(), (QStringList{"Option Explicit", ""})) << "a blank line is an item too";
    EXPECT_EQ(pane.cmbNavigate->count(), 0);
    // With no entries the combo's current index is -1.
    EXPECT_EQ(pane.cmbNavigate->currentIndex(), -1);
}

TEST_F(RenderOutputsTest, AnItemHasTheLinesBoldColourAndIcon) {
    first.Add("    Key Type: Identity Column", true, Colours.PreviewPaneKeyTextColor, "FieldAuto");
    first.Add("Attribute VB_Name = \"Order\"", true, Colours.PreviewPaneHiddenTextColor);
    // 0x0000FF as an OLE colour appears as QColor(0xFF, 0, 0), so the low byte is read as red.
    first.Add("    Total = 0", false, 0x0000FF);
    Render(first);

    const QTreeWidgetItem& key = *pane.lstPreview->topLevelItem(0);
    EXPECT_TRUE(key.font(0).bold());
    EXPECT_EQ(key.foreground(0).color(), QColor(0x80, 0x80, 0x00));
    EXPECT_TRUE(ShowsPicture(key));
    const QTreeWidgetItem& hidden = *pane.lstPreview->topLevelItem(1);
    EXPECT_EQ(hidden.foreground(0).color(), FromOleColor(Colours.PreviewPaneHiddenTextColor));
    const QTreeWidgetItem& plain = *pane.lstPreview->topLevelItem(2);
    EXPECT_FALSE(plain.font(0).bold());
    EXPECT_EQ(plain.foreground(0).color(), QColor(0xFF, 0, 0));
    EXPECT_FALSE(ShowsPicture(plain));
}

TEST_F(RenderOutputsTest, AnIconKeyTheImageListLacksGivesNoIconAndNoEntry) {
    // An unknown key leaves the item bold with an empty icon slot, gives no picture and adds no
    // combo entry.
    first.Add("Public Sub Reset()", true, Colours.PreviewPaneHeaderTextColor, "NoSuchPicture");
    first.Add("Public Sub Clear()", true, Colours.PreviewPaneHeaderTextColor, "Sub");
    Render(first);
    EXPECT_EQ(pane.ItemTexts(), (QStringList{"Public Sub Reset()", "Public Sub Clear()"}));
    EXPECT_FALSE(ShowsPicture(*pane.lstPreview->topLevelItem(0)));
    EXPECT_FALSE(pane.lstPreview->topLevelItem(0)->icon(0).isNull()) << "the room of a picture stays";
    EXPECT_TRUE(pane.lstPreview->topLevelItem(0)->font(0).bold());
    EXPECT_EQ(pane.EntryTexts(), QStringList{"Public Sub Clear()"});
}

TEST_F(RenderOutputsTest, AnImageListThatRaisesForAKeyGivesNoIconAndNoEntry) {
    first.Add("Public Sub Reset()", true, Colours.PreviewPaneHeaderTextColor, "Sub");
    first.Add("End Sub", true, Colours.PreviewPaneHeaderTextColor);
    // An icon lookup that throws VbError does not stop rendering: both items appear, neither shows
    // a picture and the combo stays empty.
    RenderOutputs(first, *pane.lstPreview, *pane.cmbNavigate,
                  [](const std::string&) -> QIcon { throw VbError(35601, "Element not found"); });
    EXPECT_EQ(pane.ItemTexts(), (QStringList{"Public Sub Reset()", "End Sub"}));
    EXPECT_FALSE(ShowsPicture(*pane.lstPreview->topLevelItem(0)));
    EXPECT_EQ(pane.cmbNavigate->count(), 0);
}

TEST_F(RenderOutputsTest, ModelTextShowsAsItsCharacters) {
    // Model text goes through conversion to its characters, the same in both the list item and the
    // combo entry.
    first.Add("' Verimond\x99 \xE9t\xE9", false, -1, "Class");
    Render(first);
    EXPECT_EQ(pane.ItemTexts(), QStringList{QString::fromUtf8("' Verimond™ été")});
    EXPECT_EQ(pane.EntryTexts(), QStringList{QString::fromUtf8("' Verimond™ été")});
}

// Every icon key of the previews of the fixture projects (the class-rows case
// holds every row of the project summary) has a picture, so
// every such line is in the navigation combo.
TEST(PreviewIcons, EveryKeyThePreviewsUseHasAPicture) {
    // Collects icon keys from every fixture listing: kinds 0 to 3 and 6 to 14 with a node text,
    // plus class code and collection code for each class.
    std::set<std::string> keys;
    for (const char* file : {"generate/services-v5/project.jov", "generate/direct-methods-debug/project.jov",
                             "methods/orders-services/Project.jov", "preview/class-rows/project.jov"}) {
        PreviewProject project(file);
        std::vector<PreviewListing> listings;
        for (const long kind : {0L, 1L, 2L, 3L, 6L, 7L, 8L, 9L, 10L, 11L, 12L, 13L, 14L}) {
            listings.push_back(project.Display(kind, "category"));
        }
        for (const auto& Class : *project.context.Classes) {
            listings.push_back(project.Display(4, Class->ClassName));
            listings.push_back(project.Display(5, Class->CollectionName, Class->ClassName));
        }
        for (const PreviewListing& listing : listings) {
            for (const ShownLine& line : Shown(listing)) {
                if (!std::get<3>(line).empty()) {
                    keys.insert(std::get<3>(line));
                }
            }
        }
    }
    // At least ten distinct keys are required, so the picture check below is not empty.
    EXPECT_GE(keys.size(), 10u);
    for (const std::string& key : keys) {
        EXPECT_FALSE(DesignIcon(key).isNull()) << key;
    }
}

class DisplayPreviewTest : public ::testing::Test {
protected:
    DisplayPreviewTest() : ui(pane.fixture.ui), window(pane.window) {
        // A table class with a collection, a key, properties, Retrieve and Clear.
        auto order = AddClass(pane.fixture.context, "Order", "Orders");
        order->CreateCollection = true;
        order->CollectionName = "Orders";
        // Key type 0 on OrderID, which the parent/children summary below shows as "Primary/Unique
        // Key".
        PreviewProject::AddKey(*order, 0, {"OrderID"});
        PreviewProject::AddProperties(*order, 3);
        PreviewProject::AddMethod(*order, "Retrieve");
        PreviewProject::AddMethod(*order, "Clear");
        pane.ClearShown();
    }

    // What the pane shows before a display, to see that it stays.
    void ShowSomething() {
        // A single line with the "Class" icon, so both the list and the combo hold "earlier"
        // before a display.
        MOXOutputs lines(Colours);
        lines.Add("earlier", true, 0, "Class");
        RenderOutputs(lines, *pane.lstPreview, *pane.cmbNavigate, DesignIcon);
    }

    // The lines the builder of a kind collects for the window's selection.
    std::vector<ShownLine> Built(long DisplayItem, const std::string& Selected) {
        // Built from the window's own project, classes and generator, so the lines equal what
        // DisplayPreview builds for the same selection; no first child is given.
        const PreviewSource source{.Context = pane.fixture.context,
                                   .Project = *window.Project,
                                   .Classes = *window.Classes,
                                   .MOX = *window.MOX,
                                   .SelectedNodeText = Selected};
        return Shown(BuildPreview(PreviewBuilderOf(DisplayItem), source));
    }

    // Expects the list to show the lines item for item; gives the texts of
    // those with an icon.
    QStringList ExpectShown(const std::vector<ShownLine>& Lines) {
        EXPECT_EQ(pane.lstPreview->topLevelItemCount(), static_cast<int>(Lines.size()));
        QStringList iconLines;
        // Compares up to the shorter length, so a size mismatch, reported above, still shows the
        // per-item differences.
        for (int i = 0; i < pane.lstPreview->topLevelItemCount() && i < static_cast<int>(Lines.size()); ++i) {
            EXPECT_EQ(OnScreen(*pane.lstPreview->topLevelItem(i)), OnScreen(Lines[i])) << i;
            if (!std::get<3>(Lines[i]).empty()) {
                iconLines << pane.lstPreview->topLevelItem(i)->text(0);
            }
        }
        return iconLines;
    }

    PreviewPane pane;
    RecordingUserInterface& ui;
    frmMain& window;
};

// Kinds 15 and -1 have no builder: the list, the combo and the list's visibility stay as they
// were, whether the list was shown or hidden.
TEST_F(DisplayPreviewTest, AKindWithoutBuilderChangesNothing) {
    pane.Select("Order");
    for (const bool visible : {true, false}) {
        ShowSomething();
        pane.lstPreview->setVisible(visible);
        for (const long kind : {15L, -1L}) {
            window.DisplayPreview(kind);
            EXPECT_EQ(pane.ItemTexts(), QStringList{"earlier"}) << kind;
            EXPECT_EQ(pane.EntryTexts(), QStringList{"earlier"}) << kind;
            EXPECT_EQ(pane.lstPreview->isVisible(), visible) << kind;
        }
        pane.lstPreview->clear();
        pane.cmbNavigate->clear();
    }
}

TEST_F(DisplayPreviewTest, WithoutAPreviewPaneNothingChanges) {
    pane.Select("Order");
    ShowSomething();
    QWidget* previewPane = window.SplitterPane("Preview");
    ASSERT_NE(previewPane, nullptr);
    // Renamed so the window's lookup of the "Preview" splitter pane finds nothing; the name is
    // restored at the end so the window is left as found.
    previewPane->setObjectName("SwitchedOff");
    for (const long kind : {1L, 4L}) {
        window.DisplayPreview(kind);
        EXPECT_EQ(pane.ItemTexts(), QStringList{"earlier"});
        EXPECT_EQ(pane.EntryTexts(), QStringList{"earlier"});
    }
    // With no preview pane, no pointer change is recorded for either kind.
    EXPECT_TRUE(ui.Pointers.empty());
    previewPane->setObjectName("Preview");
}

TEST_F(DisplayPreviewTest, TheClassCodeFillsTheListLineForLineAndTheComboWithItsIconLines) {
    pane.Select("Order");
    ShowSomething();
    const auto lines = Built(4, "Order");

    window.DisplayPreview(4);

    const QStringList iconLines = ExpectShown(lines);
    EXPECT_EQ(pane.ItemTexts().mid(0, 3),
              (QStringList{"Preview Class Module Code", "Class Name: Order", "FileName: Order.cls"}));
    EXPECT_EQ(pane.EntryTexts(), iconLines);
    EXPECT_GT(iconLines.size(), 5);
    // A fresh display replaces "earlier" and selects entry 0.
    EXPECT_EQ(pane.cmbNavigate->currentIndex(), 0);
    EXPECT_TRUE(pane.lstPreview->isVisible());
    EXPECT_TRUE(pane.lstPreview->updatesEnabled());
    // Fitting the column makes column 0 exactly the width of the viewport.
    EXPECT_EQ(pane.lstPreview->columnWidth(0), pane.lstPreview->viewport()->width());
    // Three properties stay under the hourglass threshold; only the restoring Default pointer is
    // recorded.
    EXPECT_EQ(ui.Pointers, std::vector{MousePointer::Default});
}

TEST_F(DisplayPreviewTest, TheCollectionCodeTakesTheClassOfTheFirstChildNode) {
    // The selected node carries the collection name, and its first child gives the class whose
    // collection is shown.
    pane.Select("Orders", {"Order"});
    window.DisplayPreview(5);
    EXPECT_EQ(pane.ItemTexts().mid(0, 3), (QStringList{"Preview Collection Module Code",
                                                       "Collection Name: Orders", "FileName: Orders.cls"}));
    EXPECT_EQ(pane.EntryTexts().mid(0, 2), (QStringList{"Collection Name: Orders", "FileName: Orders.cls"}));
    EXPECT_EQ(pane.cmbNavigate->currentIndex(), 0);
    // Collection code records no pointer, not even a restore.
    EXPECT_TRUE(ui.Pointers.empty());
}

TEST_F(DisplayPreviewTest, ASummaryFillsTheListAndSelectsTheFirstEntry) {
    pane.Select("Parent/Children Classes");
    window.DisplayPreview(1);
    EXPECT_EQ(pane.ItemTexts().first(), "Parent/Children Classes Summary");
    // Entries come only from icon lines: the class, its collection and its key, in that order.
    EXPECT_EQ(pane.EntryTexts(), (QStringList{"Class Name:  Order", "    Collection Name: Orders",
                                              "    Key Type: Primary/Unique Key"}));
    EXPECT_EQ(pane.cmbNavigate->currentIndex(), 0);
    EXPECT_EQ(pane.lstPreview->columnWidth(0), pane.lstPreview->viewport()->width());
}

TEST_F(DisplayPreviewTest, AWriterThatRaisesLeavesTheLinesSoFarTheErrorLineTheListShownAndThePointerBack) {
    JOVClass& order = *window.Classes->Item("Order");
    // Thirty properties bring the hourglass; the stored-procedure method with no procedure makes
    // the method writer raise.
    PreviewProject::AddProperties(order, 30);
    order.MOXMethods()->Add("GetTotals", false, nullptr, "", "Public", false, "GetTotals")->MethodIsSP = true;
    pane.Select("Order");

    window.DisplayPreview(4);

    // The last item is the error line, after everything written before the raise.
    const QTreeWidgetItem& last = *pane.lstPreview->topLevelItem(pane.lstPreview->topLevelItemCount() - 1);
    EXPECT_EQ(OnScreen(last), OnScreen(ShownLine{"Object variable or With block variable not set", true,
                                                 Colours.PreviewPaneErrorTextColor, ""}));
    EXPECT_EQ(pane.ItemTexts().first(), "Preview Class Module Code");
    EXPECT_TRUE(pane.ItemTexts().contains("Option Explicit"));
    EXPECT_TRUE(pane.lstPreview->isVisible());
    // The hourglass is shown and then set back to Default after the error.
    EXPECT_EQ(ui.Pointers, (std::vector{MousePointer::Hourglass, MousePointer::Default}));
}

// A class whose name a run refuses shows the refusal as its one line, and
// the line is read whole: the list scrolls sideways where it is wider.
TEST_F(DisplayPreviewTest, TheRefusalOfABadNameIsReadWholeBeyondTheListsWidth) {
    // A method named with text that is not a valid name, so a run refuses the class.
    window.Classes->Item("Order")->MOXMethods()->Add("A) : PWNED : Call X(", false, nullptr, "", "Public",
                                                     false);
    pane.Select("Order");

    window.DisplayPreview(4);

    ASSERT_EQ(pane.lstPreview->topLevelItemCount(), 1);
    const QTreeWidgetItem& line = *pane.lstPreview->topLevelItem(0);
    EXPECT_TRUE(line.text(0).endsWith("so it cannot be written into the generated code."))
        << line.text(0).toStdString();
    // The text's width in pixels must exceed the viewport, so the list is wider than a fitted
    // column and the column must grow to at least that width.
    const int needed = QFontMetrics(line.font(0)).horizontalAdvance(line.text(0));
    ASSERT_GT(needed, pane.lstPreview->viewport()->width());
    EXPECT_GE(pane.lstPreview->columnWidth(0), needed);
    // The scroll bar range only follows the new column width after pending events run.
    QApplication::processEvents(); // the scroll bar follows the column's width
    EXPECT_GT(pane.lstPreview->horizontalScrollBar()->maximum(), 0);
}

TEST_F(DisplayPreviewTest, AFileViewThenACategoryViewLeavesNothingOfTheFileView) {
    pane.Select("VBProjectFile");
    window.DisplayPreview(12);
    // The file view fills the list with more than 20 lines before the category view replaces them.
    ASSERT_GT(pane.lstPreview->topLevelItemCount(), 20);
    ASSERT_EQ(pane.EntryTexts().first(),
              "Required Visual Basic Project: " + ToQString(window.Project->VBProjectName));

    pane.Select("JOVRequiredModules");
    window.DisplayPreview(7);

    QStringList expected;
    for (const ShownLine& line : Built(7, "JOVRequiredModules")) {
        expected << ToQString(std::get<0>(line));
    }
    // After the category view the list holds exactly its four built lines, with nothing left from
    // the file view.
    EXPECT_EQ(pane.ItemTexts(), expected);
    EXPECT_EQ(expected.size(), 4);
    EXPECT_EQ(pane.EntryTexts(), QStringList{"Required Modules:"});
    EXPECT_TRUE(pane.lstPreview->isVisible());
}

TEST_F(DisplayPreviewTest, TheProjectSummaryTwiceRebuildsFromEmpty) {
    // A connection string that holds a password, so the summary can be checked for masking.
    window.Project->SetConnectionString("PROVIDER=MSDASQL;DSN=Orders;UID=ann;PWD=Tiger99;");
    const auto lines = Built(0, "Project");
    pane.Select("Root");
    // Shown twice; the second display must rebuild the same items rather than append to the first.
    for (int time = 0; time < 2; ++time) {
        window.DisplayPreview(0);
        const QStringList iconLines = ExpectShown(lines);
        EXPECT_EQ(pane.EntryTexts(), iconLines);
        EXPECT_EQ(pane.EntryTexts().first(), "Project Summary");
        EXPECT_EQ(pane.cmbNavigate->currentIndex(), 0);
        EXPECT_EQ(pane.lstPreview->columnWidth(0), pane.lstPreview->viewport()->width());
    }
    // The password value is masked as **** in the connection string line, and the original value
    // appears in no item.
    EXPECT_FALSE(pane.ItemTexts().join("\n").contains("Tiger99")) << "no password reaches the pane";
    EXPECT_TRUE(pane.ItemTexts().contains(
        "DataSource Connection String:  PROVIDER=MSDASQL;DSN=Orders;UID=ann;PWD=****;"));
}

TEST_F(DisplayPreviewTest, ASelectionThatNamesNoClassShowsAnEmptyList) {
    pane.Select("Nobody");
    ShowSomething();
    // Nobody names no class, so the display clears "earlier" from both list and combo, keeps the
    // list visible and records only the Default pointer.
    window.DisplayPreview(4);
    EXPECT_EQ(pane.lstPreview->topLevelItemCount(), 0);
    EXPECT_EQ(pane.cmbNavigate->count(), 0);
    EXPECT_TRUE(pane.lstPreview->isVisible());
    EXPECT_EQ(ui.Pointers, std::vector{MousePointer::Default});
}

} // namespace
