/*
 * Checks the widget-free planning behind the class tree. The tests cover the fixed skeleton nodes
 * of a project, where one class's nodes hang, the parents-first order of classes and the plan of a
 * whole tree. They also cover how a node's key and tag map to a selection state, display kind and
 * hint change, and lookups of a node's table, a class's procedures and a procedure's classes.
 * Planned nodes are flattened into text lines by Lines(), so each expectation reads as one string
 * per node.
 */
#include "JOVClasses.h"
#include "NodeSelection.h"
#include "ParentsFirst.h"
#include "RecordingUserInterface.h"
#include "TreeClasses.h"
#include "TreeMarks.h"
#include "TreeNodePlan.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The context is built on the recording interface, so anything the code under test shows to the
// user is recorded, not displayed.
struct TreeLogicTest : ::testing::Test {
    RecordingUserInterface ui;
    ProgramContext context{ui};
};

// "key|text|parent|image|selected image|tag", with " expanded" or " visible".
std::vector<std::string> Lines(const std::vector<PlannedNode>& nodes) {
    std::vector<std::string> lines;
    for (const PlannedNode& n : nodes) {
        // A node with an empty parent key prints nothing between its bars, as in
        // "Root|Orders||Root|Root| expanded".
        lines.push_back(KeyText(n.Key) + "|" + n.Text + "|" + KeyText(n.Parent) + "|" + n.Image + "|" +
                        n.SelectedImage + "|" + n.Tag + (n.Expanded ? " expanded" : "") +
                        (n.MakeVisible ? " visible" : ""));
    }
    return lines;
}

// Each name is derived from the project: "OrderDesk" gives OrderDesk.vbp, TestOrderDesk.vbp and
// TestOrderDesk.vbg, and the prefixes "mod" and "cls" give modGlobals.bas and clsOrders.cls.
TEST_F(TreeLogicTest, TheSkeletonOfARebuild) {
    MOXProject project;
    project.SetProjectName("Orders");
    project.VBProjectName = "OrderDesk";
    project.ModulePrefix = "mod";
    project.ClassPrefix = "cls";
    project.WrapperClassName = "Orders";
    EXPECT_THAT(Lines(SkeletonNodes(project, SkeletonUse::Rebuild)),
                ElementsAre("Root|Orders||Root|Root| expanded",
                            "JOVParent|Parent/Children Classes|Root|ParentChild|ParentChild|",
                            "TypeOf|Lookup/Domain Classes|Root|Lookup|Lookup|",
                            "Class|Additional Collections/Classes|Root|Class|Class|",
                            "JOVRequired|Required Files|Root|Project|Project|",
                            "JOVRequiredProjects|Projects|JOVRequired|ClosedFolder|OpenFolder|",
                            "VBProjectFile|OrderDesk.vbp|JOVRequiredProjects|Root|Root|",
                            "VBProjectTestFile|TestOrderDesk.vbp|JOVRequiredProjects|Root|Root|",
                            "VBProjectGroupFile|TestOrderDesk.vbg|JOVRequiredProjects|Root|Root|",
                            "JOVRequiredModules|Modules|JOVRequired|ClosedFolder|OpenFolder|",
                            "JOVGlobals|Globals (modGlobals.bas)|JOVRequiredModules|Module|Module|",
                            "JOVRequiredClassModules|Class Modules|JOVRequired|ClosedFolder|OpenFolder|",
                            "JOVWRAPPER|Orders (clsOrders.cls)|JOVRequiredClassModules|Class|Class|"));
}

