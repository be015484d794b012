#include "FieldsAsProperties.h"

#include "AsciiCase.h"
#include "CleanMemberName.h"
#include "Globals.h"
#include "SchemaText.h"
#include "TableReference.h"
#include "VbError.h"

#include <algorithm>
#include <optional>

namespace {

constexpr const char* FormName = "frmAddEditClass";
constexpr long StringTypeCode = 1;

bool IsNullable(const db::EmptyField& field) {
    return !field.IsAutoIncrement &&
           (field.Attributes & (db::FieldAttributes::IsNullable | db::FieldAttributes::MayBeNull)) != 0;
}

bool HasField(const std::vector<db::EmptyField>& fields, const std::string& fieldName) {
    return std::ranges::any_of(fields,
                               [&](const db::EmptyField& f) { return ModelText(f.Name) == fieldName; });
}

// The field of that name, found as the data source finds a field by name.
std::optional<db::EmptyField> FieldNamed(const std::vector<db::EmptyField>& fields, const std::string& name) {
    const auto found = std::ranges::find_if(
        fields, [&](const db::EmptyField& f) { return AsciiCase::Equal(ModelText(f.Name), name); });
    return found == fields.end() ? std::nullopt : std::optional(*found);
}

bool IsKeyColumn(const MOXKeys& keys, const std::string& fieldName) {
    return std::ranges::any_of(keys, [&](const auto& key) {
        return std::ranges::any_of(*key->MOXColumns(),
                                   [&](const auto& column) { return column->ColumnName == fieldName; });
    });
}

// "a, b, c" reads "a, b and c".
std::string JoinedNames(const std::vector<EditorRow>& rows) {
    std::string names;
    for (const EditorRow& row : rows) {
        names += (names.empty() ? "" : ", ") + row.Text;
    }
    if (const std::size_t comma = names.rfind(','); comma != std::string::npos) {
        names.replace(comma, 1, " and");
    }
    return names;
}

} // namespace

FieldsAsProperties::FieldsAsProperties(const ProgramContext& context, const DataSourceConnection& connection,
                                       EditorState& state, EditorView& view, KeysAndRelationships& keys)
    : context_(&context), connection_(&connection), state_(&state), view_(&view), keys_(&keys) {}

std::vector<db::EmptyField> FieldsAsProperties::ReadFields() const {
    db::Connection& connection = connection_->Connection();
    return connection.EmptyRead(TableInCatalogue(connection, state_->TableName));
}

bool FieldsAsProperties::AddFieldsAsProperties() {
    if (state_->TableName.empty()) {
        return true;
    }
    std::vector<db::EmptyField> fields;
    try {
        fields = ReadFields();
    } catch (...) {
        return ReportReadFailure();
    }
    try {
        for (const db::EmptyField& field : fields) {
            AddOrUpdate(field);
        }
        RemoveVanished(fields);
    } catch (...) {
        Globals::ShowError(*context_, FormName, "AddFieldsAsProperties", Severity::Warning);
        return true;
    }
    keys_->ReadKeys();
    return true;
}

// Called in the catch block of the failed read; false when the editor closed.
bool FieldsAsProperties::ReportReadFailure() const {
    try {
        throw;
    } catch (const VbError& error) {
        if (error.Number == db::DbErrors::NoSuchTable) {
            return AskTableMissing();
        }
        if (error.Number == db::DbErrors::InvalidConnection) {
            Globals::ShowError(
                *context_, "", "", Severity::Information,
                "The DataSource is currently unavailable. Unable to add new DataSource fields as "
                "properties at this time. \r\nYou may continue, but some functionality will be "
                "unavailable.");
            return true;
        }
        Globals::ShowError(*context_, FormName, "AddFieldsAsProperties", Severity::Warning);
    } catch (...) {
        Globals::ShowError(*context_, FormName, "AddFieldsAsProperties", Severity::Warning);
    }
    return true;
}

bool FieldsAsProperties::AskTableMissing() const {
    const MsgResult answer = context_->MessageBox(
        {.Text =
             "The table named '" + state_->TableName +
             "' cannot be found. Has this table been renamed?\r\nClick 'Yes' if the table has been renamed "
             "and you know what the new name is.\r\nClick 'No' if the table has been deleted\r\nClick "
             "'Cancel' to cancel this operation.",
         .Title = "Table Missing",
         .Buttons = MsgButtons::YesNoCancel});
    if (answer == MsgResult::Cancel) {
        view_->CloseEditor();
        return false;
    }
    if (answer == MsgResult::No) {
        view_->CloseEditor();
        context_->MessageBox({.Text = "To Delete this class, right click on it and select 'Delete Class'",
                              .Icon = MsgIcon::Information});
        return false;
    }
    view_->SetTableNameBox({.Enabled = true, .ReadOnly = false, .TabIndex = 0});
    return true;
}

// A field with a property (found by its exact FieldName) only updates its
// nullability; the user's settings of the property stay.
void FieldsAsProperties::AddOrUpdate(const db::EmptyField& field) const {
    const std::string fieldName = ModelText(field.Name);
    for (const auto& property : *state_->CurrentClass->MOXProperties()) {
        if (property->FieldName == fieldName) {
            property->FieldAllowsNull = IsNullable(field);
            return;
        }
    }
    AddNewProperty(field, !field.IsAutoIncrement);
}

