/*
 * Checks SPVBSourceCode, which writes the VB function that calls a stored procedure for a class,
 * in the direct form and in the Component Services form. The fixture gives each test a top-level
 * Customer with an ErrorOccurred event and a procedure whose name holds a space. Tests add
 * parameters and flip project or context switches, then compare whole functions with golden
 * fixtures or pick out single lines, trimmed of their indent where position does not matter.
 */
#include "GeneratorTest.h"
#include "SP.h"
#include "SectionFixture.h"

#include <gmock/gmock.h>

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

class SPSourceCodeTest : public GeneratorTest {
protected:
    SPSourceCodeTest() {
        customer = AddClass("Customer", "Customers");
        AddEvent(*customer, "ErrorOccurred", true);
        procedure.SPName = "usp_Order Totals";
        procedure.SPMethodName = "OrderTotals";
    }

    // The last argument to Add repeats the name; the type number is passed on unchanged, and the
    // direction is set after the parameter is created.
    std::shared_ptr<SPParameter> AddParameter(const std::string& name, const std::string& type,
                                              std::int16_t typeNumber, std::int32_t direction) {
        auto parameter = procedure.SPParameters()->Add(name, type, typeNumber, name);
        parameter->Direction = direction;
        return parameter;
    }

    // One parameter of each direction, and one of none.
    void AddEveryDirection() {
        auto id = AddParameter("@CustomerID", "int", 3, SPDirection::Input);
        id->NumericPrecision = 10;
        id->NumericScale = 0;
        auto name = AddParameter("@Name", "varchar", 200, SPDirection::Input);
        name->CharacterMaximumLength = 50;
        name->NumericPrecision = Variant::Null();
        AddParameter("@Total", "money", 6, SPDirection::Output);
        AddParameter("@Counter", "int", 3, SPDirection::InputOutput)->IsNullable = true;
        AddParameter("@RETURN_VALUE", "int", 3, SPDirection::ReturnValue);
        // A direction of 0 is none of the SPDirection values, so this parameter is what the
        // warning test below expects to be left out.
        AddParameter("@Odd", "int", 3, 0);
    }

    // Generates into a new list each time, so each call sees the current switches.
    std::vector<std::string> Lines() { return Texts(generator.SPVBSourceCode(procedure, *customer)); }

    static std::vector<std::string> Trimmed(const std::vector<std::string>& lines) {
        std::vector<std::string> trimmed;
        for (const auto& line : lines) {
            // find_first_not_of returns npos for an all-blank or empty line; min caps it at the
            // size, so such a line becomes an empty string instead of throwing.
            trimmed.push_back(line.substr(std::min(line.find_first_not_of(' '), line.size())));
        }
        return trimmed;
    }

    std::shared_ptr<JOVClass> customer;
    SP procedure;
};

TEST_F(SPSourceCodeTest, DirectFormOfEveryParameterDirection) {
    AddEveryDirection();
    // The direct form connects on its own, so the fixture includes what the connection string
    // produces.
    project.SetConnectionString("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\Data\\Orders.mdb");
    ExpectSection(generator.SPVBSourceCode(procedure, *customer), "codegen/order-totals-sp-direct.txt");
}

TEST_F(SPSourceCodeTest, ComponentServicesFormOfATopLevelClassWithLoggingAndDebugSwitch) {
    AddEveryDirection();
    project.MTSEnabled = true;
    project.LogTransactions = true;
    context.Debug = true;
    ExpectSection(generator.SPVBSourceCode(procedure, *customer), "codegen/order-totals-sp-services.txt");
    // @Odd is no argument of the function: sending it would name a variable
    // the function does not have.
    EXPECT_EQ(generator.RunWarnings,
              "The parameter @Odd of the stored procedure usp_Order Totals has no direction "
              "the method OrderTotals can pass; it has been left out of the call.");
}

TEST_F(SPSourceCodeTest, TheRequestIsSavedOnlyByATopLevelClassGeneratedWithTheDebugSwitch) {
    project.MTSEnabled = true;
    const auto countSaves = [&] {
        const auto lines = Trimmed(Lines());
        // std::count matches whole trimmed lines, so only the exact save statement counts.
        return std::count(lines.begin(), lines.end(), "Directives.Save App.Path & \"\\DirectivesSP.xml\"");
    };

    EXPECT_EQ(countSaves(), 0);
    context.Debug = true;
    EXPECT_EQ(countSaves(), 1);
    // Giving Customer a parent makes it a child class, which no longer saves the request.
    customer->ParentClassName = "Region";
    EXPECT_EQ(countSaves(), 0);
}

