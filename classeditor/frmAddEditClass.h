#pragma once

#include "ClassEditorControls.h"
#include "ClassEditorDialogs.h"
#include "DataSourceConnection.h"
#include "EditorFields.h"
#include "EditorState.h"
#include "EditorView.h"
#include "FieldsAsProperties.h"
#include "JOVClass.h"
#include "KeysAndRelationships.h"
#include "ProgramContext.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The class editor without its window: the class under edit, the state of
// every control, and one handler per event of the form. The window renders
// Controls and hands every input to the setters below, which run the
// control's handler exactly when the value changes, as a change made by the
// program does too.
class frmAddEditClass : public EditorState, public EditorView {
public:
    // What the parent's box shows for a class at the root.
    static constexpr const char* NotApplicable = "n/a";

    frmAddEditClass(const ProgramContext& context, const DataSourceConnection& connection);

    // Set by the caller before the load; TableName, ReadOnly, CurrentClass
    // and SetKeysManually come with EditorState.
    long FormMode = 0;                      // 0 add, 1 edit, 2 move
    std::shared_ptr<JOVClass> WorkingClass; // the clone Cancel restores from
    std::string ParentClassName;            // empty or NotApplicable for a class at the root
    long TableType = 0;                     // 0 root class, 1 child class, 2 lookup class
    // The table dragged from the tables list as the catalogue spells it; no
    // name when the new class was not dragged from there. A new class is
    // made only where TableName reaches that very table.
    db::ObjectName DraggedTable;

    ClassEditorControls Controls;
    // The dialogs the tools open; set before the show.
    ClassEditorDialogs Editors;

    // True once the class has been changed in the dialog.
    bool ClassChanged() const { return classChanged_; }
    // True once the dialog has been closed, also during its load.
    bool Unloaded() const { return unloaded_; }
    // Told when the dialog closes itself.
    std::function<void()> OnUnload;

    // OK and Cancel (frmAddEditClassCommit.cpp). OK checks the names, then
    // commits the class in the way FormMode asks for and closes the dialog,
    // or refuses with a box and leaves it open; Cancel closes it, asking
    // first when the class was changed, and leaves in CurrentClass what the
    // opener has to keep.
    void cmdOK_Click();
    void cmdCancel_Click();
    // The texts of the project tree's nodes below the class's node, level by
    // level; none when no node holds the class. The opener gives the tree.
    std::function<std::vector<std::string>(const std::string& ClassName)> NodesBelowClass;
    // Text typed into a name box; Lossy: a typed character has no
    // Windows-1252 byte, so the name cannot be stored.
    void TypeText(ControlState& box, const std::string& text, bool Lossy);

    // Loads the dialog for FormMode. False when the load ended the dialog: the
    // table was missing and the person chose No or Cancel, or an error
    // escaped (reported once); the dialog is then not to be shown.
    bool Form_Load();

    // Input by name, as a person or the program gives it.
    void SetText(ControlState& box, const std::string& text);
    void SetValue(ControlState& box, int value);
    // A hidden tab cannot be chosen: the tab stays.
    void SetTab(int tab);
    // The next visible tab after the given one, one step (1 or -1) at a
    // time, round the end.
    int NextVisibleTab(int from, int step) const;
    void GotFocus(const std::string& controlName);

    // The form's handlers.
    void tabMain_Click(int PreviousTab);
    void txtClassName_Change();
    void txtCollectionName_Change();
    void txtClassName_GotFocus();
    void txtCollectionName_GotFocus();
    void chkGenerateCollection_Click();
    void chkNewKey_Click();
    void chkIncludeAddExisting_Click();
    void chkGenerateCollection_GotFocus();
    void chkNewKey_GotFocus();
    void chkIncludeAddExisting_GotFocus();
    // Every tool of the popup bands, clicked or passed by a list's key or
    // double-click, by its name; an unknown name does nothing.
    void actBar_Click(const std::string& ToolName);

    // The method, event, field and additional-property lists
    // (frmAddEditClassMemberLists.cpp). Key handlers take the key code and
    // the Shift bits, which they do not look at; item handlers the row's key;
    // MouseUp the button (1 left, 2 right, 4 middle), the Shift bits and the
    // position, and on the right button sets the tools of the list's popup
    // band and pops it up through OnPopupMenu; ColumnClick the 0-based
    // column.
    void lstMethods_ColumnClick(int column);
    void lstMethods_DblClick();
    void lstMethods_KeyDown(short KeyCode, short Shift);
    void lstMethods_MouseUp(int Button, int Shift, float x, float y);
    void lstEvents_DblClick();
    void lstEvents_KeyDown(short KeyCode, short Shift);
    void lstEvents_MouseUp(int Button, int Shift, float x, float y);
    // Every bold row of both property lists back to normal text.
    void ClearHighlights();
    // The row's tick as the person left it goes to the field's AddToClass.
    void lstProperties_ItemCheck(const std::string& key);
    void lstProperties_ItemClick(const std::string& key);
    void lstProperties_DblClick();
    void lstProperties_KeyDown(short KeyCode, short Shift);
    void lstProperties_MouseUp(int Button, int Shift, float x, float y);
    void lstProperties_ColumnClick(int column);
    void lstPlusProperties_ItemClick(const std::string& key);
    void lstPlusProperties_DblClick();
    void lstPlusProperties_KeyDown(short KeyCode, short Shift);
    void lstPlusProperties_MouseUp(int Button, int Shift, float x, float y);
    void lstPlusProperties_ColumnClick(int column);

