/*
 * Drives the event editor dialog against a fixture class holding the events Changed and Saved,
 * where Changed carries the parameters OldValue and NewValue. Each test sets the dialog's mode,
 * event and class, loads it, and then acts through its handlers. It then checks the event list,
 * the member list and the message boxes recorded by the editor's user interface. Argument dialogs
 * are answered by queuing calls on script before New is clicked, and script.shown records each
 * argument dialog that was opened.
 */
#include "frmAddEditEvent.h"
#include "MemberEditorFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class EventEditorTest : public MemberEditorFixture {
protected:
    // Each name goes into both the event list and the member list, so a rename can be checked for
    // dropping the old member entry. Changed gets its two parameters numbered 1 and 2.
    EventEditorTest() {
        for (const char* name : {"Changed", "Saved"}) {
            Class().MOXEvents()->Add(name, nullptr, false, name);
            Class().MOXMembers()->Add(name, name);
        }
        changed = Class().MOXEvents()->Item("Changed");
        AddArgument(*changed->MOXEventParameters(), "OldValue", 1);
        AddArgument(*changed->MOXEventParameters(), "NewValue", 2);
    }
    // The mode, event and class are set before Form_Load so the load sees them. In add mode the
    // event is left null.
    void Open(int mode, std::shared_ptr<moxEvent> event = nullptr) {
        form.FormMode = mode;
        form.aEvent = std::move(event);
        form.CurrentClass = editor.state.CurrentClass;
        form.Form_Load();
    }
    JOVClass& Class() { return editor.Class(); }

    std::shared_ptr<moxEvent> changed;
    // Built in the member initializer from the base fixture's context and argument dialog, which
    // already exist because base classes are constructed first.
    frmAddEditEvent form{editor.context, argumentDialog};
};

TEST_F(EventEditorTest, AnEditShowsTheEventAndItsParameters) {
    Open(MemberEditorModes::Edit, changed);
    EXPECT_EQ(form.Caption, "Edit Changed Event");
    EXPECT_EQ(form.txtEventName, "Changed");
    EXPECT_TRUE(form.cmdOK.Enabled);
    ASSERT_EQ(form.lstArgue.Rows().size(), 2u);
    EXPECT_EQ(form.lstArgue.Rows()[0].Text, "OldValue as Long");
    EXPECT_FALSE(form.IsModified());
}

// An event's argument dialog is expected to hide the optional frame and the array settings. The
// ByVal tick and the Currency type set in the script must show up in the row text, and the new
// event goes after Changed and Saved.
TEST_F(EventEditorTest, ANewEventTakesParametersWithoutOptionalSettings) {
    Open(MemberEditorModes::Add);
    EXPECT_EQ(form.Caption, "Add New Event");
    EXPECT_FALSE(form.cmdOK.Enabled);
    script.Ok("Amount", [](frmAddEditArgument& argument) {
        argument.chkByVal.Value = 1;
        argument.cmbDataType = "Currency";
    });
    form.actBar_Click("New");
    ASSERT_EQ(script.shown.size(), 1u);
    EXPECT_FALSE(script.shown[0].OptionalFrame);
    EXPECT_FALSE(script.shown[0].ArrayVisible);
    EXPECT_EQ(form.lstArgue.Rows()[0].Text, "ByVal Amount as Currency");
    form.SetEventName("Posted");
    ASSERT_TRUE(form.cmdOK_Click());
    EXPECT_EQ(EventNames(Class()), (std::vector<std::string>{"Changed", "Saved", "Posted"}));
    EXPECT_EQ(Class().MOXEvents()->LastIndex(), "Posted");
    EXPECT_EQ(ArgumentNames(*form.aEvent->MOXEventParameters()), std::vector<std::string>{"Amount"});
}

// The blank becomes an underscore and the event moves to the end with both parameters. The member
// Changed is gone, yet the dialog still holds the object it was opened with.
TEST_F(EventEditorTest, ARenameMovesTheEventLastWithItsParameters) {
    Open(MemberEditorModes::Edit, changed);
    form.SetEventName("Modified Value");
    ASSERT_TRUE(form.cmdOK_Click());
    EXPECT_EQ(EventNames(Class()), (std::vector<std::string>{"Saved", "Modified_Value"}));
    const auto renamed = Class().MOXEvents()->Item("Modified_Value");
    EXPECT_EQ(ArgumentNames(*renamed->MOXEventParameters()),
              (std::vector<std::string>{"OldValue", "NewValue"}));
    EXPECT_EQ(Class().MOXMembers()->Item("Changed"), nullptr);
    EXPECT_EQ(form.aEvent, changed);
}

// OK without edits still clears PlusEvent, and the order stays because the name is kept.
TEST_F(EventEditorTest, ABuiltInEventSavedUnchangedBecomesUserDefined) {
    changed->PlusEvent = true;
    Open(MemberEditorModes::Edit, changed);
    ASSERT_TRUE(form.cmdOK_Click());
    EXPECT_FALSE(changed->PlusEvent);
    EXPECT_EQ(EventNames(Class()), (std::vector<std::string>{"Changed", "Saved"}));
}

// Load already names a member of the fixture's class, so OK is refused and both the built-in flag
// and the name stay.
TEST_F(EventEditorTest, ARefusedRenameLeavesTheEventBuiltIn) {
    changed->PlusEvent = true;
    Open(MemberEditorModes::Edit, changed);
    form.SetEventName("Load");
    EXPECT_FALSE(form.cmdOK_Click());
    EXPECT_EQ(BoxTitles(), std::vector<std::string>{"Duplicate Member Name"});
    EXPECT_TRUE(changed->PlusEvent);
    EXPECT_EQ(changed->EventName, "Changed");
}

// Two added parameters bring the count to 4. Answering Yes to the discard question must restore
// the same list object, not a copy, with only the original two names.
TEST_F(EventEditorTest, CancelAndYesPutsTheParametersBack) {
    const auto parameters = changed->MOXEventParameters();
    Open(MemberEditorModes::Edit, changed);
    script.Ok("First");
    script.Ok("Second");
    form.actBar_Click("New");
    form.actBar_Click("New");
    ASSERT_EQ(parameters->Count(), 4);
    Answer(MsgResult::Yes);
    EXPECT_TRUE(form.cmdCancel_Click());
    EXPECT_EQ(LastBox().Text,
              "This event has been modified, do you want to discard all changes to this event?");
    EXPECT_EQ(Class().MOXEvents()->Item("Changed"), changed);
    EXPECT_EQ(changed->MOXEventParameters(), parameters);
    EXPECT_EQ(ArgumentNames(*parameters), (std::vector<std::string>{"OldValue", "NewValue"}));
}

} // namespace
