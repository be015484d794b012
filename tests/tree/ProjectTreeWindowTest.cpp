/*
 * Drives the main window's project tree through MainWindowFixture. It covers rebuilds by
 * DisplayClasses, the selection and expansion kept across them, classes named like fixed nodes,
 * label edits, the hint picture, and the bold marks passed between the tree and the data-source
 * lists, with their mouse handling. The fixture loads the window, removes the splash window and
 * clears the recorded boxes. Add puts a class in the way a project file does, without a rebuild,
 * so most tests call DisplayClasses themselves. The tests read the window's answers from ui's
 * MenuStates and Boxes.
 */
#include "ClassEditorDouble.h"
#include "DragSource.h"
#include "Fixtures.h"
#include "MainWindowFixture.h"
#include "NextModal.h"
#include "ObjectListView.h"
#include "TreeClasses.h"
#include "Twips.h"

#include <filesystem>

#include <QApplication>
#include <QDrag>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct ProjectTreeTest : MainWindowFixture, ::testing::Test {
    ProjectTreeTest() {
        Load();
        // The splash is deleted through a QWidget cast, and the context's pointer and its
        // frmSplash flag are cleared with it.
        delete static_cast<QWidget*>(context.SplashWindow);
        context.SplashWindow = nullptr;
        context.Forms.frmSplash = false;
        // Cleared last, so boxes raised during the load never count in a test's box checks.
        ui.Boxes.clear();
    }

    // Added as a project read from a file adds it: no rebuild.
    std::shared_ptr<JOVClass> Add(const ClassRow& row) {
        // With the flag set, AddExisting does not rebuild. A later AddExisting without it shows
        // and selects the new class.
        context.IsOpeningProject = true;
        auto Class = MakeTreeClass(context, row);
        window->Classes->AddExisting(Class, row.Name);
        context.IsOpeningProject = false;
        return Class;
    }
    QTreeWidgetItem* Node(const std::string& key) const { return NamedNode(key); }
    std::string SelectedKey() const { return TreeNodes::Key(window->Nodes->Selected()).Name; }
    std::vector<std::string> BoldNodes() const {
        std::vector<std::string> keys;
        for (const QTreeWidgetItem* node : window->Nodes->Nodes()) {
            if (TreeNodes::Bold(node)) {
                keys.push_back(TreeNodes::Key(node).Name);
            }
        }
        return keys;
    }
    std::vector<std::string> ClassOrder() const {
        std::vector<std::string> names;
        for (const auto& Class : *window->Classes) {
            names.push_back(Class->ClassName);
        }
        return names;
    }
    std::vector<std::string> ChildKeys(const std::string& key) const {
        std::vector<std::string> keys;
        for (int i = 0; i < Node(key)->childCount(); ++i) {
            keys.push_back(TreeNodes::Key(Node(key)->child(i)).Name);
        }
        return keys;
    }
    // A click by the user: the selection moves to the node.
    void Click(const std::string& key) { window->treMain->setCurrentItem(Node(key)); }
    bool HintShown() const { return !window->imgMouse->isHidden(); }

    // The data-source lists as a connection fills them, on the tab given.
    void ShowTab(int tab) {
        // The blocker silences the tab widget, so switching tabs runs none of the window's tab
        // handlers.
        const QSignalBlocker quiet(window->tabDatasource);
        window->tabDatasource->setCurrentIndex(tab);
    }
    static QTreeWidgetItem* AddListItem(QTreeWidget* list, const std::string& key) {
        auto* item = new QTreeWidgetItem(list, QStringList{QString::fromStdString(key)});
        // The key is stored under ObjectListRoles::Key, and ItemKey reads it back from there.
        item->setData(0, ObjectListRoles::Key, QString::fromStdString(key));
        return item;
    }
    static std::vector<std::string> BoldItems(const QTreeWidget* list) {
        std::vector<std::string> keys;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            if (TreeNodes::Bold(list->topLevelItem(i))) {
                keys.push_back(ItemKey(list->topLevelItem(i)));
            }
        }
        return keys;
    }
    static std::vector<std::string> ListTexts(const QTreeWidget* list) {
        std::vector<std::string> texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            texts.push_back(list->topLevelItem(i)->text(0).toStdString());
        }
        return texts;
    }
    void SelectTable(const std::string& key) {
        QTreeWidget* list = window->lstTables;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            if (ItemKey(list->topLevelItem(i)) == key) {
                // Selects the last item whose key matches. With no match, the selection stays
                // where it was.
                list->setCurrentItem(list->topLevelItem(i));
            }
        }
    }
    void SendMouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons) {
        // Sent straight to the list's viewport. button is the button that changed, and buttons
        // holds those still down.
        QMouseEvent event(type, QPointF(5, 5), QPointF(5, 5), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(window->lstTables->viewport(), &event);
    }
};

