/*
 * Checks the Add writer through AddLines and WriteClassMethods. It covers the header line chosen
 * from class kind, return type and the exposure switch, and how table names are bracketed in the
 * opening SQL. It also covers the component-services form when MTSEnabled is set, and what happens
 * when a relationship column has no matching property. The failure fixture breaks Order's child
 * relationship before each test, so Add stops partway and reports the datasource error once,
 * either as a box or on the error stream when unattended. It then appends a run warning and still
 * writes the next method.
 */
#include "AddUpdateTest.h"

#include <sstream>

namespace {

using Lines = std::vector<std::string>;

// One row of the header matrix: whether Item has a parent, the return type given to Add (empty for
// none), the project exposure switch, and the first line expected.
struct HeaderCase {
    bool Child;
    std::string ReturnDataType;
    bool DoNotExposeChildrenMethods;
    std::string Expected;
};

class AddHeader : public AddUpdateTest, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(AddHeader, FollowsClassKindReturnTypeAndExposure) {
    const HeaderCase& c = GetParam();
    project.DoNotExposeChildrenMethods = c.DoNotExposeChildrenMethods;
    // A non-empty third argument makes Item a child of Basket, and an empty one leaves it without
    // a parent.
    auto item = AddClass("Item", "Items", c.Child ? "Basket" : "");
    item->TableName = "Items";
    // Scope is Private, so a Friend in the header can only come from the writer's own choice.
    AddBuiltInMethod(*item, "Add", {}, c.ReturnDataType)->Scope = "Private";
    EXPECT_EQ(AddLines(*item).front(), c.Expected);
}

// Only a child class with DoNotExposeChildrenMethods gets Friend, and an empty return type becomes
// Boolean; for example, {true, "", true} gives "Friend Function Add() as Boolean".
INSTANTIATE_TEST_SUITE_P(Matrix, AddHeader,
                         ::testing::Values(HeaderCase{true, "Long", true, "Friend Function Add() as Long"},
                                           HeaderCase{true, "Long", false, "Private Function Add() as Long"},
                                           HeaderCase{true, "", true, "Friend Function Add() as Boolean"},
                                           HeaderCase{true, "", false, "Private Function Add() as Boolean"},
                                           HeaderCase{false, "Long", true, "Private Function Add() as Long"},
                                           HeaderCase{false, "", true, "Private Function Add() as Boolean"},
                                           HeaderCase{false, "", false,
                                                      "Private Function Add() as Boolean"}));

using AddMethodTest = AddUpdateTest;

TEST_F(AddMethodTest, TableNamesWithABlankOrALeadingDigitAreBracketed) {
    // A blank or a leading digit in the table name calls for brackets, while "Orders" stays bare.
    for (const auto& [table, query] :
         {std::pair{"Order Details", "    SQL=\"SELECT * FROM [Order Details] WHERE 1=0\""},
          std::pair{"2004Sales", "    SQL=\"SELECT * FROM [2004Sales] WHERE 1=0\""},
          std::pair{"Orders", "    SQL=\"SELECT * FROM Orders WHERE 1=0\""}}) {
        // Each pass adds one class, so naming it C plus the current count keeps the names
        // distinct.
        auto item = AddClass(std::string("C") + std::to_string(classes.Count()), "Items", "Parent");
        item->TableName = table;
        AddBuiltInMethod(*item, "Add");
        const Lines lines = AddLines(*item);
        EXPECT_NE(std::find(lines.begin(), lines.end(), query), lines.end()) << table;
    }
}

TEST_F(AddMethodTest, TheWriteTestChoosesTheComponentServicesForm) {
    BuildOrderTree();
    project.MTSEnabled = true;
    // Both Add and Update of Customer are expected to set the Directives document and to close
    // with End Function.
    for (const Lines& lines : {AddLines(*classes.Item("Customer")), UpdateLines(*classes.Item("Customer"))}) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), "    Set XMLAssist.Document = Directives"),
                  lines.end());
        EXPECT_EQ(lines.back(), "End Function");
    }
    // No box means neither writer met an error.
    EXPECT_TRUE(ui.Boxes.empty());
}

