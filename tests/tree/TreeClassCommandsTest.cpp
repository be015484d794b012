/*
 * Tests the main window's class commands on the project tree: delete, double-click and edit, and
 * the right-click popups. The fixture loads the window, builds the classes in Project, registers
 * their class and collection names as a project read would, and draws the tree. Each test selects
 * a node and runs a window handler, either directly or through simulated mouse input on the tree's
 * viewport. It then checks the message boxes, answers, pointers and menu states recorded in ui,
 * the class order, the registered names and the rebuilt tree. Editor subclasses installed in the
 * window's Parts record each editor request, or add a class, in place of the class editor.
 */
#include "ClassEditorLauncher.h"
#include "CommandBar.h"
#include "MainWindowFixture.h"
#include "NextModal.h"
#include "TreeClasses.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Order (Orders) holds Lines with Line, which holds Detail, and Payment;
// State is Order's lookup class; Note (Notes) has no table; Security is
// required by Component Services; "lines" is a class of a project made
// elsewhere that carries the name of Line's collection.
const std::vector<ClassRow> Project{
    {.Name = "Order", .Table = "Orders", .Collection = true},
    {.Name = "Line", .Parent = "Order", .Table = "Lines", .Collection = true},
    {.Name = "Detail", .Parent = "Line", .Table = "Details"},
    {.Name = "Payment", .Parent = "Order", .Table = "Payments"},
    {.Name = "State", .Parent = "Order", .Table = "States", .Domain = true},
    {.Name = "Note", .Collection = true},
    {.Name = "Security", .Required = true},
    {.Name = "lines"},
};

struct TreeClassCommandsTest : MainWindowFixture, ::testing::Test {
    TreeClassCommandsTest() {
        Load();
        // The splash window is deleted and both its pointer and its form flag are cleared before
        // any class is added, so no splash state is left once the fixture is built.
        delete static_cast<QWidget*>(context.SplashWindow);
        context.SplashWindow = nullptr;
        context.Forms.frmSplash = false;
        // IsOpeningProject is set only around AddExisting, as while a project file is read.
        // AddUnseenClass wraps its own AddExisting the same way.
        context.IsOpeningProject = true;
        // Each class's name is registered, and its collection name too when CreateCollection is
        // set. For example, Order registers "Order" and "Orders", while Detail registers only
        // "Detail".
        for (const auto& Class : MakeTreeClasses(context, Project)) {
            window->Classes->AddExisting(Class, Class->ClassName);
            Register(Class->ClassName);
            if (Class->CreateCollection) {
                Register(Class->CollectionName);
            }
        }
        context.IsOpeningProject = false;
        // The tree is drawn once every class is in place. Clearing the modified flag and the
        // recorded boxes means each test sees only what its own command changes, so its first box
        // is at index 0.
        window->DisplayClasses();
        window->Project->SetModified(false);
        ui.Boxes.clear();
    }

    // As a project file is read: a name held already, whatever its case, is
    // not registered twice.
    void Register(const std::string& name) {
        // "lines" arrives after Line has registered "Lines". ClassNameExists matches it whatever
        // its case, so it is skipped, and AllNames holds ten names with no "lines".
        if (!Names().ClassNameExists(name)) {
            Names().Add(name, name);
        }
    }
    MOXClassCollectionNames& Names() const { return *window->Project->ClassCollectionNames(); }
    QTreeWidgetItem* Node(const std::string& key) const { return NamedNode(key); }
    // Returns the key name of the tree's selected node. Tests compare it after a rebuild to see
    // which node ended up selected.
    std::string SelectedKey() const { return TreeNodes::Key(window->Nodes->Selected()).Name; }
    void Select(const std::string& key) { window->Nodes->Select(Node(key)); }
    // Lists the class names in the collection's iteration order, which tests compare exactly to
    // check where a kept or replaced class now sits.
    std::vector<std::string> ClassOrder() const {
        std::vector<std::string> names;
        for (const auto& Class : *window->Classes) {
            names.push_back(Class->ClassName);
        }
        return names;
    }
    // Lists the registered class and collection names in their stored order.
    std::vector<std::string> Registered() const {
        std::vector<std::string> names;
        for (const auto& name : Names()) {
            names.push_back(name->ClassCollectionName);
        }
        return names;
    }
    // Takes a plain function pointer, so only captureless predicates such as IsBold and IsExpanded
    // fit. Keys come back in the order Nodes() yields the nodes.
    std::vector<std::string> NodesWhere(bool (*test)(const QTreeWidgetItem*)) const {
        std::vector<std::string> keys;
        for (const QTreeWidgetItem* node : window->Nodes->Nodes()) {
            if (test(node)) {
                keys.push_back(TreeNodes::Key(node).Name);
            }
        }
        return keys;
    }
    static bool IsBold(const QTreeWidgetItem* node) { return TreeNodes::Bold(node); }
    static bool IsExpanded(const QTreeWidgetItem* node) { return node->isExpanded(); }
    // Reads column 0 of every top-level row of the preview list, so two snapshots can be compared
    // line for line.
    QStringList PreviewLines() const {
        QStringList lines;
        for (int i = 0; i < window->lstPreview->topLevelItemCount(); ++i) {
            lines.push_back(window->lstPreview->topLevelItem(i)->text(0));
        }
        return lines;
    }
};