    // Reports the error being handled as one of the form's routines; called
    // in a catch block.
    void ReportError(const std::string& routine) const;

    // The schema readers on this dialog.
    EditorFields& Fields() { return fields_; }
    KeysAndRelationships& Keys() { return keys_; }

    // EditorView on Controls.
    void ClearRows(EditorList list) override;
    void AddRow(EditorList list, const EditorRow& row) override;
    std::vector<EditorRow> Rows(EditorList list) const override;
    void SetMultiSelect(bool multiSelect) override { Controls.lstProperties.MultiSelect = multiSelect; }
    void SetVisible(bool visible) override { Controls.lstProperties.Visible = visible; }
    void SetCaption(EditorLabel label, const std::string& caption) override;
    void SetTableNameBox(const TableNameBox& box) override;
    void DisplayProperties() override;
    void DisplayMethods() override;
    void DisplayEvents() override;
    void DisplayPlusProperties(const std::string& SelectedItemKey) override;
    void CloseEditor() override;

private:
    // OK and Cancel (frmAddEditClassCommit.cpp).
    bool NamesSplitFree();
    bool NamesFitProgrammaticId();
    void RefuseName(const std::string& title, const std::string& text, MsgIcon icon, ControlState& focus);
    void CleanBox(ControlState& box);
    void WriteCommonValues();
    void CommitAdd();
    void CommitEdit();
    void CommitMove();
    bool ClassNameRefused(const std::string& className);
    bool CollectionNameRefused(const std::string& collectionName, bool againstProject);
    void RefreshBuiltIns(const std::string& className, const std::string& collectionName);
    void RegisterName(const std::string& name);
    void UnregisterCollectionName(const std::string& collectionName, const std::string& className);
    void CheckSubclassMethods();
    bool DiffersFromWorkingClass() const;
    void CloseAfterCommit();

    void LoadSteps();
    void LoadNewClass();
    void RequireDraggedTable();
    void LoadExistingClass();
    void LoadMovedClass();
    void ApplyChildRule(bool readRelationships);
    void ApplyRootRule(int collectionValue);
    void ShowNoTableLayout();
    static void HalveFirstColumns(ListState& list);
    static void ShareColumns(ListState& list);
    void ShowReadOnlyLabel();
    void ShowKeyMessage();
    bool InitNewClass();
    bool LoadClassIntoControls();
    void UpdateOkEnabled();
    std::string CleanedTableName() const;
    std::string WithoutReservedWord(const std::string& name) const;
    void AddRetrieveList();
    bool RemoveRetrieveList();
    void ShowCollectionControls(bool ticked);
    void ShowHelp(const ControlState& control);
    void MoveFocus(const std::string& name, bool canTakeFocus);
    void RestoreSelection(ListState& list, const std::string& key);
    ListState& List(EditorList list);
    const ListState& List(EditorList list) const;

    // The tool commands (frmAddEditClassTools.cpp).
    void FieldProperties();
    void GetNewFields();
    void RefreshField();
    void SetAsPrimaryKey();
    void NewPlusProperty();
    void AddPlusProperty();
    void EditPlusProperty();
    void DeletePlusProperty();
    void GetNewRelationships();
    void DeleteRelationship();
    void NewMethod();
    void NewEvent();
    void AddBuiltInMethod();
    void AddBuiltInEvent();
    void EditMethod();
    void EditEvent();
    void AddSP();
    void DeleteMethod();
    void WarnOfBrokenDependencies(const std::vector<ListRow>& rows);
    // False when the command ends here.
    bool DeleteMethodRow(const ListRow& row);
    bool ParentHasBuiltIn(const ListRow& row) const;
    void ByPrimaryKey();
    void ByIdentityColumn();
    void IdentifyRows(bool byPrimaryKey);
    void DeleteEvent();
    void EditPlainPlusProperty();
    void ShowFieldPropertiesDialog(bool EditLookups);
    void SelectFieldOfLookupRow(const ListRow& lookupRow);
    void ReselectAfterFieldProperties(bool EditLookups, const std::string& key);
    bool Confirm(const std::string& text, const std::string& title, int defaultButton);
    void SelectNewRow(ListState& list, std::size_t rowsBefore, const std::string& lastIndex);
    void FocusList(const ListState& list);
    bool CanFocus(const ListState& list) const;

    const ProgramContext* context_;
    const DataSourceConnection* connection_;
    KeysAndRelationships keys_;
    FieldsAsProperties fieldsRead_;
    EditorFields fields_;
    bool classChanged_ = false;
    bool unloaded_ = false;
    bool collectionGuard_ = false; // set while a refused uncheck puts the box back

    // ---- The relationship tab (frmAddEditClassRelationships.cpp) ----------
public:
    // Told to pop a band of actBar up at the mouse pointer once its tools'
    // states are set; the window sets it.
    std::function<void(const std::string& band)> OnPopupMenu;

    // The handlers of the two column lists, the relationship list and the
    // button; an item handler takes the key of the row clicked.
    void lstParentFields_ItemClick(const std::string& ItemKey);
    void lstFields_ItemClick(const std::string& ItemKey);
    void lstJoins_ItemClick(const std::string& ItemKey);
    void lstJoins_LostFocus();
    void lstJoins_MouseUp(int Button, int Shift, float x, float y);
    void cmdAddRelationship_Click();

private:
    void ClearRelationshipHighlights();
    void HighlightRelationship(const std::string& KeyName);
    bool AddRelationshipAnyway(const ListRow& parentField, const ListRow& field);
};