TEST_F(ProjectTreeTest, TheRebuildKeepsStatesByIndexAndSelectsRootWhenTheIndexIsGone) {
    Add({.Name = "Order", .Table = "Orders", .Collection = true});
    Add({.Name = "Customer", .Table = "Customers"});
    Add({.Name = "Invoice", .Table = "Invoices"});
    window->DisplayClasses();
    // There are 17 nodes: the skeleton's 13, plus Orders and Order, Customer and Invoice.
    EXPECT_EQ(window->Nodes->Count(), 17);
    EXPECT_EQ(TreeNodes::Index(Node("Customer")), 16);
    Node("JOVRequired")->setExpanded(true);
    window->Nodes->Select(Node("Customer"));
    window->DisplayClasses();
    // Selection and expanded states are kept by node index, so Customer is selected again after
    // the rebuild.
    EXPECT_EQ(SelectedKey(), "Customer");
    EXPECT_TRUE(Node("JOVRequired")->isExpanded());

    window->Classes->Remove("Customer");
    window->DisplayClasses();
    // After Customer is removed, its index 16 falls to Invoice, which is selected. Once Invoice
    // goes too, no node has that index and Root is selected.
    EXPECT_EQ(SelectedKey(), "Invoice");
    EXPECT_TRUE(Node("JOVRequired")->isExpanded());

    window->Classes->Remove("Invoice");
    window->DisplayClasses();
    EXPECT_EQ(SelectedKey(), "Root");
    EXPECT_TRUE(window->treMain->isVisible());
    // The last menu state comes from the rebuild's click on the selected Root.
    EXPECT_EQ(ui.MenuStates.back(), 2);
}

TEST_F(ProjectTreeTest, TheRebuildLaysTheSkeletonTextsAndTheClassesByKind) {
    window->Project->SetProjectName("Shop");
    Add({.Name = "Order", .Table = "Orders", .Collection = true});
    Add({.Name = "Line", .Parent = "Order", .Table = "Lines"});
    Add({.Name = "State", .Table = "States", .Domain = true});
    Add({.Name = "Note", .Collection = true});
    // Clearing the nodes first leaves no saved states, so the rebuild's own choices show in the
    // expanded Class node.
    window->Nodes->Clear();
    window->DisplayClasses();
    EXPECT_EQ(Node("Root")->text(0), "Shop");
    EXPECT_EQ(Node("Class")->text(0), "Additional Collections/Classes");
    // Order has a collection, so only its collection node Orders sits under JOVParent, and Order
    // lies below that.
    EXPECT_THAT(ChildKeys("JOVParent"), ElementsAre("Orders"));
    EXPECT_THAT(ChildKeys("Order"), ElementsAre("Line"));
    EXPECT_THAT(ChildKeys("TypeOf"), ElementsAre("State"));
    EXPECT_THAT(ChildKeys("Notes"), ElementsAre("Note"));
    EXPECT_EQ(TreeNodes::Tag(Node("Notes")), "ClassCollection");
    EXPECT_TRUE(Node("Class")->isExpanded()) << "no saved state for index 4";
    // A class's node comes right after its collection's node in index order.
    EXPECT_EQ(TreeNodes::Index(Node("Note")), TreeNodes::Index(Node("Notes")) + 1);
}

TEST_F(ProjectTreeTest, AChildBeforeItsParentReordersTheClassesOnceAndTheEventsFollowTheNewList) {
    Add({.Name = "Line", .Parent = "Order", .Table = "Lines"});
    Add({.Name = "Lost", .Parent = "Gone", .Table = "Losts"});
    Add({.Name = "Order", .Table = "Orders"});
    const JOVClasses* before = window->Classes.get();
    window->DisplayClasses();
    // The reorder swaps in a new class collection, and the context points at that same collection.
    EXPECT_NE(window->Classes.get(), before);
    EXPECT_EQ(context.Classes, window->Classes);
    // Order was moved before its child Line. Lost, whose parent Gone does not exist, comes last
    // and is shown at the top under JOVParent, with its parent name left unchanged.
    EXPECT_THAT(ClassOrder(), ElementsAre("Order", "Line", "Lost"));
    EXPECT_THAT(ChildKeys("JOVParent"), ElementsAre("Order", "Lost"));
    EXPECT_EQ(window->Classes->Item("Lost")->ParentClassName, "Gone");
    EXPECT_FALSE(window->Project->Modified());

    // An addition to the new collection, without the opening flag, rebuilds the tree and selects
    // Memo, so the window follows the new list's events.
    window->Classes->AddExisting(MakeTreeClass(context, {.Name = "Memo"}), "Memo");
    EXPECT_EQ(SelectedKey(), "Memo");
}

