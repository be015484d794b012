/*
 * Turns input on the class editor's member lists into model lookups and toolbar commands. Each
 * handler reads the first selected row and finds its member in CurrentClass by the row key, or by
 * the first sub-item for field rows. It then does one of three things: calls actBar_Click with a
 * tool name; sets the Visible, Checked and Caption state of popup tools before passing a band name
 * to OnPopupMenu; or toggles the Bold flag that links a field row with its lookup rows in the
 * additional-property list.
 */
#include "Globals.h"
#include "VbKeys.h"
#include "frmAddEditClass.h"

#include <algorithm>

// The handlers of the method, event, field and additional-property lists:
// keys, double-clicks, right-clicks with their popups, ticks, highlighting
// and header sorting. Every change of the class goes through a tool of
// actBar_Click, except ticks and double-click edits, which are made directly
// and leave ClassChanged as it is.

namespace {

// Prefix of the tag that DisplayPlusProperties gives lookup rows; the owning field's name follows
// it.
constexpr const char* LookupTag = "Lookup:";

// The member of the list's selected row; null for none.
template <class Members> auto SelectedMember(ListState& list, const Members& members) {
    // Only the first selected row counts, even when several are selected.
    const ListRow* row = list.FirstSelected();
    return row ? members.Item(row->Key) : nullptr;
}

bool IsLookupRow(const ListRow& row) {
    return Globals::LineStartsWith(row.Tag, LookupTag);
}

// The clicked column becomes the sort key; the one order of all columns
// flips at every click.
void SortByColumn(ListState& list, int column) {
    list.SortKey = column;
    list.SortDescending = !list.SortDescending;
    list.Sorted = true;
}

void ShowTool(ClassEditorControls& controls, const std::string& name, bool visible) {
    // FindTool's result is dereferenced without a check, so each name passed here has to be a tool
    // on the bar.
    controls.FindTool(name)->Visible = visible;
}

void ShowTool(ClassEditorControls& controls, const std::string& name, bool visible,
              const std::string& caption) {
    ToolState& tool = *controls.FindTool(name);
    tool.Visible = visible;
    tool.Caption = caption;
}

// Delete with a selected row, Insert always, F2 as a double-click.
template <class Edit>
void MemberKeyDown(frmAddEditClass& form, ListState& list, short KeyCode, const char* deleteTool,
                   const char* newTool, Edit edit) {
    // Delete without a selection matches no branch and does nothing.
    if (KeyCode == VbKeys::Delete && list.FirstSelected()) {
        form.actBar_Click(deleteTool);
    } else if (KeyCode == VbKeys::Insert) {
        form.actBar_Click(newTool);
    } else if (KeyCode == VbKeys::F2) {
        edit();
    }
}

void PopUp(const frmAddEditClass& form, const std::string& band) {
    // Without a popup callback the tool states are still set but no menu appears.
    if (form.OnPopupMenu) {
        form.OnPopupMenu(band);
    }
}

bool HasKeyOfType(const JOVClass& owner, std::int32_t keyType) {
    return std::ranges::any_of(*owner.MOXKeys(), [&](const auto& key) { return key->KeyType == keyType; });
}

} // namespace

// ---- Methods and events --------------------------------------------------

void frmAddEditClass::lstMethods_ColumnClick(int column) {
    SortByColumn(Controls.lstMethods, column);
}

void frmAddEditClass::lstMethods_DblClick() {
    const auto method = SelectedMember(Controls.lstMethods, *CurrentClass->MOXMethods());
    // A double-click on a built-in method, like one with nothing selected, does nothing.
    if (method && !method->PlusMethod) {
        actBar_Click("EditMethod");
    }
}

// F2 on a built-in method does nothing: there is nothing of it to edit.
void frmAddEditClass::lstMethods_KeyDown(short KeyCode, short /*Shift*/) {
    MemberKeyDown(*this, Controls.lstMethods, KeyCode, "DeleteMethod", "NewMethod",
                  [this] { lstMethods_DblClick(); });
}

