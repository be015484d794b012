#include "Globals.h"
#include "SqlText.h"
#include "names/GeneratedIdentifier.h"
#include "names/GeneratedText.h"
#include "names/SqlNameRule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct NameCase {
    DatabaseProduct Product;
    std::string Name;
    std::string Expected; // the SQL text; empty: the name is refused
};

const std::vector<NameCase> NameCases{
    // Plain names stay as they are everywhere; PostgreSQL folds other letter case.
    {DatabaseProduct::SqlServer, "Customers", "Customers"},
    {DatabaseProduct::SQLite, "order_id", "order_id"},
    {DatabaseProduct::PostgreSQL, "order_id", "order_id"},
    {DatabaseProduct::PostgreSQL, "Customers", "\"Customers\""},
    {DatabaseProduct::Unknown, "Customers", "Customers"},
    // Reserved words of any of the dialects, in any letter case.
    {DatabaseProduct::SqlServer, "select", "[select]"},
    {DatabaseProduct::SQLite, "From", "[From]"},
    {DatabaseProduct::PostgreSQL, "where", "\"where\""},
    {DatabaseProduct::SQLite, "LineNo", "[LineNo]"},
    // A blank, a leading digit, a dash, letters outside ASCII.
    {DatabaseProduct::SqlServer, "Order Details", "[Order Details]"},
    {DatabaseProduct::Unknown, "2ndLine", "[2ndLine]"},
    {DatabaseProduct::SQLite, "reply-to", "[reply-to]"},
    {DatabaseProduct::PostgreSQL, "reply-to", "\"reply-to\""},
    {DatabaseProduct::SQLite,
     "Stra\xDF"
     "e",
     "[Stra\xDF"
     "e]"},
    // The quote inside a name is doubled; SQLite takes double quotes for a
    // name that brackets cannot carry.
    {DatabaseProduct::SqlServer, "a]b", "[a]]b]"},
    {DatabaseProduct::SQLite, "a]b", "\"a]b\""},
    {DatabaseProduct::PostgreSQL, "say \"hi\"", "\"say \"\"hi\"\"\""},
    {DatabaseProduct::SQLite, "Customers\" & Shell(\"touch x\") & \"",
     "\"Customers\"\" & Shell(\"\"touch x\"\") & \"\"\""},
    {DatabaseProduct::SQLite, "it's", "\"it's\""},
    {DatabaseProduct::SQLite, "a`b", "\"a`b\""},
    {DatabaseProduct::SQLite, "a;b", "\"a;b\""},
    {DatabaseProduct::SQLite, "a--b", "\"a--b\""},
    {DatabaseProduct::SQLite, "a#b", "\"a#b\""},
    {DatabaseProduct::PostgreSQL, "a\\b", "\"a\\b\""},
    // What no quote of the data source carries is refused.
    {DatabaseProduct::SqlServer, "it's", ""},
    {DatabaseProduct::Unknown, "Customers\" & Shell(\"touch x\") & \"", ""},
    {DatabaseProduct::PostgreSQL, "ends\\", ""},
    {DatabaseProduct::SQLite, "two\nlines", ""},
    {DatabaseProduct::SQLite, "my_load_extension", ""},
};

TEST(SqlNamesTest, EachNameIsWrittenWithTheQuoteOfItsDataSourceOrRefused) {
    for (const NameCase& c : NameCases) {
        const SqlNameRule rule = SqlNameRuleFor(c.Product);
        if (c.Expected.empty()) {
            EXPECT_THROW(SqlName(c.Name, rule), NameRefused) << c.Name;
            continue;
        }
        EXPECT_EQ(SqlName(c.Name, rule), c.Expected) << c.Name;
        // The executor takes every name written as part of one statement.
        EXPECT_TRUE(
            JOVCS::IsOneStatement("SELECT * FROM " + c.Expected + " a WHERE a." + c.Expected + " = 1"))
            << c.Expected;
    }
}