// --- Delete ---------------------------------------------------------------------

struct DeleteCase {
    // Key of the node to select before the delete runs.
    std::string Selected;
    // Answer queued for the confirm box. Only OK may remove classes or mark the project modified.
    MsgResult Answer;
    // Expected question, before the fixed Undone sentence is appended.
    std::string Question;
    // Classes expected to remain, in collection order.
    std::vector<std::string> ClassesLeft;
    // Names expected to remain registered, in order.
    std::vector<std::string> NamesLeft;
};

const std::vector<std::string> AllClasses{"Order", "Line", "Detail",   "Payment",
                                          "State", "Note", "Security", "lines"};
const std::vector<std::string> AllNames{"Order",   "Orders", "Line", "Lines", "Detail",
                                        "Payment", "State",  "Note", "Notes", "Security"};
constexpr char Undone[] = "This action cannot be undone.";

struct DeleteTest : TreeClassCommandsTest, ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteTest, AsksForTheSetAndRemovesItsClassesOnOk) {
    const DeleteCase& c = GetParam();
    // The answer is queued before the command runs, so the confirm box takes it instead of waiting
    // for the user.
    ui.Answers.push_back(c.Answer);
    Select(c.Selected);
    window->DeleteSelectedClass();
    ASSERT_EQ(ui.Boxes.size(), 1U);
    EXPECT_EQ(ui.Boxes[0].Text, c.Question + Undone);
    EXPECT_EQ(ui.Boxes[0].Title, "Confirm Delete");
    EXPECT_EQ(ui.Boxes[0].Buttons, MsgButtons::OKCancel);
    EXPECT_EQ(ui.Boxes[0].Icon, MsgIcon::Question);
    EXPECT_EQ(ui.Boxes[0].DefaultButton, 2);
    EXPECT_THAT(ClassOrder(), ElementsAreArray(c.ClassesLeft));
    EXPECT_THAT(Registered(), ElementsAreArray(c.NamesLeft));
    // The project counts as modified exactly when the user answered OK.
    EXPECT_EQ(window->Project->Modified(), c.Answer == MsgResult::OK);
    // No node may be left bold once the command ends, whichever answer was given.
    EXPECT_THAT(NodesWhere(IsBold), IsEmpty());
    // Every remaining class must have a node, which proves the tree was rebuilt and not just
    // pruned.
    for (const std::string& name : c.ClassesLeft) {
        EXPECT_NE(Node(name), nullptr) << name << " is shown after the rebuild";
    }
}

