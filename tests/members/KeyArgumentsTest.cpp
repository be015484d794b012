/*
 * Checks KeyArgumentName, which turns a key column name into an argument variable name, and
 * AddKeyParameters, which appends one parameter per key column to an argument list or an event
 * parameter list. The table-driven cases pin exact outputs with no box shown. The other tests
 * cover when the cleaning box may appear, how colliding names are numbered and what event
 * parameters leave empty.
 */
#include "KeyArguments.h"
#include "JOVArguments.h"
#include "MOXEventParameters.h"
#include "ProgramContext.h"
#include "RecordingUserInterface.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    const char* Source;
    const char* Argument;
};

// Each pair is a source column name and the exact argument name expected when the last argument to
// KeyArgumentName is false; the empty source, for instance, yields anInvalidName.
const NameCase KeyNameCases[] = {
    {"OrderID", "anOrderID"},
    {"CustomerID", "aCustomerID"},
    {"Employee ID", "anEmployee_ID"},
    {"ID", "anID"},
    {"Date", "anaDate"},
    {"1stKey", "anA1stKey"},
    {"Year", "aYear"},
    {"unit", "anunit"},
    {"Attribute", "ananAttribute"},
    {"", "anInvalidName"},
    {"_Code", "a_Code"},
    {"\xC9tat", "a\xC9tat"},
};

class KeyArgumentNames : public testing::TestWithParam<NameCase> {};

TEST_P(KeyArgumentNames, TakeTheArticleOfTheCleanedName) {
    RecordingUserInterface ui;
    const ProgramContext context(ui);
    EXPECT_EQ(KeyArgumentName(context, GetParam().Source, false), GetParam().Argument);
    EXPECT_TRUE(ui.Boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(KeyNameCases, KeyArgumentNames, testing::ValuesIn(KeyNameCases));

// Only with true as the last argument may a name that needs cleaning show a box; a name that needs
// none, such as EmployeeID, adds no second box.
TEST(KeyArgumentNames, OnlyAnIdentityPropertyNameMayShowTheCleaningBox) {
    RecordingUserInterface ui;
    const ProgramContext context(ui);
    EXPECT_EQ(KeyArgumentName(context, "Employee ID", true), "anEmployee_ID");
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes.front().Title, "Invalid Name Detected");
    EXPECT_EQ(KeyArgumentName(context, "EmployeeID", true), "anEmployeeID");
    EXPECT_EQ(ui.Boxes.size(), 1u);
}

TEST(KeyParameters, NamesThatCollideTakeTheSmallestFreeNumberFromTwo) {
    RecordingUserInterface ui;
    const ProgramContext context(ui);
    JOVArguments arguments;
    // The argument already present holds anOrder_ID2, so the three columns, which all clean to the
    // base anOrder_ID, get the base, then 3 because 2 is taken, then 4; ORDER.ID keeps its
    // capitals.
    arguments.Add("", 1, true, "anOrder_ID2", "Long", false, "", false, "anOrder_ID2");
    AddKeyParameters(context, arguments,
                     {{.SourceName = "Order ID", .ColumnName = "Order ID", .DataType = "Long", .Index = 1},
                      {.SourceName = "Order_ID", .ColumnName = "Order_ID", .DataType = "Long", .Index = 2},
                      {.SourceName = "ORDER.ID", .ColumnName = "ORDER.ID", .DataType = "Long", .Index = 3}},
                     true);
    std::vector<std::string> names;
    for (const auto& argument : arguments) {
        names.push_back(argument->VariableName + "/" + argument->ColumnName);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"anOrder_ID2/", "anOrder_ID/Order ID", "anOrder_ID3/Order_ID",
                                               "anORDER_ID4/ORDER.ID"}));
}

TEST(KeyParameters, EventParametersCarryNoColumnName) {
    RecordingUserInterface ui;
    const ProgramContext context(ui);
    MOXEventParameters parameters;
    AddKeyParameters(context, parameters,
                     {{.SourceName = "Code", .ColumnName = "Code", .DataType = "String"}}, false);
    // The Index field is left out of the key column above, yet the parameter is expected at index
    // 1, passed by value and without a column name.
    const auto parameter = parameters.Item("aCode");
    EXPECT_EQ(parameter->ColumnName, "");
    EXPECT_EQ(parameter->ParameterDataType, "String");
    EXPECT_EQ(parameter->Index, 1);
    EXPECT_TRUE(parameter->ByValIndicator);
}

} // namespace