TEST_F(ProjectTreeTest, AClassTheTreeRefusesIsReportedOnceAndLeftOut) {
    Add({.Name = "Order", .Table = "Orders", .Collection = true});
    // A project made elsewhere gives a second class the same collection name.
    Add({.Name = "Line", .Table = "Lines", .Collection = true})->CollectionName = "Orders";
    window->DisplayClasses();
    // One box reports the clash, naming DisplayClasses and carrying 35602. Line is then left out
    // while Orders stays.
    ASSERT_EQ(ui.Boxes.size(), 1U);
    EXPECT_THAT(ui.Boxes[0].Text, ::testing::HasSubstr("DisplayClasses"));
    EXPECT_THAT(ui.Boxes[0].Text, ::testing::HasSubstr("35602"));
    EXPECT_THAT(ChildKeys("JOVParent"), ElementsAre("Orders"));
    EXPECT_EQ(window->Nodes->Node(NodeKey::OfClass("Line")), nullptr);
    EXPECT_TRUE(window->treMain->isVisible());
    window->DisplayClasses();
    // Were the rebuild still marked as running, this call would do nothing and raise no second
    // box, as ARebuildCalledInsideARebuildDoesNothing shows.
    EXPECT_EQ(ui.Boxes.size(), 2U) << "the busy flag was cleared";
}

// --- Classes named like the fixed nodes ------------------------------------------

std::vector<std::string> FixedKeys() {
    // The key names of a fresh project's skeleton, the fixed nodes every rebuild lays.
    std::vector<std::string> keys;
    for (const PlannedNode& node : SkeletonNodes(MOXProject(), SkeletonUse::Rebuild)) {
        keys.push_back(node.Key.Name);
    }
    return keys;
}

// Gives the class it opens on a new name, as the editor's OK does after its
// name box changed.
struct RenamingEditor : ClassEditorLauncher {
    explicit RenamingEditor(frmMain& window) : window_(&window) {}
    // Renames the object it was handed and reports the old and new names to the collection through
    // ChangeClassName. The tree's rename path handles the rest.
    std::shared_ptr<JOVClass> ShowClassEditor(const ClassEditorRequest& request) override {
        const std::shared_ptr<JOVClass> Class = request.CurrentClass;
        const std::string oldName = Class->ClassName;
        Class->ClassName = NewName;
        window_->Classes->ChangeClassName(Class, oldName, NewName);
        return Class;
    }
    std::string NewName;

private:
    frmMain* window_;
};

struct FixedNameTest : ProjectTreeTest {
    QTreeWidgetItem* ClassNode(const std::string& name) const {
        return window->Nodes->Node(NodeKey::OfClass(name));
    }
    QTreeWidgetItem* FixedNode(const std::string& key) const {
        return window->Nodes->Node(NodeKey::Fixed(key));
    }
    void Select(QTreeWidgetItem* node) {
        ASSERT_NE(node, nullptr);
        window->Nodes->Select(node);
    }
    // The selected node dragged over the node and dropped there.
    void DropOn(const char* source, QTreeWidgetItem* target) {
        // MakeVisible lets visualItemRect give a real place. Its centre is passed in twips,
        // DragOver first and then DragDrop, in the order a drag gives them.
        window->Nodes->MakeVisible(target);
        const QPoint at = window->treMain->visualItemRect(target).center();
        window->treMain_DragOver(source, PixelsToTwips(at.x()), PixelsToTwips(at.y()));
        window->treMain_DragDrop(source, PixelsToTwips(at.x()), PixelsToTwips(at.y()));
    }
};