void FieldsAsProperties::AddNewProperty(const db::EmptyField& field, bool letSet) const {
    JOVClass& current = *state_->CurrentClass;
    const std::string fieldName = ModelText(field.Name);
    const std::string name = CleanMemberName(*context_, fieldName);
    if (!current.MOXMembers()->Add(name, name)) {
        context_->MessageBox({.Text = "The field name '" + name +
                                      "' conflicts with an existing property in the " + current.ClassName +
                                      " class. This field cannot be added as a property at this time.",
                              .Title = "Duplicate Property Name",
                              .Buttons = MsgButtons::OK,
                              .Icon = MsgIcon::Information});
        return;
    }
    const long typeCode = Globals::ADOTypeToVBType(field.Type);
    const bool lengthRule = typeCode == StringTypeCode;
    current.MOXProperties()->Add(state_->ReadOnly, true, IsNullable(field), fieldName,
                                 Globals::ADOTypeDisplayName(field.Type), field.IsAutoIncrement, name,
                                 Globals::VBTypeName(typeCode), "Public", false, "", true, letSet, lengthRule,
                                 lengthRule ? static_cast<std::int32_t>(field.DefinedSize) : 0, lengthRule,
                                 "", "", false, false, std::make_shared<MOXLookupFields>(), name);
}

// Removes the first property whose field the table no longer has, then looks
// again from the start, until none is left. Properties without a field stay.
void FieldsAsProperties::RemoveVanished(const std::vector<db::EmptyField>& fields) const {
    JOVClass& current = *state_->CurrentClass;
    for (bool removed = true; removed;) {
        removed = false;
        long position = 0;
        for (const auto& property : *current.MOXProperties()) {
            ++position;
            if (!property->FieldName.empty() && !HasField(fields, property->FieldName)) {
                current.MOXMembers()->Remove(property->PropertyName);
                current.MOXProperties()->Remove(position);
                removed = true;
                break;
            }
        }
    }
}

void FieldsAsProperties::DisplayFieldList() {
    view_->ClearRows(EditorList::lstProperties);
    view_->SetVisible(false);
    if (!AddFieldsAsProperties()) {
        return;
    }
    for (const auto& property : *state_->CurrentClass->MOXProperties()) {
        if (property->FieldName.empty()) {
            continue;
        }
        view_->AddRow(EditorList::lstProperties, {.Key = property->PropertyName,
                                                  .Text = property->FieldName,
                                                  .SubItem1 = property->PropertyName,
                                                  .Checked = property->AddToClass,
                                                  .Icon = IconOf(*property)});
    }
    view_->SetVisible(true);
}

std::string FieldsAsProperties::IconOf(const MOXProperty& property) const {
    if (property.FieldIsIdentityCol) {
        return "FieldAuto";
    }
    return IsKeyColumn(*state_->CurrentClass->MOXKeys(), property.FieldName) ? "FieldKey" : "Field";
}

void FieldsAsProperties::RefreshSelectedFields() {
    std::vector<EditorRow> selected = view_->Rows(EditorList::lstProperties);
    std::erase_if(selected, [](const EditorRow& row) { return !row.Selected; });
    if (selected.empty() || !AskToRefresh(selected)) {
        return;
    }
    try {
        // Read before anything is removed: a failed read leaves the class as it was.
        const std::vector<db::EmptyField> fields = ReadFields();
        for (const EditorRow& row : selected) {
            RemoveProperty(row.SubItem1);
            if (const std::optional<db::EmptyField> field = FieldNamed(fields, row.Text)) {
                AddNewProperty(*field, !field->IsAutoIncrement && !state_->ReadOnly);
            }
        }
    } catch (...) {
        Globals::ShowError(*context_, FormName, "RefreshSelectedFields", Severity::Warning);
        return;
    }
    view_->DisplayProperties();
}

bool FieldsAsProperties::AskToRefresh(const std::vector<EditorRow>& rows) const {
    const bool one = rows.size() == 1;
    const MsgResult answer = context_->MessageBox(
        {.Text = "Refreshing " + JoinedNames(rows) + " will delete " +
                 (one ? "this field/property" : "these fields/properties") + " and re-add " +
                 (one ? "it" : "them") + " to this class using the properties of " +
                 (one ? "the " : "each ") +
                 "corresponding database field. \r\nAny customized settings and/or lookups will be lost and "
                 "this action cannot be undone.\r\nClick Ok to refesh, or Cancel to abort.",
         .Title = one ? "Refresh Field" : "Refresh Fields",
         .Buttons = MsgButtons::OKCancel,
         .Icon = MsgIcon::Question});
    return answer == MsgResult::OK;
}

// The property and its member name go; its lookup fields' names stay
// registered.
void FieldsAsProperties::RemoveProperty(const std::string& propertyName) const {
    JOVClass& current = *state_->CurrentClass;
    if (current.MOXMembers()->Item(propertyName)) {
        current.MOXMembers()->Remove(propertyName);
    }
    if (current.MOXProperties()->Item(propertyName)) {
        current.MOXProperties()->Remove(propertyName);
    }
}