// The Order case lists Lines, Payment, Line and Detail in walk order and removes those classes and
// their names. State, Order's lookup class, is neither listed nor removed. The Orders collection
// node lists Order itself first. Notes removes only Note and its two names. Cancel leaves every
// class and name.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeleteTest,
    ::testing::Values(
        DeleteCase{"Detail",
                   MsgResult::OK,
                   "Are you sure you want to delete Detail?\r\n",
                   {"Order", "Line", "Payment", "State", "Note", "Security", "lines"},
                   {"Order", "Orders", "Line", "Lines", "Payment", "State", "Note", "Notes", "Security"}},
        DeleteCase{"Order",
                   MsgResult::OK,
                   "Are you sure you want to delete Order and the following subclasses?\r\n"
                   "Lines\r\nPayment\r\nLine\r\nDetail\r\n",
                   {"State", "Note", "Security", "lines"},
                   {"State", "Note", "Notes", "Security"}},
        DeleteCase{"Orders",
                   MsgResult::OK,
                   "Are you sure you want to delete Orders and the following subclasses?\r\n"
                   "Order\r\nLines\r\nPayment\r\nLine\r\nDetail\r\n",
                   {"State", "Note", "Security", "lines"},
                   {"State", "Note", "Notes", "Security"}},
        DeleteCase{"Notes",
                   MsgResult::OK,
                   "Are you sure you want to delete Notes?\r\n",
                   {"Order", "Line", "Detail", "Payment", "State", "Security", "lines"},
                   {"Order", "Orders", "Line", "Lines", "Detail", "Payment", "State", "Security"}},
        DeleteCase{"Order", MsgResult::Cancel,
                   "Are you sure you want to delete Order and the following subclasses?\r\n"
                   "Lines\r\nPayment\r\nLine\r\nDetail\r\n",
                   AllClasses, AllNames}));

// Cancel must leave the nodes the walk expanded (Order, Lines, Line) as they are, and keep Order
// selected.
TEST_F(TreeClassCommandsTest, CancelKeepsTheExpansionsOfTheWalk) {
    ui.Answers.push_back(MsgResult::Cancel);
    Select("Order");
    window->DeleteSelectedClass();
    EXPECT_THAT(NodesWhere(IsExpanded), ::testing::IsSupersetOf({"Order", "Lines", "Line"}));
    EXPECT_EQ(SelectedKey(), "Order");
}

// Only the required class produces a box. The JOVParent group node, Root (even carrying a class
// Tag) and no selection at all must do nothing, so the box count stays at one.
TEST_F(TreeClassCommandsTest, ARequiredClassOrANodeOfNoClassIsNotDeleted) {
    Select("Security");
    window->DeleteSelectedClass();
    ASSERT_EQ(ui.Boxes.size(), 1U);
    EXPECT_EQ(ui.Boxes[0].Text, "This class is a required Component Services class and cannot be deleted.");
    EXPECT_EQ(ui.Boxes[0].Title, "Component Services Required Class");
    EXPECT_EQ(ui.Boxes[0].Buttons, MsgButtons::OK);
    EXPECT_EQ(ui.Boxes[0].Icon, MsgIcon::Information);
    // "Root" carries the project's description as its Tag, here a class's Tag.
    Node("Root")->setData(0, TreeRoles::Tag, "Class");
    for (const char* key : {"JOVParent", "Root"}) {
        Select(key);
        window->DeleteSelectedClass();
    }
    window->Nodes->Select(nullptr);
    window->DeleteSelectedClass();
    EXPECT_EQ(ui.Boxes.size(), 1U);
    EXPECT_THAT(ClassOrder(), ElementsAreArray(AllClasses));
    EXPECT_FALSE(window->Project->Modified());
}

// The DeleteClass tool of the ctxClass band goes through the same delete path, which the queued OK
// lets finish.
TEST_F(TreeClassCommandsTest, TheDeleteCommandRunsTheDelete) {
    ui.Answers.push_back(MsgResult::OK);
    Select("Detail");
    window->actbar_Click(window->actBar->Tool("ctxClass", "DeleteClass"));
    EXPECT_EQ(window->Classes->Item("Detail"), nullptr);
}

// --- Double-click ---------------------------------------------------------------

struct DoubleClickTest : TreeClassCommandsTest {
    // A class the tree shows only once it is rebuilt.
    void AddUnseenClass() {
        // Memo joins the classes without a redraw, so Rebuilt reports whether the handler under
        // test rebuilt the tree.
        context.IsOpeningProject = true;
        window->Classes->AddExisting(MakeTreeClass(context, {.Name = "Memo"}), "Memo");
        context.IsOpeningProject = false;
    }
    bool Rebuilt() const { return Node("Memo") != nullptr; }
};

