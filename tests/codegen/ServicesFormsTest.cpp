/*
 * Checks the Component Services form of the generated Add and Update methods, which describe a
 * change as an XML directive built with xmlAssist. The fixture builds a top-level Basket and its
 * child Item; tests read lines through AddLines and UpdateLines and pick them out with Containing,
 * Position and Between. Parameterised suites cover the directive's root attributes and each
 * Operation block; single tests cover propagations, tracked fields, properties kept out of the
 * class, saving the directive, function heads and the order of steps in a top-level Update.
 */
#include "AddUpdateTest.h"

#include <algorithm>
#include <iterator>
#include <ostream>

namespace {

using Lines = std::vector<std::string>;

// The lines that contain the text, in order.
Lines Containing(const Lines& lines, const std::string& text) {
    Lines found;
    // copy_if keeps the lines in their original order.
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(found),
                 [&text](const std::string& line) { return line.find(text) != std::string::npos; });
    return found;
}

// The position of the first line that equals the text; the count when none does.
std::size_t Position(const Lines& lines, const std::string& text) {
    // A missing text gives lines.size(), so callers test for presence with < size().
    return static_cast<std::size_t>(std::find(lines.begin(), lines.end(), text) - lines.begin());
}

// The lines after the first one that equals `from`, up to the first one that
// equals `to`, both left out.
Lines Between(const Lines& lines, const std::string& from, const std::string& to) {
    const auto begin = std::find(lines.begin(), lines.end(), from);
    if (begin == lines.end()) {
        // An absent start gives an empty list; an absent end runs the range to the last line.
        return {};
    }
    return Lines(begin + 1, std::find(begin + 1, lines.end(), to));
}

// A project in the Component Services form with a top-level Basket, found by
// its primary key, and its child class Item.
class ServicesFormTest : public AddUpdateTest {
protected:
    ServicesFormTest() {
        project.MTSEnabled = true;
        basket_ = AddClass("Basket", "Baskets");
        basket_->TableName = "Baskets";
        basket_->RetrieveByPrimaryKey = true;
        AddField(*basket_, "BasketID", "Long");
        AddTypedKey(*basket_, 0, {{"BasketID", "Long"}});
        AddBuiltInMethod(*basket_, "Retrieve", {{"BasketID", "Long", "BasketID", 1}}, "Boolean");
        AddBuiltInMethod(*basket_, "Add", {}, "Boolean");
        AddBuiltInMethod(*basket_, "Update", {}, "Boolean");

        item_ = AddClass("Item", "Items", "Basket");
        item_->TableName = "Items";
        AddField(*item_, "ItemID", "Long");
        AddTypedKey(*item_, 0, {{"ItemID", "Long"}});
        AddBuiltInMethod(*item_, "Retrieve", {{"ItemID", "Long", "ItemID", 1}}, "Boolean");
        // Item's Add has no return type given, unlike Basket's Boolean Add.
        AddBuiltInMethod(*item_, "Add");
        AddBuiltInMethod(*item_, "Update", {}, "Boolean");
    }

    std::shared_ptr<JOVClass> basket_;
    std::shared_ptr<JOVClass> item_;
};

// The root attributes of the directive, in the order the generated code sets them.
struct RootCase {
    std::string Name;
    bool Update;
    bool LogTransactions;
    Lines Expected;
};

// Lets the test framework print a case by its name.
std::ostream& operator<<(std::ostream& out, const RootCase& c) {
    return out << c.Name;
}

