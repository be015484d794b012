#pragma once

#include "ProgramContext.h"

#include <string>

// A typed or data-source name made a member name: Globals.MakeValidName, then
// every "_" removed. When that leaves an empty name, a leading digit or a
// reserved word, Globals.MakeValidName runs once more, so the result is never
// empty and always a valid identifier: "First Name" gives "FirstName", "___"
// gives "InvalidName", "Da_te" "aDate". When a cleaning changed the name, one
// "Invalid Name Detected" box names the result; "Order_ID" gives "OrderID"
// without a box.
std::string CleanMemberName(const ProgramContext& context, const std::string& name);