void frmAddEditClass::lstMethods_MouseUp(int Button, int /*Shift*/, float /*x*/, float /*y*/) {
    if (Button != VbKeys::RightButton) {
        return;
    }
    const ListRow* row = Controls.lstMethods.FirstSelected();
    const auto method = row ? CurrentClass->MOXMethods()->Item(row->Key) : nullptr;
    ClassEditorControls& c = Controls;
    for (const char* name : {"ByPrimaryKey", "ByIdentityColumn"}) {
        // Both identification tools are unchecked first, so checks from an earlier popup never
        // carry over to hidden tools.
        c.FindTool(name)->Checked = false;
    }
    // Only a built-in Retrieve or Delete qualifies, and only while the class has keys of both type
    // 0 and type 1. Built-in method rows keep MethodName as their text, so the comparison on Text
    // works for them.
    const bool identifies = method && method->PlusMethod &&
                            (row->Text == "Retrieve" || row->Text == "Delete") &&
                            HasKeyOfType(*CurrentClass, 0) && HasKeyOfType(*CurrentClass, 1);
    ShowTool(c, "ByPrimaryKey", identifies);
    ShowTool(c, "ByIdentityColumn", identifies);
    if (identifies) {
        const bool retrieve = row->Text == "Retrieve";
        // The checks mirror the class flags that IdentifyRows sets for the chosen method.
        c.FindTool("ByPrimaryKey")->Checked =
            retrieve ? CurrentClass->RetrieveByPrimaryKey : CurrentClass->DeleteByPrimaryKey;
        c.FindTool("ByIdentityColumn")->Checked =
            retrieve ? CurrentClass->RetrieveByIdentityCol : CurrentClass->DeleteByIdentityColumn;
    }
    // Three cases: no member; a built-in member that can only be removed; and an own member that
    // can be edited, with a separate caption for stored procedures.
    if (!method) {
        ShowTool(c, "EditMethod", false);
        ShowTool(c, "DeleteMethod", false);
    } else if (method->PlusMethod) {
        ShowTool(c, "EditMethod", false);
        ShowTool(c, "DeleteMethod", true, "&Remove Built-in Method...");
    } else {
        ShowTool(c, "EditMethod", true, method->MethodIsSP ? "&Edit Stored Procedure..." : "&Edit Method...");
        ShowTool(c, "DeleteMethod", true, "&Delete Method...");
    }
    PopUp(*this, "popMethods");
}

void frmAddEditClass::lstEvents_DblClick() {
    const auto event = SelectedMember(Controls.lstEvents, *CurrentClass->MOXEvents());
    if (event && !event->PlusEvent) {
        actBar_Click("EditEvent");
    }
}

// F2 on a built-in event does nothing, as on a built-in method.
void frmAddEditClass::lstEvents_KeyDown(short KeyCode, short /*Shift*/) {
    MemberKeyDown(*this, Controls.lstEvents, KeyCode, "DeleteEvent", "NewEvent",
                  [this] { lstEvents_DblClick(); });
}

void frmAddEditClass::lstEvents_MouseUp(int Button, int /*Shift*/, float /*x*/, float /*y*/) {
    if (Button != VbKeys::RightButton) {
        return;
    }
    const auto event = SelectedMember(Controls.lstEvents, *CurrentClass->MOXEvents());
    ClassEditorControls& c = Controls;
    // The same three cases as the method popup, without the identification tools.
    if (!event) {
        ShowTool(c, "EditEvent", false);
        ShowTool(c, "DeleteEvent", false);
    } else if (event->PlusEvent) {
        ShowTool(c, "EditEvent", false);
        ShowTool(c, "DeleteEvent", true, "&Remove Built-in Event...");
    } else {
        ShowTool(c, "EditEvent", true);
        ShowTool(c, "DeleteEvent", true, "&Delete Event...");
    }
    PopUp(*this, "popEvents");
}

// ---- Field and additional-property lists ---------------------------------

void frmAddEditClass::ClearHighlights() {
    // Bold only ever marks a field and its lookup rows, so both lists are cleared together before
    // a new mark.
    for (ListState* list : {&Controls.lstProperties, &Controls.lstPlusProperties}) {
        for (ListRow& row : list->Rows) {
            row.Bold = false;
        }
    }
}

// The row's tick is what the field property now holds; nothing else changes.
void frmAddEditClass::lstProperties_ItemCheck(const std::string& key) {
    ClearHighlights();
    const ListRow* row = Controls.lstProperties.Find(key);
    // Field rows carry the property name in their first sub-item, so that, not the key, finds the
    // property; a key that no row has changes nothing.
    const auto property = row ? CurrentClass->MOXProperties()->Item(row->SubItems.at(0)) : nullptr;
    if (property) {
        property->AddToClass = row->Checked;
    }
}

void frmAddEditClass::lstProperties_ItemClick(const std::string& key) {
    ClearHighlights();
    const auto property = CurrentClass->MOXProperties()->Item(key);
    if (!property) {
        return;
    }
    // Bolds every lookup of the clicked field that has a row in the additional-property list;
    // lookups without a row are passed over.
    for (const auto& lookup : *property->MOXLookupFields()) {
        if (ListRow* row = Controls.lstPlusProperties.Find(lookup->PropertyName)) {
            row->Bold = true;
        }
    }
}

void frmAddEditClass::lstProperties_DblClick() {
    if (Controls.lstProperties.FirstSelected()) {
        ShowFieldPropertiesDialog(false);
    }
}

