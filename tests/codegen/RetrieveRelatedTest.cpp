/*
 * Checks the generated RetrieveRelated method, which reads a child class's rows by the columns of
 * its relationships to its parent. Each test builds a model with the CollectionTest helpers, sets
 * project or context switches, then asks the generator for a fresh output list and inspects its
 * lines, its run warnings or the message boxes the ui records. GetRelationshipArguments is also
 * called directly, since its result becomes the method's leading parameters. One test compares a
 * whole method with a golden fixture through ExpectSection; the rest pick out single lines by
 * their start.
 */
#include "CollectionTest.h"
#include "SectionFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Shortcuts over the inherited generator, classes, project and context; each call generates anew,
// so a call made after a model change sees only the latest state.
class RetrieveRelatedTest : public CollectionTest {
protected:
    // A list from NewOutputs per call keeps lines of an earlier call out; an empty list means the
    // generator wrote nothing for the class.
    MOXOutputs RetrieveRelated(const JOVClass& Class) {
        MOXOutputs lines = generator.NewOutputs();
        generator.GenerateRetrieveRelatedMethod(lines, Class, classes);
        return lines;
    }

    // Items are counted from 1, so item 1 is the function's declaration line, which the head tests
    // compare whole.
    std::string Head(const JOVClass& Class) { return RetrieveRelated(Class).Item(1)->LineText; }
};

TEST_F(RetrieveRelatedTest, ComponentServicesFormWithTimingLines) {
    const auto line = AddOrderLineFamily();
    project.MTSEnabled = true;
    context.Debug = true;
    // Checks every line's text and its kind (bold, colour, icon) against the golden file.
    ExpectSection(RetrieveRelated(*line), "codegen/order-lines-retrieve-related-services.txt");
}

TEST_F(RetrieveRelatedTest, TheFormFollowsMTSEnabledAndMTSDontRetrieve) {
    const auto line = AddOrderLineFamily();
    // Regenerates on each call, so each expectation below sees the switch changed just before it.
    const auto reads = [&] {
        return LinesStartingWith(RetrieveRelated(*line), "Set adoRS = ComponentServices").size();
    };

    // The default project uses the direct form, which has no read through ComponentServices.
    EXPECT_EQ(reads(), 0u);
    project.MTSEnabled = true;
    EXPECT_EQ(reads(), 1u);
    // MTSDontRetrieve turns that read off again even with MTSEnabled still set; the method then
    // opens adoRS itself, forward-only and read-only, with no Dim Error line.
    project.MTSDontRetrieve = true;
    EXPECT_EQ(reads(), 0u);
    EXPECT_THAT(LinesStartingWith(RetrieveRelated(*line), "Dim Error"), IsEmpty());
    EXPECT_THAT(LinesStartingWith(RetrieveRelated(*line), "adoRS.Open"),
                ElementsAre("adoRS.Open SQL, adoCon, adOpenForwardOnly, adLockReadOnly"));
}

TEST_F(RetrieveRelatedTest, NothingForATopLevelClassOrAChildWithoutTable) {
    const auto line = AddOrderLineFamily();
    // Order is the family's top-level class and gets an empty list, as does a child whose
    // TableName is cleared, so Count() of zero means no method.
    EXPECT_EQ(RetrieveRelated(*classes.Item("Order")).Count(), 0);
    line->TableName.clear();
    EXPECT_EQ(RetrieveRelated(*line).Count(), 0);
}

TEST_F(RetrieveRelatedTest, RelationshipArgumentsComeFromTheFirstPropertyOfEachColumn) {
    const auto line = AddOrderLineFamily();
    // Each relationship column gives one ByVal argument, typed and named by the property whose
    // FieldName matches it.
    EXPECT_EQ(generator.GetRelationshipArguments(*line, classes),
              "ByVal OrderID as Long, ByVal StoreCode as String");
    // A second property on the OrderID field must not add a second argument: only the first
    // matching property counts.
    AddProperty(*line, "SecondOrderID", "Long", [](MOXProperty& p) { p.FieldName = "OrderID"; });
    EXPECT_EQ(generator.GetRelationshipArguments(*line, classes),
              "ByVal OrderID as Long, ByVal StoreCode as String");
    // NoteTag has no relationship columns yet, so it gets an empty string rather than a dangling
    // comma.
    EXPECT_EQ(generator.GetRelationshipArguments(*classes.Item("NoteTag"), classes), "");
}

