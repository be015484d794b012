/*
 * Carries out the editor's toolbar commands on CurrentClass. actBar_Click maps a tool name to a
 * member function. Most commands copy the selected row, open an editor or picker from Editors when
 * one is present, refill the affected lists through the Display methods, set classChanged_, then
 * reselect a row and move the focus with FocusList. Confirm and the message boxes go through
 * context_. The field-property path first moves the selection to the field row and afterwards
 * restores it in the list it started from.
 */
#include "Globals.h"
#include "JOVArguments.h"
#include "JOVClasses.h"
#include "KeyArguments.h"
#include "VbError.h"
#include "frmAddEditClass.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

// The tools of the five popup bands. Every step of a command is
// ignore-and-continue: a step that finds nothing is skipped, a model error
// of one step is dropped and the next step runs.

namespace {

// Line separator placed inside the multi-line message texts.
constexpr const char* LineBreak = "\r\n";

template <class Step> void IgnoringModelErrors(Step step) {
    // Only VbError is swallowed; any other exception, such as std::out_of_range from an at()
    // inside a step, still leaves the command.
    try {
        step();
    } catch (const VbError&) {
    }
}

std::optional<ListRow> SelectedRow(const ListState& list) {
    const ListRow* row = list.FirstSelected();
    // Returns a copy, so the row stays readable after the list it came from is cleared and
    // refilled.
    return row ? std::optional<ListRow>(*row) : std::nullopt;
}

// Copies: a command may refill other lists while it walks these.
std::vector<ListRow> SelectedRows(const ListState& list) {
    std::vector<ListRow> rows;
    std::ranges::copy_if(list.Rows, std::back_inserter(rows), &ListRow::Selected);
    return rows;
}

void DeselectAll(ListState& list) {
    for (ListRow& row : list.Rows) {
        row.Selected = false;
    }
}

void SelectAndScroll(ListState& list, const std::string& key) {
    // A key that is not in the list selects nothing and leaves ScrolledTo as it was.
    if (ListRow* row = list.Find(key)) {
        row->Selected = true;
        list.ScrolledTo = key;
    }
}

template <class List> void RemoveIfPresent(List& list, const std::string& key) {
    // Item is checked first, so Remove never runs for a key the collection lacks.
    if (list.Item(key)) {
        list.Remove(key);
    }
}

// An editor that hands back another object than it was given (a discard
// restoring the state at its load) puts that copy in the member's place,
// last in the list; the member-name registry stays as it is.
template <class List, class Member>
void ReplaceByKey(List& list, const std::string& key, const std::shared_ptr<Member>& passed,
                  const std::shared_ptr<Member>& handedBack) {
    // Nothing happens when the editor returns null or the very object it was given.
    if (!handedBack || handedBack == passed) {
        return;
    }
    RemoveIfPresent(list, key);
    list.AddExisting(handedBack, key);
}

// The built-in event that reports on a method of that name; empty for none.
std::string DependentEvent(const std::string& methodName) {
    // Matches whole names only: "Update" gives "RecordUpdated", while "RetrieveList" gives an
    // empty string.
    static constexpr std::array<std::pair<const char*, const char*>, 4> Events{
        {{"Retrieve", "RecordRetrieved"},
         {"Delete", "RecordDeleted"},
         {"Add", "RecordAdded"},
         {"Update", "RecordUpdated"}}};
    for (const auto& [method, event] : Events) {
        if (methodName == method) {
            return event;
        }
    }
    return {};
}

} // namespace