TEST_F(DoubleClickTest, RootOpensTheProjectPropertiesAndStopsWhenTheyAreCancelled) {
    // Runs both answers of the properties callback. It receives false and returns true when
    // cancelled, and only a non-cancelled answer is followed by a rebuild. Memo is removed at the
    // end of each pass so the next pass can add it again.
    for (const bool cancelled : {true, false}) {
        std::vector<bool> calls;
        window->Parts.frmProjectProperties = [&](bool mts) {
            calls.push_back(mts);
            return cancelled;
        };
        AddUnseenClass();
        Select("Root");
        window->treMain_DblClick();
        EXPECT_THAT(calls, ElementsAre(false));
        EXPECT_EQ(Rebuilt(), !cancelled);
        EXPECT_EQ(SelectedKey(), "Root");
        window->Classes->Remove("Memo");
    }
}

TEST_F(DoubleClickTest, WithoutThePropertiesDialogRootCountsAsCancelled) {
    // With no properties callback, Root acts as a cancel and the status panel shows the fixed
    // text.
    window->Parts.frmProjectProperties = nullptr;
    AddUnseenClass();
    Select("Root");
    window->treMain_DblClick();
    EXPECT_FALSE(Rebuilt());
    EXPECT_EQ(window->StatusPanel->text(), "Not available yet.");
}

// The EditClass tool on a collapsed group node expands it, rebuilds the tree and reselects the
// node. The last menu state must be the one the node click records.
TEST_F(DoubleClickTest, AGroupNodeExpandsAndStaysSelectedAfterTheRebuild) {
    AddUnseenClass();
    Node("TypeOf")->setExpanded(false);
    Select("TypeOf");
    ui.MenuStates.clear();
    window->actbar_Click(window->actBar->Tool("ctxClass", "EditClass"));
    EXPECT_TRUE(Rebuilt());
    EXPECT_TRUE(Node("TypeOf")->isExpanded());
    EXPECT_EQ(SelectedKey(), "TypeOf");
    EXPECT_EQ(ui.MenuStates.back(), 6) << "the node click ran for the node";
}

TEST_F(DoubleClickTest, NoSelectedNodeDoesNothing) {
    AddUnseenClass();
    window->Nodes->Select(nullptr);
    window->treMain_DblClick();
    EXPECT_FALSE(Rebuilt());
}