TEST_F(SPSourceCodeTest, WithoutLoggingTheRequestNamesNoLogTable) {
    AddEveryDirection();
    project.MTSEnabled = true;
    const auto lines = Trimmed(Lines());
    for (const char* attribute : {"LogToDB", "LogToTable", "User"}) {
        // The log attributes are checked by their quoted names, so no line may pass any of them as
        // a literal.
        EXPECT_THAT(lines, Not(Contains(HasSubstr(std::string("\"") + attribute + "\""))));
    }
}

TEST_F(SPSourceCodeTest, AProcedureWithoutParameters) {
    const std::string head =
        "Public Function OrderTotals(Optional ByVal Timeout as Integer = 60, Optional ByVal "
        "DiscardRecordset as Boolean = False, Optional ByRef RecordsAffected as Long) as "
        "ADODB.Recordset";
    // The head has only the three optional arguments, and no cmd.Parameters line is written.
    const auto direct = Trimmed(Lines());
    EXPECT_EQ(direct.front(), head);
    EXPECT_THAT(direct, Not(Contains(HasSubstr("cmd.Parameters("))));

    project.MTSEnabled = true;
    const auto services = Trimmed(Lines());
    EXPECT_EQ(services.front(), head);
    // The services form also writes no Case branches and no Params element when there is nothing
    // to send.
    EXPECT_THAT(services, Not(Contains(::testing::StartsWith("Case "))));
    EXPECT_THAT(services, Not(Contains(HasSubstr("AddElement(\"Params\", Parameters)"))));
}

TEST_F(SPSourceCodeTest, TheCommandNamesTheProcedureWithTheDataSourcesQuote) {
    const auto commandText = [&] {
        for (const auto& line : Trimmed(Lines())) {
            if (line.starts_with("cmd.CommandText")) {
                return line;
            }
        }
        return std::string();
    };
    struct Case {
        DatabaseProduct Product;
        std::string Name;
        std::string Expected;
    };
    // SQLite, SqlServer and Unknown bracket a name holding a space and leave OrderTotals plain;
    // PostgreSQL leaves a lowercase name plain, wraps a mixed-case name in doubled double quotes,
    // and for sales.OrderTotals quotes only the part after the dot.
    const std::vector<Case> cases{
        {DatabaseProduct::SQLite, "usp_Order Totals", "\"[usp_Order Totals]\""},
        {DatabaseProduct::SQLite, "OrderTotals", "\"OrderTotals\""},
        {DatabaseProduct::SqlServer, "usp_Order Totals", "\"[usp_Order Totals]\""},
        {DatabaseProduct::Unknown, "usp_Order Totals", "\"[usp_Order Totals]\""},
        {DatabaseProduct::PostgreSQL, "order_totals", "\"order_totals\""},
        {DatabaseProduct::PostgreSQL, "OrderTotals", "\"\"\"OrderTotals\"\"\""},
        {DatabaseProduct::PostgreSQL, "sales.OrderTotals", "\"sales.\"\"OrderTotals\"\"\""},
    };
    for (const Case& c : cases) {
        // The replaced lookup returns the case's product whatever the connection string says.
        context.DatabaseProductOf = [&c](const std::string&) { return c.Product; };
        project.SetConnectionString("DSN=" + c.Name);
        procedure.SPName = c.Name;
        // Streaming the name tells apart the cases that share a product.
        EXPECT_EQ(commandText(), "cmd.CommandText = " + c.Expected) << c.Name;
    }
}

TEST_F(SPSourceCodeTest, WithoutErrorOccurredTheHandlerRaisesNothing) {
    customer->MOXEvents()->Remove("ErrorOccurred");
    const auto lines = Trimmed(Lines());
    EXPECT_THAT(lines, Not(Contains(HasSubstr("RaiseEvent"))));
    // The handler ends with a blank line, its label, the error number, the logged message and End
    // Function, with nothing raised.
    EXPECT_THAT(std::vector<std::string>(lines.end() - 5, lines.end()),
                ElementsAre("", "errOrderTotals:", "nbr = Err.Number",
                            "msg = ErrorMessage(\"Customer\", \"OrderTotals\", vbLogEventTypeWarning)",
                            "End Function"));
}

TEST_F(SPSourceCodeTest, AGivenListGetsTheFunctionAfterItsLinesAndIsReturned) {
    MOXOutputs lines = generator.NewOutputs();
    lines.Add("Earlier");
    // Given a list, the function is appended after its existing lines and that same list comes
    // back, not a copy.
    MOXOutputs& returned = generator.SPVBSourceCode(procedure, *customer, lines);
    EXPECT_EQ(&returned, &lines);
    EXPECT_EQ(lines.Item(1)->LineText, "Earlier");
    EXPECT_THAT(lines.Item(2)->LineText, HasSubstr("Public Function OrderTotals("));
    // The head line carries the SP icon.
    EXPECT_EQ(lines.Item(2)->Icon, "SP");
    EXPECT_EQ(lines.Item(lines.Count())->LineText, "End Function");
}

} // namespace
