#include "frmFieldProperties.h"

#include "Conversions.h"
#include "Globals.h"
#include "VbDate.h"
#include "VbFormat.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr const char* VariantKey = ":11";
constexpr int Checked = 1;

int CheckValue(bool value) {
    return value ? Checked : 0;
}

bool IsTicked(const FormCheckBox& box) {
    return box.Value == Checked;
}

// The types the language's Format can work on.
bool IsFormattable(const std::string& type) {
    static const char* const types[] = {"String",  "Boolean",  "Integer", "Single", "Double",
                                        "Variant", "Currency", "Long",    "Byte",   "Date"};
    return std::any_of(std::begin(types), std::end(types), [&](const char* t) { return type == t; });
}

} // namespace

frmFieldProperties::frmFieldProperties(const ProgramContext& context)
    : Format([](const Variant& value, const std::string& format) {
          return VbFormat(value, format, FormatLocale::EnglishUS());
      }),
      Now(CurrentDate), context_(&context) {
    chkAddFieldToClass.Click = [this] { chkAddFieldToClass_Click(); };
    chkPropertyGet.Click = [this] { chkPropertyGet_Click(); };
    chkPropertyLetSet.Click = [this] { chkPropertyLetSet_Click(); };
    chkDefaultProperty.Click = [this] { chkDefaultProperty_Click(); };
    chkIsNullable.Click = [this] { chkIsNullable_Click(); };
    chkEnforceMaxLength.Click = [this] { chkEnforceMaxLength_Click(); };
    chkFormatOnGet.Click = [this] { chkFormatOnGet_Click(); };
    chkFormatOnLet.Click = [this] { chkFormatOnLet_Click(); };
}

void frmFieldProperties::SetValue(FormCheckBox& box, int value) {
    if (box.Value == value) {
        return;
    }
    box.Value = value;
    if (box.Click) {
        box.Click();
    }
}

void frmFieldProperties::SelectTab(int index) {
    if (SelectedTab == index) {
        return;
    }
    SelectedTab = index;
    tabMain_Click();
}

void frmFieldProperties::FillDataTypeList() {
    cmbDataType.Items = {{":2", "Byte"},    {":9", "Boolean"}, {":4", "Currency"}, {":8", "Date"},
                         {":7", "Double"},  {":5", "Integer"}, {":1", "String"},   {":3", "Long"},
                         {":10", "Object"}, {":6", "Single"},  {":11", "Variant"}};
    cmbDataType.ListIndex = -1;
}

