/*
 * Tests for the generator's Clone method writer, each run over an Order class and sometimes its
 * child classes. Clone runs WriteCloneMethod on a fresh output list and returns its texts. The
 * other helpers work on that text: Copies cuts out the property copies, AddChild hangs a keyed
 * child class under Order, and AddExistingLine picks the line that adds a child's clone to the
 * copy's collection. Order's table name is set in the constructor because the keyed AddExisting
 * form depends on it: clearing it drops the key.
 */
#include "MethodTest.h"

#include <algorithm>

namespace {

using Lines = std::vector<std::string>;

class CloneMethodTest : public MethodTest {
protected:
    std::shared_ptr<JOVClass> order = AddClass("Order", "Orders");

    // The member initializer of order runs before this body, so the table name is set on the class
    // already registered in classes.
    CloneMethodTest() { order->TableName = "Orders"; }

    Lines Clone(const JOVClass& Class) {
        MOXOutputs outputs = generator.NewOutputs();
        generator.WriteCloneMethod(outputs, Class, classes);
        return Texts(outputs);
    }
    // The copy lines between the declarations and the first loop or the end.
    Lines Copies() {
        const Lines lines = Clone(*order);
        Lines copies;
        // The frame always has a blank line after its Dim lines, as the first test shows, so the
        // copies start just past the first empty text. They end at the first For Each loop over a
        // child collection, or at the closing Set when Order has no children.
        for (auto line = std::find(lines.begin(), lines.end(), "") + 1;
             line < lines.end() && !line->starts_with("    For Each") && *line != "    Set Clone = c";
             ++line) {
            copies.push_back(*line);
        }
        return copies;
    }
    // A child class of Order over the key columns, its properties on them.
    std::shared_ptr<JOVClass> AddChild(const std::string& ClassName, std::int32_t KeyType,
                                       const std::vector<std::string>& columns) {
        // The child names Order as its parent, so Order's Clone writes a Dim pair and a For Each
        // loop over the collection named with the class name plus "s".
        auto child = AddClass(ClassName, ClassName + "s", "Order");
        for (const std::string& column : columns) {
            AddField(*child, column, "Long");
        }
        // KeyType is passed on unchanged. In these tests 0 goes with RetrieveByPrimaryKey and 1
        // with RetrieveByIdentityCol.
        AddKey(*child, KeyType, columns);
        return child;
    }
    std::string AddExistingLine(const std::string& ClassName) {
        // The eight-space indent matches only the AddExisting line inside the child's For Each
        // loop.
        return LineStarting(Clone(*order), "        c." + ClassName + "s.AddExisting");
    }
};

TEST_F(CloneMethodTest, AClassWithoutPropertiesOrChildrenGivesTheFrameAlone) {
    // With nothing to copy, the result is exactly five lines: header, Dim, blank, Set Clone and
    // End Function.
    EXPECT_EQ(Clone(*order), (Lines{"Public Function Clone() as Order", "    Dim c as New Order", "",
                                    "    Set Clone = c", "End Function"}));
}

TEST_F(CloneMethodTest, ObjectPropertiesAreSetAndTheirLookupFieldsLeftOut) {
    AddField(*order, "Notes", "Variant");
    auto shipper = AddField(*order, "ShipperID", "Long");
    shipper->MOXLookupFields()->Add("Name", "String", "ShipperName", "ShipperName");
    auto shipment = AddProperty(*order, "Shipment", "Shipment");
    shipment->MOXLookupFields()->Add("Code", "String", "ShipmentCode", "ShipmentCode");
    AddProperty(*order, "Untyped", "");
    AddProperty(*order, "Hidden", "Long", [](MOXProperty& p) { p.AddToClass = false; });
    AddCatalogueProperty(*order, "Modified");
    // Each copy is built from the property type. A Variant becomes mvnt, a Long mlng, and an
    // untyped property mvar with no Set. An object type gets Set. The lookup field of the field
    // ShipperID is copied as mstrShipperName. The lookup of the object property Shipment, and the
    // property with AddToClass off, give no line.
    EXPECT_EQ(Copies(), (Lines{"    c.Notes = mvntNotes", "    c.ShipperID = mlngShipperID",
                               "    c.ShipperName = mstrShipperName", "    Set c.Shipment = mvarShipment",
                               "    c.Untyped = mvarUntyped", "    c.Modified = mblnModified"}));
}

TEST_F(CloneMethodTest, KeyCopiesGoThroughTheSettersOnlyWithRetrieveByPrimaryKey) {
    AddField(*order, "OrderID", "Long");
    AddField(*order, "Code", "Variant");
    AddKey(*order, 0, {"OrderID", "Code"});
    AddKey(*order, 1, {"OrderID"});
    const Lines plain = Copies();
    order->RetrieveByPrimaryKey = true;
    Lines keyed = plain;
    // Only the type 0 key's columns, OrderID and Code, get Save lines, and they come after every
    // plain copy. The type 1 key adds nothing.
    keyed.insert(keyed.end(), {"    c.SaveOrderID=pushOrderID", "    c.SaveCode=pushCode"});
    EXPECT_EQ(Copies(), keyed);
}

TEST_F(CloneMethodTest, EachChildIsClonedUnderTheKeyItsCollectionUses) {
    auto line = AddChild("Line", 1, {"LineID"});
    line->RetrieveByIdentityCol = true;
    auto part = AddChild("Part", 0, {"OrderID", "PartNo"});
    part->RetrieveByPrimaryKey = true;
    const Lines lines = Clone(*order);
    // Each child gets an aX and a NewX declaration, in the order the children were added, before
    // the blank line.
    EXPECT_EQ(Lines(lines.begin() + 1, lines.begin() + 7),
              (Lines{"    Dim c as New Order", "    Dim aLine as Line", "    Dim NewLine as Line",
                     "    Dim aPart as Part", "    Dim NewPart as Part", ""}));
    // The last 14 lines are two six-line loops plus Set Clone and End Function. Line is keyed by
    // its type 1 column LineID and Part by both type 0 columns, each value prefixed with ":".
    EXPECT_EQ(Lines(lines.end() - 14, lines.end()),
              (Lines{"    For Each aLine in mcolLines", "        Set NewLine = Nothing",
                     "        Set NewLine = New Line", "        Set NewLine = aLine.Clone",
                     "        c.Lines.AddExisting NewLine, \":\" & NewLine.LineID", "    Next",
                     "    For Each aPart in mcolParts", "        Set NewPart = Nothing",
                     "        Set NewPart = New Part", "        Set NewPart = aPart.Clone",
                     "        c.Parts.AddExisting NewPart, \":\" & NewPart.OrderID & \":\" & NewPart.PartNo",
                     "    Next", "    Set Clone = c", "End Function"}));
}

TEST_F(CloneMethodTest, AChildWithoutKeyOrAClassWithoutTableAddsTheCloneWithoutKey) {
    AddChild("Line", 0, {"LineID"});
    // The key comes only with a retrieval flag on the child and a table name on the parent.
    // Clearing Order's table name drops it again even with the flag set.
    EXPECT_EQ(AddExistingLine("Line"), "        c.Lines.AddExisting NewLine") << "neither flag set";
    classes.Item("Line")->RetrieveByPrimaryKey = true;
    EXPECT_EQ(AddExistingLine("Line"), "        c.Lines.AddExisting NewLine, \":\" & NewLine.LineID");
    order->TableName.clear();
    EXPECT_EQ(AddExistingLine("Line"), "        c.Lines.AddExisting NewLine");
}

TEST_F(CloneMethodTest, AChildReadByItsIdentityIsKeyedByItAloneWhereverItsCollectionIsFilled) {
    auto line = AddChild("Line", 1, {"LineID"});
    AddField(*line, "OrderID", "Long");
    AddKey(*line, 0, {"OrderID"});
    AddRelationship(*line, "Orders", {{"OrderID", "OrderID"}});
    line->TableName = "Lines";
    line->RetrieveByIdentityCol = true;
    line->RetrieveByPrimaryKey = true;
    // Line has an identity key on LineID and a primary key on OrderID, with both flags set. The
    // clone, the collection's Key line and RetrieveRelated's mcol.Add all key by LineID alone.
    EXPECT_EQ(AddExistingLine("Line"), "        c.Lines.AddExisting NewLine, \":\" & NewLine.LineID");
    EXPECT_EQ(LineStarting(Texts(generator.WriteCollectionProperties(*line, classes)), "    Key = "),
              "    Key = \":\" & aLine.LineID");
    MOXOutputs related = generator.NewOutputs();
    generator.GenerateRetrieveRelatedMethod(related, *line, classes);
    EXPECT_EQ(LineStarting(Texts(related), "        mcol.Add "), "        mcol.Add rLine, \":\" & (!LineID)");
}

} // namespace
