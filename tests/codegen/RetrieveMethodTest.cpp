/*
 * Checks the Retrieve writer, which emits a Visual Basic function that loads one Item row by its
 * key, copies key members, retrieves child collections and reports errors. The fixture maps Item
 * to the Items table. AddIdentityRetrieve sets up the common case of finding the row by identity
 * column ID. Retrieve writes into fresh outputs, and LineStarting and Where pick single lines from
 * the result. The tests set keys at index 0 (primary) and index 1 (identity), method arguments,
 * child classes and project switches. They check the WHERE condition, the header, the child lines
 * and the warnings written when no method can be built.
 */
#include "MethodTest.h"

#include <algorithm>

namespace {

using Lines = std::vector<std::string>;

class RetrieveMethodTest : public MethodTest {
protected:
    std::shared_ptr<JOVClass> item = AddClass("Item", "Items");

    RetrieveMethodTest() { item->TableName = "Items"; }

    Lines Retrieve() {
        MOXOutputs outputs = generator.NewOutputs();
        generator.WriteRetrieveMethod(outputs, *item, classes);
        return Texts(outputs);
    }
    // The line that starts with the text, leading blanks kept; empty when none does.
    std::string LineStarting(const std::string& start) { return MethodTest::LineStarting(Retrieve(), start); }
    // Returns the line that appends the WHERE condition to SQL, or an empty string when there is
    // none.
    std::string Where() { return LineStarting("    SQL = SQL & "); }
    // Retrieve finds the row by the identity column ID through its argument ID.
    std::shared_ptr<MOXMethod> AddIdentityRetrieve() {
        item->RetrieveByIdentityCol = true;
        // Index 1 holds the identity key; the condition cases below also set it with AddTypedKey
        // at index 1.
        AddTypedKey(*item, 1, {{"ID", "Long"}});
        return AddBuiltInMethod(*item, "Retrieve", {{"ID", "Long", "ID", 1}});
    }
};

// One table-driven case: whether RetrieveByIdentityCol is set, the primary key at index 0, the
// identity key at index 1, the method's arguments (variable, type, key column, position) and the
// expected text after WHERE.
struct ConditionCase {
    std::string Name;
    bool ByIdentity;
    std::vector<MethodTest::KeyColumn> PrimaryKey;
    std::vector<MethodTest::KeyColumn> IdentityKey;
    std::vector<MethodTest::Argument> Arguments;
    std::string Condition;
};

TEST_F(RetrieveMethodTest, KeyConditionFromTheArgumentsThatStandForKeyColumns) {
    // A string or date key is quoted, and Replace doubles each apostrophe in the variable.
    const std::string code = "'\" & Replace(Code, \"'\", \"''\") & \"'\"";
    // Several rules are covered. The type match is case-sensitive, so "string" is appended bare.
    // Conditions follow argument position, not list order. An argument whose column is not a key,
    // or whose position (4) is beyond the key, adds nothing. Without RetrieveByIdentityCol, only
    // the primary key is used.
    const std::vector<ConditionCase> cases{
        {"numeric primary key ends with the variable",
         false,
         {{"ID", "Long"}},
         {},
         {{"ID", "Long", "ID", 1}},
         "a.ID = \" & ID"},
        {"String key", false, {{"Code", "String"}}, {}, {{"Code", "String", "Code", 1}}, "a.Code = " + code},
        {"Date key", false, {{"Code", "Date"}}, {}, {{"Code", "Date", "Code", 1}}, "a.Code = " + code},
        {"type compared exactly",
         false,
         {{"Code", "string"}},
         {},
         {{"Code", "String", "Code", 1}},
         "a.Code = \" & Code"},
        {"identity key ends with the variable",
         true,
         {{"ID", "Long"}},
         {{"ID", "Long"}},
         {{"ID", "Long", "ID", 1}},
         "a.ID = \" & ID"},
        {"brackets",
         false,
         {{"Item No", "Long"}, {"2nd", "String"}},
         {},
         {{"No", "Long", "Item No", 1}, {"Second", "String", "2nd", 2}},
         "a.[Item No] = \" & No & \" AND a.[2nd] = '\" & Replace(Second, \"'\", \"''\") & \"'\""},
        {"index order, a quoted segment last",
         false,
         {{"Code", "String"}, {"ID", "Long"}},
         {},
         {{"Code", "String", "Code", 2}, {"ID", "Long", "ID", 1}},
         "a.ID = \" & ID & \" AND a.Code = " + code},
        {"unmatched and out-of-range arguments add nothing",
         false,
         {{"ID", "Long"}},
         {},
         {{"Other", "Long", "Other", 1}, {"ID", "Long", "ID", 2}, {"Again", "Long", "ID", 4}},
         "a.ID = \" & ID"},
        {"the primary key alone without RetrieveByIdentityCol",
         false,
         {{"Code", "String"}},
         {{"ID", "Long"}},
         {{"ID", "Long", "ID", 1}, {"Code", "String", "Code", 2}},
         "a.Code = " + code},
    };
    for (const ConditionCase& c : cases) {
        // A new class is built directly rather than through AddClass, so no earlier case's keys or
        // methods reach the next one.
        item = std::make_shared<JOVClass>(context);
        item->ClassName = "Item";
        item->RetrieveByIdentityCol = c.ByIdentity;
        AddTypedKey(*item, 0, c.PrimaryKey);
        AddTypedKey(*item, 1, c.IdentityKey);
        AddBuiltInMethod(*item, "Retrieve", c.Arguments, "Boolean");
        EXPECT_EQ(Where(), "    SQL = SQL & \" WHERE " + c.Condition) << c.Name;
    }
}

TEST_F(RetrieveMethodTest, ArgumentsThatNameNoKeyColumnLeaveItUnwrittenEvenWithAnIdentityProperty) {
    // The row cannot be found by a variable the procedure does not declare.
    AddBuiltInMethod(*item, "Retrieve", {{"Ignored", "Long", "Unknown", 1}}, "Boolean");
    AddField(*item, "Number", "Long")->FieldIsIdentityCol = true;
    EXPECT_EQ(Retrieve(),
              Lines{"' The Retrieve Method of the class Item has not been written: no key column or "
                    "identity column identifies its row."});
}

TEST_F(RetrieveMethodTest, WithoutAnyKeyOnlyTheWarningIsWritten) {
    AddBuiltInMethod(*item, "Retrieve", {{"ID", "Long", "ID", 1}}, "Boolean");
    AddField(*item, "ID", "Long");
    // A preset warning shows that new warnings are appended after a CRLF rather than replacing
    // what was there.
    generator.RunWarnings = "Earlier.";
    const std::string sentence = "The Retrieve Method of the class Item has not been written: no key column "
                                 "or identity column identifies "
                                 "its row.";
    EXPECT_EQ(Retrieve(), Lines{"' " + sentence}) << "a comment: the module still compiles";
    EXPECT_EQ(generator.RunWarnings, "Earlier.\r\n" + sentence);
    // The property's FieldReference stays empty because writing stopped before any SELECT was
    // built.
    EXPECT_EQ(item->MOXProperties()->Item("ID")->FieldReference, "") << "no SELECT was built";
}

TEST_F(RetrieveMethodTest, HeaderCopiesScopeAndTypeAndAddsRetrieveChildrenForAParent) {
    AddField(*item, "ID", "Long")->FieldIsIdentityCol = true;
    auto method = AddIdentityRetrieve();
    // An empty return type falls back to Boolean, the type the generated body returns.
    method->ReturnDataType = "";
    EXPECT_EQ(Retrieve().front(), "Public Function Retrieve(ByVal ID as Long) as Boolean")
        << "the type its body returns";
    method->Scope = "Friend";
    method->ReturnDataType = "Variant";
    AddClass("Part", "Parts", "Item");
    // A child class adds RetrieveChildren, which defaults to True here, unlike RetrieveList where
    // it defaults to False.
    EXPECT_EQ(Retrieve().front(), "Friend Function Retrieve(ByVal ID as Long, Optional ByVal "
                                  "RetrieveChildren as Boolean = True) as Variant");
    // A further optional ByRef argument with a default is written before RetrieveChildren, which
    // always stays last.
    method->Arguments()->Add("Tag", 2, false, "Tag", "Long", true, "\"7\"", false, "Tag");
    EXPECT_EQ(Retrieve().front(),
              "Friend Function Retrieve(ByVal ID as Long, Optional ByRef Tag as Long=\"7\", "
              "Optional ByVal RetrieveChildren as Boolean = True) as Variant");
}

TEST_F(RetrieveMethodTest, ComponentServicesReadsOnlyUnderTheReadTest) {
    AddField(*item, "ID", "Long")->FieldIsIdentityCol = true;
    AddIdentityRetrieve();
    const std::string direct = "    adoRS.Open SQL, adoCon, adOpenForwardOnly, adLockReadOnly";
    EXPECT_EQ(LineStarting("    adoRS.Open"), direct);
    project.MTSEnabled = true;
    // Under MTSEnabled the direct open is replaced by a read that declares ErrorNumber and raises
    // a named error.
    EXPECT_EQ(LineStarting("    adoRS.Open"), "");
    EXPECT_EQ(LineStarting("    Dim Error"), "    Dim ErrorNumber as Long");
    EXPECT_EQ(LineStarting("        Err.Raise"),
              "        Err.Raise ErrorNumber, \"Component Services Retrieve Error\", ErrorDescription");
    project.MTSDontRetrieve = true;
    // MTSDontRetrieve restores the direct read and removes the error variables.
    EXPECT_EQ(LineStarting("    adoRS.Open"), direct);
    EXPECT_EQ(LineStarting("    Dim Error"), "");
}

TEST_F(RetrieveMethodTest, ChildCollectionsLoadByTheParentsJoinColumnsNotByTheirLookups) {
    AddField(*item, "ID", "Long")->FieldIsIdentityCol = true;
    AddField(*item, "Code", "String");
    AddField(*item, "Code2", "String")->FieldName = "Code";
    AddIdentityRetrieve();
    auto part = AddClass("Part", "Parts", "Item");
    AddRelationship(*part, "Items", {{"ItemID", "ID"}, {"ItemCode", "Code"}});
    AddField(*part, "ItemID", "Long");
    AddField(*part, "ItemCode", "String");
    AddRelationship(*part, "Products", {{"ProductID", "ProductID"}});
    AddField(*part, "ProductID", "Long");
    auto note = AddClass("Note", "Notes", "Item");
    AddRelationship(*note, "Elsewhere", {{"X", "Missing"}});
    AddClass("Remark", "Remarks", "Item");
    AddClass("Detail", "Details", "Remark");

    // Parts passes the members for ID and Code through their mlng and mstr prefixes, and its
    // Products relationship adds nothing. Notes relates only to Elsewhere, so it passes no
    // arguments. Remarks passes RetrieveChildren because it has its own child Detail.
    const Lines lines = Retrieve();
    // The child lines are the three lines right before "Retrieve = True".
    const auto first = std::find(lines.begin(), lines.end(), "    Retrieve = True") - 3;
    EXPECT_EQ(Lines(first, first + 3),
              (Lines{"    If RetrieveChildren Then mcolParts.RetrieveRelated mlngID,mstrCode",
                     "    If RetrieveChildren Then mcolNotes.RetrieveRelated ",
                     "    If RetrieveChildren Then mcolRemarks.RetrieveRelated "
                     "RetrieveChildren"}));
}

TEST_F(RetrieveMethodTest, KeyCopiesSetObjectAndVariantMembers) {
    item->RetrieveByPrimaryKey = true;
    AddField(*item, "ID", "Long");
    AddField(*item, "Tag", "Variant");
    AddField(*item, "Owner", "Customer");
    AddTypedKey(*item, 0, {{"ID", "Long"}, {"Tag", "Long"}, {"Owner", "Long"}});
    AddBuiltInMethod(*item, "Retrieve", {{"ID", "Long", "ID", 1}});
    const Lines lines = Retrieve();
    // The copies end just before Else. A Variant member takes the mvnt prefix, and an object type
    // such as Customer is copied with SET from an mvar member.
    const auto copies = std::find(lines.begin(), lines.end(), "    Else") - 3;
    EXPECT_EQ(Lines(copies, copies + 3),
              (Lines{"        pushID=mlngID", "        pushTag=mvntTag", "        SET pushOwner=mvarOwner"}));
}

TEST_F(RetrieveMethodTest, AnEmptySelectFromTheJoinLimitIsAssignedAndTheMethodWritten) {
    AddField(*item, "ID", "Long")->FieldIsIdentityCol = true;
    // Fifteen lookup joins exceed the join limit, which shows a message box and leaves the SQL
    // assigned an empty string, while the function is still written to its end.
    for (int join = 1; join <= 15; ++join) {
        auto property = AddField(*item, "Ref" + std::to_string(join), "Long");
        property->LookupTable = "T" + std::to_string(join);
        property->LookupJoinField = "ID";
        property->MOXLookupFields()->Add("Name", "String", "Name" + std::to_string(join));
    }
    AddIdentityRetrieve();
    const Lines lines = Retrieve();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "    SQL = \"\""), lines.end());
    EXPECT_EQ(lines.back(), "End Function");
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Title, "Join Limit Exceeded");
}

TEST_F(RetrieveMethodTest, ASelectTooLongToSplitIsNamedWithTheClassAndTheMethod) {
    AddField(*item, "ID", "Long")->FieldIsIdentityCol = true;
    // Two hundred long column names make the SELECT too long to split, so no opening SQL
    // assignment is written. The WHERE line and End Function are still written, and the warning
    // names the class and method.
    for (int column = 1; column <= 200; ++column) {
        AddField(*item, "AVeryLongColumnNameNumber" + std::to_string(1000 + column), "Long");
    }
    AddIdentityRetrieve();
    const Lines lines = Retrieve();
    EXPECT_EQ(LineStarting("    SQL = \""), "");
    EXPECT_EQ(Where(), "    SQL = SQL & \" WHERE a.ID = \" & ID");
    EXPECT_EQ(generator.RunWarnings.rfind("The Retrieve Method of the class Item has a line of ", 0), 0u)
        << generator.RunWarnings;
    EXPECT_EQ(lines.back(), "End Function");
}

} // namespace
