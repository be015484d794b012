/*
 * Checks the project tree's drag-and-drop rules without a window: which sources count, which nodes
 * take a dropped table or node, how a class move is planned, and what a direct move or a move
 * through the editor leaves behind. The fixture puts the Fixture classes into a JOVClasses and the
 * name registry, each class with one relationship. It then lays the planned tree into a map of
 * DragNode records keyed by NodeKey, filling each record's parent tag, grandparent and first child
 * from the records laid before it. Node looks a record up by name. The rules read only these
 * records and the classes.
 */
#include "DropRules.h"
#include "ClassEditorDouble.h"
#include "ClassMoves.h"
#include "RecordingUserInterface.h"
#include "TreeClasses.h"
#include "TreeNodePlan.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>

namespace {

using ::testing::ElementsAre;

// Customers > Customer > Orders > Order > Line, and Product below
// "JOVParent"; Statuss > Status and Color (a lookup below Product) below
// "TypeOf"; Helpers > Helper > Sub and Tool below "Class"; Context below
// "JOVRequiredClassModules".
const std::vector<ClassRow> Fixture{
    {"Customer", "", "Customer", false, true},
    {"Order", "Customer", "Orders", false, true},
    {"Line", "Order", "Lines"},
    {"Product", "", "Product"},
    {"Status", "", "Status", true, true},
    {"Color", "Product", "Color", true},
    {"Helper", "", "", false, true},
    {"Sub", "Helper", ""},
    {"Tool", "", ""},
    {"Context", "", "", false, false, true},
};

struct DropRulesTest : ::testing::Test {
    DropRulesTest() {
        // The flag is true only while the fixture's classes go in, the same way every later
        // addition in these tests does it. It is cleared before the nodes are laid.
        context.IsOpeningProject = true;
        for (const auto& Class : MakeTreeClasses(context, Fixture)) {
            // Every class gets exactly one relationship. After a move, a count of 0 shows the
            // relationships were cleared and 1 shows they were kept.
            Class->MOXRelationships()->Add("FK_" + Class->ClassName, "Parent", nullptr,
                                           "FK_" + Class->ClassName);
            Classes.AddExisting(Class, Class->ClassName);
            names().Add(Class->ClassName, Class->ClassName);
            // Only classes with CreateCollection also register a collection name, so Registered
            // lists class names mixed with those collections' names.
            if (Class->CreateCollection) {
                names().Add(Class->CollectionName, Class->CollectionName);
            }
        }
        context.IsOpeningProject = false;
        LayNodes();
    }

    MOXClassCollectionNames& names() { return *Project.ClassCollectionNames(); }

    // Every node of the tree the project gives, with the keys around it.
    void LayNodes() {
        // The skeleton's fixed nodes come first, then each class's nodes in plan order. A parent
        // not laid yet is created empty by operator[] below, leaving the child's ParentTag and
        // GrandParentKey empty, so this order is what fills them.
        std::vector<PlannedNode> planned = SkeletonNodes(Project, SkeletonUse::Rebuild);
        for (const auto& entry : PlanClassTree({Classes.begin(), Classes.end()}).Classes) {
            planned.insert(planned.end(), entry.Nodes.Nodes.begin(), entry.Nodes.Nodes.end());
        }
        // Clearing drops the records of an earlier lay, such as a Ghost or the nodes of classes
        // since added, before the tree is laid again.
        nodes.clear();
        for (const PlannedNode& node : planned) {
            DragNode& drag = nodes[node.Key];
            drag.Key = node.Key;
            drag.Tag = node.Tag;
            drag.Text = node.Text;
            drag.ParentKey = node.Parent;
            if (!node.Parent.Empty()) {
                DragNode& parent = nodes[node.Parent];
                drag.ParentTag = parent.Tag;
                drag.GrandParentKey = parent.ParentKey;
                // Only the first child laid under a node becomes its FirstChildKey; later children
                // leave it as it is.
                if (parent.FirstChildKey.Empty()) {
                    parent.FirstChildKey = node.Key;
                }
            }
        }
    }
    // The node of a class of that name, else of a collection, else the fixed node.
    const DragNode& Node(const std::string& name) {
        // A class key wins over a collection key, which wins over a fixed key. So once a class
        // named TypeOf exists, Node("TypeOf") gives the class, and the fixed node can only be
        // reached through nodes[NodeKey::Fixed(...)].
        for (const NodeKey& key : {NodeKey::OfClass(name), NodeKey::OfCollection(name)}) {
            if (nodes.contains(key)) {
                return nodes[key];
            }
        }
        // A name with no node at all fails the test here, and the call still returns an empty
        // record that operator[] creates.
        EXPECT_TRUE(nodes.contains(NodeKey::Fixed(name))) << name;
        return nodes[NodeKey::Fixed(name)];
    }
    void AddGhost(const char* tag, const char* parent) {
        // A class node named Ghost whose class is not in Classes. It takes the given tag under the
        // given fixed parent, has Root as its grandparent and has an empty parent tag.
        nodes[NodeKey::OfClass("Ghost")] = {
            NodeKey::OfClass("Ghost"), tag, "Ghost", NodeKey::Fixed(parent), "", NodeKey::Fixed("Root"), {}};
    }

