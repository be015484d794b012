/*
 * Tests the class header, declaration and property writers. Whole sections are compared with
 * stored text files through ExpectSection, and single rules are checked against case tables: the
 * Creatable attribute, child member lines, event parameters, key copies, the own-collection member
 * and change flags. PropertyProceduresTest builds one class named Item, and its Procedures reruns
 * the property writer on each call, so edits made between calls show in the next result.
 */
#include "GeneratorTest.h"
#include "SectionFixture.h"

#include <algorithm>

namespace {

using ModuleWritersTest = GeneratorTest;
using Lines = std::vector<std::string>;

// True when any line equals the text exactly.
bool Contains(const Lines& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

// Each writer's output is compared line for line with its stored file.
TEST_F(ModuleWritersTest, ClassModuleSectionsComeOutLineForLine) {
    auto customer = AddCustomerWithChildren();
    ExpectSection(generator.WriteClassHeader(*customer, classes), "codegen/customer-class-header.txt");
    ExpectSection(generator.WriteClassDeclarations(*customer, classes), "codegen/customer-declarations.txt");
    ExpectSection(generator.WriteClassProperties(*customer, classes), "codegen/customer-properties.txt");
}

// The test sets VBVersion to -1 and expects the text stored for Visual Basic 5 for a class that
// has a parent.
TEST_F(ModuleWritersTest, CollectionHeaderOfAChildClassForVisualBasic5) {
    AddCustomerWithChildren();
    project.VBVersion = -1;
    ExpectSection(generator.WriteCollectionHeader(*classes.Item("Order"), classes),
                  "codegen/order-collection-header-vb5.txt");
}

// One row of the Creatable table: the parent name, two class flags, an optional method to add, and
// the expected class header value.
struct CreatableCase {
    std::string Parent;
    bool IncludeAddExisting;
    bool CreateCollection;
    std::string Method;
    bool ClassCreatable;
};

// The class header is Creatable when the class has a Clone method in any case, or when it has a
// parent and both IncludeAddExisting and CreateCollection are set. A top-level class with both
// flags is not Creatable. The collection header is Creatable only when the class has no parent,
// whatever else is set.
TEST_F(ModuleWritersTest, CreatableRuleOfBothHeaders) {
    const std::vector<CreatableCase> cases{
        {"", false, false, "", false},     {"", true, true, "", false},
        {"", false, false, "Clone", true}, {"", false, false, "clone", true},
        {"P", true, true, "", true},       {"P", true, false, "", false},
        {"P", false, true, "", false},     {"P", false, false, "CLONE", true},
    };
    for (const CreatableCase& c : cases) {
        // A fresh class outside the classes list is made for each row.
        auto item = std::make_shared<JOVClass>(context);
        item->ClassName = "Item";
        item->CollectionName = "Items";
        item->ParentClassName = c.Parent;
        item->IncludeAddExisting = c.IncludeAddExisting;
        item->CreateCollection = c.CreateCollection;
        if (!c.Method.empty()) {
            AddMethod(*item, c.Method);
        }
        const Lines header = Texts(generator.WriteClassHeader(*item, classes));
        // The Creatable attribute is the eleventh line of both headers.
        EXPECT_EQ(header[10],
                  c.ClassCreatable ? "Attribute VB_Creatable = True" : "Attribute VB_Creatable = False")
            << c.Parent << c.IncludeAddExisting << c.CreateCollection << c.Method;
        const Lines collectionHeader = Texts(generator.WriteCollectionHeader(*item, classes));
        EXPECT_EQ(collectionHeader[10],
                  c.Parent.empty() ? "Attribute VB_Creatable = True" : "Attribute VB_Creatable = False");
    }
}

// Only Seconds qualifies: First has an empty collection name and Other's parent "PARENT" differs
// in case. Members are numbered over the written lines alone, so Seconds is Member0.
TEST_F(ModuleWritersTest, MemberLinesNameEveryExactChildThatHasACollectionName) {
    // A child without a collection name cannot be held by its parent.
    auto parent = AddClass("Parent", "Parents");
    AddClass("First", "", "Parent");
    AddClass("Other", "Others", "PARENT");
    AddClass("Second", "Seconds", "Parent");
    const Lines header = Texts(generator.WriteClassHeader(*parent, classes));
    // The header ends with the generator marker, the Top_Level marker, the member lines and Option
    // Explicit.
    const Lines tail(header.end() - 4, header.end());
    EXPECT_EQ(tail, (Lines{"Attribute VB_Ext_KEY = \"GeneratedByQuessant\" ,\"Yes\"",
                           "Attribute VB_Ext_KEY = \"Top_Level\", \"Yes\"",
                           "Attribute VB_Ext_KEY = \"Member0\" ,\"Seconds\"", "Option Explicit"}));
}

// Changed has five parameters, so index 6 is dropped. The two at index 2 stay in insertion order,
// Values then Again. A false ByVal flag is written ByRef, an array gets "()", and an optional
// parameter gets "Optional" and "=default". Plain, with no parameters, still gets "()".
TEST_F(ModuleWritersTest, EventParametersGoByIndexWithinTheirCount) {
    auto item = AddClass("Item", "Items");
    AddEvent(*item, "Plain", false);
    auto changed = AddEvent(*item, "Changed", false);
    changed->MOXEventParameters()->Add(2, false, "Values", "Long", false, "", true);
    changed->MOXEventParameters()->Add(1, true, "First", "String", false, "", false);
    changed->MOXEventParameters()->Add(2, true, "Again", "String", true, "`a`", false);
    changed->MOXEventParameters()->Add(3, false, "Label", "String", true, "\"none\"", false);
    changed->MOXEventParameters()->Add(6, true, "Beyond", "Long", false, "", false);
    // A default value is code and stands as typed, save that a backtick in it
    // stands for a double quote.
    EXPECT_EQ(
        Texts(generator.WriteClassDeclarations(*item, classes)),
        (Lines{"Public Event Plain()", "Public Event Changed(ByVal First as String, ByRef Values() as Long, "
                                       "Optional ByVal Again as String=\"a\", Optional ByRef Label as "
                                       "String=\"none\")"}));
}

// A class with no properties or events yields zero lines from both writers, not an empty
// placeholder.
TEST_F(ModuleWritersTest, AClassWithNothingToDeclareGivesAnEmptyList) {
    auto bare = AddClass("Bare", "Bares");
    EXPECT_EQ(generator.WriteClassDeclarations(*bare, classes).Count(), 0);
    EXPECT_EQ(generator.WriteClassProperties(*bare, classes).Count(), 0);
}

// With PrefixLong cleared, Long members fall back to "var". Once RetrieveByPrimaryKey is set,
// every property whose field exactly matches a column of the type 0 key gets a "push" copy and a
// Friend SaveX Let. Those are OrderID and Number, which share a column, and LineNo. Lower
// ("orderid") is not matched, Unmapped has no property, and the type 1 key adds nothing.
TEST_F(ModuleWritersTest, KeyCopiesFollowEveryPropertyThatMapsAPrimaryKeyColumn) {
    project.PrefixLong.clear();
    auto order = AddClass("Order", "Orders");
    AddProperty(*order, "OrderID", "Long", [](MOXProperty& p) { p.FieldName = "OrderID"; });
    AddProperty(*order, "Number", "Long", [](MOXProperty& p) { p.FieldName = "OrderID"; });
    AddProperty(*order, "LineNo", "", [](MOXProperty& p) { p.FieldName = "LineNo"; });
    AddProperty(*order, "Lower", "Long", [](MOXProperty& p) { p.FieldName = "orderid"; });
    AddKey(*order, 0, {"OrderID", "LineNo", "Unmapped"});
    AddKey(*order, 1, {"OrderID"});

    EXPECT_EQ(Texts(generator.WriteClassDeclarations(*order, classes)),
              (Lines{"Private mvarOrderID as Long", "Private mvarNumber as Long",
                     "Private mvarLineNo as Variant", "Private mvarLower as Long"}))
        << "without RetrieveByPrimaryKey no key copy";

    order->RetrieveByPrimaryKey = true;
    const Lines declarations = Texts(generator.WriteClassDeclarations(*order, classes));
    // The first four declarations are the ordinary members, and the copies follow in property
    // order.
    EXPECT_EQ(Lines(declarations.begin() + 4, declarations.end()),
              (Lines{"Private pushOrderID as Long", "Private pushNumber as Long",
                     "Private pushLineNo as Variant"}));
    const Lines properties = Texts(generator.WriteClassProperties(*order, classes));
    // Three Let procedures of three lines each. The untyped LineNo is a Variant, so its copy is
    // assigned with Set.
    EXPECT_EQ(Lines(properties.end() - 9, properties.end()),
              (Lines{"Friend Property Let SaveOrderID(ByVal vData as Long)", "    pushOrderID = vData",
                     "End Property", "Friend Property Let SaveNumber(ByVal vData as Long)",
                     "    pushNumber = vData", "End Property",
                     "Friend Property Let SaveLineNo(ByVal vData as Variant)", "    Set pushLineNo = vData",
                     "End Property"}));
}

// The class's own collection member is declared only when the class has no parent and
// CreateCollection is set. The child's CreateCollection gives it nothing to declare.
TEST_F(ModuleWritersTest, OwnCollectionMemberOnlyForATopLevelClassWithACollection) {
    auto top = AddClass("Top", "Tops");
    auto child = AddClass("Child", "Children", "Top");
    child->CreateCollection = true;
    EXPECT_FALSE(
        Contains(Texts(generator.WriteClassDeclarations(*top, classes)), "Private mobjTops as Tops"));
    top->CreateCollection = true;
    EXPECT_TRUE(Contains(Texts(generator.WriteClassDeclarations(*top, classes)), "Private mobjTops as Tops"));
    EXPECT_EQ(Texts(generator.WriteClassDeclarations(*child, classes)), Lines{});
}

// A property outside the class has no member of its own. With tracking on it still gets a Boolean
// change flag, prefixed "mblnz".
TEST_F(ModuleWritersTest, WithoutChangeTrackingThereAreNoChangeFlags) {
    auto item = AddClass("Item", "Items");
    AddProperty(*item, "Name", "String", [](MOXProperty& p) { p.AddToClass = false; });
    EXPECT_EQ(generator.WriteClassDeclarations(*item, classes).Count(), 0);
    project.TrackPropertyChanges = true;
    EXPECT_EQ(Texts(generator.WriteClassDeclarations(*item, classes)), Lines{"Private mblnzName as Boolean"});
}

// The procedures written for one property of an otherwise empty class.
class PropertyProceduresTest : public GeneratorTest {
protected:
    // Members are initialised after the GeneratorTest base, so AddClass can already use the base's
    // generator and classes.
    std::shared_ptr<JOVClass> item = AddClass("Item", "Items");
    Lines Procedures() { return Texts(generator.WriteClassProperties(*item, classes)); }
};

// The length rule is written only for the exact type "String". With MakeWebCompatible on, the
// truncation message is left out although DisplayTruncationMessage is set. With "string" the type
// is kept as typed but the member falls back to "mvar" and no rule is written. Turning
// EnforceMaxLength off drops the check.
TEST_F(PropertyProceduresTest, LengthRuleOnlyForTheExactTypeStringAndMessageOnlyOffTheWeb) {
    auto name = AddProperty(*item, "Name", "String", [](MOXProperty& p) {
        p.PropertyGet = false;
        p.EnforceMaxLength = true;
        p.MaxLength = 20;
        p.DisplayTruncationMessage = true;
    });
    project.MakeWebCompatible = true;
    EXPECT_EQ(Procedures(), (Lines{"Public Property Let Name(ByVal vData as String)",
                                   "    If Len(vData) > 20 Then ", "        vData = Left$(vData, 20)",
                                   "    End If", "    mstrName = vData", "End Property"}));
    name->DataType = "string";
    EXPECT_EQ(Procedures(), (Lines{"Public Property Let Name(ByVal vData as string)", "    mvarName = vData",
                                   "End Property"}));
    name->DataType = "String";
    name->EnforceMaxLength = false;
    EXPECT_EQ(Procedures(), (Lines{"Public Property Let Name(ByVal vData as String)", "    mstrName = vData",
                                   "End Property"}));
}

// Without a FormatProperties property, each side formats in a single Format call. Quotes in the
// format string are doubled inside the literal, and the backtick here is left untouched.
TEST_F(PropertyProceduresTest, FormattingWithoutFormatPropertiesIsOneLineAndItsStringStaysInItsLiteral) {
    AddProperty(*item, "Phone", "String", [](MOXProperty& p) {
        p.FormatOnGet = true;
        p.FormatStringOnGet = "(@@@) @@@-@@@@";
        p.FormatOnLet = true;
        p.FormatStringOnLet = "`x\" & y";
    });
    EXPECT_EQ(
        Procedures(),
        (Lines{"Public Property Get Phone() as String", "    Phone = Format(mstrPhone, \"(@@@) @@@-@@@@\")",
               "End Property", "Public Property Let Phone(ByVal vData as String)",
               "    vData = Format(vData, \"`x\"\" & y\")", "    mstrPhone = vData", "End Property"}));
}

// The Get tests IsObject to choose between Set and plain assignment. Because Let/Set is off, a
// Friend Set is written instead. The lowercase "variant" member takes the "mvar" prefix.
TEST_F(PropertyProceduresTest, VariantWithoutLetSetGetsItsGetAndAFriendSet) {
    AddProperty(*item, "Tag", "variant", [](MOXProperty& p) { p.PropertyLetSet = false; });
    EXPECT_EQ(Procedures(),
              (Lines{"Public Property Get Tag() as variant", "    IF IsObject(mvarTag) Then",
                     "        Set Tag = mvarTag", "    Else", "        Tag = mvarTag", "    End If",
                     "End Property", "Friend Property Set Tag(ByVal vData as variant)",
                     "    Set mvarTag = vData", "End Property"}));
}

// With neither Get nor Let/Set, a Friend procedure is still written: Set for the object type
// Employee and Let for Long. Only Owner's procedure carries the VB_UserMemId line, although both
// properties are marked default.
TEST_F(PropertyProceduresTest, NeitherGetNorLetSetLeavesOnlyTheFriendProcedureWithTheDefaultAttribute) {
    AddProperty(*item, "Owner", "Employee", [](MOXProperty& p) {
        p.PropertyGet = false;
        p.PropertyLetSet = false;
        p.DefaultProperty = true;
    });
    AddProperty(*item, "Count", "Long", [](MOXProperty& p) {
        p.PropertyGet = false;
        p.PropertyLetSet = false;
        p.DefaultProperty = true;
    });
    EXPECT_EQ(Procedures(), (Lines{"Friend Property Set Owner(ByVal vData as Employee)",
                                   "Attribute Owner.VB_UserMemId = 0", "    Set mvarOwner = vData",
                                   "End Property", "Friend Property Let Count(ByVal vData as Long)",
                                   "    mlngCount = vData", "End Property"}));
}

// An untyped property is a Variant, and without a Get only a Public Set is written.
TEST_F(PropertyProceduresTest, AnUntypedPropertyWithoutGetIsSetOnly) {
    AddProperty(*item, "Anything", "", [](MOXProperty& p) { p.PropertyGet = false; });
    EXPECT_EQ(Procedures(), (Lines{"Public Property Set Anything(ByVal vData as Variant)",
                                   "    Set mvarAnything = vData", "End Property"}));
}

// Code is not in the class, so only its lookups are written. Because the owner is untyped, every
// lookup is declared Variant, but each member takes the prefix of its own type: mstr, mobj, or
// mvar for none. Let uses Set for the object and untyped members only.
TEST_F(PropertyProceduresTest, LookupsOfAnUntypedOwnerAreVariantAndSetOnlyIntoObjectMembers) {
    AddProperty(*item, "Code", "", [](MOXProperty& p) {
        p.AddToClass = false;
        p.MOXLookupFields()->Add("Name", "String", "CodeName", "CodeName");
        p.MOXLookupFields()->Add("Picture", "Object", "CodePicture", "CodePicture");
        p.MOXLookupFields()->Add("Other", "", "CodeOther", "CodeOther");
    });
    EXPECT_EQ(
        Procedures(),
        (Lines{"Public Property Get CodeName() as Variant", "    CodeName=mstrCodeName", "End Property",
               "Friend Property Let CodeName(ByVal vData as Variant)", "    mstrCodeName = vData",
               "End Property", "Public Property Get CodePicture() as Variant",
               "    CodePicture=mobjCodePicture", "End Property",
               "Friend Property Let CodePicture(ByVal vData as Variant)", "    Set mobjCodePicture = vData",
               "End Property", "Public Property Get CodeOther() as Variant", "    CodeOther=mvarCodeOther",
               "End Property", "Friend Property Let CodeOther(ByVal vData as Variant)",
               "    Set mvarCodeOther = vData", "End Property"}));
}

// Built-ins are written only for the exact names Deleted and Document. "formatproperties" and
// "Refresh" write nothing. Document's member takes PrefixOther, so it becomes "mxmlDocument", the
// name DocumentMemberName reports.
TEST_F(PropertyProceduresTest, BuiltInsStandAloneAndByExactName) {
    project.PrefixOther = "xml";
    AddBuiltInProperty(*item, "Deleted", "Boolean");
    AddBuiltInProperty(*item, "Document", "DOMDocument");
    AddBuiltInProperty(*item, "formatproperties", "Boolean");
    AddBuiltInProperty(*item, "Refresh", "Boolean");
    EXPECT_EQ(Procedures(),
              (Lines{"Public Property Get Deleted() as Boolean", "    Deleted = mblnDeleted", "End Property",
                     "Public Property Let Deleted(ByVal vData as Boolean)", "    mblnDeleted = vData",
                     "End Property", "Public Property Get Document() as DOMDocument",
                     "    Set Document = mxmlDocument", "End Property",
                     "Public Property Set Document(ByVal vData as DOMDocument)",
                     "    Set mxmlDocument = vData", "End Property"}));
    EXPECT_EQ(generator.DocumentMemberName(), "mxmlDocument");
}

// A parent name of "item" differs in case from Item, so Part is not its child and no collection
// property is written.
TEST_F(PropertyProceduresTest, AChildCollectionIsFoundByTheExactParentName) {
    AddClass("Part", "Parts", "item");
    EXPECT_EQ(Procedures(), Lines{});
}

} // namespace
