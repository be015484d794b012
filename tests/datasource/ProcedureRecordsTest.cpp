/*
 * Checks how procedure records are built from catalogue rows: ProceduresByName turns rows into a
 * one-based collection, AddParameters fills one procedure's parameters from parameter rows, and
 * ProcedureList turns the collection into object-list rows. Each test builds the procedures first,
 * because AddParameters takes a procedure already in the collection, and then reads the results
 * back by position or name.
 */
#include "frmPickSP.h"

#include <gtest/gtest.h>

namespace {

// A plain parameter of the named procedure at the given position, with type int4, data type number
// 3 and ParameterType 1, so that a test changes only the field it is about.
db::CatalogParameter Row(const std::string& procedure, const std::string& name, int position) {
    return {.ProcedureName = procedure,
            .ParameterName = name,
            .OrdinalPosition = position,
            .ParameterType = 1,
            .DataType = 3,
            .TypeName = "int4",
            .LocalTypeName = "int4"};
}

// The parameter names in the order the procedure holds them, so a test checks both which rows were
// kept and their order.
std::vector<std::string> NamesOf(const SP& procedure) {
    std::vector<std::string> names;
    for (const auto& parameter : *procedure.SPParameters()) {
        names.push_back(parameter->ParameterName);
    }
    return names;
}

// Outside the default schema a procedure is named with its schema, as the
// tables are.
TEST(ProceduresByName, KeepsTheFirstOfANameInCatalogueOrder) {
    // Of the six rows, the second "b" is dropped, and so is "A" because "a" came first, so names
    // are compared without regard to case; "b" in schema Sales becomes "Sales.b" and does not
    // clash with "b".
    const auto procedures = ProceduresByName({{"b"}, {"a"}, {"b"}, {"A"}, {"c\xC3\xA9"}, {"b", "Sales"}});
    ASSERT_EQ(procedures->Count(), 4);
    EXPECT_EQ(procedures->Item(1)->SPName, "b");
    EXPECT_EQ(procedures->Item(2)->SPName, "a");
    EXPECT_EQ(procedures->Item(3)->SPName, "c\xE9"); // model text
    EXPECT_EQ(procedures->Item(3)->SPMethodName, "");
    EXPECT_EQ(procedures->Item(4)->SPName, "Sales.b");
}

TEST(AddParameters, EveryFieldComesFromItsColumn) {
    const auto procedures = ProceduresByName({{"p"}});
    AddParameters(*procedures->Item("p"), {{.ProcedureName = "p",
                                            .ParameterName = "Name",
                                            .OrdinalPosition = 2,
                                            .ParameterType = 3,
                                            .ParameterHasDefault = true,
                                            .ParameterDefault = "'x'",
                                            .IsNullable = true,
                                            .DataType = 202,
                                            .CharacterMaximumLength = 40,
                                            .Description = "the name",
                                            .TypeName = "varchar",
                                            .LocalTypeName = "character varying"}});
    const SPParameter& p = *procedures->Item("p")->SPParameters()->Item(1);
    EXPECT_EQ(p.ParameterName, "Name");
    // The type name column lands in DataType and the numeric type in DataTypeNumber, and
    // ParameterType becomes Direction.
    EXPECT_EQ(p.DataType, "varchar");
    EXPECT_EQ(p.DataTypeNumber, 202);
    EXPECT_EQ(p.CharacterMaximumLength, Variant(40));
    EXPECT_EQ(p.Direction, 3);
    EXPECT_EQ(p.DefaultValue, Variant("'x'"));
    EXPECT_EQ(p.Description, Variant("the name"));
    EXPECT_TRUE(p.IsNullable);
    EXPECT_EQ(p.LocalDataTypeName, "character varying");
    // Precision and scale are not set in the row, so they stay null rather than zero.
    EXPECT_TRUE(p.NumericPrecision.IsNull());
    EXPECT_TRUE(p.NumericScale.IsNull());
    EXPECT_EQ(p.OrdianalPosition, 2);
    EXPECT_TRUE(p.ParameterHasDefault);
}

// Rows that cannot be added are passed over without their values landing in
// another parameter; a field that does not convert keeps its start value.
TEST(AddParameters, PassesOverRowsThatCannotBeAdded) {
    const auto procedures = ProceduresByName({{"p"}});
    // The first three rows are dropped: one with an empty type name, one with an empty parameter
    // name, and one with data type number 70000.
    db::CatalogParameter noTypeName = Row("p", "noTypeName", 1);
    noTypeName.TypeName.clear();
    db::CatalogParameter noName = Row("p", "", 2);
    db::CatalogParameter wideType = Row("p", "wideType", 3);
    wideType.DataType = 70000;
    // Position 40000 does not drop the row; the position alone keeps its start value of 0.
    db::CatalogParameter farPosition = Row("p", "farPosition", 40000);
    db::CatalogParameter otherDirection = Row("p", "otherDirection", 40001);
    // Direction 5 and an empty local type name are both accepted, so this row is kept.
    otherDirection.ParameterType = 5;
    otherDirection.LocalTypeName.clear();
    AddParameters(*procedures->Item("p"),
                  {noTypeName, noName, wideType, Row("p", "kept", 4), farPosition, otherDirection});
    EXPECT_EQ(NamesOf(*procedures->Item("p")),
              (std::vector<std::string>{"kept", "farPosition", "otherDirection"}));
    const auto& parameters = *procedures->Item("p")->SPParameters();
    EXPECT_EQ(parameters.Item(1)->OrdianalPosition, 4);
    EXPECT_EQ(parameters.Item(1)->DataTypeNumber, 3);
    EXPECT_EQ(parameters.Item(2)->OrdianalPosition, 0);
    EXPECT_EQ(parameters.Item(2)->DataType, "int4");
    EXPECT_EQ(parameters.Item(3)->Direction, 5);
    EXPECT_EQ(parameters.Item(3)->LocalDataTypeName, "");
}

TEST(AddParameters, OfOverloadsOnlyTheFirstOnesParametersStay) {
    const auto procedures = ProceduresByName({{"f"}, {"g"}});
    // The second RETURN_VALUE at position 0 starts another overload of f, so it and every row
    // after it, including "b", are left out, while g's rows are all added.
    AddParameters(*procedures->Item("f"), {Row("f", "RETURN_VALUE", 0), Row("f", "a", 1),
                                           Row("f", "RETURN_VALUE", 0), Row("f", "a", 1), Row("f", "b", 2)});
    AddParameters(*procedures->Item("g"), {Row("g", "x", 1), Row("g", "y", 2)});
    EXPECT_EQ(NamesOf(*procedures->Item("f")), (std::vector<std::string>{"RETURN_VALUE", "a"}));
    EXPECT_EQ(NamesOf(*procedures->Item("g")), (std::vector<std::string>{"x", "y"}));
}

TEST(ProcedureList, OneRowPerProcedureWithTheProcedureIcon) {
    // The ";1" suffix stays in the name, which serves as both key and text.
    const ObjectList list = ProcedureList(*ProceduresByName({{"GetOrders;1"}, {"b"}}));
    EXPECT_EQ(list.ColumnHeader, "Stored Procedures");
    ASSERT_EQ(list.Items().size(), 2u);
    EXPECT_EQ(list.Items()[0].Key, "GetOrders;1");
    EXPECT_EQ(list.Items()[0].Text, "GetOrders;1");
    EXPECT_EQ(list.Items()[0].Icon, "SP");
}

} // namespace
