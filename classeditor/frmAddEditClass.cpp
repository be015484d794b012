/*
 * Drives the class editor's form logic on plain control state. Form_Load loads a new (FormMode 0),
 * edited (1) or moved (2) class into Controls and CurrentClass, and the input handlers then keep
 * the two in step. SetText and SetValue act as the controls' change and click events: each runs a
 * handler only when the value really changes, so one handler can set off others in a chain. A load
 * step that closes the editor sets unloaded_ and unwinds through LoadEnded, and Form_Load then
 * returns false. classChanged_ is cleared after a completed load, so only later input counts as a
 * change.
 */
#include "frmAddEditClass.h"

#include "DefaultMembers.h"
#include "Globals.h"
#include "MOXProject.h"
#include "ReservedWords.h"
#include "TableNames.h"
#include "TableReference.h"
#include "VbError.h"

#include <algorithm>
#include <array>

namespace {

// The form name that ReportError passes with each error.
constexpr const char* FormName = "frmAddEditClass";
// The error number MoveFocus raises for a control that cannot take the focus.
constexpr long InvalidProcedureCall = 5;
// The extra-properties list is widened to this width less 300 when the class has no table.
constexpr double TabWidth = 8685; // tabMain

// Set as the collection box's Tag by ApplyRootRule and shown in lblHelp by ShowHelp when the box
// gets the focus.
constexpr const char* RootCollectionHelp =
    "If you generate a collection for a Root Class, you will be able to add the 'RetrieveList' method to "
    "retrieve an enumerated list of the root class members.";

// Thrown inside the load when the schema reader closed the dialog: nothing
// more of the load runs.
struct LoadEnded {};

// Runs one step of a handler whose every step ignores its own error.
template <class Step> void IgnoringErrors(Step step) {
    // catch (...) swallows every exception, the VbError of MoveFocus among them, so a failing step
    // does not stop the steps after it.
    try {
        step();
    } catch (...) {
    }
}

// An empty name shows as NotApplicable in the read-only boxes, e.g. a class without a parent shows
// NotApplicable in txtParentClassName.
std::string ShownName(const std::string& name) {
    return name.empty() ? frmAddEditClass::NotApplicable : name;
}

// Both an empty name and the NotApplicable text mean no parent, so a parent box that shows the
// placeholder is treated as a root class.
bool NamesParent(const std::string& parentClassName) {
    return !parentClassName.empty() && parentClassName != frmAddEditClass::NotApplicable;
}

} // namespace

// fieldsRead_ is given keys_, and fields_ is given fieldsRead_, so each helper rests on the one
// built before it.
frmAddEditClass::frmAddEditClass(const ProgramContext& context, const DataSourceConnection& connection)
    : context_(&context), connection_(&connection), keys_(context, connection, *this, *this),
      fieldsRead_(context, connection, *this, keys_), fields_(context, fieldsRead_, *this, *this) {}

// LoadEnded means a step already closed the editor and needs no report. Any other exception is
// reported as a warning under "Form_Load" and closes the editor. The result is false whenever the
// editor was closed, by either path.
bool frmAddEditClass::Form_Load() {
    try {
        LoadSteps();
    } catch (const LoadEnded&) {
    } catch (...) {
        ReportError("Form_Load");
        CloseEditor();
    }
    if (unloaded_) {
        // The caller may have set the hourglass before the show.
        context_->UI().SetMousePointer(MousePointer::Default);
    }
    return !unloaded_;
}

