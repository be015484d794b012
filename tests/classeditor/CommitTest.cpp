/*
 * Exercises frmAddEditClass as plain logic, with no widgets: the Shop fixture creates a SQLite
 * database of customers, orders and lines, a project named "Shop" and its class list. Its helpers
 * open the logic in mode 0 to add, 1 to edit or 2 to move, type into boxes through SetText, and
 * press OK or Cancel. The tests cover the name cleaning and its refusals, the duplicate rules R1
 * to R4, what a commit leaves in the class list and the name registry, the refresh of built-in
 * members, the report of missing subclass methods, and what Cancel hands back. The recording
 * interface keeps every message box and answers from a queue, so assertions read titles, texts,
 * icons and buttons from ui.Boxes.
 */
#include "ClassSectionWriter.h"
#include "DataSourceConnection.h"
#include "JOVClasses.h"
#include "MOXProject.h"
#include "RecordingUserInterface.h"
#include "TestDatabases.h"
#include "frmAddEditClass.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using testing::ElementsAre;

// A project named "Shop" on a SQLite database of customers and their
// orders; classes come into it through the class editor's own OK.
struct Shop {
    // The foreign keys give Orders a parent table in Customers and Lines one in Orders; the move
    // test later finds exactly one relationship on Order.
    Shop() {
        context.Project = std::make_shared<MOXProject>();
        context.Project->VBProjectName = "Shop";
        context.Classes = std::make_shared<JOVClasses>(context);
        // The database member is declared before connection, so its connection string exists when
        // the tables are created.
        connection.Open(database.ConnectionString());
        connection.Connection().Execute("CREATE TABLE Customers (CustomerID INTEGER PRIMARY KEY, Name TEXT)");
        connection.Connection().Execute(
            "CREATE TABLE Orders (OrderID INTEGER PRIMARY KEY, CustomerID INTEGER "
            "REFERENCES Customers (CustomerID))");
        connection.Connection().Execute("CREATE TABLE Lines (LineID INTEGER PRIMARY KEY, OrderID INTEGER "
                                        "REFERENCES Orders (OrderID))");
    }

    // Returns the logic before Form_Load, so callers can set TableName, ParentClassName or
    // CurrentClass before the load reads them.
    std::unique_ptr<frmAddEditClass> Dialog(long mode) {
        auto dialog = std::make_unique<frmAddEditClass>(context, connection);
        dialog->FormMode = mode;
        return dialog;
    }

    // A new class without table, loaded, its names typed.
    std::unique_ptr<frmAddEditClass> New(const std::string& className,
                                         const std::string& collectionName = {}) {
        // With no table set, this is a new class without table. An empty collectionName keeps
        // whatever the load and the typed class name proposed.
        auto dialog = Dialog(0);
        EXPECT_TRUE(dialog->Form_Load());
        dialog->SetText(dialog->Controls.txtClassName, className);
        if (!collectionName.empty()) {
            dialog->SetText(dialog->Controls.txtCollectionName, collectionName);
        }
        return dialog;
    }

    // A table dropped on the tree and the dialog's OK pressed.
    std::shared_ptr<JOVClass> Add(const std::string& table, const std::string& parent = {}) {
        auto dialog = Dialog(0);
        dialog->TableName = table;
        dialog->ParentClassName = parent;
        // Type 0 marks a table at the top, 1 a table under the given parent class.
        dialog->TableType = parent.empty() ? 0 : 1;
        EXPECT_TRUE(dialog->Form_Load());
        dialog->cmdOK_Click();
        // A failure names the table. The returned CurrentClass is the committed object.
        EXPECT_TRUE(dialog->Unloaded()) << table;
        return dialog->CurrentClass;
    }

    std::unique_ptr<frmAddEditClass> Edit(const std::string& className) {
        auto dialog = Dialog(1);
        // Edit hands the dialog the class list's own object, so a commit changes the live class.
        dialog->CurrentClass = context.Classes->Item(className);
        EXPECT_TRUE(dialog->Form_Load());
        return dialog;
    }

    // The tree's move road up to the dialog's show: the class out of the
    // project and its names out of the registry.
    std::unique_ptr<frmAddEditClass> Move(const std::string& className, const std::string& parent) {
        // Follows the tree's move: a clone is taken first, then its class and collection names
        // leave the registry and the original leaves the class list. Only then does mode 2 open on
        // the clone with the new parent.
        const auto copy = context.Classes->Item(className)->Clone();
        Names().Remove(copy->ClassName);
        Names().Remove(copy->CollectionName);
        context.Classes->Remove(className);
        auto dialog = Dialog(2);
        dialog->CurrentClass = copy;
        dialog->ParentClassName = parent;
        dialog->TableName = copy->TableName;
        EXPECT_TRUE(dialog->Form_Load());
        return dialog;
    }

    MOXClassCollectionNames& Names() const { return *context.Project->ClassCollectionNames(); }

