/*
 * Drives the field-properties form through its event handlers against a seeded product class. It
 * checks what the controls show and what OK or Cancel writes back to the class. Open sets Field,
 * Class and EditLookups before Form_Load, so each load sees the fixture's current property state.
 * Tests that edit a stored property must do so before calling Open. Control changes go through
 * SetValue or the named _Click and _Change handlers so the form's reactions run. The fixture's ui
 * records each message box and answers from its Answers list, and the FormatSample suite reuses
 * the same helpers with one row per type.
 */
#include "FieldPropertiesUnderTest.h"
#include "VbDate.h"
#include "frmFieldProperties.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using testing::ElementsAre;
using Strings = std::vector<std::string>;

// Each test gets its own fixture, so property edits never leak between tests, and form is replaced
// on every Open so one test can reload after changing stored data.
class FieldProperties : public testing::Test {
protected:
    // Loads a fresh form on the property.
    frmFieldProperties& Open(const std::string& name, bool editLookups = false) {
        // A new form each call means no control state survives from an earlier Open in the same
        // test; reassigning the pointer destroys the previous form.
        form = std::make_unique<frmFieldProperties>(fixture.context, fixture.connection);
        form->Field = fixture.Property(name);
        form->Class = fixture.Class;
        form->EditLookups = editLookups;
        // Form_Load comes last so it reads the field, class and EditLookups flag already assigned
        // above.
        form->Form_Load();
        return *form;
    }

    // Picks the entry by its display text, then calls cmbDataType_Click so the form's reaction to
    // a type change runs as it would after a user click.
    void SelectType(const std::string& text) {
        for (std::size_t i = 0; i < form->cmbDataType.Items.size(); ++i) {
            if (form->cmbDataType.Items[i].Text == text) {
                form->cmbDataType.ListIndex = static_cast<int>(i);
                form->cmbDataType_Click();
                return;
            }
        }
        // Reached only when no entry has that text; the failure message names the type that was
        // asked for.
        FAIL() << text;
    }

    // Returns an empty string when ListIndex is negative, so tests can compare the selection
    // without checking bounds first.
    std::string SelectedType() const {
        return form->cmbDataType.ListIndex < 0 ? ""
                                               : form->cmbDataType.Items[form->cmbDataType.ListIndex].Text;
    }

    FieldPropertiesUnderTest fixture;
    std::unique_ptr<frmFieldProperties> form;
};

// Keys are the type codes behind a colon, and the list keeps the form's own order rather than an
// alphabetical one, with Boolean second and Variant last.
TEST_F(FieldProperties, FillsTheTypeListInItsOrderWithTheTypeCodesAsKeys) {
    Open("ProductName");
    Strings keys;
    Strings texts;
    for (const FormComboItem& item : form->cmbDataType.Items) {
        keys.push_back(item.Key);
        texts.push_back(item.Text);
    }
    EXPECT_THAT(keys, ElementsAre(":2", ":9", ":4", ":8", ":7", ":5", ":1", ":3", ":10", ":6", ":11"));
    EXPECT_THAT(texts, ElementsAre("Byte", "Boolean", "Currency", "Date", "Double", "Integer", "String",
                                   "Long", "Object", "Single", "Variant"));
}

