#pragma once

#include "ControlState.h"
#include "JOVClass.h"
#include "MOXProperty.h"
#include "MemberEditing.h"
#include "ProgramContext.h"
#include "ScopeOption.h"

#include <memory>
#include <string>
#include <vector>

// An item of the type box: the type's text, its key and its picture.
struct PropertyTypeItem {
    std::string Key;
    std::string Text;
    std::string Image;
};

// The additional property dialog: adds a property that comes from no field
// to the class under edit, or changes one. OK registers a new or changed
// name before it writes anything else; Cancel puts an edited property back
// as it was.
class frmAddEditProperty {
public:
    explicit frmAddEditProperty(const ProgramContext& context);

    // Set by the caller before the load.
    int FormMode = MemberEditorModes::Add;
    // Edit: the property of CurrentClass to change; add: a new property
    // after the load.
    std::shared_ptr<MOXProperty> Prop;
    std::shared_ptr<JOVClass> CurrentClass;

    // What the form shows.
    std::string Caption;
    std::string txtPropertyName;
    std::vector<PropertyTypeItem> TypeItems;
    int TypeIndex = -1;      // the selected type item, -1 for none
    std::string cmbDataType; // the type box's text
    ControlState chkPropertyGet = NamedControl("chkPropertyGet", "Property is &Readable (Property Get)");
    ControlState chkPropertyLetSet =
        NamedControl("chkPropertyLetSet", "Property is &Writable (Property Let/Set)");
    ScopeOption Scope = ScopeOption::Public;
    ControlState chkDefaultProperty = NamedControl("chkDefaultProperty", "De&fault Property");
    ControlState cmdOK{.Name = "cmdOK", .Caption = "&Ok", .Enabled = false};
    bool FocusName = false; // a refused name gives the name box the focus; the form clears it

    // The controls above that the window shows through the shared renderer.
    std::vector<const ControlState*> Controls() const;

    void Form_Load();

    // Changes made by the user or by the program; each runs the control's
    // handling.
    void SetPropertyName(const std::string& text);
    void PickDataType(int index);               // an item of the list
    void TypeDataType(const std::string& text); // typed into the box
    void SetPropertyGet(int value);
    void SetPropertyLetSet(int value);
    void ClickScope(ScopeOption option);
    void SetDefaultProperty(int value);

    // Each answers whether the dialog closes.
    bool cmdOK_Click();
    bool cmdCancel_Click();

private:
    void FillTypeList();
    void ResetControlsForNewProperty();
    void LoadPropertyIntoControls();
    void UpdateOkEnabled();
    void chkDefaultProperty_Click();
    void WriteSettings();

    const ProgramContext* context_;
    std::shared_ptr<MOXProperty> copy_; // the edited property as it was loaded
};