TEST_F(FixedNameTest, AClassForEveryFixedKeyIsShownSelectedEditedMovedAndDeleted) {
    window->Project->SetProjectName("Shop");
    auto editor = std::make_shared<RenamingEditor>(*window);
    window->Parts.frmAddEditClass = editor;
    Add({.Name = "Holder"});
    window->DisplayClasses();
    // Every fixed key becomes the name of a class without a table. Each is added without the
    // opening flag, so the tree rebuilds and selects it.
    for (const std::string& key : FixedKeys()) {
        // As the class editor's OK adds a class: the tree shows it and selects it.
        window->Classes->AddExisting(MakeTreeClass(context, {.Name = key}), key);
        QTreeWidgetItem* node = ClassNode(key);
        ASSERT_NE(node, nullptr) << key;
        EXPECT_EQ(window->Nodes->Selected(), node) << key;
        EXPECT_EQ(node->text(0).toStdString(), key);
        EXPECT_EQ(node->parent(), FixedNode("Class")) << key;
    }
    EXPECT_THAT(BoxTitles(), IsEmpty()) << "no key is refused";
    EXPECT_EQ(FixedNode("Root")->text(0), "Shop");
    EXPECT_EQ(FixedNode("Root")->parent(), nullptr);

    for (const std::string& key : FixedKeys()) {
        // A click: the commands and the preview of a class without a table.
        window->treMain->setCurrentItem(ClassNode(key));
        EXPECT_EQ(ui.MenuStates.back(), 7) << key;
        EXPECT_FALSE(HintShown()) << key;

        // Holder has no table, so dropping the class on it moves the class below Holder.
        DropOn("treMain", ClassNode("Holder"));
        EXPECT_EQ(window->Classes->Item(key)->ParentClassName, "Holder");
        ASSERT_NE(ClassNode(key), nullptr) << key;
        EXPECT_EQ(ClassNode(key)->parent(), ClassNode("Holder")) << key;

        // Edited twice: renamed, then given its name back.
        const std::string renamed = key + "Renamed";
        // Each pass selects the old name's node, so the node must be found again under its new key
        // after every rename.
        for (const auto& [from, to] : {std::pair{key, renamed}, std::pair{renamed, key}}) {
            Select(ClassNode(from));
            editor->NewName = to;
            window->treMain_DblClick();
            EXPECT_EQ(ClassNode(from), nullptr) << from;
            ASSERT_NE(ClassNode(to), nullptr) << to;
            EXPECT_EQ(ClassNode(to)->parent(), ClassNode("Holder")) << to;
        }

        // Answers the delete confirmation that DeleteSelectedClass asks; the box titles are
        // checked after the loop.
        ui.Answers.push_back(MsgResult::OK);
        Select(ClassNode(key));
        window->DeleteSelectedClass();
        EXPECT_EQ(window->Classes->Item(key), nullptr) << key;
        EXPECT_EQ(ClassNode(key), nullptr) << key;
        // Deleting the class leaves the fixed node of the same key in place.
        EXPECT_NE(FixedNode(key), nullptr) << key;
    }
    EXPECT_THAT(BoxTitles(), ::testing::Each(std::string("Confirm Delete")));
    // What remains is the skeleton and Holder's one node.
    EXPECT_EQ(window->Nodes->Count(), 14);
    EXPECT_EQ(FixedNode("Root")->text(0), "Shop");
}

TEST_F(FixedNameTest, AClassRenamedRootKeepsItsSubclassBelowIt) {
    auto order = Add({.Name = "Order", .Table = "Orders"});
    Add({.Name = "Line", .Parent = "Order", .Table = "Lines", .Collection = true});
    window->DisplayClasses();
    order->ClassName = "Root";
    ASSERT_TRUE(window->Classes->ChangeClassName(order, "Order", "Root"));
    // The rename alone re-keys Order's node as the class Root, keeps it selected and leaves Line's
    // collection node below it.
    EXPECT_EQ(window->Nodes->Selected(), ClassNode("Root"));
    EXPECT_EQ(window->Nodes->Node(NodeKey::OfCollection("Lines"))->parent(), ClassNode("Root"));

    window->DisplayClasses();
    ASSERT_NE(ClassNode("Root"), nullptr);
    // After the rebuild, the class Root sits under JOVParent like any top table class, apart from
    // the fixed Root.
    EXPECT_EQ(ClassNode("Root")->parent(), FixedNode("JOVParent"));
    EXPECT_EQ(window->Nodes->Node(NodeKey::OfCollection("Lines"))->parent(), ClassNode("Root"));
    EXPECT_EQ(FixedNode("Root")->childCount(), 4) << "the four categories alone";
    // Line's parent name followed the rename.
    EXPECT_EQ(window->Classes->Item("Line")->ParentClassName, "Root");
    EXPECT_THAT(BoxTitles(), IsEmpty());
}

