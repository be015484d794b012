#pragma once

#include "ProgramContext.h"

#include <string>

// A typed name made a member name: Globals.MakeValidName, whose "Invalid
// Name Detected" box names its result ("first name" gives a box saying
// "first_name"), then every "_" removed. When that leaves an empty name, a
// leading digit or a reserved word, Globals.MakeValidName runs once more, so
// the result is never empty and always a valid identifier, and a second box
// names what the given name became: "First Name" gives "FirstName", "___"
// gives "InvalidName", "Da_te" "aDate"; "Order_ID" gives "OrderID" without a
// box.
std::string CleanMemberName(const ProgramContext& context, const std::string& name);
// The same for a column of the data source, by Globals.MakeValidSourceName:
// no word the generation run refuses is left ("event" gives "aevent").
std::string CleanSourceMemberName(const ProgramContext& context, const std::string& name);
