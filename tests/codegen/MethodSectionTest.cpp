/*
 * Tests the method section writer, WriteClassMethods, mostly through Section, which reduces its
 * output to plain text lines. KeyedOrder builds an Order class with a primary key and an identity
 * key over OrderID, plus a chosen list of built-in methods that each take OrderID. The tests cover
 * Class_Initialize and Class_Terminate, exact matching of built-in names, the Clear method added
 * to the model when another method needs it, stored procedure methods, user stubs, and the look of
 * each output line. Loops that call KeyedOrder again first remove "Order" from classes and empty
 * RunWarnings, because both persist between cases.
 */
#include "MethodTest.h"
#include "SP.h"
#include "VbError.h"

#include <algorithm>

namespace {

using Lines = std::vector<std::string>;

// Counts lines equal to the whole text, so a header can be checked to appear exactly once or not
// at all.
long CountOf(const Lines& lines, const std::string& text) {
    return std::count(lines.begin(), lines.end(), text);
}

class MethodSectionTest : public MethodTest {
protected:
    // Delete and Retrieve find the order's row by its identity column OrderID.
    std::shared_ptr<JOVClass> KeyedOrder(const std::vector<std::string>& methods) {
        // The loops in this file remove "Order" from classes before calling again, so that only
        // one Order is present at a time.
        auto order = AddClass("Order", "Orders");
        order->TableName = "Orders";
        order->RetrieveByIdentityCol = true;
        order->DeleteByIdentityColumn = true;
        // Type 0 is the primary key and type 1 is the identity column. AddTypedKey names each key
        // by its type, so removing key "0" later leaves only the identity key.
        AddTypedKey(*order, 0, {{"OrderID", "Long"}});
        AddTypedKey(*order, 1, {{"OrderID", "Long"}});
        // Because OrderID is a Long, the Clear written for this class resets it as "mlngOrderID =
        // 0".
        AddProperty(*order, "OrderID", "Long", [](MOXProperty& p) { p.FieldIsIdentityCol = true; });
        for (const std::string& method : methods) {
            // Argument fields run VariableName, ParameterDataType, ColumnName, Index, so each
            // method takes one ByVal Long OrderID at index 1, bound to column OrderID.
            AddBuiltInMethod(*order, method, {{"OrderID", "Long", "OrderID", 1}});
        }
        return order;
    }
};

// The item is never put into classes. Its section holds only the Ping stub, with no Initialize and
// Terminate pair, whereas First, which is in the list, gets an empty pair. The false after the
// name makes Ping a user method, which is written as a stub.
TEST_F(MethodSectionTest, AnEmptyClassListGivesNoInitializeOrTerminate) {
    auto item = std::make_shared<JOVClass>(context);
    item->ClassName = "Item";
    item->MOXMethods()->Add("Ping", false, nullptr, "", "Public", false, "Ping");
    EXPECT_EQ(Section(*item), (Lines{"Public Sub Ping()", "End Sub"}));
}

// Children are matched by exact parent name, so Other, whose parent is "parent", gets no
// collection. Collections are created in list order and released in the same order. The
// FormatProperties catalogue property adds the line that switches formatting on.
TEST_F(MethodSectionTest, InitializeCreatesEveryExactChildsCollectionAndSwitchesFormattingOn) {
    auto parent = AddClass("Parent", "Parents");
    AddClass("First", "Firsts", "Parent");
    AddClass("Other", "Others", "parent");
    AddClass("Second", "Seconds", "Parent");
    AddCatalogueProperty(*parent, "FormatProperties");
    EXPECT_EQ(Section(*parent),
              (Lines{"Private Sub Class_Initialize()", "    Set mcolFirsts = New Firsts",
                     "    Set mcolSeconds = New Seconds", "    mblnFormatProperties = True", "End Sub",
                     "Private Sub Class_Terminate()", "    Set mcolFirsts = Nothing",
                     "    Set mcolSeconds = Nothing", "End Sub"}));
    // First has no children, so both of its procedures are empty.
    EXPECT_EQ(Section(*classes.Item("First")), (Lines{"Private Sub Class_Initialize()", "End Sub",
                                                      "Private Sub Class_Terminate()", "End Sub"}));
}

// Built-in names are compared with their case. "clear" and "add" write nothing, and neither does
// the unknown "Refresh". The lowercase entry is removed before Clear is added, because key lookups
// in this collection ignore case.
TEST_F(MethodSectionTest, BuiltInNamesAreComparedExactlyAndUnknownOnesWriteNothing) {
    auto item = AddClass("Item", "Items");
    AddBuiltInMethod(*item, "clear");
    AddBuiltInMethod(*item, "add");
    AddBuiltInMethod(*item, "Refresh");
    // Four lines are the empty Initialize and Terminate pair alone.
    EXPECT_EQ(Section(*item).size(), 4u);
    AddBuiltInMethod(*item, "Clear2");
    item->MOXMethods()->Remove("clear");
    AddBuiltInMethod(*item, "Clear");
    EXPECT_EQ(CountOf(Section(*item), "Public Sub Clear()"), 1);
}

// Delete needs Clear. On the first writing the generator appends a Clear to the model and appends
// its warning to RunWarnings with no separator. Writing again finds that Clear, so it adds neither
// a second method nor a second warning.
TEST_F(MethodSectionTest, DeleteWithoutClearAddsOneClearToTheModelAndTheWarningToTheRun) {
    auto order = KeyedOrder({"Delete"});
    generator.RunWarnings = "Earlier.";

    const Lines first = Section(*order);
    EXPECT_EQ(Lines(first.end() - 3, first.end()),
              (Lines{"Public Sub Clear()", "    mlngOrderID = 0", "End Sub"}))
        << "Clear joins the end of the methods before any is written";
    EXPECT_EQ(CountOf(first, "Public Sub Clear()"), 1);
    EXPECT_EQ(generator.RunWarnings,
              "Earlier.The Delete Method requires the clear method which was not included "
              "in the class definition. It has been added.");
    ASSERT_EQ(order->MOXMethods()->Count(), 2);
    // The collection is 1-based: item 1 is Delete and item 2 is the appended Clear.
    const auto clear = order->MOXMethods()->Item(2);
    EXPECT_EQ(clear->MethodName, "Clear");
    EXPECT_TRUE(clear->PlusMethod);
    EXPECT_EQ(clear->Arguments()->Count(), 0);
    EXPECT_EQ(clear->ReturnDataType, "");
    EXPECT_EQ(clear->Scope, "Public");
    EXPECT_FALSE(clear->DefaultMethod);
    // A lookup by the lowercase key returns the same object. Clear is also entered into the member
    // list, which is what keeps a later writing from adding it again.
    EXPECT_EQ(order->MOXMethods()->Item("clear"), clear);
    EXPECT_TRUE(order->MOXMembers()->Item("Clear"));
    // The warning goes only to RunWarnings and no message box is shown.
    EXPECT_TRUE(ui.Boxes.empty());

    // The warnings are snapshotted so the second writing can be shown to add nothing.
    const std::string warnings = generator.RunWarnings;
    const Lines second = Section(*order);
    EXPECT_EQ(CountOf(second, "Public Sub Clear()"), 1);
    EXPECT_EQ(second, first) << "every writing puts Clear in the same place";
    EXPECT_EQ(generator.RunWarnings, warnings);
    EXPECT_EQ(order->MOXMethods()->Count(), 2);
}

// For each of the three methods that need Clear, a member already named Clear blocks the addition.
// No Clear procedure is written, the method count stays at 1, and a different warning is recorded.
TEST_F(MethodSectionTest, AMemberNamedClearGetsNoSecondMemberOfThatNameAndNoBox) {
    for (const std::string method : {"Delete", "Retrieve", "RetrieveIdentity"}) {
        generator.RunWarnings.clear();
        classes.Remove("Order");
        auto order = KeyedOrder({method});
        AddProperty(*order, "Clear", "Boolean", [](MOXProperty&) {});
        // Clear is entered in the member list as well as being added as a property.
        order->MOXMembers()->Add("Clear", "Clear");
        const Lines section = Section(*order);
        EXPECT_EQ(CountOf(section, "Public Sub Clear()"), 0) << method;
        EXPECT_EQ(order->MOXMethods()->Count(), 1) << method;
        EXPECT_EQ(generator.RunWarnings, "The " + method +
                                             " Method requires the clear method, but the class already has a "
                                             "member named Clear.");
    }
    EXPECT_TRUE(ui.Boxes.empty());
}

// Add needs Clear only when property tracking is on and the class has no parent. RetrieveIdentity
// needs it only when it is actually written, which takes a primary key. For example, the child
// case with tracking on gives no Clear, no ClearPropertyTracking and an empty warning.
TEST_F(MethodSectionTest, ClearIsAddedOnlyForTheMethodsThatCallIt) {
    struct ClearCase {
        std::string Name;
        std::string Method;
        bool Tracking;
        bool Child;
        bool PrimaryKey;
        bool Added;
    };
    const std::vector<ClearCase> cases{
        {"a top-level Add clears its tracking", "Add", true, false, true, true},
        {"Add without tracking", "Add", false, false, true, false},
        {"a child's Add clears nothing", "Add", true, true, true, false},
        {"RetrieveIdentity that is written", "RetrieveIdentity", false, false, true, true},
        {"RetrieveIdentity without a primary key writes nothing", "RetrieveIdentity", false, false, false,
         false},
    };
    for (const ClearCase& c : cases) {
        generator.RunWarnings.clear();
        classes.Remove("Order");
        project.TrackPropertyChanges = c.Tracking;
        auto order = KeyedOrder({c.Method});
        // Only a non-empty parent name matters here. No Customer class is added.
        order->ParentClassName = c.Child ? "Customer" : "";
        if (!c.PrimaryKey) {
            // Key "0" is the primary key, as AddTypedKey names it, so only the identity key is
            // left.
            order->MOXKeys()->Remove("0");
        }
        const Lines section = Section(*order);
        EXPECT_EQ(CountOf(section, "Public Sub Clear()"), c.Added ? 1 : 0) << c.Name;
        // ClearPropertyTracking is written only when Clear was added and tracking is on.
        EXPECT_EQ(CountOf(section,
                          "Friend Sub ClearPropertyTracking(Optional ByVal IncludeChildren as Boolean = "
                          "False)"),
                  c.Added && c.Tracking ? 1 : 0)
            << c.Name;
        EXPECT_EQ(generator.RunWarnings,
                  c.Added ? "The " + c.Method +
                                " Method requires the clear method which was not included in the class "
                                "definition. It has been added."
                          : "")
            << c.Name;
    }
}

// The user's method is named in upper case, yet it satisfies Delete. No Clear is appended, no
// warning is recorded, and the count stays at 2, so the need for Clear is checked without regard
// to case.
TEST_F(MethodSectionTest, AnyClearMethodAlreadyThereIsEnough) {
    auto order = KeyedOrder({"Delete"});
    order->MOXMethods()->Add("CLEAR", false, nullptr, "", "Public", false, "CLEAR");
    EXPECT_EQ(Section(*order).back(), "End Sub") << "the user's CLEAR stub";
    EXPECT_EQ(generator.RunWarnings, "");
    EXPECT_EQ(order->MOXMethods()->Count(), 2);
}

// Totals is a user method marked as a stored procedure, so its lines are exactly those of
// SPVBSourceCode for that procedure. Clear carries the same flags but is still written as the
// built-in Clear, with an empty body because the class has no fields.
TEST_F(MethodSectionTest, StoredProcedureMethodsGoToTheirWriterUnlessTheyAreBuiltIn) {
    auto item = AddClass("Item", "Items");
    auto procedure = std::make_shared<SP>();
    procedure->SPName = "usp_Totals";
    procedure->SPMethodName = "Totals";
    procedure->SPParameters()->Add("@ItemID", "int", 3, "@ItemID")->Direction = SPDirection::Input;
    auto totals = item->MOXMethods()->Add("Totals", false, nullptr, "", "Public", false, "Totals");
    totals->MethodIsSP = true;
    totals->StoredProcedure = procedure;
    auto clear = AddBuiltInMethod(*item, "Clear");
    clear->MethodIsSP = true;
    clear->StoredProcedure = procedure;

    // The expected order mirrors the method collection: the Initialize and Terminate pair first,
    // then Totals, then Clear.
    Lines expected{"Private Sub Class_Initialize()", "End Sub", "Private Sub Class_Terminate()", "End Sub"};
    const Lines call = Texts(generator.SPVBSourceCode(*procedure, *item));
    expected.insert(expected.end(), call.begin(), call.end());
    expected.insert(expected.end(), {"Public Sub Clear()", "End Sub"});
    EXPECT_EQ(Section(*item), expected);

    // Once the stored procedure is gone, writing Totals raises a VbError rather than writing
    // anything, and the test checks its number.
    totals->StoredProcedure = nullptr;
    try {
        generator.WriteClassMethods(*item, classes);
        ADD_FAILURE() << "a method without its stored procedure is written";
    } catch (const VbError& error) {
        EXPECT_EQ(error.Number, 91);
    }
}

// One stub case: a label, a callback that shapes the Stub method, and the lines expected for it.
struct StubCase {
    std::string Name;
    std::function<void(MOXMethod&)> Configure;
    Lines Expected;
};

// Arguments are placed by index from 1 up to the argument count. In the five-argument case, index
// 0 and index 9 are dropped, and the two at index 1 keep their insertion order. A non-ByVal
// argument is written ByRef, an array gets "()", and a default follows "=" exactly as typed.
TEST_F(MethodSectionTest, UserMethodStubsCarryTheirDeclaredSignature) {
    auto args = [](MOXMethod& m, std::int16_t index, const std::string& name, bool byVal, bool optional,
                   const std::string& value, bool isArray) {
        // The column name is empty and the argument's name doubles as its key. Every argument is
        // typed String.
        m.Arguments()->Add("", index, byVal, name, "String", optional, value, isArray, name);
    };
    const std::vector<StubCase> cases{
        {"no arguments", [](MOXMethod&) {}, {"Public Sub Stub()", "End Sub"}},
        {"function",
         [](MOXMethod& m) {
             m.ReturnDataType = "Customer";
             m.Scope = "Friend";
         },
         {"Friend Function Stub() as Customer", "End Function"}},
        {"index order, repeated and out of range",
         [&args](MOXMethod& m) {
             args(m, 3, "Third", true, false, "", false);
             args(m, 1, "First", false, false, "", true);
             args(m, 0, "Zero", true, false, "", false);
             args(m, 1, "Again", true, false, "", false);
             args(m, 9, "Beyond", true, false, "", false);
         },
         {"Public Sub Stub(ByRef First() as String, ByVal Again as String, ByVal Third as String)",
          "End Sub"}},
        {"a default with quotes",
         [&args](MOXMethod& m) { args(m, 1, "Text", true, true, "\"say \"\"hi\"\"\"", false); },
         {"Public Sub Stub(Optional ByVal Text as String=\"say \"\"hi\"\"\")", "End Sub"}},
        {"default method",
         [](MOXMethod& m) {
             m.DefaultMethod = true;
             m.ReturnDataType = "Long";
         },
         {"Public Function Stub() as Long", "Attribute Stub.VB_UserMemId = 0", "End Function"}},
    };
    for (const StubCase& c : cases) {
        // A fresh class that is never in classes is made for each case, so the section holds only
        // the stub.
        JOVClass item(context);
        c.Configure(*item.MOXMethods()->Add("Stub", false, nullptr, "", "Public", false, "Stub"));
        EXPECT_EQ(Section(item), c.Expected) << c.Name;
    }
}

// Header and End lines are bold in the header colour (22). Body lines are plain in the code colour
// (11), and Attribute lines are bold in the hidden colour (33). The note for the unwritten
// Retrieve is bold in 255, which is not one of the three colours set here. Icons mark "Sub"
// procedures and the built-in "PlusMethod"; the user's Show has none.
TEST_F(MethodSectionTest, EveryLineHasTheLookOfItsKind) {
    context.Colours.PreviewPaneCodeTextColor = 11;
    context.Colours.PreviewPaneHeaderTextColor = 22;
    context.Colours.PreviewPaneHiddenTextColor = 33;
    auto item = AddClass("Item", "Items");
    AddField(*item, "ItemID", "Long");
    AddBuiltInMethod(*item, "Clear");
    // The true before the key makes Show the default method, which adds the VB_UserMemId line.
    item->MOXMethods()->Add("Show", false, nullptr, "", "Public", true, "Show");
    // Retrieve is added with neither a key nor an identity column, so only a comment line stands
    // in for it.
    AddBuiltInMethod(*item, "Retrieve");

    struct Look {
        std::string Text;
        bool Bold;
        OleColor Colour;
        std::string Icon;
    };
    const std::vector<Look> expected{
        {"Private Sub Class_Initialize()", true, 22, "Sub"},
        {"End Sub", true, 22, ""},
        {"Private Sub Class_Terminate()", true, 22, "Sub"},
        {"End Sub", true, 22, ""},
        {"Public Sub Clear()", true, 22, "PlusMethod"},
        {"    mlngItemID = 0", false, 11, ""},
        {"End Sub", true, 22, ""},
        {"Public Sub Show()", true, 22, ""},
        {"Attribute Show.VB_UserMemId = 0", true, 33, ""},
        {"End Sub", true, 22, ""},
        {"' The Retrieve Method of the class Item has not been written: no key column or identity column "
         "identifies its row.",
         true, 255, ""},
    };
    const MOXOutputs section = generator.WriteClassMethods(*item, classes);
    ASSERT_EQ(section.Count(), static_cast<long>(expected.size()));
    // Output items are 1-based, hence the shift by one into the expected vector.
    for (long i = 1; i <= section.Count(); ++i) {
        const MOXOutput& line = *section.Item(i);
        const Look& look = expected[static_cast<std::size_t>(i - 1)];
        EXPECT_EQ(line.LineText, look.Text);
        EXPECT_EQ(line.Bold, look.Bold) << look.Text;
        EXPECT_EQ(line.ForeColor, look.Colour) << look.Text;
        EXPECT_EQ(line.Icon, look.Icon) << look.Text;
    }
}

} // namespace
