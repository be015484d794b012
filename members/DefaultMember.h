#pragma once

#include "JOVClass.h"
#include "ProgramContext.h"

#include <string>

// The two kinds of member that can be a class's default member.
enum class DefaultMemberKind { Method, Property };

// Asks, one member at a time, whether the member of this kind stored under
// StoredName (empty for a member not yet added) may become the class's
// default member: first about every other member of its own kind that is the
// default now, then about every member of the other kind that is. The boxes
// (OK and Cancel, information icon) carry the method editor's or the
// property dialog's texts by kind. Answers false at the first Cancel; the
// class is not changed.
bool ConfirmDefaultMember(const ProgramContext& context, const JOVClass& Class, DefaultMemberKind kind,
                          const std::string& StoredName);

// Writes a new default setting of a member on OK: when Checked differs from
// the member's flag, clears the flag of every member of its kind in the class
// and, when Checked, of every member of the other kind, then sets the
// member's flag to Checked. A member that becomes the default this way is
// the only default member of its class.
void ApplyDefaultMember(JOVClass& Class, DefaultMemberKind kind, bool& MemberFlag, bool Checked);