// Layout comes first, then the tab handling, then the mode's own load. FormMode values other than
// 0, 1 and 2 run only the common steps.
void frmAddEditClass::LoadSteps() {
    SetKeysManually = false;
    HalveFirstColumns(Controls.lstProperties);
    HalveFirstColumns(Controls.lstPlusProperties);
    SetTab(0);
    // The sixth tab shows only when a project is open and has forms enabled.
    Controls.Tabs[5].Visible = context_->Project && context_->Project->FormsEnabled;
    // Called directly because SetTab does nothing when Tab is already 0; when SetTab did switch,
    // the handler runs a second time here.
    tabMain_Click(Controls.Tab);
    // Edit and move work on the caller's class; without one, the load throws the object-not-set
    // error, which Form_Load reports before closing the editor.
    if ((FormMode == 1 || FormMode == 2) && !CurrentClass) {
        throw VbError(VbErrors::ObjectNotSet, "Object variable or With block variable not set");
    }
    switch (FormMode) {
    case 0:
        LoadNewClass();
        break;
    case 1:
        LoadExistingClass();
        break;
    case 2:
        LoadMovedClass();
        break;
    default:
        break;
    }
    // On a completed load the pointer is reset here, so Form_Load resets it itself only when the
    // editor closed.
    context_->UI().SetMousePointer(MousePointer::Default);
    UpdateOkEnabled();
    // The load's own SetText and SetValue calls mark the class as changed; clearing the flag here
    // leaves only the person's edits counted.
    classChanged_ = false;
}

void frmAddEditClass::LoadNewClass() {
    // The table check comes first, so a refused drag creates no class at all.
    RequireDraggedTable();
    InitNewClass();
    if (!TableName.empty()) {
        Controls.Caption = "Add " + TableName;
        // Reading the table's properties can close the dialog; the rest of the load is then
        // skipped through LoadEnded.
        DisplayProperties();
        if (unloaded_) {
            throw LoadEnded();
        }
    } else {
        Controls.Caption = "Add New Class";
        ShowNoTableLayout();
    }
    // A new class takes the ReadOnly the opener set, while an edit reads it back from the class.
    CurrentClass->ReadOnly = ReadOnly;
    ShowReadOnlyLabel();
    if (NamesParent(ParentClassName)) {
        // A new child class reads its relationships from the data source.
        ApplyChildRule(true);
    } else {
        // A new root class starts with the collection box ticked; if that changes the box, the
        // click handling runs.
        ApplyRootRule(1);
    }
    ShowKeyMessage();
    // Default members are added last, once the class and its collection state are settled.
    AddDefaultMembers(*context_, *this, *this);
}

// A dragged table whose name in a class would reach another table, or none,
// makes no class: a box names the table and the dialog closes.
void frmAddEditClass::RequireDraggedTable() {
    // Nothing is checked when no table was dragged, or when MissesTable does not report the
    // class's TableName as missing the dragged table.
    if (DraggedTable.Name.empty() || !MissesTable(connection_->Connection(), TableName, DraggedTable)) {
        return;
    }
    context_->MessageBox(
        {.Text = "The table " + TableInSql(DraggedTable.Schema, DraggedTable.Name) +
                 " cannot be used because its name in a class, '" + TableName +
                 "', names another table or none in the generated code. Rename the table in the datasource "
                 "to make a class from it.",
         .Title = "Invalid Table Name",
         .Buttons = MsgButtons::OK,
         .Icon = MsgIcon::Information});
    // CloseEditor sets unloaded_ before the throw, so Form_Load returns false without reporting an
    // error.
    CloseEditor();
    throw LoadEnded();
}

void frmAddEditClass::LoadExistingClass() {
    Controls.Caption = "Edit " + CurrentClass->ClassName;
    // In edit mode the read-only state comes from the class and is not imposed on it.
    ReadOnly = CurrentClass->ReadOnly;
    if (CurrentClass->TableName.empty()) {
        ShowNoTableLayout();
    }
    ShowReadOnlyLabel();
    LoadClassIntoControls();
    DisplayPlusProperties("");
    DisplayMethods();
    DisplayEvents();
    if (NamesParent(CurrentClass->ParentClassName)) {
        // An edited child class keeps the relationships it has; nothing is read from the data
        // source again.
        ApplyChildRule(false);
    } else {
        ApplyRootRule(CurrentClass->CreateCollection ? 1 : 0);
        SetText(Controls.txtCollectionName, CurrentClass->CollectionName);
        SetValue(Controls.chkNewKey, CurrentClass->CollectionAddNewKey ? 1 : 0);
    }
    // Cloned after the controls were loaded, so a RetrieveList that the load's collection click
    // added or removed is part of what is cloned.
    WorkingClass = CurrentClass->Clone();
    ShowKeyMessage();
}