// Baseline load for a writeable String column: tab 0, focus on the property name, CancelButton
// set, and the length controls live because the type is String and Let/Set is checked. The null
// box is off and disabled for this column, and loading raises no message box.
TEST_F(FieldProperties, LoadShowsThePropertyOnTheFirstTab) {
    Open("ProductName");
    EXPECT_EQ(form->SelectedTab, 0);
    EXPECT_EQ(form->FirstInTabOrder, "txtPropertyName");
    EXPECT_TRUE(form->CancelButton);
    EXPECT_EQ(form->txtFieldName.Text, "ProductName");
    EXPECT_EQ(form->txtFieldDataType.Text, "adVarWChar");
    EXPECT_EQ(form->txtPropertyName.Text, "ProductName");
    EXPECT_EQ(SelectedType(), "String");
    EXPECT_EQ(form->chkAddFieldToClass.Value, 1);
    EXPECT_TRUE(form->fraProperties.Enabled);
    EXPECT_EQ(form->chkPropertyGet.Value, 1);
    EXPECT_EQ(form->chkPropertyLetSet.Value, 1);
    EXPECT_TRUE(form->chkPropertyLetSet.Enabled);
    EXPECT_EQ(form->chkIsNullable.Value, 0);
    EXPECT_FALSE(form->chkIsNullable.Enabled);
    EXPECT_TRUE(form->Tabs[FieldPropertiesTab::Formatting].Visible);
    EXPECT_TRUE(form->fraFieldLength.Enabled);
    EXPECT_EQ(form->chkEnforceMaxLength.Value, 1);
    EXPECT_EQ(form->txtMaxLength.Text, "40");
    EXPECT_TRUE(form->txtMaxLength.Enabled);
    EXPECT_EQ(form->chkDisplayTruncationMessage.Value, 1);
    EXPECT_TRUE(form->chkFormatOnGet.Enabled);
    EXPECT_FALSE(form->cmbFormatGet.Enabled);
    EXPECT_EQ(form->lblSampleOutput[0], "<none>");
    EXPECT_TRUE(fixture.ui.Boxes.empty());
}

// EditLookups opens on tab 1 with cmbTable first in tab order, and the join frame is enabled while
// that tab shows.
TEST_F(FieldProperties, EditLookupsOpensOnTheLookupTab) {
    Open("UnitPrice", true);
    EXPECT_EQ(form->SelectedTab, 1);
    EXPECT_EQ(form->FirstInTabOrder, "cmbTable");
    EXPECT_TRUE(form->fraJoin.Enabled);
}

// Two ways to a locked writeable box: an identity column keeps its stored flag checked but
// disabled, while a ReadOnly property shows it unchecked. That unchecked value is what OK saves,
// and the length frame goes disabled with it.
TEST_F(FieldProperties, TheWriteableBoxOfAnIdentityOrReadOnlyPropertyIsDisabled) {
    Open("ProductID");
    EXPECT_FALSE(form->chkPropertyLetSet.Enabled);
    EXPECT_EQ(form->chkPropertyLetSet.Value, 1) << "an identity column shows its stored flag";

    // Changed before the second Open because Form_Load reads the stored property.
    fixture.Property("ProductName")->ReadOnly = true;
    Open("ProductName");
    EXPECT_FALSE(form->chkPropertyLetSet.Enabled);
    EXPECT_EQ(form->chkPropertyLetSet.Value, 0);
    EXPECT_FALSE(form->fraFieldLength.Enabled);
    form->cmdOK_Click();
    EXPECT_FALSE(fixture.Property("ProductName")->PropertyLetSet);
}

// A stored nullable property loads with the null box on, Variant selected and the type list
// locked. Unchecking unlocks the list but leaves Variant, since no other type was chosen earlier
// to bring back.
TEST_F(FieldProperties, ANullablePropertyOpensAsVariantWithTheTypeListDisabled) {
    auto price = fixture.Property("UnitPrice");
    price->AllowPropertyToBeNull = true;
    price->DataType = "Variant";
    Open("UnitPrice");
    EXPECT_EQ(form->chkIsNullable.Value, 1);
    EXPECT_TRUE(form->chkIsNullable.Enabled);
    EXPECT_EQ(SelectedType(), "Variant");
    EXPECT_FALSE(form->cmbDataType.Enabled);

    form->SetValue(form->chkIsNullable, 0);
    EXPECT_EQ(SelectedType(), "Variant") << "no type was saved";
    EXPECT_TRUE(form->cmbDataType.Enabled);
}

