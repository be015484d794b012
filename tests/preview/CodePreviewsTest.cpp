/*
 * Tests that the class-code and collection-code previews show their headings and then exactly the
 * lines the module writers produce, and checks what a preview does besides: pointer changes,
 * message boxes, methods it adds and the project's modified flag. Each parameterised case opens a
 * fixture project through PreviewProject and may prepare it. It builds the listing with Display
 * and compares the result against WrittenModule, which runs the four writers in order on a second
 * copy of the same project. The other tests build projects in code to cover a selection naming no
 * class, the 25-property pointer threshold, a writer that raises, a refused data type and the
 * Clear method that Delete needs.
 */
#include "PreviewBuilders.h"
#include "PreviewProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// The DisplayItem values that pick the class-code and collection-code builders; both Display and
// WrittenModule branch on them.
constexpr long ClassCode = 4;
constexpr long CollectionCode = 5;
// Taken from a default PreviewColours, so the expected headings match only while the preview also
// uses the default palette.
constexpr OleColor HeaderColour = PreviewColours{}.PreviewPaneHeaderTextColor;
constexpr OleColor CodeColour = PreviewColours{}.PreviewPaneCodeTextColor;

// A class Component Services needs, with a collection name to show.
void NameRequiredCollection(PreviewProject& p) {
    // Without a collection name the required xmlAssist class would have no "Required Collection:
    // xmlAssists" heading to show.
    p.Class("xmlAssist").CollectionName = "xmlAssists";
}

// A class without a table, with a property, a method and a collection.
void AddClassWithoutTable(PreviewProject& p) {
    // No table name is passed, so the heading icon is "Class" rather than "TableClass"; the two
    // properties and Clone give the property and method writers something to write.
    auto settings = p.AddClass("Settings");
    settings->CreateCollection = true;
    settings->CollectionName = "SettingsList";
    PreviewProject::AddProperties(*settings, 2);
    PreviewProject::AddMethod(*settings, "Clone");
}

// One parameterised case. Prepare may be empty and runs on both the previewed project and the
// writers' copy. Headings are the lines the preview puts before the writers' lines.
struct CodeCase {
    const char* Name;
    const char* Project;
    std::function<void(PreviewProject&)> Prepare;
    long Kind;
    const char* ClassName;
    std::vector<ShownLine> Headings;
};

// The file name is "cls" plus the class or collection name, except in the identity-keys project,
// where Employee gives "Employee.cls". Required classes and collections show two headings, with no
// "Preview ... Module Code" line.
std::vector<CodeCase> CodeCases() {
    return {
        {"TableClassWithCollection",
         "generate/direct-v6/project.jov",
         {},
         ClassCode,
         "Customer",
         {{"Preview Class Module Code", true, HeaderColour, ""},
          {"Class Name: Customer", true, HeaderColour, "TableClass"},
          {"FileName: clsCustomer.cls", true, CodeColour, "File"}}},
        {"TableCollection",
         "generate/direct-v6/project.jov",
         {},
         CollectionCode,
         "Customer",
         {{"Preview Collection Module Code", true, HeaderColour, ""},
          {"Collection Name: Customers", true, HeaderColour, "Collection"},
          {"FileName: clsCustomers.cls", true, CodeColour, "File"}}},
        {"ChildClass",
         "generate/services-v5/project.jov",
         {},
         ClassCode,
         "Review",
         {{"Preview Class Module Code", true, HeaderColour, ""},
          {"Class Name: Review", true, HeaderColour, "TableClass"},
          {"FileName: clsReview.cls", true, CodeColour, "File"}}},
        {"ChildCollection",
         "generate/services-v5/project.jov",
         {},
         CollectionCode,
         "Review",
         {{"Preview Collection Module Code", true, HeaderColour, ""},
          {"Collection Name: Reviews", true, HeaderColour, "Collection"},
          {"FileName: clsReviews.cls", true, CodeColour, "File"}}},
        {"ClassWithoutTable",
         "generate/direct-v6/project.jov",
         AddClassWithoutTable,
         ClassCode,
         "Settings",
         {{"Preview Class Module Code", true, HeaderColour, ""},
          {"Class Name: Settings", true, HeaderColour, "Class"},
          {"FileName: clsSettings.cls", true, CodeColour, "File"}}},
        {"RequiredClass",
         "generate/services-v5/project.jov",
         {},
         ClassCode,
         "xmlAssist",
         {{"Required Class: xmlAssist", true, HeaderColour, "Class"},
          {"FileName: clsxmlAssist.cls", true, CodeColour, "File"}}},
        {"RequiredCollection",
         "generate/services-v5/project.jov",
         NameRequiredCollection,
         CollectionCode,
         "xmlAssist",
         {{"Required Collection: xmlAssists", true, HeaderColour, "Collection"},
          {"FileName: clsxmlAssists.cls", true, CodeColour, "File"}}},
        {"EmptyClassPrefix",
         "methods/identity-keys/Project.jov",
         {},
         ClassCode,
         "Employee",
         {{"Preview Class Module Code", true, HeaderColour, ""},
          {"Class Name: Employee", true, HeaderColour, "TableClass"},
          {"FileName: Employee.cls", true, CodeColour, "File"}}},
    };
}

