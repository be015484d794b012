/*
 * Drives the main window through synthetic Qt mouse and drag events to check drags from the table
 * list and from the class tree onto tree nodes. The fixture loads a window with five classes, an
 * expanded tree, one current "Orders" table row and a recording class editor. The helpers send
 * events to the tree viewport at node centres. The RunDrag hook replaces the drag loop, so a test
 * can inspect the QDrag or drop while the drag is still running. Each test then checks the
 * editor's requests, the recorded message boxes and mouse pointers, the class order, the drop
 * highlight and the project's modified flag.
 */
#include "ClassEditorDouble.h"
#include "DragSource.h"
#include "MainWindowFixture.h"
#include "ObjectListView.h"
#include "TreeClasses.h"
#include "TreeDrag.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTreeWidget>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;

// Builds its window before each test, so every test starts from the same five classes and one
// table row.
struct TreeDragTest : MainWindowFixture, ::testing::Test {
    TreeDragTest() {
        Load();
        // The splash window is destroyed and its pointer and flag are cleared, so nothing later
        // refers to the freed widget.
        delete static_cast<QWidget*>(context.SplashWindow);
        context.SplashWindow = nullptr;
        context.Forms.frmSplash = false;
        // This is set only while the classes are added and is cleared before the tree is shown.
        // The tests then expect Project->Modified() to be false until a drop changes something.
        context.IsOpeningProject = true;
        // Customer has a collection, Order is Customer's child with table "Orders", Status is a
        // domain class and Tool has no table, which covers each kind of placement.
        for (const ClassRow& row : std::vector<ClassRow>{{"Customer", "", "Customer", false, true},
                                                         {"Order", "Customer", "Orders"},
                                                         {"Product", "", "Product"},
                                                         {"Status", "", "Status", true},
                                                         {"Tool", "", ""}}) {
            auto Class = MakeTreeClass(context, row);
            // Each class is registered in the window's classes and in the project's collection
            // names under its own name.
            window->Classes->AddExisting(Class, row.Name);
            window->Project->ClassCollectionNames()->Add(row.Name, row.Name);
        }
        context.IsOpeningProject = false;
        window->DisplayClasses();
        // Expanding everything gives every node a visible rectangle, which At() needs to find a
        // point on it.
        window->treMain->expandAll();
        // The double stands in for the class editor: it records each request and closes with the
        // answer set in Closes.
        editor = std::make_shared<ClassEditorDouble>(context, *window->Project, *window->Classes);
        window->Parts.frmAddEditClass = editor;
        // A single current row, keyed and tagged "Orders", is what a drag from lstTables carries
        // unless a test selects another row.
        auto* table = new QTreeWidgetItem(window->lstTables, QStringList{"Orders"});
        table->setData(0, ObjectListRoles::Key, "Orders");
        table->setData(0, ObjectListRoles::Tag, "Orders");
        window->lstTables->setCurrentItem(table);
        // Boxes and pointers recorded during setup are dropped, so each test sees only its own.
        ui.Boxes.clear();
        ui.Pointers.clear();
    }

    QTreeWidgetItem* Node(const std::string& key) const { return NamedNode(key); }
    // This is the centre of the node's rectangle in viewport coordinates, the space that mouse and
    // drag events sent to the viewport use.
    QPoint At(const std::string& key) const { return window->treMain->visualItemRect(Node(key)).center(); }
    std::string Highlighted() const {
        const QTreeWidgetItem* node = window->Nodes->DropHighlight();
        // Returns an empty string when no node holds the drop highlight.
        return node == nullptr ? "" : TreeNodes::Key(node).Name;
    }
    void Select(const std::string& key) { window->Nodes->Select(Node(key)); }
    // Gives the window's classes in collection order. Tests use back() because a moved or added
    // class is expected at the end.
    std::vector<std::string> ClassOrder() const {
        std::vector<std::string> names;
        for (const auto& Class : *window->Classes) {
            names.push_back(Class->ClassName);
        }
        return names;
    }