    // Lists the names in the registry's iteration order, which the tests compare element by
    // element.
    std::vector<std::string> Registered() const {
        std::vector<std::string> names;
        for (const auto& name : Names()) {
            names.push_back(name->ClassCollectionName);
        }
        return names;
    }

    std::vector<std::string> ClassNames() const {
        std::vector<std::string> names;
        for (const auto& Class : *context.Classes) {
            names.push_back(Class->ClassName);
        }
        return names;
    }

    std::vector<std::string> Titles() const {
        std::vector<std::string> titles;
        for (const MessageBoxRequest& box : ui.Boxes) {
            titles.push_back(box.Title);
        }
        return titles;
    }

    // context keeps ui, and connection is built from context, so this order must hold.
    RecordingUserInterface ui;
    ProgramContext context{ui};
    TestDatabases::SqliteDatabase database;
    DataSourceConnection connection{context};
};

// ---- Checks 1 to 4 and the cleaning ----------------------------------------

struct NameCase {
    std::string ClassName;
    std::string CollectionName; // empty: the plural the class name proposes
    int Collection;             // the collection box
    std::string Refusal;        // the title of the refusing box; empty: committed
    std::string Focus;          // after a refusal
    // Read only when Refusal is empty; they are the names after cleaning.
    std::string CommittedClass;
    std::string CommittedCollection;
};

// Gives gtest a readable label for each parameter in failure output.
void PrintTo(const NameCase& c, std::ostream* out) {
    *out << c.ClassName << " / " << c.CollectionName;
}

class NameChecks : public testing::TestWithParam<NameCase> {};

// Project "Shop": 4 characters leave 35 for a name.
TEST_P(NameChecks, RefuseOrCommitTheCleanedNames) {
    const NameCase& c = GetParam();
    Shop shop;
    auto dialog = shop.New(c.ClassName, c.CollectionName);
    dialog->SetValue(dialog->Controls.chkGenerateCollection, c.Collection);
    // Starting on tab 3 shows that a refusal switches back to tab 0 and re-enables fraClass.
    dialog->SetTab(3);
    // Boxes from loading are dropped, so only the commit's boxes are checked.
    shop.ui.Boxes.clear();
    dialog->cmdOK_Click();
    if (c.Refusal.empty()) {
        ASSERT_TRUE(dialog->Unloaded());
        EXPECT_EQ(dialog->CurrentClass->ClassName, c.CommittedClass);
        EXPECT_EQ(dialog->CurrentClass->CollectionName, c.CommittedCollection);
        EXPECT_EQ(shop.context.Classes->Item(c.CommittedClass), dialog->CurrentClass);
        return;
    }
    EXPECT_FALSE(dialog->Unloaded());
    ASSERT_FALSE(shop.ui.Boxes.empty());
    EXPECT_EQ(shop.ui.Boxes.back().Title, c.Refusal);
    EXPECT_EQ(dialog->Controls.Tab, 0);
    EXPECT_TRUE(dialog->Controls.fraClass.Enabled);
    EXPECT_EQ(dialog->Controls.Focus, c.Focus);
    EXPECT_EQ(shop.context.Classes->Count(), 0);
    // A refused OK must leave the project unmarked as well as the class list empty.
    EXPECT_EQ(shop.context.Project->Modified(), false);
}

// 4 characters of "Shop" plus 35 make exactly 39, the limit; 36 characters go over it.
const std::string Long35(35, 'x');

// Worked cases: "Name!" with "Names" is cleaned to "Name_" and "Name_s", but with no collection
// name typed, the proposed "Name!s" is refused. "1Order" gains "A", "Select" gains "a", and in
// both the plural is proposed again. In the last case, 35 characters pass as typed but become 36
// with the "A", and 4 + 36 = 40 exceeds 39.
INSTANTIATE_TEST_SUITE_P(
    Cases, NameChecks,
    testing::Values(
        NameCase{"My Class", "", 1, "Invalid Class Name", "txtClassName"},
        NameCase{"My-Class", "", 1, "Invalid Class Name", "txtClassName"},
        NameCase{"My\"Class", "", 1, "Invalid Class Name", "txtClassName"},
        NameCase{"MyClass", "My Classes", 1, "Invalid Collection Name", "txtCollectionName"},
        // Without a collection its box is only cleaned.
        NameCase{"MyClass", "My Classes", 0, "", "", "MyClass", "My_Classes"},
        NameCase{"My_Class", "", 1, "", "", "My_Class", "My_Classes"},
        NameCase{"Name!", "Names", 1, "", "", "Name_", "Name_s"},
        NameCase{"Name!", "", 1, "Invalid Collection Name", "txtCollectionName"}, // "Name!s" splits
        NameCase{"!Name", "", 1, "", "", "_Name", "_Names"},
        NameCase{Long35, "Items", 1, "", "", Long35, "Items"},
        NameCase{Long35 + "x", "Items", 1, "Programmatic ID Too Long", "txtClassName"},
        NameCase{"Item", Long35 + "x", 1, "Programmatic ID Too Long", "txtCollectionName"},
        NameCase{"Item", Long35 + "x", 0, "", "", "Item", Long35 + "x"},
        // Cleaning proposes the plural again, over a collection name typed by hand.
        NameCase{"1Order", "Typed", 1, "", "", "A1Order", "A1Orders"},
        NameCase{"Select", "Typed", 1, "", "", "aSelect", "aSelects"},
        // Passes as typed, too long once cleaning has added its "A".
        NameCase{"1" + std::string(34, 'x'), "Items", 1, "Programmatic ID Too Long", "txtClassName"}));