// Qt's own toggle on a double-click is off: an expanded node stays expanded.
TEST_F(DoubleClickTest, ADoubleClickOnTheTreeRunsTheHandler) {
    // The window must be shown so visualItemRect gives real geometry and the mouse events reach
    // the viewport.
    window->show();
    Node("JOVParent")->setExpanded(true);
    AddUnseenClass();
    const QPoint at = window->treMain->visualItemRect(Node("JOVParent")).center();
    // The first press of a double-click comes as a click of its own.
    QTest::mouseClick(window->treMain->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(window->treMain->viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(Rebuilt());
    EXPECT_TRUE(Node("JOVParent")->isExpanded());
    EXPECT_EQ(SelectedKey(), "JOVParent");
}

// --- Edit -----------------------------------------------------------------------

// Answers as the class editor would, after recording the request.
struct EditorDouble : ClassEditorLauncher {
    // Records the request, then answers whatever Answer returns for the class being edited. Answer
    // must be set before any double-click reaches the editor.
    std::shared_ptr<JOVClass> ShowClassEditor(const ClassEditorRequest& request) override {
        Requests.push_back(request);
        return Answer(*request.CurrentClass);
    }
    std::function<std::shared_ptr<JOVClass>(JOVClass&)> Answer;
    std::vector<ClassEditorRequest> Requests;
};

struct EditTest : TreeClassCommandsTest {
    // Installed at construction, so every double-click on a class in an EditTest goes to this
    // editor.
    EditTest() { window->Parts.frmAddEditClass = editor; }
    std::shared_ptr<EditorDouble> editor = std::make_shared<EditorDouble>();
};

// In the first pass the editor answers the live object: the pointer and the order stay. In the
// second it changes the live object but answers a clone taken beforehand. The window then keeps
// the clone as Payment, moves it last, leaves the names as they were and keeps it under Order.
TEST_F(EditTest, OkKeepsTheObjectAndADiscardPutsTheCopyLastUnderTheSameName) {
    const auto payment = window->Classes->Item("Payment");
    editor->Answer = [&](JOVClass& Class) { return window->Classes->Item(Class.ClassName); };
    Select("Payment");
    window->treMain_DblClick();
    EXPECT_EQ(window->Classes->Item("Payment"), payment);
    EXPECT_THAT(ClassOrder(), ElementsAreArray(AllClasses));

    // The editor changes the class, then the user discards: it answers the
    // class as it was when it opened.
    editor->Answer = [](JOVClass& Class) {
        auto before = Class.Clone();
        Class.CollectionAddNewKey = true;
        return before;
    };
    window->treMain_DblClick();
    ASSERT_EQ(editor->Requests.size(), 2U);
    EXPECT_EQ(editor->Requests[1].FormMode, 1);
    EXPECT_EQ(editor->Requests[1].CurrentClass, payment);
    const auto kept = window->Classes->Item("Payment");
    EXPECT_NE(kept, payment);
    EXPECT_FALSE(kept->CollectionAddNewKey);
    EXPECT_THAT(ClassOrder(),
                ElementsAre("Order", "Line", "Detail", "State", "Note", "Security", "lines", "Payment"));
    EXPECT_THAT(Registered(), ElementsAreArray(AllNames));
    EXPECT_EQ(Node("Payment")->parent(), Node("Order"));
    EXPECT_EQ(SelectedKey(), "Payment");
}

// A null answer, as from an editor closed while loading, leaves the same object in the same place.
TEST_F(EditTest, AnEditorClosedDuringItsLoadKeepsTheClass) {
    const auto note = window->Classes->Item("Note");
    editor->Answer = [](JOVClass&) { return nullptr; };
    Select("Note");
    window->treMain_DblClick();
    EXPECT_EQ(window->Classes->Item("Note"), note);
    EXPECT_THAT(ClassOrder(), ElementsAreArray(AllClasses));
}

// A collection node opens the editor on its own class: Notes gives Note and Lines gives Line.
TEST_F(EditTest, ACollectionNodeEditsItsClass) {
    editor->Answer = [](JOVClass&) { return nullptr; };
    for (const char* collection : {"Notes", "Lines"}) {
        Select(collection);
        window->treMain_DblClick();
    }
    ASSERT_EQ(editor->Requests.size(), 2U);
    EXPECT_EQ(editor->Requests[0].CurrentClass, window->Classes->Item("Note"));
    EXPECT_EQ(editor->Requests[1].CurrentClass, window->Classes->Item("Line"));
}

// A required class is refused before the editor is reached, and the hourglass pointer set for the
// command is turned back to the default.
TEST_F(EditTest, ARequiredClassIsRefusedAndThePointerComesBack) {
    Select("Security");
    ui.Pointers.clear();
    window->EditSelectedClass(false);
    EXPECT_TRUE(editor->Requests.empty());
    ASSERT_EQ(ui.Boxes.size(), 1U);
    EXPECT_EQ(ui.Boxes[0].Text, "This class is a required Component Services class and cannot be edited.");
    EXPECT_EQ(ui.Boxes[0].Title, "Component Services Required Class");
    EXPECT_EQ(ui.Boxes[0].Icon, MsgIcon::Information);
    EXPECT_THAT(ui.Pointers, ElementsAre(MousePointer::Hourglass, MousePointer::Default));
}

// The editor renames the live class in both the collection and the object. Payment's node is then
// gone, and the selection falls on whatever node sits at Payment's former index, which is read
// before the double-click.
TEST_F(EditTest, AClassRenamedInTheEditorLeavesTheSelectionOfTheRebuild) {
    editor->Answer = [&](JOVClass& Class) {
        auto live = window->Classes->Item(Class.ClassName);
        window->Classes->ChangeClassName(live, "Payment", "Charge");
        live->ClassName = "Charge";
        return live;
    };
    const long index = TreeNodes::Index(Node("Payment"));
    Select("Payment");
    window->treMain_DblClick();
    EXPECT_EQ(Node("Payment"), nullptr);
    EXPECT_NE(Node("Charge"), nullptr);
    EXPECT_EQ(SelectedKey(), TreeNodes::Key(window->Nodes->NodeAt(index)).Name);
}

// --- Popups ---------------------------------------------------------------------

struct PopupCase {
    // Key of the node selected before the mouse release.
    std::string Selected;
    Qt::MouseButton Button;
    // Expected band name of the popup, or empty when no popup should open.
    std::string Band;
    // State the class tools must show while the popup is open.
    bool ClassToolsEnabled = false;
};

struct PopupTest : TreeClassCommandsTest, ::testing::WithParamInterface<PopupCase> {};

TEST_P(PopupTest, TheSelectedNodeGivesTheBand) {
    const PopupCase& c = GetParam();
    Select(c.Selected);
    QAction* deleteClass = window->actBar->Tool("ctxClass", "DeleteClass");
    QAction* editClass = window->actBar->Tool("ctxClass", "EditClass");
    // Both tools start in the opposite state, so the test proves the popup handler itself sets
    // them.
    deleteClass->setEnabled(!c.ClassToolsEnabled);
    editClass->setEnabled(!c.ClassToolsEnabled);
    std::vector<bool> shown;
    // A zero-delay timer fires inside the popup's event loop and captures the tool states while
    // the popup is open.
    QTimer::singleShot(0, [&] { shown = {deleteClass->isEnabled(), editClass->isEnabled()}; });
    EXPECT_EQ(NextPopup([&] { window->treMain_MouseUp(c.Button); }), c.Band);
    if (c.Band == "ctxClass") {
        EXPECT_THAT(shown, ElementsAre(c.ClassToolsEnabled, c.ClassToolsEnabled));
        // Whatever state they had while shown, both tools must be enabled once the popup closes.
        EXPECT_TRUE(deleteClass->isEnabled() && editClass->isEnabled()) << "enabled again once closed";
    }
}

// The middle button acts like the right button and the left button opens nothing. The group nodes
// open nothing. Only Security, the required class, shows its class tools disabled.
INSTANTIATE_TEST_SUITE_P(Cases, PopupTest,
                         ::testing::Values(PopupCase{"Root", Qt::RightButton, "ctxProject"},
                                           PopupCase{"Root", Qt::MiddleButton, "ctxProject"},
                                           PopupCase{"Root", Qt::LeftButton, ""},
                                           PopupCase{"Class", Qt::RightButton, "ctxClassRoot"},
                                           PopupCase{"Order", Qt::RightButton, "ctxClass", true},
                                           PopupCase{"Order", Qt::LeftButton, ""},
                                           PopupCase{"Orders", Qt::RightButton, "ctxClass", true},
                                           PopupCase{"State", Qt::MiddleButton, "ctxClass", true},
                                           PopupCase{"Notes", Qt::RightButton, "ctxClass", true},
                                           PopupCase{"Security", Qt::RightButton, "ctxClass", false},
                                           PopupCase{"JOVParent", Qt::RightButton, ""},
                                           PopupCase{"TypeOf", Qt::RightButton, ""},
                                           PopupCase{"JOVRequired", Qt::RightButton, ""}));

TEST_F(TreeClassCommandsTest, NoSelectedNodeNoPopup) {
    window->Nodes->Select(nullptr);
    EXPECT_EQ(NextPopup([&] { window->treMain_MouseUp(Qt::RightButton); }), "");
}

// A right press selects the node under the mouse, as Qt's trees do; the
// release, wherever it falls, opens the popup of the selected node.
TEST_F(TreeClassCommandsTest, ARightClickOnTheTreeOpensThePopupOfTheSelectedNode) {
    // Pressing on Root selects it, so the release over Class still opens Root's ctxProject popup.
    // A left click opens no popup.
    window->show();
    Node("Order")->setExpanded(true);
    window->Nodes->MakeVisible(Node("Order"));
    QWidget* viewport = window->treMain->viewport();
    auto at = [&](const char* key) { return window->treMain->visualItemRect(Node(key)).center(); };
    EXPECT_EQ(NextPopup([&] {
                  QTest::mousePress(viewport, Qt::RightButton, {}, at("Root"));
                  QTest::mouseRelease(viewport, Qt::RightButton, {}, at("Class"));
              }),
              "ctxProject");
    EXPECT_EQ(NextPopup([&] {
                  QTest::mousePress(viewport, Qt::RightButton, {}, at("Order"));
                  QTest::mouseRelease(viewport, Qt::RightButton, {}, at("Order"));
              }),
              "ctxClass");
    EXPECT_EQ(SelectedKey(), "Order");
    EXPECT_EQ(NextPopup([&] { QTest::mouseClick(viewport, Qt::LeftButton, {}, at("Root")); }), "");
}

// The editor's OK adds "Invoice" where the request asks.
struct AddingEditor : ClassEditorLauncher {
    // Creates Invoice and takes the request's parent, with "n/a" turned into an empty parent. It
    // adds the class and registers its name before answering it.
    AddingEditor(const ProgramContext& context, frmMain& window) : context_(&context), window_(&window) {}
    std::shared_ptr<JOVClass> ShowClassEditor(const ClassEditorRequest& request) override {
        auto Class = std::make_shared<JOVClass>(*context_);
        Class->ClassName = "Invoice";
        Class->ParentClassName = request.ParentClassName == "n/a" ? "" : request.ParentClassName;
        window_->Classes->AddExisting(Class, Class->ClassName, true);
        window_->Project->ClassCollectionNames()->Add(Class->ClassName, Class->ClassName);
        return Class;
    }
    const ProgramContext* context_;
    frmMain* window_;
};

// The popup's command runs while the tree still has the release of the
// right click: the rebuild's selection stays, and the preview and the
// commands follow the selected node.
TEST_F(TreeClassCommandsTest, ANewClassFromANodesPopupIsSelectedAndShown) {
    window->show();
    window->Parts.frmAddEditClass = std::make_shared<AddingEditor>(context, *window);
    QWidget* viewport = window->treMain->viewport();
    for (const char* pressed : {"Class", "Order"}) {
        // Each pass removes Invoice from the classes and the names and redraws the tree, so both
        // passes start from the same state.
        window->Classes->Remove("Invoice");
        window->Project->ClassCollectionNames()->Remove("Invoice");
        window->DisplayClasses();
        window->Nodes->MakeVisible(Node(pressed));
        Select(pressed);
        const QPoint at = window->treMain->visualItemRect(Node(pressed)).center();
        // Runs inside the popup's loop: it finds the open menu, looks up NewClass in the band
        // named after the menu, closes the menu, then triggers the command.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            QAction* newClass = window->actBar->Tool(menu->objectName().toStdString(), "NewClass");
            menu->close();
            newClass->trigger();
        });
        QTest::mousePress(viewport, Qt::RightButton, {}, at);
        QTest::mouseRelease(viewport, Qt::RightButton, {}, at);
        // Lets the rest of the release and any queued events run before the tree is checked.
        QApplication::processEvents();
        ASSERT_NE(Node("Invoice"), nullptr) << pressed;
        EXPECT_EQ(SelectedKey(), "Invoice") << pressed;
        EXPECT_EQ(window->treMain->selectedItems(), QList<QTreeWidgetItem*>{Node("Invoice")}) << pressed;
        ASSERT_FALSE(ui.MenuStates.empty());
        const int menus = ui.MenuStates.back();
        const QStringList preview = PreviewLines();
        // Clicking Invoice again must change neither the menu state nor the preview, which shows
        // that both already followed the selection.
        window->treMain_NodeClick(Node("Invoice"));
        EXPECT_EQ(ui.MenuStates.back(), menus) << pressed;
        EXPECT_EQ(PreviewLines(), preview) << pressed;
    }
}

} // namespace