    // Class names in the collection's order, so back() names the class added last.
    std::vector<std::string> Order() const {
        std::vector<std::string> names;
        for (const auto& Class : Classes) {
            names.push_back(Class->ClassName);
        }
        return names;
    }
    // Every registered name, class and collection names alike, in the registry's order.
    std::vector<std::string> Registered() {
        std::vector<std::string> all;
        for (const auto& name : names()) {
            all.push_back(name->ClassCollectionName);
        }
        return all;
    }

    RecordingUserInterface ui;
    ProgramContext context{ui};
    MOXProject Project;
    JOVClasses Classes{context};
    std::map<NodeKey, DragNode> nodes;
};

// The start is (1000, 2000). A move of exactly 150 on both axes, in either direction, is not
// enough; 151 on one axis alone is.
TEST_F(DropRulesTest, TheThresholdIsMoreThan150TwipsOnEitherAxis) {
    EXPECT_FALSE(MovedFarEnoughToDrag(1000, 2000, 1150, 2150));
    EXPECT_FALSE(MovedFarEnoughToDrag(1000, 2000, 850, 1850));
    EXPECT_TRUE(MovedFarEnoughToDrag(1000, 2000, 1151, 2000));
    EXPECT_TRUE(MovedFarEnoughToDrag(1000, 2000, 1000, 1849));
}

TEST_F(DropRulesTest, SourcesByName) {
    EXPECT_EQ(DragSourceKindOf("lstTables"), DragSourceKind::Table);
    EXPECT_EQ(DragSourceKindOf("lstViews"), DragSourceKind::Table);
    EXPECT_EQ(DragSourceKindOf("treMain"), DragSourceKind::Node);
    // Only the exact names match. An unknown list, an empty name or a change of case all give
    // Other.
    for (const char* other : {"lstSPs", "", "LSTTABLES", "tremain"}) {
        EXPECT_EQ(DragSourceKindOf(other), DragSourceKind::Other) << other;
    }
}

TEST_F(DropRulesTest, ATableIsTakenByTheTwoTableCategoriesAndTableClassNodesOnly) {
    // Ghost carries the tag Table under JOVParent but has no class, and the map expects it to
    // refuse a table, so a node's tag alone does not decide.
    AddGhost("Table", "JOVParent");
    const std::map<std::string, bool> expected{
        {"Root", false},        {"JOVParent", true},   {"TypeOf", true},      {"Class", false},
        {"JOVRequired", false}, {"JOVGlobals", false}, {"JOVWRAPPER", false}, {"Customers", false},
        {"Customer", true},     {"Orders", false},     {"Order", true},       {"Line", true},
        {"Product", true},      {"Statuss", false},    {"Status", false},     {"Color", false},
        {"Helpers", false},     {"Helper", false},     {"Sub", false},        {"Tool", false},
        {"Context", false},     {"Ghost", false},
    };
    for (const auto& [key, accepts] : expected) {
        EXPECT_EQ(AcceptsDrop(DragSourceKind::Table, {}, Node(key), Classes), accepts) << key;
        // A source of kind Other is refused on every node, even with a real class node as the
        // dragged one.
        EXPECT_FALSE(AcceptsDrop(DragSourceKind::Other, Node("Customer"), Node(key), Classes)) << key;
    }
}

// S names the dragged node and N the target; both are looked up through Node.
struct NodeCase {
    std::string S;
    std::string N;
    bool Accepts;
};

class NodeRulesTest : public DropRulesTest, public ::testing::WithParamInterface<NodeCase> {};

TEST_P(NodeRulesTest, DraggedNodeOverNode) {
    // Here Ghost is tagged as a class under the fixed Class node, yet every row with it on either
    // side expects a refusal.
    AddGhost("Class", "Class");
    EXPECT_EQ(AcceptsDrop(DragSourceKind::Node, Node(GetParam().S), Node(GetParam().N), Classes),
              GetParam().Accepts);
}

// Product, which already lies directly below JOVParent, is refused there. Customer, whose node
// lies below its collection Customers, is taken. Dropping a node on itself or on one of its own
// descendants, such as Customer onto Line, is refused.
INSTANTIATE_TEST_SUITE_P(
    Rows, NodeRulesTest,
    ::testing::Values(
        // Table classes: to the top, among the lookups, below another table class.
        NodeCase{"Customer", "JOVParent", true}, NodeCase{"Product", "JOVParent", false},
        NodeCase{"Customers", "JOVParent", false}, NodeCase{"Orders", "JOVParent", true},
        NodeCase{"Line", "TypeOf", true}, NodeCase{"Product", "TypeOf", false},
        NodeCase{"Customer", "TypeOf", false}, NodeCase{"Customers", "TypeOf", true},
        NodeCase{"Customer", "Class", false}, NodeCase{"Order", "Product", true},
        NodeCase{"Order", "Customer", false}, NodeCase{"Orders", "Product", true},
        NodeCase{"Orders", "Customer", false}, NodeCase{"Orders", "Order", false},
        NodeCase{"Product", "Status", false}, NodeCase{"Product", "Customers", false},
        NodeCase{"Product", "Tool", false},
        // Lookup classes.
        NodeCase{"Status", "JOVParent", true}, NodeCase{"Statuss", "JOVParent", true},
        NodeCase{"Status", "TypeOf", false}, NodeCase{"Status", "Class", false},
        NodeCase{"Status", "Product", true}, NodeCase{"Statuss", "Product", true},
        NodeCase{"Color", "Product", false}, NodeCase{"Color", "Customer", true},
        NodeCase{"Status", "Helper", false},
        // Classes without a table, and the one Component Services require.
        NodeCase{"Tool", "JOVParent", false}, NodeCase{"Tool", "TypeOf", false},
        NodeCase{"Sub", "Class", true}, NodeCase{"Tool", "Class", false}, NodeCase{"Helper", "Class", false},
        NodeCase{"Helpers", "Class", false}, NodeCase{"Context", "Class", true},
        NodeCase{"Tool", "Product", false}, NodeCase{"Tool", "Status", false},
        NodeCase{"Tool", "Helper", true}, NodeCase{"Sub", "Helper", false}, NodeCase{"Helpers", "Tool", true},
        NodeCase{"Helpers", "Helper", false}, NodeCase{"Context", "Tool", true},
        NodeCase{"Tool", "Helpers", false},
        // Nodes without a class, a node on itself, a class below the dragged one, a missing class.
        NodeCase{"Root", "JOVParent", false}, NodeCase{"JOVParent", "TypeOf", false},
        NodeCase{"JOVGlobals", "Class", false}, NodeCase{"Customer", "Customer", false},
        NodeCase{"Customer", "Line", false}, NodeCase{"Customers", "Order", false},
        NodeCase{"Helper", "Sub", false}, NodeCase{"Ghost", "Tool", false},
        NodeCase{"Tool", "Ghost", false}));

TEST_F(DropRulesTest, ClassesNamedLikeFixedNodesAreClassesToEveryRule) {
    context.IsOpeningProject = true;
    // Four classes whose names are also fixed keys. TypeOf and Root have tables, and Root lies
    // below TypeOf. Class has none, and JOVParent lies below Class.
    for (const ClassRow& row : std::vector<ClassRow>{{.Name = "TypeOf", .Table = "Kinds"},
                                                     {.Name = "Root", .Parent = "TypeOf", .Table = "Roots"},
                                                     {.Name = "Class"},
                                                     {.Name = "JOVParent", .Parent = "Class"}}) {
        // Appended after the Fixture classes, so the laid tree holds both these class nodes and
        // the fixed nodes of the same names.
        Classes.AddExisting(MakeTreeClass(context, row), row.Name);
    }
    context.IsOpeningProject = false;
    LayNodes();
    const NodeKey fixedTypeOf = NodeKey::Fixed("TypeOf");
    const NodeKey fixedClass = NodeKey::Fixed("Class");
    EXPECT_TRUE(AcceptsDrop(DragSourceKind::Table, {}, Node("TypeOf"), Classes)) << "a table class";
    // The fixed TypeOf category still takes a table beside the class of the same name.
    EXPECT_TRUE(AcceptsDrop(DragSourceKind::Table, {}, nodes[fixedTypeOf], Classes));
    EXPECT_FALSE(AcceptsDrop(DragSourceKind::Table, {}, Node("Class"), Classes)) << "a class without a table";
    EXPECT_EQ(ClassOfNode(Classes, Node("Root")), Classes.Item("Root"));
    // ClassOfNode gives the class only for the class's own node. The fixed Root gives null
    // although a class Root exists.
    EXPECT_EQ(ClassOfNode(Classes, nodes[NodeKey::Fixed("Root")]), nullptr);

    struct Row {
        std::string S;
        NodeKey N;
        ClassMove::Kind How;
        std::string Parent;
    };
    // Root already below the class TypeOf plans Nothing. The same class dropped on the fixed
    // JOVParent is a direct move to the top. Root and Order dropped on another table class go
    // through the editor.
    for (const Row& row : std::vector<Row>{
             // Below the class "Class", so not yet at the top: the move lifts it there.
             {"JOVParent", fixedClass, ClassMove::Kind::Direct, ""},
             {"Class", fixedClass, ClassMove::Kind::Nothing, ""},
             {"Tool", NodeKey::OfClass("Class"), ClassMove::Kind::Direct, "Class"},
             {"Root", NodeKey::OfClass("TypeOf"), ClassMove::Kind::Nothing, ""},
             {"Root", NodeKey::Fixed("JOVParent"), ClassMove::Kind::Direct, ""},
             {"Root", NodeKey::OfClass("Product"), ClassMove::Kind::Dialog, ""},
             {"Order", NodeKey::OfClass("TypeOf"), ClassMove::Kind::Dialog, ""},
         }) {
        // nodes[row.N] takes the key as given, so a fixed key and a class key of the same name
        // reach different records.
        const ClassMove move = PlanClassMove(Node(row.S), nodes[row.N], Classes);
        EXPECT_EQ(move.How, row.How) << row.S << " onto " << KeyText(row.N);
        EXPECT_EQ(move.ParentClassName, row.Parent) << row.S << " onto " << KeyText(row.N);
    }
}

TEST_F(DropRulesTest, AParentChainThatCirclesEnds) {
    // This closes the circle Customer > Order > Line > Customer. LiesBelow must still return: true
    // for Line below Customer, and false for Product, which lies outside the circle.
    Classes.Item("Customer")->ParentClassName = "Line";
    EXPECT_TRUE(LiesBelow(Classes, *Classes.Item("Line"), *Classes.Item("Customer")));
    EXPECT_FALSE(LiesBelow(Classes, *Classes.Item("Line"), *Classes.Item("Product")));
}

struct MoveCase {
    std::string S;
    std::string N;
    // The moved class: parent, lookup flag, collection flag, relationship count.
    std::string Parent;
    bool Domain;
    bool Collection;
    // The row's N is only used to plan the move. These four fields are what the moved class must
    // show after it.
    long Relationships;
};

class DirectMoveTest : public DropRulesTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(DirectMoveTest, TheCopyTakesTheClassPlaceLast) {
    const MoveCase& row = GetParam();
    const ClassMove move = PlanClassMove(Node(row.S), Node(row.N), Classes);
    ASSERT_EQ(move.How, ClassMove::Kind::Direct);
    const auto C = ClassOfNode(Classes, Node(row.S));
    // Taken before the move, so the last check shows that the move left the registry as it was.
    const std::vector<std::string> registered = Registered();
    MoveClassDirectly(Project, Classes, C, move);