void frmAddEditClass::LoadMovedClass() {
    // Cloned before any of the steps below change CurrentClass.
    WorkingClass = CurrentClass->Clone();
    // While moving, only the first two tabs (class and relationships) are visible among the first
    // five; the sixth keeps the visibility LoadSteps gave it.
    for (std::size_t tab = 0; tab < 5; ++tab) {
        Controls.Tabs[tab].Visible = tab < 2;
    }
    // The old relationships are cleared and then read anew from the data source for the new
    // parent.
    CurrentClass->MOXRelationships()->Clear();
    // Any TableType other than 0 or 1 counts as a domain table here, whereas InitNewClass tests
    // for 2 alone.
    CurrentClass->IsDomainTable = TableType != 0 && TableType != 1;
    Controls.Caption = "Move " + CurrentClass->ClassName;
    CurrentClass->ParentClassName = ParentClassName;
    CurrentClass->TableName = TableName;
    LoadClassIntoControls();
    DisplayPlusProperties("");
    DisplayMethods();
    DisplayEvents();
    keys_.ShowRelationshipFields();
    keys_.ReadRelationships();
    keys_.DisplayRelationships();
    // A moved class keeps its collection, and neither the collection box nor the class name can be
    // changed.
    SetValue(Controls.chkGenerateCollection, 1);
    Controls.chkGenerateCollection.Enabled = false;
    Controls.txtClassName.Enabled = false;
}

// A child class with a table shows the relationship tab, reading the
// relationships from the data source when asked to; one without a table
// hides it. A child class always has a collection.
void frmAddEditClass::ApplyChildRule(bool readRelationships) {
    if (!TableName.empty()) {
        keys_.ShowRelationshipFields();
        if (readRelationships) {
            keys_.ReadRelationships();
        }
        keys_.DisplayRelationships();
    } else {
        Controls.Tabs[1].Visible = false;
    }
    SetValue(Controls.chkGenerateCollection, 1);
    Controls.chkGenerateCollection.Enabled = false;
}

// What add and edit do alike for a class at the root. Setting the collection
// box runs its click handling, which adds RetrieveList to a class without
// parent name.
void frmAddEditClass::ApplyRootRule(int collectionValue) {
    // This help text is what the collection box shows when it gets the focus.
    Controls.chkGenerateCollection.Tag = RootCollectionHelp;
    // Root classes have no relationship tab.
    Controls.Tabs[1].Visible = false;
    SetValue(Controls.chkGenerateCollection, collectionValue);
    Controls.chkGenerateCollection.Enabled = true;
    Controls.txtCollectionName.Enabled = true;
    // Set and locked after the collection value, because that value's click handling sets this
    // box's Enabled.
    SetValue(Controls.chkIncludeAddExisting, 1);
    Controls.chkIncludeAddExisting.Enabled = false;
}

// The first two columns take half the list's width each; a third keeps its
// width beyond them, where the list's horizontal scroll bar reaches it.
void frmAddEditClass::HalveFirstColumns(ListState& list) {
    // e.g. a Width of 4000 gives each of the first two columns 1950; a list with fewer than two
    // columns changes only those it has.
    for (std::size_t i = 0; i < std::min<std::size_t>(2, list.ColumnWidths.size()); ++i) {
        list.ColumnWidths[i] = list.Width / 2 - 50;
    }
}

// Every column takes an even share of the list's width, so that each one
// stays inside the list and none is left narrow in a widened list.
void frmAddEditClass::ShareColumns(ListState& list) {
    // e.g. a width of 8385 over 3 columns gives 2795 less 50, which is 2745 each.
    std::fill(list.ColumnWidths.begin(), list.ColumnWidths.end(),
              list.Width / static_cast<double>(list.ColumnWidths.size()) - 50);
}

// Without a table there are no table properties: their list and label are hidden, and the
// extra-properties list moves into their place and widens to the tab's width less 300, which is
// 8385.
void frmAddEditClass::ShowNoTableLayout() {
    ClassEditorControls& c = Controls;
    c.lstProperties.Visible = false;
    c.lblProperties.Visible = false;
    c.lstPlusProperties.Left = c.lstProperties.Left;
    c.lstPlusProperties.Width = TabWidth - 300;
    ShareColumns(c.lstPlusProperties);
    // The label is placed anew because the list under it moved.
    c.lblPlusProperties.Place = LabelPlaceAbove(c.lstPlusProperties);
}

