/*
 * Copies rows between the class model and the editor's list controls. AddRow and Rows move
 * EditorRow values into and out of the ListState that List picks from Controls. The Display
 * methods rebuild the property, additional-property, method and event lists straight from
 * CurrentClass. The method and event lists save their first selected key before clearing and hand
 * it to RestoreSelection afterwards, so a refill keeps the selection while that member still
 * exists.
 */
#include "ArgumentText.h"
#include "VbError.h"
#include "frmAddEditClass.h"

#include <algorithm>

namespace {

// Key of the first selected row, or an empty string when none is selected; RestoreSelection treats
// that empty key as no selection.
std::string FirstSelectedKey(const ListState& list) {
    const ListRow* row = list.FirstSelected();
    return row ? row->Key : std::string();
}

// Scope, a blank, then the access words: "Public Get Let/Set", "Public Get",
// "Public Let/Set", or "Public " with neither.
std::string ScopeText(const MOXProperty& property) {
    // Both flags give "Get Let/Set", Get alone gives "Get  ", Let/Set alone gives " Let/Set" and
    // neither gives "  "; the trimming below turns these into "Get Let/Set", "Get", "Let/Set" and
    // an empty string.
    std::string access =
        std::string(property.PropertyGet ? "Get " : " ") + (property.PropertyLetSet ? "Let/Set" : " ");
    // An all-blank string becomes empty, so npos never reaches substr.
    const std::size_t first = access.find_first_not_of(' ');
    access = first == std::string::npos ? std::string()
                                        : access.substr(first, access.find_last_not_of(' ') - first + 1);
    return property.Scope + " " + access;
}

} // namespace

ListState& frmAddEditClass::List(EditorList list) {
    // The non-const overload reuses the const switch and casts the constness back off; the result
    // always refers to a member of Controls.
    return const_cast<ListState&>(std::as_const(*this).List(list));
}

const ListState& frmAddEditClass::List(EditorList list) const {
    switch (list) {
    case EditorList::lstProperties:
        return Controls.lstProperties;
    case EditorList::lstParentFields:
        return Controls.lstParentFields;
    case EditorList::lstFields:
        return Controls.lstFields;
    // lstJoins leaves the switch and shares the fallback return, so any value outside the named
    // cases also lands on lstJoins.
    case EditorList::lstJoins:
        break;
    }
    return Controls.lstJoins;
}

void frmAddEditClass::ClearRows(EditorList list) {
    List(list).Rows.clear();
}

void frmAddEditClass::AddRow(EditorList list, const EditorRow& row) {
    ListState& target = List(list);
    // One sub-item per column after the first; only the first of them is filled from SubItem1 and
    // the rest stay empty.
    std::vector<std::string> subItems(target.Columns.size() - 1);
    if (!subItems.empty()) {
        subItems[0] = row.SubItem1;
    }
    target.Rows.push_back({.Key = row.Key,
                           .Text = row.Text,
                           .SubItems = std::move(subItems),
                           .Icon = row.Icon,
                           .Tag = row.Tag,
                           .Checked = row.Checked,
                           .Selected = row.Selected});
}

std::vector<EditorRow> frmAddEditClass::Rows(EditorList list) const {
    std::vector<EditorRow> rows;
    for (const ListRow& row : List(list).Rows) {
        rows.push_back({.Key = row.Key,
                        .Text = row.Text,
                        .SubItem1 = row.SubItems.empty() ? std::string() : row.SubItems[0],
                        .Checked = row.Checked,
                        .Icon = row.Icon,
                        .Tag = row.Tag,
                        .Selected = row.Selected});
    }
    return rows;
}

void frmAddEditClass::SetCaption(EditorLabel label, const std::string& caption) {
    (label == EditorLabel::lblParent ? Controls.lblParent : Controls.lblCurrentTable).Caption = caption;
}

void frmAddEditClass::SetTableNameBox(const TableNameBox& box) {
    Controls.txtTableName.Enabled = box.Enabled;
    Controls.txtTableName.Locked = box.ReadOnly;
    Controls.txtTableName.TabIndex = box.TabIndex;
}

void frmAddEditClass::DisplayProperties() {
    // Without a table the list is left exactly as it was, rows and visibility included.
    if (TableName.empty()) {
        return;
    }
    ListState& list = Controls.lstProperties;
    // Hidden while it is rebuilt; the early return on unloaded_ below leaves it hidden.
    list.Visible = false;
    list.Rows.clear();
    fields_.DisplayFieldList();
    if (unloaded_) {
        return;
    }
    // Only properties bound to a field are decorated here. Each needs a row keyed by its
    // PropertyName after DisplayFieldList; otherwise VbError is raised with the list still hidden.
    for (const auto& property : *CurrentClass->MOXProperties()) {
        if (property->FieldName.empty()) {
            continue;
        }
        ListRow* row = list.Find(property->PropertyName);
        if (row == nullptr) {
            throw VbError(35601, "Element not found");
        }
        if (property->MOXLookupFields()->Count() > 0) {
            row->Icon += "Lookup";
        }
        // The first sub-item carries the property name, which lstProperties_ItemCheck and
        // ShowFieldPropertiesDialog read back to find the property; at() throws std::out_of_range
        // on a row without sub-items.
        row->SubItems.at(0) = property->PropertyName;
        row->Checked = property->AddToClass;
    }
    list.Visible = true;
}