TEST(SqlNamesTest, EachPartOfASchemaQualifiedNameIsQuotedOnItsOwn) {
    const SqlNameRule postgres = SqlNameRuleFor(DatabaseProduct::PostgreSQL);
    EXPECT_EQ(SqlObjectName("Shop.OrderLines", postgres), "\"Shop\".\"OrderLines\"");
    EXPECT_EQ(SqlObjectName("sales.Customers", postgres), "sales.\"Customers\"");
    const SqlNameRule sqlServer = SqlNameRuleFor(DatabaseProduct::SqlServer);
    EXPECT_EQ(SqlObjectName("dbo.Orders", sqlServer), "dbo.Orders");
    // A name with a blank is one name, its full stop included.
    EXPECT_EQ(SqlObjectName("dbo.Order Details", sqlServer), "[dbo.Order Details]");
}

TEST(SqlNamesTest, OnlyAnUnknownDataSourceAssumesBrackets) {
    EXPECT_TRUE(SqlNameRuleFor(DatabaseProduct::Unknown).QuoteAssumed);
    for (DatabaseProduct known :
         {DatabaseProduct::SqlServer, DatabaseProduct::PostgreSQL, DatabaseProduct::SQLite}) {
        EXPECT_FALSE(SqlNameRuleFor(known).QuoteAssumed);
    }
}

TEST(SqlNamesTest, TextInALiteralDoublesItsQuotesAndKeepsItsBackticks) {
    EXPECT_EQ(VbLiteralText("a\"b`c"), std::string("a\"\"b") + Globals::KeptBacktick + "c");
    EXPECT_THROW(VbLiteralText("a\r\nb"), NameRefused);
}

struct IdentifierCase {
    std::string Text;
    bool Name;
    bool Type;
    bool Prefix;
};

TEST(SqlNamesTest, NamesTypesAndPrefixesOfTheGeneratedLanguage) {
    const std::vector<IdentifierCase> cases{
        {"Customer", true, true, true},
        {"Order_2", true, true, true},
        // Latin letters of Windows-1252 are letters: Größe, Œuvre, Ÿ.
        {"Gr\xF6\xDF"
         "e",
         true, true, true},
        {"\x8Cuvre", true, true, true},
        {"\x9F", true, true, true},
        {"ADODB.Recordset", false, true, false},
        {"_Leading", false, false, true},
        {"2nd", false, false, true},
        {"", false, false, true},
        {"A.", false, false, false},
        {".A", false, false, false},
        {"A..B", false, false, false},
        {"A:PWNED", false, false, false},
        {"A & PWNED", false, false, false},
        {"A` & PWNED() & `", false, false, false},
        {"A]: PWNED: Rem [", false, false, false},
        {"A) : PWNED : Call X(", false, false, false},
        // The multiplication sign, and U+202E as the data file's bytes give it.
        {"A\xD7"
         "B",
         false, false, false},
        {"A\xE2\x80\xAE", false, false, false},
    };
    for (const IdentifierCase& c : cases) {
        EXPECT_EQ(IsGeneratedName(c.Text), c.Name) << c.Text;
        EXPECT_EQ(IsGeneratedTypeName(c.Text), c.Type) << c.Text;
        EXPECT_EQ(IsGeneratedPrefix(c.Text), c.Prefix) << c.Text;
    }
    // An empty type is left to the writers, which read it as Variant.
    EXPECT_NO_THROW(RefuseNonTypeName("", "The data type"));
    try {
        RefuseNonName("A:PWNED", "The property name");
        ADD_FAILURE() << "not refused";
    } catch (const NameRefused& refused) {
        EXPECT_EQ(std::string(refused.what()),
                  "The property name \"A:PWNED\" is not a name (a letter, then letters, digits and "
                  "underscores), so it cannot be written into the generated code.");
    }
}

} // namespace
