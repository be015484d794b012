/*
 * Edits how one table field becomes a property of the class: its name, type, access, nullability,
 * default flag, length limit and formatting, plus a lookup that joins the field to another table
 * and brings chosen columns in under aliases. Form_Load copies Field into the controls through
 * SetValue and SelectTab, which run the matching click rule only on a real change, so the enabling
 * rules hold from the start. The click rules keep the controls consistent while the user edits,
 * and nothing is written to Field until cmdOK_Click has checked the length and every name against
 * a trial registry. unreadLookup_ and loading_ let a stored lookup whose table cannot be read
 * survive an OK unchanged.
 */
#include "frmFieldProperties.h"

#include "ActiveParse.h"
#include "AsciiCase.h"
#include "CleanMemberName.h"
#include "Conversions.h"
#include "DataSourceLists.h"
#include "Globals.h"
#include "SchemaText.h"
#include "TableReference.h"
#include "VbDate.h"
#include "VbFormat.h"

#include <algorithm>
#include <charconv>

namespace {

// This is the key FillDataTypeList gives Variant. Nullable properties and unknown stored types
// fall back to it.
constexpr const char* VariantKey = ":11";
constexpr const char* NoneText = "<none>";
// Characters that may not stand inside an alias.
constexpr const char* AliasDelimiters = "\" `~!@#$%^&*()-{}[]\\|';:/?.>,<";
constexpr int Checked = 1;

int CheckValue(bool value) {
    return value ? Checked : 0;
}

bool IsTicked(const ControlState& box) {
    return box.Value == Checked;
}

// The types the language's Format can work on.
bool IsFormattable(const std::string& type) {
    // Object is the only listed type missing here, so choosing it hides the Formatting tab. An
    // empty selection also counts as unformattable.
    static const char* const types[] = {"String",  "Boolean",  "Integer", "Single", "Double",
                                        "Variant", "Currency", "Long",    "Byte",   "Date"};
    return std::any_of(std::begin(types), std::end(types), [&](const char* t) { return type == t; });
}

// The field's own name and type: shown, never typed.
ControlState Box(std::string name, std::string caption) {
    return {.Name = std::move(name), .Caption = std::move(caption), .Locked = true};
}

} // namespace

// Samples are formatted with a fixed English (US) locale, and Now supplies the Date sample.
// txtMaxLength starts at "0".
frmFieldProperties::frmFieldProperties(const ProgramContext& context, const DataSourceConnection& connection)
    : Format([](const Variant& value, const std::string& format) {
          return VbFormat(value, format, FormatLocale::EnglishUS());
      }),
      Now(CurrentDate), txtFieldName(Box("txtFieldName", "Field Name:")),
      txtFieldDataType(Box("txtFieldDataType", "Field Data Type:")),
      chkAddFieldToClass(NamedControl("chkAddFieldToClass", "&Add Field To Class")),
      fraProperties(NamedControl("fraProperties", "")),
      txtPropertyName(NamedControl("txtPropertyName", "&Property Name:")),
      chkPropertyGet(NamedControl("chkPropertyGet", "Property is &Readable (Property Get)")),
      chkPropertyLetSet(NamedControl("chkPropertyLetSet", "Property is &Writeable (Property Let/Set)")),
      chkDefaultProperty(NamedControl("chkDefaultProperty", "De&fault Property")),
      chkIsNullable(NamedControl("chkIsNullable", "Allow Property to be Null")),
      fraFieldLength(NamedControl("fraFieldLength", "Field Length Settings:")),
      chkEnforceMaxLength(NamedControl("chkEnforceMaxLength", "&Enforce Maximum Length of")),
      txtMaxLength({.Name = "txtMaxLength", .Text = "0"}), lblChars(NamedControl("lblChars", "c&haracters")),
      chkDisplayTruncationMessage(
          NamedControl("chkDisplayTruncationMessage", "Display &Truncation Message if Length exceeded")),
      fraJoin(NamedControl("fraJoin", "Join Field To Table/Field")),
      chkUseOuterJoin(NamedControl("chkUseOuterJoin", "&Use Outer Join")),
      chkFormatOnGet(NamedControl("chkFormatOnGet", "Apply this formatting during Property &Get:")),
      chkFormatOnLet(NamedControl("chkFormatOnLet", "Apply this formatting during Property &Let")),
      context_(&context), connection_(&connection) {}

