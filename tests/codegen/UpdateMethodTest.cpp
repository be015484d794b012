/*
 * Tests the generator's Update method: the key condition built from the Retrieve function's
 * arguments, the red warning written when Retrieve is missing, the scope copied from Retrieve, the
 * removal loops for deleted children, and the error raised when a child's relationship column has
 * no property. The key-condition cases run as a parameterised suite. Each case builds an Order
 * class from its properties and two keys, adds Retrieve with the given arguments, and compares the
 * text from UpdateKeyCondition, where backticks stand for the generated double quotes. The
 * remaining tests use AddUpdateTest's order tree or a one-class project.
 */
#include "AddUpdateTest.h"
#include "VbError.h"

#include <ostream>

namespace {

using Lines = std::vector<std::string>;

struct KeyProperty {
    std::string PropertyName;
    std::string FieldName;
    std::string DataType;
    bool Identity = false;
};

// Index sets the order of the terms in the condition, not the argument's place in the list, as
// IndexOrderNotListOrder shows with K2 coming first.
struct KeyArgument {
    std::string ColumnName;
    std::int16_t Index;
};

struct KeyConditionCase {
    std::string Name;
    bool ByIdentity;
    std::vector<MethodTest::KeyColumn> PrimaryKey;
    std::vector<MethodTest::KeyColumn> IdentityKey;
    std::vector<KeyProperty> Properties;
    std::vector<KeyArgument> Arguments;
    std::string Expected; // with backticks for the generated double quotes
};

// Prints only Name, so a failure message names its case instead of dumping the fields.
std::ostream& operator<<(std::ostream& out, const KeyConditionCase& c) {
    return out << c.Name;
}

// These cases show the rules. By identity, the condition uses the member of the property mapped to
// the identity column (mlngNumber, not mlngOrderID). Primary-key terms use push variables. String
// and Date values are wrapped in single quotes, with inner quotes doubled by Replace, while Long,
// Currency and Boolean are not quoted. Open, Order No and 2ndCode are bracketed. When no argument
// matches a key, the last identity property is used in the fallback form. A key column with no
// mapping property, or no key and no identity, gives "".
const std::vector<KeyConditionCase> KeyConditionCases{
    {"IdentityArgument",
     true,
     {},
     {{"OrderID", "Long"}},
     {{"OrderID", "OrderID", "Long", true}},
     {{"OrderID", 1}},
     "a.OrderID = ` & mlngOrderID"},
    {"IdentityThroughTheMemberOfTheMappingProperty",
     true,
     {{"OrderID", "Long"}},
     {{"OrderID", "Long"}},
     {{"Number", "OrderID", "Long", true}},
     {{"OrderID", 1}},
     "a.OrderID = ` & mlngNumber"},
    {"LongPrimaryKey",
     false,
     {{"OrderID", "Long"}},
     {},
     {{"OrderID", "OrderID", "Long"}},
     {{"OrderID", 1}},
     "a.OrderID = ` & pushOrderID"},
    {"StringPrimaryKey",
     false,
     {{"Code", "String"}},
     {},
     {{"Code", "Code", "String"}},
     {{"Code", 1}},
     "a.Code = '` & Replace(pushCode, `'`, `''`) & `'`"},
    {"DatePrimaryKeyIsQuotedLikeAString",
     false,
     {{"Shipped", "Date"}},
     {},
     {{"ShipDate", "Shipped", "Date"}},
     {{"Shipped", 1}},
     "a.Shipped = '` & Replace(pushShipDate, `'`, `''`) & `'`"},
    {"CurrencyAndBooleanAreNotQuoted",
     false,
     {{"Amount", "Currency"}, {"Open", "Boolean"}},
     {},
     {{"Amount", "Amount", "Currency"}, {"Open", "Open", "Boolean"}},
     {{"Amount", 1}, {"Open", 2}},
     "a.Amount = ` & pushAmount & ` AND a.[Open] = ` & pushOpen"},
    {"LongThenString",
     false,
     {{"K1", "Long"}, {"K2", "String"}},
     {},
     {{"K1", "K1", "Long"}, {"K2", "K2", "String"}},
     {{"K1", 1}, {"K2", 2}},
     "a.K1 = ` & pushK1 & ` AND a.K2 = '` & Replace(pushK2, `'`, `''`) & `'`"},
    {"StringThenLong",
     false,
     {{"K1", "Long"}, {"K2", "String"}},
     {},
     {{"K1", "K1", "Long"}, {"K2", "K2", "String"}},
     {{"K2", 1}, {"K1", 2}},
     "a.K2 = '` & Replace(pushK2, `'`, `''`) & `' AND a.K1 = ` & pushK1"},
    {"IndexOrderNotListOrder",
     false,
     {{"K1", "Long"}, {"K2", "String"}},
     {},
     {{"K1", "K1", "Long"}, {"K2", "K2", "String"}},
     {{"K1", 2}, {"K2", 1}},
     "a.K2 = '` & Replace(pushK2, `'`, `''`) & `' AND a.K1 = ` & pushK1"},
    {"BracketedColumn",
     false,
     {{"Order No", "Long"}},
     {},
     {{"OrderNo", "Order No", "Long"}},
     {{"Order No", 1}},
     "a.[Order No] = ` & pushOrderNo"},
    {"ColumnBeginningWithADigit",
     false,
     {{"2ndCode", "String"}},
     {},
     {{"SecondCode", "2ndCode", "String"}},
     {{"2ndCode", 1}},
     "a.[2ndCode] = '` & Replace(pushSecondCode, `'`, `''`) & `'`"},
    {"NoArgumentMatchesAKeyColumn",
     false,
     {{"OrderID", "Long"}},
     {},
     {{"OrderID", "OrderID", "Long", true}},
     {{"Customer", 1}},
     "OrderID= \" & mlngOrderID"},
    {"NoArgumentsBracketedIdentityField",
     false,
     {},
     {},
     {{"OrderID", "Order ID", "Long", true}},
     {},
     "[Order ID]= \" & mlngOrderID"},
    {"TheLastIdentityPropertyWins",
     false,
     {},
     {},
     {{"First", "First", "Long", true}, {"Second", "Second", "Long", true}},
     {},
     "[Second]= \" & mlngSecond"},
    {"PrimaryKeyIsNotSearchedByIdentity",
     true,
     {{"Code", "String"}},
     {},
     {{"Code", "Code", "String"}, {"RowID", "RowID", "Long", true}},
     {{"Code", 1}},
     "RowID= \" & mlngRowID"},
    {"AKeyColumnThatNoPropertyMapsLeavesNoKey",
     false,
     {{"OrderID", "Long"}, {"Code", "String"}},
     {},
     {{"OrderID", "OrderID", "Long", true}},
     {{"OrderID", 1}, {"Code", 2}},
     ""},
    {"NoKeyAndNoIdentityLeavesNoKey", false, {}, {}, {{"Name", "Name", "String"}}, {{"Name", 1}}, ""},
};

class KeyCondition : public AddUpdateTest, public ::testing::WithParamInterface<KeyConditionCase> {};

// Arguments are named v1, v2 and so on, typed Variant, so only ColumnName and Index can tie them
// to key columns. Both keys are added even when empty, at index 0 for the primary key and 1 for
// the identity.
TEST_P(KeyCondition, IsBuiltFromTheRetrieveArguments) {
    const KeyConditionCase& c = GetParam();
    auto order = AddClass("Order", "Orders");
    order->RetrieveByIdentityCol = c.ByIdentity;
    for (const KeyProperty& p : c.Properties) {
        AddProperty(*order, p.PropertyName, p.DataType, [&p](MOXProperty& property) {
            property.FieldName = p.FieldName;
            property.FieldIsIdentityCol = p.Identity;
        });
    }
    AddTypedKey(*order, 0, c.PrimaryKey);
    AddTypedKey(*order, 1, c.IdentityKey);
    std::vector<Argument> arguments;
    for (const KeyArgument& a : c.Arguments) {
        arguments.push_back({"v" + std::to_string(a.Index), "Variant", a.ColumnName, a.Index});
    }
    auto retrieve = AddBuiltInMethod(*order, "Retrieve", arguments, "Boolean");

    EXPECT_EQ(generator.UpdateKeyCondition(*order, *retrieve), c.Expected);
}

// Each instance is named after its case's Name, so every Name must be a unique, valid test name.
INSTANTIATE_TEST_SUITE_P(Examples, KeyCondition, ::testing::ValuesIn(KeyConditionCases),
                         [](const ::testing::TestParamInfo<KeyConditionCase>& info) {
                             return info.param.Name;
                         });

using UpdateMethodTest = AddUpdateTest;

// Without Retrieve, only one bold red line with no icon is written. The same text is added to
// RunWarnings, prefixed with the class name and joined to the earlier text by CRLF.
TEST_F(UpdateMethodTest, WithoutRetrieveOnlyARedLineIsWritten) {
    auto note = AddClass("Note", "Notes");
    note->TableName = "Notes";
    AddField(*note, "NoteID", "Long")->FieldIsIdentityCol = true;
    AddBuiltInMethod(*note, "Update", {}, "Boolean");
    generator.RunWarnings = "Earlier.";

    MOXOutputs lines = generator.NewOutputs();
    generator.WriteUpdateMethod(lines, *note, classes);
    ASSERT_EQ(lines.Count(), 1);
    const auto line = lines.Item(1);
    EXPECT_EQ(line->LineText,
              "You MUST add the Retrieve Function to this class in order to use the Update Method.");
    EXPECT_TRUE(line->Bold);
    EXPECT_EQ(line->ForeColor, 255);
    EXPECT_EQ(line->Icon, "");
    EXPECT_EQ(generator.RunWarnings,
              "Earlier.\r\nNote: You MUST add the Retrieve Function to this class in order to "
              "use the Update Method.");
}

// The Private scope set on Update is ignored; the header takes Friend from Retrieve.
TEST_F(UpdateMethodTest, ATopLevelUpdateTakesTheScopeOfRetrieve) {
    BuildOrderTree();
    auto& customer = *classes.Item("Customer");
    customer.MOXMethods()->Item("Retrieve")->Scope = "Friend";
    customer.MOXMethods()->Item("Update")->Scope = "Private";
    EXPECT_EQ(UpdateLines(customer).front(), "Friend Function Update() as Boolean");
}

// Orders and Invoices have Deleted and get loops 1 and 2, while Contact gets none. All loops share
// one Count declaration, and Update = True follows the last loop directly.
TEST_F(UpdateMethodTest, EveryChildWithDeletedGetsItsOwnRemovalLoopAndOneCounterServesThem) {
    BuildOrderTree();
    auto invoice = AddClass("Invoice", "Invoices", "Customer");
    AddCatalogueProperty(*invoice, "Deleted");
    AddClass("Contact", "Contacts", "Customer");
    const Lines lines = UpdateLines(*classes.Item("Customer"));

    EXPECT_EQ(std::count(lines.begin(), lines.end(), "    Dim Count as Long"), 1);
    const auto first = std::find(lines.begin(), lines.end(), "BeginAgain1:");
    ASSERT_NE(first, lines.end());
    EXPECT_EQ(
        Lines(first, first + 14),
        (Lines{"BeginAgain1:", "    For Count = 1 to mcolOrders.Count",
               "        If mcolOrders(Count).Deleted = True Then", "            mcolOrders.Remove Count",
               "            Goto BeginAgain1", "        End If", "    Next",
               "BeginAgain2:", "    For Count = 1 to mcolInvoices.Count",
               "        If mcolInvoices(Count).Deleted = True Then", "            mcolInvoices.Remove Count",
               "            Goto BeginAgain2", "        End If", "    Next"}));
    EXPECT_EQ(*(first + 14), "    Update = True");
}

// The parent's value for a child's relationship column comes from this
// class's property on the join column; both must exist.
TEST_F(UpdateMethodTest, AChildKeyWithoutItsPropertyIsAnErrorForTheCaller) {
    // The new column names a property Customer lacks, either Warehouse on CustomerID or CustomerID
    // on Warehouse. Either way, generation raises error 91 after writing the existing CustomerID
    // copy, which stays in the outputs as the last line.
    for (const auto& [column, joinColumn] :
         {std::pair{"Warehouse", "CustomerID"}, std::pair{"CustomerID", "Warehouse"}}) {
        SCOPED_TRACE(std::string(column) + " on " + joinColumn);
        // Rebuilding the tree for each pair stops the column added in one pass from staying for
        // the next.
        classes.Clear();
        BuildOrderTree();
        classes.Item("Order")->MOXRelationships()->Item(1)->Columns()->Add(column, "", joinColumn);
        auto& customer = *classes.Item("Customer");

        MOXOutputs lines = generator.NewOutputs();
        try {
            generator.WriteUpdateMethod(lines, customer, classes);
            ADD_FAILURE() << "no error";
        } catch (const VbError& error) {
            EXPECT_EQ(error.Number, 91);
            EXPECT_EQ(error.Description, "Object variable or With block variable not set");
        }
        const Lines written = Texts(lines);
        EXPECT_EQ(written.back(), "        If zOrder.Modified Then zOrder.CustomerID = mlngCustomerID");
        // Writing all of Customer's methods passes the same VbError on to the caller.
        EXPECT_THROW(generator.WriteClassMethods(customer, classes), VbError);
    }
}

} // namespace
