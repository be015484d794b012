/*
 * Checks the RetrieveList writer, which emits a Visual Basic function that opens a query over an
 * Item class's table and loads each row into a new object added to a collection. Write returns the
 * raw outputs so colours can be inspected. RetrieveList turns them into text, and LoadLines and
 * LinesStarting cut out the loop body with its eight-blank indent removed. Several tests reset the
 * class's properties between cases, so each case writes from exactly the properties it adds. Tests
 * also check what writing leaves behind on the model: the FieldReference values on properties and
 * the generator's RunWarnings.
 */
#include "MethodTest.h"

#include <algorithm>

namespace {

using Lines = std::vector<std::string>;

class RetrieveListMethodTest : public MethodTest {
protected:
    std::shared_ptr<JOVClass> item = AddClass("Item", "Items");

    RetrieveListMethodTest() { item->TableName = "Items"; }

    // Returned as MOXOutputs rather than text so a test can read per-line attributes such as
    // ForeColor.
    MOXOutputs Write() {
        MOXOutputs outputs = generator.NewOutputs();
        generator.WriteRetrieveListMethod(outputs, *item, classes);
        return outputs;
    }
    Lines RetrieveList() { return Texts(Write()); }
    // The lines that load the new object from the row, without their blanks.
    Lines LoadLines() {
        const Lines lines = RetrieveList();
        // Loading starts on the line after the new object is created and stops at the line that
        // adds it to the collection.
        auto line = std::find(lines.begin(), lines.end(), "        Set aItem = New Item") + 1;
        Lines found;
        for (; line < lines.end() && *line != "        mcol.AddExisting aItem"; ++line) {
            // substr(8) strips the loop body's eight-blank indent so expected lines can be written
            // without it.
            found.push_back(line->substr(8));
        }
        return found;
    }
    // The lines at eight blanks that start with the text.
    Lines LinesStarting(const std::string& start) {
        Lines found;
        for (const std::string& line : RetrieveList()) {
            if (line.starts_with("        " + start)) {
                found.push_back(line.substr(8));
            }
        }
        return found;
    }
};

// One row of the table-driven load test: the property's data type, its column name and the single
// load line expected with the indent removed.
struct LoadCase {
    std::string DataType;
    std::string FieldName;
    std::string Line;
};

TEST_F(RetrieveListMethodTest, OneLoadLinePerTypeAndColumnName) {
    // The null default depends on the type: 0 for Long and Currency, an empty string for String,
    // "12:00:00AM" for Date, False for Boolean. Variant and an empty type are assigned without
    // IIF, and an unrecognized type such as Shipment is assigned with SET and Nothing. A blank, a
    // leading digit, a full stop or a reserved word makes the column be read through adoRS("...")
    // instead of the ! form.
    const std::vector<LoadCase> cases{
        {"Long", "Amount", "aItem.Value = IIF(IsNull(adoRS!Amount),0, adoRS!Amount)"},
        {"String", "Amount", "aItem.Value = IIF(IsNull(adoRS!Amount),\"\", adoRS!Amount)"},
        {"Date", "Amount", "aItem.Value = IIF(IsNull(adoRS!Amount),\"12:00:00AM\", adoRS!Amount)"},
        {"Boolean", "Amount", "aItem.Value = IIF(IsNull(adoRS!Amount),False, adoRS!Amount)"},
        {"Currency", "Amount", "aItem.Value = IIF(IsNull(adoRS!Amount),0, adoRS!Amount)"},
        {"Variant", "Amount", "aItem.Value = adoRS!Amount"},
        {"", "Amount", "aItem.Value = adoRS!Amount"},
        {"Shipment", "Amount", "SET aItem.Value = IIF(IsNull(adoRS!Amount), Nothing, adoRS!Amount)"},
        {"Long", "Unit Price", "aItem.Value = IIF(IsNull(adoRS(\"Unit Price\")),0, adoRS(\"Unit Price\"))"},
        {"Long", "2nd", "aItem.Value = IIF(IsNull(adoRS(\"2nd\")),0, adoRS(\"2nd\"))"},
        {"Long", "Unit.Price", "aItem.Value = IIF(IsNull(adoRS(\"Unit.Price\")),0, adoRS(\"Unit.Price\"))"},
        // A reserved word is read by its quoted name too.
        {"Long", "Value", "aItem.Value = IIF(IsNull(adoRS(\"Value\")),0, adoRS(\"Value\"))"},
    };
    for (const LoadCase& c : cases) {
        // Resetting the properties before each case keeps the expected result at exactly one load
        // line.
        item->SetMOXProperties(nullptr);
        AddProperty(*item, "Value", c.DataType, [&c](MOXProperty& p) { p.FieldName = c.FieldName; });
        EXPECT_EQ(LoadLines(), Lines{c.Line}) << c.DataType << " " << c.FieldName;
    }
}

// Lookup values follow the property that owns the lookup and are read by the lookup's column name
// into the lookup property. Unlike ordinary lines, the String lookup line has no blank after its
// comma. The catalogue property, the property kept out of the class and the property added without
// a column name add no load line.
TEST_F(RetrieveListMethodTest, LookupFieldsFollowTheirPropertyWithoutTheBlank) {
    auto region = AddField(*item, "RegionID", "Long");
    region->LookupTable = "Regions";
    region->LookupJoinField = "RegionID";
    region->MOXLookupFields()->Add("Name", "String", "RegionName", "RegionName");
    region->MOXLookupFields()->Add("Code", "Shipment", "RegionCode", "RegionCode");
    AddCatalogueProperty(*item, "Modified");
    AddProperty(*item, "Extra", "Long", [](MOXProperty& p) {
        p.FieldName = "Extra";
        p.AddToClass = false;
    });
    AddProperty(*item, "Computed", "Long");
    EXPECT_EQ(LoadLines(), (Lines{"aItem.RegionID = IIF(IsNull(adoRS!RegionID),0, adoRS!RegionID)",
                                  "aItem.RegionName = IIF(IsNull(adoRS!Name),\"\",adoRS!Name)",
                                  "SET aItem.RegionCode = IIF(IsNull(adoRS!Code), Nothing, adoRS!Code)"}));
}

TEST_F(RetrieveListMethodTest, LoadedPropertiesKeepTheNameTheirColumnComesBackUnder) {
    auto region = AddField(*item, "RegionID", "Long");
    auto name = AddField(*item, "Name", "String");
    auto unread = AddProperty(*item, "Unread", "Long", [](MOXProperty& p) {
        p.FieldName = "Unread";
        p.AddToClass = false;
        p.FieldReference = "before";
    });
    // The call's output is discarded; only its side effect on FieldReference is checked.
    RetrieveList();
    EXPECT_EQ(region->FieldReference, "RegionID");
    EXPECT_EQ(name->FieldReference, "Name");
    // A property with AddToClass false is not loaded, so its earlier FieldReference is left
    // untouched.
    EXPECT_EQ(unread->FieldReference, "before");
}

// The RetrieveChildren parameter is present by default and dropped for a domain table. It returns
// as soon as the class has a child class, because the child lines test it.
TEST_F(RetrieveListMethodTest, OnlyALookupClassWithoutChildrenLeavesRetrieveChildrenOut) {
    const std::string plain = "Public Function RetrieveList(Optional ByVal SQLWhereClause as String = \"\"";
    const std::string children = plain + ", Optional RetrieveChildren as Boolean = False) as Items";
    EXPECT_EQ(RetrieveList().front(), children) << "also without children";
    item->IsDomainTable = true;
    EXPECT_EQ(RetrieveList().front(), plain + ") as Items");
    AddClass("Part", "Parts", "Item");
    EXPECT_EQ(RetrieveList().front(), children) << "its child lines test RetrieveChildren";
}

TEST_F(RetrieveListMethodTest, ChildLinesPassTheObjectsJoinValuesInClassOrder) {
    AddField(*item, "ItemID", "Long");
    AddField(*item, "Code", "String");
    auto note = AddClass("Note", "Notes", "Item");
    AddRelationship(*note, "Items", {{"Unknown", "Nothing"}});
    auto part = AddClass("Part", "Parts", "Item");
    AddRelationship(*part, "Items", {{"ItemNo", "ItemID"}, {"Unmapped", "ItemID"}, {"ItemCode", "Code"}});
    AddField(*part, "ItemCode", "String");
    AddField(*part, "ItemNo", "Long");
    AddClass("Screw", "Screws", "Part");
    // Note's relationship names the child column Unknown, which Note does not yet declare, so its
    // line gets no arguments. Part's Unmapped column is likewise undeclared and adds nothing. Part
    // ends with RetrieveChildren because it has its own child Screw, while Screw itself gets no
    // line under Item.
    EXPECT_EQ(LinesStarting("If RetrieveChildren"),
              (Lines{"If RetrieveChildren Then aItem.Notes.RetrieveRelated ",
                     "If RetrieveChildren Then aItem.Parts.RetrieveRelated aItem.ItemID,aItem.Code, "
                     "RetrieveChildren"}))
        << "one argument for each column the child's head declares";
    // Once Note declares Unknown, the parent column Nothing is needed; Item has no such property,
    // so Note's line is dropped and a warning is added instead.
    AddField(*note, "Unknown", "Long");
    EXPECT_EQ(LinesStarting("If RetrieveChildren").size(), 1u) << "no property for the parent's column";
    EXPECT_NE(
        generator.RunWarnings.find("The class Item has no property for the column Nothing that its child "
                                   "class Note is related by; the child rows are not retrieved with it."),
        std::string::npos);
}

TEST_F(RetrieveListMethodTest, ASelectOfMoreThan425CharactersIsSplitInTheCodeColourZero) {
    // A 420-character column pushes the SELECT past 425 characters, so the assignment ends with a
    // " _" continuation and the next line carries the where clause.
    AddField(*item, std::string(420, 'C'), "Long");
    const MOXOutputs outputs = Write();
    const Lines lines = Texts(outputs);
    const auto first = std::find_if(lines.begin(), lines.end(),
                                    [](const std::string& line) { return line.starts_with("    SQL = "); });
    ASSERT_NE(first, lines.end());
    EXPECT_TRUE(first->ends_with(" _")) << *first;
    // outputs.Item is 1-based, hence the +1 on the position found in the 0-based text list.
    EXPECT_EQ(outputs.Item(static_cast<long>(first - lines.begin()) + 1)->ForeColor, 0);
    EXPECT_TRUE(first[1].ends_with(" & SQLWhereClause")) << first[1];

    item->SetMOXProperties(nullptr);
    // "SELECT a." + field + " FROM Items a " is 425 characters with this field.
    AddField(*item, std::string(425 - 23, 'C'), "Long");
    const Lines single = RetrieveList();
    EXPECT_TRUE(std::any_of(single.begin(), single.end(), [](const std::string& line) {
        return line.starts_with("    SQL = \"SELECT") && line.ends_with("\" & SQLWhereClause");
    }));
}

TEST_F(RetrieveListMethodTest, TheDebugSwitchTimesTheReadAroundTheLoop) {
    context.Debug = true;
    const Lines lines = RetrieveList();
    // The read is timed once around the whole loop, and the print comes right before the
    // collection is returned.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "    StartTime = Timer"), 1);
    const auto end = std::find(lines.begin(), lines.end(), "    EndTime = Timer");
    ASSERT_NE(end, lines.end());
    EXPECT_EQ(end[1],
              "    Debug.Print \"Item - RetrieveList Execution Time: \" & Format(EndTime - StartTime, "
              "\"Fixed\")");
    EXPECT_EQ(end[2], "    Set RetrieveList = mCol");
}

} // namespace
