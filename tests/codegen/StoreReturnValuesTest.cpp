/*
 * Tests two parts of the class generator: the StoreReturnValues procedure, which reads returned
 * field values from the Directives XML into a class's members and passes them on to its children,
 * and the AddAttribute and AddElement helpers. The StoreReturnValuesTest fixture builds a
 * Component Services project with a top-level Basket and its child Item. Each test adds fields,
 * properties, keys, relationships or child classes, then has the generator write a single method
 * or all of a class's methods and compares the resulting text lines. Whether StoreReturnValues is
 * written, and where, depends on Item's built-in methods and on MTSEnabled, so the placement test
 * clears Item's collections before each case.
 */
#include "MethodTest.h"
#include "SectionFixture.h"

#include <algorithm>

namespace {

using Lines = std::vector<std::string>;

// Counts exact whole-line matches, so a check for 1 proves a line was written once and a check for
// 0 proves it is absent.
std::size_t Count(const Lines& lines, const std::string& text) {
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), text));
}

// Gives the index of the first exact match, or lines.size() when the line is missing, so an absent
// line compares as later than every line that was found.
std::size_t LinePosition(const Lines& lines, const std::string& text) {
    return static_cast<std::size_t>(std::find(lines.begin(), lines.end(), text) - lines.begin());
}

// The procedure's first line, matched whole, so counting it counts the StoreReturnValues
// procedures in the output.
const std::string StoreHeader = "Friend Sub StoreReturnValues(ByVal ParentModificationKey As String, ByVal "
                                "ChildModificationKey As String)";

// A project in the Component Services form: a top-level Basket and its child
// class Item.
class StoreReturnValuesTest : public MethodTest {
protected:
    // MTSEnabled selects the Component Services form before any method is written. Basket gets
    // BasketID so that Item, created with Basket as its parent, has a parent column to refer to.
    StoreReturnValuesTest() {
        project.MTSEnabled = true;
        basket_ = AddClass("Basket", "Baskets");
        basket_->TableName = "Baskets";
        AddField(*basket_, "BasketID", "Long");
        item_ = AddClass("Item", "Items", "Basket");
        item_->TableName = "Items";
    }

    // Writes only this one procedure into fresh outputs and passes the full class collection so
    // the generator can find the class's parent and children.
    Lines StoreReturnValues(const JOVClass& Class) {
        MOXOutputs lines = generator.NewOutputs();
        generator.WriteStoreReturnValuesMethod(lines, Class, classes);
        return Texts(lines);
    }

    // Item with the given built-in methods, and Clear, which Retrieve needs.
    void GiveItem(const std::vector<std::string>& methods) {
        // Key index 0 on ItemID gives Item a primary key, and Retrieve takes one Long argument at
        // index 1 mapped to that column. Every other method gets no arguments.
        AddField(*item_, "ItemID", "Long");
        AddTypedKey(*item_, 0, {{"ItemID", "Long"}});
        AddBuiltInMethod(*item_, "Clear");
        for (const std::string& method : methods) {
            AddBuiltInMethod(*item_, method,
                             method == "Retrieve" ? std::vector<Argument>{{"ItemID", "Long", "ItemID", 1}}
                                                  : std::vector<Argument>{});
        }
    }

    std::shared_ptr<JOVClass> basket_;
    std::shared_ptr<JOVClass> item_;
};

// With no identity property, relationship or child, the Select Case has no branches, and neither a
// push line nor a removal loop follows the reading block.
TEST_F(StoreReturnValuesTest, AChildWithoutIdentityRelationshipsOrChildrenReadsNothing) {
    EXPECT_EQ(StoreReturnValues(*item_),
              (Lines{StoreHeader,
                     "    Set RetModification = Directives.getElementsByTagName(ParentModificationKey & "
                     "ChildModificationKey)",
                     "    If RetModification.Length > 0 Then",
                     "        If RetModification(0).ChildNodes.length > 0 Then",
                     "            Set RetFields = RetModification(0).childNodes(0).childNodes 'Fields",
                     "            For Each RetField In RetFields",
                     "                Select Case RetField.baseName", "                End Select",
                     "            Next", "        End If", "    End If", "", "End Sub"}));
}