// The null box remembers the type selected before it was checked (Long) and restores it when
// unchecked; saving while checked writes both the null flag and Variant.
TEST_F(FieldProperties, TheNullBoxForcesVariantAndBringsTheTypeBack) {
    fixture.Property("UnitPrice")->DataType = "Long";
    Open("UnitPrice");
    form->SetValue(form->chkIsNullable, 1);
    EXPECT_EQ(SelectedType(), "Variant");
    EXPECT_FALSE(form->cmbDataType.Enabled);
    form->SetValue(form->chkIsNullable, 0);
    EXPECT_EQ(SelectedType(), "Long");
    EXPECT_TRUE(form->cmbDataType.Enabled);

    form->SetValue(form->chkIsNullable, 1);
    form->cmdOK_Click();
    EXPECT_TRUE(fixture.Property("UnitPrice")->AllowPropertyToBeNull);
    EXPECT_EQ(fixture.Property("UnitPrice")->DataType, "Variant");
}

// Notes is stored as Memo, which has no entry in the type list, so it loads as Variant and OK
// writes Variant.
TEST_F(FieldProperties, AnUnknownTypeOpensAndSavesAsVariant) {
    Open("Notes");
    EXPECT_EQ(SelectedType(), "Variant");
    EXPECT_TRUE(form->Tabs[FieldPropertiesTab::Formatting].Visible);
    form->cmdOK_Click();
    EXPECT_EQ(fixture.Property("Notes")->DataType, "Variant");
}

// Choosing Object hides the Formatting tab and clears both format check boxes, yet the stored
// format strings survive OK: the flags become false while Currency and 0.00 remain.
TEST_F(FieldProperties, ObjectHidesTheFormattingTabAndUnchecksBothFormatBoxes) {
    auto price = fixture.Property("UnitPrice");
    price->FormatOnLet = true;
    price->FormatStringOnLet = "0.00";
    Open("UnitPrice");
    EXPECT_EQ(form->chkFormatOnGet.Value, 1);
    EXPECT_TRUE(form->cmbFormatGet.Enabled);
    EXPECT_EQ(form->lblSampleOutput[0], "$999,999.99");
    SelectType("Object");
    EXPECT_FALSE(form->Tabs[FieldPropertiesTab::Formatting].Visible);
    EXPECT_EQ(form->chkFormatOnGet.Value, 0);
    EXPECT_EQ(form->chkFormatOnLet.Value, 0);
    EXPECT_FALSE(form->cmbFormatGet.Enabled);
    form->cmdOK_Click();
    EXPECT_FALSE(price->FormatOnGet);
    EXPECT_FALSE(price->FormatOnLet);
    EXPECT_EQ(price->FormatStringOnGet, "Currency");
    EXPECT_EQ(price->FormatStringOnLet, "0.00");
    EXPECT_EQ(price->DataType, "Object");
}

// The length frame follows String plus writeable, and chkEnforceMaxLength further gates the
// max-length box and the truncation box. Leaving String does not wipe the length settings: OK
// after switching to Long still writes 40, enforced, with the message.
TEST_F(FieldProperties, TheLengthControlsFollowStringAndWriteableButKeepTheirValues) {
    Open("ProductName");
    SelectType("Long");
    EXPECT_FALSE(form->fraFieldLength.Enabled);
    EXPECT_FALSE(form->chkEnforceMaxLength.Enabled);
    EXPECT_FALSE(form->txtMaxLength.Enabled);
    EXPECT_FALSE(form->lblChars.Enabled);
    EXPECT_FALSE(form->chkDisplayTruncationMessage.Enabled);
    SelectType("String");
    EXPECT_TRUE(form->fraFieldLength.Enabled);
    EXPECT_TRUE(form->txtMaxLength.Enabled);
    form->SetValue(form->chkEnforceMaxLength, 0);
    EXPECT_TRUE(form->chkEnforceMaxLength.Enabled);
    EXPECT_FALSE(form->txtMaxLength.Enabled);
    EXPECT_FALSE(form->chkDisplayTruncationMessage.Enabled);
    form->SetValue(form->chkEnforceMaxLength, 1);
    // Unchecking Let/Set also disables the Let format box.
    form->SetValue(form->chkPropertyLetSet, 0);
    EXPECT_FALSE(form->fraFieldLength.Enabled);
    EXPECT_FALSE(form->chkFormatOnLet.Enabled);
    form->SetValue(form->chkPropertyLetSet, 1);
    SelectType("Long");
    form->cmdOK_Click();
    const auto name = fixture.Property("ProductName");
    EXPECT_TRUE(name->EnforceMaxLength);
    EXPECT_EQ(name->MaxLength, 40);
    EXPECT_TRUE(name->DisplayTruncationMessage);
    EXPECT_EQ(name->DataType, "Long");
}