// The window's own handlers tell the class from the fixed node of its name.
TEST_F(FixedNameTest, TheWindowsHandlersTakeAClassNamedLikeAFixedNodeForAClass) {
    window->Project->SetProjectName("Shop");
    Add({.Name = "Root", .Table = "Roots"});
    Add({.Name = "Class"});
    Add({.Name = "TypeOf", .Table = "Kinds"});
    window->DisplayClasses();
    auto editor = std::make_shared<ClassEditorDouble>(context, *window->Project, *window->Classes);
    // A null return means the editor changes nothing, so later steps see the same classes.
    editor->Closes = ClassEditorDouble::Answer::ClosedDuringLoad;
    window->Parts.frmAddEditClass = editor;
    int propertiesShown = 0;
    // Counts the calls to the project's properties form, which a double-click on the fixed Root
    // would open.
    window->Parts.frmProjectProperties = [&](bool) {
        ++propertiesShown;
        return true;
    };

    // A click on the class "Root": a table class's commands, the class code, no hint.
    window->treMain->setCurrentItem(ClassNode("Root"));
    EXPECT_EQ(ui.MenuStates.back(), 3);
    EXPECT_FALSE(HintShown());

    // No label edit on it, and the project keeps its name.
    window->StartLabelEdit();
    // No line editor opens for the class Root, and a stray AfterLabelEdit leaves the project's
    // name alone.
    EXPECT_EQ(window->treMain->findChild<QLineEdit*>(), nullptr);
    window->treMain_AfterLabelEdit("Other");
    EXPECT_EQ(window->Project->ProjectName(), "Shop");

    // A double-click edits the class, not the project.
    window->treMain_DblClick();
    EXPECT_EQ(propertiesShown, 0);
    ASSERT_EQ(editor->Requests.size(), 1U);
    EXPECT_EQ(editor->Requests[0].FormMode, 1);
    // The editor gets the class's own object from the collection.
    EXPECT_EQ(editor->Requests[0].CurrentClass, window->Classes->Item("Root"));

    // The class "Class" has a class's popup.
    Select(ClassNode("Class"));
    // NextPopup gives the name of the popup the call opens, so the class Class and the fixed Class
    // open different menus.
    EXPECT_EQ(NextPopup([&] { window->treMain_MouseUp(Qt::RightButton); }), "ctxClass");
    Select(FixedNode("Class"));
    EXPECT_EQ(NextPopup([&] { window->treMain_MouseUp(Qt::RightButton); }), "ctxClassRoot");

    // A table dropped on the table class "TypeOf" is its subclass, not a lookup class.
    auto* table = new QTreeWidgetItem(window->lstTables, QStringList{"Orders"});
    // Keyed under ObjectListRoles::Key like the items AddListItem makes, so the drop can find the
    // table.
    table->setData(0, ObjectListRoles::Key, "Orders");
    window->lstTables->setCurrentItem(table);
    DropOn("lstTables", ClassNode("TypeOf"));
    ASSERT_EQ(editor->Requests.size(), 2U);
    EXPECT_EQ(editor->Requests[1].FormMode, 0);
    EXPECT_EQ(editor->Requests[1].TableType, 1);
    // The drop on the class TypeOf asks the editor for a new class with TypeOf as its parent
    // class.
    EXPECT_EQ(editor->Requests[1].ParentClassName, "TypeOf");
    EXPECT_THAT(BoxTitles(), IsEmpty());
}

TEST_F(ProjectTreeTest, ARebuildCalledInsideARebuildDoesNothing) {
    Add({.Name = "Order", .Table = "Orders", .Collection = true});
    int nested = 0;
    // Every row insertion during the rebuild calls DisplayClasses again. A positive nested shows
    // the inner calls ran, and 15 nodes with a single top item show they laid no second tree.
    QObject::connect(window->treMain->model(), &QAbstractItemModel::rowsInserted, [&] {
        ++nested;
        window->DisplayClasses();
    });
    window->DisplayClasses();
    EXPECT_GT(nested, 0);
    EXPECT_EQ(window->Nodes->Count(), 15);
    EXPECT_EQ(window->treMain->topLevelItemCount(), 1);
}

TEST_F(ProjectTreeTest, ANewClassIsShownExpandedAndSelectedWithoutItsNodeClick) {
    Add({.Name = "Order", .Table = "Orders"});
    window->DisplayClasses();
    // Cleared, so only the states recorded by the addition below remain.
    ui.MenuStates.clear();
    auto line =
        MakeTreeClass(context, {.Name = "Line", .Parent = "Order", .Table = "Lines", .Collection = true});
    window->Classes->AddExisting(line, "Line");
    EXPECT_EQ(SelectedKey(), "Line");
    EXPECT_TRUE(Node("Line")->isExpanded());
    EXPECT_TRUE(Node("Lines")->isExpanded());
    EXPECT_TRUE(Node("Order")->isExpanded());
    // The new class is selected and its ancestors and its collection are expanded without a node
    // click on it.
    EXPECT_THAT(ui.MenuStates, ElementsAre(2)) << "only the rebuild's click on the selected Root";
}