void frmAddEditClass::lstProperties_KeyDown(short KeyCode, short /*Shift*/) {
    ListRow* row = Controls.lstProperties.FirstSelected();
    if (!row) {
        return;
    }
    // Delete unticks and Insert ticks the row. The model is written through
    // lstProperties_ItemCheck only when the tick actually changes, and that call also clears the
    // highlights.
    if (KeyCode == VbKeys::Delete || KeyCode == VbKeys::Insert) {
        const bool tick = KeyCode == VbKeys::Insert;
        if (row->Checked != tick) {
            row->Checked = tick;
            lstProperties_ItemCheck(row->Key);
        }
    } else if (KeyCode == VbKeys::F2) {
        // F2 goes through the tool, so unlike a double-click it marks the class changed.
        actBar_Click("FieldProperties");
    }
}

void frmAddEditClass::lstProperties_MouseUp(int Button, int /*Shift*/, float /*x*/, float /*y*/) {
    if (Button != VbKeys::RightButton) {
        return;
    }
    // Counts every selected row, not just the first. Example: two selected rows show
    // SetAsPrimaryKey (when SetKeysManually) but hide FieldProperties and RefreshField, which need
    // exactly one.
    const auto selected = std::ranges::count_if(Controls.lstProperties.Rows, &ListRow::Selected);
    ClassEditorControls& c = Controls;
    ShowTool(c, "SetAsPrimaryKey", selected > 0 && SetKeysManually);
    ShowTool(c, "FieldProperties", selected == 1);
    ShowTool(c, "RefreshField", selected == 1);
    PopUp(*this, "popField");
}

void frmAddEditClass::lstProperties_ColumnClick(int column) {
    SortByColumn(Controls.lstProperties, column);
}

// A lookup row marks the field it belongs to and scrolls to it.
void frmAddEditClass::lstPlusProperties_ItemClick(const std::string& key) {
    ClearHighlights();
    const ListRow* row = Controls.lstPlusProperties.Find(key);
    if (!row || !IsLookupRow(*row)) {
        return;
    }
    ListState& fields = Controls.lstProperties;
    // Example: a tag of "Lookup:CustomerID" leaves "CustomerID", which is matched against the
    // field rows' text, not their keys.
    const std::string fieldName = row->Tag.substr(std::string(LookupTag).size());
    const auto field = std::ranges::find(fields.Rows, fieldName, &ListRow::Text);
    if (field != fields.Rows.end()) {
        field->Bold = true;
        // Only the first field row with that text is marked and scrolled to.
        fields.ScrolledTo = field->Key;
    }
}

void frmAddEditClass::lstPlusProperties_DblClick() {
    const ListRow* row = Controls.lstPlusProperties.FirstSelected();
    if (!row) {
        return;
    }
    // Built-in ("Plus") rows fall through both branches, so a double-click on them does nothing.
    if (row->Tag == "Property") {
        EditPlainPlusProperty();
    } else if (IsLookupRow(*row)) {
        ShowFieldPropertiesDialog(true);
    }
}

// Delete on a lookup row does nothing: its name belongs to the field's
// lookup settings.
void frmAddEditClass::lstPlusProperties_KeyDown(short KeyCode, short /*Shift*/) {
    const ListRow* row = Controls.lstPlusProperties.FirstSelected();
    if (KeyCode == VbKeys::Delete && row && (row->Tag == "Property" || row->Tag == "Plus")) {
        actBar_Click("DeletePlusProperty");
    } else if (KeyCode == VbKeys::Insert) {
        actBar_Click("NewPlusProperty");
    } else if (KeyCode == VbKeys::F2 && row) {
        actBar_Click("EditPlusProperty");
    }
}

// A selected row of no known kind shows no popup.
void frmAddEditClass::lstPlusProperties_MouseUp(int Button, int /*Shift*/, float /*x*/, float /*y*/) {
    if (Button != VbKeys::RightButton) {
        return;
    }
    const ListRow* row = Controls.lstPlusProperties.FirstSelected();
    ClassEditorControls& c = Controls;
    if (!row) {
        ShowTool(c, "EditPlusProperty", false);
        ShowTool(c, "DeletePlusProperty", false);
    } else if (row->Tag == "Property") {
        ShowTool(c, "EditPlusProperty", true);
        ShowTool(c, "DeletePlusProperty", true, "&Delete Property");
    } else if (row->Tag == "Plus") {
        ShowTool(c, "EditPlusProperty", false);
        ShowTool(c, "DeletePlusProperty", true, "&Remove Built-in Property");
    } else if (IsLookupRow(*row)) {
        ShowTool(c, "EditPlusProperty", true);
        ShowTool(c, "DeletePlusProperty", false);
    } else {
        return;
    }
    PopUp(*this, "popPlusProperties");
}

void frmAddEditClass::lstPlusProperties_ColumnClick(int column) {
    SortByColumn(Controls.lstPlusProperties, column);
}