void frmAddEditClass::actBar_Click(const std::string& ToolName) {
    using Command = void (frmAddEditClass::*)();
    // The array size has to equal the entry count, so adding a command means raising it too.
    static constexpr std::array<std::pair<const char*, Command>, 21> Commands{{
        {"ByPrimaryKey", &frmAddEditClass::ByPrimaryKey},
        {"ByIdentityColumn", &frmAddEditClass::ByIdentityColumn},
        {"AddSP", &frmAddEditClass::AddSP},
        {"NewEvent", &frmAddEditClass::NewEvent},
        {"AddBuiltInEvent", &frmAddEditClass::AddBuiltInEvent},
        {"EditEvent", &frmAddEditClass::EditEvent},
        {"DeleteEvent", &frmAddEditClass::DeleteEvent},
        {"NewMethod", &frmAddEditClass::NewMethod},
        {"AddBuiltInMethod", &frmAddEditClass::AddBuiltInMethod},
        {"EditMethod", &frmAddEditClass::EditMethod},
        {"SetAsPrimaryKey", &frmAddEditClass::SetAsPrimaryKey},
        {"DeleteMethod", &frmAddEditClass::DeleteMethod},
        {"FieldProperties", &frmAddEditClass::FieldProperties},
        {"NewPlusProperty", &frmAddEditClass::NewPlusProperty},
        {"EditPlusProperty", &frmAddEditClass::EditPlusProperty},
        {"DeletePlusProperty", &frmAddEditClass::DeletePlusProperty},
        {"AddPlusProperty", &frmAddEditClass::AddPlusProperty},
        {"RefreshField", &frmAddEditClass::RefreshField},
        {"GetNewFields", &frmAddEditClass::GetNewFields},
        {"GetNewRelationships", &frmAddEditClass::GetNewRelationships},
        {"DeleteRelationship", &frmAddEditClass::DeleteRelationship},
    }};
    // Linear search; the first matching name runs, and an unknown name does nothing.
    for (const auto& [name, command] : Commands) {
        if (ToolName == name) {
            (this->*command)();
            return;
        }
    }
}

// ---- Field list ----------------------------------------------------------

void frmAddEditClass::FieldProperties() {
    if (!SelectedRow(Controls.lstProperties)) {
        return;
    }
    // The dialog and the focus step are guarded separately, so an error in the first still lets
    // the focus move.
    IgnoringModelErrors([&] { ShowFieldPropertiesDialog(false); });
    IgnoringModelErrors([&] { FocusList(Controls.lstProperties); });
    // Set even when the dialog was cancelled.
    classChanged_ = true;
}

void frmAddEditClass::GetNewFields() {
    // Both lists are rebuilt from the model; DisplayProperties also calls fields_.DisplayFieldList
    // before it decorates the rows.
    IgnoringModelErrors([&] { DisplayProperties(); });
    IgnoringModelErrors([&] { DisplayPlusProperties(""); });
    classChanged_ = true;
}

// ClassChanged is set also when the refresh question is cancelled.
void frmAddEditClass::RefreshField() {
    if (!SelectedRow(Controls.lstProperties)) {
        return;
    }
    IgnoringModelErrors([&] { fields_.RefreshSelectedFields(); });
    IgnoringModelErrors([&] { DisplayPlusProperties(""); });
    classChanged_ = true;
}

void frmAddEditClass::SetAsPrimaryKey() {
    const std::vector<ListRow> rows = SelectedRows(Controls.lstProperties);
    if (rows.empty()) {
        return;
    }
    const auto keys = CurrentClass->MOXKeys();
    // The question is only asked when a key already exists; with none, the rows become the key at
    // once. Default button 1 makes OK the default.
    if (keys->Count() > 0 &&
        !Confirm(std::string("Are you sure you want to set the selected field(s) to be the Primary Key?") +
                     LineBreak + "(The existing Primary Key will be removed)",
                 "Confirm Replace Primary Key", 1)) {
        return;
    }
    // Set before any model step, so it stays set even if every step below fails.
    classChanged_ = true;
    keys->Clear();
    const auto columns = std::make_shared<MOXColumns>(*context_);
    // The key is added with the still-empty columns object, which is filled afterwards through the
    // same pointer.
    IgnoringModelErrors([&] { keys->Add(0, columns, "0"); });
    for (const ListRow& row : rows) {
        IgnoringModelErrors([&] {
            // Properties are found by the first sub-item, the property name. Each column takes the
            // row text and the property's data type; rows without a property are skipped.
            if (const auto property = CurrentClass->MOXProperties()->Item(row.SubItems.at(0))) {
                columns->Add(row.Text, property->DataType, "", row.Text);
            }
        });
    }
    IgnoringModelErrors([&] { DisplayProperties(); });
    IgnoringModelErrors([&] { FocusList(Controls.lstProperties); });
}

// ---- Additional properties -----------------------------------------------