TEST_F(ProjectTreeTest, ARenameRekeysTheNodeAndTheChildrenAndTheNextRebuildShowsItLast) {
    auto order = Add({.Name = "Order", .Table = "Orders", .Collection = true});
    Add({.Name = "Customer", .Table = "Customers"});
    auto line = Add({.Name = "Line", .Parent = "Order", .Table = "Lines"});
    window->DisplayClasses();
    order->ClassName = "Purchase";
    // ChangeClassName alone re-keys Order's node, keeps the text of the collection Orders and
    // points Line's parent name at Purchase, with no box raised.
    ASSERT_TRUE(window->Classes->ChangeClassName(order, "Order", "Purchase"));
    EXPECT_EQ(Node("Order"), nullptr);
    ASSERT_NE(Node("Purchase"), nullptr);
    EXPECT_EQ(Node("Purchase")->text(0), "Purchase");
    EXPECT_EQ(SelectedKey(), "Purchase");
    EXPECT_EQ(line->ParentClassName, "Purchase");
    EXPECT_EQ(Node("Orders")->text(0), "Orders");
    EXPECT_TRUE(ui.Boxes.empty());

    window->DisplayClasses();
    // The renamed class's collection now comes after Customer.
    EXPECT_THAT(ChildKeys("JOVParent"), ElementsAre("Customer", "Orders"));
    EXPECT_THAT(ChildKeys("Purchase"), ElementsAre("Line"));
}

TEST_F(ProjectTreeTest, TheLabelEditOfRootRenamesTheProject) {
    Add({.Name = "Order", .Table = "Orders"});
    window->DisplayClasses();
    window->Nodes->Select(Node("Order"));
    window->StartLabelEdit();
    // A selected class gets no line editor, and a stray AfterLabelEdit leaves the project's name.
    EXPECT_EQ(window->treMain->findChild<QLineEdit*>(), nullptr) << "no label edit on a class";
    const std::string name = window->Project->ProjectName();
    window->treMain_AfterLabelEdit("Other");
    EXPECT_EQ(window->Project->ProjectName(), name);

    window->Nodes->Select(Node("Root"));
    window->StartLabelEdit();
    auto* editor = window->treMain->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("Shop");
    // Return commits the edit. processEvents lets the queued events of that commit run before the
    // checks.
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(window->Project->ProjectName(), "Shop");
    EXPECT_EQ(Node("Root")->text(0), "Shop");
    // The window title ends with the new project name in brackets.
    EXPECT_THAT(window->windowTitle().toStdString(), ::testing::EndsWith("[Shop]"));
}

TEST_F(ProjectTreeTest, TheHintPictureAcrossClicks) {
    Add({.Name = "Order", .Table = "Orders", .Collection = true});
    window->DisplayClasses();
    window->Nodes->Select(Node("JOVParent"));
    // ExpandAllNodes expands nodes outside the selected branch too, such as JOVRequiredModules,
    // and the selection stays where it was.
    window->ExpandAllNodes();
    EXPECT_TRUE(Node("JOVRequiredModules")->isExpanded() && Node("Orders")->isExpanded());
    EXPECT_EQ(ui.MenuStates.back(), 4) << "the node click of the selected node";
    EXPECT_TRUE(window->treMain->isVisible());
    // Root, the project file and the Class category show the hint. JOVParent, JOVGlobals and
    // Order's class and collection nodes hide it, and clicking Class again shows it again.
    const std::vector<std::pair<std::string, bool>> clicks{
        {"Root", true},  {"VBProjectFile", true}, {"JOVParent", false}, {"JOVGlobals", false},
        {"Class", true}, {"Order", false},        {"Class", true},      {"Orders", false}};
    for (const auto& [key, shown] : clicks) {
        Click(key);
        EXPECT_EQ(HintShown(), shown) << key;
    }
    EXPECT_EQ(ui.MenuStates.back(), 3);
}

TEST_F(ProjectTreeTest, AClickOnTheSelectedNodeRunsTheNodeClickAndASelectionByCodeDoesNot) {
    window->DisplayClasses();
    ui.MenuStates.clear();
    window->Nodes->Select(Node("JOVParent"));
    // A selection made by code runs no node click, so nothing is recorded.
    EXPECT_THAT(ui.MenuStates, IsEmpty());
    const QRect place = window->treMain->visualItemRect(Node("JOVParent"));
    QTest::mouseClick(window->treMain->viewport(), Qt::LeftButton, {}, place.center());
    // A mouse click on the node that is already selected still runs the node click.
    EXPECT_THAT(ui.MenuStates, ElementsAre(4));
    QTest::keyClick(window->treMain, Qt::Key_Down);
    // The Down key moves the selection to TypeOf and records its own menu state after the click's.
    EXPECT_THAT(ui.MenuStates, ElementsAre(4, 6));
    EXPECT_EQ(SelectedKey(), "TypeOf");
}

