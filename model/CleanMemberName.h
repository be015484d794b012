#pragma once

#include "ProgramContext.h"

#include <string>

// A typed or data-source name made a member name: Globals.MakeValidName with
// its box, then every "_" removed. When that leaves an empty name, a leading
// digit or a reserved word, Globals.MakeValidName runs once more (box
// included), so the result is never empty and always a valid identifier:
// "First Name" gives "FirstName", "___" gives "InvalidName", "Da_te" "aDate".
std::string CleanMemberName(const ProgramContext& context, const std::string& name);
