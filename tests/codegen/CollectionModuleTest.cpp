/*
 * Tests for the three collection writers: declarations, properties and methods. Most run over the
 * OrderLine family from CollectionTest. Two compare a whole module, joined by CollectionModule,
 * with a stored fixture through ExpectSection. The rest switch flags or remove members, pick lines
 * by their start with LinesStartingWith, and check which lines appear or vanish.
 */
#include "CollectionTest.h"
#include "SectionFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(CollectionTest, ChildCollectionModuleInTheDirectForm) {
    const auto line = AddOrderLineFamily();
    ExpectSection(CollectionModule(*line), "codegen/order-lines-collection-direct.txt");
}

TEST_F(CollectionTest, TopLevelCollectionIsFilledByTheComponentOnly) {
    AddOrderLineFamily();
    const auto top = classes.Item("Order");
    // Order is turned into a top-level collection: no AddExisting, retrieval by identity, the
    // RecordAdded event and an identity key on OrderID.
    top->IncludeAddExisting = false;
    top->RetrieveByIdentityCol = true;
    AddEvent(*top, "RecordAdded", true);
    AddKey(*top, 1, {"OrderID"});
    ExpectSection(CollectionModule(*top), "codegen/orders-collection.txt");
}

TEST_F(CollectionTest, KeyLineOfTheCollection) {
    const auto line = AddOrderLineFamily();
    const auto keyLine = [&] {
        // An empty start matches every non-blank line, so index 9 is the tenth non-blank line of
        // the properties output, which is where the Key line falls.
        return LinesStartingWith(generator.WriteCollectionProperties(*line, classes), "")[9];
    };

    // The primary key is over the columns OrderID and "Line No". The Key line uses the property
    // names found through FieldName, so "Line No" becomes LineNo.
    EXPECT_EQ(keyLine(), "Key = \":\" & aOrderLine.OrderID & \":\" & aOrderLine.LineNo");

    line->RetrieveByPrimaryKey = false;
    line->RetrieveByIdentityCol = true;
    AddKey(*line, 1, {"Line No"});
    EXPECT_EQ(keyLine(), "Key = \":\" & aOrderLine.LineNo");

    // No property reads the renamed column LineID, so the Key line turns into a comment.
    line->MOXKeys()->Item("1")->MOXColumns()->Item("Line No")->ColumnName = "LineID";
    EXPECT_EQ(keyLine(), "'This collection is indexed using the identity column, not a key value");

    line->RetrieveByIdentityCol = false;
    // With neither retrieval flag set, the Key line is a Msgbox naming the table, here "Order
    // Lines".
    EXPECT_EQ(keyLine(), "Msgbox \"NO PRIMARY KEY HAS BEEN DEFINED FOR THE Order Lines TABLE IN VERIMOND.\"");
}

TEST_F(CollectionTest, WithoutLastNewKeyOrRecordAddedNeitherIsDeclaredNorUsed) {
    const auto line = AddOrderLineFamily();
    // Turning off LastNewKey and removing RecordAdded must shrink the declarations to mcol alone
    // and leave no LastNewKey or RaiseEvent anywhere in the module.
    line->CollectionAddNewKey = false;
    line->MOXEvents()->Remove("RecordAdded");
    const MOXOutputs module = CollectionModule(*line);

    EXPECT_THAT(Texts(generator.WriteCollectionDeclarations(*line, classes)),
                ElementsAre("Private mcol as Collection"));
    EXPECT_THAT(LinesStartingWith(module, "mstrLastNewKey"), IsEmpty());
    EXPECT_THAT(LinesStartingWith(module, "Public Property Get LastNewKey"), IsEmpty());
    EXPECT_THAT(LinesStartingWith(module, "RaiseEvent"), IsEmpty());
}

