#pragma once

// What the method and event editors share.

#include "MOXMembers.h"
#include "ParameterList.h"
#include "ProgramContext.h"

#include <memory>
#include <string>

namespace MemberEditorModes {
inline constexpr int Add = 0;
inline constexpr int Edit = 1;
} // namespace MemberEditorModes

// The OK rule of both editors: a name is typed and cleaning (with its box)
// does not make it "InvalidName".
bool NameAllowsOk(const ProgramContext& context, const std::string& text);

// Asks "Discard Changes?" about the member of this kind ("method", "event");
// answers true for Yes.
bool DiscardChanges(const ProgramContext& context, const std::string& kind);

// Puts a snapshot's argument list back into a member's list object, as
// copies; the list itself stays the member's.
void RestoreArguments(ParameterList& Arguments, const ParameterList& Snapshot);

// Registers the name a member takes in its class's registry before anything
// else of the member is written: a new member's name (OldName empty), or a
// renamed member's new name in place of its old one. Answers false, the
// registry unchanged, when another member holds the name (the registry has
// shown "Duplicate Member Name"). A change of letter case only re-keys the
// member's own entry.
bool RegisterMemberName(MOXMembers& Members, const std::string& OldName, const std::string& NewName);

// The OK of both editors under the cleaned name: registers a new member's
// name, or a renamed member's new one, before anything else; answers false,
// nothing written, when the registry refuses it. Otherwise WriteSettings
// writes the member's other settings, then a new member is added under its
// name and a renamed one is replaced by a copy under the new name, which
// stands last in the list; the member passed in keeps its old name.
template <class List, class Member, class Write>
bool SaveMember(MOXMembers& Members, List& list, const std::shared_ptr<Member>& member,
                std::string Member::*NameField, const std::string& name, bool adding, Write WriteSettings) {
    const std::string oldName = adding ? std::string() : (*member).*NameField;
    const bool renaming = !adding && name != oldName;
    if ((adding || renaming) && !RegisterMemberName(Members, oldName, name)) {
        return false;
    }
    WriteSettings();
    if (adding) {
        (*member).*NameField = name;
        list.AddExisting(member, name);
    } else if (renaming) {
        const std::shared_ptr<Member> copy = member->Clone();
        (*copy).*NameField = name;
        list.Remove(oldName);
        list.AddExisting(copy, name);
    }
    return true;
}