TEST_F(TreeLogicTest, EmptyNamesAndTheNewProjectTexts) {
    MOXProject project;
    project.SetProjectName("Orders");
    // A default project has empty names, so the file texts keep only their fixed parts, for
    // example ".vbp" and " (.cls)".
    const std::vector<std::string> rebuild = Lines(SkeletonNodes(MOXProject(), SkeletonUse::Rebuild));
    const std::vector<std::string> fresh = Lines(SkeletonNodes(project, SkeletonUse::NewProject));
    EXPECT_EQ(rebuild[0], "Root|New Project||Root|Root| expanded");
    EXPECT_EQ(rebuild[6], "VBProjectFile|.vbp|JOVRequiredProjects|Root|Root|");
    EXPECT_EQ(rebuild[7], "VBProjectTestFile|Test.vbp|JOVRequiredProjects|Root|Root|");
    EXPECT_EQ(rebuild[8], "VBProjectGroupFile|Test.vbg|JOVRequiredProjects|Root|Root|");
    EXPECT_EQ(rebuild[10], "JOVGlobals|Globals (Globals.bas)|JOVRequiredModules|Module|Module|");
    EXPECT_EQ(rebuild[12], "JOVWRAPPER| (.cls)|JOVRequiredClassModules|Class|Class|");
    EXPECT_EQ(fresh[0], "Root|New Project||Root|Root| expanded");
    EXPECT_EQ(fresh[3], "Class|Additional Classes/Collections|Root|Class|Class|");
    for (std::size_t i = 0; i < rebuild.size(); ++i) {
        if (i != 0 && i != 3) {
            EXPECT_EQ(fresh[i], Lines(SkeletonNodes(project, SkeletonUse::Rebuild))[i]);
        }
    }
}

// ParentNodeExists says whether the parent class already has a node. ParentMissing is the flag the
// plan is expected to raise when it does not.
struct PlacementCase {
    const char* Name;
    ClassRow Class;
    bool ParentNodeExists;
    std::vector<std::string> Nodes;
    bool ParentMissing;
};

class PlacementTest : public TreeLogicTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PlacementTest, NodesOfOneClass) {
    const PlacementCase& c = GetParam();
    // The class is planned alone, so only the row and the flag decide its nodes.
    const ClassNodes nodes = PlanClassNodes(*MakeTreeClass(context, c.Class), c.ParentNodeExists);
    EXPECT_THAT(Lines(nodes.Nodes), ElementsAreArray(c.Nodes));
    EXPECT_EQ(nodes.ParentMissing, c.ParentMissing);
}

// The cases show the rules. A required class goes under the required class modules with no
// collection node. A domain class goes under TypeOf even when it has a parent. Other table classes
// go under JOVParent or below their parent's class node, and a class without a table goes under
// Class. A collection node sits between a class and its parent. A missing parent node falls back
// to the class's group and sets ParentMissing.
INSTANTIATE_TEST_SUITE_P(
    Rules, PlacementTest,
    ::testing::Values(
        PlacementCase{"RequiredClassWithCollection",
                      {.Name = "Log", .Table = "Logs", .Collection = true, .Required = true},
                      true,
                      {"class Log|Log|JOVRequiredClassModules|Class|Class|Class"},
                      false},
        PlacementCase{"TopLevelTableClassWithCollection",
                      {.Name = "Order", .Table = "Orders", .Collection = true},
                      true,
                      {"collection Orders|Orders|JOVParent|Collection|Collection|TableCollection",
                       "class Order|Order|collection Orders|TableClass|TableClass|Table"},
                      false},
        PlacementCase{"TopLevelTableClassWithoutCollection",
                      {.Name = "Order", .Table = "Orders"},
                      true,
                      {"class Order|Order|JOVParent|TableClass|TableClass|Table"},
                      false},
        PlacementCase{
            "LookupClassWithParentAndTable",
            {.Name = "State", .Parent = "Order", .Table = "States", .Domain = true, .Collection = true},
            true,
            {"collection States|States|TypeOf|Collection|Collection|DomainCollection",
             "class State|State|collection States|TableClass|TableClass|Domain"},
            false},
        PlacementCase{"TopLevelWithoutTableWithCollectionIsMadeVisible",
                      {.Name = "Note", .Collection = true},
                      true,
                      {"collection Notes|Notes|Class|Collection|Collection|ClassCollection visible",
                       "class Note|Note|collection Notes|Class|Class|Class"},
                      false},
        PlacementCase{"TopLevelWithoutTableOrCollection",
                      {.Name = "Note"},
                      true,
                      {"class Note|Note|Class|Class|Class|Class"},
                      false},
        PlacementCase{"ChildTableClassWithCollection",
                      {.Name = "Line", .Parent = "Order", .Table = "Lines", .Collection = true},
                      true,
                      {"collection Lines|Lines|class Order|Collection|Collection|TableCollection",
                       "class Line|Line|collection Lines|TableClass|TableClass|Table"},
                      false},
        PlacementCase{"ChildWithoutTable",
                      {.Name = "Memo", .Parent = "Order"},
                      true,
                      {"class Memo|Memo|class Order|Class|Class|Class"},
                      false},
        PlacementCase{"ChildTableClassWhoseParentNodeIsMissing",
                      {.Name = "Line", .Parent = "Gone", .Table = "Lines", .Collection = true},
                      false,
                      {"collection Lines|Lines|JOVParent|Collection|Collection|TableCollection",
                       "class Line|Line|collection Lines|TableClass|TableClass|Table"},
                      true},
        PlacementCase{"ChildWithoutTableWhoseParentNodeIsMissing",
                      {.Name = "Memo", .Parent = "Gone"},
                      false,
                      {"class Memo|Memo|Class|Class|Class|Class"},
                      true}),
    [](const auto& info) { return std::string(info.param.Name); });