// Only the enabled state of the Get format box follows Readable; its value, its combo and the
// saved FormatOnGet flag stay as they were.
TEST_F(FieldProperties, UncheckingReadableDisablesTheGetFormatBoxButKeepsItChecked) {
    Open("UnitPrice");
    form->SetValue(form->chkPropertyGet, 0);
    EXPECT_FALSE(form->chkFormatOnGet.Enabled);
    EXPECT_EQ(form->chkFormatOnGet.Value, 1);
    EXPECT_TRUE(form->cmbFormatGet.Enabled);
    form->cmdOK_Click();
    EXPECT_TRUE(fixture.Property("UnitPrice")->FormatOnGet);
    EXPECT_FALSE(fixture.Property("UnitPrice")->PropertyGet);
}

// The unchecked add-to-class value is what OK saves, whichever tab was shown last; fraJoin is
// enabled only while tab 1 is selected.
TEST_F(FieldProperties, TheAddToClassBoxAndTheTabsEnableThePropertySettings) {
    Open("ProductName");
    form->SetValue(form->chkAddFieldToClass, 0);
    EXPECT_FALSE(form->fraProperties.Enabled);
    form->SelectTab(1);
    EXPECT_FALSE(form->fraProperties.Enabled);
    EXPECT_TRUE(form->fraJoin.Enabled);
    form->SelectTab(0);
    EXPECT_TRUE(form->fraProperties.Enabled);
    EXPECT_FALSE(form->fraJoin.Enabled);
    form->SelectTab(2);
    EXPECT_TRUE(form->fraProperties.Enabled);
    form->cmdOK_Click();
    EXPECT_FALSE(fixture.Property("ProductName")->AddToClass);
}

// Another property, UnitPrice, holds the default, so checking the box asks for OK/Cancel
// confirmation and Cancel undoes the check. Every new check asks again, and the default flag only
// moves, clearing the old holder, when the form's OK runs.
TEST_F(FieldProperties, CheckingDefaultAsksOnceForTheClasssDefaultProperty) {
    Open("ProductName");
    // Answers holds the reply the fake message box gives to the next box it shows.
    fixture.ui.Answers = {MsgResult::Cancel};
    form->SetValue(form->chkDefaultProperty, 1);
    ASSERT_EQ(fixture.ui.Boxes.size(), 1U);
    const MessageBoxRequest& box = fixture.ui.Boxes[0];
    EXPECT_EQ(box.Text, "The UnitPrice property is currently set as the default property.\r\n"
                        "Are you sure you want to change the default property to ProductName?");
    EXPECT_EQ(box.Title, "Confirm Change Default Property");
    EXPECT_EQ(box.Buttons, MsgButtons::OKCancel);
    EXPECT_EQ(box.Icon, MsgIcon::Information);
    EXPECT_EQ(box.DefaultButton, 1);
    EXPECT_EQ(form->chkDefaultProperty.Value, 0);

    fixture.ui.Answers = {MsgResult::OK};
    form->SetValue(form->chkDefaultProperty, 1);
    EXPECT_EQ(fixture.ui.Boxes.size(), 2U);
    EXPECT_EQ(form->chkDefaultProperty.Value, 1);
    EXPECT_TRUE(fixture.Property("UnitPrice")->DefaultProperty) << "nothing is written before OK";
    form->cmdOK_Click();
    EXPECT_FALSE(fixture.Property("UnitPrice")->DefaultProperty);
    EXPECT_TRUE(fixture.Property("ProductName")->DefaultProperty);
}