void frmAddEditClass::ShowReadOnlyLabel() {
    Controls.lblReadOnly.Caption = ReadOnly ? "This class is Read Only." : "This class is Updatable.";
}

void frmAddEditClass::ShowKeyMessage() {
    // LoadSteps clears SetKeysManually first, so the box shows only when a later step of the same
    // load sets it and the class has no keys.
    if (!SetKeysManually || CurrentClass->MOXKeys()->Count() > 0) {
        return;
    }
    context_->MessageBox(
        {.Text = "Unable to display Key/Index information because the datasource provider does "
                 "not supply it.\r\nYou will need to set the Primary Key for this class manually.",
         .Title = "Unable to display Keys/Indexes",
         .Buttons = MsgButtons::OK,
         .Icon = MsgIcon::Information});
}

std::string frmAddEditClass::CleanedTableName() const {
    std::string name = Globals::MakeValidSourceName(*context_, TableName, true);
    // Underscores are removed after MakeValidSourceName, so any it produced are removed as well.
    std::erase(name, '_');
    return name;
}

// Removing the underscores, or the singular or plural, can make a word the
// generation run refuses of a table name that was none ("_type", "events").
std::string frmAddEditClass::WithoutReservedWord(const std::string& name) const {
    // A reserved word goes through MakeValidSourceName once more.
    return IsReservedWord(name) ? Globals::MakeValidSourceName(*context_, name, true) : name;
}

bool frmAddEditClass::InitNewClass() {
    // The class is created before any SetText, because the change handlers that SetText runs read
    // CurrentClass.
    CurrentClass = std::make_shared<JOVClass>(*context_);
    JOVClass& created = *CurrentClass;
    created.TableName = TableName;
    SetText(Controls.txtTableName, ShownName(TableName));
    created.ParentClassName = ParentClassName;
    SetText(Controls.txtParentClassName, ShownName(ParentClassName));
    if (TableName.empty()) {
        // Without a table the class gets fixed placeholder names.
        created.ClassName = "NewClass";
        created.CollectionName = "NewClasses";
    } else {
        created.ClassName = WithoutReservedWord(Globals::Singularize(CleanedTableName()));
        created.CollectionName = WithoutReservedWord(Globals::Pluralize(CleanedTableName()));
    }
    // This runs txtClassName_Change, which first sets the collection box to the class name's
    // plural; the next line then replaces it with the plural of the table name.
    SetText(Controls.txtClassName, created.ClassName);
    SetText(Controls.txtCollectionName, created.CollectionName);
    if (TableName.empty()) {
        created.IsDomainTable = false;
        created.CreateCollection = true;
        SetValue(Controls.chkGenerateCollection, 0);
    } else {
        // A new class is a domain table only for TableType 2.
        created.IsDomainTable = TableType == 2;
        // A table's class gets a collection only as a child, and the three boxes follow that.
        created.CreateCollection = !ParentClassName.empty();
        const int value = created.CreateCollection ? 1 : 0;
        SetValue(Controls.chkGenerateCollection, value);
        SetValue(Controls.chkNewKey, value);
        SetValue(Controls.chkIncludeAddExisting, value);
    }
    // Called directly because SetValue skips the handler when the value does not change, e.g. an
    // unticked box set to 0 again.
    chkGenerateCollection_Click();
    return true;
}

bool frmAddEditClass::LoadClassIntoControls() {
    const JOVClass& loaded = *CurrentClass;
    // TableName is taken from the class so that the later steps of the load, such as
    // ApplyChildRule, see the class's table.
    TableName = loaded.TableName;
    // The change handler sets the collection box to the plural of the class name; the class's own
    // collection name is set a few lines on.
    SetText(Controls.txtClassName, loaded.ClassName);
    SetText(Controls.txtParentClassName, ShownName(loaded.ParentClassName));
    SetText(Controls.txtTableName, ShownName(loaded.TableName));
    SetValue(Controls.chkGenerateCollection, loaded.CreateCollection ? 1 : 0);
    SetValue(Controls.chkIncludeAddExisting, loaded.IncludeAddExisting ? 1 : 0);
    SetValue(Controls.chkNewKey, loaded.CollectionAddNewKey ? 1 : 0);
    SetText(Controls.txtCollectionName, loaded.CollectionName);
    // Called directly for the same reason as in InitNewClass: the values set above may not have
    // changed the box.
    chkGenerateCollection_Click();
    DisplayProperties();
    // DisplayProperties can close the editor; the load then stops here.
    if (unloaded_) {
        throw LoadEnded();
    }
    return true;
}