TEST_F(RetrieveRelatedTest, ARelationshipToALookupTableIsNeitherArgumentNorCondition) {
    const auto line = AddOrderLineFamily();
    // FK_Product points at Products, not the parent table, so ProductID shows up neither as an
    // argument nor in the WHERE clause below.
    AddRelationship(*line, "FK_Product", "Products", {{"ProductID", "ProductID"}});
    const MOXOutputs lines = RetrieveRelated(*line);

    EXPECT_EQ(generator.GetRelationshipArguments(*line, classes),
              "ByVal OrderID as Long, ByVal StoreCode as String");
    EXPECT_THAT(LinesStartingWith(lines, "SQL = SQL & \" WHERE"),
                ElementsAre("SQL = SQL & \" WHERE a.OrderID=\" & OrderID & \" AND a.StoreCode= '\" & "
                            "Replace(StoreCode, \"'\", \"''\") & \"'\""));
}

TEST_F(RetrieveRelatedTest, TheRetrieveChildrenArgumentOnlyForAClassWithChildren) {
    const auto line = AddOrderLineFamily();
    // OrderLine has a child class, so RetrieveChildren sits between the key arguments and
    // SQLWhereClause.
    EXPECT_EQ(Head(*line),
              "Public Function RetrieveRelated(ByVal OrderID as Long, ByVal StoreCode as String, "
              "Optional ByVal RetrieveChildren as Boolean = True, Optional ByVal SQLWhereClause as "
              "String = \"\") as Boolean");
    // LineNote is itself a child with a child, so it gets both its own relationship arguments and
    // RetrieveChildren.
    EXPECT_EQ(
        Head(*classes.Item("LineNote")),
        "Public Function RetrieveRelated(ByVal NoteOrderID as Long, ByVal NoteLineNo as Integer, "
        "Optional ByVal RetrieveChildren as Boolean = True, Optional ByVal SQLWhereClause as String = \"\") "
        "as Boolean");
    AddProperty(*classes.Item("NoteTag"), "TagID", "Long", [](MOXProperty& p) { p.FieldName = "TagID"; });
    AddRelationship(*classes.Item("NoteTag"), "FK_Note", "LineNotes", {{"TagID", "NoteID"}});
    // NoteTag, with nothing under it, gets its TagID argument but no RetrieveChildren parameter.
    EXPECT_EQ(Head(*classes.Item("NoteTag")), "Public Function RetrieveRelated(ByVal TagID as Long, Optional "
                                              "ByVal SQLWhereClause as String = \"\") "
                                              "as Boolean");
}

TEST_F(RetrieveRelatedTest, ValuesAreComparedInTheirOwnFormAndTextHasItsQuotesDoubled) {
    const auto line = AddOrderLineFamily();
    const auto condition = [&] {
        return LinesStartingWith(RetrieveRelated(*line), "SQL = SQL & \" WHERE")[0];
    };

    // The Long OrderID is concatenated bare; the String StoreCode is wrapped in quotes and its
    // apostrophes doubled by Replace, so a value such as O'Hare stays one literal.
    EXPECT_EQ(condition(), "SQL = SQL & \" WHERE a.OrderID=\" & OrderID & \" AND a.StoreCode= '\" & "
                           "Replace(StoreCode, \"'\", \"''\") & \"'\"");

    line->MOXRelationships()->Remove("FK_Store");
    // Removing FK_Store removes both its condition and the AND before it.
    EXPECT_EQ(condition(), "SQL = SQL & \" WHERE a.OrderID=\" & OrderID");

    line->MOXRelationships()->Item("FK_Order")->Columns()->Item("OrderID")->ColumnName = "Line No";
    // A column name holding a space is bracketed as a.[Line No], and the compared value is now
    // LineNo.
    EXPECT_EQ(condition(), "SQL = SQL & \" WHERE a.[Line No]=\" & LineNo");

    line->MOXProperties()->Item("LineNo")->DataType = "Date";
    // A Date property is compared in the quoted form, Replace included, like text.
    EXPECT_EQ(condition(), "SQL = SQL & \" WHERE a.[Line No]= '\" & Replace(LineNo, \"'\", \"''\") & \"'\"");
}