// Unchecking the box on the current default holder asks nothing and leaves the class with no
// default property at all.
TEST_F(FieldProperties, UncheckingTheDefaultPropertyLeavesTheClassWithoutOne) {
    Open("UnitPrice");
    form->SetValue(form->chkDefaultProperty, 0);
    form->cmdOK_Click();
    for (const auto& property : *fixture.Class->MOXProperties()) {
        EXPECT_FALSE(property->DefaultProperty) << property->PropertyName;
    }
    EXPECT_TRUE(fixture.ui.Boxes.empty());
}

// Every edited control reaches the property. The rename makes it findable as Title while FieldName
// keeps the column name and Scope stays Public. OK hides the form and leaves Cancelled false.
TEST_F(FieldProperties, OKWritesEverySettingAsTheControlsShowIt) {
    Open("ProductName");
    form->txtPropertyName.Text = "Title";
    form->SetValue(form->chkPropertyGet, 0);
    form->txtMaxLength.Text = "60";
    form->SetValue(form->chkDisplayTruncationMessage, 0);
    form->SetValue(form->chkFormatOnLet, 1);
    form->cmbFormatLet.Text = ">";
    form->cmdOK_Click();
    EXPECT_TRUE(form->Hidden);
    EXPECT_FALSE(form->Cancelled);
    const auto field = fixture.Property("Title");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->FieldName, "ProductName");
    EXPECT_FALSE(field->PropertyGet);
    EXPECT_TRUE(field->PropertyLetSet);
    EXPECT_EQ(field->MaxLength, 60);
    EXPECT_FALSE(field->DisplayTruncationMessage);
    EXPECT_TRUE(field->FormatOnLet);
    EXPECT_EQ(field->FormatStringOnLet, ">");
    EXPECT_EQ(field->Scope, "Public");
}

// A rename takes the same object out and adds it back at the end, so the order changes. The member
// list swaps the old name for the new, and lookup data and FieldName travel with the object.
TEST_F(FieldProperties, ARenamedPropertyStandsLastUnderItsNewName) {
    const auto price = fixture.Property("UnitPrice");
    Open("UnitPrice");
    form->txtPropertyName.Text = "ListPrice";
    form->cmdOK_Click();
    EXPECT_THAT(fixture.PropertyNames(), ElementsAre("ProductID", "ProductName", "Notes", "ListPrice"));
    EXPECT_EQ(fixture.Property("ListPrice"), price) << "the same object, not a copy";
    EXPECT_EQ(price->PropertyName, "ListPrice");
    EXPECT_EQ(fixture.Class->MOXMembers()->Item("UnitPrice"), nullptr);
    EXPECT_NE(fixture.Class->MOXMembers()->Item("ListPrice"), nullptr);
    EXPECT_EQ(price->LookupTable, "PriceBands");
    ASSERT_EQ(price->MOXLookupFields()->Count(), 1);
    EXPECT_EQ(price->MOXLookupFields()->Item("BandName")->FieldName, "Name");
    EXPECT_EQ(fixture.Property("ListPrice")->FieldName, "Unit Price");
}

// Each name collides with something the class already owns: a property differing only in letter
// case, a method, and a lookup member. The rename is refused with one Duplicate Member Name box
// and the form stays open. The Get change made alongside is not written either, so validation runs
// before any setting is stored.
TEST_F(FieldProperties, ANameTheClassUsesIsRefusedAndNothingIsWritten) {
    for (const std::string name : {"unitprice", "Retrieve", "BandName"}) {
        const Strings properties = fixture.PropertyNames();
        const Strings members = fixture.MemberNames();
        // Boxes are cleared each pass so only this name's box is counted; the snapshots above are
        // taken before Open to compare after the refusal.
        fixture.ui.Boxes.clear();
        Open("ProductName");
        form->txtPropertyName.Text = name;
        form->SetValue(form->chkPropertyGet, 0);
        form->cmdOK_Click();
        EXPECT_THAT(fixture.BoxTitles(), ElementsAre("Duplicate Member Name")) << name;
        EXPECT_FALSE(form->Hidden);
        EXPECT_EQ(fixture.PropertyNames(), properties);
        EXPECT_EQ(fixture.MemberNames(), members);
        EXPECT_EQ(fixture.Property("ProductName")->PropertyName, "ProductName");
        EXPECT_TRUE(fixture.Property("ProductName")->PropertyGet) << name;
    }
}

