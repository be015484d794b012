/*
 * Tests the class section of the project data file in three ways: by saving models built in code
 * and comparing the bytes after "End Project", by opening fixtures and hand-written files and
 * checking the JOVClasses model they fill, and by damaging or extending the full round-trip
 * fixture one line at a time. Each test makes its own DataFileFixture. Saved writes through
 * SaveProject and Open reads through OpenProject, so the save tests depend on the writer's exact
 * line layout. The BlockFields tables drive the two line walks, which check that every key of
 * every block is met in the full fixture.
 */
#include "BlockFields.h"
#include "DataFileFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>
#include <utility>

namespace {

namespace fs = std::filesystem;

// The full round-trip fixture, read whole by one test and walked line by line by two others; those
// walks step over CR LF and expect every line, the last included, to end with it.
const fs::path FullProject = FixturePath("datafile/roundtrip/full/Project.jov");

// The bytes from the class section on.
std::string ClassSection(const std::string& bytes) {
    // 13 is the length of "End Project\r\n", so the result begins with the blank line the save
    // writes before "Begin Classes"; this is why each expected section starts with an empty line.
    return bytes.substr(bytes.find("End Project\r\n") + 13);
}

// The class shares the fixture's context and is keyed by its name, so Saved writes it and Item
// finds it; callers set its fields through the returned pointer before saving.
std::shared_ptr<JOVClass> AddClass(DataFileFixture& f, const std::string& name) {
    auto Class = std::make_shared<JOVClass>(f.context);
    Class->ClassName = name;
    f.classes.AddExisting(Class, name);
    return Class;
}

// Saves with both flags false to Saved.jov in the fixture's folder, and returns only the class
// section so expectations need not repeat the project lines. The save is checked with EXPECT
// rather than ASSERT, so a failed save still goes on to read whatever file is there.
std::string Saved(DataFileFixture& f) {
    f.project.FullPath = f.PathOf("Saved.jov");
    EXPECT_TRUE(f.files.SaveProject(f.project, f.classes, false, false));
    return ClassSection(FileBytes(f.project.FullPath));
}

TEST(ClassSectionTest, AClassWithoutFlagsHasFourKeyLinesAndItsThreeLists) {
    DataFileFixture f;
    AddClass(f, "Customer")->TableName = "Customers";
    // Four class key lines are written in this order even when ParentClassName and CollectionName
    // are empty, and all three list pairs are written even with nothing between them.
    EXPECT_EQ(Saved(f), Lines({"", "Begin Classes", "Begin Class Customer", KeyLine("TableName", "Customers"),
                               KeyLine("ParentClassName", ""), KeyLine("CollectionName", ""),
                               KeyLine("CollectionAddNewKey", "False"), "Begin Properties", "End Properties",
                               "Begin Methods", "End Methods", "Begin Events", "End Events",
                               "End Class Customer", "End Classes"}));
}

TEST(ClassSectionTest, MemberBlocksLeaveOutWhatIsUnsetAndFormatsWithoutTheirFlag) {
    DataFileFixture f;
    auto Class = AddClass(f, "C");
    auto property = std::make_shared<MOXProperty>();
    property->PropertyName = "Name";
    // FormatStringOnGet is set without its FormatOnGet flag, so the expected block has no line for
    // it; FormatOnLet is true with no format string and still shows as True.
    property->FormatStringOnGet = ">";
    property->FormatOnLet = true;
    property->MaxLength = -3;
    // The expected property block goes from FormatOnLet straight to its end line, so this lookup
    // field must not be written inside it.
    property->MOXLookupFields()->Add("Ignored", "Text", "NoTable", "NoTable");
    Class->MOXProperties()->AddExisting(property, "Name");
    auto method = std::make_shared<MOXMethod>();
    method->MethodName = "Find";
    method->Arguments()->Add("", 1, false, "Key", "Long", false, "", false, "Key");
    Class->MOXMethods()->AddExisting(method, "Find");

    const std::string section = Saved(f);
    // A property's closing line carries the key separator before the name, unlike the other End
    // lines. Both blocks are looked for with find, so other lines may come before or after them.
    const std::string expectedProperty = Lines(
        {"Begin Property Name", KeyLine("DataType", ""), KeyLine("FieldDataType", ""),
         KeyLine("FieldName", ""), KeyLine("MaxLength", "-3"), KeyLine("Scope", ""),
         KeyLine("AllowPropertyToBeNull", "False"), KeyLine("FormatOnLet", "True"), "End Property \x02Name"});
    const std::string expectedMethod =
        Lines({"Begin Method Find", KeyLine("Scope", ""), KeyLine("MethodName", "Find"),
               KeyLine("ReturnDataType", ""), "Begin Arguments", "Begin Argument Key",
               KeyLine("VariableName", "Key"), KeyLine("ParameterDataType", "Long"), KeyLine("Index", "1"),
               KeyLine("ColumnName", ""), "End Argument Key", "End Arguments", "End Method Find"});
    EXPECT_NE(section.find(expectedProperty), std::string::npos) << section;
    EXPECT_NE(section.find(expectedMethod), std::string::npos) << section;
}

TEST(ClassSectionTest, EveryBlockKindReadsBackIntoTheModel) {
    DataFileFixture f;
    ASSERT_TRUE(f.Open(f.FileWith("Full.jov", FileBytes(FullProject))));
    ASSERT_EQ(f.classes.Count(), 3);

    const auto customer = f.classes.Item("Customer");
    ASSERT_NE(customer, nullptr);
    EXPECT_TRUE(customer->CreateCollection);
    EXPECT_TRUE(customer->IncludeAddExisting);
    // Keys are looked up by text such as "1", while lookup fields, stored procedure parameters and
    // arguments below are indexed from 1.
    EXPECT_EQ(customer->MOXKeys()->Count(), 2);
    EXPECT_EQ(customer->MOXKeys()->Item("1")->MOXColumns()->Item("CustomerID")->ColumnDataType, "Long");

    const auto state = customer->MOXProperties()->Item("StateCode");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->FieldDataType, "Text");
    EXPECT_EQ(state->MaxLength, -2);
    ASSERT_EQ(state->MOXLookupFields()->Count(), 2);
    EXPECT_EQ(state->MOXLookupFields()->Item(1)->PropertyName, "StateName");
    EXPECT_EQ(state->MOXLookupFields()->Item(2)->FieldName, "Region");
    EXPECT_TRUE(customer->MOXProperties()->Item("Modified")->ReadOnly);