void frmFieldProperties::Form_Load() {
    FormattingTabVisible = true;
    CancelButton = true;
    if (EditLookups) {
        SelectTab(FieldPropertiesTab::LookupSettings);
        FirstInTabOrder = "cmbTable";
    } else {
        SelectTab(FieldPropertiesTab::FieldProperties);
        FirstInTabOrder = "txtPropertyName";
    }
    FillDataTypeList();
    if (Field->FieldIsIdentityCol || Field->ReadOnly) {
        chkPropertyLetSet.Enabled = false;
        SetValue(chkPropertyLetSet, 0);
    }
    SetValue(chkAddFieldToClass, CheckValue(Field->AddToClass));
    chkAddFieldToClass_Click();
    txtFieldName.Text = Field->FieldName;
    txtFieldDataType.Text = Field->FieldDataType;
    txtPropertyName.Text = Field->PropertyName;
    chkIsNullable.Enabled = Field->FieldAllowsNull;
    SetValue(chkIsNullable, Field->FieldAllowsNull ? CheckValue(Field->AllowPropertyToBeNull) : 0);
    const auto type = std::find_if(cmbDataType.Items.begin(), cmbDataType.Items.end(),
                                   [&](const FormComboItem& item) { return item.Text == Field->DataType; });
    if (type != cmbDataType.Items.end()) {
        SelectType(static_cast<int>(type - cmbDataType.Items.begin()));
    }
    cmbDataType_Click();
    SetValue(chkDefaultProperty, CheckValue(Field->DefaultProperty));
    if (cmbDataType.ListIndex < 0) {
        SelectType(TypeIndexOfKey(VariantKey));
    }
    cmbDataType_Click();
    SetValue(chkPropertyGet, CheckValue(Field->PropertyGet));
    SetValue(chkPropertyLetSet, Field->ReadOnly ? 0 : CheckValue(Field->PropertyLetSet));
    chkPropertyLetSet_Click();
    SetValue(chkEnforceMaxLength, CheckValue(Field->EnforceMaxLength));
    txtMaxLength.Text = std::to_string(Field->MaxLength);
    SetValue(chkDisplayTruncationMessage, CheckValue(Field->DisplayTruncationMessage));
    LoadLookupSettings();
    cmbDataType_Click();
    chkFormatOnGet.Enabled = Field->PropertyGet && FormattingTabVisible;
    chkFormatOnLet.Enabled = Field->PropertyLetSet && FormattingTabVisible;
    if (Field->FormatOnGet) {
        SetValue(chkFormatOnGet, Checked);
    }
    if (Field->FormatOnLet) {
        SetValue(chkFormatOnLet, Checked);
    }
    SetFormatText(cmbFormatGet, Field->FormatStringOnGet, false);
    SetFormatText(cmbFormatLet, Field->FormatStringOnLet, true);
    // A format box that no rule ran for still has its combo follow it.
    cmbFormatGet.Enabled = IsTicked(chkFormatOnGet);
    cmbFormatLet.Enabled = IsTicked(chkFormatOnLet);
}

void frmFieldProperties::LoadLookupSettings() {}

void frmFieldProperties::chkAddFieldToClass_Click() {
    fraProperties.Enabled = IsTicked(chkAddFieldToClass);
}

void frmFieldProperties::cmbDataType_Click() {
    const std::string type = SelectedTypeText();
    FormattingTabVisible = IsFormattable(type);
    if (type == "String" && IsTicked(chkPropertyLetSet)) {
        EnableLengthControls();
    } else {
        DisableLengthControls();
    }
    if (!FormattingTabVisible) {
        SetValue(chkFormatOnLet, 0);
        SetValue(chkFormatOnGet, 0);
    }
}

void frmFieldProperties::chkPropertyLetSet_Click() {
    if (IsTicked(chkPropertyLetSet) && SelectedTypeText() == "String") {
        EnableLengthControls();
    } else {
        DisableLengthControls();
    }
    if (IsTicked(chkPropertyLetSet)) {
        chkFormatOnLet.Enabled = true;
    } else {
        chkFormatOnLet.Enabled = false;
        chkFormatOnLet_Click();
    }
}

void frmFieldProperties::chkPropertyGet_Click() {
    if (IsTicked(chkPropertyGet)) {
        chkFormatOnGet.Enabled = true;
    } else {
        chkFormatOnGet.Enabled = false;
        chkFormatOnGet_Click();
    }
}

void frmFieldProperties::EnableLengthControls() {
    fraFieldLength.Enabled = true;
    chkEnforceMaxLength.Enabled = true;
    chkDisplayTruncationMessage.Enabled = true;
    chkEnforceMaxLength_Click();
}

void frmFieldProperties::DisableLengthControls() {
    fraFieldLength.Enabled = false;
    chkEnforceMaxLength.Enabled = false;
    chkDisplayTruncationMessage.Enabled = false;
    txtMaxLength.Enabled = false;
    lblChars.Enabled = false;
}

void frmFieldProperties::chkEnforceMaxLength_Click() {
    const bool enforce = IsTicked(chkEnforceMaxLength);
    txtMaxLength.Enabled = enforce;
    lblChars.Enabled = enforce;
    chkDisplayTruncationMessage.Enabled = enforce;
}

