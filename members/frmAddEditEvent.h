#pragma once

#include "ArgumentDialog.h"
#include "ArgumentList.h"
#include "ControlState.h"
#include "JOVClass.h"
#include "MemberEditing.h"
#include "ProgramContext.h"
#include "moxEvent.h"

#include <memory>
#include <string>
#include <vector>

// The event editor: adds a user event to the class under edit or changes
// one in place; built like the method editor, with a name and a parameter
// list that has no Optional setting.
class frmAddEditEvent {
public:
    frmAddEditEvent(const ProgramContext& context, ArgumentDialog& arguments);

    // Set by the caller before the load.
    int FormMode = MemberEditorModes::Add;
    // Edit: the event of CurrentClass to change; add: a new event after the load.
    std::shared_ptr<moxEvent> aEvent;
    std::shared_ptr<JOVClass> CurrentClass;

    // What the form shows.
    std::string Caption;
    std::string txtEventName;
    ControlState cmdOK{.Name = "cmdOK", .Caption = "&Ok", .Enabled = false};
    ArgumentList lstArgue;

    // The controls above that the window shows through the shared renderer.
    std::vector<const ControlState*> Controls() const;

    void Form_Load();
    // A change of the name box by the user or the program.
    void SetEventName(const std::string& text);

    // Each answers whether the dialog unloads.
    bool cmdOK_Click();
    bool cmdCancel_Click();
    void actBar_Click(const std::string& ToolName);

    bool IsModified() const { return modified_; }

private:
    void UpdateOkEnabled();

    const ProgramContext* context_;
    std::shared_ptr<moxEvent> snapshot_;
    bool modified_ = false;
};