    const auto balance = customer->MOXMethods()->Item("GetBalance");
    ASSERT_NE(balance, nullptr);
    EXPECT_TRUE(balance->MethodIsSP);
    ASSERT_NE(balance->StoredProcedure, nullptr);
    EXPECT_EQ(balance->StoredProcedure->SPName, "usp_GetBalance;1");
    const auto parameters = balance->StoredProcedure->SPParameters();
    ASSERT_EQ(parameters->Count(), 2);
    // Numeric parameter values read back as Variants built from their text; an empty value reads
    // as a Variant of an empty string.
    EXPECT_EQ(parameters->Item(1)->NumericPrecision, Variant("10"));
    EXPECT_EQ(parameters->Item(1)->CharacterMaximumLength, Variant(""));
    EXPECT_EQ(parameters->Item(2)->Direction, 3);
    EXPECT_TRUE(parameters->Item(2)->ParameterHasDefault);
    EXPECT_EQ(balance->Arguments()->Item(1)->ColumnName, "CustomerID");

    const auto find = customer->MOXMethods()->Item("FindByName");
    ASSERT_EQ(find->Arguments()->Count(), 3);
    EXPECT_EQ(find->Arguments()->Item("MaxRows")->DefaultValue, "100");
    EXPECT_TRUE(find->Arguments()->Item("Found")->IsArray);

    const auto changed = customer->MOXEvents()->Item("BalanceChanged");
    ASSERT_NE(changed, nullptr);
    EXPECT_FALSE(changed->PlusEvent);
    ASSERT_EQ(changed->MOXEventParameters()->Count(), 2);
    EXPECT_EQ(changed->MOXEventParameters()->Item(2)->VariableName, "NewBalance");

    const auto order = f.classes.Item("Order");
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->ParentClassName, "Customer");
    const auto relationship = order->MOXRelationships()->Item("FK Orders Customers");
    ASSERT_NE(relationship, nullptr);
    EXPECT_EQ(relationship->Columns()->Item("CustomerID")->JoinColumnName, "CustomerID");
    EXPECT_EQ(relationship->Columns()->Item("Region")->JoinColumnName, "");
    // The trailing space of "Order Note " is kept in the class name as read.
    EXPECT_NE(f.classes.Item("Order Note "), nullptr);

    // The registries are rebuilt from what was read.
    for (const char* name : {"Customer", "Customers", "Order", "Orders", "Order Note "}) {
        // The class-name registry holds collection names such as "Customers" and "Orders"
        // alongside class names, so both must be rebuilt by the open.
        EXPECT_TRUE(f.project.ClassCollectionNames()->ClassNameExists(name)) << name;
    }
    for (const char* name : {"StateName", "StateRegion", "StateCode", "Retrieve", "RecordAdded"}) {
        // The member registry finds the lookup field's property name StateName as well as the
        // property StateCode.
        EXPECT_NE(customer->MOXMembers()->Item(name), nullptr) << name;
    }
}

