#pragma once

#include "ArgumentDialog.h"
#include "ArgumentList.h"
#include "ControlState.h"
#include "JOVClass.h"
#include "MOXMethod.h"
#include "MemberEditing.h"
#include "ProgramContext.h"
#include "ScopeOption.h"

#include <memory>
#include <string>
#include <vector>

// The method editor: adds a user method to the class under edit or changes
// one in place. OK registers a new or changed name before it writes anything
// else; Cancel after a change asks and puts the method back as it was.
class frmAddEditMethod {
public:
    frmAddEditMethod(const ProgramContext& context, ArgumentDialog& arguments);

    // Set by the caller before the load.
    int FormMode = MemberEditorModes::Add;
    // Edit: the method of CurrentClass to change; add: a new method after
    // the load. It keeps its value after the dialog closed.
    std::shared_ptr<MOXMethod> Method;
    std::shared_ptr<JOVClass> CurrentClass;

    // What the form shows.
    std::string Caption;
    std::string txtMethodName;
    std::string cmbDataType; // the return-type box's text
    ScopeOption Scope = ScopeOption::Public;
    ControlState chkDefaultMethod = NamedControl("chkDefaultMethod", "&Default Method");
    ControlState cmdOK{.Name = "cmdOK", .Caption = "&Ok", .Enabled = false};
    ArgumentList lstArgue;

    // The controls above that the window shows through the shared renderer.
    std::vector<const ControlState*> Controls() const;

    void Form_Load();

    // Changes made by the user or by the program; each runs the control's
    // handling when the value changes.
    void SetMethodName(const std::string& text);
    void PickDataType(const std::string& text); // an item of the list
    void TypeDataType(const std::string& text); // typed into the box
    void ClickScope(ScopeOption option);
    void SetDefaultMethod(int value);

    // Each answers whether the dialog unloads.
    bool cmdOK_Click();
    bool cmdCancel_Click();
    // The key help of the argument list.
    void Image1_Click() const;
    // The tools of popArgue, from the popup, the keys and a double-click.
    void actBar_Click(const std::string& ToolName);

    bool IsModified() const { return modified_; }

private:
    void UpdateOkEnabled();
    void chkDefaultMethod_Click();
    std::string ReturnDataType() const;
    void RestoreSnapshot();

    const ProgramContext* context_;
    std::shared_ptr<MOXMethod> snapshot_;
    bool modified_ = false;
};