void frmAddEditClass::ReportError(const std::string& routine) const {
    // Every error of this form is shown with the warning severity.
    Globals::ShowError(*context_, FormName, routine, Severity::Warning);
}

void frmAddEditClass::CloseEditor() {
    // unloaded_ is never cleared again; Form_Load reads it to return false. OnUnload is optional.
    unloaded_ = true;
    if (OnUnload) {
        OnUnload();
    }
}

// ---- Input -------------------------------------------------------------

void frmAddEditClass::SetText(ControlState& box, const std::string& text) {
    // Acts as a text box's Change event: the handler runs only for a different text, so setting
    // the same text twice runs it once.
    if (box.Text == text) {
        return;
    }
    box.Text = text;
    // Lossy is cleared for every new text set here.
    box.Lossy = false;
    // The handlers can call SetText again, e.g. a new class name sets the collection name, which
    // runs txtCollectionName_Change in turn.
    if (&box == &Controls.txtClassName) {
        txtClassName_Change();
    } else if (&box == &Controls.txtCollectionName) {
        txtCollectionName_Change();
    }
}

void frmAddEditClass::SetValue(ControlState& box, int value) {
    // Acts as a check box's Click event and runs the handler only for a new value;
    // chkGenerateCollection_Click relies on this when it ticks its own box again.
    if (box.Value == value) {
        return;
    }
    box.Value = value;
    if (&box == &Controls.chkGenerateCollection) {
        chkGenerateCollection_Click();
    } else if (&box == &Controls.chkNewKey) {
        chkNewKey_Click();
    } else if (&box == &Controls.chkIncludeAddExisting) {
        chkIncludeAddExisting_Click();
    }
}

void frmAddEditClass::SetTab(int tab) {
    const auto count = static_cast<int>(Controls.Tabs.size());
    // A switch to the current tab, to an index outside the tabs or to a hidden tab is ignored,
    // e.g. SetTab(6) with six tabs.
    if (Controls.Tab == tab || tab < 0 || tab >= count ||
        !Controls.Tabs[static_cast<std::size_t>(tab)].Visible) {
        return;
    }
    const int previous = Controls.Tab;
    Controls.Tab = tab;
    // The handler receives the tab that was shown before.
    tabMain_Click(previous);
}

int frmAddEditClass::NextVisibleTab(int from, int step) const {
    const auto count = static_cast<int>(Controls.Tabs.size());
    int tab = from;
    for (int i = 0; i < count; ++i) {
        // Adding count keeps the index non-negative for a backward step: from 0 with step -1 and
        // six tabs gives (0 - 1 + 6) % 6 = 5, and a hidden tab 5 leads on to 4.
        tab = (tab + step + count) % count;
        if (Controls.Tabs[static_cast<std::size_t>(tab)].Visible) {
            return tab;
        }
    }
    // When no other tab is visible, the starting tab is returned.
    return from;
}

void frmAddEditClass::GotFocus(const std::string& controlName) {
    // Names other than these five have no focus handling and are ignored.
    if (controlName == "txtClassName") {
        txtClassName_GotFocus();
    } else if (controlName == "txtCollectionName") {
        txtCollectionName_GotFocus();
    } else if (controlName == "chkGenerateCollection") {
        chkGenerateCollection_GotFocus();
    } else if (controlName == "chkNewKey") {
        chkNewKey_GotFocus();
    } else if (controlName == "chkIncludeAddExisting") {
        chkIncludeAddExisting_GotFocus();
    }
}

// A control that is disabled, hidden or inside a disabled frame cannot take
// the focus: error 5, as the window toolkit raises it.
void frmAddEditClass::MoveFocus(const std::string& name, bool canTakeFocus) {
    if (!canTakeFocus) {
        throw VbError(InvalidProcedureCall, "Invalid procedure call or argument");
    }
    // FocusMoves counts only the moves that succeeded.
    Controls.Focus = name;
    ++Controls.FocusMoves;
}