// The lines a generation run writes for the module, from a second copy of
// the project that no preview has touched.
std::vector<ShownLine> WrittenModule(const CodeCase& c) {
    // Prepare runs here as well, so the copy holds the same classes and names as the previewed
    // project.
    PreviewProject copy(c.Project);
    if (c.Prepare) {
        c.Prepare(copy);
    }
    const JOVClass& Class = copy.Class(c.ClassName);
    const JOVClasses& classes = *copy.context.Classes;
    std::vector<MOXOutputs> lists;
    // The order header, declarations, properties and methods matters: the expected lines are
    // concatenated in this order and compared as one sequence with the preview's lines.
    if (c.Kind == ClassCode) {
        lists.push_back(copy.MOX.WriteClassHeader(Class, classes));
        lists.push_back(copy.MOX.WriteClassDeclarations(Class, classes));
        lists.push_back(copy.MOX.WriteClassProperties(Class, classes));
        lists.push_back(copy.MOX.WriteClassMethods(Class, classes));
    } else {
        lists.push_back(copy.MOX.WriteCollectionHeader(Class, classes));
        lists.push_back(copy.MOX.WriteCollectionDeclarations(Class, classes));
        lists.push_back(copy.MOX.WriteCollectionProperties(Class, classes));
        lists.push_back(copy.MOX.WriteCollectionMethods(Class, classes));
    }
    std::vector<ShownLine> shown;
    // Flattens the four lists into one sequence; the list boundaries are not compared.
    for (const MOXOutputs& list : lists) {
        const auto lines = Shown(list);
        shown.insert(shown.end(), lines.begin(), lines.end());
    }
    return shown;
}

class CodePreviewTest : public ::testing::TestWithParam<CodeCase> {};

TEST_P(CodePreviewTest, ShowsTheHeadingsAndThenExactlyTheWritersLines) {
    const CodeCase& c = GetParam();
    PreviewProject p(c.Project);
    if (c.Prepare) {
        c.Prepare(p);
    }
    // A class node's text is its class name; a collection node's first child is its class node.
    const PreviewListing listing = c.Kind == ClassCode
                                       ? p.Display(c.Kind, c.ClassName)
                                       : p.Display(c.Kind, "any collection node", c.ClassName);

    // The expected listing is the case's headings followed by every writer line.
    std::vector<ShownLine> expected = c.Headings;
    const auto module = WrittenModule(c);
    // More than 20 writer lines are required, so two nearly empty listings cannot match by
    // accident.
    ASSERT_GT(module.size(), 20u);
    expected.insert(expected.end(), module.begin(), module.end());
    EXPECT_EQ(Shown(listing), expected);
    EXPECT_TRUE(listing.FitColumn);
    // Both flags are expected whatever the kind; RestorePointer is expected only for class code,
    // the kind that may switch the pointer.
    EXPECT_TRUE(listing.ReselectFirstEntry);
    EXPECT_EQ(listing.RestorePointer, c.Kind == ClassCode);
    // No message box may appear while a module is previewed.
    EXPECT_TRUE(p.ui.Boxes.empty());
}

// Each instance is named by the case's Name field.
INSTANTIATE_TEST_SUITE_P(Fixtures, CodePreviewTest, ::testing::ValuesIn(CodeCases()),
                         [](const auto& info) { return std::string(info.param.Name); });