// The first box quotes the project and the name as typed. After retyping, the box quotes the
// cleaned "A1…" name, and the class box already shows it, so cleaning writes back into the box
// before the length check refuses.
TEST(NameChecks, TheLengthBoxNamesProjectAndNameAsTypedAndAfterCleaning) {
    Shop shop;
    auto dialog = shop.New(Long35 + "x", "Items");
    dialog->cmdOK_Click();
    EXPECT_EQ(shop.ui.Boxes.back().Text,
              "Warning: The combined length of the project name (Shop) and the class name (" + Long35 +
                  "x) exceeds 39 characters.\r\nThe maximum length of the "
                  "combined names cannot exceed 39 characters. Your COM Object "
                  "will not compile successfully. Please make the class name "
                  "shorter.");
    EXPECT_EQ(shop.ui.Boxes.back().Icon, MsgIcon::Exclamation);
    dialog->SetText(dialog->Controls.txtClassName, "1" + std::string(34, 'x'));
    dialog->SetText(dialog->Controls.txtCollectionName, "Items");
    dialog->cmdOK_Click();
    EXPECT_THAT(shop.ui.Boxes.back().Text,
                testing::HasSubstr("the class name (A1" + std::string(34, 'x') + ")"));
    EXPECT_EQ(dialog->Controls.txtClassName.Text, "A1" + std::string(34, 'x'));
    EXPECT_FALSE(dialog->Unloaded());
}

// A typed character that Windows-1252 lacks arrives as "?" and cannot be
// stored: refused, although "?" at the end alone would be cleaned.
TEST(NameChecks, ATypedCharacterWithoutWindows1252ByteIsRefused) {
    Shop shop;
    auto dialog = shop.New("Item");
    // TypeText acts as keyboard input, unlike SetText; with the flag true, the trailing "?" is
    // refused instead of cleaned.
    dialog->TypeText(dialog->Controls.txtClassName, "Item?", true);
    dialog->cmdOK_Click();
    EXPECT_EQ(shop.ui.Boxes.back().Title, "Invalid Class Name");
    // Retyping with the flag false lets the class box pass, so the next OK reaches the collection
    // box.
    dialog->TypeText(dialog->Controls.txtClassName, "Item", false);
    dialog->TypeText(dialog->Controls.txtCollectionName, "Items?", true);
    dialog->cmdOK_Click();
    EXPECT_EQ(shop.ui.Boxes.back().Title, "Invalid Collection Name");
    // A name the program proposes is its own text again.
    dialog->SetText(dialog->Controls.txtClassName, "Entry");
    dialog->cmdOK_Click();
    EXPECT_TRUE(dialog->Unloaded());
}

// With the collection off, an emptied collection box does not stop the commit. It stores
// "InvalidName", shows a notice, and registers only the class name.
TEST(NameChecks, AnEmptiedCollectionWithoutCollectionIsCommittedAsInvalidName) {
    Shop shop;
    auto dialog = shop.New("Item");
    dialog->SetValue(dialog->Controls.chkGenerateCollection, 0);
    dialog->SetText(dialog->Controls.txtCollectionName, "");
    dialog->cmdOK_Click();
    ASSERT_TRUE(dialog->Unloaded());
    EXPECT_EQ(dialog->CurrentClass->CollectionName, "InvalidName");
    EXPECT_FALSE(dialog->CurrentClass->CreateCollection);
    EXPECT_THAT(shop.Titles(), testing::Contains("Invalid Name Detected"));
    EXPECT_THAT(shop.Registered(), ElementsAre("Item"));
}

// ---- R1 to R4 ----------------------------------------------------------------

struct RuleCase {
    long Mode;
    std::string ClassName;      // typed; empty: as loaded
    std::string CollectionName; // typed; empty: as proposed or loaded
    // With -1, the check box keeps the value the load gave it.
    int Collection;             // -1: as loaded
    std::string Title;          // empty: committed
    std::string Text;
    std::string Focus;
};

void PrintTo(const RuleCase& c, std::ostream* out) {
    *out << "mode " << c.Mode << ": " << c.ClassName << " / " << c.CollectionName;
}

class Rules : public testing::TestWithParam<RuleCase> {};