// SelectedItemKey is taken and not used: callers select rows themselves.
void frmAddEditClass::DisplayPlusProperties(const std::string& /*SelectedItemKey*/) {
    ListState& list = Controls.lstPlusProperties;
    list.Visible = false;
    list.Rows.clear();
    for (const auto& property : *CurrentClass->MOXProperties()) {
        const auto lookups = property->MOXLookupFields();
        if (!property->FieldName.empty() && lookups->Count() == 0) {
            continue;
        }
        // A built-in property gets a fixed access text and a property without a field gets its own
        // scope text. A field property with lookups gets no row of its own, only the lookup rows
        // below.
        if (property->PlusProperty) {
            list.Rows.push_back({.Key = property->PropertyName,
                                 .Text = property->PropertyName,
                                 .SubItems = {"Public Get/Let", property->DataType},
                                 .Icon = "PropertyPlus",
                                 .Tag = "Plus"});
        } else if (property->FieldName.empty()) {
            list.Rows.push_back({.Key = property->PropertyName,
                                 .Text = property->PropertyName,
                                 .SubItems = {ScopeText(*property), property->DataType},
                                 .Icon = "Property",
                                 .Tag = "Property"});
        }
        if (lookups->Count() == 0) {
            continue;
        }
        // No lookup table means the lookups are dropped from the model during display, so calling
        // this method can change CurrentClass.
        if (property->LookupTable.empty()) {
            // The lookup fields go, and their names are free again.
            for (const auto& lookup : *lookups) {
                if (CurrentClass->MOXMembers()->Item(lookup->PropertyName)) {
                    CurrentClass->MOXMembers()->Remove(lookup->PropertyName);
                }
            }
            lookups->Clear();
            continue;
        }
        for (const auto& lookup : *lookups) {
            // The tag carries the owning field's name after "Lookup:"; lstPlusProperties_ItemClick
            // and SelectFieldOfLookupRow strip the prefix to find the field row by its text.
            list.Rows.push_back({.Key = lookup->PropertyName,
                                 .Text = lookup->PropertyName,
                                 .SubItems = {"Public Get", property->DataType},
                                 .Icon = "Lookup",
                                 .Tag = "Lookup:" + property->FieldName});
        }
    }
    list.Visible = true;
}

void frmAddEditClass::DisplayMethods() {
    ListState& list = Controls.lstMethods;
    const std::string selected = FirstSelectedKey(list);
    list.Rows.clear();
    for (const auto& method : *CurrentClass->MOXMethods()) {
        // The key is always MethodName; for a stored-procedure method the visible text becomes
        // SPMethodName, so key and text can differ in this list.
        ListRow row{.Key = method->MethodName, .Text = method->MethodName, .Icon = "Method"};
        if (method->PlusMethod) {
            row.Icon = "MethodPlus";
        } else if (method->MethodIsSP) {
            if (!method->StoredProcedure) {
                throw VbError(VbErrors::ObjectNotSet, "Object variable or With block variable not set");
            }
            row.Text = method->StoredProcedure->SPMethodName;
            row.Icon = "SP";
        }
        row.SubItems = {method->ReturnDataType, ArgumentText(*method->Arguments())};
        list.Rows.push_back(std::move(row));
    }
    RestoreSelection(list, selected);
}

void frmAddEditClass::DisplayEvents() {
    ListState& list = Controls.lstEvents;
    const std::string selected = FirstSelectedKey(list);
    list.Rows.clear();
    for (const auto& event : *CurrentClass->MOXEvents()) {
        list.Rows.push_back({.Key = event->EventName,
                             .Text = event->EventName,
                             .SubItems = {ArgumentText(*event->MOXEventParameters())},
                             .Icon = event->PlusEvent ? "EventPlus" : "Event"});
    }
    RestoreSelection(list, selected);
}

// Only the row of the remembered key is selected afterwards, scrolled into
// view; none when the key has gone.
void frmAddEditClass::RestoreSelection(ListState& list, const std::string& key) {
    for (ListRow& row : list.Rows) {
        row.Selected = false;
    }
    // An empty key skips the lookup, so nothing ends up selected and the scroll position stays as
    // it was.
    if (ListRow* row = key.empty() ? nullptr : list.Find(key)) {
        row->Selected = true;
        list.ScrolledTo = key;
    }
}
