/*
 * Keeps the edited class's field properties in step with the columns of its table.
 * AddFieldsAsProperties reads the fields once, adds or updates a property per field, and removes
 * properties whose field is gone. Then KeysAndRelationships reads the keys inside the same
 * catalogue pass. Read failures are sorted by ReportReadFailure, which rethrows the active
 * exception and so must run inside a catch block. RefreshFields reads before it removes anything,
 * then rebuilds each named property from its field. Both work on the class held in the shared
 * EditorState.
 */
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
// This VB type code alone turns on the length rule and carries the field's defined size.
constexpr long StringTypeCode = 1;

// An auto-increment field is never nullable, whatever its attributes; otherwise either nullable
// bit is enough.
bool IsNullable(const db::EmptyField& field) {
    return !field.IsAutoIncrement &&
           (field.Attributes & (db::FieldAttributes::IsNullable | db::FieldAttributes::MayBeNull)) != 0;
}

bool HasField(const std::vector<db::EmptyField>& fields, const std::string& fieldName) {
    // Model text is compared exactly here, unlike FieldNamed, so a property whose FieldName
    // differs from its column only in letter case counts as vanished.
    return std::ranges::any_of(fields,
                               [&](const db::EmptyField& f) { return ModelText(f.Name) == fieldName; });
}

// The field of that name, found as the data source finds a field by name.
std::optional<db::EmptyField> FieldNamed(const std::vector<db::EmptyField>& fields, const std::string& name) {
    const auto found = std::ranges::find_if(
        fields, [&](const db::EmptyField& f) { return AsciiCase::Equal(ModelText(f.Name), name); });
    return found == fields.end() ? std::nullopt : std::optional(*found);
}

} // namespace

FieldsAsProperties::FieldsAsProperties(const ProgramContext& context, const DataSourceConnection& connection,
                                       EditorState& state, KeysAndRelationships& keys)
    : context_(&context), connection_(&connection), state_(&state), keys_(&keys) {}

std::vector<db::EmptyField> FieldsAsProperties::ReadFields() const {
    db::Connection& connection = connection_->Connection();
    // TableName is resolved to a catalogue name before the empty read, which brings fields but no
    // rows.
    return connection.Catalogue().EmptyRead(TableInCatalogue(connection, state_->TableName));
}

FieldsRead FieldsAsProperties::AddFieldsAsProperties() {
    // A class without a table reads nothing, and its keys are not read either.
    if (state_->TableName.empty()) {
        return FieldsRead::Done;
    }
    // The fields and then the keys' columns come from one empty read.
    const db::Catalogue::Pass pass(connection_->Connection().Catalogue());
    std::vector<db::EmptyField> fields;
    try {
        fields = ReadFields();
    } catch (...) {
        // This must stay inside the catch block, because ReportReadFailure rethrows the exception
        // being handled.
        return ReportReadFailure();
    }
    try {
        for (const db::EmptyField& field : fields) {
            AddOrUpdate(field);
        }
        RemoveVanished(fields);
    } catch (...) {
        // Changes made before the failure stay, and the key read is skipped.
        Globals::ShowError(*context_, FormName, "AddFieldsAsProperties", Severity::Warning);
        return FieldsRead::Done;
    }
    // Keys come after the properties so that AddIdentityKey sees identity properties just added.
    keys_->ReadKeys();
    return FieldsRead::Done;
}

// Called in the catch block of the failed read; a missing table is left to
// the caller.
FieldsRead FieldsAsProperties::ReportReadFailure() const {
    try {
        // The rethrow sorts the handled exception by type; outside a catch block, throw; would end
        // the program.
        throw;
    } catch (const VbError& error) {
        if (error.Number == db::DbErrors::NoSuchTable) {
            // No box shows, so the caller can ask the user about the missing table.
            return FieldsRead::TableMissing;
        }
        if (error.Number == db::DbErrors::InvalidConnection) {
            Globals::ShowError(
                *context_, "", "", Severity::Information,
                "The DataSource is currently unavailable. Unable to add new DataSource fields as "
                "properties at this time. \r\nYou may continue, but some functionality will be "
                "unavailable.");
            // An unavailable connection gets an information box without the form and method names,
            // and no warning report.
            return FieldsRead::Done;
        }
        Globals::ShowError(*context_, FormName, "AddFieldsAsProperties", Severity::Warning);
    } catch (...) {
        Globals::ShowError(*context_, FormName, "AddFieldsAsProperties", Severity::Warning);
    }
    return FieldsRead::Done;
}

// A field with a property (found by its exact FieldName) only updates its
// nullability; the user's settings of the property stay.
void FieldsAsProperties::AddOrUpdate(const db::EmptyField& field) const {
    const std::string fieldName = ModelText(field.Name);
    for (const auto& property : *state_->CurrentClass->MOXProperties()) {
        // Only the first property with this exact FieldName is updated.
        if (property->FieldName == fieldName) {
            property->FieldAllowsNull = IsNullable(field);
            return;
        }
    }
    // Auto-increment fields get no Let; unlike RefreshFields, a read-only class does not stop it
    // here.
    AddNewProperty(field, !field.IsAutoIncrement);
}

void FieldsAsProperties::AddNewProperty(const db::EmptyField& field, bool letSet) const {
    JOVClass& current = *state_->CurrentClass;
    const std::string fieldName = ModelText(field.Name);
    const std::string name = CleanSourceMemberName(*context_, fieldName);
    // A cleaned name already taken, for example by two fields that clean alike, gets the box, and
    // that field gets no property.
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
    // For strings the defined size becomes the length limit; every other type gets 0 with the rule
    // off.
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
    // Each removal by position changes the collection being walked, so the walk starts over.
    // Example: with properties 2 and 4 vanished, the first walk removes 2, and the second finds
    // the old 4 at position 3.
    for (bool removed = true; removed;) {
        removed = false;
        long position = 0;
        for (const auto& property : *current.MOXProperties()) {
            ++position;
            // Properties with an empty FieldName are never removed.
            if (!property->FieldName.empty() && !HasField(fields, property->FieldName)) {
                current.MOXMembers()->Remove(property->PropertyName);
                current.MOXProperties()->Remove(position);
                removed = true;
                break;
            }
        }
    }
}

bool FieldsAsProperties::RefreshFields(const std::vector<FieldToRefresh>& refreshed) {
    try {
        // Read before anything is removed: a failed read leaves the class as it was.
        const std::vector<db::EmptyField> fields = ReadFields();
        for (const FieldToRefresh& refresh : refreshed) {
            // The property goes even when the table no longer has its field; then no new one is
            // made.
            RemoveProperty(refresh.PropertyName);
            if (const std::optional<db::EmptyField> field = FieldNamed(fields, refresh.FieldName)) {
                // A read-only class, like an auto-increment field, gets a property without Let.
                AddNewProperty(*field, !field->IsAutoIncrement && !state_->ReadOnly);
            }
        }
    } catch (...) {
        Globals::ShowError(*context_, FormName, "RefreshSelectedFields", Severity::Warning);
        return false;
    }
    return true;
}

// The property and its member name go; its lookup fields' names stay
// registered.
void FieldsAsProperties::RemoveProperty(const std::string& propertyName) const {
    JOVClass& current = *state_->CurrentClass;
    // Each collection is checked first, so a name present in only one of them is removed from that
    // one alone.
    if (current.MOXMembers()->Item(propertyName)) {
        current.MOXMembers()->Remove(propertyName);
    }
    if (current.MOXProperties()->Item(propertyName)) {
        current.MOXProperties()->Remove(propertyName);
    }
}