constexpr const char* R1 = "The Class Name cannot be the same name as the VB Project Name.";
constexpr const char* R2 = "The Class Name already exists in this project.";
constexpr const char* R3 = "The Collection Name cannot be the same name as the VB Project Name.";
constexpr const char* R4 = "The Collection Name already exists in this project.";

// The project holds Customer/Customers and, in edit mode, Order/Orders
// below it; a move takes Order out of the project.
TEST_P(Rules, RefuseBeforeAnythingIsRenamedOrRegistered) {
    const RuleCase& c = GetParam();
    Shop shop;
    shop.Add("Customers");
    shop.Add("Orders", "Customer");
    std::unique_ptr<frmAddEditClass> dialog;
    switch (c.Mode) {
    case 0:
        dialog = shop.New(c.ClassName);
        break;
    case 1:
        dialog = shop.Edit("Order");
        if (!c.ClassName.empty()) {
            dialog->SetText(dialog->Controls.txtClassName, c.ClassName);
        }
        break;
    default:
        dialog = shop.Move("Order", "Customer");
        break;
    }
    if (c.Collection >= 0) {
        dialog->SetValue(dialog->Controls.chkGenerateCollection, c.Collection);
    }
    if (!c.CollectionName.empty()) {
        dialog->SetText(dialog->Controls.txtCollectionName, c.CollectionName);
    }
    // Snapshots taken before OK prove that a refusal renames and registers nothing.
    const auto registered = shop.Registered();
    const auto classes = shop.ClassNames();
    shop.ui.Boxes.clear();
    dialog->cmdOK_Click();
    if (c.Title.empty()) {
        EXPECT_TRUE(dialog->Unloaded());
        EXPECT_TRUE(shop.ui.Boxes.empty());
        return;
    }
    EXPECT_FALSE(dialog->Unloaded());
    ASSERT_EQ(shop.ui.Boxes.size(), 1u);
    EXPECT_EQ(shop.ui.Boxes[0].Title, c.Title);
    EXPECT_THAT(shop.ui.Boxes[0].Text, testing::StartsWith(c.Text));
    // Rule refusals use the Information icon, unlike the Exclamation of the length box.
    EXPECT_EQ(shop.ui.Boxes[0].Icon, MsgIcon::Information);
    EXPECT_EQ(dialog->Controls.Focus, c.Focus);
    EXPECT_EQ(shop.Registered(), registered);
    EXPECT_EQ(shop.ClassNames(), classes);
}

// R1 and R3 compare letter case, so "SHOP" and "shop" pass, while R2 and R4 ignore it. R2 also
// refuses a class name equal to an existing collection name ("ORDERS"). An R3 refusal puts the
// focus on the class box, and in a move the unchanged names pass because Move unregistered them.
INSTANTIATE_TEST_SUITE_P(
    Cases, Rules,
    testing::Values(RuleCase{0, "Shop", "", 1, "Duplicate Name in Project", R1, "txtClassName"},
                    RuleCase{0, "SHOP", "", 1, "", "", ""}, // R1 counts letter case
                    RuleCase{0, "customer", "", 1, "Duplicate Class Name", R2, "txtClassName"},
                    RuleCase{0, "ORDERS", "Things", 1, "Duplicate Class Name", R2, "txtClassName"},
                    RuleCase{0, "Item", "Shop", 1, "Duplicate Name in Project", R3, "txtClassName"},
                    RuleCase{0, "Item", "shop", 1, "", "", ""},
                    RuleCase{0, "Item", "CUSTOMERS", 1, "Duplicate Class Name", R4, "txtCollectionName"},
                    RuleCase{0, "Item", "Customers", 0, "", "", ""}, // no collection, no R3 or R4
                    RuleCase{1, "ORDER", "", -1, "Duplicate Class Name", R2,
                             "txtClassName"}, // its own old name
                    RuleCase{1, "Shop", "", -1, "Duplicate Name in Project", R1, "txtClassName"},
                    RuleCase{1, "Purchase", "Customers", -1, "Duplicate Class Name", R4, "txtCollectionName"},
                    RuleCase{1, "", "ORDERS", -1, "Duplicate Class Name", R4, "txtCollectionName"},
                    RuleCase{1, "Purchase", "", -1, "", "", ""},
                    // The class box cannot take the focus in a move.
                    RuleCase{2, "", "customers", -1, "Duplicate Class Name", R4, "txtCollectionName"},
                    RuleCase{2, "", "", -1, "", "", ""}));