// In the Add form OP AddNew is set twice; with logging the log attributes fall between the two.
const Lines AddNoLog{
    "    xmlAssist.AddAttribute \"CON\", gConnectionString, Directives.documentElement",
    "    xmlAssist.AddAttribute \"OP\", \"AddNew\", Directives.documentElement",
    "    xmlAssist.AddAttribute \"OP\", \"AddNew\", Directives.documentElement",
    "    Set Modifications = xmlAssist.AddElement(\"Mods\", Directives.documentElement)",
};
const Lines AddLog{
    "    xmlAssist.AddAttribute \"CON\", gConnectionString, Directives.documentElement",
    "    xmlAssist.AddAttribute \"OP\", \"AddNew\", Directives.documentElement",
    "    xmlAssist.AddAttribute \"LogToDB\", gLogToDatabase, Directives.documentElement",
    "    xmlAssist.AddAttribute \"LogToTable\", gLogToTable, Directives.documentElement",
    "    xmlAssist.AddAttribute \"User\", gCurrentUser, Directives.documentElement",
    "    xmlAssist.AddAttribute \"OP\", \"AddNew\", Directives.documentElement",
    "    Set Modifications = xmlAssist.AddElement(\"Mods\", Directives.documentElement)",
};
const Lines UpdateNoLog{
    "    xmlAssist.AddAttribute \"CON\", gConnectionString, Directives.documentElement",
    "    xmlAssist.AddAttribute \"OP\", \"Update\", Directives.documentElement",
    "    Set Modifications = xmlAssist.AddElement(\"Mods\", Directives.documentElement)",
};
const Lines UpdateLog{
    "    xmlAssist.AddAttribute \"CON\", gConnectionString, Directives.documentElement",
    "    xmlAssist.AddAttribute \"OP\", \"Update\", Directives.documentElement",
    "    xmlAssist.AddAttribute \"LogToDB\", gLogToDatabase, Directives.documentElement",
    "    xmlAssist.AddAttribute \"LogToTable\", gLogToTable, Directives.documentElement",
    "    xmlAssist.AddAttribute \"User\", gCurrentUser, Directives.documentElement",
    "    Set Modifications = xmlAssist.AddElement(\"Mods\", Directives.documentElement)",
};

class RootLines : public ServicesFormTest, public ::testing::WithParamInterface<RootCase> {};

TEST_P(RootLines, FollowTheMethodAndTheLogSetting) {
    const RootCase& c = GetParam();
    project.LogTransactions = c.LogTransactions;
    // Update and Add are picked by the case, and the expected root lines are all those naming
    // documentElement, in order.
    const Lines lines = c.Update ? UpdateLines(*basket_) : AddLines(*basket_);
    EXPECT_EQ(Containing(lines, "Directives.documentElement"), c.Expected);
    // A child object adds its modification to the document its parent began.
    const Lines child = c.Update ? UpdateLines(*item_) : AddLines(*item_);
    // Not even a Directives declaration is written for the child.
    EXPECT_TRUE(Containing(child, "Directives").empty());
}

// The fourth argument names each instantiation after its case.
INSTANTIATE_TEST_SUITE_P(Cases, RootLines,
                         ::testing::Values(RootCase{"AddWithoutLog", false, false, AddNoLog},
                                           RootCase{"AddWithLog", false, true, AddLog},
                                           RootCase{"UpdateWithoutLog", true, false, UpdateNoLog},
                                           RootCase{"UpdateWithLog", true, true, UpdateLog}),
                         [](const ::testing::TestParamInfo<RootCase>& info) { return info.param.Name; });

// The Operation attribute by the built-in properties the class has.
struct OperationCase {
    std::string Name;
    bool Deleted;
    bool Modified;
    Lines Expected;
};

std::ostream& operator<<(std::ostream& out, const OperationCase& c) {
    return out << c.Name;
}

const std::string OperationD = "xmlAssist.AddAttribute \"Operation\", \"D\", Modification";
const std::string OperationU = "xmlAssist.AddAttribute \"Operation\", \"U\", Modification";
const std::string OperationN = "xmlAssist.AddAttribute \"Operation\", \"N\", Modification";