// The old name is freed before the new one is registered.
TEST_F(FieldProperties, AChangeOfLetterCaseOnlyRenames) {
    // The case-insensitive duplicate check does not count the property's own name, so the rename
    // succeeds, moves the property last and stores the new casing on its member.
    Open("ProductName");
    form->txtPropertyName.Text = "productName";
    form->cmdOK_Click();
    EXPECT_TRUE(form->Hidden);
    EXPECT_THAT(fixture.PropertyNames(), ElementsAre("ProductID", "UnitPrice", "Notes", "productName"));
    EXPECT_EQ(fixture.Class->MOXMembers()->Item("productName")->MemberName, "productName");
}

// Losing focus with an empty box substitutes InvalidName. OK then shows one Invalid Name Detected
// box and saves under that name.
TEST_F(FieldProperties, AnEmptyNameBecomesInvalidNameWithOneBox) {
    Open("ProductName");
    form->txtPropertyName.Text = "";
    form->txtPropertyName_LostFocus();
    EXPECT_EQ(form->txtPropertyName.Text, "InvalidName");
    form->cmdOK_Click();
    EXPECT_THAT(fixture.BoxTitles(), ElementsAre("Invalid Name Detected"));
    EXPECT_NE(fixture.Property("InvalidName"), nullptr);
}

// Without a LostFocus, OK still cleans the name, so Unit Price becomes Unit_Price with a single
// box shown.
TEST_F(FieldProperties, OKCleansTheNameWhenTheBoxKeptTheFocus) {
    Open("UnitPrice");
    form->txtPropertyName.Text = "Unit Price";
    form->cmdOK_Click();
    EXPECT_THAT(fixture.BoxTitles(), ElementsAre("Invalid Name Detected"));
    EXPECT_NE(fixture.Property("Unit_Price"), nullptr);
}

// Empty text writes 0 and surrounding spaces are ignored. Negatives and 2147483647, the largest
// 32-bit value, are accepted. Letters, 2147483648 (one past that) and decimals are refused.
TEST_F(FieldProperties, TheMaximumLengthMustBeAWholeNumber) {
    struct LengthCase {
        const char* Text;
        std::optional<std::int32_t> Written;
    } const cases[] = {{"", 0},
                       {" 12 ", 12},
                       {"-3", -3},
                       {"2147483647", 2147483647},
                       {"abc", std::nullopt},
                       {"2147483648", std::nullopt},
                       {"1.5", std::nullopt}};
    for (const LengthCase& c : cases) {
        fixture.ui.Boxes.clear();
        // Reset each pass because an accepted case writes to the shared property.
        fixture.Property("ProductName")->MaxLength = 40;
        Open("ProductName");
        form->txtMaxLength.Text = c.Text;
        if (c.Written) {
            form->cmdOK_Click();
            EXPECT_TRUE(fixture.ui.Boxes.empty()) << c.Text;
            EXPECT_EQ(fixture.Property("ProductName")->MaxLength, *c.Written) << c.Text;
            continue;
        }
        // Refused cases also rename to Title, so finding no Title member afterwards shows the
        // length is checked before the rename is applied.
        form->txtPropertyName.Text = "Title";
        form->cmdOK_Click();
        ASSERT_EQ(fixture.ui.Boxes.size(), 1U) << c.Text;
        EXPECT_EQ(fixture.ui.Boxes[0].Text, "The maximum length must be a whole number.");
        EXPECT_EQ(fixture.ui.Boxes[0].Title, "Invalid Maximum Length");
        EXPECT_EQ(fixture.ui.Boxes[0].Icon, MsgIcon::Information);
        EXPECT_EQ(form->FocusControl, "txtMaxLength");
        EXPECT_FALSE(form->Hidden);
        EXPECT_EQ(fixture.Property("ProductName")->MaxLength, 40) << c.Text;
        EXPECT_EQ(fixture.Class->MOXMembers()->Item("Title"), nullptr) << c.Text;
    }
}