TEST_F(RetrieveRelatedTest, OnlyALeadingWhereOfTheCallersClauseIsReplaced) {
    const auto line = AddOrderLineFamily();
    const MOXOutputs lines = RetrieveRelated(*line);
    // A clause starting with WHERE loses its first five characters and leading blanks, then gets
    // AND: for "WHERE x=1", Mid$ from 6 gives " x=1", LTrim$ gives "x=1", and the result is "AND
    // x=1". Any other clause simply gets AND in front.
    EXPECT_THAT(LinesStartingWith(lines, "SQLWhereClause = "),
                ElementsAre("SQLWhereClause = \"AND \" & LTrim$(Mid$(SQLWhereClause, 6))",
                            "SQLWhereClause = \"AND \" & SQLWhereClause"));
    // No Replace is used, so a WHERE later inside the caller's clause is left as written.
    EXPECT_THAT(LinesStartingWith(lines, "SQLWhereClause = Replace"), IsEmpty());
    EXPECT_THAT(LinesStartingWith(lines, "SQLWhereClause = Replace(UCase"), IsEmpty());
}

TEST_F(RetrieveRelatedTest, AChildWhoseRelationshipsMapToNoPropertyReadsNoRows) {
    AddClass("Order", "Orders");
    auto loose = AddClass("Loose", "Looses", "Order");
    loose->TableName = "Loose";
    AddProperty(*loose, "LooseID", "Long", [](MOXProperty& p) { p.FieldName = "LooseID"; });
    AddKey(*loose, 0, {"LooseID"});
    loose->RetrieveByPrimaryKey = true;
    // Loose relates to Order on OrderID but has no OrderID property, so the relationship maps to
    // nothing.
    AddRelationship(*loose, "FK_Order", "", {{"OrderID", "OrderID"}});
    const MOXOutputs lines = RetrieveRelated(*loose);

    EXPECT_EQ(lines.Item(1)->LineText,
              "Public Function RetrieveRelated(Optional ByVal SQLWhereClause as String = \"\") as Boolean");
    // With no mapped column the condition is WHERE 1=0, which returns no rows, and the head keeps
    // only SQLWhereClause.
    EXPECT_THAT(LinesStartingWith(lines, "SQL = SQL & \" WHERE"), ElementsAre("SQL = SQL & \" WHERE 1=0\""));
    EXPECT_THAT(generator.RunWarnings, HasSubstr("The class Loose "));

    AddClass("Child", "Children", "Loose");
    // Adding a child class under Loose brings back RetrieveChildren, now the first parameter.
    EXPECT_THAT(Head(*loose), HasSubstr("RetrieveRelated(Optional ByVal RetrieveChildren as Boolean = True, "
                                        "Optional ByVal SQLWhereClause"));
}

TEST_F(RetrieveRelatedTest, AClassWhoseKeyMapsToNoPropertyAddsItsRowsWithoutAKey) {
    const auto line = AddOrderLineFamily();
    line->MOXKeys()->Clear();
    // With the keys cleared, each row is added to mcol without a key and the run warnings name the
    // class.
    EXPECT_THAT(LinesStartingWith(RetrieveRelated(*line), "mcol.Add"), ElementsAre("mcol.Add rOrderLine"));
    EXPECT_THAT(generator.RunWarnings, HasSubstr("The class OrderLine "));
}

