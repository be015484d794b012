/*
 * Tests for the stored-procedure model: `SP` and `SPParameter` clean names, `SPParameter`'s type
 * mapping and direction, and how `SPs` and `SPParameters` keep, look up and clone their entries.
 * Each test builds plain objects and checks one rule at a time, so none depends on another's
 * state.
 */
#include "ModelComparison.h"
#include "ModelFixture.h"
#include "SPs.h"

#include <gtest/gtest.h>

namespace {

// A ";" ends the name, so "a,.;b" keeps only "a" and "dbo.GetOrders;1" loses ";1" and then its
// ".". Blanks, "_" and bytes above 127 stay. A name of only punctuation cleans to "".
TEST(StoredProcedureTest, CleanNamesDropTheGroupNumberAndEveryPunctuationCharacter) {
    const struct {
        std::string Name;
        std::string Clean;
    } cases[] = {
        {"dbo.GetOrders;1", "dboGetOrders"},
        {"@CustomerID", "CustomerID"},
        {"Order Total", "Order Total"},
        {"a,.;b", "a"},
        {"x:<>/?'[]{}\\|`~!@#$%^&*()-=+\"y", "xy"},
        {",.:<>", ""},
        {"", ""},
        {"Unter_strich\xE9", "Unter_strich\xE9"},
    };
    // Procedure and parameter names run through the same cases, so both members must clean alike.
    for (const auto& c : cases) {
        SP procedure;
        procedure.SPName = c.Name;
        SPParameter parameter;
        parameter.ParameterName = c.Name;
        EXPECT_EQ(procedure.SPCleanName(), c.Clean) << c.Name;
        EXPECT_EQ(parameter.ParameterCleanName(), c.Clean) << c.Name;
    }
}

// A nullable parameter is always "Variant", whatever its type. Type names match in any case, and
// unknown names, "bigint" and "" among them, fall back to "Variant".
TEST(StoredProcedureTest, VBDataTypeFollowsTheTypeNameIgnoringCaseAndNullability) {
    const struct {
        std::string DataType;
        bool IsNullable;
        std::string Expected;
    } cases[] = {
        {"int", false, "Long"},
        {"INT", false, "Long"},
        {"int", true, "Variant"},
        {"varchar", true, "Variant"},
        {"float", false, "Double"},
        {"Decimal", false, "Double"},
        {"numeric", false, "Double"},
        {"real", false, "Double"},
        {"money", false, "Currency"},
        {"smallmoney", false, "Currency"},
        {"datetime", false, "Date"},
        {"smalldatetime", false, "Date"},
        {"smallint", false, "Integer"},
        {"tinyint", false, "Byte"},
        {"char", false, "String"},
        {"nchar", false, "String"},
        {"ntext", false, "String"},
        {"nvarchar", false, "String"},
        {"text", false, "String"},
        {"varchar", false, "String"},
        {"uniqueidentifier", false, "String"},
        {"binary", false, "Variant"},
        {"varbinary", false, "Variant"},
        {"image", false, "Variant"},
        {"timestamp", false, "Variant"},
        {"bigint", false, "Variant"},
        {"", false, "Variant"},
    };
    for (const auto& c : cases) {
        SPParameter parameter;
        parameter.DataType = c.DataType;
        parameter.IsNullable = c.IsNullable;
        EXPECT_EQ(parameter.VBDataType(), c.Expected) << c.DataType << (c.IsNullable ? " nullable" : "");
    }
}

// `Direction` is a plain 32-bit field: 0 and 7 are kept as given, with no check against the named
// constants.
TEST(StoredProcedureTest, DirectionKeepsAnyNumber) {
    SPParameter parameter;
    for (const std::int32_t direction : {0, SPDirection::Output, SPDirection::InputOutput, 7}) {
        parameter.Direction = direction;
        EXPECT_EQ(parameter.Direction, direction);
    }
    EXPECT_EQ(SPDirection::Output, 2);
    EXPECT_EQ(SPDirection::InputOutput, 3);
}

// The parameter list is made on the first call and the same pointer comes back on later calls. A
// list passed to `Add` is kept as that very object. `Item` finds "Shared" when asked for "shared",
// so keys ignore case.
TEST(StoredProcedureTest, ParameterListIsCreatedOnceOrTakenAsGiven) {
    SPs procedures;
    auto own = procedures.Add("Own", nullptr, "Own");
    auto list = own->SPParameters();
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(own->SPParameters(), list);

    auto given = std::make_shared<SPParameters>();
    auto shared = procedures.Add("Shared", given, "Shared");
    EXPECT_EQ(shared->SPParameters(), given);
    EXPECT_EQ(procedures.Item("shared"), shared);
}

// Two parameters named "@RETURN_VALUE" may be added without error. A lookup of that name in the
// copy still raises error 5, so `Add` registers no key under it.
TEST(StoredProcedureTest, CloneCopiesEveryParameterUnderItsOwnKey) {
    SP procedure;
    procedure.SPName = "GetOrders";
    procedure.SPMethodName = "GetOrders";
    auto keyed = std::make_shared<SPParameter>();
    keyed->ParameterName = "@From";
    keyed->DataType = "datetime";
    keyed->DefaultValue = Variant("2000-01-01");
    keyed->CharacterMaximumLength = Variant::Null();
    keyed->LocalDataTypeName = "datetime";
    keyed->ParameterHasDefault = true;
    procedure.SPParameters()->AddExisting(keyed, "@From");
    procedure.SPParameters()->Add("@RETURN_VALUE", "int", 3)->Direction = SPDirection::ReturnValue;
    procedure.SPParameters()->Add("@RETURN_VALUE", "int", 3);

    auto copy = procedure.Clone();
    ExpectSameStoredProcedure(procedure, *copy);
    // The lower-case lookup finds the copied parameter, and `EXPECT_NE` shows it is a new object,
    // not the original pointer.
    EXPECT_NE(copy->SPParameters()->Item("@from"), keyed);
    // Position 1 holds the first parameter added.
    EXPECT_EQ(copy->SPParameters()->Item(1)->ParameterName, "@From");
    EXPECT_EQ(ErrorNumberOf([&] { copy->SPParameters()->Item("@RETURN_VALUE"); }), 5);
}

} // namespace