// Cancel marks the form cancelled and hidden and leaves the property, the default holder and the
// member list untouched. before is a clone so the comparison is against saved values, not the live
// object.
TEST_F(FieldProperties, CancelWritesNothing) {
    const auto before = fixture.Property("ProductName")->Clone();
    Open("ProductName");
    form->txtPropertyName.Text = "Title";
    form->SetValue(form->chkAddFieldToClass, 0);
    form->SetValue(form->chkPropertyGet, 0);
    form->SetValue(form->chkDefaultProperty, 1);
    form->txtMaxLength.Text = "10";
    SelectType("Date");
    form->cmdCancel_Click();
    EXPECT_TRUE(form->Cancelled);
    EXPECT_TRUE(form->Hidden);
    const auto after = fixture.Property("ProductName");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->DataType, before->DataType);
    EXPECT_EQ(after->AddToClass, before->AddToClass);
    EXPECT_EQ(after->PropertyGet, before->PropertyGet);
    EXPECT_EQ(after->MaxLength, before->MaxLength);
    EXPECT_FALSE(after->DefaultProperty);
    EXPECT_TRUE(fixture.Property("UnitPrice")->DefaultProperty);
    EXPECT_EQ(fixture.Class->MOXMembers()->Item("Title"), nullptr);
}

// Saving with no edits must keep the lookup table, join field, lookup field and its BandName
// member.
TEST_F(FieldProperties, AStoredLookupSurvivesOK) {
    Open("UnitPrice");
    form->cmdOK_Click();
    const auto price = fixture.Property("UnitPrice");
    EXPECT_EQ(price->LookupTable, "PriceBands");
    EXPECT_EQ(price->LookupJoinField, "BandID");
    ASSERT_EQ(price->MOXLookupFields()->Count(), 1);
    EXPECT_NE(fixture.Class->MOXMembers()->Item("BandName"), nullptr);
}

// The property is keyed Remarks in the collection, while neither a Remarks nor a Notes member
// exists. The rename must still leave exactly one Comments property, the same object, and register
// a Comments member.
TEST_F(FieldProperties, ARenameWhoseOldNameIsMissingStillLeavesThePropertyOnce) {
    fixture.Class->MOXMembers()->Remove("Notes");
    const auto notes = fixture.Property("Notes");
    fixture.Class->MOXProperties()->Remove("Notes");
    fixture.Class->MOXProperties()->AddExisting(notes, "Remarks");
    Open("Remarks");
    form->txtPropertyName.Text = "Comments";
    form->cmdOK_Click();
    EXPECT_THAT(fixture.PropertyNames(), ElementsAre("ProductID", "ProductName", "UnitPrice", "Comments"));
    EXPECT_EQ(fixture.Property("Comments"), notes);
    EXPECT_NE(fixture.Class->MOXMembers()->Item("Comments"), nullptr);
}

// The sample of a side, by type, with an empty input.
struct SampleCase {
    // Type is the combo text to select, Format the Let format string, Output the expected Let
    // sample.
    const char* Type;
    const char* Format;
    const char* Output;
};

// Inherits the FieldProperties helpers and takes one SampleCase per instantiation.
class FormatSample : public FieldProperties, public testing::WithParamInterface<SampleCase> {};