// ---- Handlers ----------------------------------------------------------

void frmAddEditClass::tabMain_Click(int /*PreviousTab*/) {
    const int tab = Controls.Tab;
    // Tab indexes outside 0 to 5 leave every control as it is.
    if (tab < 0 || tab > 5) {
        return;
    }
    ClassEditorControls& c = Controls;
    // Per tab: fraTable, fraClass, fraRelationship, fraProperties, lstMethods, lstEvents.
    static constexpr std::array<std::array<bool, 6>, 6> Enabled{{{true, true, false, false, false, false},
                                                                 {false, false, true, false, false, false},
                                                                 {false, false, false, true, false, false},
                                                                 {false, false, false, false, true, false},
                                                                 {false, false, false, false, false, true},
                                                                 {false, false, false, false, false, false}}};
    // The check above keeps tab within 0 to 5, so the row exists. The sixth row enables nothing,
    // and the sixth tab moves no focus.
    const auto& enabled = Enabled[static_cast<std::size_t>(tab)];
    IgnoringErrors([&] { c.fraTable.Enabled = enabled[0]; });
    IgnoringErrors([&] { c.fraClass.Enabled = enabled[1]; });
    IgnoringErrors([&] { c.fraRelationship.Enabled = enabled[2]; });
    IgnoringErrors([&] { c.fraProperties.Enabled = enabled[3]; });
    IgnoringErrors([&] { c.lstMethods.Enabled = enabled[4]; });
    IgnoringErrors([&] { c.lstEvents.Enabled = enabled[5]; });
    // MoveFocus throws when the target cannot take the focus; the guard keeps that from stopping
    // the rest of the click.
    IgnoringErrors([&] {
        switch (tab) {
        case 0:
            MoveFocus("txtClassName", c.fraClass.Enabled && c.txtClassName.Enabled && c.txtClassName.Visible);
            break;
        case 1:
            MoveFocus("lstJoins", c.fraRelationship.Enabled && c.lstJoins.Enabled && c.lstJoins.Visible);
            break;
        case 2:
            MoveFocus("lstProperties",
                      c.fraProperties.Enabled && c.lstProperties.Enabled && c.lstProperties.Visible);
            break;
        case 3:
            MoveFocus("lstMethods", c.lstMethods.Enabled && c.lstMethods.Visible);
            break;
        case 4:
            MoveFocus("lstEvents", c.lstEvents.Enabled && c.lstEvents.Visible);
            break;
        default:
            break;
        }
    });
    // On the relationship tab the item click runs again for the first selected relationship row,
    // if there is one.
    if (tab == 1) {
        IgnoringErrors([&] {
            if (const ListRow* selected = c.lstJoins.FirstSelected()) {
                lstJoins_ItemClick(selected->Key);
            }
        });
    }
}

void frmAddEditClass::txtClassName_Change() {
    classChanged_ = true;
    // Every class name edit replaces the collection name with its plural, which runs
    // txtCollectionName_Change in turn.
    SetText(Controls.txtCollectionName, Globals::Pluralize(Controls.txtClassName.Text));
    // A Clone method, when there is one, returns the class type, so its return type follows the
    // name.
    if (const auto clone = CurrentClass->MOXMethods()->Item("Clone")) {
        clone->ReturnDataType = Controls.txtClassName.Text;
        DisplayMethods();
    }
    UpdateOkEnabled();
}

void frmAddEditClass::txtCollectionName_Change() {
    classChanged_ = true;
    // RetrieveList returns the collection, so its return type follows the collection name.
    if (const auto retrieveList = CurrentClass->MOXMethods()->Item("RetrieveList")) {
        retrieveList->ReturnDataType = Controls.txtCollectionName.Text;
        DisplayMethods();
    }
    UpdateOkEnabled();
}

void frmAddEditClass::txtClassName_GotFocus() {
    // The class name box has no help text, so the label is emptied.
    Controls.lblHelp.Caption.clear();
}

void frmAddEditClass::txtCollectionName_GotFocus() {
    ShowHelp(Controls.txtCollectionName);
}