// While the collection is off, "Shop" in its box commits unchecked. Switching it on in edit brings
// R3, then R4 against the class name "ITEM", and finally "Items" commits and is registered.
TEST(Rules, SwitchingACollectionOnInEditChecksR3AndR4) {
    Shop shop;
    auto adding = shop.New("Item", "Items");
    adding->SetValue(adding->Controls.chkGenerateCollection, 0);
    adding->SetText(adding->Controls.txtCollectionName, "Shop");
    adding->cmdOK_Click();
    ASSERT_TRUE(adding->Unloaded());
    auto dialog = shop.Edit("Item");
    dialog->SetValue(dialog->Controls.chkGenerateCollection, 1);
    dialog->SetText(dialog->Controls.txtCollectionName, "Shop");
    dialog->cmdOK_Click();
    EXPECT_EQ(shop.ui.Boxes.back().Title, "Duplicate Name in Project");
    EXPECT_THAT(shop.ui.Boxes.back().Text, testing::StartsWith(R3));
    dialog->SetText(dialog->Controls.txtCollectionName, "ITEM");
    dialog->cmdOK_Click();
    EXPECT_THAT(shop.ui.Boxes.back().Text, testing::StartsWith(R4));
    dialog->SetText(dialog->Controls.txtCollectionName, "Items");
    dialog->cmdOK_Click();
    EXPECT_TRUE(dialog->Unloaded());
    EXPECT_THAT(shop.Registered(), ElementsAre("Item", "Items"));
}

// ---- What the opener finds, and the registry ----------------------------------

TEST(Commit, AddPutsTheNewClassIntoTheProjectRegisteredAndMarksItModified) {
    Shop shop;
    std::vector<std::string> added;
    // The listener records each name the class list announces as newly added.
    shop.context.Classes->NewClassAdded.AddListener([&](const std::string& name) { added.push_back(name); });
    auto dialog = shop.Dialog(0);
    dialog->TableName = "Customers";
    ASSERT_TRUE(dialog->Form_Load());
    dialog->cmdOK_Click();
    ASSERT_TRUE(dialog->Unloaded());
    EXPECT_EQ(shop.context.Classes->Item("Customer"), dialog->CurrentClass);
    // The load derives the class name "Customer" from the table "Customers".
    EXPECT_THAT(added, ElementsAre("Customer"));
    EXPECT_THAT(shop.Registered(), ElementsAre("Customer", "Customers"));
    EXPECT_TRUE(shop.context.Project->Modified());
    EXPECT_TRUE(dialog->CurrentClass->CreateCollection);
    EXPECT_TRUE(dialog->CurrentClass->IncludeAddExisting);
    EXPECT_EQ(dialog->CurrentClass->TableName, "Customers");
    EXPECT_EQ(dialog->CurrentClass->ParentClassName, "");
    // After the commit, the class keeps the table and the empty parent, while the dialog's own
    // TableName and ParentClassName are emptied.
    EXPECT_EQ(dialog->TableName, "");
    EXPECT_EQ(dialog->ParentClassName, "");
}

TEST(Commit, AddRefusedByTheModelShowsTheGeneralTabAndStaysOpen) {
    Shop shop;
    shop.Add("Customers");
    // The registry no longer has Customer, but the class list does, so the refusal comes from the
    // class list's add. The registry must then keep only what it had.
    shop.Names().Remove("Customer"); // the registry lost it; the classes still hold it
    auto dialog = shop.New("Customer", "Clients");
    dialog->SetTab(4);
    dialog->cmdOK_Click();
    EXPECT_FALSE(dialog->Unloaded());
    EXPECT_EQ(shop.ui.Boxes.back().Title, "Duplicate Class Name");
    EXPECT_EQ(dialog->Controls.Tab, 0);
    EXPECT_THAT(shop.Registered(), ElementsAre("Customers"));
}

TEST(Commit, EditRenamesTheSameObjectEverywhere) {
    Shop shop;
    shop.Add("Customers");
    const auto order = shop.Add("Orders", "Customer");
    shop.Add("Lines", "Order");
    shop.context.Classes->ClassNameChanged.AddListener(
        [&](const std::string& oldName, const std::string& newName) {
            // Forwards every rename to the children's ParentClassName, which the test then reads
            // on Line.
            shop.context.Classes->RenameParentClassName(oldName, newName);
        });
    // Cleared here so the final assertion shows that the edit itself marks the project modified.
    shop.context.Project->SetModified(false);
    auto dialog = shop.Edit("Order");
    dialog->SetText(dialog->Controls.txtClassName, "Purchase");
    dialog->cmdOK_Click();
    ASSERT_TRUE(dialog->Unloaded());
    EXPECT_EQ(dialog->CurrentClass, order);
    EXPECT_EQ(shop.context.Classes->Item("Purchase"), order);
    EXPECT_EQ(order->ClassName, "Purchase");
    // The collection name follows the new class name as the proposed plural.
    EXPECT_EQ(order->CollectionName, "Purchases");
    EXPECT_EQ(shop.context.Classes->Item("Line")->ParentClassName, "Purchase");
    EXPECT_THAT(shop.Registered(),
                ElementsAre("Customer", "Customers", "Line", "Lines", "Purchase", "Purchases"));
    EXPECT_TRUE(shop.context.Project->Modified());
}

struct RegistryCase {
    std::string Description;
    std::string ClassName; // typed; empty: kept
    std::string CollectionName;
    int Collection;
    std::vector<std::string> Registered;
};