    QWidget* viewport() const { return window->treMain->viewport(); }
    void SendMouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        // The global position is mapped from the same viewport point, so local and global
        // positions agree.
        QMouseEvent event(type, at, window->treMain->viewport()->mapToGlobal(at), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(viewport(), &event);
    }
    // A drag of our own data entering the tree and moving over the point;
    // whether the tree takes a drop there. Moves and drops go to the widget
    // that took the enter.
    bool DragMove(const QString& source, QPoint at) {
        // The events only borrow the mime data, so it is owned here for the length of the call.
        std::unique_ptr<QMimeData> data(NewDragSourceData(source));
        return DragMove(data.get(), at);
    }
    bool DragMove(const QMimeData* data, QPoint at) {
        // The enter and the move go to the same point. The result is true only if both were
        // accepted.
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport(), &enter);
        QDragMoveEvent event(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport(), &event);
        return enter.isAccepted() && event.isAccepted();
    }
    // Below the last node.
    QPoint Empty() const { return {5, viewport()->height() - 2}; }
    // A drop that entered the tree where no node is, so the highlight stays.
    void Drop(const QString& source, QPoint at) {
        std::unique_ptr<QMimeData> data(NewDragSourceData(source));
        // Entering at Empty() means the enter itself cannot move the highlight, so the drop sees
        // the highlight that earlier moves left.
        QDragEnterEvent enter(Empty(), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(viewport(), &enter);
        QDropEvent event(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport(), &event);
    }
    void DragAndDrop(const QString& source, const std::string& key) {
        // The move sets the highlight on the node first, and the drop then acts on it.
        DragMove(source, At(key));
        Drop(source, At(key));
    }

    std::shared_ptr<ClassEditorDouble> editor;
};

