#include "AddUpdateTest.h"
#include "SectionFixture.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

// Every case folder under tests/fixtures/addupdate holds, for each class of
// its project that has Add or Update, the two methods as the section holds
// them (expected/<ClassName>.txt), the run's warnings afterwards
// (warnings.txt, none when absent) and the start-up switches (switches:
// "debug" for /DEBUG). The projects are built here, each under its case's
// name. With HALVEK_UPDATE_METHOD_FIXTURES set the test writes what it
// generates into the expected files instead of comparing.

namespace {

namespace fs = std::filesystem;

const fs::path CaseRoot = HALVEK_ADDUPDATE_FIXTURES;

class AddUpdateFixture : public AddUpdateTest, public ::testing::WithParamInterface<std::string> {
protected:
    // Rows found by an identity argument and by the identity property alone;
    // classes without Retrieve and without a usable key.
    void BuildKeyKinds() {
        auto employee = AddClass("Employee", "Employees");
        employee->TableName = "Employees";
        employee->RetrieveByIdentityCol = true;
        auto employeeID = AddField(*employee, "EmployeeID", "Long");
        employeeID->FieldIsIdentityCol = true;
        employeeID->PropertyLetSet = false;
        AddField(*employee, "LastName", "String");
        AddTypedKey(*employee, 0, {{"LastName", "String"}});
        AddTypedKey(*employee, 1, {{"EmployeeID", "Long"}});
        AddBuiltInMethod(*employee, "Retrieve", {{"EmployeeID", "Long", "EmployeeID", 1}}, "Boolean");
        AddBuiltInMethod(*employee, "Add", {}, "Long");
        AddBuiltInMethod(*employee, "Update", {}, "Boolean");

        auto item = AddClass("Item", "Items");
        item->TableName = "2004Items";
        AddProperty(*item, "ItemID", "Long", [](MOXProperty& p) {
            p.FieldName = "Item ID";
            p.FieldIsIdentityCol = true;
            p.PropertyLetSet = false;
        });
        AddField(*item, "Name", "String");
        AddBuiltInMethod(*item, "Retrieve", {}, "Boolean");
        AddBuiltInMethod(*item, "Update", {}, "Boolean");
        AddBuiltInMethod(*item, "Add");

        auto note = AddClass("Note", "Notes");
        note->TableName = "Notes";
        AddField(*note, "NoteText", "String");
        AddBuiltInMethod(*note, "Update", {}, "Boolean");

        auto widget = AddClass("Widget", "Widgets");
        widget->TableName = "Widgets";
        AddField(*widget, "Label", "String");
        AddTypedKey(*widget, 0, {{"Code", "String"}, {"Label", "String"}});
        AddBuiltInMethod(*widget, "Retrieve",
                         {{"Label", "String", "Label", 1}, {"Code", "String", "Code", 2}}, "Boolean");
        AddBuiltInMethod(*widget, "Update", {}, "Boolean");

        auto gadget = AddClass("Gadget", "Gadgets");
        gadget->TableName = "Gadgets";
        AddField(*gadget, "Label", "String");
        AddBuiltInMethod(*gadget, "Retrieve", {{"Label", "String", "Label", 1}}, "Boolean");
        AddBuiltInMethod(*gadget, "Update", {}, "Boolean");
    }

    void Build(const std::string& name) {
        const std::map<std::string, std::function<void()>> builders{
            {"tree-transactions-jet-debug",
             [this] {
                 BuildOrderTree();
                 project.UseTransactions = true;
                 project.TrackPropertyChanges = true;
                 project.DoNotExposeChildrenMethods = true;
                 project.SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=orders.mdb");
             }},
            {"tree-plain-sqlserver",
             [this] {
                 BuildOrderTree();
                 project.SetConnectionString("Provider=SQLOLEDB;Data Source=desk;Initial Catalog=Orders");
             }},
            {"key-kinds", [this] { BuildKeyKinds(); }},
        };
        const auto builder = builders.find(name);
        ASSERT_NE(builder, builders.end()) << "no project for the case " << name;
        builder->second();
    }
};

TEST_P(AddUpdateFixture, AddAndUpdateComeOutAsExpected) {
    const fs::path folder = CaseRoot / GetParam();
    Build(GetParam());
    const fs::path switches = folder / "switches";
    context.Debug =
        fs::exists(switches) && ReadFixtureFile(switches.string()).find("debug") != std::string::npos;

    fs::create_directories(folder / "expected");
    std::vector<std::string> written;
    for (const auto& Class : classes) {
        const MOXOutputs lines = AddAndUpdate(*Class);
        if (lines.Count() > 0) {
            written.push_back(Class->ClassName + ".txt");
            CheckSectionFile(lines, (folder / "expected" / written.back()).string());
        }
    }
    for (const auto& entry : fs::directory_iterator(folder / "expected")) {
        EXPECT_NE(std::find(written.begin(), written.end(), entry.path().filename().string()), written.end())
            << entry.path() << " belongs to no class of the project";
    }
    EXPECT_TRUE(ui.Boxes.empty());
    CheckRunWarnings(generator.RunWarnings, (folder / "warnings.txt").string());
}

INSTANTIATE_TEST_SUITE_P(Cases, AddUpdateFixture, ::testing::ValuesIn(FixtureCaseNames(CaseRoot.string())),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return FixtureTestName(info.param);
                         });

} // namespace
