/*
 * Helpers shared by the method and event editors: name registration against the class registry,
 * the OK rule, the discard question, and restoring argument lists.
 */
#include "MemberEditing.h"

#include "AsciiCase.h"
#include "Globals.h"

bool RegisterMemberName(MOXMembers& Members, const std::string& OldName, const std::string& NewName) {
    // The old name counts only when the registry actually holds it. For a new member, the old name
    // is empty.
    const bool held = !OldName.empty() && Members.Item(OldName) != nullptr;
    // On a change of letter case only, such as "getName" to "GetName", the old entry is removed
    // first. The registry then sees no clash with the member's own entry.
    if (held && AsciiCase::Equal(OldName, NewName)) {
        Members.Remove(OldName);
        Members.Add(NewName, NewName);
        return true;
    }
    // Adding before removing means that a refused name leaves the old entry in place.
    if (!Members.Add(NewName, NewName)) {
        return false;
    }
    if (held) {
        Members.Remove(OldName);
    }
    return true;
}

bool NameAllowsOk(const ProgramContext& context, const std::string& text) {
    // An empty name fails before cleaning runs, so no box appears for it.
    return !text.empty() && Globals::MakeValidName(context, text, true) != "InvalidName";
}

bool DiscardChanges(const ProgramContext& context, const std::string& kind) {
    // DefaultButton 2 makes No the default, so pressing Enter keeps the changes.
    return context.MessageBox({.Text = "This " + kind +
                                       " has been modified, do you want to discard all changes to this " +
                                       kind + "?",
                               .Title = "Discard Changes?",
                               .Buttons = MsgButtons::YesNo,
                               .Icon = MsgIcon::Question,
                               .DefaultButton = 2}) == MsgResult::Yes;
}

void RestoreArguments(ParameterList& Arguments, const ParameterList& Snapshot) {
    // The list object itself is kept and only its entries are replaced, so anyone holding the
    // member's list sees the restored entries.
    Arguments.Clear();
    for (const auto& argument : Snapshot) {
        Arguments.AddCopy(*argument);
    }
}
