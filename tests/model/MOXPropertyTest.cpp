/*
 * Tests MOXProperties' Add, AddExisting and LastIndex, and MOXProperty's Clone and CopyMeTo.
 * AddNamed fills Add's long positional argument list with fixed values and varies only the name,
 * key and lookup list. FullProperty sets every field away from its default and adds two lookup
 * fields, so ExpectSameProperty can catch any stored field that Clone or CopyMeTo drops.
 * FieldReference, FieldAlias and Include act as working fields: Clone leaves them empty, and
 * CopyMeTo keeps the target's own values.
 */
#include "MOXProperties.h"
#include "ModelComparison.h"
#include "ModelFixture.h"

#include <gtest/gtest.h>

namespace {

// The name goes in as both FieldName and PropertyName, and the key comes last; an empty key
// appends the property unkeyed.
std::shared_ptr<MOXProperty> AddNamed(MOXProperties& list, const std::string& name, const std::string& key,
                                      std::shared_ptr<MOXLookupFields> lookups = nullptr) {
    return list.Add(false, true, false, name, "Text", false, name, "String", "Public", false, "", true, true,
                    false, 0, false, "", "", false, false, std::move(lookups), key);
}

// A property with every stored field set to a value other than its default.
std::shared_ptr<MOXProperty> FullProperty() {
    auto p = std::make_shared<MOXProperty>();
    p->FieldName = "cust_name";
    p->FieldDataType = "Variable Character";
    p->FieldIsIdentityCol = true;
    p->FieldAllowsNull = true;
    p->AddToClass = true;
    p->PropertyName = "CustomerName";
    p->DataType = "String";
    p->Scope = "Friend";
    p->PropertyGet = true;
    p->PropertyLetSet = true;
    p->DefaultProperty = true;
    p->AttributeDescription = "The name";
    p->AllowPropertyToBeNull = true;
    p->ReadOnly = true;
    p->EnforceMaxLength = true;
    p->MaxLength = 40;
    p->DisplayTruncationMessage = true;
    p->FormatOnGet = true;
    p->FormatStringOnGet = "UCase";
    p->FormatOnLet = true;
    p->FormatStringOnLet = "Trim";
    p->LookupTable = "Regions";
    p->LookupJoinField = "RegionID";
    p->LookupUseOuterJoin = true;
    p->PlusProperty = true;
    p->FieldReference = "c.cust_name";
    p->FieldAlias = "A1";
    p->Include = true;
    // Two lookup fields, one with a FieldReference set, let the tests check that the copies are
    // deep and that the working field is cleared.
    p->MOXLookupFields()->Add("RegionName", "Text", "RegionName", "RegionName");
    p->MOXLookupFields()->Add("RegionCode", "Text", "RegionCode", "RegionCode");
    p->MOXLookupFields()->Item(1)->FieldReference = "r.RegionName";
    return p;
}

TEST(MOXPropertiesTest, AddWithAHeldKeyReturnsAnUnlistedPropertyAndStillSetsLastIndex) {
    MOXProperties list;
    auto first = AddNamed(list, "Name", "Name");
    AddNamed(list, "Other", "Other");
    // "NAME" collides with "Name", so Add returns a new property that is not listed. The count
    // stays 2, yet LastIndex still takes "NAME".
    auto second = AddNamed(list, "name", "NAME");
    EXPECT_NE(second, first);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.LastIndex(), "NAME");
    EXPECT_EQ(list.Item("Name"), first);
}

TEST(MOXPropertiesTest, LastIndexIgnoresUnkeyedAndFailedAddExisting) {
    MOXProperties list;
    AddNamed(list, "Name", "Name");
    AddNamed(list, "Loose", "");
    // An unkeyed Add leaves LastIndex alone, and Item of a key that is not held answers null for
    // this list.
    EXPECT_EQ(list.LastIndex(), "Name");
    EXPECT_EQ(list.Item(2)->PropertyName, "Loose");
    EXPECT_EQ(list.Item("Loose"), nullptr);
    // A failed AddExisting under a held key answers false and, like an unkeyed one, leaves
    // LastIndex unchanged.
    EXPECT_FALSE(list.AddExisting(std::make_shared<MOXProperty>(), "name"));
    EXPECT_TRUE(list.AddExisting(std::make_shared<MOXProperty>()));
    EXPECT_EQ(list.LastIndex(), "Name");
    EXPECT_TRUE(list.AddExisting(std::make_shared<MOXProperty>(), "Third"));
    EXPECT_EQ(list.LastIndex(), "Third");
    // Four are held: Name, Loose, the unkeyed existing property and Third.
    EXPECT_EQ(list.Count(), 4);
}