// Three selections that find no class: an unknown class name, a collection node without a child,
// and a collection node whose child names no class. Each gives a listing with no lists.
TEST(CodePreviews, ASelectionThatNamesNoClassShowsAnEmptyList) {
    PreviewProject p("generate/direct-v6/project.jov");
    for (const auto& [kind, selected, child] :
         std::vector<std::tuple<long, std::string, std::string>>{{ClassCode, "Nobody", ""},
                                                                 {CollectionCode, "Customers", ""},
                                                                 {CollectionCode, "Customers", "Nobody"}}) {
        const PreviewListing listing = p.Display(kind, selected, child);
        EXPECT_TRUE(listing.Lists.empty()) << kind << " " << selected << " " << child;
        EXPECT_TRUE(listing.FitColumn);
        // FitColumn is still set, and RestorePointer still follows the kind, even when nothing is
        // shown.
        EXPECT_EQ(listing.RestorePointer, kind == ClassCode);
    }
    // No pointer is recorded in any of the three displays, not even for class code, where
    // RestorePointer is true.
    EXPECT_TRUE(p.ui.Pointers.empty());
}

TEST(CodePreviews, TheClassCodeShowsTheHourglassOnlyAbove25Properties) {
    // 25 properties leave the pointer alone; 26 record exactly one Hourglass.
    for (const int count : {25, 26}) {
        PreviewProject p;
        PreviewProject::AddProperties(*p.AddClass("Wide", "Wides"), count);
        const PreviewListing listing = p.Display(ClassCode, "Wide");
        EXPECT_EQ(p.ui.Pointers,
                  count > 25 ? std::vector{MousePointer::Hourglass} : std::vector<MousePointer>{})
            << count;
        // RestorePointer is true for class code whether or not the hourglass was shown.
        EXPECT_TRUE(listing.RestorePointer);
    }
}

TEST(CodePreviews, TheCollectionCodeLeavesThePointerAlone) {
    PreviewProject p;
    auto wide = p.AddClass("Wide", "Wides");
    wide->CreateCollection = true;
    wide->CollectionName = "WideList";
    // 40 properties is above the class-code threshold, yet a collection preview records no
    // pointer.
    PreviewProject::AddProperties(*wide, 40);
    const PreviewListing listing = p.Display(CollectionCode, "WideList", "Wide");
    EXPECT_TRUE(p.ui.Pointers.empty());
    EXPECT_FALSE(listing.RestorePointer);
}

TEST(CodePreviews, AWriterThatRaisesEndsThePreviewWithItsDescriptionInTheErrorColour) {
    PreviewProject p;
    auto order = p.AddClass("Order", "Orders");
    // 30 properties is above 25, so the hourglass is shown before the method writer raises.
    PreviewProject::AddProperties(*order, 30);
    // A stored-procedure method whose procedure is missing: the method writer raises 91.
    order->MOXMethods()->Add("GetTotals", false, nullptr, "", "Public", false, "GetTotals")->MethodIsSP =
        true;

    const PreviewListing listing = p.Display(ClassCode, "Order");

    // The headings, the header, the declarations and the properties, then the error.
    ASSERT_EQ(listing.Lists.size(), 5u);
    // Lists holds, in order, the headings, header, declarations, properties and error. The
    // headings and declarations are not compared; the header and properties must equal a fresh
    // writer run.
    EXPECT_EQ(Shown(listing.Lists[1]), Shown(p.MOX.WriteClassHeader(*order, *p.context.Classes)));
    EXPECT_EQ(Shown(listing.Lists[3]), Shown(p.MOX.WriteClassProperties(*order, *p.context.Classes)));
    EXPECT_EQ(Shown(listing.Lists[4]),
              (std::vector<ShownLine>{{"Object variable or With block variable not set", true,
                                       PreviewColours{}.PreviewPaneErrorTextColor, ""}}));
    // A single Hourglass is recorded; the error adds no second pointer change.
    EXPECT_EQ(p.ui.Pointers, std::vector{MousePointer::Hourglass});
    EXPECT_TRUE(listing.RestorePointer);
}