// With both flags a nested If picks D, then U, else N; with Deleted alone the Else is U; without
// Deleted a bare U is written.
const std::vector<OperationCase> OperationCases{
    {"DeletedAndModified",
     true,
     true,
     {"    If mblnDeleted = True Then", "        " + OperationD, "    Else",
      "        If mblnModified = True Then", "            " + OperationU, "        Else",
      "            " + OperationN, "        End If", "    End If"}},
    {"DeletedOnly",
     true,
     false,
     {"    If mblnDeleted = True Then", "        " + OperationD, "    Else", "        " + OperationU,
      "    End If"}},
    {"ModifiedOnly", false, true, {"    " + OperationU}},
    {"Neither", false, false, {"    " + OperationU}},
};

class OperationBlock : public ServicesFormTest, public ::testing::WithParamInterface<OperationCase> {};

TEST_P(OperationBlock, FollowsDeletedAndModified) {
    const OperationCase& c = GetParam();
    if (c.Deleted) {
        // Deleted and Modified are built-in catalogue properties, added only when the case asks.
        AddCatalogueProperty(*item_, "Deleted");
    }
    if (c.Modified) {
        AddCatalogueProperty(*item_, "Modified");
    }
    const Lines lines = UpdateLines(*item_);
    // The block lies between the Query attribute, keyed on pushItemID, and the Fields element.
    EXPECT_EQ(Between(lines,
                      "    xmlAssist.AddAttribute \"Query\", \"a.ItemID = \" & pushItemID, Modification",
                      "    Set Fields = xmlAssist.AddElement(\"Fields\", Modification)"),
              c.Expected);
    // The sent fields stand in a Modified test only when the class has the property.
    EXPECT_EQ(Position(lines, "    If mblnModified Then ") < lines.size(), c.Modified);
}

INSTANTIATE_TEST_SUITE_P(Cases, OperationBlock, ::testing::ValuesIn(OperationCases),
                         [](const ::testing::TestParamInfo<OperationCase>& info) { return info.param.Name; });

using ServicesForms = ServicesFormTest;