TEST(ClassSectionTest, AProjectWithoutClassesRaisesOnlyTheSectionStart) {
    DataFileFixture f;
    const auto path = f.FileWith(
        "Empty.jov", Lines({"Verimond Professional 2000 Data File", "", "Begin Project",
                            KeyLine("ProjectName", "E"), "End Project", "", "Begin Classes", "End Classes"}));
    ASSERT_TRUE(f.Open(path));
    // An open reports its progress through the same SavingProject and SetMinMaxProgress events as
    // a save; with no classes the expected list is exactly these fixed steps, so any extra event
    // raised during the class section would make it differ.
    EXPECT_EQ(f.events, (std::vector<std::string>{"SetMinMaxProgress 1 100 1", "SavingProject 0",
                                                  "SavingProject 1", "SavingProject 10", "SavingProject 25",
                                                  "SavingProject 50", "SetMinMaxProgress 1 100 100",
                                                  "SavingProject 100", "ProjectSavedSuccessfully"}));
}

TEST(ClassSectionTest, OnlyAWholeEndClassesLineEndsTheSection) {
    DataFileFixture f;
    // Both values hold "End Classes" after a key and separator; a reader that stopped at any line
    // containing it would end after class A and lose B.
    AddClass(f, "A")->TableName = "End Classes";
    AddClass(f, "B")->CollectionName = "x End Classes";
    Saved(f);

    // A second fixture opens the file the first one saved; that file stays in f's temporary folder
    // until the test ends.
    DataFileFixture g;
    ASSERT_TRUE(g.Open(f.project.FullPath));
    ASSERT_EQ(g.classes.Count(), 2);
    EXPECT_EQ(g.classes.Item("A")->TableName, "End Classes");
    EXPECT_EQ(g.classes.Item("B")->CollectionName, "x End Classes");
}

TEST(ClassSectionTest, ADuplicateMemberIsLeftOutAfterItsBox) {
    DataFileFixture f;
    auto Class = AddClass(f, "C");
    auto property = std::make_shared<MOXProperty>();
    property->PropertyName = "Total";
    Class->MOXProperties()->AddExisting(property, "Total");
    auto method = std::make_shared<MOXMethod>();
    method->MethodName = "total";
    // "total" differs from the property "Total" only in letter case and still counts as a
    // duplicate member. The save writes both, while the open keeps the property, drops the method,
    // shows one box and still succeeds.
    Class->MOXMethods()->AddExisting(method, "total");
    Saved(f);

    DataFileFixture g;
    ASSERT_TRUE(g.Open(f.project.FullPath));
    const auto read = g.classes.Item("C");
    EXPECT_EQ(read->MOXProperties()->Count(), 1);
    EXPECT_EQ(read->MOXMethods()->Count(), 0);
    ASSERT_EQ(g.ui.Boxes.size(), 1u);
    EXPECT_EQ(g.ui.Boxes[0].Title, "Duplicate Member Name");
}

TEST(ClassSectionTest, BlocksMayComeInAnyOrderWithoutTheirListLines) {
    DataFileFixture f;
    // The event comes before the property and the key after it, and no Begin Properties, Methods,
    // Events or Keys list lines appear; each block is still filed in its list.
    const auto path = f.FileWith(
        "Loose.jov",
        Lines({"Verimond Professional 2000 Data File", "", "Begin Project", KeyLine("ProjectName", "L"),
               "End Project", "Begin Classes", "Begin Class Loose", KeyLine("TableName", "T"),
               "Begin Event Changed", KeyLine("EventName", "Changed"), "End Event Changed",
               "Begin Property Id", KeyLine("DataType", "Long"), "End Property \x02Id", "Begin Key 0",
               KeyLine("KeyType", "0"), "End Key 0", "End Class Loose", "End Classes"}));
    ASSERT_TRUE(f.Open(path));
    const auto read = f.classes.Item("Loose");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->TableName, "T");
    EXPECT_NE(read->MOXEvents()->Item("Changed"), nullptr);
    EXPECT_EQ(read->MOXProperties()->Item("Id")->DataType, "Long");
    EXPECT_NE(read->MOXKeys()->Item("0"), nullptr);
}

