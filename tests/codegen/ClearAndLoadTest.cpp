/*
 * Checks two writers on one class named Item. The Clear writer resets each member, child
 * collection and key copy, and the recordset loader assigns each member from its column. Clear()
 * and Load() each write into fresh outputs and return the text, so a test can change Item or the
 * project settings and call them again. Table-driven tests reuse one property and change its type
 * or field names between calls.
 */
#include "MethodTest.h"

namespace {

using Lines = std::vector<std::string>;

class ClearAndLoadTest : public MethodTest {
protected:
    // Created during fixture construction, so every test starts with a class Item in collection
    // Items.
    std::shared_ptr<JOVClass> item = AddClass("Item", "Items");

    Lines Clear() {
        MOXOutputs outputs = generator.NewOutputs();
        generator.WriteClearMethod(outputs, *item, classes);
        return Texts(outputs);
    }
    Lines Load() {
        MOXOutputs outputs = generator.NewOutputs();
        // The argument order is the reverse of WriteClearMethod's.
        generator.WriteLoadFromRecordset(*item, outputs);
        return Texts(outputs);
    }
};

TEST_F(ClearAndLoadTest, ClearGivesEveryMemberTheEmptyValueOfItsType) {
    // With PrefixOther set to var, DOMDocument, Customer and an empty type get the prefix mvar,
    // while Object keeps mobj.
    project.PrefixOther = "var";
    const std::vector<std::pair<std::string, Lines>> cases{
        {"String", {"    mstrValue = \"\""}},
        {"Date", {"    mdtmValue = \"12:00:00AM\""}},
        {"Boolean", {"    mblnValue = False"}},
        {"Double", {"    mdblValue = 0"}},
        {"Variant", {"    mvntValue = Null"}},
        {"DOMDocument", {"    Set mvarValue = Nothing", "    Set mvarValue = New DOMDocument"}},
        {"Customer", {"    Set mvarValue = Nothing", "    Set mvarValue = New Customer"}},
        // No object of the plain type Object can be created.
        {"Object", {"    Set mobjValue = Nothing"}},
        // Declared as a Variant.
        {"", {"    mvarValue = Null"}},
    };
    // One field is reused, and only its DataType changes from pass to pass.
    auto value = AddField(*item, "Value", "");
    for (const auto& [type, reset] : cases) {
        value->DataType = type;
        Lines expected{"Public Sub Clear()"};
        expected.insert(expected.end(), reset.begin(), reset.end());
        expected.push_back("End Sub");
        EXPECT_EQ(Clear(), expected) << type;
    }
}

TEST_F(ClearAndLoadTest, ClearResetsLookupsAfterTheirPropertyAndSkipsPropertiesOutsideTheClass) {
    auto state = AddField(*item, "State", "String");
    // Lookup fields are reset right after their property, in the order they were added, and
    // Hidden's lookup is skipped along with Hidden.
    state->MOXLookupFields()->Add("Name", "String", "StateName", "StateName");
    state->MOXLookupFields()->Add("Capital", "Object", "Capital", "Capital");
    AddField(*item, "Rank", "Integer");
    AddField(*item, "Hidden", "Long")->AddToClass = false;
    item->MOXProperties()->Item("Hidden")->MOXLookupFields()->Add("X", "Long", "HiddenX", "HiddenX");
    EXPECT_EQ(Clear(), (Lines{"Public Sub Clear()", "    mstrState = \"\"", "    mstrStateName = \"\"",
                              "    Set mobjCapital = Nothing", "    mintRank = 0", "End Sub"}));
    // With no members left in the class, Clear has only its header and End Sub.
    item->MOXProperties()->Remove("State");
    item->MOXProperties()->Remove("Rank");
    EXPECT_EQ(Clear(), (Lines{"Public Sub Clear()", "End Sub"}));
}

TEST_F(ClearAndLoadTest, ClearResetsKeyCopiesOfPrimaryKeysOnlyWithRetrieveByPrimaryKey) {
    AddField(*item, "ID", "Long");
    // Alias shares field ID but stays outside the class, so it gets no member reset and only a key
    // copy.
    AddProperty(*item, "Alias", "Variant", [](MOXProperty& p) {
        p.FieldName = "ID";
        p.AddToClass = false;
    });
    AddProperty(*item, "Owner", "Object", [](MOXProperty& p) { p.FieldName = "OwnerRef"; });
    // Key 0 holds three columns: ID yields two push lines (through ID and Alias), OwnerRef yields
    // one through Owner, and Unmapped, which has no property, yields none.
    AddTypedKey(*item, 0, {{"ID", "Long"}, {"Unmapped", "Long"}, {"OwnerRef", "Long"}});
    AddTypedKey(*item, 1, {{"ID", "Long"}});
    const Lines members{"Public Sub Clear()", "    mlngID = 0", "    Set mobjOwner = Nothing"};
    Lines expected = members;
    expected.push_back("End Sub");
    EXPECT_EQ(Clear(), expected);

    // Push lines come after the member resets and are written only with RetrieveByPrimaryKey set.
    item->RetrieveByPrimaryKey = true;
    expected = members;
    expected.insert(expected.end(),
                    {"    pushID=0", "    pushAlias=Null", "    SET pushOwner=Nothing", "End Sub"});
    EXPECT_EQ(Clear(), expected) << "a Variant takes no Set: Set with Null fails at run time";
}

TEST_F(ClearAndLoadTest, ClearReplacesChildCollectionsAndTracksChangesOnRequest) {
    AddField(*item, "Name", "String");
    // Fixed has no Let/Set but is still reset by Clear.
    AddProperty(*item, "Fixed", "Long", [](MOXProperty& p) { p.PropertyLetSet = false; });
    AddCatalogueProperty(*item, "Modified");
    AddClass("Part", "Parts", "Item");
    AddClass("Tag", "Tags", "Item");
    const Lines clear{
        "Public Sub Clear()",         "    mstrName = \"\"",         "    mlngFixed = 0",
        "    mblnModified = False",   "    Set mcolParts = Nothing", "    Set mcolParts = New Parts",
        "    Set mcolTags = Nothing", "    Set mcolTags = New Tags", "End Sub"};
    EXPECT_EQ(Clear(), clear);

    // Tracking adds ClearPropertyTracking after Clear, with one Dim and loop per child class, and
    // only Name gets a tracking flag reset.
    project.TrackPropertyChanges = true;
    Lines expected = clear;
    expected.insert(expected.end(),
                    {"Friend Sub ClearPropertyTracking(Optional ByVal IncludeChildren as Boolean = False)",
                     "    Dim qPart as Part", "    Dim qTag as Tag", "    mblnzName = False",
                     "    If IncludeChildren then", "        For Each qPart in mcolParts",
                     "            qPart.ClearPropertyTracking IncludeChildren", "        Next",
                     "        For Each qTag in mcolTags",
                     "            qTag.ClearPropertyTracking IncludeChildren", "        Next", "    End If",
                     "    mblnModified = False", "End Sub"});
    EXPECT_EQ(Clear(), expected);

    const Lines childTracking = [this] {
        MOXOutputs outputs = generator.NewOutputs();
        generator.WriteClearMethod(outputs, *classes.Item("Part"), classes);
        return Texts(outputs);
    }();
    // Part has neither members nor children, so its first two lines are an empty Clear and its
    // tracking method is empty too.
    EXPECT_EQ(Lines(childTracking.begin() + 2, childTracking.end()),
              (Lines{"Friend Sub ClearPropertyTracking(Optional ByVal IncludeChildren as Boolean = False)",
                     "End Sub"}));
}

// The inputs set on the property, the expected read expression, and the FieldReference the loader
// leaves behind.
struct SourceCase {
    std::string FieldName;
    std::string FieldReference;
    std::string FieldAlias;
    std::string Source;
    std::string ReferenceAfter;
};

TEST_F(ClearAndLoadTest, LoaderReadsEachColumnByItsNameInTheRecordset) {
    // A plain name reads with "!"; a blank, a dot or a leading digit reads through adoRS("...");
    // an alias wins over FieldReference, which wins over FieldName.
    const std::vector<SourceCase> cases{
        {"Name", "", "", "!Name", "Name"},
        {"Unit Price", "", "", "adoRS(\"Unit Price\")", "Unit Price"},
        {"a.b", "", "", "adoRS(\"a.b\")", "a.b"},
        {"2nd", "", "", "adoRS(\"2nd\")", "2nd"},
        {"Name", "", "aName", "!aName", "aName"},
        {"Name", "Earlier", "", "!Earlier", "Earlier"},
        {"Name", "Earlier", "a Name", "adoRS(\"a Name\")", "a Name"},
    };
    auto value = AddProperty(*item, "Value", "Long");
    for (const SourceCase& c : cases) {
        value->FieldName = c.FieldName;
        value->FieldReference = c.FieldReference;
        value->FieldAlias = c.FieldAlias;
        // For a Long, a null column becomes 0.
        EXPECT_EQ(Load(), Lines{"        mlngValue=IIF(IsNull(" + c.Source + "),0, " + c.Source + ")"})
            << c.FieldName << "/" << c.FieldAlias;
        EXPECT_EQ(value->FieldReference, c.ReferenceAfter);
    }
}

TEST_F(ClearAndLoadTest, LoaderFormByType) {
    // An empty type and Customer still get mvar with PrefixOther empty; Variant and an empty type
    // are read without an IsNull test.
    project.PrefixOther.clear();
    const std::vector<std::pair<std::string, std::string>> cases{
        {"String", "        mstrValue=IIF(IsNull(!F),\"\", !F)"},
        {"Date", "        mdtmValue=IIF(IsNull(!F),\"12:00:00AM\", !F)"},
        {"Boolean", "        mblnValue=IIF(IsNull(!F),False, !F)"},
        {"Variant", "        mvntValue=!F"},
        {"", "        mvarValue=!F"},
        {"Object", "        SET mobjValue=IIF(IsNull(!F), Nothing, !F)"},
        {"Customer", "        SET mvarValue=IIF(IsNull(!F), Nothing, !F)"},
    };
    auto value = AddProperty(*item, "Value", "", [](MOXProperty& p) { p.FieldName = "F"; });
    for (const auto& [type, line] : cases) {
        value->DataType = type;
        EXPECT_EQ(Load(), Lines{line}) << type;
    }
}

TEST_F(ClearAndLoadTest, LoaderWritesLookupFieldsAfterTheirPropertyWithoutTheBlank) {
    auto state = AddProperty(*item, "State", "String", [](MOXProperty& p) { p.FieldName = "StateCode"; });
    state->MOXLookupFields()->Add("Name", "String", "StateName", "StateName");
    state->MOXLookupFields()->Add("Rate", "Currency", "TaxRate", "TaxRate")->FieldAlias = "cRate";
    state->MOXLookupFields()->Add("Tax Zone", "Variant", "Zone", "Zone");
    state->MOXLookupFields()->Add("Map", "Picture", "Map", "Map");
    AddProperty(*item, "Rank", "Integer", [](MOXProperty& p) { p.FieldName = "Rank"; });
    // Lookup lines omit the blank after the comma and read by the lookup's first name (Name, Tax
    // Zone) or its alias cRate, so "Tax Zone" goes through adoRS.
    EXPECT_EQ(Load(), (Lines{
                          "        mstrState=IIF(IsNull(!StateCode),\"\", !StateCode)",
                          "        mstrStateName=IIF(IsNull(!Name),\"\",!Name)",
                          "        mcurTaxRate=IIF(IsNull(!cRate),0,!cRate)",
                          "        mvntZone=adoRS(\"Tax Zone\")",
                          "        SET mvarMap=IIF(IsNull(!Map), Nothing, !Map)",
                          "        mintRank=IIF(IsNull(!Rank),0, !Rank)",
                      }));
}

// A catalogue property, a property without a field and one outside the class yield no lines, and
// Outside's FieldReference stays empty.
TEST_F(ClearAndLoadTest, LoaderSkipsBuiltInsPropertiesWithoutFieldAndThoseOutsideTheClass) {
    AddCatalogueProperty(*item, "Modified");
    AddProperty(*item, "Computed", "Long");
    auto outside = AddField(*item, "Outside", "Long");
    outside->AddToClass = false;
    outside->MOXLookupFields()->Add("Name", "String", "OutsideName", "OutsideName");
    EXPECT_EQ(Load(), Lines{});
    EXPECT_EQ(outside->FieldReference, "");
}

} // namespace