// Item's relationship to Baskets over four columns: W, whose parent column no
// Basket property maps; K1; Z, which no Item property maps; K3.
TEST_F(ServicesForms, AddReusesAnUnmatchedPropagationNameAndUpdateLeavesGaps) {
    AddField(*basket_, "K1", "Long");
    AddField(*basket_, "K3", "Long");
    AddField(*item_, "W", "Long");
    AddField(*item_, "K1", "Long");
    AddField(*item_, "K3", "Long");
    // Each pair is child column then parent column: W to Nowhere, K1 to K1, Z to K3, K3 to K3.
    AddRelationship(*item_, "Baskets", {{"W", "Nowhere"}, {"K1", "K1"}, {"Z", "K3"}, {"K3", "K3"}});

    // Builds one propagation's lines; the ParentField line is written only when a parent field is
    // given.
    const auto propagation = [](const std::string& name, const std::string& child,
                                const std::string& parent) {
        Lines lines{"    Set Propogation = xmlAssist.AddElement(\"" + name + "\", Propogations)",
                    "    xmlAssist.AddAttribute \"IDParentMod\", FullModificationKey, Propogation",
                    "    xmlAssist.AddAttribute \"ChildField\", \"" + child + "\" ,Propogation"};
        if (!parent.empty()) {
            lines.push_back("    xmlAssist.AddAttribute \"ParentField\", \"" + parent + "\",Propogation");
        }
        return lines;
    };
    // Joins the parts into one list in order.
    const auto joined = [](std::initializer_list<Lines> parts) {
        Lines all;
        for (const Lines& part : parts) {
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    };
    // Add numbers only written propagations and reuses P0 after W, whose parent field went
    // unmatched; Z is skipped, so K3 gets P1.
    EXPECT_EQ(Containing(AddLines(*item_), "Propogation"),
              joined({{"    Set Propogations = xmlAssist.AddElement(\"Propogations\", Modification)"},
                      propagation("P0", "W", ""),
                      propagation("P0", "K1", "K1"),
                      propagation("P1", "K3", "K3")}));
    // Update names each propagation by its column's position, so skipping Z leaves a gap: P0, P1,
    // P3.
    EXPECT_EQ(Containing(UpdateLines(*item_), "Propogation"),
              joined({{"    Set Propogations = xmlAssist.AddElement(\"Propogations\", Modification)"},
                      propagation("P0", "W", ""),
                      propagation("P1", "K1", "K1"),
                      propagation("P3", "K3", "K3")}));
}

TEST_F(ServicesForms, AChildWithoutRelationshipsStillGetsTheEmptyPropogationsElement) {
    // Both Item methods write the Propogations element even with nothing to propagate.
    for (const Lines& lines : {AddLines(*item_), UpdateLines(*item_)}) {
        EXPECT_EQ(Containing(lines, "Propogation"),
                  Lines{"    Set Propogations = xmlAssist.AddElement(\"Propogations\", Modification)"});
    }
    // A top-level class writes no propagation at all.
    EXPECT_TRUE(Containing(AddLines(*basket_), "Propogation").empty());
}

TEST_F(ServicesForms, AJoinFieldIsSentOnceAndAgainOnEveryGeneration) {
    auto key = AddField(*basket_, "Code", "String");
    // Code is read-only, so only its role as a join field of the children puts it in Update.
    key->PropertyLetSet = false;
    AddField(*item_, "Code", "String");
    AddRelationship(*item_, "Baskets", {{"Code", "Code"}});
    auto note = AddClass("Note", "Notes", "Basket");
    note->TableName = "Notes";
    AddField(*note, "Code", "String");
    AddRelationship(*note, "Baskets", {{"Code", "Code"}});
    AddBuiltInMethod(*note, "Update", {}, "Boolean");
    // A flag left over from elsewhere does not keep the join field out.
    key->Include = true;

    const std::string joinField =
        "    Set Field = xmlAssist.AddElement(\"Code\", Fields) : xmlAssist.AddAttribute "
        "\"F\", \"Code\", Field : xmlAssist.AddAttribute \"V\", mstrCode, Field";
    const Lines first = UpdateLines(*basket_);
    EXPECT_EQ(Containing(first, "AddElement(\"Code\""), Lines{joinField});
    EXPECT_TRUE(key->Include);
    // A second generation writes the same lines and leaves Include as it was.
    EXPECT_EQ(UpdateLines(*basket_), first);
}

TEST_F(ServicesForms, TrackingConditionsWritableFieldsButNeverRelationshipColumns) {
    // With tracking on, each field line is guarded by its mblnz flag, except relationship columns
    // such as K1.
    project.TrackPropertyChanges = true;
    AddField(*basket_, "K1", "Long");
    AddField(*item_, "K1", "Long");
    AddProperty(*item_, "LineID", "Long", [](MOXProperty& p) {
        p.FieldName = "LineID";
        p.FieldIsIdentityCol = true;
    });
    AddRelationship(*item_, "Baskets", {{"K1", "K1"}});

    const std::string itemID =
        "Set Field = xmlAssist.AddElement(\"ItemID\", Fields) : xmlAssist.AddAttribute "
        "\"F\", \"ItemID\", Field : xmlAssist.AddAttribute \"V\", mlngItemID, Field";
    const std::string k1 = "Set Field = xmlAssist.AddElement(\"K1\", Fields) : xmlAssist.AddAttribute \"F\", "
                           "\"K1\", Field : xmlAssist.AddAttribute \"V\", mlngK1, Field";
    const std::string lineID =
        "Set Field = xmlAssist.AddElement(\"LineID\", Fields) : xmlAssist.AddAttribute "
        "\"F\", \"LineID\", Field : xmlAssist.AddAttribute \"V\", mlngLineID, Field";
    const std::string isID = "xmlAssist.AddAttribute \"IsID\", \"1\", Field";

    // Add sends a writable identity a second time, unconditioned, as the one to read back.
    EXPECT_EQ(Containing(AddLines(*item_), ", Field"),
              (Lines{"    If mblnzItemID Then " + itemID, "    " + k1, "    If mblnzLineID Then " + lineID,
                     "    " + lineID, "    " + isID}));
    // Update marks the identity right after its field line, under the same
    // condition: a mark without its field would land on the field before.
    EXPECT_EQ(Containing(UpdateLines(*item_), ", Field"),
              (Lines{"    If mblnzItemID Then " + itemID, "    " + k1, "    If mblnzLineID Then " + lineID,
                     "    If mblnzLineID Then " + isID}));

    // With tracking off no field line is guarded.
    project.TrackPropertyChanges = false;
    EXPECT_EQ(Containing(UpdateLines(*item_), "Set Field ="),
              (Lines{"    " + itemID, "    " + k1, "    " + lineID}));
}

TEST_F(ServicesForms, APropertyNotAddedToTheClassIsNamedNowhere) {
    auto hiddenKey = AddField(*basket_, "Code", "String");
    // Code is added to key 0 too, so even a key column kept out of the class must be named
    // nowhere.
    hiddenKey->AddToClass = false;
    basket_->MOXKeys()->Item("0")->MOXColumns()->Add("Code", "String", "", "Code");
    AddProperty(*basket_, "RowID", "Long", [](MOXProperty& p) {
        p.FieldName = "RowID";
        p.FieldIsIdentityCol = true;
        p.AddToClass = false;
    });
    AddField(*item_, "Code", "String")->AddToClass = false;
    AddRelationship(*item_, "Baskets", {{"Code", "Code"}});
    project.TrackPropertyChanges = true;

    // Kept-out properties appear in none of the four methods, in field, key, relationship or
    // identity lines.
    for (const Lines& lines :
         {AddLines(*basket_), UpdateLines(*basket_), AddLines(*item_), UpdateLines(*item_)}) {
        EXPECT_TRUE(Containing(lines, "Code").empty());
        EXPECT_TRUE(Containing(lines, "RowID").empty());
        EXPECT_TRUE(Containing(lines, "IsID").empty());
    }
    // Without an identity property in the class there is nothing to read back.
    const Lines add = AddLines(*basket_);
    // A hidden identity counts as none: TableHasID is 0 and Add returns True without reading a
    // value back.
    EXPECT_EQ(Containing(add, "TableHasID"),
              Lines{"    xmlAssist.AddAttribute \"TableHasID\", \"0\", Modification"});
    EXPECT_EQ(Containing(add, "Add = "), Lines{"    Add = True"});
    MOXOutputs store = generator.NewOutputs();
    generator.WriteStoreReturnValuesMethod(store, *item_, classes);
    // The child's StoreReturnValues gets no Case branch for a value to store.
    EXPECT_TRUE(Containing(Texts(store), "Case \"").empty());
}

TEST_F(ServicesForms, TheDirectiveIsSavedOnlyByATopLevelObjectWithTheDebugSwitch) {
    const std::string save = "    Directives.Save App.Path & \"\\Directives.xml\"";
    // Only Basket, a top-level object, saves the directive, and only with Debug set; Item never
    // does.
    for (const bool debug : {false, true}) {
        context.Debug = debug;
        EXPECT_EQ(Containing(AddLines(*basket_), "Directives.Save"), debug ? Lines{save} : Lines{});
        EXPECT_EQ(Containing(UpdateLines(*basket_), "Directives.Save"), debug ? Lines{save} : Lines{});
        EXPECT_TRUE(Containing(AddLines(*item_), "Directives.Save").empty());
        EXPECT_TRUE(Containing(UpdateLines(*item_), "Directives.Save").empty());
    }
}

TEST_F(ServicesForms, AddWithoutAReturnTypeReturnsABoolean) {
    basket_->MOXMethods()->Item("Add")->ReturnDataType = "";
    // An empty return type gives Boolean, and a given one is kept.
    EXPECT_EQ(AddLines(*basket_).front(), "Public Function Add() as Boolean");
    basket_->MOXMethods()->Item("Add")->ReturnDataType = "Long";
    EXPECT_EQ(AddLines(*basket_).front(), "Public Function Add() as Long");
    // Update is Boolean here though Basket's Update method also says Boolean, so only Add's type
    // is shown to follow the method.
    EXPECT_EQ(UpdateLines(*basket_).front(), "Public Function Update() as Boolean");

    const std::string keys = "(ByVal ParentModificationKey as String, ByVal ChildModificationKey as String, "
                             "ByVal FullModificationKey as String) as Boolean";
    // Child methods take the three modification keys the parent passes down.
    EXPECT_EQ(AddLines(*item_).front(), "Public Function Add" + keys);
    EXPECT_EQ(UpdateLines(*item_).front(), "Public Function Update" + keys);
    project.DoNotExposeChildrenMethods = true;
    // DoNotExposeChildrenMethods turns the child methods into Friend functions.
    EXPECT_EQ(AddLines(*item_).front(), "Friend Function Add" + keys);
    EXPECT_EQ(UpdateLines(*item_).front(), "Friend Function Update" + keys);
}

// Basket with an identity and a deleted-flagged child collection.
class TopLevelUpdate : public ServicesFormTest {
protected:
    // Basket gets a read-only identity RowID to read back, and Item a Deleted flag, so Update
    // removes deleted children.
    TopLevelUpdate() {
        AddProperty(*basket_, "RowID", "Long", [](MOXProperty& p) {
            p.FieldName = "RowID";
            p.FieldIsIdentityCol = true;
            p.PropertyLetSet = false;
        });
        AddCatalogueProperty(*item_, "Deleted");
    }
};

TEST_F(TopLevelUpdate, KeyCopiesFollowTheReadBackAndChildrenReadTheirValuesBeforeAnyIsRemoved) {
    const Lines lines = UpdateLines(*basket_);
    // Position gives lines.size() for a missing line, so the order checks below also fail if a
    // line is absent.
    const std::size_t readBack =
        Position(lines, "                    mlngRowID = RetField.Attributes(0).nodeValue");
    const std::size_t keyCopy = Position(lines, "    pushBasketID=mlngBasketID");
    const std::size_t store =
        Position(lines, "        qItem.StoreReturnValues \"Basket\", \"Item\" & KeyCounter");
    const std::size_t removal = Position(lines, "BeginAgain1:");
    ASSERT_LT(removal, lines.size());
    // The key copy follows the identity read-back, after the End If and a blank line, and right
    // before KeyCounter is reset.
    EXPECT_LT(readBack, keyCopy);
    EXPECT_EQ(lines[keyCopy - 1], "");
    EXPECT_EQ(lines[keyCopy - 2], "    End If");
    EXPECT_EQ(lines[keyCopy + 1], "    KeyCounter = 0");
    // Children store their returned values before the removal loop labelled BeginAgain1 begins.
    EXPECT_LT(keyCopy, store);
    EXPECT_LT(store, removal);

    // A child's copies are refreshed by its StoreReturnValues; without
    // RetrieveByPrimaryKey there are none.
    EXPECT_TRUE(Containing(UpdateLines(*item_), "pushItemID=").empty());
    basket_->RetrieveByPrimaryKey = false;
    // Without RetrieveByPrimaryKey the top-level class writes no key copies.
    EXPECT_TRUE(Containing(UpdateLines(*basket_), "pushBasketID=").empty());
}

TEST_F(TopLevelUpdate, AChildClassWithoutUpdateIsNamedInTheRunWarnings) {
    UpdateLines(*basket_);
    // A child that has Update leaves no run warning.
    EXPECT_EQ(generator.RunWarnings, "");
    item_->MOXMethods()->Remove("Update");
    // With the child's Update removed, generating the parent's Update names the child in the run
    // warnings.
    UpdateLines(*basket_);
    EXPECT_EQ(generator.RunWarnings,
              "The Update Method of the class Basket calls the Update Method of its child "
              "class Item, which was not included in that class's definition.");
}

} // namespace
