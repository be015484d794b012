/*
 * Checks BuildLookupSelect, which turns a class's table and its lookup properties into one SELECT.
 * Own columns come from alias a, and each lookup property with fields joins its table under the
 * next letter: b, c and so on. Besides returning the text, a build sets FieldAlias and
 * FieldReference on each property and lookup field, and the tests read these back. When own
 * columns and lookup fields share a name, case aside, some of them are aliased with their table
 * letter in front. A fifteenth join makes the build return an empty string and report the limit to
 * the user or, in an unattended run, to the error stream.
 */
#include "CodeGeneration.h"
#include "JOVClass.h"
#include "RecordingUserInterface.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

class LookupSelectTest : public ::testing::Test {
protected:
    // The fixture builds its own Orders class on a bare context, without a project.
    LookupSelectTest() { orders->TableName = "Orders"; }

    // A property from the field of the same name, added to the class.
    std::shared_ptr<MOXProperty> Own(const std::string& name, const std::string& field = {}) {
        auto property = std::make_shared<MOXProperty>();
        property->PropertyName = name;
        property->FieldName = field.empty() ? name : field;
        property->DataType = "Long";
        property->AddToClass = true;
        orders->MOXProperties()->AddExisting(property, name);
        return property;
    }

    // A property that looks up the given fields in a table on a join field.
    std::shared_ptr<MOXProperty> Lookup(const std::string& name, const std::string& table,
                                        const std::vector<std::string>& fields, bool outer = false) {
        auto property = Own(name);
        property->LookupTable = table;
        property->LookupJoinField = name;
        property->LookupUseOuterJoin = outer;
        for (const auto& field : fields) {
            property->MOXLookupFields()->Add(field, "String", table + field, table + field);
        }
        return property;
    }

    // Position 1 is the property's first lookup field.
    std::shared_ptr<MOXLookupField> LookupField(const MOXProperty& property, long position) {
        return property.MOXLookupFields()->Item(position);
    }

    std::string Build() { return generator.BuildLookupSelect(*orders); }

    RecordingUserInterface ui;
    ProgramContext context{ui};
    CodeGeneration generator{context};
    std::shared_ptr<JOVClass> orders = std::make_shared<JOVClass>(context);
};

TEST_F(LookupSelectTest, TheOrdersExampleJoinsBothTablesAndAliasesTheSecondCompanyName) {
    Own("OrderID");
    const auto customer = Lookup("CustomerID", "Customers", {"CompanyName"}, true);
    const auto shipper = Lookup("ShipperID", "Shippers", {"CompanyName"});

    // Every join adds one opening parenthesis before Orders a and closes it after its ON clause;
    // the text ends in a blank.
    EXPECT_EQ(Build(),
              "SELECT a.OrderID,a.CustomerID,a.ShipperID,b.CompanyName,c.CompanyName as cCompanyName "
              "FROM ((Orders a LEFT JOIN Customers b ON a.CustomerID=b.CustomerID) INNER JOIN Shippers c "
              "ON a.ShipperID=c.ShipperID) ");
    // The first lookup holding CompanyName keeps the plain alias; the second gets its letter, c,
    // in front.
    EXPECT_EQ(LookupField(*customer, 1)->FieldAlias, "CompanyName");
    EXPECT_EQ(LookupField(*customer, 1)->FieldReference, "b.CompanyName");
    EXPECT_EQ(LookupField(*shipper, 1)->FieldAlias, "cCompanyName");
    EXPECT_EQ(LookupField(*shipper, 1)->FieldReference, "c.CompanyName");
    // The property's own reference is unqualified, unlike its lookup field's b.CompanyName.
    EXPECT_EQ(customer->FieldReference, "CustomerID");
    EXPECT_EQ(customer->FieldAlias, "CustomerID");
    EXPECT_TRUE(ui.Boxes.empty());
}

TEST_F(LookupSelectTest, AnOwnColumnOfTheSameNameGivesItUpAndFreesItForALaterLookup) {
    Own("OrderID");
    Lookup("CustomerID", "Customers", {"CompanyName"}, true);
    Lookup("ShipperID", "Shippers", {"CompanyName"});
    // Added after both lookups, yet it is listed first among the CompanyName columns.
    const auto own = Own("CompanyName");

    // Here a and b are aliased, and c, the last holder, keeps the plain name.
    EXPECT_EQ(Build(), "SELECT a.OrderID,a.CustomerID,a.ShipperID,a.CompanyName as aCompanyName,"
                       "b.CompanyName as bCompanyName,c.CompanyName FROM ((Orders a LEFT JOIN Customers b ON "
                       "a.CustomerID=b.CustomerID) INNER JOIN Shippers c ON a.ShipperID=c.ShipperID) ");
    EXPECT_EQ(own->FieldAlias, "aCompanyName");
    EXPECT_EQ(own->FieldReference, "CompanyName");
}

TEST_F(LookupSelectTest, NamesCollideWithoutRegardToCase) {
    Own("Code");
    const auto region = Lookup("RegionID", "Regions", {"CODE"});
    const auto code = orders->MOXProperties()->Item("Code");

    // Code and CODE collide, so both are aliased, each keeping its own spelling.
    EXPECT_EQ(Build(),
              "SELECT a.Code as aCode,a.RegionID,b.CODE as bCODE FROM (Orders a INNER JOIN Regions b ON "
              "a.RegionID=b.RegionID) ");
    EXPECT_EQ(code->FieldAlias, "aCode");
    EXPECT_EQ(LookupField(*region, 1)->FieldAlias, "bCODE");
}

TEST_F(LookupSelectTest, ATableWithoutLookupsHasNoParenthesisAndNoTrailingComma) {
    Own("OrderID");
    Own("Total");
    EXPECT_EQ(Build(), "SELECT a.OrderID,a.Total FROM Orders a ");
}