TEST(MOXPropertiesTest, AddSetsEachFieldFromItsArgument) {
    MOXProperties list;
    auto lookups = std::make_shared<MOXLookupFields>();
    auto p = list.Add(true, true, true, "fld", "Integer", true, "Prop", "Long", "Private", true, "About",
                      true, false, true, 12, true, "Lookup", "LookupID", true, true, lookups, "Prop");
    EXPECT_TRUE(p->ReadOnly && p->AddToClass && p->FieldAllowsNull && p->FieldIsIdentityCol);
    EXPECT_EQ(p->FieldName, "fld");
    EXPECT_EQ(p->FieldDataType, "Integer");
    EXPECT_EQ(p->PropertyName, "Prop");
    EXPECT_EQ(p->DataType, "Long");
    EXPECT_EQ(p->Scope, "Private");
    EXPECT_TRUE(p->DefaultProperty);
    EXPECT_EQ(p->AttributeDescription, "About");
    EXPECT_TRUE(p->PropertyGet);
    EXPECT_FALSE(p->PropertyLetSet);
    EXPECT_TRUE(p->EnforceMaxLength);
    EXPECT_EQ(p->MaxLength, 12);
    EXPECT_TRUE(p->DisplayTruncationMessage);
    EXPECT_EQ(p->LookupTable, "Lookup");
    EXPECT_EQ(p->LookupJoinField, "LookupID");
    EXPECT_TRUE(p->LookupUseOuterJoin && p->PlusProperty);
    EXPECT_EQ(p->MOXLookupFields(), lookups);
    // These three fields are not Add arguments, so they stay false even though every flag passed
    // is true.
    EXPECT_FALSE(p->AllowPropertyToBeNull || p->FormatOnGet || p->FormatOnLet);

    auto plain = AddNamed(list, "Plain", "Plain");
    EXPECT_FALSE(plain->FieldAllowsNull);
}

TEST(MOXPropertiesTest, ALookupListGivenToTwoPropertiesIsShared) {
    MOXProperties list;
    auto lookups = std::make_shared<MOXLookupFields>();
    auto a = AddNamed(list, "A", "A", lookups);
    auto b = AddNamed(list, "B", "B", lookups);
    a->MOXLookupFields()->Add("RegionName", "Text", "RegionName", "RegionName");
    EXPECT_EQ(b->MOXLookupFields()->Count(), 1);

    // With no lookup list given, the first call creates an empty one and later calls return it; a
    // clone of that property also has an empty list.
    auto none = AddNamed(list, "C", "C");
    auto first = none->MOXLookupFields();
    EXPECT_EQ(first->Count(), 0);
    EXPECT_EQ(none->MOXLookupFields(), first);
    EXPECT_EQ(none->Clone()->MOXLookupFields()->Count(), 0);
}

TEST(MOXPropertyTest, CloneKeepsEveryStoredFieldWithNewLookupFieldsAndNoWorkingFields) {
    auto source = FullProperty();
    auto copy = source->Clone();
    ExpectSameProperty(*source, *copy);
    EXPECT_EQ(copy->FieldReference, "");
    EXPECT_EQ(copy->FieldAlias, "");
    EXPECT_FALSE(copy->Include);
    // The clone gets its own lookup list and its own lookup field objects, with the lookup
    // FieldReference cleared.
    EXPECT_NE(copy->MOXLookupFields(), source->MOXLookupFields());
    EXPECT_NE(copy->MOXLookupFields()->Item(1), source->MOXLookupFields()->Item(1));
    EXPECT_EQ(copy->MOXLookupFields()->Item(1)->FieldReference, "");
    EXPECT_EQ(copy->MOXLookupFields()->Item("regioncode")->FieldName, "RegionCode");

    // Edits to the clone's fields and lookup fields do not reach the source.
    copy->MOXLookupFields()->Item(1)->FieldName = "Changed";
    copy->FormatStringOnGet = "LCase";
    EXPECT_EQ(source->MOXLookupFields()->Item(1)->FieldName, "RegionName");
    EXPECT_EQ(source->FormatStringOnGet, "UCase");
}

TEST(MOXPropertyTest, CopyMeToPutsBackEveryStoredFieldAndKeepsTheTargetsWorkingFields) {
    // The snapshot is a clone, so its working fields are empty. After CopyMeTo, edited still has
    // its own FieldReference, FieldAlias and Include.
    auto snapshot = FullProperty()->Clone();
    auto edited = FullProperty();
    edited->FormatOnGet = false;
    edited->AllowPropertyToBeNull = false;
    edited->LookupTable.clear();
    // Edited's lookups become RegionCode and Extra; CopyMeTo must bring back RegionName and
    // RegionCode for ExpectSameProperty to pass.
    edited->MOXLookupFields()->Remove(1);
    edited->MOXLookupFields()->Add("Extra", "Long", "Extra", "Extra");

    snapshot->CopyMeTo(*edited);
    ExpectSameProperty(*snapshot, *edited);
    EXPECT_EQ(edited->FieldReference, "c.cust_name");
    EXPECT_EQ(edited->FieldAlias, "A1");
    EXPECT_TRUE(edited->Include);

    // Even with the target's lookup list set to null, CopyMeTo gives it both lookup fields.
    edited->SetMOXLookupFields(nullptr);
    snapshot->CopyMeTo(*edited);
    EXPECT_EQ(edited->MOXLookupFields()->Count(), 2);
}

TEST(MOXPropertyTest, CopyMeToOntoAPropertySharingItsLookupListKeepsTheLookupFields) {
    auto source = FullProperty();
    // Copying onto itself, or onto a property holding the same lookup list, must not lose the
    // lookup fields it reads from; both entries stay, in order.
    source->CopyMeTo(*source);
    EXPECT_EQ(source->MOXLookupFields()->Count(), 2);

    auto sharing = std::make_shared<MOXProperty>();
    sharing->SetMOXLookupFields(source->MOXLookupFields());
    source->CopyMeTo(*sharing);
    EXPECT_EQ(sharing->MOXLookupFields()->Count(), 2);
    EXPECT_EQ(source->MOXLookupFields()->Item(2)->FieldName, "RegionCode");
}

} // namespace