// Lists the form's fixed controls. The combos, lstFields, the tabs and the sample labels are not
// among them.
std::vector<const ControlState*> frmFieldProperties::Controls() const {
    return {&txtFieldName,
            &txtFieldDataType,
            &chkAddFieldToClass,
            &fraProperties,
            &txtPropertyName,
            &chkPropertyGet,
            &chkPropertyLetSet,
            &chkDefaultProperty,
            &chkIsNullable,
            &fraFieldLength,
            &chkEnforceMaxLength,
            &txtMaxLength,
            &lblChars,
            &chkDisplayTruncationMessage,
            &fraJoin,
            &chkUseOuterJoin,
            &chkFormatOnGet,
            &chkFormatOnLet};
}

// Like a real check box, a box fires its rule only when its value changes. A caller that needs the
// rule without a change calls the handler directly, as Form_Load does after chkAddFieldToClass.
void frmFieldProperties::SetValue(ControlState& box, int value) {
    if (box.Value == value) {
        return;
    }
    box.Value = value;
    RunClickRule(box);
}

// Finds the handler by the box's address. chkDisplayTruncationMessage and chkUseOuterJoin have no
// rule, so setting them changes only their value.
void frmFieldProperties::RunClickRule(const ControlState& box) {
    using Rule = void (frmFieldProperties::*)();
    const std::pair<const ControlState*, Rule> rules[] = {
        {&chkAddFieldToClass, &frmFieldProperties::chkAddFieldToClass_Click},
        {&chkPropertyGet, &frmFieldProperties::chkPropertyGet_Click},
        {&chkPropertyLetSet, &frmFieldProperties::chkPropertyLetSet_Click},
        {&chkDefaultProperty, &frmFieldProperties::chkDefaultProperty_Click},
        {&chkIsNullable, &frmFieldProperties::chkIsNullable_Click},
        {&chkEnforceMaxLength, &frmFieldProperties::chkEnforceMaxLength_Click},
        {&chkFormatOnGet, &frmFieldProperties::chkFormatOnGet_Click},
        {&chkFormatOnLet, &frmFieldProperties::chkFormatOnLet_Click}};
    for (const auto& [control, rule] : rules) {
        if (control == &box) {
            (this->*rule)();
        }
    }
}

void frmFieldProperties::SelectTab(int index) {
    if (SelectedTab == index) {
        return;
    }
    SelectedTab = index;
    tabMain_Click();
}

// Keys are ":n" tags and Form_Load matches by text. The list starts with no selection, so
// Form_Load can tell when the stored type was not found.
void frmFieldProperties::FillDataTypeList() {
    cmbDataType.Items = {{":2", "Byte"},    {":9", "Boolean"}, {":4", "Currency"}, {":8", "Date"},
                         {":7", "Double"},  {":5", "Integer"}, {":1", "String"},   {":3", "Long"},
                         {":10", "Object"}, {":6", "Single"},  {":11", "Variant"}};
    cmbDataType.ListIndex = -1;
}

