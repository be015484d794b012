/*
 * Tests the generator's helpers: member prefixes, the property that maps a field, child and parent
 * lookups with and without a ClassIndexScope, the two component-services switches, and the method
 * frame writers, which are checked both whole and call by call.
 */
#include "GeneratorTest.h"
#include "SectionFixture.h"

namespace {

using ProjectHelpersTest = GeneratorTest;

// A prefix is "m", or "g" when the second argument is false, followed by the project's prefix for
// the exact type name. Any other name, including "boolean", takes PrefixOther, and "Variant" maps
// to "vnt".
TEST_F(ProjectHelpersTest, VariablePrefixUsesTheProjectPrefixOfTheExactTypeName) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Boolean", "mbln"}, {"Byte", "mbyt"},        {"Collection", "mcol"}, {"Currency", "mcur"},
        {"Date", "mdtm"},    {"Double", "mdbl"},      {"Integer", "mint"},    {"Long", "mlng"},
        {"Object", "mobj"},  {"Single", "msng"},      {"String", "mstr"},     {"Variant", "mvnt"},
        {"boolean", "mvar"}, {"DOMDocument", "mvar"}, {"", "mvar"},           {"Customer", "mvar"},
    };
    for (const auto& [type, prefix] : cases) {
        EXPECT_EQ(generator.VariablePrefix(type), prefix) << type;
    }
    EXPECT_EQ(generator.VariablePrefix("Boolean", false), "gbln");
    project.PrefixOther = "oth";
    EXPECT_EQ(generator.VariablePrefix("boolean"), "moth");
    project.PrefixBoolean.clear();
    // A cleared type prefix gives "var" even though PrefixOther is "oth" at this point, so the
    // fallback for an empty prefix is not PrefixOther.
    EXPECT_EQ(generator.VariablePrefix("Boolean"), "mvar") << "read from the project at every call";
    EXPECT_EQ(generator.VariablePrefix("Boolean", false), "gvar");
}

TEST_F(ProjectHelpersTest, ANameGeneratorWithoutOpenProjectRaises) {
    // With no project open, even a prefix lookup raises a VbError.
    context.Project.reset();
    EXPECT_THROW(generator.VariablePrefix("String"), VbError);
}

// The first property whose field name matches exactly wins, so Second is never returned. A case
// mismatch or an empty name gives an empty string.
TEST_F(ProjectHelpersTest, PropertyNameForFieldFindsTheFirstExactMatch) {
    auto item = AddClass("Item", "Items");
    AddProperty(*item, "First", "Long", [](MOXProperty& p) { p.FieldName = "ItemID"; });
    AddProperty(*item, "Second", "Long", [](MOXProperty& p) { p.FieldName = "ItemID"; });
    EXPECT_EQ(CodeGeneration::PropertyNameForField("ItemID", *item), "First");
    EXPECT_EQ(CodeGeneration::PropertyNameForField("itemid", *item), "");
    EXPECT_EQ(CodeGeneration::PropertyNameForField("", *item), "");
}

std::vector<std::string> Names(const std::vector<std::shared_ptr<JOVClass>>& classes) {
    std::vector<std::string> names;
    for (const auto& Class : classes) {
        names.push_back(Class->ClassName);
    }
    return names;
}

// Children are the classes whose parent name matches exactly, in list order. Inside the scope the
// answers are the same, and later changes to the list still show.
TEST_F(ProjectHelpersTest, ChildClassesAreTheExactMatchesInListOrderWithOrWithoutTheRunsIndex) {
    auto customer = AddClass("Customer", "Customers");
    AddClass("Order", "Orders", "Customer");
    AddClass("Note", "Notes", "customer");
    AddClass("Contact", "Contacts", "Customer");
    const std::vector<std::string> expected{"Order", "Contact"};
    EXPECT_EQ(Names(generator.ChildClasses(*customer, classes)), expected);
    {
        // The index lives for this block only. When the scope ends, lookups go back to scanning
        // the list.
        const CodeGeneration::ClassIndexScope index(generator, classes);
        EXPECT_EQ(Names(generator.ChildClasses(*customer, classes)), expected);
        EXPECT_FALSE(generator.HasChildClasses(*classes.Item("Order"), classes));
        // A class added after the index was built is still found: the
        // changed list is scanned again.
        AddClass("Invoice", "Invoices", "Customer");
        EXPECT_EQ(Names(generator.ChildClasses(*customer, classes)),
                  (std::vector<std::string>{"Order", "Contact", "Invoice"}));
        // Another list is never answered from this one's index.
        JOVClasses other(context);
        // The other list is empty, so nothing is found for Customer there.
        EXPECT_TRUE(generator.ChildClasses(*customer, other).empty());
    }
    classes.Item("Contact")->ParentClassName.clear();
    EXPECT_EQ(Names(generator.ChildClasses(*customer, classes)),
              (std::vector<std::string>{"Order", "Invoice"}))
        << "the index ends with its scope";
}

