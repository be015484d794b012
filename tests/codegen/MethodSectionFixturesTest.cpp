#include "MethodTest.h"
#include "SP.h"
#include "SectionFixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

// Every case folder under tests/fixtures/methods holds the expected method
// section of each class of its project (expected/<ClassName>.txt), the run's
// warnings afterwards (warnings.txt, none when absent) and the start-up
// switches (switches: "debug" for /DEBUG). The projects are built here, each
// under its case's name. With HALVEK_UPDATE_METHOD_FIXTURES set the test
// writes what it generates into the expected files instead of comparing.

namespace {

namespace fs = std::filesystem;

const fs::path FixtureRoot = HALVEK_METHOD_FIXTURES;

std::vector<std::string> CaseNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(FixtureRoot)) {
        if (entry.is_directory()) {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool Updating() {
    return std::getenv("HALVEK_UPDATE_METHOD_FIXTURES") != nullptr;
}

class MethodSectionFixture : public MethodTest, public ::testing::WithParamInterface<std::string> {
protected:
    // Customer with its orders and their lines: Long, String and Date keys, a
    // lookup, blanks in names, child collections, a Delete without Clear.
    void BuildOrders() {
        auto customer = AddClass("Customer", "Customers");
        customer->TableName = "Customers";
        customer->CreateCollection = true;
        customer->RetrieveByPrimaryKey = true;
        AddField(*customer, "CustomerID", "Long");
        AddField(*customer, "CompanyName", "String");
        AddField(*customer, "Since", "Date");
        AddField(*customer, "Active", "Boolean");
        AddField(*customer, "Notes", "Variant");
        AddCatalogueProperty(*customer, "Modified");
        AddTypedKey(*customer, 0, {{"CustomerID", "Long"}});
        AddEvent(*customer, "RecordRetrieved", true);
        AddEvent(*customer, "ErrorOccurred", true);
        AddBuiltInMethod(*customer, "Clear");
        AddBuiltInMethod(*customer, "Retrieve", {{"CustomerID", "Long", "CustomerID", 1}}, "Boolean");
        customer->MOXMethods()->Add("Summary", false, nullptr, "String", "Public", true, "Summary");
        auto totals =
            customer->MOXMethods()->Add("OrderTotals", false, nullptr, "", "Public", false, "OrderTotals");
        totals->MethodIsSP = true;
        totals->StoredProcedure = std::make_shared<SP>();
        totals->StoredProcedure->SPName = "usp_OrderTotals";
        totals->StoredProcedure->SPMethodName = "OrderTotals";
        totals->StoredProcedure->SPParameters()->Add("@CustomerID", "int", 3, "@CustomerID")->Direction =
            SPDirection::Input;
        totals->StoredProcedure->SPParameters()->Add("@Total", "money", 6, "@Total")->Direction =
            SPDirection::Output;
        auto recalculate =
            customer->MOXMethods()->Add("Recalculate", false, nullptr, "", "Friend", false, "Recalculate");
        recalculate->Arguments()->Add("", 2, false, "Label", "String", true, "\"none\"", false, "Label");
        recalculate->Arguments()->Add("", 1, true, "Rates", "Double", false, "", true, "Rates");

        auto order = AddClass("Order", "Orders", "Customer");
        order->TableName = "Orders";
        order->RetrieveByPrimaryKey = true;
        AddField(*order, "OrderNo", "String");
        AddField(*order, "CustomerID", "Long");
        AddField(*order, "OrderDate", "Date");
        AddField(*order, "ShipperID", "Long")->LookupTable = "Shippers";
        auto shipper = order->MOXProperties()->Item("ShipperID");
        shipper->LookupJoinField = "ShipperID";
        shipper->MOXLookupFields()->Add("CompanyName", "String", "ShipperName", "ShipperName");
        AddTypedKey(*order, 0, {{"OrderNo", "String"}});
        AddRelationship(*order, "Customers", {{"CustomerID", "CustomerID"}});
        AddEvent(*order, "ErrorOccurred", true);
        AddBuiltInMethod(*order, "Delete", {{"OrderNo", "String", "OrderNo", 1}}, "Boolean");
        AddBuiltInMethod(*order, "Retrieve", {{"OrderNo", "String", "OrderNo", 1}}, "Boolean");

        auto line = AddClass("OrderLine", "OrderLines", "Order");
        line->TableName = "Order Lines";
        line->RetrieveByPrimaryKey = true;
        AddField(*line, "OrderNo", "String");
        AddProperty(*line, "ShipDate", "Date", [](MOXProperty& p) { p.FieldName = "Ship Date"; });
        AddProperty(*line, "UnitPrice", "Currency", [](MOXProperty& p) { p.FieldName = "Unit Price"; });
        AddField(*line, "Quantity", "Integer");
        AddTypedKey(*line, 0, {{"OrderNo", "String"}, {"Ship Date", "Date"}});
        AddRelationship(*line, "Orders", {{"OrderNo", "OrderNo"}});
        AddBuiltInMethod(*line, "Clear");
        AddBuiltInMethod(*line, "Retrieve",
                         {{"ShipDate", "Date", "Ship Date", 2}, {"OrderNo", "String", "OrderNo", 1}},
                         "Boolean");
    }

    // Rows found by an identity argument, by the identity property alone, and
    // by nothing at all.
    void BuildIdentityKeys() {
        auto employee = AddClass("Employee", "Employees");
        employee->TableName = "Employees";
        employee->RetrieveByIdentityCol = true;
        AddField(*employee, "EmployeeID", "Long")->FieldIsIdentityCol = true;
        AddField(*employee, "LastName", "String");
        AddTypedKey(*employee, 0, {{"LastName", "String"}});
        AddTypedKey(*employee, 1, {{"EmployeeID", "Long"}});
        AddBuiltInMethod(*employee, "Clear");
        AddBuiltInMethod(*employee, "Retrieve", {{"EmployeeID", "Long", "EmployeeID", 1}}, "Boolean");

        auto item = AddClass("Item", "Items");
        item->TableName = "Items";
        AddField(*item, "ItemID", "Long")->FieldIsIdentityCol = true;
        AddField(*item, "Name", "String");
        AddBuiltInMethod(*item, "Retrieve", {}, "Boolean");

        auto note = AddClass("Note", "Notes");
        note->TableName = "Notes";
        AddProperty(*note, "Text", "String", [](MOXProperty& p) { p.FieldName = "NoteText"; });
        AddBuiltInMethod(*note, "Retrieve", {{"NoteID", "Long", "NoteID", 1}}, "Boolean");
    }

    // SELECT texts of 426 and 425 characters: sixteen columns of 22
    // characters on a table of 11 or 10.
    void BuildLongSelect() {
        for (const auto& [name, table] :
             {std::pair{"Wide", "Projections"}, std::pair{"Narrow", "Projection"}}) {
            auto forecast = AddClass(name, std::string(name) + "s");
            forecast->TableName = table;
            for (int month = 1; month <= 16; ++month) {
                AddField(*forecast,
                         (month < 10 ? "ProjectedFigureMonth0" : "ProjectedFigureMonth") +
                             std::to_string(month),
                         "Double");
            }
            AddTypedKey(*forecast, 0, {{"ProjectedFigureMonth01", "Double"}});
            AddBuiltInMethod(*forecast, "Clear");
            AddBuiltInMethod(*forecast, "Retrieve", {{"Month", "Double", "ProjectedFigureMonth01", 1}},
                             "Boolean");
        }
    }

    void Build(const std::string& name) {
        const std::map<std::string, std::function<void()>> builders{
            {"orders-direct", [this] { BuildOrders(); }},
            {"orders-services",
             [this] {
                 BuildOrders();
                 project.MTSEnabled = true;
             }},
            {"orders-debug-tracking",
             [this] {
                 BuildOrders();
                 project.TrackPropertyChanges = true;
             }},
            {"identity-keys", [this] { BuildIdentityKeys(); }},
            {"long-select", [this] { BuildLongSelect(); }},
        };
        const auto builder = builders.find(name);
        ASSERT_NE(builder, builders.end()) << "no project for the case " << name;
        builder->second();
    }

    static std::string ReadOptional(const fs::path& path) {
        return fs::exists(path) ? ReadFixtureFile(path.string()) : std::string();
    }
};

TEST_P(MethodSectionFixture, EveryClassComesOutAsExpected) {
    const fs::path folder = FixtureRoot / GetParam();
    Build(GetParam());
    context.Debug = ReadOptional(folder / "switches").find("debug") != std::string::npos;

    fs::create_directories(folder / "expected");
    std::vector<std::string> written;
    for (const auto& Class : classes) {
        const MOXOutputs section = generator.WriteClassMethods(*Class, classes);
        const fs::path expected = folder / "expected" / (Class->ClassName + ".txt");
        if (Updating()) {
            std::ofstream(expected, std::ios::binary) << RenderLines(section);
        } else {
            ExpectSectionFile(section, expected.string());
        }
        written.push_back(expected.filename().string());
    }
    for (const auto& entry : fs::directory_iterator(folder / "expected")) {
        EXPECT_NE(std::find(written.begin(), written.end(), entry.path().filename().string()), written.end())
            << entry.path() << " belongs to no class of the project";
    }
    if (Updating()) {
        if (!generator.RunWarnings.empty()) {
            std::ofstream(folder / "warnings.txt", std::ios::binary) << generator.RunWarnings << "\n";
        }
        return;
    }
    const std::string warnings = ReadOptional(folder / "warnings.txt");
    EXPECT_EQ(generator.RunWarnings, warnings.empty() ? "" : warnings.substr(0, warnings.size() - 1));
}

INSTANTIATE_TEST_SUITE_P(Cases, MethodSectionFixture, ::testing::ValuesIn(CaseNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