TEST_F(LookupSelectTest, AClassWithoutColumnsLeavesTwoBlanksBetweenSelectAndFrom) {
    // With no columns, the empty list leaves SELECT and FROM two blanks apart.
    EXPECT_EQ(Build(), "SELECT  FROM Orders a ");
}

TEST_F(LookupSelectTest, LookupsOfAPropertyNotInTheClassOrWithoutFieldsAddNoJoin) {
    Own("OrderID");
    // Excluding the property drops both its own column and its join.
    Lookup("CustomerID", "Customers", {"CompanyName"})->AddToClass = false;
    // With no lookup fields the property stays an own column but adds no join.
    Lookup("ShipperID", "Shippers", {});
    EXPECT_EQ(Build(), "SELECT a.OrderID,a.ShipperID FROM Orders a ");
}

TEST_F(LookupSelectTest, NamesWithABlankOrALeadingDigitAreBracketed) {
    orders->TableName = "Order Details";
    Own("First", "1st");
    auto region = Lookup("Region", "Sales Regions", {"Region Name", "2nd"});
    region->LookupJoinField = "Region Code";
    region->FieldName = "Region Code";

    // "1st" and names with blanks are bracketed in references, while the alias Region Name is not.
    EXPECT_EQ(Build(),
              "SELECT a.[1st],a.[Region Code],b.[Region Name],b.[2nd] FROM ([Order Details] a INNER JOIN "
              "[Sales Regions] b ON a.[Region Code]=b.[Region Code]) ");
    EXPECT_EQ(LookupField(*region, 1)->FieldReference, "b.[Region Name]");
    EXPECT_EQ(LookupField(*region, 1)->FieldAlias, "Region Name");
}

TEST_F(LookupSelectTest, ABracketedNameTakenByALookupIsAliasedInBrackets) {
    Own("Region Name");
    Lookup("RegionID", "Regions", {"Region Name"});
    // Aliases of bracketed names are bracketed whole, letter included.
    EXPECT_EQ(Build(),
              "SELECT a.[Region Name] as [aRegion Name],a.RegionID,b.[Region Name] as [bRegion Name] FROM "
              "(Orders a INNER JOIN Regions b ON a.RegionID=b.RegionID) ");
}

TEST_F(LookupSelectTest, FourteenJoinsUseTheLettersBToO) {
    for (int i = 1; i <= 14; ++i) {
        Lookup("L" + std::to_string(i), "T" + std::to_string(i), {"F" + std::to_string(i)});
    }
    const std::string text = Build();

    // Fourteen joins give fourteen opening parentheses right after the first FROM, with letters b
    // to o.
    EXPECT_EQ(text.find(" FROM " + std::string(14, '(') + "Orders a "), text.find(" FROM "));
    EXPECT_NE(text.find("INNER JOIN T14 o ON a.L14=o.L14) "), std::string::npos);
    EXPECT_NE(text.find(",o.F14 FROM "), std::string::npos);
    // No fifteenth letter, p, appears.
    EXPECT_EQ(text.find(" p "), std::string::npos);
    EXPECT_EQ(text.back(), ' ');
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_TRUE(generator.RunWarnings.empty());
}

TEST_F(LookupSelectTest, AFifteenthJoinShowsTheLimitAndReturnsNothing) {
    orders->ClassName = "Order";
    for (int i = 1; i <= 15; ++i) {
        Lookup("L" + std::to_string(i), "T" + std::to_string(i), {"F" + std::to_string(i)});
    }

    // The fifteenth join ends the build with an empty result and one critical OK box.
    EXPECT_EQ(Build(), "");
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text,
              "Unable to construct query. There are too many joins for SQL To handle. Please "
              "remove some Lookup fields from this class.");
    EXPECT_EQ(ui.Boxes[0].Title, "Join Limit Exceeded");
    EXPECT_EQ(ui.Boxes[0].Icon, MsgIcon::Critical);
    EXPECT_EQ(ui.Boxes[0].Buttons, MsgButtons::OK);
    // The run warning names the class, which is why ClassName is set in this test.
    EXPECT_NE(generator.RunWarnings.find("The class Order "), std::string::npos);
    // What was set before the limit stays set.
    EXPECT_EQ(LookupField(*orders->MOXProperties()->Item("L14"), 1)->FieldReference, "o.F14");
}

TEST_F(LookupSelectTest, InAnUnattendedRunTheJoinLimitGoesToTheErrorStream) {
    std::ostringstream errors;
    // In an unattended run with an error stream, the limit message goes there instead of a box,
    // and the run warning is still recorded.
    context.Unattended = true;
    context.ErrorStream = &errors;
    for (int i = 1; i <= 15; ++i) {
        Lookup("L" + std::to_string(i), "T" + std::to_string(i), {"F" + std::to_string(i)});
    }

    EXPECT_EQ(Build(), "");
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_NE(errors.str().find("Join Limit Exceeded"), std::string::npos);
    EXPECT_FALSE(generator.RunWarnings.empty());
}

TEST_F(LookupSelectTest, ALaterBuildSetsTheWorkingFieldsAfresh) {
    const auto own = Own("CompanyName");
    const auto customer = Lookup("CustomerID", "Customers", {"CompanyName"});
    Build();
    ASSERT_EQ(own->FieldAlias, "aCompanyName");

    // Once the lookup fields are cleared, the name no longer collides, and the next build resets
    // the alias to the plain name.
    customer->MOXLookupFields()->Clear();
    EXPECT_EQ(Build(), "SELECT a.CompanyName,a.CustomerID FROM Orders a ");
    EXPECT_EQ(own->FieldAlias, "CompanyName");
}

} // namespace