// The reader looks for a line's key first after the one before it; lines in
// another order, repeated ones and unknown ones read as they always did.
TEST(ClassSectionTest, KeyLinesReadTheSameInAnyOrder) {
    DataFileFixture f;
    // DataType appears twice and the later String value wins; NoSuchKey is ignored; CollectionName
    // and TableName follow the property block in reverse order and both still reach the class.
    const auto path =
        f.FileWith("Keys.jov", Lines({"Verimond Professional 2000 Data File", "", "Begin Project",
                                      KeyLine("ProjectName", "K"), "End Project", "Begin Classes",
                                      "Begin Class Keys", "Begin Property Id", KeyLine("DataType", "Long"),
                                      KeyLine("AttributeDescription", "first"), KeyLine("NoSuchKey", "x"),
                                      KeyLine("DataType", "String"), KeyLine("FieldDataType", "adInteger"),
                                      "End Property \x02Id", KeyLine("CollectionName", "KeysList"),
                                      KeyLine("TableName", "T"), "End Class Keys", "End Classes"}));
    ASSERT_TRUE(f.Open(path));
    const auto read = f.classes.Item("Keys");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->TableName, "T");
    EXPECT_EQ(read->CollectionName, "KeysList");
    const auto property = read->MOXProperties()->Item("Id");
    EXPECT_EQ(property->DataType, "String");
    EXPECT_EQ(property->AttributeDescription, "first");
    EXPECT_EQ(property->FieldDataType, "adInteger");
}

// A key names one field of its block: the reader sets the first it finds.
TEST(ClassSectionTest, EveryBlockNamesEachKeyOnce) {
    // Returns the first key met a second time in a table, or an empty string when all are
    // distinct, so a failure names the repeated key.
    const auto unique = [](const auto& fields) {
        std::set<std::string_view> keys;
        for (const auto& field : fields) {
            if (!keys.insert(field.Key).second) {
                return std::string(field.Key);
            }
        }
        return std::string();
    };
    EXPECT_EQ(unique(BlockFields::Project()), "");
    EXPECT_EQ(unique(BlockFields::Class()), "");
    EXPECT_EQ(unique(BlockFields::Key()), "");
    EXPECT_EQ(unique(BlockFields::KeyColumn()), "");
    EXPECT_EQ(unique(BlockFields::Relationship()), "");
    EXPECT_EQ(unique(BlockFields::RelationshipColumn()), "");
    EXPECT_EQ(unique(BlockFields::Property()), "");
    EXPECT_EQ(unique(BlockFields::LookupField()), "");
    EXPECT_EQ(unique(BlockFields::Method()), "");
    EXPECT_EQ(unique(BlockFields::StoredProcedure()), "");
    EXPECT_EQ(unique(BlockFields::StoredProcedureParameter()), "");
    EXPECT_EQ(unique(BlockFields::Argument()), "");
    EXPECT_EQ(unique(BlockFields::Event()), "");
}

// Whether a key line of the full project, in the block that the opening
// line began, holds a value that may span lines.
bool SpansLines(std::string_view opening, std::string_view line) {
    // Only project, property and stored procedure parameter blocks are checked here; any other
    // opening returns false. End lines never change the opening, so a key line after one is judged
    // by the block begun last.
    if (opening == "Begin Project") {
        return KeyFields::BeginsSpanningValue(BlockFields::Project(), line);
    }
    if (opening.starts_with("Begin Property ")) {
        return KeyFields::BeginsSpanningValue(BlockFields::Property(), line);
    }
    if (opening.starts_with("Begin SPParameter ")) {
        return KeyFields::BeginsSpanningValue(BlockFields::StoredProcedureParameter(), line);
    }
    return false;
}