// Second is also marked as an identity column, yet the tail has only one identity Case, for
// ItemID. After it comes one Case per relationship column, in order, BasketID then ItemID, even
// though ItemID repeats the identity Case. Because RetrieveByPrimaryKey is set, the key member is
// pushed after the loop.
TEST_F(StoreReturnValuesTest, CopiesTheIdentityAndEachRelationshipColumnOnce) {
    item_->RetrieveByPrimaryKey = true;
    AddProperty(*item_, "ItemID", "Long", [](MOXProperty& p) {
        p.FieldName = "ItemID";
        p.FieldIsIdentityCol = true;
    });
    AddProperty(*item_, "Second", "Long", [](MOXProperty& p) {
        p.FieldName = "Second";
        p.FieldIsIdentityCol = true;
    });
    AddField(*item_, "BasketID", "Long");
    AddProperty(*item_, "AlsoBasket", "Long", [](MOXProperty& p) { p.FieldName = "BasketID"; });
    AddTypedKey(*item_, 0, {{"ItemID", "Long"}});
    AddRelationship(*item_, "Baskets", {{"BasketID", "BasketID"}, {"ItemID", "BasketID"}});

    const Lines lines = StoreReturnValues(*item_);
    const Lines expected{"                Select Case RetField.baseName",
                         "                Case \"ItemID\"",
                         "                    mlngItemID = RetField.Attributes(0).nodeValue",
                         "                Case \"BasketID\"",
                         "                    mlngBasketID = RetField.Attributes(0).nodeValue",
                         "                Case \"ItemID\"",
                         "                    mlngItemID = RetField.Attributes(0).nodeValue",
                         "                End Select",
                         "            Next",
                         "        End If",
                         "    End If",
                         "",
                         "    pushItemID=mlngItemID",
                         "",
                         "End Sub"};
    // Only the tail is compared, because the header and reading block were already checked exactly
    // in the first test.
    EXPECT_EQ(Lines(lines.end() - static_cast<long>(expected.size()), lines.end()), expected);
}

TEST_F(StoreReturnValuesTest, PassesOnBeforeItDropsTheDeletedChildren) {
    // Item's children: Part and Tag with a Deleted property, Label without.
    for (const std::string name : {"Part", "Label", "Tag"}) {
        auto child = AddClass(name, name + "s", "Item");
        if (name != "Label") {
            AddCatalogueProperty(*child, "Deleted");
        }
    }
    const Lines lines = StoreReturnValues(*item_);
    EXPECT_EQ(Lines(lines.begin() + 1, lines.begin() + 6),
              (Lines{"    Dim Count as Long", "    Dim qPart as Part", "    Dim qLabel as Label",
                     "    Dim qTag as Tag", "    Dim KeyCounter as Long"}));
    EXPECT_EQ(Count(lines, "        qLabel.StoreReturnValues ChildModificationKey, \"Label\" & KeyCounter"),
              1u);
    // Tag's pass-on call comes before the first removal loop, so every child gets its values
    // before any deleted child is removed. Each removal then jumps back to restart its loop from
    // 1.
    EXPECT_LT(
        LinePosition(lines, "        qTag.StoreReturnValues ChildModificationKey, \"Tag\" & KeyCounter"),
        LinePosition(lines, "BeginAgain1:"));
    EXPECT_EQ(Lines(lines.end() - 15, lines.end()),
              (Lines{"BeginAgain1:", "    For Count = 1 to mcolParts.Count",
                     "        If mcolParts(Count).Deleted = True Then", "            mcolParts.Remove Count",
                     "            Goto BeginAgain1", "        End If", "    Next",
                     "BeginAgain2:", "    For Count = 1 to mcolTags.Count",
                     "        If mcolTags(Count).Deleted = True Then", "            mcolTags.Remove Count",
                     "            Goto BeginAgain2", "        End If", "    Next", "End Sub"}));
}