void frmFieldProperties::chkIsNullable_Click() {
    if (cmbDataType.ListIndex >= 0 && cmbDataType.Items[cmbDataType.ListIndex].Key != VariantKey) {
        savedTypeKey_ = cmbDataType.Items[cmbDataType.ListIndex].Key;
    }
    if (IsTicked(chkIsNullable)) {
        SelectType(TypeIndexOfKey(VariantKey));
        cmbDataType.Enabled = false;
    } else {
        if (!savedTypeKey_.empty()) {
            SelectType(TypeIndexOfKey(savedTypeKey_));
        }
        cmbDataType.Enabled = true;
    }
}

void frmFieldProperties::chkDefaultProperty_Click() {
    if (!IsTicked(chkDefaultProperty)) {
        return;
    }
    for (const auto& property : *Class->MOXProperties()) {
        if (property->PropertyName == Field->PropertyName || !property->DefaultProperty) {
            continue;
        }
        const MessageBoxRequest question{.Text = "The " + property->PropertyName +
                                                 " property is currently set as the default property.\r\n" +
                                                 "Are you sure you want to change the default property to " +
                                                 Field->PropertyName + "?",
                                         .Title = "Confirm Change Default Property",
                                         .Buttons = MsgButtons::OKCancel,
                                         .Icon = MsgIcon::Information,
                                         .DefaultButton = 1};
        if (context_->MessageBox(question) == MsgResult::Cancel) {
            SetValue(chkDefaultProperty, 0);
            return;
        }
    }
}

void frmFieldProperties::txtPropertyName_LostFocus() {
    txtPropertyName.Text = Globals::MakeValidName(*context_, txtPropertyName.Text, true);
}

void frmFieldProperties::tabMain_Click() {
    if (SelectedTab == FieldPropertiesTab::FieldProperties) {
        fraJoin.Enabled = false;
        fraProperties.Enabled = true;
    } else if (SelectedTab == FieldPropertiesTab::LookupSettings) {
        fraJoin.Enabled = true;
        fraProperties.Enabled = false;
    }
}

void frmFieldProperties::chkFormatOnGet_Click() {
    cmbFormatGet.Enabled = IsTicked(chkFormatOnGet);
    UpdateFormatSample(false);
}

void frmFieldProperties::chkFormatOnLet_Click() {
    cmbFormatLet.Enabled = IsTicked(chkFormatOnLet);
    UpdateFormatSample(true);
}

void frmFieldProperties::SetFormatText(FormCombo& combo, const std::string& text, bool IsLet) {
    if (combo.Text == text) {
        return;
    }
    combo.Text = text;
    UpdateFormatSample(IsLet);
}

void frmFieldProperties::UpdateFormatSample(bool IsLet) {
    const std::size_t side = IsLet ? 1 : 0;
    const Variant input = txtInput[side].empty() ? SampleValue() : Variant(txtInput[side]);
    if (const auto output = Format(input, (IsLet ? cmbFormatLet : cmbFormatGet).Text)) {
        lblSampleOutput[side] = *output;
    }
}

Variant frmFieldProperties::SampleValue() const {
    const std::string type = SelectedTypeText();
    if (type == "Long") {
        return 234567890;
    }
    if (type == "Integer") {
        return 65534;
    }
    if (type == "Currency") {
        return 999999.99;
    }
    if (type == "Boolean") {
        return true;
    }
    if (type == "Single") {
        return 12345.67;
    }
    if (type == "Double") {
        return 123456789.01;
    }
    if (type == "Date") {
        return Now();
    }
    if (type == "Byte") {
        return 129;
    }
    return std::string();
}

std::string frmFieldProperties::SelectedTypeText() const {
    return cmbDataType.ListIndex >= 0 ? cmbDataType.Items[cmbDataType.ListIndex].Text : std::string();
}

void frmFieldProperties::SelectType(int index) {
    cmbDataType.ListIndex = index;
}