void frmAddEditClass::NewPlusProperty() {
    IgnoringModelErrors([&] {
        if (Editors.PropertyEditor) {
            // Mode 0 with no property asks the editor for a new one on CurrentClass.
            Editors.PropertyEditor->ShowPropertyEditor(0, nullptr, CurrentClass);
        }
    });
    classChanged_ = true;
    IgnoringModelErrors([&] { DisplayPlusProperties(""); });
    // Selects whatever property is last in the collection. If the editor added none, that may be a
    // field property with no row here, and then nothing is selected.
    SelectAndScroll(Controls.lstPlusProperties, CurrentClass->MOXProperties()->LastIndex());
    IgnoringModelErrors([&] { FocusList(Controls.lstPlusProperties); });
}

// The picker refills the list itself.
void frmAddEditClass::AddPlusProperty() {
    IgnoringModelErrors([&] {
        if (Editors.Pickers) {
            Editors.Pickers->ShowBuiltInProperties(*this, *this);
        }
    });
    classChanged_ = true;
    SelectAndScroll(Controls.lstPlusProperties, CurrentClass->MOXProperties()->LastIndex());
    IgnoringModelErrors([&] { FocusList(Controls.lstPlusProperties); });
}

// A built-in property's row ("Plus") has nothing to edit.
void frmAddEditClass::EditPlusProperty() {
    const std::optional<ListRow> row = SelectedRow(Controls.lstPlusProperties);
    if (!row) {
        return;
    }
    if (row->Tag == "Property") {
        // This call guards its own steps, so it is not wrapped here.
        EditPlainPlusProperty();
        classChanged_ = true;
    } else if (Globals::LineStartsWith(row->Tag, "Lookup:")) {
        IgnoringModelErrors([&] { ShowFieldPropertiesDialog(true); });
        classChanged_ = true;
        IgnoringModelErrors([&] { FocusList(Controls.lstPlusProperties); });
    }
}

// Only a property's own row: a lookup row's name belongs to its field's
// lookup settings, and freeing it here would let a later member take it.
void frmAddEditClass::DeletePlusProperty() {
    const std::optional<ListRow> row = SelectedRow(Controls.lstPlusProperties);
    // Lookup rows, and rows with any other tag, return here without a question.
    if (!row || (row->Tag != "Property" && row->Tag != "Plus")) {
        return;
    }
    // Default button 2 makes Cancel the default.
    if (!Confirm("Are you sure you want to delete the '" + row->Key + "' property from this class?",
                 "Confirm Delete Property", 2)) {
        return;
    }
    // The name leaves the member registry and the property collection as separate steps; a failure
    // in one does not stop the other.
    IgnoringModelErrors([&] { RemoveIfPresent(*CurrentClass->MOXMembers(), row->Key); });
    IgnoringModelErrors([&] { RemoveIfPresent(*CurrentClass->MOXProperties(), row->Key); });
    classChanged_ = true;
    IgnoringModelErrors([&] { DisplayPlusProperties(""); });
    IgnoringModelErrors([&] { FocusList(Controls.lstPlusProperties); });
}

// ---- Relationships -------------------------------------------------------

void frmAddEditClass::GetNewRelationships() {
    // ReadRelationships refreshes the model before DisplayRelationships lists it; UpdateOkEnabled
    // then reflects the new set.
    IgnoringModelErrors([&] { keys_.ReadRelationships(); });
    IgnoringModelErrors([&] { keys_.DisplayRelationships(); });
    UpdateOkEnabled();
    classChanged_ = true;
}

// The row's tag holds the whole KeyName, which may itself contain ".".
void frmAddEditClass::DeleteRelationship() {
    const std::optional<ListRow> row = SelectedRow(Controls.lstJoins);
    if (!row) {
        return;
    }
    const std::string& name = row->Tag;
    if (!Confirm("Are you sure you want to delete the '" + name + "' Relationship from this class?",
                 "Confirm Delete Relationship", 2)) {
        return;
    }
    IgnoringModelErrors([&] { RemoveIfPresent(*CurrentClass->MOXRelationships(), name); });
    classChanged_ = true;
    IgnoringModelErrors([&] { keys_.DisplayRelationships(); });
    UpdateOkEnabled();
}

// ---- Methods and events --------------------------------------------------

void frmAddEditClass::NewMethod() {
    // Row count before the editor opens; SelectNewRow compares it with the count after the refill.
    const std::size_t rowsBefore = Controls.lstMethods.Rows.size();
    IgnoringModelErrors([&] {
        if (Editors.MethodEditor) {
            Editors.MethodEditor->ShowMethodEditor(0, nullptr, CurrentClass);
        }
    });
    classChanged_ = true;
    IgnoringModelErrors([&] { DisplayMethods(); });
    SelectNewRow(Controls.lstMethods, rowsBefore, CurrentClass->MOXMethods()->LastIndex());
}