TEST(CommandLineTreeTest, TheProjectOfTheCommandLineIsShownExpanded) {
    MainWindowFixture fixture;
    const std::filesystem::path project = fixture.folder.Path() / "OrderDesk.jov";
    // The fixture project is copied into the test's folder, and that copy is what the command line
    // names.
    std::filesystem::copy_file(FixturePath("generate/direct-v6/project.jov"), project);
    frmMain& window = fixture.Load({project.string()});
    // Stopping the startup timer keeps its handler from running while the tree is checked.
    window.tmrStartup->stop();
    EXPECT_GT(window.Nodes->Count(), 13);
    for (const QTreeWidgetItem* node : window.Nodes->Nodes()) {
        // Every node with children is expanded; leaves are not checked.
        EXPECT_TRUE(node->childCount() == 0 || node->isExpanded()) << TreeNodes::Key(node).Name;
    }
    EXPECT_EQ(TreeNodes::Key(window.Nodes->Selected()).Name, "Root");
    EXPECT_EQ(window.Nodes->Node(NodeKey::Fixed("Class"))->text(0), "Additional Collections/Classes");
}

struct ListMarksTest : ProjectTreeTest {
    ListMarksTest() {
        Add({.Name = "Order", .Table = "Orders", .Collection = true});
        Add({.Name = "Customer", .Table = "Customers"});
        Add({.Name = "Note"});
        // Archive and Recent share the table Orders with Order. Customer and Note share the
        // procedure sp_Find.
        Add({.Name = "Archive", .Parent = "Order", .Table = "Orders"});
        Add({.Name = "Recent", .Table = "Orders", .Domain = true});
        AddProcedureMethod(*window->Classes->Item("Customer"), "Find", "sp_Find");
        AddProcedureMethod(*window->Classes->Item("Customer"), "Total", "sp_Total");
        AddProcedureMethod(*window->Classes->Item("Note"), "Find", "sp_Find");
        window->DisplayClasses();
        // The lists are refilled by hand after the rebuild, three items each, so their contents
        // are known.
        window->lstTables->clear();
        for (const char* table : {"Customers", "Orders", "States"}) {
            AddListItem(window->lstTables, table);
        }
        window->lstSPs->clear();
        for (const char* procedure : {"sp_Find", "sp_Total", "sp_Other"}) {
            AddListItem(window->lstSPs, procedure);
        }
    }
};

TEST_F(ListMarksTest, ClassAndCollectionNodesMarkTheirTableOnTheTablesTab) {
    ShowTab(0);
    window->treMain_NodeClick(Node("Customer"));
    EXPECT_THAT(BoldItems(window->lstTables), ElementsAre("Customers"));
    window->treMain_NodeClick(Node("Orders"));
    EXPECT_THAT(BoldItems(window->lstTables), ElementsAre("Orders"));
    window->treMain_NodeClick(Node("Note"));
    // Note has no table, so clicking it leaves no table marked.
    EXPECT_THAT(BoldItems(window->lstTables), IsEmpty());
}

TEST_F(ListMarksTest, AClassNodeMarksItsProceduresOnTheProceduresTab) {
    ShowTab(2);
    window->treMain_NodeClick(Node("Customer"));
    EXPECT_THAT(BoldItems(window->lstSPs), ElementsAre("sp_Find", "sp_Total"));
    window->treMain_NodeClick(Node("Orders"));
    // The collection node Orders marks no procedures, and it clears the marks left by Customer.
    EXPECT_THAT(BoldItems(window->lstSPs), IsEmpty());
}

TEST_F(ListMarksTest, AHiddenPaneOrTheViewsTabKeepsTheListMarksButTheTreeLosesItsOwn) {
    ShowTab(0);
    window->treMain_NodeClick(Node("Customer"));
    TreeNodes::SetBold(Node("Order"), true);
    window->Panes.pmDatasourceVisible = false;
    window->treMain_NodeClick(Node("Orders"));
    // With the pane hidden, the list keeps Customers' mark from the earlier click, while the
    // tree's bold Order is cleared.
    EXPECT_THAT(BoldItems(window->lstTables), ElementsAre("Customers"));
    EXPECT_THAT(BoldNodes(), IsEmpty());
    window->Panes.pmDatasourceVisible = true;
    ShowTab(1);
    ASSERT_EQ(window->tabDatasource->currentIndex(), 1);
    window->treMain_NodeClick(Node("Orders"));
    // Tab 1 is not the tables tab, so the click leaves the table marks as they were.
    EXPECT_THAT(BoldItems(window->lstTables), ElementsAre("Customers"));
}