void frmFieldProperties::Form_Load() {
    Tabs[FieldPropertiesTab::Formatting].Visible = true;
    CancelButton = true;
    if (EditLookups) {
        SelectTab(FieldPropertiesTab::LookupSettings);
        FirstInTabOrder = "cmbTable";
    } else {
        SelectTab(FieldPropertiesTab::FieldProperties);
        FirstInTabOrder = "txtPropertyName";
    }
    FillDataTypeList();
    // An identity or read-only field cannot be written, so the Let box is locked and cleared
    // before anything else is loaded.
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
    // A field that does not allow null cannot give a nullable property, so the box is cleared
    // whatever was stored.
    SetValue(chkIsNullable, Field->FieldAllowsNull ? CheckValue(Field->AllowPropertyToBeNull) : 0);
    const auto type = std::find_if(cmbDataType.Items.begin(), cmbDataType.Items.end(),
                                   [&](const FormComboItem& item) { return item.Text == Field->DataType; });
    if (type != cmbDataType.Items.end()) {
        // SelectType runs no rule, so cmbDataType_Click is called explicitly afterwards.
        SelectType(static_cast<int>(type - cmbDataType.Items.begin()));
    }
    cmbDataType_Click();
    SetValue(chkDefaultProperty, CheckValue(Field->DefaultProperty));
    // A stored type missing from the list falls back to Variant.
    if (cmbDataType.ListIndex < 0) {
        SelectType(TypeIndexOfKey(VariantKey));
    }
    cmbDataType_Click();
    SetValue(chkPropertyGet, CheckValue(Field->PropertyGet));
    // A read-only field never gets a writable property, whatever was stored.
    SetValue(chkPropertyLetSet, Field->ReadOnly ? 0 : CheckValue(Field->PropertyLetSet));
    chkPropertyLetSet_Click();
    SetValue(chkEnforceMaxLength, CheckValue(Field->EnforceMaxLength));
    txtMaxLength.Text = std::to_string(Field->MaxLength);
    SetValue(chkDisplayTruncationMessage, CheckValue(Field->DisplayTruncationMessage));
    // The table list must exist before LoadLookupSettings can select the stored table in it.
    FillLookupTableList();
    LoadLookupSettings();
    // Runs again now that the Let box and length settings are final, so the length controls and
    // the Formatting tab follow them.
    cmbDataType_Click();
    // The format boxes follow the stored Get and Let flags and whether the type can be formatted
    // at all.
    chkFormatOnGet.Enabled = Field->PropertyGet && Tabs[FieldPropertiesTab::Formatting].Visible;
    chkFormatOnLet.Enabled = Field->PropertyLetSet && Tabs[FieldPropertiesTab::Formatting].Visible;
    if (Field->FormatOnGet) {
        SetValue(chkFormatOnGet, Checked);
    }
    if (Field->FormatOnLet) {
        SetValue(chkFormatOnLet, Checked);
    }
    // Only a changed text refreshes the sample, so each side's sample is redrawn at most once
    // here.
    SetFormatText(cmbFormatGet, Field->FormatStringOnGet, false);
    SetFormatText(cmbFormatLet, Field->FormatStringOnLet, true);
    // A format box that no rule ran for still has its combo follow it.
    cmbFormatGet.Enabled = IsTicked(chkFormatOnGet);
    cmbFormatLet.Enabled = IsTicked(chkFormatOnLet);
}

void frmFieldProperties::FillLookupTableList() {
    ImageComboList tables;
    const bool listed = DisplayDataSourceTablesInComboBox(*context_, *connection_, tables, "Table");
    cmbTable.Items = {{NoneText, NoneText, ""}};
    for (const ComboItem& table : tables.Items()) {
        cmbTable.Items.push_back({table.Key, table.Text, table.Image});
    }
    cmbTable.ListIndex = 0;
    ApplyTableRule();
    unreadLookup_ = !listed;
}

// A table the user picks replaces whatever the load could not read.
void frmFieldProperties::cmbTable_Click() {
    unreadLookup_ = false;
    ApplyTableRule();
}

void frmFieldProperties::ApplyTableRule() {
    cmbField.Items = {{NoneText, NoneText, ""}};
    cmbField.ListIndex = 0;
    lstFields.Rows.clear();
    if (cmbTable.ListIndex >= 0 && cmbTable.Items[cmbTable.ListIndex].Key != NoneText) {
        LoadLookupTableFields();
    }
}

// Reads only column metadata. If the read fails, the list is disabled: during a load the stored
// lookup is silently marked unread, and otherwise the user sees a warning.
void frmFieldProperties::LoadLookupTableFields() {
    lstFields.Rows.clear();
    const std::string table = cmbTable.Items.at(cmbTable.ListIndex).Text;
    std::vector<db::EmptyField> fields;
    try {
        db::Connection& connection = connection_->Connection();
        fields = connection.Catalogue().EmptyRead(TableInCatalogue(connection, table));
    } catch (...) {
        lstFields.Enabled = false;
        if (loading_) {
            unreadLookup_ = true;
        } else {
            Globals::ShowError(*context_, "frmFieldProperties", "LoadLookupTableFields", Severity::Warning);
        }
        return;
    }
    ReadLookupColumns(fields);
    // The join key is optional: a failure here still leaves the columns already read.
    try {
        AddJoinKey();
    } catch (...) {
        // A table without a readable key offers only what the columns gave.
    }
    ApplyJoinRule();
}