void frmAddEditClass::NewEvent() {
    const std::size_t rowsBefore = Controls.lstEvents.Rows.size();
    IgnoringModelErrors([&] {
        if (Editors.EventEditor) {
            Editors.EventEditor->ShowEventEditor(0, nullptr, CurrentClass);
        }
    });
    classChanged_ = true;
    IgnoringModelErrors([&] { DisplayEvents(); });
    SelectNewRow(Controls.lstEvents, rowsBefore, CurrentClass->MOXEvents()->LastIndex());
}

// Only a changed row count means the editor added a member.
void frmAddEditClass::SelectNewRow(ListState& list, std::size_t rowsBefore, const std::string& lastIndex) {
    if (list.Rows.size() != rowsBefore) {
        DeselectAll(list);
        // Example: five rows before and six after deselects all and selects the row keyed by
        // LastIndex. With an unchanged count, the selection that RestoreSelection kept during the
        // refill stays.
        SelectAndScroll(list, lastIndex);
    }
    IgnoringModelErrors([&] { FocusList(list); });
}

// The pickers refill their list themselves.
void frmAddEditClass::AddBuiltInMethod() {
    IgnoringModelErrors([&] {
        if (Editors.Pickers) {
            Editors.Pickers->ShowBuiltInMethods(*this, *this);
        }
    });
    classChanged_ = true;
}

void frmAddEditClass::AddBuiltInEvent() {
    IgnoringModelErrors([&] {
        if (Editors.Pickers) {
            Editors.Pickers->ShowBuiltInEvents(*this, *this);
        }
    });
    classChanged_ = true;
}

void frmAddEditClass::EditMethod() {
    const std::optional<ListRow> row = SelectedRow(Controls.lstMethods);
    const auto methods = CurrentClass->MOXMethods();
    const auto method = row ? methods->Item(row->Key) : nullptr;
    if (!method) {
        return;
    }
    if (method->MethodIsSP) {
        // Starts at 1, so a missing editor, a missing procedure or a thrown VbError all count as
        // no change; only a result of 0 marks the class and refills the list.
        std::int32_t result = 1;
        IgnoringModelErrors([&] {
            if (Editors.StoredProcedures && method->StoredProcedure) {
                result = Editors.StoredProcedures->Display(1, method->StoredProcedure, *CurrentClass);
            }
        });
        if (result == 0) {
            classChanged_ = true;
            IgnoringModelErrors([&] { DisplayMethods(); });
        }
        return;
    }
    IgnoringModelErrors([&] {
        if (Editors.MethodEditor) {
            // Mode 1 edits the existing method; ReplaceByKey swaps in the returned object only
            // when it differs.
            ReplaceByKey(*methods, row->Key, method,
                         Editors.MethodEditor->ShowMethodEditor(1, method, CurrentClass));
        }
    });
    // Set whether or not the editor changed anything.
    classChanged_ = true;
    IgnoringModelErrors([&] { DisplayMethods(); });
}

void frmAddEditClass::EditEvent() {
    const std::optional<ListRow> row = SelectedRow(Controls.lstEvents);
    const auto events = CurrentClass->MOXEvents();
    const auto event = row ? events->Item(row->Key) : nullptr;
    if (!event) {
        return;
    }
    IgnoringModelErrors([&] {
        if (Editors.EventEditor) {
            ReplaceByKey(*events, row->Key, event,
                         Editors.EventEditor->ShowEventEditor(1, event, CurrentClass));
        }
    });
    classChanged_ = true;
    IgnoringModelErrors([&] { DisplayEvents(); });
}

