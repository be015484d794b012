/*
 * Checks JOVClass: a new class starts with seven empty member lists, a list setter shares the list
 * it is given, and a list set to null is recreated on its next read. Most of the tests use
 * OrderClass, which fills every list and nested list, and check that Clone copies every field yet
 * shares no list with the source. They also cover the keys a copy's lists get, LastIndex after a
 * clone, and the error Clone raises for a method name held twice. ExpectSameClass and
 * ExpectNothingShared from ModelComparison do the field-by-field checks.
 */
#include "JOVClass.h"
#include "ModelComparison.h"
#include "ModelFixture.h"

#include <gtest/gtest.h>

namespace {

// A class with an entry in every list and a value in every stored field.
std::shared_ptr<JOVClass> OrderClass(const ProgramContext& context) {
    // Every flag is set true and every nested list holds an entry, so any field or list that Clone
    // dropped would make ExpectSameClass fail.
    auto c = std::make_shared<JOVClass>(context);
    c->ClassName = "Order";
    c->TableName = "Orders";
    c->ParentClassName = "Customer";
    c->IsDomainTable = true;
    c->CreateCollection = true;
    c->CollectionName = "Orders";
    c->IncludeAddExisting = true;
    c->CollectionAddNewKey = true;
    c->RetrieveByPrimaryKey = true;
    c->RetrieveByIdentityCol = true;
    c->DeleteByPrimaryKey = true;
    c->DeleteByIdentityColumn = true;
    c->ReadOnly = true;
    c->IsMTSRequiredClass = true;

    // The primary key is added under "PK_Orders" and the identity key under "1"; the copy's keys
    // are checked against these at CloneKeysKeysByTypeAndTheirColumnsByNothing.
    auto primary = c->MOXKeys()->Add(0, nullptr, "PK_Orders");
    primary->MOXColumns()->Add("OrderID", "Long", "");
    primary->MOXColumns()->Add("LineNo", "Integer", "");
    auto identity = c->MOXKeys()->Add(1, nullptr, "1");
    // This column has the key "OrderID" in the source, which the copy drops.
    identity->MOXColumns()->Add("OrderID", "Long", "", "OrderID");

    auto relationship =
        c->MOXRelationships()->Add("FK_Orders_Customers", "Customers", nullptr, "FK_Orders_Customers");
    relationship->Columns()->Add("CustomerID", "Long", "ID", "CustomerID");

    auto total = c->MOXProperties()->Add(true, true, true, "total", "Currency", false, "Total", "Currency",
                                         "Public", true, "Order total", true, true, true, 10, true, "Regions",
                                         "RegionID", true, true, nullptr, "Total");
    // These fields are set after Add, so the clone must copy them as well as the values passed to
    // Add.
    total->AllowPropertyToBeNull = true;
    total->FormatOnGet = true;
    total->FormatStringOnGet = "Currency";
    total->FormatOnLet = true;
    total->FormatStringOnLet = "Round";
    total->MOXLookupFields()->Add("RegionName", "Text", "RegionName", "RegionName");
    c->MOXProperties()->Add(false, true, false, "", "", false, "Note", "String", "Friend", false, "", true,
                            false, false, 0, false, "", "", false, false, nullptr, "Note");

    auto sp = c->MOXMethods()->Add("OrderTotal", false, nullptr, "Currency", "Public", false, "OrderTotal");
    sp->MethodIsSP = true;
    sp->SPReturnValuesOnly = true;
    // The method owns a stored procedure with a parameter, which takes the clone three levels
    // deep.
    sp->StoredProcedure = std::make_shared<SP>();
    sp->StoredProcedure->SPName = "OrderTotal;1";
    sp->StoredProcedure->SPMethodName = "OrderTotal";
    auto parameter = sp->StoredProcedure->SPParameters()->Add("@OrderID", "int", 3);
    parameter->Direction = SPDirection::InputOutput;
    parameter->NumericPrecision = Variant(10);
    sp->Arguments()->Add("OrderID", 1, true, "OrderID", "Long", false, "", false, "OrderID");
    auto retrieve = c->MOXMethods()->Add("Retrieve", true, nullptr, "Boolean", "Public", true, "Retrieve");
    retrieve->Arguments()->Add("", 1, false, "Where", "String", true, "`1=1`", true, "Where");

    auto changed = c->MOXEvents()->Add("Changed", nullptr, false, "Changed");
    changed->MOXEventParameters()->Add(1, true, "Field", "String", false, "", false, "Field");
    c->MOXEvents()->Add("RecordAdded", nullptr, true, "RecordAdded");

    for (const char* name :
         {"RegionName", "Total", "Note", "OrderTotal", "Retrieve", "Changed", "RecordAdded"}) {
        c->MOXMembers()->Add(name, name);
    }

    auto status = c->Enumerations()->Add("OrderStatus", "OrderStatus");
    status->EnumValues()->Add("Open", Variant(1), "Open");
    // The "Held" value holds a shared object rather than a plain value, so the copy can be tested
    // for sharing it.
    status->EnumValues()->Add("Held", Variant(std::make_shared<int>(7)), "Held");
    return c;
}

// Reading a list twice returns the same pointer, and cloning a class with empty lists gives empty
// lists.
TEST(JOVClassTest, ANewClassHoldsItsSevenEmptyLists) {
    ModelFixture f;
    const JOVClass c(f.context);
    EXPECT_EQ(c.MOXProperties()->Count() + c.MOXMethods()->Count() + c.MOXEvents()->Count() +
                  c.MOXKeys()->Count() + c.MOXRelationships()->Count() + c.MOXMembers()->Count() +
                  c.Enumerations()->Count(),
              0);
    EXPECT_EQ(c.MOXProperties(), c.MOXProperties());
    EXPECT_FALSE(c.ReadOnly || c.IsMTSRequiredClass || c.CreateCollection);
    EXPECT_EQ(c.Clone()->Enumerations()->Count(), 0);
}

// After SetMOXMethods both classes hold one list, so an Add through a is seen through b. Setting
// the keys to null makes the next read build a new list, which later reads then keep.
TEST(JOVClassTest, ListSettersShareTheGivenListAndAnEmptyOneIsRecreatedOnRead) {
    ModelFixture f;
    JOVClass a(f.context);
    JOVClass b(f.context);
    b.SetMOXMethods(a.MOXMethods());
    a.MOXMethods()->Add("Shared", false, nullptr, "", "Public", false, "Shared");
    EXPECT_EQ(b.MOXMethods()->Count(), 1);

    auto before = a.MOXKeys();
    a.SetMOXKeys(nullptr);
    auto after = a.MOXKeys();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_EQ(a.MOXKeys(), after);
}

// No box may appear, so the clone must raise no duplicate-name warnings for the sample class.
TEST(JOVClassTest, CloneEqualsTheClassFieldByFieldAndSharesNothing) {
    ModelFixture f;
    auto source = OrderClass(f.context);
    auto copy = source->Clone();
    ExpectSameClass(*source, *copy);
    ExpectNothingShared(*source, *copy);
    EXPECT_TRUE(f.ui.Boxes.empty());
}

// In the copy each key is keyed by its type number as text: "0" for the first and "1" for the
// second, with positions kept. The original "PK_Orders" key is gone, and key columns carry no key
// at all. Relationship columns keep their keys, and those are found without regard to case.
TEST(JOVClassTest, CloneKeysKeysByTypeAndTheirColumnsByNothing) {
    ModelFixture f;
    auto copy = OrderClass(f.context)->Clone();
    EXPECT_EQ(copy->MOXKeys()->Item("PK_Orders"), nullptr);
    ASSERT_NE(copy->MOXKeys()->Item("0"), nullptr);
    EXPECT_EQ(copy->MOXKeys()->Item("0"), copy->MOXKeys()->Item(1));
    EXPECT_EQ(copy->MOXKeys()->Item("1"), copy->MOXKeys()->Item(2));
    EXPECT_EQ(copy->MOXKeys()->Item("1")->MOXColumns()->Item("OrderID"), nullptr);
    EXPECT_EQ(
        copy->MOXRelationships()->Item("fk_orders_customers")->Columns()->Item("customerid")->JoinColumnName,
        "ID");
}

// LastIndex on each copied list names the last member cloned into it: Note, Retrieve and
// RecordAdded.
TEST(JOVClassTest, CloneNamesTheLastMembersCopiedInLastIndex) {
    ModelFixture f;
    auto copy = OrderClass(f.context)->Clone();
    EXPECT_EQ(copy->MOXProperties()->LastIndex(), "Note");
    EXPECT_EQ(copy->MOXMethods()->LastIndex(), "Retrieve");
    EXPECT_EQ(copy->MOXEvents()->LastIndex(), "RecordAdded");
}

// The snapshot is taken before any change. Changes at every nesting level of the copy must then
// leave the source equal to it.
TEST(JOVClassTest, ChangingTheCopyLeavesTheSourceAsItWas) {
    ModelFixture f;
    auto source = OrderClass(f.context);
    auto snapshot = source->Clone();
    auto copy = source->Clone();
    copy->MOXProperties()->Item("Total")->DataType = "Double";
    copy->MOXProperties()->Item("Total")->MOXLookupFields()->Item(1)->FieldName = "Changed";
    copy->MOXRelationships()->Item(1)->Columns()->Add("Extra", "Long", "ExtraID", "Extra");
    copy->MOXMethods()->Item("OrderTotal")->StoredProcedure->SPParameters()->Item(1)->Direction = 1;
    copy->MOXEvents()->Item("Changed")->MOXEventParameters()->Remove(1);
    copy->Enumerations()->Item(1)->EnumValues()->Item("Open")->Value = Variant(2);
    ExpectSameClass(*snapshot, *source);
}

// An object held by a Variant is shared between the source and the copy rather than duplicated,
// and the copy's enum lists are looked up without regard to case.
TEST(JOVClassTest, CloneOfEnumerationValuesSharesHeldObjects) {
    ModelFixture f;
    auto source = OrderClass(f.context);
    auto copy = source->Clone();
    const auto& held = source->Enumerations()->Item("OrderStatus")->EnumValues()->Item("Held")->Value;
    EXPECT_EQ(copy->Enumerations()->Item("orderstatus")->EnumValues()->Item("held")->Value.AsObject(),
              held.AsObject());
}

// Both Adds pass no key, so the list accepts them. Clone keys methods by name without regard to
// case, so "SAME" clashes with "Same" and error 457 comes out of the clone.
TEST(JOVClassTest, CloneRaisesTheListErrorForAMethodNameHeldTwice) {
    ModelFixture f;
    JOVClass c(f.context);
    c.MOXMethods()->Add("Same", false, nullptr, "", "Public", false);
    c.MOXMethods()->Add("SAME", false, nullptr, "", "Public", false);
    EXPECT_EQ(ErrorNumberOf([&] { c.Clone(); }), 457);
}

} // namespace
