/*
 * Tests MemoryPropertyBag, which keeps only values that differ from the default given with them,
 * and the Bag converters, which turn a read QVariant into one type or throw an error number.
 */
#include "quillet/PropertyBag.h"

#include "ErrorNumber.h"

#include <gtest/gtest.h>

namespace {

TEST(PropertyBag, ValuesEqualToTheirDefaultsAreNotStored) {
    MemoryPropertyBag bag;
    bag.WriteProperty("Style", 0, QVariant::fromValue<short>(0));
    bag.WriteProperty("Text", "x", QString());
    bag.WriteProperty("MaxLength", 38, 0);
    EXPECT_EQ(bag.Names(), (std::vector<QString>{"Text", "MaxLength"}));
    // Writing the default for a name already stored removes it, and reading it then yields the
    // caller's default.
    bag.WriteProperty("Text", "", QString());
    EXPECT_FALSE(bag.Contains("Text"));
    EXPECT_EQ(bag.ReadProperty("Text", "default").toString(), "default");
    EXPECT_EQ(bag.ReadProperty("MaxLength", 0).toInt(), 38);
}

TEST(PropertyBag, ReadValuesConvertOrRaise) {
    EXPECT_EQ(BagLong(QVariant(7)), 7);
    EXPECT_EQ(BagLong(QVariant("12")), 12);
    // A true Boolean converts to -1.
    EXPECT_EQ(BagLong(QVariant(true)), -1);
    // 13 marks a value that cannot be converted at all and 6 one that is out of range for the
    // target.
    EXPECT_EQ(ErrorNumberOf([] { BagLong(QVariant("abc")); }), 13);
    EXPECT_EQ(ErrorNumberOf([] { BagLong(QVariant(QFont())); }), 13);
    EXPECT_EQ(ErrorNumberOf([] { BagLong(QVariant(5000000000LL)); }), 6);
    EXPECT_EQ(ErrorNumberOf([] { BagInteger(QVariant(40000)); }), 6);
    EXPECT_TRUE(BagBoolean(QVariant("True")));
    EXPECT_FALSE(BagBoolean(QVariant("false")));
    EXPECT_TRUE(BagBoolean(QVariant(-1)));
    EXPECT_EQ(ErrorNumberOf([] { BagBoolean(QVariant("maybe")); }), 13);
    EXPECT_EQ(BagText(QVariant(5)), "5");
    EXPECT_EQ(BagText(QVariant(true)), "True");
    EXPECT_EQ(ErrorNumberOf([] { BagText(QVariant(QFont())); }), 13);
    EXPECT_EQ(BagFont(QVariant(QFont("Tahoma", 8))).family(), "Tahoma");
    EXPECT_EQ(ErrorNumberOf([] { BagFont(QVariant("Tahoma")); }), 13);
    // -2147483643 read as 32 unsigned bits is 0x80000005.
    EXPECT_EQ(BagColor(QVariant(-2147483643)), 0x80000005u);
    EXPECT_EQ(BagColor(QVariant(0xFFFFFFu)), 0xFFFFFFu);
}

} // namespace