TEST_F(CollectionTest, AChildWithoutAddExistingHasPublicRemoveAndClearThenAdd) {
    const auto line = AddOrderLineFamily();
    line->IncludeAddExisting = false;
    const MOXOutputs methods = generator.WriteCollectionMethods(*line, classes);

    // Without AddExisting, Remove and Clear are public subs, and the only functions are Add and
    // RetrieveRelated, in that order.
    EXPECT_THAT(LinesStartingWith(methods, "Public Sub"),
                ElementsAre("Public Sub Remove(vntIndexKey As Variant)", "Public Sub Clear()"));
    EXPECT_THAT(LinesStartingWith(methods, "Public Function AddExisting"), IsEmpty());
    EXPECT_THAT(LinesStartingWith(methods, "Public Function"),
                ElementsAre(::testing::StartsWith("Public Function Add("),
                            ::testing::StartsWith("Public Function RetrieveRelated(")));
}

TEST_F(CollectionTest, AnAddWithoutWritablePropertiesTakesOnlyTheKey) {
    AddClass("Order", "Orders");
    auto line = AddClass("OrderLine", "OrderLines", "Order");
    AddProperty(*line, "OrderID", "Long", [](MOXProperty& p) { p.FieldName = "OrderID"; });
    AddProperty(*line, "Total", "Currency", [](MOXProperty& p) { p.ReadOnly = true; });
    AddProperty(*line, "Hidden", "String", [](MOXProperty& p) { p.AddToClass = false; });
    AddBuiltInProperty(*line, "Modified", "Boolean");
    // OrderID is joined by FK_Order, Total is read-only, Hidden is off the class and Modified is
    // built in. None of them becomes an Add argument, so Add takes only sKey and assigns nothing
    // to objNewMember.
    AddRelationship(*line, "FK_Order", "", {{"OrderID", "OrderID"}});
    const MOXOutputs methods = generator.WriteCollectionMethods(*line, classes);

    EXPECT_THAT(LinesStartingWith(methods, "Public Function Add("),
                ElementsAre("Public Function Add(Optional sKey as String) as OrderLine"));
    EXPECT_THAT(LinesStartingWith(methods, "objNewMember."), IsEmpty());
}

TEST_F(CollectionTest, AnUntypedPropertyIsAVariantArgumentOfAdd) {
    AddClass("Order", "Orders");
    auto line = AddClass("OrderLine", "OrderLines", "Order");
    AddProperty(*line, "Notes", "");
    EXPECT_THAT(LinesStartingWith(generator.WriteCollectionMethods(*line, classes), "Public Function Add("),
                ElementsAre("Public Function Add(Notes as Variant, Optional sKey as String) as OrderLine"));
}

TEST_F(CollectionTest, AnAddHeadOfMoreThanAThousandCharactersIsSplit) {
    AddClass("Order", "Orders");
    auto line = AddClass("OrderLine", "OrderLines", "Order");
    // The head without arguments is 57 characters; "Pnnn as String, " adds 16.
    for (int i = 0; i < 58; ++i) {
        AddProperty(*line, "P" + std::to_string(100 + i), "String");
    }
    AddProperty(*line, "ABC", "String");
    // The head line is kept, and also any line ending with the Optional sKey tail, so both halves
    // of a split head are caught.
    const auto heads = [&] {
        const MOXOutputs methods = generator.WriteCollectionMethods(*line, classes);
        std::vector<MOXOutput> found;
        for (const MOXOutput* output : methods) {
            if (output->LineText.find("Public Function Add(") != std::string::npos ||
                output->LineText.find("Optional sKey as String) as OrderLine") != std::string::npos) {
                found.push_back(*output);
            }
        }
        return found;
    };

    // 57 + 58 * 16 + 15 = 1000 characters: one head line.
    auto found = heads();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].LineText.size(), 1000u);
    EXPECT_EQ(found[0].Icon, "Function");

    // "Q as Long, " adds 11 characters and takes the head past 1000, so it is split in two.
    AddProperty(*line, "Q", "Long");
    found = heads();
    ASSERT_EQ(found.size(), 2u);
    // The first half is indented four spaces and formatted as a header with the Function icon. The
    // continuation is a plain line.
    EXPECT_EQ(found[0].LineText.substr(0, 24), "    Public Function Add(");
    EXPECT_TRUE(found[0].Bold);
    EXPECT_EQ(found[0].ForeColor, context.Colours.PreviewPaneHeaderTextColor);
    EXPECT_EQ(found[0].Icon, "Function");
    EXPECT_FALSE(found[1].Bold);
}

} // namespace