// Every key line of the class section, its separator removed, fails the
// open at its line: read on, its value would be lost, a class's table with
// it. The walk covers every key of every block of the section. A line right
// after a value that may span lines cannot be told from the rest of that
// value, which it is then read as: its key counts as walked.
TEST(ClassSectionTest, AKeyLineWithoutItsSeparatorIsAnInvalidFormat) {
    const std::string bytes = FileBytes(FullProject);
    const std::size_t sectionStart = bytes.find("Begin Classes");
    std::set<std::string> walked;
    std::size_t lineNumber = 1;
    std::string opening;
    bool afterSpanning = false;
    for (std::size_t start = 0; start < bytes.size(); ++lineNumber) {
        const std::size_t end = bytes.find("\r\n", start);
        const std::string line = bytes.substr(start, end - start);
        const std::size_t separator = line.find('\x02');
        // Takes whether the line before began a spanning value and clears the flag, so at most the
        // one line right after it is passed over.
        const bool skipped = std::exchange(afterSpanning, false);
        // A Begin line becomes the opening; any other line holding a separator records whether its
        // own value may span lines.
        if (line.starts_with("Begin ")) {
            opening = line;
        } else if (separator != std::string::npos) {
            afterSpanning = SpansLines(opening, line);
        }
        // Only key lines after "Begin Classes" are damaged. "End Property" lines hold a separator
        // too, but they close a block and have no key.
        if (start > sectionStart && separator != std::string::npos && !line.starts_with("End Property")) {
            const std::string key = line.substr(0, separator);
            walked.insert(key);
            // Without its separator this line would read as the rest of the spanning value and the
            // open would not fail, so its key is only recorded as walked.
            if (skipped) {
                start = end + 2;
                continue;
            }
            SCOPED_TRACE(line);
            std::string damaged = bytes;
            // Deletes just the one separator byte from a copy, so every other line keeps its place
            // and lineNumber still matches.
            damaged.erase(start + separator, 1);
            DataFileFixture f;
            // A fresh fixture for each damaged copy keeps boxes from earlier copies out of the
            // check on the last one.
            EXPECT_FALSE(f.Open(f.FileWith("D.jov", damaged)));
            ASSERT_FALSE(f.ui.Boxes.empty());
            // lineNumber starts at 1 and rises by one for each CR LF passed, matching the reader's
            // count of the file's lines.
            EXPECT_NE(f.ui.Boxes.back().Text.find("Invalid file format: line " + std::to_string(lineNumber) +
                                                  " begins with the key \"" + key + "\""),
                      std::string::npos)
                << f.ui.Boxes.back().Text;
        }
        start = end + 2;
    }
    // Each table's keys must all have been walked; the Project table is not checked because its
    // lines lie before the class section.
    const auto expectWalked = [&walked](const auto& fields) {
        for (const auto& field : fields) {
            EXPECT_TRUE(walked.contains(std::string(field.Key))) << field.Key;
        }
    };
    expectWalked(BlockFields::Class());
    expectWalked(BlockFields::Key());
    expectWalked(BlockFields::KeyColumn());
    expectWalked(BlockFields::Relationship());
    expectWalked(BlockFields::RelationshipColumn());
    expectWalked(BlockFields::Property());
    expectWalked(BlockFields::LookupField());
    expectWalked(BlockFields::Method());
    expectWalked(BlockFields::StoredProcedure());
    expectWalked(BlockFields::StoredProcedureParameter());
    expectWalked(BlockFields::Argument());
    expectWalked(BlockFields::Event());
}