// The relationship names of the child's relationships to its parent's table.
std::vector<std::string> ParentKeys(const CodeGeneration& generator, const JOVClass& child,
                                    const JOVClasses& classes) {
    std::vector<std::string> keys;
    for (const auto& relationship : generator.ParentRelationships(child, classes)) {
        keys.push_back(relationship->KeyName);
    }
    return keys;
}

// The parent is the class named exactly by ParentClassName. Its table picks out the child's
// relationships to it, so Order's relationship to Regions is left out until Region becomes the
// parent. A lowercase "customer" and a class with no parent both give nothing.
TEST_F(ProjectHelpersTest, TheParentIsTheExactNameMatchWithOrWithoutTheRunsIndex) {
    AddClass("Customer", "Customers")->TableName = "Customers";
    AddClass("Region", "Regions")->TableName = "Regions";
    auto order = AddClass("Order", "Orders", "Customer");
    for (const auto& [key, table] : {std::pair{"FK_Customer", "Customers"}, {"FK_Region", "Regions"}}) {
        order->MOXRelationships()->Add(key, table, nullptr, key);
    }
    auto note = AddClass("Note", "Notes", "customer");
    note->MOXRelationships()->Add("FK_Customer", "Customers", nullptr, "FK_Customer");
    const std::vector<std::string> expected{"FK_Customer"};

    EXPECT_EQ(ParentKeys(generator, *order, classes), expected);
    EXPECT_TRUE(ParentKeys(generator, *note, classes).empty()) << "the name is compared with its case";
    {
        const CodeGeneration::ClassIndexScope index(generator, classes);
        EXPECT_EQ(ParentKeys(generator, *order, classes), expected);
        EXPECT_TRUE(ParentKeys(generator, *note, classes).empty());
        EXPECT_TRUE(ParentKeys(generator, *classes.Item("Customer"), classes).empty());
        order->ParentClassName = "Region";
        EXPECT_EQ(ParentKeys(generator, *order, classes), std::vector<std::string>{"FK_Region"});
    }
}

// WriteTest follows MTSEnabled alone. ReadTest also needs MTSDontRetrieve to be off.
TEST_F(ProjectHelpersTest, ComponentServicesTests) {
    EXPECT_FALSE(generator.WriteTest());
    EXPECT_FALSE(generator.ReadTest());
    project.MTSEnabled = true;
    EXPECT_TRUE(generator.WriteTest());
    EXPECT_TRUE(generator.ReadTest());
    project.MTSDontRetrieve = true;
    EXPECT_TRUE(generator.WriteTest());
    EXPECT_FALSE(generator.ReadTest());
}

TEST_F(ProjectHelpersTest, MethodFrameWithTimingAndErrorEvent) {
    // Debug makes the frame write timing lines, and the errorOccurred event makes it raise an
    // error event.
    context.Debug = true;
    auto item = AddClass("Item", "Items");
    AddEvent(*item, "errorOccurred", true); // looked up by key, ignoring case
    MOXOutputs lines = generator.NewOutputs();
    const MethodFrame frame{.Header = "Public Function Retrieve(ByVal ItemID as Long) as Boolean",
                            .Label = "Retrieve",
                            .Method = "Retrieve"};
    generator.WriteMethodFrame(
        lines, *item, frame, [](CodeLines& body) { body.Body(1, "Dim adoRS as ADODB.Recordset"); },
        [](CodeLines& body) { body.Body(1, "Retrieve = True"); });
    ExpectSection(lines, "codegen/method-frame-debug.txt");
}

// With the IsModified event and no errorOccurred event, and Debug left as the fixture sets it, the
// timing calls add no lines and no error event is raised. A Sub frame exits with "Exit Sub",
// labels its handler "err" plus Label, and has no blank line before the handler because
// BlankLineBeforeHandler is false.
TEST_F(ProjectHelpersTest, MethodFrameWithoutTimingOrErrorEventAndWithoutTheEmptyLine) {
    auto item = AddClass("Item", "Items");
    AddEvent(*item, "IsModified", true);
    MOXOutputs lines = generator.NewOutputs();
    const MethodFrame frame{.Header = "Public Sub Clear()",
                            .Label = "Clr",
                            .Method = "Clear",
                            .Kind = ProcedureKind::Sub,
                            .BlankLineBeforeHandler = false};
    // The four calls run in frame order: begin, start timing, end timing, end.
    generator.BeginMethodFrame(lines, frame);
    generator.WriteStartTiming(lines);
    generator.WriteEndTiming(lines, *item, frame);
    generator.EndMethodFrame(lines, *item, frame);
    EXPECT_EQ(Texts(lines),
              (std::vector<std::string>{"Public Sub Clear()", "    On Error Goto errClr", "    Exit Sub",
                                        "errClr:", "    nbr = Err.Number",
                                        "    msg = ErrorMessage(\"Item\", \"Clear\", vbLogEventTypeWarning)",
                                        "End Sub"}));
}

} // namespace