// The identity column becomes the selected join item; every other column a
// row, ticked under its stored alias when a lookup field reads it.
void frmFieldProperties::ReadLookupColumns(const std::vector<db::EmptyField>& fields) {
    for (const db::EmptyField& field : fields) {
        const std::string name = ModelText(field.Name);
        // An auto-increment column is offered only as a join choice, never as an alias row. With
        // several such columns, the last one stays selected.
        if (field.IsAutoIncrement) {
            cmbField.Items.push_back({name, name, "IdentityCol"});
            cmbField.ListIndex = static_cast<int>(cmbField.Items.size()) - 1;
            continue;
        }
        const std::string cleaned = CleanSourceMemberName(*context_, name);
        LookupRow row{cleaned, cleaned, name, Globals::VBTypeName(Globals::ADOTypeToVBType(field.Type))};
        // Matches by the source column name, exactly as stored.
        for (const auto& lookup : *Field->MOXLookupFields()) {
            if (lookup->FieldName == name) {
                row.Text = lookup->PropertyName;
                row.Checked = true;
                break;
            }
        }
        lstFields.Rows.push_back(row);
    }
}

void frmFieldProperties::AddJoinKey() {
    const std::string table = cmbTable.Items.at(cmbTable.ListIndex).Text;
    db::Connection& connection = connection_->Connection();
    const auto key = connection.Catalogue().PrimaryKey(TableInCatalogue(connection, table));
    // Only a single-column primary key can be a join field. A missing or composite key adds
    // nothing.
    if (!key || key->Columns.size() != 1) {
        return;
    }
    const std::string column = ModelText(key->Columns.front());
    const bool listed =
        std::ranges::any_of(cmbField.Items, [&](const FormComboItem& item) { return item.Key == column; });
    // Skips a key already listed, such as an identity column that is also the key. The current
    // selection is not changed.
    if (!listed) {
        cmbField.Items.push_back({column, column, "PrimaryKey"});
    }
}

void frmFieldProperties::cmbField_Click() {
    ApplyJoinRule();
}

void frmFieldProperties::ApplyJoinRule() {
    // Aliases can be picked only once a real join field is selected.
    lstFields.Enabled = cmbField.ListIndex >= 0 && cmbField.Items[cmbField.ListIndex].Text != NoneText;
}

bool frmFieldProperties::lstFields_AfterLabelEdit(int row, const std::string& NewString) {
    long words = 0;
    // Empty text counts as zero words and is refused.
    if (!NewString.empty()) {
        ActiveParse parser(*context_);
        words = parser.ParseText(NewString, AliasDelimiters, true, true)->Count();
    }
    // Anything other than exactly one word between the alias delimiters is refused, and returning
    // false leaves the row's alias unchanged.
    if (words != 1) {
        context_->MessageBox({.Text = "Invalid Property Name. Please enter a valid name.",
                              .Title = "Invalid Property Name",
                              .Buttons = MsgButtons::OK,
                              .Icon = MsgIcon::Information});
        return false;
    }
    lstFields.Rows.at(row).Text = NewString;
    return true;
}

