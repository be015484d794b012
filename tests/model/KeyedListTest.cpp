/*
 * Tests KeyedList<Item>, a list of shared pointers kept in the order they were appended. Items are
 * addressed by 1-based position and by an optional key that is compared ignoring ASCII case. Each
 * test builds a fresh list from Make and checks it through Count, Get, Find, PositionOf, KeyAt and
 * iteration. Failures are read as error numbers through ErrorNumberOf: 457 for a held key, 9 for a
 * position out of range and 5 for a missing key. Find, TryErase and TryAppend answer with null or
 * false instead of raising.
 */
#include "KeyedList.h"

#include "ErrorNumber.h"

#include <gtest/gtest.h>

namespace {

// Holds only a name, so tests can tell items apart by Name.
struct Item {
    std::string Name;
};

// Each call returns a new object, so two items with the same name are still different pointers
// when the tests compare them.
std::shared_ptr<Item> Make(const std::string& name) {
    return std::make_shared<Item>(Item{name});
}

TEST(KeyedListTest, KeepsOrderAndAddressesByPositionAndKeyIgnoringCase) {
    KeyedList<Item> list;
    auto first = Make("first");
    list.Append(first, "Alpha");
    // An item appended without a key still takes a position, here 2, but Get by key cannot reach
    // it.
    list.Append(Make("second"));
    list.Append(Make("third"), "gamma");

    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Get(1), first);
    EXPECT_EQ(list.Get("ALPHA"), first);
    EXPECT_EQ(list.Get(2)->Name, "second");
    EXPECT_EQ(list.Get("Gamma")->Name, "third");
    std::vector<std::string> names;
    for (const auto& item : list) {
        names.push_back(item->Name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"first", "second", "third"}));
}

TEST(KeyedListTest, DuplicateKeyRaises457AndAppendsNothing) {
    KeyedList<Item> list;
    list.Append(Make("a"), "Key");
    // "KEY" matches the held "Key" when case is ignored, so the append raises 457 and the count
    // stays 1.
    EXPECT_EQ(ErrorNumberOf([&] { list.Append(Make("b"), "KEY"); }), 457);
    EXPECT_EQ(list.Count(), 1);
    list.Append(Make("c"));
    list.Append(Make("d"));
    EXPECT_EQ(list.Count(), 3) << "items without a key never collide";
}

TEST(KeyedListTest, MissingItemsRaiseOrAnswerQuietly) {
    KeyedList<Item> list;
    list.Append(Make("a"), "a");
    // Positions start at 1, so 0 is out of range in the same way as 2 is on a one-item list.
    EXPECT_EQ(ErrorNumberOf([&] { list.Get(0); }), 9);
    EXPECT_EQ(ErrorNumberOf([&] { list.Get(2); }), 9);
    EXPECT_EQ(ErrorNumberOf([&] { list.Get("b"); }), 5);
    EXPECT_EQ(ErrorNumberOf([&] { list.Erase("b"); }), 5);
    EXPECT_EQ(list.Find("b"), nullptr);
    EXPECT_FALSE(list.TryErase(3));
    EXPECT_EQ(list.Count(), 1);
}

TEST(KeyedListTest, RemoveShiftsLaterItemsAndFreesTheKey) {
    KeyedList<Item> list;
    list.Append(Make("a"), "a");
    list.Append(Make("b"), "b");
    list.Append(Make("c"), "c");
    // Erasing "A" removes position 1, so "b" moves to 1 and "c" to 2. The key "a" becomes free
    // again, so the later append under "a" lands at position 3.
    list.Erase("A");
    EXPECT_EQ(list.Get(1)->Name, "b");
    EXPECT_EQ(list.PositionOf("c"), 2);
    list.Append(Make("again"), "a");
    EXPECT_EQ(list.Get(3)->Name, "again");
    list.Erase(1);
    EXPECT_EQ(list.Get("c")->Name, "c");
}

TEST(KeyedListTest, ClearKeepsItemsThatCallersHold) {
    KeyedList<Item> list;
    auto held = Make("held");
    list.Append(held, "k");
    // Clear empties the list, but the caller's shared pointer keeps the item alive, and the key
    // "k" can be used again.
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(held->Name, "held");
    list.Append(Make("new"), "k");
    EXPECT_EQ(list.Count(), 1);
}

TEST(KeyedListTest, TryAppendAnswersFalseAndAppendsNothingForAHeldKey) {
    KeyedList<Item> list;
    EXPECT_TRUE(list.TryAppend(Make("a"), "Key"));
    EXPECT_FALSE(list.TryAppend(Make("b"), "kEY"));
    EXPECT_TRUE(list.TryAppend(Make("c")));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Get("key")->Name, "a");
}

TEST(KeyedListTest, KeyAtGivesTheKeyAsGiven) {
    KeyedList<Item> list;
    list.Append(Make("a"), "MixedCase");
    list.Append(Make("b"));
    EXPECT_EQ(list.KeyAt(1), "MixedCase");
    EXPECT_EQ(list.KeyAt(2), "");
    EXPECT_EQ(ErrorNumberOf([&] { list.KeyAt(3); }), 9);
    list.Erase("MIXEDCASE");
    EXPECT_EQ(list.Find("mixedcase"), nullptr);
    // The key is stored as spelled in this append, and it still matches "MixedCase" when case is
    // ignored.
    list.Append(Make("again"), "mixedCASE");
    EXPECT_EQ(list.Get("MixedCase")->Name, "again");
}

TEST(KeyedListTest, KeysIgnoreOnlyAsciiCase) {
    KeyedList<Item> list;
    // The bytes "\xE9" and "\xC9" lie outside ASCII and are not folded, so the two keys differ and
    // both items are appended.
    list.Append(Make("e-acute"), "caf\xE9");
    list.Append(Make("E-acute"), "CAF\xC9");
    EXPECT_EQ(list.Count(), 2);
}

// A long list finds its keys through an index: the same rules hold there,
// also after removals move the later items up and after Clear.
TEST(KeyedListTest, ALongListKeepsTheSameRules) {
    KeyedList<Item> list;
    // Keys run "Key1" to "Key200", except every tenth item, which gets no key; that is why "key10"
    // and "key50" are not found.
    for (int i = 1; i <= 200; ++i) {
        list.Append(Make("item" + std::to_string(i)),
                    i % 10 == 0 ? std::string() : "Key" + std::to_string(i));
    }
    EXPECT_EQ(list.Get("KEY123")->Name, "item123");
    EXPECT_EQ(list.PositionOf("key199"), 199);
    EXPECT_EQ(list.Find("key10"), nullptr);
    EXPECT_EQ(ErrorNumberOf([&] { list.Append(Make("twice"), "kEy57"); }), 457);
    EXPECT_EQ(list.Count(), 200);

    list.Erase("key1");
    // After "key1" is erased, item50 sits at position 49, so this removes it. Item199 then moves
    // from 199 to 197.
    list.Erase(49);
    EXPECT_EQ(list.PositionOf("key199"), 197);
    EXPECT_EQ(list.Get("Key51")->Name, "item51");
    EXPECT_EQ(list.Find("key50"), nullptr);
    EXPECT_TRUE(list.TryAppend(Make("back"), "key1"));
    // 198 items remain, so the item appended under "key1" lands at position 199.
    EXPECT_EQ(list.PositionOf("KEY1"), 199);

    list.Clear();
    EXPECT_EQ(list.Find("key123"), nullptr);
    list.Append(Make("new"), "key123");
    EXPECT_EQ(list.PositionOf("KEY123"), 1);
}

} // namespace