void frmAddEditClass::chkGenerateCollection_GotFocus() {
    ShowHelp(Controls.chkGenerateCollection);
}

void frmAddEditClass::chkNewKey_GotFocus() {
    ShowHelp(Controls.chkNewKey);
}

void frmAddEditClass::chkIncludeAddExisting_GotFocus() {
    ShowHelp(Controls.chkIncludeAddExisting);
}

void frmAddEditClass::ShowHelp(const ControlState& control) {
    // The control's Tag holds its help text.
    Controls.lblHelp.Caption = control.Tag;
}

void frmAddEditClass::chkGenerateCollection_Click() {
    // Set only while this handler ticks the box again after a declined removal, so that SetValue
    // does not run it a second time.
    if (collectionGuard_) {
        return;
    }
    // The class is marked as changed before the outcome is known, so a declined untick also counts
    // as a change.
    classChanged_ = true;
    const bool ticked = Controls.chkGenerateCollection.Value == 1;
    if (ticked) {
        // RetrieveList is added only to a class with an empty parent name that has none yet.
        if (CurrentClass->ParentClassName.empty() && !CurrentClass->MOXMethods()->Item("RetrieveList")) {
            AddRetrieveList();
        }
    } else if (CurrentClass->MOXMethods()->Item("RetrieveList") && !RemoveRetrieveList()) {
        collectionGuard_ = true;
        SetValue(Controls.chkGenerateCollection, 1);
        collectionGuard_ = false;
        return;
    }
    ShowCollectionControls(ticked);
    UpdateOkEnabled();
}

void frmAddEditClass::AddRetrieveList() {
    // The return type is the class's CollectionName at this moment; later edits to the collection
    // name update it through txtCollectionName_Change.
    CurrentClass->MOXMethods()->Add("RetrieveList", true, nullptr, CurrentClass->CollectionName, "Public",
                                    false, "RetrieveList");
    CurrentClass->MOXMembers()->Add("RetrieveList", "RetrieveList");
    DisplayMethods();
}

// False when the person keeps the collection.
bool frmAddEditClass::RemoveRetrieveList() {
    const MsgResult answer = context_->MessageBox(
        {.Text = "The 'RetrieveList' method relies on this collection. Are you sure you want to remove the "
                 "collection and the 'RetrieveList' method?",
         .Title = "Confirm Change",
         .Buttons = MsgButtons::OKCancel,
         .Icon = MsgIcon::Question});
    if (answer != MsgResult::OK) {
        return false;
    }
    CurrentClass->MOXMethods()->Remove("RetrieveList");
    // The member is removed only if one exists.
    if (CurrentClass->MOXMembers()->Item("RetrieveList")) {
        CurrentClass->MOXMembers()->Remove("RetrieveList");
    }
    DisplayMethods();
    return true;
}

void frmAddEditClass::ShowCollectionControls(bool ticked) {
    ClassEditorControls& c = Controls;
    c.txtCollectionName.Enabled = ticked;
    // The collection name can be edited, and the new-key box used, only while the collection is
    // ticked.
    c.txtCollectionName.Locked = !ticked;
    c.chkNewKey.Enabled = ticked;
    // Add-existing also needs a non-empty parent name.
    c.chkIncludeAddExisting.Enabled = ticked && !CurrentClass->ParentClassName.empty();
}

void frmAddEditClass::chkNewKey_Click() {
    // These boxes only mark the class as changed.
    classChanged_ = true;
}

void frmAddEditClass::chkIncludeAddExisting_Click() {
    classChanged_ = true;
}

void frmAddEditClass::UpdateOkEnabled() {
    const ClassEditorControls& c = Controls;
    // OK needs a class name that differs from the collection name (e.g. "Order" and "Order"
    // disable it), at least one relationship row while the relationship tab is visible, and a
    // collection name whenever the collection box is ticked.
    Controls.cmdOK.Enabled = !c.txtClassName.Text.empty() &&
                             c.txtCollectionName.Text != c.txtClassName.Text &&
                             (!c.Tabs[1].Visible || !c.lstJoins.Rows.empty()) &&
                             (!c.txtCollectionName.Text.empty() || c.chkGenerateCollection.Value != 1);
}