TEST_F(StoreReturnValuesTest, IsWrittenOnceForAChildThatItsParentCallsInTheComponentServicesForm) {
    // After names the method whose End Function the procedure should follow directly. An empty
    // After means no procedure at all, which holds when MTSEnabled is false or when Retrieve is
    // the only method.
    struct Case {
        std::vector<std::string> Methods;
        bool MTSEnabled;
        std::string After; // the method whose procedure it follows, or none
    };
    for (const Case& c : {Case{{"Add"}, true, "Add"}, Case{{"Retrieve", "Add", "Update"}, true, "Add"},
                          Case{{"Retrieve", "Update"}, true, "Update"},
                          Case{{"Retrieve", "Add", "Update"}, false, ""}, Case{{"Retrieve"}, true, ""}}) {
        // Resets Item to only what GiveItem adds, so the methods and keys of one case do not carry
        // into the next.
        item_->SetMOXMethods(nullptr);
        item_->SetMOXMembers(nullptr);
        item_->SetMOXProperties(nullptr);
        item_->SetMOXKeys(nullptr);
        GiveItem(c.Methods);
        project.MTSEnabled = c.MTSEnabled;
        const MOXOutputs section = generator.WriteClassMethods(*item_, classes);
        const Lines lines = Texts(section);
        const std::size_t header = LinePosition(lines, StoreHeader);
        EXPECT_EQ(Count(lines, StoreHeader), c.After.empty() ? 0u : 1u) << c.After;
        // The search for End Function starts at that method's error label, so the first match is
        // the end of that method's own procedure. The header must sit on the very next line.
        if (!c.After.empty()) {
            // Directly after the "End Function" of its method.
            const std::size_t end = static_cast<std::size_t>(
                std::find(lines.begin() +
                              static_cast<long>(LinePosition(lines, "    On Error Goto err" + c.After)),
                          lines.end(), "End Function") -
                lines.begin());
            EXPECT_EQ(header, end + 1) << c.After;
        }
    }
    // A top-level class reads its values in its own Add.
    AddBuiltInMethod(*basket_, "Add", {}, "Boolean");
    EXPECT_EQ(Count(Texts(generator.WriteClassMethods(*basket_, classes)), StoreHeader), 0u);
}

class XmlAssistTest : public MethodTest {
protected:
    // Writes AddAttribute and then AddElement into one output, the order the rendered text below
    // expects.
    MOXOutputs Methods(const JOVClass& Class) {
        MOXOutputs lines = generator.NewOutputs();
        generator.WriteAddAttributeMethod(lines, Class, classes);
        generator.WriteAddElementMethod(lines, Class, classes);
        return lines;
    }
};

TEST_F(XmlAssistTest, NamesTheDocumentMemberByThePrefixAndIsTheSameForEveryClass) {
    auto assist = AddClass("xmlAssist", "xmlAssists");
    auto other = AddClass("Order", "Orders");
    other->TableName = "Orders";
    AddField(*other, "OrderID", "Long");
    // Both "" and "var" give mvarDocument, while "obj" gives mobjDocument. The output for
    // xmlAssist equals the output for Order, so the class passed in changes nothing.
    for (const auto& [prefix, member] : {std::pair{"", "mvarDocument"}, std::pair{"var", "mvarDocument"},
                                         std::pair{"obj", "mobjDocument"}}) {
        project.PrefixOther = prefix;
        const MOXOutputs lines = Methods(*assist);
        EXPECT_EQ(RenderLines(lines), RenderLines(Methods(*other)));
        const Lines texts = Texts(lines);
        EXPECT_EQ(Count(texts, "    Set Att = " + std::string(member) + ".createAttribute(AttributeName)"),
                  1u);
        EXPECT_EQ(Count(texts, "    Set AddElement = " + std::string(member) + ".createElement(ElementName)"),
                  1u);
    }
}

TEST_F(XmlAssistTest, SendsNullAsItsTextAndClosesWithTheProcedureIcon) {
    const MOXOutputs lines = Methods(*AddClass("xmlAssist", "xmlAssists"));
    // Each rendered line has an icon column followed by the text. Only the header and closing
    // lines carry the H Sub or H Function icon, and a Null value is sent as the text ":Null:".
    EXPECT_EQ(RenderLines(lines),
              "H Sub        | Public Sub AddAttribute(ByVal AttributeName as String, ByVal AttributeValue as "
              "Variant, ByVal Element As IXMLDOMElement)\n"
              "             |     Dim Att As IXMLDOMAttribute\n"
              "             |\n"
              "             |     If IsNull(AttributeValue) Then\n"
              "             |         AttributeValue = \":Null:\"\n"
              "             |     End If\n"
              "             |     Set Att = mvarDocument.createAttribute(AttributeName)\n"
              "             |     Att.Value = AttributeValue\n"
              "             |     Element.Attributes.setNamedItem Att\n"
              "H Sub        | End Sub\n"
              "H Function   | Public Function AddElement(ByVal ElementName, ParentNode As IXMLDOMNode) As "
              "IXMLDOMElement\n"
              "             |     Set AddElement = mvarDocument.createElement(ElementName)\n"
              "             |     ParentNode.appendChild AddElement\n"
              "H Function   | End Function\n");
}

} // namespace