// Class Order with the collection "ORDER" share one entry.
TEST(Commit, EditKeepsTheRegistryInStepWithTheNames) {
    // A registry entry covers both "Order" and "ORDER". Renaming the class leaves "ORDER" with an
    // entry of its own, and switching the collection off leaves only the class name.
    const std::vector<RegistryCase> cases{
        {"collection off", "", "", 0, {"Order"}},
        {"collection renamed", "", "Purchases", 1, {"Order", "Purchases"}},
        {"class renamed", "Buy", "ORDER", 1, {"Buy", "ORDER"}},
        {"both renamed", "Buy", "Buys", 1, {"Buy", "Buys"}},
    };
    for (const RegistryCase& c : cases) {
        Shop shop;
        auto adding = shop.New("Order", "ORDER");
        adding->cmdOK_Click();
        ASSERT_TRUE(adding->Unloaded());
        ASSERT_THAT(shop.Registered(), ElementsAre("Order"));
        auto dialog = shop.Edit("Order");
        if (!c.ClassName.empty()) {
            dialog->SetText(dialog->Controls.txtClassName, c.ClassName);
        }
        if (!c.CollectionName.empty()) {
            dialog->SetText(dialog->Controls.txtCollectionName, c.CollectionName);
        }
        dialog->SetValue(dialog->Controls.chkGenerateCollection, c.Collection);
        dialog->cmdOK_Click();
        ASSERT_TRUE(dialog->Unloaded()) << c.Description;
        EXPECT_EQ(shop.Registered(), c.Registered) << c.Description;
    }
}

// A collection that was off never registered its name; switching it on
// under a new name leaves the entry of the class that holds that name.
TEST(Commit, SwitchingACollectionOnLeavesAnotherClassesEntry) {
    Shop shop;
    shop.Add("Customers");
    auto adding = shop.New("Item", "Items");
    adding->SetValue(adding->Controls.chkGenerateCollection, 0);
    // The collection is off, so "Customer", though taken, commits unchecked and is not registered.
    adding->SetText(adding->Controls.txtCollectionName, "Customer");
    adding->cmdOK_Click();
    ASSERT_TRUE(adding->Unloaded());
    auto dialog = shop.Edit("Item");
    dialog->SetValue(dialog->Controls.chkGenerateCollection, 1);
    dialog->SetText(dialog->Controls.txtCollectionName, "Items");
    dialog->cmdOK_Click();
    ASSERT_TRUE(dialog->Unloaded());
    // Customer's entry survives Item's collection being switched on, and "Items" is added beside
    // it.
    EXPECT_THAT(shop.Registered(), ElementsAre("Customer", "Customers", "Item", "Items"));
}

TEST(Commit, MoveRegistersTheClassNameOnlyAndDropsRetrieveIdentityUnderAParent) {
    Shop shop;
    shop.Add("Customers");
    const auto order = shop.Add("Orders");
    // Order starts at the top with RetrieveIdentity as both a method and a member, and with its
    // collection off.
    order->MOXMethods()->Add("RetrieveIdentity", true, nullptr, "", "Public", false, "RetrieveIdentity");
    order->MOXMembers()->Add("RetrieveIdentity", "RetrieveIdentity");
    order->CreateCollection = false;
    // Cleared so the last assertion shows a move does not mark the project modified.
    shop.context.Project->SetModified(false);
    auto dialog = shop.Move("Order", "Customer");
    const auto moved = dialog->CurrentClass;
    dialog->cmdOK_Click();
    ASSERT_TRUE(dialog->Unloaded());
    EXPECT_EQ(dialog->CurrentClass, moved);
    EXPECT_EQ(moved->ParentClassName, "Customer");
    EXPECT_TRUE(moved->CreateCollection);
    EXPECT_EQ(moved->CollectionName, "Orders");
    EXPECT_EQ(moved->MOXMethods()->Item("RetrieveIdentity"), nullptr);
    EXPECT_EQ(moved->MOXMembers()->Item("RetrieveIdentity"), nullptr);
    EXPECT_EQ(moved->MOXRelationships()->Count(), 1);
    // The move registers only "Order"; its collection "Orders" stays out of the registry, although
    // the collection is now on.
    EXPECT_THAT(shop.Registered(), ElementsAre("Customer", "Customers", "Order"));
    EXPECT_FALSE(shop.context.Project->Modified());
}

// ---- The built-in refresh -------------------------------------------------------

