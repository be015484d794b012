/*
 * Offers a fixed catalogue of built-in events for the class under edit. The constructor hands each
 * catalogue entry, which carries a predicate on EditorState, to BuiltInPicker. AddSelected builds
 * a moxEvent for a chosen row, fills its parameters through the catalogue's builder for that name
 * and registers it with the class's events. Events made here are marked PlusEvent, which the event
 * editor clears when the user saves one.
 */
#include "frmBuiltInEvents.h"

#include "KeyArguments.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

namespace {

// One built-in event: its entry, and how its parameters are made.
struct BuiltInEvent {
    // Name, description and the predicate on the editor state, in that order.
    BuiltInEntry Entry;
    void (*AddParameters)(const ProgramContext& context, const JOVClass& Class,
                          MOXEventParameters& parameters);
};

bool HasTable(const EditorState& state) {
    return !state.TableName.empty();
}

bool HasMethod(const EditorState& state, const char* name) {
    // Looks the method up by name in the class's method list; a null item means it is absent.
    return state.CurrentClass->MOXMethods()->Item(name) != nullptr;
}

bool Added(const EditorState& state) {
    // The Add, Update and Delete events need a class that is not read-only, has a table name and
    // already has the matching method.
    return !state.ReadOnly && HasTable(state) && HasMethod(state, "Add");
}

bool Updated(const EditorState& state) {
    return !state.ReadOnly && HasTable(state) && HasMethod(state, "Update");
}

bool Deleted(const EditorState& state) {
    return !state.ReadOnly && HasTable(state) && HasMethod(state, "Delete");
}

bool MarkedForDeletion(const EditorState& state) {
    // Looks among the members, not the methods, for an entry named Deleted.
    return !state.ReadOnly && state.CurrentClass->MOXMembers()->Item("Deleted") != nullptr;
}

bool Writable(const EditorState& state) {
    return !state.ReadOnly;
}

bool Retrieved(const EditorState& state) {
    return HasTable(state) && HasMethod(state, "Retrieve");
}

bool Always(const EditorState& /*state*/) {
    return true;
}

// "a" and the class's name, whatever its first letter, passed by reference.
void ClassParameter(const ProgramContext& /*context*/, const JOVClass& Class,
                    MOXEventParameters& parameters) {
    // For a class named Customer this gives the parameter aCustomer of type Customer.
    const std::string name = "a" + Class.ClassName;
    parameters.Add(1, false, name, Class.ClassName, false, "", false, name);
}

// The arguments of the class's Delete, by the flags that building it set.
void KeyParameters(const ProgramContext& context, const JOVClass& Class, MOXEventParameters& parameters) {
    // With both flags set, identity columns come before primary key columns; with neither, the
    // event has no parameters.
    if (Class.DeleteByIdentityColumn) {
        AddKeyParameters(context, parameters, IdentityColumns(Class), false);
    }
    if (Class.DeleteByPrimaryKey) {
        AddKeyParameters(context, parameters, PrimaryKeyColumns(Class), false);
    }
}

void ErrorParameters(const ProgramContext& /*context*/, const JOVClass& /*Class*/,
                     MOXEventParameters& parameters) {
    parameters.Add(1, true, "ErrorNumber", "Long", false, "", false, "ErrorNumber");
    parameters.Add(2, true, "ErrorMessage", "String", false, "", false, "ErrorMessage");
}

// The catalogue in the order the list offers it.
constexpr std::array<BuiltInEvent, 7> Catalogue{{
    {{"RecordAdded", "This event triggers when a database record has been successfully added.", Added},
     ClassParameter},
    {{"RecordUpdated", "This event triggers when a database record has been successfully updated.", Updated},
     ClassParameter},
    {{"RecordDeleted", "This event triggers when a database record has been successfully deleted.", Deleted},
     KeyParameters},
    {{"RecordMarkedForDeletion", "This event triggers when the deleted property is set to True.",
      MarkedForDeletion},
     ClassParameter},
    {{"IsModified", "This event triggers when any property value in the class changes.", Writable},
     ClassParameter},
    {{"RecordRetrieved", "This event triggers when a database record has been successfully retrieved.",
      Retrieved},
     ClassParameter},
    {{"ErrorOccurred", "This event triggers whenever there is an error in any property or method.", Always},
     ErrorParameters},
}};

constexpr BuiltInPickerLayout EventsLayout{
    .FormName = "frmBuiltInEvents",
    .Caption = "Select Built-in Event",
    .Instruction = "Select one or more of the built-in events to add to the Event List:",
    .ListName = "lstEvents",
    .NameColumn = "Event Name",
    .Icon = "EventPlus",
    .OKLeft = 5340,
};

} // namespace

frmBuiltInEvents::frmBuiltInEvents(const ProgramContext& context, EditorState& state, EditorView& view)
    : BuiltInPicker(context, state, view, EventsLayout) {
    for (const BuiltInEvent& event : Catalogue) {
        // All seven entries are offered, in catalogue order.
        Offer(event.Entry, false);
    }
}

void frmBuiltInEvents::AddSelected(const BuiltInRow& row) {
    auto event = std::make_shared<moxEvent>();
    event->EventName = row.Text;
    event->PlusEvent = true;
    const auto* entry =
        std::ranges::find(Catalogue, row.Text, [](const BuiltInEvent& e) { return e.Entry.Name; });
    entry->AddParameters(Context(), Class(), *event->MOXEventParameters());
    // Registered under the row's text, which is also the event's name.
    AddRegistered(*Class().MOXEvents(), event, row.Text);
}