// Compares keys without regard to ASCII case. When no key matches, the current selection is kept.
bool frmFieldProperties::SelectKey(FormCombo& combo, const std::string& key) {
    for (std::size_t i = 0; i < combo.Items.size(); ++i) {
        if (AsciiCase::Equal(combo.Items[i].Key, key)) {
            combo.ListIndex = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

void frmFieldProperties::LoadLookupSettings() {
    if (Field->LookupTable.empty()) {
        return;
    }
    // loading_ makes a failed field read mark the lookup unread instead of showing a warning.
    loading_ = true;
    SelectKey(cmbTable, Field->LookupTable);
    ApplyTableRule();
    loading_ = false;
    SetValue(chkUseOuterJoin, CheckValue(Field->LookupUseOuterJoin));
    SelectKey(cmbField, Field->LookupJoinField);
    ApplyJoinRule();
    // Also ticks any row whose key equals a stored alias, ignoring case.
    for (const auto& lookup : *Field->MOXLookupFields()) {
        const auto row = std::ranges::find_if(lstFields.Rows, [&](const LookupRow& r) {
            return AsciiCase::Equal(r.Key, lookup->PropertyName);
        });
        if (row != lstFields.Rows.end()) {
            row->Checked = true;
        }
    }
}

void frmFieldProperties::chkAddFieldToClass_Click() {
    fraProperties.Enabled = IsTicked(chkAddFieldToClass);
}

void frmFieldProperties::cmbDataType_Click() {
    const std::string type = SelectedTypeText();
    Tabs[FieldPropertiesTab::Formatting].Visible = IsFormattable(type);
    // The length limit applies only to a String property that can be written.
    if (type == "String" && IsTicked(chkPropertyLetSet)) {
        EnableLengthControls();
    } else {
        DisableLengthControls();
    }
    // An unformattable type clears both format boxes, and their rules then refresh the combos and
    // samples.
    if (!Tabs[FieldPropertiesTab::Formatting].Visible) {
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
        // The box's value may not change here, so SetValue would not run its rule. The rule is
        // called directly so the Let combo and sample are refreshed.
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
    // The max-length text, its label and the truncation box follow the enforce tick once the frame
    // is enabled.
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
    // A truncation message makes sense only while the length is enforced.
    chkDisplayTruncationMessage.Enabled = enforce;
}

void frmFieldProperties::chkIsNullable_Click() {
    // Remembers the last type chosen other than Variant so that unticking can restore it. For
    // example, Long, then tick, gives a locked Variant; untick, and Long comes back.
    if (cmbDataType.ListIndex >= 0 && cmbDataType.Items[cmbDataType.ListIndex].Key != VariantKey) {
        savedTypeKey_ = cmbDataType.Items[cmbDataType.ListIndex].Key;
    }
    if (IsTicked(chkIsNullable)) {
        SelectType(TypeIndexOfKey(VariantKey));
        cmbDataType.Enabled = false;
    } else {
        // If no type was ever saved, Variant stays selected but the combo is unlocked again.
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
    // Asks once for each other property already marked as default. Cancel unticks the box, and the
    // rerun rule returns at once because the box is no longer ticked.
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
    // Tabs other than these two leave both frames as they are.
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
    // Index 0 is the Get side and 1 the Let side. Typed input wins; otherwise a sample for the
    // type is used, for example 234567890 for Long.
    const Variant input = txtInput[side].empty() ? SampleValue() : Variant(txtInput[side]);
    // When Format returns nothing, the label keeps its previous text.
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
    // String, Variant, Object or no selection get an empty string.
    return std::string();
}

std::string frmFieldProperties::SelectedTypeText() const {
    return cmbDataType.ListIndex >= 0 ? cmbDataType.Items[cmbDataType.ListIndex].Text : std::string();
}

// Runs no click rule; callers that need the type rules call cmbDataType_Click themselves.
void frmFieldProperties::SelectType(int index) {
    cmbDataType.ListIndex = index;
}

// Exact key match; returns -1 when the key is not in the list.
int frmFieldProperties::TypeIndexOfKey(const std::string& key) const {
    for (std::size_t i = 0; i < cmbDataType.Items.size(); ++i) {
        if (cmbDataType.Items[i].Key == key) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Every name OK registers is checked before anything is written, so a
// refused name or alias leaves the property and the registry as they were.
void frmFieldProperties::cmdOK_Click() {
    // The name is made valid first, so the registry checks and the rename see the final name.
    txtPropertyName.Text = Globals::MakeValidName(*context_, txtPropertyName.Text, true);
    const auto maxLength = ReadMaxLength();
    if (!maxLength) {
        RefuseMaxLength();
        return;
    }
    const std::string newName = txtPropertyName.Text;
    // A stored lookup the load could not read stays as it is.
    const bool keepLookup = unreadLookup_ && !Field->LookupTable.empty();
    if (!RegistryTakes(newName, keepLookup ? std::vector<std::string>() : AliasesToRegister(), !keepLookup)) {
        return;
    }
    // The old aliases leave the registry here, and CommitLookupSettings adds the ticked ones back
    // afterwards.
    if (!keepLookup) {
        RemoveLookupFields();
    }
    if (newName != Field->PropertyName) {
        Rename(newName);
    }
    WriteSettings(*maxLength);
    if (!keepLookup) {
        CommitLookupSettings();
    }
    // Hidden alone closes the form, and Cancelled tells the caller whether to use the result.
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
    // from_chars does not accept a leading '+', so one is dropped first: " +12 " gives 12.
    if (text.front() == '+') {
        text.remove_prefix(1);
    }
    std::int32_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing text or a value outside the 32-bit range is refused: "12a" and "3000000000" both
    // give nullopt.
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
    // Sends the user back to the length box after the message.
    FocusControl = "txtMaxLength";
}

// The property takes its new name in the registry and stands last in the
// class's list. An old name that the registry or the list lacks is passed
// over.
void frmFieldProperties::Rename(const std::string& newName) {
    // The clone is taken before anything changes, so it carries every current setting into the
    // rename.
    const std::shared_ptr<MOXProperty> copy = Field->Clone();
    MOXMembers& members = *Class->MOXMembers();
    if (members.Item(Field->PropertyName)) {
        members.Remove(Field->PropertyName);
    }
    // RegistryTakes has already accepted the new name, so the result of Add is not checked.
    members.Add(newName, newName);
    copy->PropertyName = newName;
    MOXProperties& properties = *Class->MOXProperties();
    // Walks from the end so that removing a slot does not shift positions still to be checked.
    // Every slot that holds Field is removed.
    for (long position = properties.Count(); position >= 1; --position) {
        if (properties.Item(position) == Field) {
            properties.Remove(position);
        }
    }
    // Copying the renamed clone back into Field keeps the same object, so every holder of Field
    // sees the new name.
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
    // Scope is always written as Public; the form offers no choice.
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

std::vector<std::string> frmFieldProperties::AliasesToRegister() const {
    std::vector<std::string> aliases;
    // Aliases count only when both a real table and a real join field are chosen.
    if (cmbTable.ListIndex < 0 || cmbTable.Items[cmbTable.ListIndex].Text == NoneText ||
        cmbField.ListIndex < 0 || cmbField.Items[cmbField.ListIndex].Text == NoneText) {
        return aliases;
    }
    for (const LookupRow& row : lstFields.Rows) {
        if (row.Checked) {
            aliases.push_back(row.Text);
        }
    }
    return aliases;
}

// Tried on a copy of the registry without the names this OK frees, so the
// registry's own box tells of the first clash.
bool frmFieldProperties::RegistryTakes(const std::string& newName, const std::vector<std::string>& aliases,
                                       bool freeingLookup) const {
    std::vector<std::string> freed;
    for (const auto& lookup : *Field->MOXLookupFields()) {
        // Lookup aliases are freed only when this OK replaces them. A kept lookup's aliases stay
        // taken.
        if (freeingLookup) {
            freed.push_back(lookup->PropertyName);
        }
    }
    const bool renaming = newName != Field->PropertyName;
    // Freeing the old name lets an alias, or a later rename, take it. For example, renaming Qty to
    // Quantity lets an alias named Qty pass.
    if (renaming) {
        freed.push_back(Field->PropertyName);
    }
    MOXMembers trial(*context_);
    for (const auto& member : *Class->MOXMembers()) {
        if (std::ranges::none_of(
                freed, [&](const std::string& name) { return AsciiCase::Equal(name, member->MemberName); })) {
            trial.Add(member->MemberName, member->MemberName);
        }
    }
    if (renaming && !trial.Add(newName, newName)) {
        return false;
    }
    // Each alias is added in turn, so two equal aliases clash with each other as well. Checking
    // stops at the first refusal.
    return std::ranges::all_of(aliases,
                               [&](const std::string& alias) { return trial.Add(alias, alias) != nullptr; });
}

void frmFieldProperties::RemoveLookupFields() {
    MOXMembers& members = *Class->MOXMembers();
    for (const auto& lookup : *Field->MOXLookupFields()) {
        if (members.Item(lookup->PropertyName)) {
            members.Remove(lookup->PropertyName);
        }
    }
    // Clears the list even for entries that were missing from the registry.
    Field->MOXLookupFields()->Clear();
}

// The table "<none>" clears the lookup; the join "<none>" keeps the join
// field and outer-join flag the property had, without lookup fields.
void frmFieldProperties::CommitLookupSettings() {
    const std::string table = cmbTable.ListIndex >= 0 ? cmbTable.Items[cmbTable.ListIndex].Text : NoneText;
    if (table == NoneText) {
        Field->LookupTable.clear();
        Field->LookupJoinField.clear();
        Field->LookupUseOuterJoin = false;
        return;
    }
    Field->LookupTable = table;
    const std::string join = cmbField.ListIndex >= 0 ? cmbField.Items[cmbField.ListIndex].Text : NoneText;
    if (join == NoneText) {
        return;
    }
    Field->LookupJoinField = join;
    Field->LookupUseOuterJoin = IsTicked(chkUseOuterJoin);
    // Each ticked row adds its alias as a class member and records the source column, the row's
    // tag and the alias as a lookup field.
    for (const LookupRow& row : lstFields.Rows) {
        if (row.Checked) {
            Class->MOXMembers()->Add(row.Text, row.Text);
            Field->MOXLookupFields()->Add(row.FieldName, row.Tag, row.Text, row.Text);
        }
    }
}
