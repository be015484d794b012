#include "TableReference.h"
#include "VbError.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    std::string TableName;
    std::string Schema;
    std::string Name;
    bool NameQuoted;
};

class TableReferenceTest : public testing::TestWithParam<NameCase> {};

TEST_P(TableReferenceTest, SplitsAndQuotesAsTheNameAsks) {
    const db::ObjectName name = TableReference(GetParam().TableName);
    EXPECT_EQ(name.Schema, GetParam().Schema);
    EXPECT_EQ(name.Name, GetParam().Name);
    EXPECT_EQ(name.NameQuoted, GetParam().NameQuoted);
    EXPECT_FALSE(name.SchemaQuoted);
}

INSTANTIATE_TEST_SUITE_P(Names, TableReferenceTest,
                         testing::Values(NameCase{"Orders", "", "Orders", false},
                                         NameCase{"dbo.Orders", "dbo", "Orders", false},
                                         NameCase{"a.b.c", "a", "b.c", false},
                                         NameCase{"Order Details", "", "Order Details", true},
                                         NameCase{"dbo.Order Details", "", "dbo.Order Details", true},
                                         NameCase{"2004Sales", "", "2004Sales", true},
                                         NameCase{"2004.Sales", "", "2004.Sales", true},
                                         NameCase{"[Order Details]", "", "[Order Details]", true},
                                         NameCase{".Orders", "", ".Orders", false},
                                         NameCase{"Orders.", "", "Orders.", false},
                                         NameCase{"x;DROP", "", "x;DROP", false},
                                         // Model text reaches the database in UTF-8.
                                         NameCase{"Caf\xe9", "", "Caf\xc3\xa9", false}));

TEST(TableReference, AnEmptyNameIsAMissingTable) {
    try {
        TableReference("");
        FAIL() << "no error";
    } catch (const VbError& error) {
        EXPECT_EQ(error.Number, db::DbErrors::NoSuchTable);
    }
}

} // namespace