TEST_P(FormatSample, ShowsTheTypesSampleValueFormatted) {
    const SampleCase& c = GetParam();
    Open("Notes");
    // Now is replaced with a fixed moment so the Date row does not depend on the real clock.
    form->Now = [] { return *DateSerial(2023, 3, 5, 15, 4, 5); };
    SelectType(c.Type);
    form->SetValue(form->chkFormatOnLet, 1);
    form->cmbFormatLet.Text = c.Format;
    // The change handler is called after setting Text, as a user edit would trigger it.
    form->cmbFormatLet_Change();
    EXPECT_EQ(form->lblSampleOutput[1], c.Output);
    EXPECT_EQ(form->lblSampleOutput[0], "<none>");
}

// The name generator uses Type as the test name, so each row's type must be unique.
INSTANTIATE_TEST_SUITE_P(
    Types, FormatSample,
    testing::Values(SampleCase{"Long", "0", "234567890"}, SampleCase{"Integer", "0", "65534"},
                    SampleCase{"Byte", "000", "129"}, SampleCase{"Currency", "Currency", "$999,999.99"},
                    SampleCase{"Boolean", "Yes/No", "Yes"}, SampleCase{"Single", "#,##0.0", "12,345.7"},
                    SampleCase{"Double", "Standard", "123,456,789.01"},
                    SampleCase{"Date", "dddd h:nn AM/PM", "Sunday 3:04 PM"},
                    SampleCase{"String", "@@@", "   "}, SampleCase{"Variant", "0", ""}),
    [](const auto& info) { return std::string(info.param.Type); });

// A typed input replaces the type's sample value; text the number format leaves alone (hello)
// shows as typed, and clearing the input brings back the sample value.
TEST_F(FieldProperties, ATypedSampleInputReplacesTheSampleValueUntilItIsCleared) {
    fixture.Property("ProductID")->FormatStringOnGet = "#,##0.00";
    Open("ProductID");
    form->SetValue(form->chkFormatOnGet, 1);
    EXPECT_EQ(form->lblSampleOutput[0], "234,567,890.00");
    form->txtInput[0] = "1234.5";
    form->txtInput_Change(0);
    EXPECT_EQ(form->lblSampleOutput[0], "1,234.50");
    form->txtInput[0] = "hello";
    form->txtInput_Change(0);
    EXPECT_EQ(form->lblSampleOutput[0], "hello");
    form->txtInput[0].clear();
    form->txtInput_Change(0);
    EXPECT_EQ(form->lblSampleOutput[0], "234,567,890.00");
}

// Format is replaced with a function returning an empty optional, and the label then keeps its
// previous text instead of being blanked.
TEST_F(FieldProperties, AFormatThatFailsLeavesThePreviousSample) {
    Open("ProductID");
    form->cmbFormatGet.Text = "0";
    form->cmbFormatGet_Change();
    EXPECT_EQ(form->lblSampleOutput[0], "234567890");
    form->Format = [](const Variant&, const std::string&) { return std::optional<std::string>(); };
    form->cmbFormatGet.Text = "0.00";
    form->cmbFormatGet_Change();
    EXPECT_EQ(form->lblSampleOutput[0], "234567890");
}

// The injected Format echoes the format string, so the label shows which format was applied.
// Toggling the box refreshes the sample both on (0.0) and off (x).
TEST_F(FieldProperties, TheFormatBoxesEnableTheirCombosAndRefreshTheirSamples) {
    fixture.Property("ProductID")->FormatStringOnGet = "0.0";
    Open("ProductID");
    EXPECT_FALSE(form->cmbFormatGet.Enabled);
    EXPECT_EQ(form->lblSampleOutput[0], "234567890.0") << "setting the format text refreshes";
    form->Format = [](const Variant&, const std::string& format) {
        return std::optional<std::string>(format);
    };
    form->SetValue(form->chkFormatOnGet, 1);
    EXPECT_TRUE(form->cmbFormatGet.Enabled);
    EXPECT_EQ(form->lblSampleOutput[0], "0.0");
    form->cmbFormatGet.Text = "x";
    form->SetValue(form->chkFormatOnGet, 0);
    EXPECT_FALSE(form->cmbFormatGet.Enabled);
    EXPECT_EQ(form->lblSampleOutput[0], "x");
}

} // namespace
