/*
 * Checks the property editor dialog on an Employee class built here in a small project, without
 * the shared member fixture. The fixture fills the project's class list and Employee's properties,
 * method and member entries. Each test opens a fresh dialog in add or edit mode, drives its
 * setters and buttons, and compares property order, member entries, default flags and the message
 * boxes recorded by RecordingUserInterface. Answers pushed onto that recorder decide the questions
 * the dialog asks.
 */
#include "frmAddEditProperty.h"
#include "JOVClasses.h"
#include "RecordingUserInterface.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

// The class Employee under edit, in a project whose classes are Customer
// (with its collection Customers) and Order (without one). Employee has the
// plain properties Title (the default property) and Notes, the field
// property FirstName and the method Retrieve (the default method).
namespace {

using testing::ElementsAre;
using Strings = std::vector<std::string>;

class AdditionalProperty : public testing::Test {
protected:
    // The class list must exist before AddProjectClass adds to it. Every property and the method
    // also get a member entry, so name clashes can be found across member kinds.
    AdditionalProperty() {
        context.Classes = std::make_shared<JOVClasses>(context);
        AddProjectClass("Customer", "Customers");
        AddProjectClass("Order", "");
        AddProperty("Title", "", true);
        AddProperty("FirstName", "First Name", false);
        AddProperty("Notes", "", false);
        Class->MOXMethods()->Add("Retrieve", true, nullptr, "Boolean", "Public", true, "Retrieve");
        Class->MOXMembers()->Add("Retrieve", "Retrieve");
    }

    void AddProjectClass(const std::string& name, const std::string& collection) {
        auto projectClass = std::make_shared<JOVClass>(context);
        projectClass->ClassName = name;
        // An empty collection name means no collection, as for Order.
        projectClass->CreateCollection = !collection.empty();
        projectClass->CollectionName = collection;
        context.Classes->AddExisting(projectClass, name);
    }

    // Every property is a public String with a Get; only the field name and the default flag vary.
    void AddProperty(const std::string& name, const std::string& field, bool isDefault) {
        auto property = std::make_shared<MOXProperty>();
        property->PropertyName = name;
        property->FieldName = field;
        property->DataType = "String";
        property->Scope = "Public";
        property->DefaultProperty = isDefault;
        property->PropertyGet = true;
        Class->MOXProperties()->AddExisting(property, name);
        Class->MOXMembers()->Add(name, name);
    }

    // A new dialog is made on each call so nothing carries over between opens in one test. Prop
    // stays unset when no name is given, which is the add case. As the captions show, the tests
    // use 0 for add and 1 for edit.
    frmAddEditProperty& Open(int mode, const std::string& name = {}) {
        form = std::make_unique<frmAddEditProperty>(context);
        form->FormMode = mode;
        form->CurrentClass = Class;
        if (!name.empty()) {
            form->Prop = Class->MOXProperties()->Item(name);
        }
        form->Form_Load();
        return *form;
    }

    Strings PropertyNames() const {
        Strings names;
        for (const auto& property : *Class->MOXProperties()) {
            names.push_back(property->PropertyName);
        }
        return names;
    }

    Strings MemberNames() const {
        Strings names;
        for (const auto& member : *Class->MOXMembers()) {
            names.push_back(member->MemberName);
        }
        return names;
    }

    Strings BoxTitles() const {
        Strings titles;
        for (const MessageBoxRequest& box : ui.Boxes) {
            titles.push_back(box.Title);
        }
        return titles;
    }