TEST_F(ListMarksTest, ATableMarksEveryNodeOfItsClassesAndExpandsTheirAncestors) {
    window->treMain->collapseAll();
    // Customers starts bold, which shows that a table click clears the list's own marks.
    TreeNodes::SetBold(window->lstTables->topLevelItem(0), true);
    SelectTable("Orders");
    window->lstTables_ItemClick(window->lstTables->currentItem());
    // Every node of a class on the table Orders is marked: the collection Orders, Order, Archive
    // below it and the lookup Recent. Their ancestors are expanded.
    EXPECT_THAT(BoldNodes(), ElementsAre("Orders", "Order", "Archive", "Recent"));
    EXPECT_THAT(BoldItems(window->lstTables), IsEmpty());
    EXPECT_TRUE(Node("JOVParent")->isExpanded());
    EXPECT_TRUE(Node("Orders")->isExpanded());
    EXPECT_TRUE(Node("Order")->isExpanded());
    EXPECT_TRUE(Node("TypeOf")->isExpanded());
}

TEST_F(ListMarksTest, TheNoDataSourceItemChangesNothing) {
    window->lstTables->clear();
    // The key NONE with the text shown for no datasource.
    AddListItem(window->lstTables, "NONE")->setText(0, "<no datasource defined>");
    TreeNodes::SetBold(Node("Order"), true);
    SelectTable("NONE");
    window->lstTables_ItemClick(window->lstTables->currentItem());
    EXPECT_THAT(BoldNodes(), ElementsAre("Order"));
    bool dragged = false;
    window->RunDrag = [&](QDrag&) { dragged = true; };
    // Moving with the left button held over the NONE item starts no drag.
    SendMouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
    EXPECT_FALSE(dragged);
    // Nor does a right-button release open the data popup there.
    EXPECT_EQ(NextPopup([&] { SendMouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton); }), "");
}

TEST_F(ListMarksTest, AProcedureMarksTheClassNodesWithoutExpanding) {
    window->treMain->collapseAll();
    window->lstSPs_ItemClick(window->lstSPs->topLevelItem(0));
    // sp_Find marks Customer and Note but expands no ancestor.
    EXPECT_THAT(BoldNodes(), ElementsAre("Customer", "Note"));
    EXPECT_FALSE(Node("JOVParent")->isExpanded());
    window->lstSPs_ItemClick(window->lstSPs->topLevelItem(2));
    // sp_Other belongs to no class, and clicking it clears the earlier marks.
    EXPECT_THAT(BoldNodes(), IsEmpty());
}

TEST_F(ListMarksTest, EachColumnClickTurnsTheSortOrder) {
    window->lstTables_ColumnClick(0);
    // The first call sorts the list ascending.
    EXPECT_THAT(ListTexts(window->lstTables), ElementsAre("Customers", "Orders", "States"));
    EXPECT_TRUE(window->lstTables->isSortingEnabled());
    const QHeaderView* header = window->lstTables->header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
    // A real header click on the same column turns the order to descending.
    EXPECT_THAT(ListTexts(window->lstTables), ElementsAre("States", "Orders", "Customers"));
}

TEST_F(ListMarksTest, TheRightButtonAloneOpensTheDataPopup) {
    SelectTable("Orders");
    // A right-button release while the left button is still held opens no popup.
    EXPECT_EQ(NextPopup([&] { SendMouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::LeftButton); }), "");
    EXPECT_EQ(NextPopup([&] { SendMouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton); }),
              "popData");
}

TEST_F(ListMarksTest, TheLeftButtonAloneStartsTheTableDragNamingTheList) {
    SelectTable("Orders");
    std::vector<QString> sources;
    window->RunDrag = [&](QDrag& drag) { sources.push_back(DragSourceName(drag.mimeData())); };
    // Only the move with the left button alone starts a drag. Its data names the source list,
    // lstTables.
    SendMouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton | Qt::RightButton);
    SendMouse(QEvent::MouseMove, Qt::NoButton, Qt::RightButton);
    SendMouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
    EXPECT_THAT(sources, ElementsAre("lstTables"));
}

} // namespace
