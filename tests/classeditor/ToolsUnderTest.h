#pragma once

#include "EditorUnderTest.h"
#include "JOVClasses.h"
#include "MOXProject.h"
#include "ScriptedBuiltInPickers.h"
#include "frmAddEditClass.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The member dialogs and the stored-procedure dialogs without windows: each
// show is recorded and answered as the test scripts it.
class ScriptedEditors : public FieldPropertiesLauncher,
                        public PropertyEditorLauncher,
                        public MethodEditorLauncher,
                        public EventEditorLauncher,
                        public StoredProcedureDialogs {
public:
    bool ShowFieldProperties(const std::shared_ptr<MOXProperty>& Field, const std::shared_ptr<JOVClass>&,
                             bool EditLookups) override {
        // The call is recorded as e.g. "FieldProperties ShipVia lookups" when EditLookups is set,
        // otherwise without the suffix.
        Calls.push_back("FieldProperties " + Field->PropertyName + (EditLookups ? " lookups" : ""));
        if (OnFieldOK) {
            OnFieldOK(*Field);
        }
        // Returns false after running the callback and true when no callback is set.
        return !OnFieldOK;
    }
    void ShowPropertyEditor(long FormMode, const std::shared_ptr<MOXProperty>& Prop,
                            const std::shared_ptr<JOVClass>&) override {
        // The property editor is only recorded, as e.g. "Property 1 Name", with no name when Prop
        // is null.
        Calls.push_back("Property " + std::to_string(FormMode) + (Prop ? " " + Prop->PropertyName : ""));
    }
    std::shared_ptr<MOXMethod> ShowMethodEditor(long FormMode, const std::shared_ptr<MOXMethod>& Method,
                                                const std::shared_ptr<JOVClass>&) override {
        Calls.push_back("Method " + std::to_string(FormMode) + (Method ? " " + Method->MethodName : ""));
        // When HandBackMethod is set its result replaces the method handed back; otherwise the
        // same pointer comes back.
        return HandBackMethod ? HandBackMethod(Method) : Method;
    }
    std::shared_ptr<moxEvent> ShowEventEditor(long FormMode, const std::shared_ptr<moxEvent>& aEvent,
                                              const std::shared_ptr<JOVClass>&) override {
        Calls.push_back("Event " + std::to_string(FormMode) + (aEvent ? " " + aEvent->EventName : ""));
        // The event editor hands its event back unchanged.
        return aEvent;
    }
    std::shared_ptr<SPs> PickStoredProcedures(const MOXMethods&) override {
        Calls.push_back("PickStoredProcedures");
        // Returns whatever the test stored, which stays null if Procedures was never set.
        return Procedures;
    }
    // OK adds the procedure's method as the real dialog does.
    std::int32_t Display(std::int32_t FormMode, const std::shared_ptr<SP>& StoredProcedure,
                         JOVClass& CurrentClass) override {
        Calls.push_back("Display " + std::to_string(FormMode) + " " + StoredProcedure->SPName);
        // Answers are consumed front first and an empty queue answers 1; e.g. queued {0, 2} give
        // 0, then 2, then 1 for every later call.
        const std::int32_t answer = SPAnswers.empty() ? 1 : SPAnswers.front();
        if (!SPAnswers.empty()) {
            SPAnswers.pop_front();
        }
        // Only answer 0 in FormMode 0 adds a method, named after SPMethodName and not built in.
        if (answer == 0 && FormMode == 0) {
            CurrentClass.MOXMethods()->Add(StoredProcedure->SPMethodName, false, nullptr, "", "Public", false,
                                           StoredProcedure->SPMethodName);
        }
        return answer;
    }

    std::vector<std::string> Calls;
    // Set: the field dialog runs it and answers OK; unset: Cancel.
    std::function<void(MOXProperty&)> OnFieldOK;
    std::function<std::shared_ptr<MOXMethod>(const std::shared_ptr<MOXMethod>&)> HandBackMethod;
    // The list PickStoredProcedures returns.
    std::shared_ptr<SPs> Procedures;
    // Queued answers for Display.
    std::deque<std::int32_t> SPAnswers;
};

// A class editor on the class "Employee" of EditorUnderTest, in a project
// whose class list the test fills, with the scripted dialogs.
struct Tools {
    Tools() {
        context().Project = std::make_shared<MOXProject>();
        context().Classes = std::make_shared<JOVClasses>(context());
        editor.CurrentClass = under.state.CurrentClass;
        // All five launcher slots take the same scripted object; only the built-in pickers have
        // their own double.
        editor.Editors = {.Pickers = &pickers,
                          .FieldProperties = &scripted,
                          .PropertyEditor = &scripted,
                          .MethodEditor = &scripted,
                          .EventEditor = &scripted,
                          .StoredProcedures = &scripted};
        // Both the method and the event list start enabled.
        for (const auto& list : {&editor.Controls.lstMethods, &editor.Controls.lstEvents}) {
            list->Enabled = true;
        }
    }

    ProgramContext& context() { return under.context; }
    JOVClass& Class() { return under.Class(); }
    std::vector<MessageBoxRequest>& Boxes() { return under.ui.Boxes; }

    // A built-in method is added both to the method list and to the member names under the same
    // name.
    void AddBuiltInMethod(const std::string& name) {
        Class().MOXMethods()->Add(name, true, nullptr, "", "Public", false, name);
        Class().MOXMembers()->Add(name, name);
    }
    // An event is registered the same way, in the events and in the member names.
    void AddEvent(const std::string& name) {
        Class().MOXEvents()->Add(name, nullptr, true, name);
        Class().MOXMembers()->Add(name, name);
    }
    // Each row is selected exactly when its key is listed, so rows not named are deselected.
    void Select(ListState& list, const std::vector<std::string>& keys) {
        for (ListRow& row : list.Rows) {
            row.Selected = std::ranges::find(keys, row.Key) != keys.end();
        }
    }
    // Replaces any answers still queued rather than appending to them.
    void Answer(std::initializer_list<MsgResult> answers) { under.ui.Answers.assign(answers); }
    std::vector<std::string> Titles() const { return under.BoxTitles(); }
    // Keys come back in row order.
    static std::vector<std::string> Keys(const ListState& list) {
        std::vector<std::string> keys;
        for (const ListRow& row : list.Rows) {
            keys.push_back(row.Key);
        }
        return keys;
    }

    // under comes first because connection and editor are built from its context.
    EditorUnderTest under;
    DataSourceConnection connection{under.context};
    frmAddEditClass editor{under.context, connection};
    ScriptedBuiltInPickers pickers{under.context};
    ScriptedEditors scripted;
};