int frmFieldProperties::TypeIndexOfKey(const std::string& key) const {
    for (std::size_t i = 0; i < cmbDataType.Items.size(); ++i) {
        if (cmbDataType.Items[i].Key == key) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void frmFieldProperties::cmdOK_Click() {
    txtPropertyName.Text = Globals::MakeValidName(*context_, txtPropertyName.Text, true);
    const auto maxLength = ReadMaxLength();
    if (!maxLength) {
        RefuseMaxLength();
        return;
    }
    const std::string newName = txtPropertyName.Text;
    if (newName != Field->PropertyName) {
        if (!Class->MOXMembers()->Add(newName, newName)) {
            return;
        }
        Rename(newName);
    }
    WriteSettings(*maxLength);
    if (!CommitLookupSettings()) {
        return;
    }
    Cancelled = false;
    Hidden = true;
}

void frmFieldProperties::cmdCancel_Click() {
    Cancelled = true;
    Hidden = true;
}

// Empty is no length; anything else must be a whole number of the Long range.
std::optional<std::int32_t> frmFieldProperties::ReadMaxLength() const {
    std::string_view text = Conversions::Trimmed(txtMaxLength.Text);
    if (text.empty()) {
        return 0;
    }
    if (text.front() == '+') {
        text.remove_prefix(1);
    }
    std::int32_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

void frmFieldProperties::RefuseMaxLength() {
    context_->MessageBox({.Text = "The maximum length must be a whole number.",
                          .Title = "Invalid Maximum Length",
                          .Buttons = MsgButtons::OK,
                          .Icon = MsgIcon::Information});
    FocusControl = "txtMaxLength";
}

// The property takes its new name, already registered, and stands last in
// the class's list. An old name that the registry or the list lacks is
// passed over.
void frmFieldProperties::Rename(const std::string& newName) {
    const std::shared_ptr<MOXProperty> copy = Field->Clone();
    MOXMembers& members = *Class->MOXMembers();
    if (members.Item(Field->PropertyName)) {
        members.Remove(Field->PropertyName);
    }
    copy->PropertyName = newName;
    MOXProperties& properties = *Class->MOXProperties();
    for (long position = properties.Count(); position >= 1; --position) {
        if (properties.Item(position) == Field) {
            properties.Remove(position);
        }
    }
    copy->CopyMeTo(*Field);
    properties.AddExisting(Field, Field->PropertyName);
}

void frmFieldProperties::WriteSettings(std::int32_t maxLength) {
    Field->AddToClass = IsTicked(chkAddFieldToClass);
    Field->DataType = SelectedTypeText();
    Field->PropertyGet = IsTicked(chkPropertyGet);
    Field->PropertyLetSet = IsTicked(chkPropertyLetSet);
    Field->EnforceMaxLength = IsTicked(chkEnforceMaxLength);
    Field->MaxLength = maxLength;
    Field->Scope = "Public";
    Field->FormatOnGet = IsTicked(chkFormatOnGet);
    Field->FormatStringOnGet = cmbFormatGet.Text;
    Field->FormatOnLet = IsTicked(chkFormatOnLet);
    Field->FormatStringOnLet = cmbFormatLet.Text;
    Field->AllowPropertyToBeNull = IsTicked(chkIsNullable);
    WriteDefaultProperty();
    Field->DisplayTruncationMessage = IsTicked(chkDisplayTruncationMessage);
}

// Only a changed box touches the default flags: this property becomes the
// only default property of the class, or the class has none.
void frmFieldProperties::WriteDefaultProperty() {
    if (IsTicked(chkDefaultProperty) == Field->DefaultProperty) {
        return;
    }
    for (const auto& property : *Class->MOXProperties()) {
        property->DefaultProperty = false;
    }
    Field->DefaultProperty = IsTicked(chkDefaultProperty);
}

bool frmFieldProperties::CommitLookupSettings() {
    return true;
}