// The test expects drag offsets of 10 pixels on each axis to start nothing and an offset of 11
// pixels to start one. Moves without the left button, or with both buttons held, must never start
// a drag.
TEST_F(TreeDragTest, TheLeftButtonAloneDragsTheTreeOnceMovedMoreThan150Twips) {
    std::vector<QString> sources;
    // The hook stands in for running the drag. It records the drag's source name and checks that
    // cursors are set for the move and ignore actions.
    window->RunDrag = [&](QDrag& drag) {
        sources.push_back(DragSourceName(drag.mimeData()));
        EXPECT_FALSE(drag.dragCursor(Qt::MoveAction).isNull());
        EXPECT_FALSE(drag.dragCursor(Qt::IgnoreAction).isNull());
    };
    const QPoint press = At("Product");
    SendMouse(QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    // A left press also selects the node under it, so the drag carries that node.
    ASSERT_EQ(TreeNodes::Key(window->Nodes->Selected()).Name, "Product");
    SendMouse(QEvent::MouseMove, press + QPoint(10, 10), Qt::NoButton, Qt::LeftButton);
    SendMouse(QEvent::MouseMove, press - QPoint(10, 10), Qt::NoButton, Qt::LeftButton);
    SendMouse(QEvent::MouseMove, press + QPoint(11, 0), Qt::NoButton, Qt::RightButton);
    // With the right button also held, the 11-pixel move still starts no drag.
    SendMouse(QEvent::MouseMove, press + QPoint(11, 0), Qt::NoButton, Qt::LeftButton | Qt::RightButton);
    EXPECT_TRUE(sources.empty());
    SendMouse(QEvent::MouseMove, press + QPoint(0, 11), Qt::NoButton, Qt::LeftButton);
    EXPECT_THAT(sources, ElementsAre("treMain"));
    // A right press keeps the left press's position.
    SendMouse(QEvent::MouseButtonPress, press + QPoint(0, 30), Qt::RightButton, Qt::RightButton);
    // This point is only 5 pixels from the left press, so no second drag starts. Measured from the
    // right press it would be 25 pixels and would start one.
    SendMouse(QEvent::MouseMove, press + QPoint(0, 5), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(sources.size(), 1u);
}

TEST_F(TreeDragTest, DraggingOverSetsTheHighlightAndThePicture) {
    // A table accepted over the parent/child group node gets the highlight brush, and DragIcon
    // names the matching picture.
    EXPECT_TRUE(DragMove("lstTables", At("JOVParent")));
    EXPECT_EQ(Highlighted(), "JOVParent");
    EXPECT_EQ(window->DragIcon, "DragTable");
    EXPECT_EQ(Node("JOVParent")->background(0), window->treMain->palette().brush(QPalette::Highlight));

    const QPoint empty = Empty();
    ASSERT_EQ(window->treMain->itemAt(empty), nullptr);
    // Over empty space, the drag is still accepted while the last highlight remains.
    EXPECT_TRUE(DragMove("lstTables", empty));
    EXPECT_EQ(Highlighted(), "JOVParent");

    // The "Class" group refuses tables, which clears both the highlight and the background brush.
    EXPECT_FALSE(DragMove("lstTables", At("Class")));
    EXPECT_EQ(Highlighted(), "");
    EXPECT_EQ(window->DragIcon, "DragTableNoDrop");
    EXPECT_EQ(Node("JOVParent")->background(0), QBrush());
    // Once no highlight is left, empty space refuses the drag too.
    EXPECT_FALSE(DragMove("lstTables", empty));

    Select("Order");
    EXPECT_TRUE(DragMove("treMain", At("Product")));
    EXPECT_EQ(Highlighted(), "Product");
    // Drags from another source, or plain text that is not our drag data, are refused and leave
    // the current highlight in place, unlike a refused table drag.
    EXPECT_FALSE(DragMove("lstSPs", At("JOVParent")));
    QMimeData text;
    text.setText("Customer");
    EXPECT_FALSE(DragMove(&text, At("JOVParent")));
    EXPECT_EQ(Highlighted(), "Product");
}

TEST_F(TreeDragTest, ATableDropOpensTheEditorForANewClassAtThatPlace) {
    // Each place maps to the table type and parent class the editor is expected to receive: the
    // two group nodes give no parent, and a class node gives itself as the parent.
    const std::vector<std::tuple<std::string, long, std::string>> places{
        {"JOVParent", 0, ""}, {"TypeOf", 2, ""}, {"Order", 1, "Order"}};
    for (const auto& [key, type, parent] : places) {
        // Pointers are cleared each round, so each drop is expected to add exactly the
        // hourglass-then-default pair.
        ui.Pointers.clear();
        DragAndDrop("lstTables", key);
        ASSERT_FALSE(editor->Requests.empty()) << key;
        const ClassEditorRequest& request = editor->Requests.back();
        EXPECT_EQ(request.FormMode, 0) << key;
        EXPECT_EQ(request.TableType, type) << key;
        EXPECT_EQ(request.ParentClassName, parent) << key;
        EXPECT_EQ(request.TableName, "Orders") << key;
        EXPECT_FALSE(request.ReadOnly) << key;
        EXPECT_THAT(ui.Pointers, ElementsAre(MousePointer::Hourglass, MousePointer::Default)) << key;
        EXPECT_EQ(Highlighted(), "") << key;
    }
    // The editor's default answer adds nothing, so the five fixture classes stay unchanged.
    EXPECT_EQ(window->Classes->Count(), 5);
    EXPECT_FALSE(window->Project->Modified());
}

// The class editor opens once the drag has ended.
TEST_F(TreeDragTest, ADropDuringTheDragIsHandledWhenTheDragEnds) {
    // The drop happens inside the drag loop, and no request may appear until the drag has
    // returned.
    window->RunDrag = [this](QDrag&) {
        DragAndDrop("lstTables", "JOVParent");
        EXPECT_TRUE(editor->Requests.empty());
    };
    // Starting the drag from the list directly runs the hook. The request appears only after this
    // call returns.
    window->lstTables_MouseMove(Qt::LeftButton);
    ASSERT_EQ(editor->Requests.size(), 1u);
    EXPECT_EQ(editor->Requests[0].TableType, 0);
}

TEST_F(TreeDragTest, ATableDropWithOkAddsTheClass) {
    // With Ok, the double's commit adds the new class.
    editor->Closes = ClassEditorDouble::Answer::Ok;
    DragAndDrop("lstTables", "Customer");
    // The class made from the "Orders" table is appended last, and its node hangs below Customer,
    // where it was dropped.
    EXPECT_EQ(ClassOrder().back(), "Orders");
    EXPECT_EQ(TreeNodes::Key(Node("Orders")->parent()).Name, "Customer");
    EXPECT_EQ(TreeNodes::Key(window->Nodes->Selected()).Name, "Orders");
}

// The editor is given the class's table name, the item's tag, and the table
// that was dragged as the catalogue spells it, which the list's text may not.
TEST_F(TreeDragTest, ATableDropNamesTheDraggedTable) {
    struct Row {
        std::string Text, TableName, Schema, Name;
    };
    // The list text differs from each item's Tag and catalogue names: the first row is quoted with
    // no schema, and the second splits schema "sales" from the name "Invoice Items".
    const std::vector<Row> rows{{"\"sales.invoice\"", "sales.invoice", "", "sales.invoice"},
                                {"sales.Invoice Items", "sales.Invoice Items", "sales", "Invoice Items"}};
    ObjectList tables;
    for (const Row& row : rows) {
        ListItem& item = tables.Add(row.Text, row.Text);
        item.Tag = row.TableName;
        item.CatalogueSchema = row.Schema;
        item.CatalogueName = row.Name;
    }
    // The list is rebuilt from these rows, replacing the fixture's "Orders" row.
    ShowObjectList(tables, window->lstTables);
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        window->lstTables->setCurrentItem(window->lstTables->topLevelItem(i));
        DragAndDrop("lstTables", "JOVParent");
        // Each drop must add exactly one request, so the counts read 1 and then 2.
        ASSERT_EQ(editor->Requests.size(), static_cast<std::size_t>(i + 1));
        const ClassEditorRequest& request = editor->Requests.back();
        EXPECT_EQ(request.TableName, rows[i].TableName);
        EXPECT_EQ(request.DraggedSchema, rows[i].Schema);
        EXPECT_EQ(request.DraggedTable, rows[i].Name);
    }
}

// The list shows such a name with "?" for each character the project lacks:
// the drop says once that it cannot be used, and makes nothing.
TEST_F(TreeDragTest, ATableWhoseNameTheProjectCannotHoldMakesNoClass) {
    // Six '?' characters, the form the list shows for such a name.
    const QString listed(6, '?');
    auto* lost = new QTreeWidgetItem(window->lstTables, QStringList{listed});
    lost->setData(0, ObjectListRoles::Key, listed);
    // The NameLost role, not the text, marks the row as unusable.
    lost->setData(0, ObjectListRoles::NameLost, true);
    window->lstTables->setCurrentItem(lost);
    for (const std::string key : {"JOVParent", "TypeOf", "Order"}) {
        // Boxes are cleared each round so that exactly one box per drop can be checked.
        ui.Boxes.clear();
        DragAndDrop("lstTables", key);
        EXPECT_TRUE(editor->Requests.empty()) << key;
        ASSERT_EQ(ui.Boxes.size(), 1u) << key;
        EXPECT_EQ(ui.Boxes[0].Title, "Invalid Table Name");
        EXPECT_EQ(ui.Boxes[0].Text,
                  "The name: '" + listed.toStdString() +
                      "' cannot be used because it contains characters that a project cannot "
                      "hold. Rename the table in the datasource to make a class from it.");
        EXPECT_EQ(ui.Boxes[0].Icon, MsgIcon::Information);
        EXPECT_EQ(ui.Boxes[0].Buttons, MsgButtons::OK);
        EXPECT_EQ(Highlighted(), "") << key;
    }
    // Unlike a usable table, a refused name never changes the mouse pointer.
    EXPECT_TRUE(ui.Pointers.empty());
    EXPECT_EQ(window->Classes->Count(), 5);
    EXPECT_FALSE(window->Project->Modified());
}

TEST_F(TreeDragTest, ARefusedOrEmptyDropDoesNothing) {
    // A refused target makes no request.
    DragAndDrop("lstTables", "Class");
    EXPECT_TRUE(editor->Requests.empty());
    // Even with a highlight set by hand, a drop over empty space clears it and makes no request or
    // pointer change.
    window->Nodes->SetDropHighlight(Node("JOVParent"));
    Drop("lstTables", Empty());
    EXPECT_EQ(Highlighted(), "");
    EXPECT_TRUE(editor->Requests.empty());
    EXPECT_TRUE(ui.Pointers.empty());
}

// A drag takes the mouse release with it: the list sees the next press
// without one, and the drag from that press carries the row pressed.
TEST_F(TreeDragTest, ATableDragCarriesTheRowUnderThePress) {
    for (const char* name : {"Customers", "Employees"}) {
        auto* table = new QTreeWidgetItem(window->lstTables, QStringList{name});
        table->setData(0, ObjectListRoles::Key, name);
        table->setData(0, ObjectListRoles::Tag, name);
    }
    // With no current row, the press alone must pick the row that is dragged.
    window->lstTables->setCurrentItem(nullptr);
    window->lstTables->clearSelection();
    QWidget* list = window->lstTables->viewport();
    const auto send = [list](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, list->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(list, &event);
    };
    // The drop happens inside the drag, so the list never sees this press's release.
    window->RunDrag = [this](QDrag& drag) {
        EXPECT_EQ(DragSourceName(drag.mimeData()), "lstTables");
        DragAndDrop("lstTables", "JOVParent");
    };
    const auto row = [this](const char* name) {
        const QList<QTreeWidgetItem*> found = window->lstTables->findItems(name, Qt::MatchExactly);
        return window->lstTables->visualItemRect(found.value(0)).center();
    };
    // Each round presses a different row, so a carried row left over from the last press would
    // fail the check on TableName.
    for (const char* name : {"Orders", "Employees", "Customers"}) {
        const std::size_t before = editor->Requests.size();
        send(QEvent::MouseButtonPress, row(name), Qt::LeftButton, Qt::LeftButton);
        ASSERT_NE(SelectedTable(window->lstTables), nullptr) << name;
        EXPECT_EQ(SelectedTable(window->lstTables)->text(0), name);
        // Moving 30 pixels with the left button held starts the drag from the pressed row.
        send(QEvent::MouseMove, row(name) + QPoint(0, 30), Qt::NoButton, Qt::LeftButton);
        ASSERT_EQ(editor->Requests.size(), before + 1) << name;
        EXPECT_EQ(editor->Requests.back().TableName, name);
        // After each drag, only the pressed row is selected.
        EXPECT_EQ(window->lstTables->selectedItems().size(), 1) << name;
    }
    // A press below the rows drags nothing, whatever row is selected.
    const std::size_t before = editor->Requests.size();
    const QPoint below(5, list->height() - 2);
    ASSERT_EQ(window->lstTables->itemAt(below), nullptr);
    send(QEvent::MouseButtonPress, below, Qt::LeftButton, Qt::LeftButton);
    // The drag moves 30 pixels up from a press on no row, then releases.
    send(QEvent::MouseMove, below - QPoint(0, 30), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, below - QPoint(0, 30), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(editor->Requests.size(), before);
}

TEST_F(TreeDragTest, ANodeDroppedOnAnotherMovesItsClassAndShowsIt) {
    Select("Order");
    // Order has a table and Customer as its parent. Dropping it on the parent/child group clears
    // its parent and appends the class last.
    DragAndDrop("treMain", "JOVParent");
    EXPECT_EQ(ClassOrder().back(), "Order");
    EXPECT_EQ(window->Classes->Item("Order")->ParentClassName, "");
    EXPECT_EQ(TreeNodes::Key(Node("Order")->parent()).Name, "JOVParent");
    EXPECT_EQ(TreeNodes::Key(window->Nodes->Selected()).Name, "Order");
    EXPECT_TRUE(window->Project->Modified());
    EXPECT_EQ(Highlighted(), "");
    // After the drop, the highlight is cleared and DragIcon shows the no-drop picture.
    EXPECT_EQ(window->DragIcon, "DragTableNoDrop");
}

TEST_F(TreeDragTest, ATableClassDroppedOnAnotherGoesThroughTheEditor) {
    Select("Order");
    editor->Closes = ClassEditorDouble::Answer::Ok;
    // Dropping a table class on another class opens the editor in mode 2, and the Ok answer
    // commits the move.
    DragAndDrop("treMain", "Product");
    ASSERT_EQ(editor->Requests.size(), 1u);
    EXPECT_EQ(editor->Requests[0].FormMode, 2);
    // The move's commit gives the class a collection.
    EXPECT_EQ(TreeNodes::Key(Node("Orders")->parent()).Name, "Product");
    EXPECT_TRUE(window->Project->Modified());
}

TEST_F(TreeDragTest, ANodeOnItselfOrAMoveThatDoesNothing) {
    // A rebuild makes new nodes, without this mark.
    Node("Root")->setToolTip(0, "before");
    Select("Tool");
    window->Nodes->SetDropHighlight(Node("Tool"));
    // Dropping Tool on itself must not rebuild the tree, so the mark on Root survives, but the
    // highlight is still cleared.
    Drop("treMain", At("Tool"));
    EXPECT_EQ(Node("Root")->toolTip(0), "before");
    EXPECT_EQ(Highlighted(), "");

    const std::vector<std::string> order = ClassOrder();
    window->Nodes->SetDropHighlight(Node("JOVParent"));
    // Tool already has no parent. Dropping it on the group rebuilds the tree (the mark is gone)
    // but leaves the order, the modified flag and the selection as they were.
    Drop("treMain", At("JOVParent"));
    EXPECT_EQ(Node("Root")->toolTip(0), "");
    EXPECT_EQ(ClassOrder(), order);
    EXPECT_FALSE(window->Project->Modified());
    EXPECT_EQ(TreeNodes::Key(window->Nodes->Selected()).Name, "Tool");
}

} // namespace