struct OrderCase {
    const char* Name;
    std::vector<ClassRow> Classes;
    std::vector<std::string> Order;
    // "class parent-node", the new order's plan.
    std::vector<std::string> Parents;
};

class ParentsFirstTest : public TreeLogicTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(ParentsFirstTest, TheNewOrderAndWhereEachClassHangs) {
    const OrderCase& c = GetParam();
    // ParentsFirst reorders the classes, and the plan is then laid in that new order.
    const auto classes = ParentsFirst(MakeTreeClasses(context, c.Classes));
    std::vector<std::string> order;
    for (const auto& Class : classes) {
        order.push_back(Class->ClassName);
    }
    EXPECT_THAT(order, ElementsAreArray(c.Order));
    std::vector<std::string> parents;
    // The first planned node, whether a collection or a class, is the one hung from the parent, so
    // its parent key shows where the class landed.
    for (const ClassTreePlan::Entry& entry : PlanClassTree(classes).Classes) {
        parents.push_back(entry.Class->ClassName + " " + KeyText(entry.Nodes.Nodes.front().Parent));
    }
    EXPECT_THAT(parents, ElementsAreArray(c.Parents));
    // Reordering must not rewrite any class's ParentClassName.
    for (const auto& Class : classes) {
        const auto given = std::find_if(c.Classes.begin(), c.Classes.end(),
                                        [&](const ClassRow& row) { return row.Name == Class->ClassName; });
        EXPECT_EQ(Class->ParentClassName, given->Parent) << "the parent name stays";
    }
}