    // Declaration order matters here: context is built from ui and Class from context, so ui must
    // come first.
    RecordingUserInterface ui;
    ProgramContext context{ui};
    std::shared_ptr<JOVClass> Class = std::make_shared<JOVClass>(context);
    std::unique_ptr<frmAddEditProperty> form;
};

// A new property starts on the Variant entry with Get and Let/Set ticked, Public scope and no
// default. OK needs both a name and a type, so clearing the type disables it again.
TEST_F(AdditionalProperty, ANewPropertyStartsFromTheDefaults) {
    Open(0);
    EXPECT_EQ(form->Caption, "Add New Property");
    EXPECT_EQ(form->txtPropertyName, "");
    EXPECT_EQ(form->cmbDataType, "Variant");
    EXPECT_EQ(form->TypeItems.at(form->TypeIndex).Key, ":11");
    EXPECT_EQ(form->chkPropertyGet.Value, 1);
    EXPECT_EQ(form->chkPropertyLetSet.Value, 1);
    EXPECT_EQ(form->Scope, ScopeOption::Public);
    EXPECT_EQ(form->chkDefaultProperty.Value, 0);
    EXPECT_FALSE(form->cmdOK.Enabled);
    form->SetPropertyName("Age");
    EXPECT_TRUE(form->cmdOK.Enabled);
    form->TypeDataType("");
    EXPECT_FALSE(form->cmdOK.Enabled);
}

// The eleven built-in types come in the listed order, followed by each project class and, where it
// has one, its collection. Order brings no collection row.
TEST_F(AdditionalProperty, TheTypeListOffersTheTypesThenTheClassesWithTheirCollections) {
    Open(0);
    Strings items;
    for (const PropertyTypeItem& item : form->TypeItems) {
        items.push_back(item.Key + " " + item.Text + " " + item.Image);
    }
    EXPECT_THAT(items, ElementsAre(":2 Byte Byte", ":9 Boolean Boolean", ":4 Currency Currency",
                                   ":8 Date Date", ":7 Double Double", ":5 Integer Integer",
                                   ":1 String String", ":3 Long Long", ":10 Object Class", ":6 Single Single",
                                   ":11 Variant Variant", "Customer Customer Class",
                                   "Customers Customers Collection", "Order Order Class"));
}

// Blanks and underscores are dropped, an all-underscore name falls back to InvalidName, and Da_te
// is stored as aDate. Every case raises one box except unit_price, which is cleaned silently.
TEST_F(AdditionalProperty, TheNameIsCleanedAndAddedLast) {
    struct NameCase {
        std::string Typed;
        std::string Stored;
        std::size_t Boxes;
    } const cases[] = {{"Middle Name", "MiddleName", 1},
                       {"unit_price", "unitprice", 0},
                       {"___", "InvalidName", 1},
                       {"Da_te", "aDate", 1}};
    for (const NameCase& c : cases) {
        ui.Boxes.clear();
        Open(0);
        form->SetPropertyName(c.Typed);
        // Index 6 of the type list is the String entry, counting Byte as 0, so every property here
        // is stored as String.
        form->PickDataType(6);
        ASSERT_TRUE(form->cmdOK_Click()) << c.Typed;
        EXPECT_EQ(ui.Boxes.size(), c.Boxes) << c.Typed;
        EXPECT_EQ(PropertyNames().back(), c.Stored);
        EXPECT_EQ(Class->MOXProperties()->LastIndex(), c.Stored);
        EXPECT_NE(Class->MOXMembers()->Item(c.Stored), nullptr);
        const auto added = Class->MOXProperties()->Item(c.Stored);
        EXPECT_EQ(added, form->Prop);
        EXPECT_EQ(added->DataType, "String");
        EXPECT_TRUE(added->AddToClass);
        EXPECT_TRUE(added->PropertyGet && added->PropertyLetSet);
        EXPECT_EQ(added->Scope, "Public");
        EXPECT_EQ(added->FieldName, "");
    }
}

// first name cleans to firstname, which clashes with FirstName, so the two boxes come in that
// order. The cleaned name is written back with focus requested, and nothing in the class changes,
// not even the default flags.
TEST_F(AdditionalProperty, AUsedNameComesBackCleanedAndTheDialogStaysOpen) {
    const Strings properties = PropertyNames();
    const Strings members = MemberNames();
    Open(0);
    form->SetPropertyName("first name");
    form->SetDefaultProperty(1);
    ui.Boxes.clear();
    EXPECT_FALSE(form->cmdOK_Click());
    EXPECT_THAT(BoxTitles(), ElementsAre("Invalid Name Detected", "Duplicate Member Name"));
    EXPECT_EQ(form->txtPropertyName, "firstname");
    EXPECT_TRUE(form->FocusName);
    EXPECT_EQ(PropertyNames(), properties);
    EXPECT_EQ(MemberNames(), members);
    EXPECT_TRUE(Class->MOXProperties()->Item("Title")->DefaultProperty);
    EXPECT_TRUE(Class->MOXMethods()->Item("Retrieve")->DefaultMethod);
}

// A refused rename writes nothing, not even the other members' default
// flags; the next OK with a free name does.
TEST_F(AdditionalProperty, ARefusedRenameThenAFreeOne) {
    const auto notes = Class->MOXProperties()->Item("Notes");
    Open(1, "Notes");
    EXPECT_EQ(form->Caption, "Edit Notes");
    form->SetPropertyName("Retrieve");
    form->SetDefaultProperty(1);
    form->ClickScope(ScopeOption::Friend);
    // Retrieve clashes with the method, so the typed name stays as it was and no focus is
    // requested.
    EXPECT_FALSE(form->cmdOK_Click());
    EXPECT_EQ(form->txtPropertyName, "Retrieve");
    EXPECT_FALSE(form->FocusName);
    EXPECT_TRUE(Class->MOXProperties()->Item("Title")->DefaultProperty);
    EXPECT_TRUE(Class->MOXMethods()->Item("Retrieve")->DefaultMethod);
    EXPECT_FALSE(notes->DefaultProperty);
    EXPECT_EQ(notes->Scope, "Public");
    EXPECT_NE(Class->MOXMembers()->Item("Notes"), nullptr);

    // With a free name, the pending default tick and Friend scope land on a new Remarks object.
    // The other default flags are cleared and the Notes member entry goes away.
    form->SetPropertyName("Remarks");
    EXPECT_TRUE(form->cmdOK_Click());
    EXPECT_THAT(PropertyNames(), ElementsAre("Title", "FirstName", "Remarks"));
    const auto remarks = Class->MOXProperties()->Item("Remarks");
    EXPECT_NE(remarks, notes) << "a copy under the new name";
    EXPECT_TRUE(remarks->DefaultProperty);
    EXPECT_EQ(remarks->Scope, "Friend");
    EXPECT_FALSE(Class->MOXProperties()->Item("Title")->DefaultProperty);
    EXPECT_FALSE(Class->MOXMethods()->Item("Retrieve")->DefaultMethod);
    EXPECT_EQ(Class->MOXMembers()->Item("Notes"), nullptr);
}

// Retrieve's default is cleared first, so Title is the only default member and nothing is asked.
// Keeping the name keeps Title first.
TEST_F(AdditionalProperty, AnEditKeepingTheNameKeepsThePlace) {
    Class->MOXMethods()->Item("Retrieve")->DefaultMethod = false;
    Open(1, "Title");
    form->SetPropertyLetSet(1);
    EXPECT_TRUE(form->cmdOK_Click());
    EXPECT_THAT(PropertyNames(), ElementsAre("Title", "FirstName", "Notes"));
    EXPECT_TRUE(Class->MOXProperties()->Item("Title")->PropertyLetSet);
    EXPECT_TRUE(ui.Boxes.empty()) << "the only default member asks nothing";
    EXPECT_TRUE(Class->MOXProperties()->Item("Title")->DefaultProperty);
}

// An unknown scope shows as Public. Cancel keeps the stored text, while OK writes Public.
TEST_F(AdditionalProperty, AnUnknownScopeIsPublic) {
    const auto notes = Class->MOXProperties()->Item("Notes");
    notes->Scope = "Weird";
    Open(1, "Notes");
    EXPECT_EQ(form->Scope, ScopeOption::Public);
    EXPECT_TRUE(form->cmdCancel_Click());
    EXPECT_EQ(notes->Scope, "Weird");
    Open(1, "Notes");
    EXPECT_TRUE(form->cmdOK_Click());
    EXPECT_EQ(notes->Scope, "Public");
}

// A type missing from the list stays in the combo with no selected item, index -1, and is saved
// unchanged.
TEST_F(AdditionalProperty, ATypeTheListLacksIsKept) {
    Class->MOXProperties()->Item("Notes")->DataType = "Vendor";
    Open(1, "Notes");
    EXPECT_EQ(form->cmbDataType, "Vendor");
    EXPECT_EQ(form->TypeIndex, -1);
    EXPECT_TRUE(form->cmdOK_Click());
    EXPECT_EQ(Class->MOXProperties()->Item("Notes")->DataType, "Vendor");
}

// The OK is refused because Retrieve is taken. The following Cancel must leave every field as the
// clone taken beforehand, with the same object in the list and Title still the default.
TEST_F(AdditionalProperty, CancelRestoresTheProperty) {
    const auto notes = Class->MOXProperties()->Item("Notes");
    const auto before = notes->Clone();
    Open(1, "Notes");
    form->SetPropertyName("Retrieve");
    form->TypeDataType("Long");
    form->SetPropertyGet(0);
    form->SetPropertyLetSet(1);
    form->ClickScope(ScopeOption::Private);
    form->SetDefaultProperty(1);
    form->cmdOK_Click();
    EXPECT_TRUE(form->cmdCancel_Click());
    EXPECT_EQ(notes->PropertyName, before->PropertyName);
    EXPECT_EQ(notes->DataType, before->DataType);
    EXPECT_EQ(notes->PropertyGet, before->PropertyGet);
    EXPECT_EQ(notes->PropertyLetSet, before->PropertyLetSet);
    EXPECT_EQ(notes->Scope, before->Scope);
    EXPECT_EQ(notes->DefaultProperty, before->DefaultProperty);
    EXPECT_EQ(Class->MOXProperties()->Item("Notes"), notes);
    EXPECT_TRUE(Class->MOXProperties()->Item("Title")->DefaultProperty);
}

// Ticking the default in edit mode asks two questions, first about the current default property
// and then about the current default method, and the tick stays.
TEST_F(AdditionalProperty, TickingTheDefaultAsksAboutThePropertyThenTheMethod) {
    Open(1, "Notes");
    form->SetDefaultProperty(1);
    ASSERT_EQ(ui.Boxes.size(), 2U);
    EXPECT_EQ(ui.Boxes[0].Title, "Confirm Change Default Property");
    EXPECT_EQ(ui.Boxes[0].Text, "The Title property is currently set as the default property.\r\n"
                                "Are you sure you want to change the default property to Notes?");
    EXPECT_EQ(ui.Boxes[0].Icon, MsgIcon::Information);
    EXPECT_EQ(ui.Boxes[0].Buttons, MsgButtons::OKCancel);
    EXPECT_EQ(ui.Boxes[1].Title, "Confirm Change Default Property");
    EXPECT_EQ(ui.Boxes[1].Text, "The Retrieve method is currently set as the default method.\r\n"
                                "Are you sure you want to change the default interface setting to Notes?");
    EXPECT_EQ(form->chkDefaultProperty.Value, 1);

    ui.Boxes.clear();
    // In add mode with Cancel queued, the first question is refused, so the method question never
    // comes and the tick returns to 0.
    Open(0);
    ui.Answers.push_back(MsgResult::Cancel);
    form->SetDefaultProperty(1);
    EXPECT_EQ(ui.Boxes.size(), 1U);
    EXPECT_EQ(form->chkDefaultProperty.Value, 0);
}

} // namespace