// The rest of a value that may span lines, in each block that holds one,
// is passed over whatever key's text it begins with, and the project opens
// as it did without it: its save writes what the unchanged file's does.
TEST(ClassSectionTest, TheRestOfAValueThatSpansLinesIsNeverAKeyLine) {
    const std::string bytes = FileBytes(FullProject);
    std::string rest;
    // Each rest line begins with a key's text but holds no separator, so it can only read as the
    // continuation of a value.
    const auto restsBeginningWithKeys = [&rest](const auto& fields) {
        for (const auto& field : fields) {
            rest += "\r\n" + std::string(field.Key) + " for archived rows";
        }
    };
    restsBeginningWithKeys(BlockFields::Project());
    restsBeginningWithKeys(BlockFields::Class());
    restsBeginningWithKeys(BlockFields::Property());
    restsBeginningWithKeys(BlockFields::StoredProcedureParameter());
    restsBeginningWithKeys(BlockFields::Argument());
    // A bare key, an empty line and another bare key cover rest lines that hold nothing after the
    // key text.
    rest += "\r\nScope\r\n\r\nDescription";
    // Two fixtures have different temporary folders, so their saved FullPath values differ; the
    // key and its value are cut up to the line's CR LF, which is kept, so two saves compare equal.
    const auto savedWithoutPath = [](const std::string& file) {
        DataFileFixture f;
        EXPECT_TRUE(f.Open(f.FileWith("P.jov", file))) << (f.ui.Boxes.empty() ? "" : f.ui.Boxes.back().Text);
        f.project.FullPath = f.PathOf("Saved.jov");
        EXPECT_TRUE(f.files.SaveProject(f.project, f.classes, false, false));
        const std::string saved = FileBytes(f.project.FullPath);
        const std::size_t path = saved.find("FullPath\x02");
        return saved.substr(0, path) + saved.substr(saved.find("\r\n", path));
    };
    const std::string unchanged = savedWithoutPath(bytes);
    std::set<std::string> walked;
    std::string opening;
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t end = bytes.find("\r\n", start);
        const std::string line = bytes.substr(start, end - start);
        if (line.starts_with("Begin ")) {
            opening = line;
        } else if (SpansLines(opening, line)) {
            SCOPED_TRACE(line);
            walked.insert(line.substr(0, line.find('\x02')));
            std::string spanning = bytes;
            // Inserting before the line's CR LF places every rest line directly after the spanning
            // value.
            spanning.insert(end, rest);
            EXPECT_EQ(savedWithoutPath(spanning), unchanged);
        }
        start = end + 2;
    }
    // These are exactly the keys met with a spanning value in the full fixture; a spanning key
    // added to a table and used there changes this set.
    EXPECT_EQ(walked, (std::set<std::string>{"AttributeDescription", "DefaultValue", "Description",
                                             "ProjectDescription", "VBProjectDescription"}));
}

// A line that begins with no key of its block is the rest of a value that
// held a line break, and is passed over; so is a key of another block.
TEST(ClassSectionTest, ALineBeginningWithNoKeyOfItsBlockIsPassedOver) {
    DataFileFixture f;
    // "EventName" is an event key without its separator and "TableName of the lookup" begins with
    // a class key inside a property block; both are passed over, and the class key after the
    // property still reads.
    const auto path = f.FileWith(
        "Rest.jov",
        Lines({"Verimond Professional 2000 Data File", "", "Begin Project", KeyLine("ProjectName", "R"),
               "End Project", "Begin Classes", "Begin Class Rest", KeyLine("TableName", "T"),
               "the rest of a description", "EventName", "Begin Property Id", "TableName of the lookup",
               KeyLine("DataType", "Long"), "End Property \x02Id", KeyLine("CollectionName", "Rests"),
               "End Class Rest", "End Classes"}));
    ASSERT_TRUE(f.Open(path)) << (f.ui.Boxes.empty() ? "" : f.ui.Boxes.back().Text);
    const auto read = f.classes.Item("Rest");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->TableName, "T");
    EXPECT_EQ(read->CollectionName, "Rests");
    EXPECT_EQ(read->MOXProperties()->Item("Id")->DataType, "Long");
}

// A damaged class section is reported with the line where the damage shows
// and what the reader expected there.
TEST(ClassSectionTest, TheReportNamesTheDamagedLine) {
    struct Case {
        std::string file;
        std::string description;
    };
    // Each description is checked as part of the last box's text, so a case may hold just the part
    // it cares about, as the key-without-its-closing-line case does.
    for (const Case& c :
         {Case{"nested-class.jov", "Invalid file format: line 10, \"Begin Class Inner\", stands where \"End "
                                   "Class ...\" was expected."},
          Case{"key-without-its-closing-line.jov",
               "line 17, \"Begin Properties\", stands where \"End Key ...\""},
          Case{"end-class-without-a-class.jov",
               "line 17, \"End Class A\", stands where \"Begin Class ...\" or \"End Classes\" was expected."},
          Case{"stored-procedure-method-without-procedure.jov",
               "the method \"Total\", which ends in line 18, calls a stored procedure but has no \"Begin "
               "StoredProcedure\" block."},
          Case{"carriage-return-in-a-class-value.jov",
               "line 10 holds a carriage return that does not end it."},
          Case{"not-a-boolean.jov", "Error Description: Type mismatch (line 56)"}}) {
        SCOPED_TRACE(c.file);
        DataFileFixture f;
        EXPECT_FALSE(f.Open(f.FileWith("D.jov", FileBytes(FixturePath("datafile/damaged") / c.file))));
        ASSERT_FALSE(f.ui.Boxes.empty());
        EXPECT_NE(f.ui.Boxes.back().Text.find(c.description), std::string::npos) << f.ui.Boxes.back().Text;
    }
}

} // namespace