    const auto moved = Classes.Item(C->ClassName);
    ASSERT_NE(moved, nullptr);
    // The collection now holds a new object under the same name, while C stays the class as it was
    // before.
    EXPECT_NE(moved, C);
    EXPECT_EQ(Order().back(), C->ClassName);
    // Still the ten Fixture classes: the copy took C's place rather than joining it.
    EXPECT_EQ(Classes.Count(), static_cast<long>(Fixture.size()));
    EXPECT_EQ(moved->ParentClassName, row.Parent);
    EXPECT_EQ(moved->IsDomainTable, row.Domain);
    EXPECT_EQ(moved->CreateCollection, row.Collection);
    EXPECT_EQ(moved->MOXRelationships()->Count(), row.Relationships);
    EXPECT_EQ(moved->TableName, C->TableName);
    // C keeps its one relationship, so any clearing was done on the copy alone.
    EXPECT_EQ(C->MOXRelationships()->Count(), 1);
    EXPECT_TRUE(Project.Modified());
    EXPECT_EQ(Registered(), registered);
}

// Order dragged by its class node onto TypeOf becomes a lookup with no collection flag and no
// relationship. The same class dragged by its collection node Orders keeps both the flag and its
// one relationship.
INSTANTIATE_TEST_SUITE_P(Rows, DirectMoveTest,
                         ::testing::Values(MoveCase{"Customer", "JOVParent", "", false, true, 0},
                                           MoveCase{"Orders", "JOVParent", "", false, true, 1},
                                           MoveCase{"Order", "TypeOf", "", true, false, 0},
                                           MoveCase{"Orders", "TypeOf", "", true, true, 1},
                                           MoveCase{"Color", "JOVParent", "", false, false, 1},
                                           MoveCase{"Statuss", "Product", "Product", false, true, 1},
                                           MoveCase{"Sub", "Class", "", false, false, 1},
                                           MoveCase{"Helpers", "Tool", "Tool", false, true, 1},
                                           MoveCase{"Tool", "Helper", "Helper", false, false, 1}));

TEST_F(DropRulesTest, MovesThroughTheEditorAndMovesThatDoNothing) {
    const std::vector<std::pair<std::string, std::string>> dialog{
        {"Order", "Product"}, {"Orders", "Product"}, {"Status", "Product"}};
    // A table class dropped, by class node or collection node, on the table class Product goes
    // through the editor.
    for (const auto& [S, N] : dialog) {
        EXPECT_EQ(PlanClassMove(Node(S), Node(N), Classes).How, ClassMove::Kind::Dialog) << S << " " << N;
    }
    // Ghost, tagged Table under JOVParent but without a class, makes every move from it or onto it
    // plan Nothing.
    AddGhost("Table", "JOVParent");
    const std::vector<std::pair<std::string, std::string>> nothing{
        {"Customer", "Class"},    {"Status", "TypeOf"},  {"Tool", "JOVParent"},   {"Root", "JOVParent"},
        {"Product", "JOVParent"}, {"Order", "Customer"}, {"Tool", "Class"},       {"Customer", "Line"},
        {"Ghost", "JOVParent"},   {"Order", "Ghost"},    {"Customer", "Customer"}};
    for (const auto& [S, N] : nothing) {
        EXPECT_EQ(PlanClassMove(Node(S), Node(N), Classes).How, ClassMove::Kind::Nothing) << S << " " << N;
    }
}

struct EditorMoveTest : DropRulesTest {
    // Closes keeps the double's default, Cancel, unless a test sets it.
    ClassEditorDouble editor{context, Project, Classes};
    // The object Order held before any move; tests compare the collection's object against it.
    std::shared_ptr<JOVClass> C = Classes.Item("Order");
    void Move() { MoveClassThroughEditor(Project, Classes, C, *Classes.Item("Product"), editor); }
    // No class lost, the moved one last, both its names registered.
    void ExpectLastAndRegistered() {
        EXPECT_EQ(Order().back(), "Order");
        EXPECT_EQ(Classes.Count(), static_cast<long>(Fixture.size()));
        EXPECT_TRUE(names().ClassNameExists("Order"));
        EXPECT_TRUE(names().ClassNameExists("Orders"));
    }
};

TEST_F(EditorMoveTest, TheEditorGetsACopyInMoveModeWhileTheClassStaysInTheProject) {
    // Runs while the editor is open. Order is still in the collection as C, but both of its names
    // are out of the registry and the editor works on a copy.
    editor.WhileOpen = [this](const ClassEditorRequest& request) {
        EXPECT_EQ(Classes.Item("Order"), C);
        EXPECT_FALSE(names().ClassNameExists("Order"));
        EXPECT_FALSE(names().ClassNameExists("Orders"));
        EXPECT_NE(request.CurrentClass, C);
        EXPECT_EQ(request.CurrentClass->ClassName, "Order");
    };
    Move();
    ASSERT_EQ(editor.Requests.size(), 1u);
    const ClassEditorRequest& request = editor.Requests[0];
    EXPECT_EQ(request.FormMode, 2);
    EXPECT_EQ(request.TableType, 0);
    EXPECT_EQ(request.ParentClassName, "Product");
    // The request carries Order's own table and Product as its new parent.
    EXPECT_EQ(request.TableName, "Orders");
}

TEST_F(EditorMoveTest, OkMovesTheClassBelowTheTarget) {
    editor.Closes = ClassEditorDouble::Answer::Ok;
    Move();
    const auto moved = Classes.Item("Order");
    // On Ok the double returns the copy it edited, and that copy is what the collection holds
    // afterwards.
    EXPECT_EQ(moved, editor.Requests[0].CurrentClass);
    EXPECT_EQ(moved->ParentClassName, "Product");
    // The double's load cleared the copy's relationships, so 0 shows the edited copy was kept.
    EXPECT_EQ(moved->MOXRelationships()->Count(), 0);
    ExpectLastAndRegistered();
    EXPECT_TRUE(Project.Modified());
}

TEST_F(EditorMoveTest, CancelPutsTheClassBackAsItWasLast) {
    Move();
    const auto back = Classes.Item("Order");
    // Cancel returns a clone of the untouched clone. The class put back is neither C nor the
    // editor's copy, yet it has C's parent and its one relationship.
    EXPECT_NE(back, C);
    EXPECT_NE(back, editor.Requests[0].CurrentClass);
    EXPECT_EQ(back->ParentClassName, "Customer");
    EXPECT_EQ(back->MOXRelationships()->Count(), 1);
    ExpectLastAndRegistered();
    // The double's Cancel path never sets the modified flag, and this shows the move around it did
    // not either.
    EXPECT_FALSE(Project.Modified());
}

TEST_F(EditorMoveTest, AnEditorClosedDuringItsLoadLeavesTheClassWhereItWas) {
    editor.Closes = ClassEditorDouble::Answer::ClosedDuringLoad;
    const std::vector<std::string> order = Order();
    Move();
    // A null result from the editor leaves C itself in place, the collection's order unchanged and
    // both names registered.
    EXPECT_EQ(Classes.Item("Order"), C);
    EXPECT_EQ(Order(), order);
    EXPECT_EQ(C->ParentClassName, "Customer");
    EXPECT_TRUE(names().ClassNameExists("Order"));
    EXPECT_TRUE(names().ClassNameExists("Orders"));
    EXPECT_FALSE(Project.Modified());
}

} // namespace