TEST(Commit, BuiltInMembersFollowTheCommittedNames) {
    Shop shop;
    auto dialog = shop.Dialog(0);
    dialog->TableName = "Customers";
    ASSERT_TRUE(dialog->Form_Load());
    JOVClass& added = *dialog->CurrentClass;
    // User-added members, which the refresh must leave as they are.
    added.MOXMethods()->Add("Clone2", false, nullptr, "Kept", "Public", false, "Clone2");
    added.MOXEvents()->Add("Changed", nullptr, false, "Changed");
    dialog->SetText(dialog->Controls.txtClassName, "Client");
    dialog->SetText(dialog->Controls.txtCollectionName, "Clientele");
    // Stale return types are set after typing, so only OK can restore them.
    added.MOXMethods()->Item("Clone")->ReturnDataType = "Stale";
    added.MOXMethods()->Item("RetrieveList")->ReturnDataType = "Stale";
    dialog->cmdOK_Click();
    ASSERT_TRUE(dialog->Unloaded());
    EXPECT_EQ(added.MOXMethods()->Item("Clone")->ReturnDataType, "Client");
    EXPECT_EQ(added.MOXMethods()->Item("RetrieveList")->ReturnDataType, "Clientele");
    EXPECT_EQ(added.MOXMethods()->Item("Clone2")->ReturnDataType, "Kept");
    for (const auto& event : *added.MOXEvents()) {
        const auto parameters = event->MOXEventParameters();
        // RecordDeleted, ErrorOccurred and the user's Changed must not gain an "aClient"
        // parameter; every other event must carry exactly that one parameter.
        if (event->EventName == "RecordDeleted" || event->EventName == "ErrorOccurred" ||
            event->EventName == "Changed") {
            EXPECT_TRUE(parameters->Count() == 0 || parameters->Item(1)->VariableName != "aClient")
                << event->EventName;
            continue;
        }
        ASSERT_EQ(parameters->Count(), 1) << event->EventName;
        const MOXParameter& parameter = *parameters->Item("aClient");
        EXPECT_EQ(parameter.ParameterDataType, "Client");
        EXPECT_FALSE(parameter.ByValIndicator);
        EXPECT_EQ(parameter.Index, 1);
        EXPECT_FALSE(parameter.OptionalIndicator);
        EXPECT_FALSE(parameter.IsArray);
    }
    EXPECT_NE(added.MOXEvents()->Item("RecordAdded"), nullptr);
}

// ---- CheckSubclassMethods ----------------------------------------------------------

TEST(CheckSubclassMethods, NamesEachMissingMethodOfEverySubclassBelow) {
    Shop shop;
    shop.Add("Customers");
    shop.Add("Orders", "Customer");
    shop.Add("Lines", "Order");
    shop.context.Classes->Item("Order")->MOXMethods()->Remove("Update");
    shop.context.Classes->Item("Line")->MOXMethods()->Remove("Delete");
    auto dialog = shop.Edit("Customer");
    std::vector<std::string> asked;
    // The stub gives node texts in tree order, collection before class, and records which class
    // was asked about.
    dialog->NodesBelowClass = [&](const std::string& name) {
        asked.push_back(name);
        return std::vector<std::string>{"Orders", "Order", "Lines", "Line"};
    };
    shop.ui.Boxes.clear();
    dialog->cmdOK_Click();
    ASSERT_TRUE(dialog->Unloaded());
    // The lookup runs once, for the edited class only.
    EXPECT_THAT(asked, ElementsAre("Customer"));
    ASSERT_EQ(shop.ui.Boxes.size(), 1u);
    EXPECT_EQ(shop.ui.Boxes[0].Title, "Modifications Are Needed");
    EXPECT_EQ(shop.ui.Boxes[0].Icon, MsgIcon::None);
    EXPECT_EQ(shop.ui.Boxes[0].Buttons, MsgButtons::OK);
    EXPECT_EQ(shop.ui.Boxes[0].Text,
              "There are manual modifications you need to make to ensure that your generated "
              "code will compile correctly:\r\n"
              "The Update method must be added to the Order class.\r\n"
              "The Delete method must be added to the Line class.\r\n");
}

TEST(CheckSubclassMethods, SaysNothingWhenTheSubclassesHaveEveryMethod) {
    Shop shop;
    shop.Add("Customers");
    shop.Add("Orders", "Customer");
    auto dialog = shop.Edit("Customer");
    // Both subclasses keep every method from Add, so no box appears.
    dialog->NodesBelowClass = [](const std::string&) { return std::vector<std::string>{"Orders", "Order"}; };
    shop.ui.Boxes.clear();
    dialog->cmdOK_Click();
    EXPECT_TRUE(dialog->Unloaded());
    EXPECT_TRUE(shop.ui.Boxes.empty());
}

// ---- Cancel ------------------------------------------------------------------------