TEST_F(RetrieveRelatedTest, TheIdentityKeyReadsTheColumnUnderItsAlias) {
    const auto line = AddOrderLineFamily();
    line->RetrieveByPrimaryKey = false;
    line->RetrieveByIdentityCol = true;
    AddKey(*line, 1, {"Description"});
    // With RetrieveByIdentityCol the key is key 1's Description column, read through the recordset
    // under its alias aDescription.
    EXPECT_THAT(LinesStartingWith(RetrieveRelated(*line), "mcol.Add"),
                ElementsAre("mcol.Add rOrderLine, \":\" & (!aDescription)"));

    line->MOXKeys()->Item("1")->MOXColumns()->Item("Description")->ColumnName = "Line No";
    // A column name holding a space is read through adoRS("Line No") instead of the bang form.
    EXPECT_THAT(LinesStartingWith(RetrieveRelated(*line), "mcol.Add"),
                ElementsAre("mcol.Add rOrderLine, \":\" & (adoRS(\"Line No\"))"));
    // A key that maps to a property leaves no run warning.
    EXPECT_TRUE(generator.RunWarnings.empty());
}

TEST_F(RetrieveRelatedTest, ASelectOfMoreThan425CharactersIsSplit) {
    AddClass("Order", "Orders");
    auto wide = AddClass("Wide", "Wides", "Order");
    AddProperty(*wide, "OrderID", "Long", [](MOXProperty& p) { p.FieldName = "OrderID"; });
    AddRelationship(*wide, "FK_Order", "", {{"OrderID", "OrderID"}});
    // "SELECT a.OrderID FROM T a " is 26 characters with a one-letter table.
    const auto selectLines = [&](std::size_t length) {
        // The SELECT text is 25 characters plus the table name, so length - 25 T's make it exactly
        // length characters: 425 gives 400 T's.
        wide->TableName = std::string(length - 25, 'T');
        const MOXOutputs lines = RetrieveRelated(*wide);
        std::vector<std::string> found;
        for (long i = 1; i <= lines.Count(); ++i) {
            const std::string& text = lines.Item(i)->LineText;
            // A continuation line need not contain SELECT, so the run of T's before the alias
            // finds it too.
            if (text.find("SELECT") != std::string::npos || text.find("TTTT a ") != std::string::npos) {
                found.push_back(text);
            }
        }
        return found;
    };

    const auto single = selectLines(425);
    ASSERT_EQ(single.size(), 1u);
    // 437 characters: four blanks of indent, "SQL = " (6), the 425-character text and its two
    // quotes.
    EXPECT_EQ(single[0].size(), 4u + 6 + 425 + 2);
    EXPECT_EQ(single[0].substr(0, 17), "    SQL = \"SELECT");

    // One character over the limit: the first line ends with a closing quote and & _, and the next
    // one opens a new quoted part after the indent.
    const auto split = selectLines(426);
    ASSERT_EQ(split.size(), 2u);
    EXPECT_EQ(split[0].substr(split[0].size() - 5), "\" & _");
    EXPECT_EQ(split[1].substr(0, 5), "    \"");
}

TEST_F(RetrieveRelatedTest, TheJoinLimitLeavesAnEmptySelect) {
    const auto line = AddOrderLineFamily();
    // Fifteen lookup properties, each joining its own table T1 to T15 on ID, push the SELECT past
    // what the generator will join.
    for (int i = 1; i <= 15; ++i) {
        AddProperty(*line, "L" + std::to_string(i), "Long", [&](MOXProperty& p) {
            p.FieldName = "L" + std::to_string(i);
            p.LookupTable = "T" + std::to_string(i);
            p.LookupJoinField = "ID";
            p.MOXLookupFields()->Add("F", "String", "F" + std::to_string(i), "F" + std::to_string(i));
        });
    }
    // The SQL string is then left empty, one message box is shown and the run warnings name the
    // class.
    EXPECT_THAT(LinesStartingWith(RetrieveRelated(*line), "SQL = \""), ElementsAre("SQL = \"\""));
    EXPECT_EQ(ui.Boxes.size(), 1u);
    EXPECT_THAT(generator.RunWarnings, HasSubstr("The class OrderLine "));
}

} // namespace