// Each chosen procedure gets its method dialog; Cancel goes on with the
// next, Cancel All ends the command.
void frmAddEditClass::AddSP() {
    if (!Editors.StoredProcedures) {
        return;
    }
    std::shared_ptr<SPs> procedures;
    IgnoringModelErrors(
        [&] { procedures = Editors.StoredProcedures->PickStoredProcedures(*CurrentClass->MOXMethods()); });
    // No picker result, or an error while picking, ends the command.
    if (!procedures) {
        return;
    }
    for (const auto& procedure : *procedures) {
        // Procedures without a method name are passed over without a dialog.
        if (procedure->SPMethodName.empty()) {
            continue;
        }
        std::int32_t result = 1;
        IgnoringModelErrors([&] { result = Editors.StoredProcedures->Display(0, procedure, *CurrentClass); });
        // 0 marks the class changed and refreshes the list after that procedure; 2 stops the loop;
        // any other result just moves on to the next.
        if (result == 0) {
            classChanged_ = true;
            IgnoringModelErrors([&] { DisplayMethods(); });
        } else if (result == 2) {
            return;
        }
    }
}

void frmAddEditClass::DeleteMethod() {
    const std::vector<ListRow> rows = SelectedRows(Controls.lstMethods);
    if (rows.empty()) {
        return;
    }
    // The warning comes once, before any per-row question.
    WarnOfBrokenDependencies(rows);
    for (const ListRow& row : rows) {
        bool goOn = true;
        // goOn starts true, so a VbError in one row moves on to the next; only a false return ends
        // the loop.
        IgnoringModelErrors([&] { goOn = DeleteMethodRow(row); });
        if (!goOn) {
            break;
        }
    }
    IgnoringModelErrors([&] { DisplayMethods(); });
    IgnoringModelErrors([&] { FocusList(Controls.lstMethods); });
}

// A root class with a table whose subclasses rely on its built-in methods:
// one warning for all the selected built-in rows, changing nothing.
void frmAddEditClass::WarnOfBrokenDependencies(const std::vector<ListRow>& rows) {
    const JOVClass& current = *CurrentClass;
    // Only a class without a parent, with a table and with a class catalogue in context_ is
    // checked for subclasses.
    if (!current.ParentClassName.empty() || current.TableName.empty() || !context_->Classes) {
        return;
    }
    const bool hasSubclass = std::ranges::any_of(
        *context_->Classes, [&](const auto& other) { return other->ParentClassName == current.ClassName; });
    if (!hasSubclass) {
        return;
    }
    std::string lines;
    for (const ListRow& row : rows) {
        // Built-in rows are recognised by the icon DisplayMethods gave them.
        if (row.Icon == "MethodPlus") {
            lines += "Removing " + row.Text + " may cause your generated code to not function properly." +
                     LineBreak;
        }
    }
    if (lines.empty()) {
        return;
    }
    context_->MessageBox(
        {.Text = lines + LineBreak +
                 "This is only a warning, you will now be prompted to delete the selected method(s).",
         .Title = "Dependancies about to be broken",
         .Buttons = MsgButtons::OK,
         .Icon = MsgIcon::Exclamation});
}

bool frmAddEditClass::DeleteMethodRow(const ListRow& row) {
    JOVClass& current = *CurrentClass;
    // Clear cannot go while Retrieve exists. Returning false ends the whole delete, so the later
    // selected rows are not asked about.
    if (current.MOXMethods()->Item("Retrieve") && row.Text == "Clear") {
        context_->MessageBox({.Text = "The Clear Method is needed by the Retrieve method. Please delete the "
                                      "Retrieve Method first.",
                              .Title = "Dependant Method",
                              .Buttons = MsgButtons::OK,
                              .Icon = MsgIcon::Information});
        return false;
    }
    std::string event = DependentEvent(row.Text);
    // The dependent event is named in the question and removed only if the class actually has it.
    if (!event.empty() && !current.MOXEvents()->Item(event)) {
        event.clear();
    }
    if (ParentHasBuiltIn(row)) {
        context_->MessageBox(
            {.Text = "You cannot delete the " + row.Text +
                     " method because it is a dependant of the parent class. Delete the method "
                     "from the parent class first, then delete the method from this class.",
             .Title = "Cannot Delete Plus Property",
             .Buttons = MsgButtons::OK,
             .Icon = MsgIcon::Exclamation});
        // True lets DeleteMethod go on with the remaining rows after this refusal.
        return true;
    }
    std::string question =
        "Are you sure you want to delete the '" + row.Text + "' method from this class?" + LineBreak;
    if (!event.empty()) {
        question +=
            "The " + event + " plus event will also be removed because it is dependant on this method.";
    }
    // Cancel skips only this row; the loop in DeleteMethod continues.
    if (!Confirm(question, "Confirm Delete Method", 2)) {
        return true;
    }
    IgnoringModelErrors([&] { RemoveIfPresent(*current.MOXMethods(), row.Key); });
    IgnoringModelErrors([&] { RemoveIfPresent(*current.MOXMembers(), row.Key); });
    if (!event.empty()) {
        IgnoringModelErrors([&] { RemoveIfPresent(*current.MOXEvents(), event); });
        IgnoringModelErrors([&] { RemoveIfPresent(*current.MOXMembers(), event); });
        // Only the event list is refreshed here; DeleteMethod refills the method list after its
        // loop.
        IgnoringModelErrors([&] { DisplayEvents(); });
    }
    classChanged_ = true;
    return true;
}