TEST(Cancel, AsksWhenChangedAndNoKeepsTheDialogWithItsChanges) {
    Shop shop;
    shop.Add("Customers");
    auto dialog = shop.Edit("Customer");
    const auto edited = dialog->CurrentClass;
    dialog->SetText(dialog->Controls.txtClassName, "Client");
    shop.ui.Boxes.clear();
    shop.ui.Answers.push_back(MsgResult::No);
    dialog->cmdCancel_Click();
    ASSERT_EQ(shop.ui.Boxes.size(), 1u);
    const MessageBoxRequest& box = shop.ui.Boxes[0];
    EXPECT_EQ(box.Title, "Discard Changes?");
    EXPECT_EQ(box.Text, "This class has been modified, do you want to discard all changes to this class?");
    EXPECT_EQ(box.Buttons, MsgButtons::YesNo);
    EXPECT_EQ(box.Icon, MsgIcon::Question);
    // Button 2 makes No the default answer.
    EXPECT_EQ(box.DefaultButton, 2);
    EXPECT_FALSE(dialog->Unloaded());
    // No keeps the typed text and the same class object.
    EXPECT_EQ(dialog->Controls.txtClassName.Text, "Client");
    EXPECT_EQ(dialog->CurrentClass, edited);
}

struct CancelCase {
    std::string Description;
    long Mode;
    bool Change;         // a name typed: ClassChanged
    bool ChangeSilently; // a member added straight to the class
    int Boxes;
    bool SameObject;
};

// Yes to every question. A copy comes back equal to the class as it opened.
TEST(Cancel, HandsBackWhatTheOpenerKeeps) {
    // Add never hands back a copy; edit hands one back whenever the class changed, even without
    // the question; a move always does. Only a typed change asks. After a move, the count is 1
    // because Move took Order out and Cancel does not restore it.
    const std::vector<CancelCase> cases{
        {"add, unchanged", 0, false, false, 0, true},
        {"add, changed", 0, true, false, 1, true},
        {"edit, unchanged", 1, false, false, 0, true},
        {"edit, changed", 1, true, false, 1, false},
        {"edit, changed without ClassChanged", 1, false, true, 0, false},
        {"move, unchanged", 2, false, false, 0, false},
        {"move, changed", 2, true, false, 1, false},
    };
    for (const CancelCase& c : cases) {
        Shop shop;
        shop.Add("Customers");
        shop.Add("Orders", "Customer");
        std::unique_ptr<frmAddEditClass> dialog = c.Mode == 0   ? shop.New("Item")
                                                  : c.Mode == 1 ? shop.Edit("Order")
                                                                : shop.Move("Order", "Customer");
        if (c.Mode == 0) {
            // New sets the name; start again from the load's state.
            dialog = shop.Dialog(0);
            ASSERT_TRUE(dialog->Form_Load());
        }
        const auto opened = dialog->CurrentClass;
        // The section text of the class as opened. In add mode, nothing is compared, because the
        // same object comes back.
        const std::string openedSection = c.Mode == 0 ? "" : ClassSectionText(*dialog->WorkingClass);
        const auto registered = shop.Registered();
        if (c.Change) {
            dialog->SetText(dialog->Controls.txtCollectionName, "Purchases");
        }
        if (c.ChangeSilently) {
            // Changed behind the dialog's back: no question is asked, but edit still returns a
            // copy.
            opened->MOXMethods()->Add("Extra", false, nullptr, "", "Public", false, "Extra");
        }
        shop.ui.Boxes.clear();
        shop.ui.Answers.push_back(MsgResult::Yes);
        dialog->cmdCancel_Click();
        EXPECT_TRUE(dialog->Unloaded()) << c.Description;
        EXPECT_EQ(static_cast<int>(shop.ui.Boxes.size()), c.Boxes) << c.Description;
        EXPECT_EQ(dialog->CurrentClass == opened, c.SameObject) << c.Description;
        if (!c.SameObject) {
            EXPECT_EQ(ClassSectionText(*dialog->CurrentClass), openedSection) << c.Description;
        }
        EXPECT_EQ(shop.Registered(), registered) << c.Description;
        EXPECT_EQ(shop.context.Classes->Count(), c.Mode == 2 ? 1 : 2) << c.Description;
    }
}

// Values a refused OK wrote into the live class come back with Cancel.
TEST(Cancel, UndoesWhatARefusedOkWroteIntoTheLiveClass) {
    Shop shop;
    shop.Add("Customers");
    auto dialog = shop.Edit("Customer");
    const auto edited = dialog->CurrentClass;
    ASSERT_FALSE(edited->CollectionAddNewKey);
    // Set directly on the control; the refused OK still writes it into the live class.
    dialog->Controls.chkNewKey.Value = 1;
    // "customer" clashes with Customer under R4, which ignores case, so this OK is refused.
    dialog->SetText(dialog->Controls.txtCollectionName, "customer");
    dialog->cmdOK_Click();
    ASSERT_FALSE(dialog->Unloaded());
    EXPECT_TRUE(edited->CollectionAddNewKey);
    shop.ui.Answers.push_back(MsgResult::Yes);
    dialog->cmdCancel_Click();
    ASSERT_TRUE(dialog->Unloaded());
    // Cancel hands back a different object that lacks the value the refused OK wrote.
    EXPECT_NE(dialog->CurrentClass, edited);
    EXPECT_FALSE(dialog->CurrentClass->CollectionAddNewKey);
}

} // namespace
