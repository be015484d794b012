/*
 * Exercises the method and event model: cloning a method with its stored procedure and argument
 * list, cloning an event with its parameters, and how the method and event collections key their
 * entries. The helpers build one stored-procedure method whose two arguments match the procedure's
 * two parameters. Each clone is checked with the field-by-field comparisons and with pointer
 * inequality, so a clone that shares a child object fails. Names that differ only in letter case
 * raise error 457, both on a keyed Add and on cloning an argument list.
 */
#include "MOXEvents.h"
#include "MOXMethods.h"
#include "ModelComparison.h"
#include "ModelFixture.h"

#include <gtest/gtest.h>

namespace {

// Type numbers 3 and 6 match the "Int" and "Money/Currency" rows of the ADO type table test. The
// output parameter holds a numeric Variant and a null Description, so a clone must carry both
// Variant forms.
std::shared_ptr<SP> OrderTotalProcedure() {
    auto procedure = std::make_shared<SP>();
    procedure->SPName = "dbo.OrderTotal;1";
    procedure->SPMethodName = "OrderTotal";
    auto id = procedure->SPParameters()->Add("@OrderID", "int", 3, "@OrderID");
    id->Direction = SPDirection::Input;
    id->OrdianalPosition = 1;
    auto total = procedure->SPParameters()->Add("@Total", "money", 6);
    total->Direction = SPDirection::Output;
    total->OrdianalPosition = 2;
    total->IsNullable = true;
    total->NumericPrecision = Variant(19);
    total->Description = Variant::Null();
    return procedure;
}

// The collection is local, so only the returned method outlives it. Its two arguments pair with
// the procedure's @OrderID and @Total parameters.
std::shared_ptr<MOXMethod> StoredProcedureMethod() {
    MOXMethods methods;
    auto method = methods.Add("OrderTotal", false, nullptr, "Currency", "Public", true, "OrderTotal");
    method->MethodIsSP = true;
    method->SPReturnValuesOnly = true;
    method->StoredProcedure = OrderTotalProcedure();
    method->Arguments()->Add("OrderID", 1, true, "OrderID", "Long", false, "", false, "OrderID");
    method->Arguments()->Add("", 2, false, "Total", "Currency", true, "0", true, "Total");
    return method;
}

TEST(MOXMethodTest, ANewMethodHasOneEmptyArgumentListAndNoStoredProcedure) {
    MOXMethod method;
    auto arguments = method.Arguments();
    EXPECT_EQ(arguments->Count(), 0);
    // A second call hands back the same list object, so changes made through one pointer show
    // through every later call.
    EXPECT_EQ(method.Arguments(), arguments);
    EXPECT_EQ(method.StoredProcedure, nullptr);
    // A method that never had arguments still clones to an empty list.
    EXPECT_EQ(method.Clone()->Arguments()->Count(), 0);
}

TEST(MOXMethodTest, CloneIsCompleteWithItsOwnStoredProcedure) {
    auto source = StoredProcedureMethod();
    auto copy = source->Clone();
    ExpectSameMethod(*source, *copy);
    // If the procedure were shared, every edit check below would fail for that one cause, so the
    // test stops here.
    ASSERT_NE(copy->StoredProcedure, source->StoredProcedure);
    EXPECT_NE(copy->StoredProcedure->SPParameters(), source->StoredProcedure->SPParameters());
    EXPECT_NE(copy->Arguments()->Item(1), source->Arguments()->Item(1));

    // Edits made to the copy, as a dialog makes them before Cancel, stay there.
    copy->StoredProcedure->SPMethodName = "Renamed";
    // Item with a number picks by position, here the second parameter; Item with a string picks by
    // key.
    copy->StoredProcedure->SPParameters()->Item(2)->Direction = SPDirection::InputOutput;
    copy->Arguments()->Item("OrderID")->ColumnName = "Other";
    EXPECT_EQ(source->StoredProcedure->SPMethodName, "OrderTotal");
    EXPECT_EQ(source->StoredProcedure->SPParameters()->Item(2)->Direction, SPDirection::Output);
    EXPECT_EQ(source->Arguments()->Item("OrderID")->ColumnName, "OrderID");
}

// Adding both with empty keys succeeds. Only Clone rejects the pair, because their names differ
// only in letter case.
TEST(MOXMethodTest, CloneOfArgumentsWithNamesEqualIgnoringCaseRaises457) {
    MOXMethod method;
    method.Arguments()->Add("", 1, true, "Value", "Long", false, "", false);
    method.Arguments()->Add("", 2, true, "VALUE", "Long", false, "", false);
    EXPECT_EQ(ErrorNumberOf([&] { method.Clone(); }), 457);
}

TEST(MOXParameterTest, CloneKeepsTheColumnName) {
    JOVArguments arguments;
    auto argument = arguments.Add("cust_id", 3, true, "CustomerID", "Long", true, "0", true, "CustomerID");
    ExpectSameParameter(*argument, *argument->Clone());
    EXPECT_NE(argument->Clone(), argument);
}

TEST(MoxEventTest, CloneCopiesEveryParameter) {
    MOXEvents events;
    auto event = events.Add("RecordChanged", nullptr, false, "RecordChanged");
    event->MOXEventParameters()->Add(1, true, "Field", "String", false, "", false, "Field");
    event->MOXEventParameters()->Add(2, false, "Cancel", "Boolean", true, "False", false, "Cancel");
    // The column name set on parameter 2 must survive the clone. Parameter 1 shows that Add's last
    // argument does not fill ColumnName.
    event->MOXEventParameters()->Item(2)->ColumnName = "kept";
    EXPECT_EQ(event->MOXEventParameters()->Item(1)->ColumnName, "");

    auto copy = event->Clone();
    ExpectSameEvent(*event, *copy);
    // The lookup "cancel" finds the entry keyed "Cancel", so keyed lookup ignores letter case.
    EXPECT_NE(copy->MOXEventParameters()->Item("cancel"), event->MOXEventParameters()->Item(2));

    // An event with no parameters still clones to an empty list.
    moxEvent bare;
    bare.EventName = "Bare";
    EXPECT_EQ(bare.Clone()->MOXEventParameters()->Count(), 0);
}

TEST(MOXMethodsTest, LastIndexFollowsOnlyKeyedAddsThatSucceed) {
    MOXMethods methods;
    methods.Add("Retrieve", true, nullptr, "Boolean", "Public", false, "Retrieve");
    // "retrieve" collides with "Retrieve" when letter case is ignored: error 457, and LastIndex
    // keeps the earlier key.
    EXPECT_EQ(ErrorNumberOf([&] { methods.Add("retrieve", true, nullptr, "", "Public", false, "RETRIEVE"); }),
              457);
    // Added with no key, so it is reachable only by position 2, and LastIndex stays "Retrieve".
    methods.Add("Loose", false, nullptr, "", "Public", false);
    // AddExisting with a key already in use answers false and does not move LastIndex.
    EXPECT_FALSE(methods.AddExisting(std::make_shared<MOXMethod>(), "Retrieve"));
    EXPECT_EQ(methods.LastIndex(), "Retrieve");
    EXPECT_EQ(methods.Item("Loose"), nullptr);
    EXPECT_EQ(methods.Item(2)->MethodName, "Loose");

    MOXEvents events;
    events.Add("RecordAdded", nullptr, true, "RecordAdded");
    // A key not yet used succeeds and becomes LastIndex.
    EXPECT_TRUE(events.AddExisting(std::make_shared<moxEvent>(), "Custom"));
    EXPECT_EQ(events.LastIndex(), "Custom");
}

TEST(MOXMethodsTest, AddKeepsTheArgumentListItIsGiven) {
    MOXMethods methods;
    auto arguments = std::make_shared<JOVArguments>();
    // Both methods hold the same list, so an argument added through a shows in b. Add sets neither
    // MethodIsSP nor a stored procedure.
    auto a = methods.Add("A", false, arguments, "", "Public", false, "A");
    auto b = methods.Add("B", false, arguments, "", "Public", false, "B");
    a->Arguments()->Add("", 1, true, "X", "Long", false, "", false, "X");
    EXPECT_EQ(b->Arguments()->Count(), 1);
    EXPECT_FALSE(a->MethodIsSP);
    EXPECT_EQ(a->StoredProcedure, nullptr);
}

} // namespace