// The parent's own built-in method of that name must go first; RetrieveList
// is the class's own.
bool frmAddEditClass::ParentHasBuiltIn(const ListRow& row) const {
    const std::string& parentName = CurrentClass->ParentClassName;
    // RetrieveList never blocks, and neither does a class without a parent or without a catalogue.
    if (row.Key == "RetrieveList" || parentName.empty() || !context_->Classes) {
        return false;
    }
    const auto parent = context_->Classes->Item(parentName);
    // Only a method the parent marks as built-in blocks the delete; an own method of the same name
    // does not.
    const auto method = parent ? parent->MOXMethods()->Item(row.Key) : nullptr;
    return method && method->PlusMethod;
}

void frmAddEditClass::ByPrimaryKey() {
    IdentifyRows(true);
}

void frmAddEditClass::ByIdentityColumn() {
    IdentifyRows(false);
}

// Rebuilds Retrieve's or Delete's arguments from the first primary key or
// the identity properties, through the catalogue's builder so that names
// that clean alike still each get an argument. The flags follow the choice
// even when no key column was found; ClassChanged stays as it is.
void frmAddEditClass::IdentifyRows(bool byPrimaryKey) {
    const std::optional<ListRow> row = SelectedRow(Controls.lstMethods);
    if (!row) {
        return;
    }
    JOVClass& current = *CurrentClass;
    // Any other method only gets its list refreshed.
    if (row->Text == "Retrieve" || row->Text == "Delete") {
        IgnoringModelErrors([&] {
            if (const auto method = current.MOXMethods()->Item(row->Text)) {
                // The argument list is emptied and then rebuilt from the chosen column set.
                method->Arguments()->Clear();
                AddKeyParameters(*context_, *method->Arguments(),
                                 byPrimaryKey ? PrimaryKeyColumns(current) : IdentityColumns(current), true);
            }
        });
        if (row->Text == "Retrieve") {
            current.RetrieveByPrimaryKey = byPrimaryKey;
            current.RetrieveByIdentityCol = !byPrimaryKey;
        } else {
            current.DeleteByPrimaryKey = byPrimaryKey;
            current.DeleteByIdentityColumn = !byPrimaryKey;
        }
    }
    IgnoringModelErrors([&] { DisplayMethods(); });
}

// Cancel ends the questions; the rows asked about before stay deleted.
void frmAddEditClass::DeleteEvent() {
    const std::vector<ListRow> rows = SelectedRows(Controls.lstEvents);
    if (rows.empty()) {
        return;
    }
    for (const ListRow& row : rows) {
        if (!Confirm("Are you sure you want to delete the '" + row.Text + "' event from this class?",
                     "Confirm Delete Event", 2)) {
            break;
        }
        // Each confirmed row leaves the events and the member registry before the next question.
        IgnoringModelErrors([&] { RemoveIfPresent(*CurrentClass->MOXEvents(), row.Key); });
        IgnoringModelErrors([&] { RemoveIfPresent(*CurrentClass->MOXMembers(), row.Key); });
        classChanged_ = true;
    }
    IgnoringModelErrors([&] { DisplayEvents(); });
    IgnoringModelErrors([&] { FocusList(Controls.lstEvents); });
}

// ---- The property dialogs ------------------------------------------------