// The order tree with a relationship column of OrderLine that no property of
// OrderLine maps, and a method right after Order's Add.
class AddFailureTest : public AddUpdateTest {
protected:
    AddFailureTest() {
        BuildOrderTree();
        // Relationship 1 of OrderLine gets an extra column that no OrderLine property maps, and
        // this makes Order's Add stop in its child loop.
        classes.Item("OrderLine")->MOXRelationships()->Item(1)->Columns()->Add("Warehouse", "", "OrderNo");
        // With Retrieve and Update gone, Ping is the only method after Add, so the tests can see
        // the writer carry on.
        order().MOXMethods()->Remove("Retrieve");
        order().MOXMethods()->Remove("Update");
        order().MOXMethods()->Add("Ping", false, nullptr, "", "Public", false, "Ping");
        // Routing errors to the local stream lets the tests read what an unattended run writes.
        context.ErrorStream = &errors;
    }

    JOVClass& order() { return *classes.Item("Order"); }

    // The section of Order from its Add header on.
    Lines AddOnwards() {
        const Lines section = Section(order());
        const auto header = std::find(section.begin(), section.end(), "Public Function Add() as Boolean");
        // If the header is missing, the test fails here and the copy below is empty.
        EXPECT_NE(header, section.end());
        return Lines(header, section.end());
    }

    std::ostringstream errors;
};

constexpr const char* DatasourceErrorText =
    "An error occurred while generating your code. The error is due to a change in the underlying datasource "
    "tables. You will need to verify your datasource against this project definition.";

TEST_F(AddFailureTest, ReportsInABoxAndRedLinesAndGoesOnWithTheNextMethod) {
    generator.RunWarnings = "Earlier.";
    // Writing all of Order's methods into one section is what lets the test see Ping after the
    // failed Add.
    const MOXOutputs section = generator.WriteClassMethods(order(), classes);

    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text, DatasourceErrorText);
    EXPECT_EQ(ui.Boxes[0].Title, "Datasource Error");
    EXPECT_EQ(ui.Boxes[0].Buttons, MsgButtons::OK);
    EXPECT_EQ(ui.Boxes[0].Icon, MsgIcon::Exclamation);
    // When a box is shown, nothing goes to the error stream.
    EXPECT_EQ(errors.str(), "");
    // The new warning follows the earlier text after a CRLF.
    EXPECT_EQ(generator.RunWarnings,
              "Earlier.\r\nAn error occurred while generating the Add Method of the class "
              "Order. You will need to verify your datasource against this project "
              "definition.");

    const Lines lines = AddOnwards();
    const std::string exclamations(79, '!');
    // The child loop stops at the column without a property; the lines
    // before it stay, the method has no End Function.
    const Lines tail{
        "    For Each qOrderLine in mcolOrderLines", "        qOrderLine.OrderNo = mstrOrderNo", exclamations,
        "THERE WAS AN ERROR GENERATING CODE DUE TO A CHANGE IN THE UNDERLYING DATASOURCE ", exclamations};
    const auto red = std::find(lines.begin(), lines.end(), exclamations);
    ASSERT_NE(red, lines.end());
    // The five lines are the two loop lines written before the failure, a rule, the message, and a
    // rule.
    EXPECT_EQ(Lines(red - 2, red + 3), tail);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "End Function"), 0);
    // Ping follows the second rule directly, so the next method is written in full.
    EXPECT_EQ(Lines(red + 3, lines.end()), (Lines{"Public Sub Ping()", "End Sub"}));

    // The rule and message lines are marked bold, with ForeColor 255 and no icon.
    for (auto line = section.begin(); line != section.end(); ++line) {
        if ((*line)->LineText == exclamations || (*line)->LineText.starts_with("THERE WAS")) {
            EXPECT_TRUE((*line)->Bold);
            EXPECT_EQ((*line)->ForeColor, 255);
            EXPECT_EQ((*line)->Icon, "");
        }
    }
}

// An unattended run records no box and writes "Title: Text" plus a newline to the error stream,
// but the red lines and warning still appear.
TEST_F(AddFailureTest, AnUnattendedRunWritesTheBoxToStandardError) {
    context.Unattended = true;
    const Lines lines = AddOnwards();
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_EQ(errors.str(), std::string("Datasource Error: ") + DatasourceErrorText + "\n");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(79, '!')), 2);
    EXPECT_NE(generator.RunWarnings.find("the Add Method of the class Order"), std::string::npos);
}

} // namespace
