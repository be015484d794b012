/*
 * Drives the Qt class editor dialog through real key presses, mouse clicks and close requests,
 * then checks the dialog's visibility, the boxes the recording user interface captured, and the
 * project's classes. The fixture builds a chain of objects: a recording interface inside a program
 * context, then a data source connection, then the frmAddEditClass logic, which the
 * AddEditClassDialog widget wraps. Each member is built from the ones declared before it. A
 * separate test builds a three-level class tree with TreeNodes and gives SubclassNodeTexts to the
 * logic as its NodesBelowClass lookup. It checks the report of missing methods and that no node is
 * left bold.
 */
#include "AddEditClassDialog.h"
#include "DataSourceConnection.h"
#include "JOVClasses.h"
#include "MOXProject.h"
#include "RecordingUserInterface.h"
#include "SubclassNodes.h"
#include "TreeNodes.h"
#include "quillet/Quillet.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The dialog shown modeless as the active window, a new class without table
// in project "Shop".
class CommitDialog : public testing::Test {
protected:
    // The project and the class list must exist before Load reads them. The window must also be
    // active, or key clicks sent to QApplication::focusWidget have no target; a failed wait is
    // only recorded, and the fixture carries on.
    CommitDialog() {
        context.Project = std::make_shared<MOXProject>();
        context.Project->VBProjectName = "Shop";
        context.Classes = std::make_shared<JOVClasses>(context);
        EXPECT_TRUE(dialog.Load());
        dialog.show();
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    // Looks the box up by object name on every call; Qt's findChild returns null when no child
    // carries that name.
    quillet::Quillet* ClassBox() { return dialog.findChild<quillet::Quillet*>("txtClassName"); }

    // Declaration order is construction order: context keeps the interface, connection takes
    // context, logic takes both, and dialog takes logic.
    RecordingUserInterface ui;
    ProgramContext context{ui};
    DataSourceConnection connection{context};
    frmAddEditClass logic{context, connection};
    AddEditClassDialog dialog{logic};
};

// Return goes to the focused name box rather than to cmdOK, so this covers OK acting as the
// default button.
TEST_F(CommitDialog, EnterPressesOkWhichAddsTheClassAndClosesTheDialog) {
    ClassBox()->SetText("Item");
    ClassBox()->setFocus();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    // The class list holds the very object the logic had as CurrentClass, not a copy of it.
    EXPECT_EQ(context.Classes->Item("Item"), logic.CurrentClass);
}

// The space in "My Item" fails the name check, so nothing reaches the class list.
TEST_F(CommitDialog, ARefusedNameKeepsTheDialogOpen) {
    ClassBox()->SetText("My Item");
    QTest::mouseClick(dialog.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_FALSE(ui.Boxes.empty());
    EXPECT_EQ(ui.Boxes.back().Title, "Invalid Class Name");
    EXPECT_EQ(context.Classes->Count(), 0);
}

// Esc, the close request and the Cancel button all ask; No keeps the dialog.
TEST_F(CommitDialog, EscCloseAndCancelAskAfterAChangeAndNoKeepsTheDialog) {
    ClassBox()->SetText("Item");
    // Four queued answers for four questions: three No answers keep the dialog, and the last Yes
    // lets the second Esc close it.
    ui.Answers = {MsgResult::No, MsgResult::No, MsgResult::No, MsgResult::Yes};
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    // close() sends a close event, which the dialog turns into the same question instead of
    // hiding.
    dialog.close();
    EXPECT_TRUE(dialog.isVisible());
    QTest::mouseClick(dialog.findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    // One box per request and no more, so no path asks twice or closes without asking.
    ASSERT_EQ(ui.Boxes.size(), 4u);
    for (const MessageBoxRequest& box : ui.Boxes) {
        EXPECT_EQ(box.Title, "Discard Changes?");
    }
    EXPECT_EQ(context.Classes->Count(), 0);
}

// A name box takes a character that Windows-1252 lacks, but OK refuses it.
TEST_F(CommitDialog, ATypedCharacterWithoutWindows1252ByteIsRefused) {
    ClassBox()->SetText(QString::fromUtf8("Ite\u03bc"));
    // Return is sent to the dialog itself here, not to the focused widget.
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_FALSE(ui.Boxes.empty());
    EXPECT_EQ(ui.Boxes.back().Title, "Invalid Class Name");
}

// A class without table under edit: its grandchild Line lacks Update; the
// tree holds stale bold marks from elsewhere.
TEST(CheckSubclassMethods, WalksTheTreeToTheGrandchildAndLeavesNoNodeBold) {
    // Two passes: without Update on Line, the report names Line; with it, no box appears. Both
    // passes require every bold mark to be cleared.
    for (const bool lineHasUpdate : {false, true}) {
        RecordingUserInterface ui;
        ProgramContext context{ui};
        context.Project = std::make_shared<MOXProject>();
        context.Classes = std::make_shared<JOVClasses>(context);
        // Three classes chained through ParentClassName: Customer at the top, Order under
        // Customer, Line under Order. Every class has Add; Update is left off Line only in the
        // first pass.
        for (const auto& [name, parent] : std::vector<std::pair<std::string, std::string>>{
                 {"Customer", ""}, {"Order", "Customer"}, {"Line", "Order"}}) {
            auto Class = std::make_shared<JOVClass>(context);
            Class->ClassName = name;
            Class->CollectionName = name + "s";
            Class->ParentClassName = parent;
            Class->CreateCollection = true;
            Class->MOXMethods()->Add("Add", true, nullptr, "Long", "Public", false, "Add");
            if (name != "Line" || lineHasUpdate) {
                Class->MOXMethods()->Add("Update", true, nullptr, "Boolean", "Public", false, "Update");
            }
            context.Classes->AddExisting(Class, name);
            // The class name and its plural collection name are both registered, as the registry
            // normally holds them.
            context.Project->ClassCollectionNames()->Add(name, name);
            context.Project->ClassCollectionNames()->Add(name + "s", name + "s");
        }
        QTreeWidget tree;
        TreeNodes nodes(&tree);
        const auto ofClass = &NodeKey::OfClass;
        const auto ofCollection = &NodeKey::OfCollection;
        // The tree mirrors the chain, alternating collection and class nodes below the fixed root.
        // The lookup must therefore pass Orders and Lines to reach Line.
        nodes.Add(
            {{.Key = NodeKey::Fixed("Class"), .Text = "Additional Classes/Collections"},
             {.Key = ofCollection("Customers"),
              .Text = "Customers",
              .Parent = NodeKey::Fixed("Class"),
              .Tag = "ClassCollection"},
             {.Key = ofClass("Customer"),
              .Text = "Customer",
              .Parent = ofCollection("Customers"),
              .Tag = "Class"},
             {.Key = ofCollection("Orders"),
              .Text = "Orders",
              .Parent = ofClass("Customer"),
              .Tag = "ClassCollection"},
             {.Key = ofClass("Order"), .Text = "Order", .Parent = ofCollection("Orders"), .Tag = "Class"},
             {.Key = ofCollection("Lines"),
              .Text = "Lines",
              .Parent = ofClass("Order"),
              .Tag = "ClassCollection"},
             {.Key = ofClass("Line"), .Text = "Line", .Parent = ofCollection("Lines"), .Tag = "Class"}});
        // Stale marks are set on a class node and on the fixed root; after the commit, neither may
        // still be bold.
        TreeNodes::SetBold(nodes.Node(ofClass("Order")), true);
        TreeNodes::SetBold(nodes.Node(NodeKey::Fixed("Class")), true);
        DataSourceConnection connection(context);
        frmAddEditClass logic(context, connection);
        // Mode 1 edits Customer in place, so the missing-method check runs on the subclasses below
        // it.
        logic.FormMode = 1;
        logic.CurrentClass = context.Classes->Item("Customer");
        // The lambda holds nodes by reference; nodes is declared before logic, so it outlives the
        // logic that calls it.
        logic.NodesBelowClass = [&](const std::string& name) { return SubclassNodeTexts(nodes, name); };
        ASSERT_TRUE(logic.Form_Load());
        logic.cmdOK_Click();
        ASSERT_TRUE(logic.Unloaded());
        if (lineHasUpdate) {
            EXPECT_TRUE(ui.Boxes.empty());
        } else {
            ASSERT_EQ(ui.Boxes.size(), 1u);
            EXPECT_EQ(ui.Boxes[0].Text, "There are manual modifications you need to make to ensure that your "
                                        "generated code will compile correctly:\r\n"
                                        "The Update method must be added to the Line class.\r\n");
        }
        for (const QTreeWidgetItem* node : nodes.Nodes()) {
            // A failure prints the key name of the node that stayed bold.
            EXPECT_FALSE(TreeNodes::Bold(node)) << TreeNodes::Key(node).Name;
        }
    }
}

// An empty result comes back both for a class with no node and for the fixed node whose name
// happens to match.
TEST(SubclassNodeTexts, NoneWithoutANodeForTheClass) {
    QTreeWidget tree;
    TreeNodes nodes(&tree);
    nodes.Add({{.Key = NodeKey::Fixed("Class"), .Text = "Class"},
               {.Key = NodeKey::OfClass("Note"),
                .Text = "Note",
                .Parent = NodeKey::Fixed("Class"),
                .Tag = "Class"}});
    EXPECT_TRUE(SubclassNodeTexts(nodes, "Customer").empty());
    EXPECT_TRUE(SubclassNodeTexts(nodes, "Class").empty()) << "the fixed node of that key is no class";
}

} // namespace