// In these cases, classes without a parent come first in their listed order, and children follow
// their parents. A parent that is missing, or that matches only in letter case, leaves the class
// at its group. A class naming itself hangs under Class. In a two-class loop, the first one listed
// hangs at the group and the other hangs under it. A class whose parent is in a loop is placed
// before the loop and hangs at its group, and an orphan chain is placed before a loop.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParentsFirstTest,
    ::testing::Values(OrderCase{"ChildBeforeParent",
                                {{.Name = "Line", .Parent = "Order", .Table = "Lines"},
                                 {.Name = "Part", .Parent = "Line", .Table = "Parts"},
                                 {.Name = "Note"},
                                 {.Name = "Order", .Table = "Orders"}},
                                {"Note", "Order", "Line", "Part"},
                                {"Note Class", "Order JOVParent", "Line class Order", "Part class Line"}},
                      OrderCase{"MissingParent",
                                {{.Name = "Line", .Parent = "Gone", .Table = "Lines"},
                                 {.Name = "Order", .Table = "Orders"}},
                                {"Order", "Line"},
                                {"Order JOVParent", "Line JOVParent"}},
                      OrderCase{"OwnParent", {{.Name = "Self", .Parent = "Self"}}, {"Self"}, {"Self Class"}},
                      OrderCase{"TwoClassesNamingEachOther",
                                {{.Name = "Ping", .Parent = "Pong", .Table = "Pings"},
                                 {.Name = "Pong", .Parent = "Ping", .Table = "Pongs"}},
                                {"Ping", "Pong"},
                                {"Ping JOVParent", "Pong class Ping"}},
                      OrderCase{"ChildOfALoopListedBeforeIt",
                                {{.Name = "Kid", .Parent = "Ping", .Table = "Kids"},
                                 {.Name = "Ping", .Parent = "Pong", .Table = "Pings"},
                                 {.Name = "Pong", .Parent = "Ping", .Table = "Pongs"}},
                                {"Kid", "Ping", "Pong"},
                                {"Kid JOVParent", "Ping JOVParent", "Pong class Ping"}},
                      OrderCase{"AnOrphanJoinsBeforeALoop",
                                {{.Name = "Ping", .Parent = "Pong", .Table = "Pings"},
                                 {.Name = "Pong", .Parent = "Ping", .Table = "Pongs"},
                                 {.Name = "Lost", .Parent = "Gone"},
                                 {.Name = "Found", .Parent = "Lost"}},
                                {"Lost", "Found", "Ping", "Pong"},
                                {"Lost Class", "Found class Lost", "Ping JOVParent", "Pong class Ping"}},
                      OrderCase{"ParentDifferingInLetterCase",
                                {{.Name = "Line", .Parent = "order", .Table = "Lines"},
                                 {.Name = "Order", .Table = "Orders"}},
                                {"Order", "Line"},
                                {"Order JOVParent", "Line JOVParent"}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TreeLogicTest, OnlyAMissingParentNodeAsksForReordering) {
    // This list is already parents-first, so nothing is missing, yet ParentsFirst still moves Note
    // ahead of Line because it has no parent.
    const auto classes = MakeTreeClasses(context, {{.Name = "Order", .Table = "Orders"},
                                                   {.Name = "Line", .Parent = "Order", .Table = "Lines"},
                                                   {.Name = "Note"}});
    EXPECT_FALSE(PlanClassTree(classes).ParentMissing);
    EXPECT_EQ(ParentsFirst(classes), (std::vector{classes[0], classes[2], classes[1]}));
    // With Line listed before Order, its parent has no node yet when Line is planned, so the flag
    // is raised.
    EXPECT_TRUE(PlanClassTree(MakeTreeClasses(context, {{.Name = "Line", .Parent = "Order", .Table = "Lines"},
                                                        {.Name = "Order", .Table = "Orders"}}))
                    .ParentMissing);
}

TEST_F(TreeLogicTest, ClassesAndCollectionsNamedLikeFixedKeysAreLaidAndTheirChildrenHangBelowThem) {
    std::vector<ClassRow> rows;
    for (const PlannedNode& fixed : SkeletonNodes(MOXProject(), SkeletonUse::Rebuild)) {
        // Each fixed key also names a table class with a collection, plus a child of that class,
        // so class, collection and fixed keys share names.
        rows.push_back({.Name = fixed.Key.Name, .Table = fixed.Key.Name + "Table", .Collection = true});
        rows.push_back({.Name = fixed.Key.Name + "Child", .Parent = fixed.Key.Name});
    }
    auto classes = MakeTreeClasses(context, rows);
    // A collection named like a fixed node, and one named like a class.
    classes[1]->CreateCollection = true;
    classes[1]->CollectionName = "TypeOf";
    classes[3]->CreateCollection = true;
    classes[3]->CollectionName = "Root";
    const ClassTreePlan plan = PlanClassTree(classes);
    EXPECT_FALSE(plan.ParentMissing);
    ASSERT_EQ(plan.Classes.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ClassTreePlan::Entry& entry = plan.Classes[i];
        // No key counts as taken, because class, collection and fixed keys are told apart by their
        // kind.
        EXPECT_FALSE(entry.KeyTaken) << rows[i].Name;
        EXPECT_EQ(entry.Nodes.Nodes.back().Key, NodeKey::OfClass(rows[i].Name));
        if (!rows[i].Parent.empty()) {
            // A child hangs from its parent's class node, never from the fixed node of the same
            // name.
            EXPECT_EQ(entry.Nodes.Nodes.front().Parent, NodeKey::OfClass(rows[i].Parent)) << rows[i].Name;
        }
    }
    EXPECT_EQ(plan.Classes[1].Nodes.Nodes.front().Key, NodeKey::OfCollection("TypeOf"));
}

TEST_F(TreeLogicTest, ACollectionNameHeldTwiceIsRefusedAndTheChildrenHangAtTheTop) {
    // Neither node of the second class is laid, so its child has no parent node.
    auto classes = MakeTreeClasses(context, {{.Name = "Order", .Table = "Orders", .Collection = true},
                                             {.Name = "Line", .Table = "Lines", .Collection = true},
                                             {.Name = "Part", .Parent = "Line"}});
    // Line's collection now has the same name as Order's, so the plan refuses Line's nodes.
    classes[1]->CollectionName = "Orders";
    const ClassTreePlan clash = PlanClassTree(classes);
    EXPECT_FALSE(clash.Classes[0].KeyTaken);
    EXPECT_TRUE(clash.Classes[1].KeyTaken);
    EXPECT_TRUE(clash.Classes[2].Nodes.ParentMissing);
    // Part has no table, so with its parent unplanned it falls back to the "Class" group.
    EXPECT_EQ(clash.Classes[2].Nodes.Nodes.front().Parent, NodeKey::Fixed("Class"));
}

// State and Kind are left empty when a node gives no selection; Hint is the expected change to the
// hint.
struct SelectionCase {
    NodeKey Key;
    const char* Tag;
    std::optional<int> State;
    std::optional<long> Kind;
    HintChange Hint;
};

class NodeSelectionTest : public ::testing::TestWithParam<SelectionCase> {};

// Fixed keys are judged by their key, and class and collection keys by their tag.
TEST_P(NodeSelectionTest, KeysFirstThenTags) {
    const SelectionCase& c = GetParam();
    const NodeSelection selection = SelectionOfNode(c.Key, c.Tag);
    EXPECT_EQ(selection.SelectionState, c.State);
    EXPECT_EQ(selection.DisplayKind, c.Kind);
    EXPECT_EQ(selection.Hint, c.Hint);
}

constexpr HintChange Same = HintChange::Unchanged;
constexpr HintChange Shown = HintChange::Shown;
constexpr HintChange Hidden = HintChange::Hidden;

NodeKey FixedAt(const char* name) {
    return NodeKey::Fixed(name);
}
NodeKey ClassAt(const char* name) {
    return NodeKey::OfClass(name);
}
NodeKey CollectionAt(const char* name) {
    return NodeKey::OfCollection(name);
}

// Names and tags are matched by exact letter case: "root" and "table" give no selection. A class
// or collection named like a fixed key is judged by its tag, and the fixed "Root" keeps its own
// result whatever its tag holds.
INSTANTIATE_TEST_SUITE_P(
    Table, NodeSelectionTest,
    ::testing::Values(SelectionCase{FixedAt("VBProjectTestFile"), "", 6, 13, Same},
                      SelectionCase{FixedAt("VBProjectGroupFile"), "", 6, 14, Same},
                      SelectionCase{FixedAt("VBProjectFile"), "", 6, 12, Same},
                      SelectionCase{FixedAt("JOVRequiredProjects"), "", 6, 9, Same},
                      SelectionCase{FixedAt("JOVRequired"), "", 6, 6, Same},
                      SelectionCase{FixedAt("JOVRequiredModules"), "", 6, 7, Same},
                      SelectionCase{FixedAt("JOVRequiredClassModules"), "", 6, 8, Same},
                      SelectionCase{FixedAt("JOVGlobals"), "", 6, 10, Same},
                      SelectionCase{FixedAt("JOVWRAPPER"), "", 6, 11, Same},
                      SelectionCase{FixedAt("Root"), "", 2, 0, Shown},
                      SelectionCase{FixedAt("JOVParent"), "", 4, 1, Hidden},
                      SelectionCase{FixedAt("TypeOf"), "", 6, 2, Hidden},
                      SelectionCase{FixedAt("Class"), "", 8, 3, Shown},
                      SelectionCase{ClassAt("Table"), "Class", 3, 4, Hidden},
                      SelectionCase{ClassAt("Note"), "Class", 7, 4, Hidden},
                      SelectionCase{ClassAt("State"), "Domain", 5, 4, Hidden},
                      SelectionCase{ClassAt("Order"), "Table", 3, 4, Hidden},
                      SelectionCase{CollectionAt("Notes"), "ClassCollection", 7, 5, Hidden},
                      SelectionCase{CollectionAt("States"), "DomainCollection", 5, 5, Hidden},
                      SelectionCase{CollectionAt("Orders"), "TableCollection", 3, 5, Hidden},
                      SelectionCase{FixedAt("root"), "", std::nullopt, std::nullopt, Hidden},
                      SelectionCase{ClassAt("Order"), "table", std::nullopt, std::nullopt, Hidden},
                      // Classes and collections named like fixed nodes go by their Tags.
                      SelectionCase{ClassAt("Root"), "Table", 3, 4, Hidden},
                      SelectionCase{ClassAt("Class"), "Class", 7, 4, Hidden},
                      SelectionCase{ClassAt("JOVGlobals"), "Domain", 5, 4, Hidden},
                      SelectionCase{CollectionAt("JOVParent"), "TableCollection", 3, 5, Hidden},
                      // "Root" with the project's description "Table" as its Tag.
                      SelectionCase{FixedAt("Root"), "Table", 2, 0, Shown}));

// Customer has a collection and Note has no table; Status, named "State" here, is a domain class.
struct MarksTest : TreeLogicTest {
    JOVClasses classes{context};
    MarksTest() {
        for (const ClassRow& row :
             std::vector<ClassRow>{{.Name = "Customer", .Table = "Customers", .Collection = true},
                                   {.Name = "Note", .Collection = true},
                                   {.Name = "State", .Table = "States", .Domain = true},
                                   {.Name = "Order", .Table = "Orders"}}) {
            classes.AddExisting(MakeTreeClass(context, row), row.Name);
        }
        AddProcedureMethod(*classes.Item("Customer"), "Find", "sp_FindCustomer");
        // A plain method that is not a procedure gives no procedure name.
        classes.Item("Customer")->MOXMethods()->Add("Plain", false, nullptr, "", "Public", false, "Plain");
        // A procedure method with an empty name is expected to be left out of the procedure list.
        AddProcedureMethod(*classes.Item("Customer"), "Blank", "");
        AddProcedureMethod(*classes.Item("Customer"), "Count", "sp_Count");
        // Order also calls sp_FindCustomer, so that procedure belongs to two classes.
        AddProcedureMethod(*classes.Item("Order"), "Find", "sp_FindCustomer");
    }
};

TEST_F(MarksTest, TheTableOfANode) {
    EXPECT_EQ(TableOfNode(classes, "Table", ClassAt("Customer"), {}), "Customers");
    // For a collection node, the table comes from the class key passed as the last argument.
    EXPECT_EQ(TableOfNode(classes, "TableCollection", CollectionAt("Customers"), ClassAt("Customer")),
              "Customers");
    // The class lookup here ignores letter case: "state" finds State and its table "States".
    EXPECT_EQ(TableOfNode(classes, "Domain", ClassAt("state"), {}), "States");
    EXPECT_EQ(TableOfNode(classes, "Class", ClassAt("Note"), {}), "");
    EXPECT_EQ(TableOfNode(classes, "ClassCollection", CollectionAt("Notes"), ClassAt("Note")), "");
    // Without a tag, even a table class gives no table name.
    EXPECT_EQ(TableOfNode(classes, "", ClassAt("Customer"), {}), "");
    EXPECT_EQ(TableOfNode(classes, "Table", ClassAt("Gone"), {}), "");
    // A fixed node whose key a class carries, with a class's Tag ("Root" holds the description).
    classes.AddExisting(MakeTreeClass(context, {.Name = "Root", .Table = "Roots"}), "Root");
    EXPECT_EQ(TableOfNode(classes, "Table", ClassAt("Root"), {}), "Roots");
    // The same name as a fixed key gives no table, because a fixed node is not a class.
    EXPECT_EQ(TableOfNode(classes, "Table", FixedAt("Root"), {}), "");
}

TEST_F(MarksTest, TheProceduresOfANodeAndTheClassesOfAProcedure) {
    // Procedure names come in method order, skipping the plain method and the empty-named one.
    EXPECT_THAT(ProceduresOfNode(classes, ClassAt("Customer")), ElementsAre("sp_FindCustomer", "sp_Count"));
    EXPECT_THAT(ProceduresOfNode(classes, CollectionAt("Customers")), IsEmpty());
    EXPECT_THAT(ProceduresOfNode(classes, ClassAt("Note")), IsEmpty());
    // A collection key that carries a class's name still gives nothing; only class keys name
    // procedures.
    EXPECT_THAT(ProceduresOfNode(classes, CollectionAt("Customer")), IsEmpty())
        << "a collection of a class's name";
    EXPECT_THAT(ClassesCallingProcedure(classes, "sp_FindCustomer"), ElementsAre("Customer", "Order"));
    // Procedure names are matched by exact letter case.
    EXPECT_THAT(ClassesCallingProcedure(classes, "SP_FINDCUSTOMER"), IsEmpty());
    EXPECT_THAT(ClassesCallingProcedure(classes, "<no datasource defined>"), IsEmpty());
}

} // namespace