// A class a run would refuse shows the refusal in place of its module, as
// one line in the error colour, and no box.
TEST(CodePreviews, AClassWhoseNamesARunRefusesShowsOneLineNamingTheClassThePlaceAndTheValue) {
    PreviewProject p("generate/direct-v6/project.jov");
    // The first property gets a data type that is not a type name.
    p.Class("Customer").MOXProperties()->Item(1)->DataType = "Long) : PWNED : Call X(";
    const std::string property = p.Class("Customer").MOXProperties()->Item(1)->PropertyName;
    const std::vector<ShownLine> refusal{
        {"The class Customer cannot be generated. The data type of the property " + property +
             " \"Long) : PWNED : Call X(\" is not a type name (names joined by full stops), so it cannot be "
             "written into the generated code.",
         true, PreviewColours{}.PreviewPaneErrorTextColor, ""}};
    // Both kinds give the same single refusal line; Customer is passed as both the selected node
    // and the first child, so the collection builder finds the class.
    for (const long kind : {ClassCode, CollectionCode}) {
        const PreviewListing listing = p.Display(kind, "Customer", "Customer");
        ASSERT_EQ(listing.Lists.size(), 1u) << kind;
        EXPECT_EQ(Shown(listing.Lists[0]), refusal) << kind;
    }
    EXPECT_TRUE(p.ui.Boxes.empty());
}

// Counts lines starting with "Public Sub Clear(" across every list of the listing; zero if none.
long ClearProcedures(const PreviewListing& Listing) {
    const auto shown = Shown(Listing);
    return std::count_if(shown.begin(), shown.end(), [](const ShownLine& line) {
        return std::get<0>(line).starts_with("Public Sub Clear(");
    });
}

// The preview runs the method writer, which adds the Clear method that
// Delete needs to the project, once, without marking it modified.
TEST(CodePreviews, AClassCodePreviewAddsTheMissingClearMethodOnce) {
    PreviewProject p("methods/delete-direct/Project.jov");
    JOVClass& memo = p.Class("Memo");
    // Precondition: the fixture's Memo class starts without a Clear method.
    ASSERT_FALSE(memo.MOXMethods()->Item("Clear"));
    const long methods = memo.MOXMethods()->Count();

    // The collection preview comes first, to show that only the class-code preview adds the
    // method.
    p.Display(CollectionCode, "Memos", "Memo");
    EXPECT_FALSE(memo.MOXMethods()->Item("Clear")) << "a collection preview adds no method";

    const PreviewListing first = p.Display(ClassCode, "Memo");
    EXPECT_TRUE(memo.MOXMethods()->Item("Clear"));
    // The Clear method is registered both as a method and as a member name.
    EXPECT_TRUE(memo.MOXMembers()->Item("Clear"));
    EXPECT_EQ(memo.MOXMethods()->Count(), methods + 1);

    // A second class preview finds Clear already present, so the count stays at methods + 1 and
    // each listing shows exactly one Clear procedure.
    const PreviewListing second = p.Display(ClassCode, "Memo");
    EXPECT_EQ(memo.MOXMethods()->Count(), methods + 1);
    EXPECT_EQ(ClearProcedures(first), 1);
    EXPECT_EQ(ClearProcedures(second), 1);
    // Adding Clear during a preview must not mark the project modified.
    EXPECT_FALSE(p.context.Project->Modified());
    EXPECT_TRUE(p.ui.Boxes.empty());
}

// A property already holds the member name Clear: the preview adds no second
// member of that name, shows no box, says why in the run warnings and goes on.
TEST(CodePreviews, APropertyNamedClearKeepsTheClassWithoutAClearMethod) {
    PreviewProject p;
    auto memo = p.AddClass("Memo", "Memos");
    PreviewProject::AddProperties(*memo, 1);
    // Clear is taken as a member name only, not as a method, and the Delete method added next
    // needs a Clear method.
    memo->MOXMembers()->Add("Clear", "Clear");
    PreviewProject::AddMethod(*memo, "Delete");

    const PreviewListing listing = p.Display(ClassCode, "Memo");

    EXPECT_TRUE(p.ui.Boxes.empty());
    EXPECT_FALSE(memo->MOXMethods()->Item("Clear"));
    EXPECT_NE(
        p.MOX.RunWarnings.find(
            "The Delete Method requires the clear method, but the class already has a member named Clear."),
        std::string::npos);
    // Five lists (headings, header, declarations, properties, methods) show that the preview went
    // on through the method writer with no error line.
    ASSERT_EQ(listing.Lists.size(), 5u);
    EXPECT_EQ(ClearProcedures(listing), 0);
    EXPECT_FALSE(p.context.Project->Modified());
}

} // namespace
