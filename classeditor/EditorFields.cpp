/*
 * Connects the class editor's Fields/Properties list to the class model. Field-backed properties
 * are loaded through FieldsAsProperties and shown as rows with icons chosen by identity or key
 * membership. When the table cannot be read, the user is asked whether it was renamed. Selected
 * rows can be refreshed from the database after confirmation, and the view redraws the properties
 * when the refresh succeeds.
 */
#include "EditorFields.h"

#include <algorithm>

namespace {

// True when any column of any key, not only the primary key, has this field's name.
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
    // Only the last comma is replaced, so a single name is unchanged and two names read "a and b".
    if (const std::size_t comma = names.rfind(','); comma != std::string::npos) {
        names.replace(comma, 1, " and");
    }
    return names;
}

} // namespace

EditorFields::EditorFields(const ProgramContext& context, FieldsAsProperties& fields, EditorState& state,
                           EditorView& view)
    : context_(&context), fields_(&fields), state_(&state), view_(&view) {}

// The question is asked only when the field read does not finish with Done. True lets the caller
// go on filling the list.
bool EditorFields::AddFieldsAsProperties() {
    return fields_->AddFieldsAsProperties() == FieldsRead::Done || AskTableMissing();
}

bool EditorFields::AskTableMissing() const {
    const MsgResult answer = context_->MessageBox(
        {.Text =
             "The table named '" + state_->TableName +
             "' cannot be found. Has this table been renamed?\r\nClick 'Yes' if the table has been renamed "
             "and you know what the new name is.\r\nClick 'No' if the table has been deleted\r\nClick "
             "'Cancel' to cancel this operation.",
         .Title = "Table Missing",
         .Buttons = MsgButtons::YesNoCancel});
    // Cancel and No both close the editor and return false. Any other answer, such as Yes, opens
    // the table name box for the new name and returns true.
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

void EditorFields::DisplayFieldList() {
    view_->ClearRows(EditorList::lstProperties);
    // The list stays hidden while rows are added and is shown again only after a successful fill.
    // On failure it is left hidden.
    view_->SetVisible(false);
    if (!AddFieldsAsProperties()) {
        return;
    }
    for (const auto& property : *state_->CurrentClass->MOXProperties()) {
        // Properties with no backing field do not appear in this list.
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

std::string EditorFields::IconOf(const MOXProperty& property) const {
    // Identity takes precedence, so an identity column that is also in a key shows FieldAuto.
    if (property.FieldIsIdentityCol) {
        return "FieldAuto";
    }
    return IsKeyColumn(*state_->CurrentClass->MOXKeys(), property.FieldName) ? "FieldKey" : "Field";
}

void EditorFields::RefreshSelectedFields() {
    std::vector<EditorRow> selected = view_->Rows(EditorList::lstProperties);
    // Only selected rows are kept. With none selected, nothing is asked.
    std::erase_if(selected, [](const EditorRow& row) { return !row.Selected; });
    if (selected.empty() || !AskToRefresh(selected)) {
        return;
    }
    std::vector<FieldToRefresh> refreshed;
    for (const EditorRow& row : selected) {
        // SubItem1 holds the property name set in DisplayFieldList, so each refresh pairs a field
        // with its property.
        refreshed.push_back({.FieldName = row.Text, .PropertyName = row.SubItem1});
    }
    // The properties are redrawn only when the refresh reports success.
    if (fields_->RefreshFields(refreshed)) {
        view_->DisplayProperties();
    }
}

bool EditorFields::AskToRefresh(const std::vector<EditorRow>& rows) const {
    // This flag switches every phrase and the title between singular and plural.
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