void frmAddEditClass::EditPlainPlusProperty() {
    ListState& list = Controls.lstPlusProperties;
    const std::optional<ListRow> row = SelectedRow(list);
    IgnoringModelErrors([&] {
        // Looked up by the row's text, which for these rows equals its key, the property name.
        const auto property = row ? CurrentClass->MOXProperties()->Item(row->Text) : nullptr;
        if (property && Editors.PropertyEditor) {
            Editors.PropertyEditor->ShowPropertyEditor(1, property, CurrentClass);
        }
    });
    IgnoringModelErrors([&] { DisplayPlusProperties(""); });
    if (row) {
        // After the refill the row is reselected by its old key, if a row with that key still
        // exists.
        SelectAndScroll(list, row->Key);
    }
    IgnoringModelErrors([&] { FocusList(list); });
}

// The field row's dialog, for a lookup row the dialog of the field that
// owns it, opened on its lookup settings. Without a launcher the show counts
// as Cancel.
void frmAddEditClass::ShowFieldPropertiesDialog(bool EditLookups) {
    ListState& fields = Controls.lstProperties;
    const std::optional<ListRow> started = SelectedRow(EditLookups ? Controls.lstPlusProperties : fields);
    if (!started) {
        return;
    }
    if (EditLookups) {
        // For a lookup row, the selection in the field list moves to the owning field, so the
        // field row read next is that lookup's field.
        SelectFieldOfLookupRow(*started);
    }
    const std::optional<ListRow> fieldRow = SelectedRow(fields);
    const auto property = fieldRow ? CurrentClass->MOXProperties()->Item(fieldRow->SubItems.at(0)) : nullptr;
    if (!property) {
        return;
    }
    // A true return from ShowFieldProperties, or no launcher, skips the refill. These refills are
    // not guarded here, so a VbError from them reaches the caller.
    const bool cancelled = !Editors.FieldProperties ||
                           Editors.FieldProperties->ShowFieldProperties(property, CurrentClass, EditLookups);
    if (!cancelled) {
        DisplayProperties();
        DisplayPlusProperties("");
    }
    // Reselection runs in both cases, on the row the command started from.
    ReselectAfterFieldProperties(EditLookups, started->Key);
}

void frmAddEditClass::SelectFieldOfLookupRow(const ListRow& lookupRow) {
    ListState& fields = Controls.lstProperties;
    DeselectAll(fields);
    // Strips "Lookup:" as lstPlusProperties_ItemClick does; with no matching field row, the field
    // list stays without a selection and the dialog is not shown.
    const std::string fieldName = lookupRow.Tag.substr(std::string("Lookup:").size());
    const auto found = std::ranges::find(fields.Rows, fieldName, &ListRow::Text);
    if (found != fields.Rows.end()) {
        found->Selected = true;
    }
}

void frmAddEditClass::ReselectAfterFieldProperties(bool EditLookups, const std::string& key) {
    DeselectAll(Controls.lstProperties);
    DeselectAll(Controls.lstPlusProperties);
    ListState& list = EditLookups ? Controls.lstPlusProperties : Controls.lstProperties;
    SelectAndScroll(list, key);
    // The click handler is replayed only when the row survived the refill, to restore the bold
    // link between a field and its lookups.
    if (list.Find(key)) {
        if (EditLookups) {
            lstPlusProperties_ItemClick(key);
        } else {
            lstProperties_ItemClick(key);
        }
    }
    IgnoringModelErrors([&] { FocusList(list); });
}

// ---- Helpers -------------------------------------------------------------

// An OK/Cancel question; True for OK.
bool frmAddEditClass::Confirm(const std::string& text, const std::string& title, int defaultButton) {
    return context_->MessageBox({.Text = text,
                                 .Title = title,
                                 .Buttons = MsgButtons::OKCancel,
                                 .Icon = MsgIcon::Question,
                                 .DefaultButton = defaultButton}) == MsgResult::OK;
}

void frmAddEditClass::FocusList(const ListState& list) {
    MoveFocus(list.Name, CanFocus(list));
}

// A list inside a disabled frame cannot take the focus either.
bool frmAddEditClass::CanFocus(const ListState& list) const {
    bool frameEnabled = true;
    // The two property lists sit in fraProperties and the joins list in fraRelationship; any other
    // list only needs itself enabled and visible.
    if (&list == &Controls.lstProperties || &list == &Controls.lstPlusProperties) {
        frameEnabled = Controls.fraProperties.Enabled;
    } else if (&list == &Controls.lstJoins) {
        frameEnabled = Controls.fraRelationship.Enabled;
    }
    return frameEnabled && list.Enabled && list.Visible;
}
