#include "TableNames.h"

#include <gtest/gtest.h>

namespace {

TEST(TableNames, AnInvalidCharacterCountsOnlyBetweenOtherCharacters) {
    for (const std::string name :
         {"Order-Items", "Order#Items", "A-B", "a\"b", "x.y", "#A-B!", "A--B", "a b-c"}) {
        EXPECT_TRUE(HasInvalidCharacters(name)) << name;
    }
    for (const std::string name :
         {"Order Items", "#Orders", "Orders!", "A B", "#A", "--", "", "Order_Items", "Zoë", "[Orders]"}) {
        EXPECT_FALSE(HasInvalidCharacters(name)) << name;
    }
}

TEST(TableNames, EveryCharacterOfTheSetIsInvalid) {
    for (const char c : std::string("\"~`!@#$%^&*()-=+\\|]}[{';:/?.>,<")) {
        EXPECT_TRUE(HasInvalidCharacters(std::string("a") + c + "b")) << c;
    }
}

TEST(TableNames, TheLookupComboLeavesOutCatalogueViewsSystemNamesAndInvalidNames) {
    for (const std::string name :
         {"dtproperties", "VIEWS", "TABLES", "CHECK_CONSTRAINTS", "VIEW_TABLE_USAGE", "MSysObjects",
          "msysAccess", "sysindexes", "SystemSettings", "SYS", "Order-Items"}) {
        EXPECT_FALSE(IsOfferedAsLookupTable(name)) << name;
    }
    for (const std::string name :
         {"Customers", "CustomerView", "views", "Columns", "MSy", "Ms", "s", "#Orders", "My System"}) {
        EXPECT_TRUE(IsOfferedAsLookupTable(name)) << name;
    }
}

} // namespace
