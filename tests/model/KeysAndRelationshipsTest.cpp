/*
 * Tests MOXKeys and MOXRelationships on a ModelFixture; the fixture's context is handed to each
 * list and its ui.Boxes records any message shown. The tests check four things: a held key makes
 * AddExisting answer true but keeps the earlier item and shows nothing; a column list given to
 * several items is shared, not copied; a key creates its own column list when asked; and Clear
 * takes items out of the list without emptying them.
 */
#include "MOXKeys.h"
#include "MOXRelationships.h"
#include "ModelFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(KeysAndRelationshipsTest, AddExistingWithAHeldKeyKeepsTheEarlierItemAndShowsNothing) {
    ModelFixture f;
    MOXKeys keys(f.context);
    auto primary = keys.Add(0, nullptr, "0");
    auto other = std::make_shared<MOXKey>(f.context);
    // AddExisting answers true even though "0" is held, yet the count and Item("0") show that
    // primary stays and other is never listed.
    EXPECT_TRUE(keys.AddExisting(other, "0"));
    EXPECT_EQ(keys.Count(), 1);
    EXPECT_EQ(keys.Item("0"), primary);
    EXPECT_TRUE(f.ui.Boxes.empty());

    // Without a key, even the same object is appended again.
    EXPECT_TRUE(keys.AddExisting(primary));
    EXPECT_EQ(keys.Count(), 2);
    EXPECT_EQ(keys.Item(2), primary);
}

TEST(KeysAndRelationshipsTest, AColumnListGivenToTwoKeysIsShared) {
    ModelFixture f;
    MOXKeys keys(f.context);
    auto columns = std::make_shared<MOXColumns>(f.context);
    auto a = keys.Add(0, columns, "0");
    auto b = keys.Add(1, columns, "1");
    // The change made through a's column list shows up in b, because both hold the same MOXColumns
    // object.
    a->MOXColumns()->Add("OrderID", "Long", "", "OrderID");
    EXPECT_EQ(b->MOXColumns()->Count(), 1);
    // Item("orderid") finds "OrderID", so column keys are also matched ignoring case.
    EXPECT_EQ(b->MOXColumns()->Item("orderid")->ColumnDataType, "Long");
}

TEST(KeysAndRelationshipsTest, AKeyWithoutColumnsCreatesItsListOnce) {
    ModelFixture f;
    MOXKey key(f.context);
    auto columns = key.MOXColumns();
    EXPECT_EQ(columns->Count(), 0);
    // The first call to MOXColumns creates the list, and later calls return that same list.
    // Setting it to null makes the next call create a new one.
    EXPECT_EQ(key.MOXColumns(), columns);
    key.SetMOXColumns(nullptr);
    EXPECT_NE(key.MOXColumns(), nullptr);
    EXPECT_NE(key.MOXColumns(), columns);
}

TEST(KeysAndRelationshipsTest, ClearLeavesHeldItemsWhole) {
    ModelFixture f;
    MOXKeys keys(f.context);
    auto key = keys.Add(1, nullptr, "1");
    key->MOXColumns()->Add("ID", "Long", "");
    // The held key keeps its KeyType and its column after Clear.
    keys.Clear();
    EXPECT_EQ(keys.Count(), 0);
    EXPECT_EQ(key->KeyType, 1);
    EXPECT_EQ(key->MOXColumns()->Count(), 1);

    MOXRelationships relationships(f.context);
    auto relationship = relationships.Add("FK_Orders_Customers", "Customers", nullptr, "FK_Orders_Customers");
    relationship->Columns()->Add("CustomerID", "Long", "ID", "CustomerID");
    relationships.Clear();
    EXPECT_EQ(relationships.Count(), 0);
    EXPECT_EQ(relationship->Columns()->Item(1)->JoinColumnName, "ID");
}

TEST(KeysAndRelationshipsTest, RelationshipAddKeepsTheColumnListItIsGiven) {
    ModelFixture f;
    MOXRelationships relationships(f.context);
    auto columns = std::make_shared<Columns>(f.context);
    auto relationship = relationships.Add("FK", "Parents", columns, "FK");
    ASSERT_NE(relationship, nullptr);
    EXPECT_EQ(relationship->Columns(), columns);
    EXPECT_EQ(relationship->KeyName, "FK");
    EXPECT_EQ(relationship->ParentTableName, "Parents");
    // Adding under "fk", which collides with "FK" ignoring case, returns null and leaves the first
    // relationship at position 1.
    EXPECT_EQ(relationships.Add("fk", "Others", nullptr, "fk"), nullptr);
    EXPECT_EQ(relationships.Item(1), relationship);
}

} // namespace
