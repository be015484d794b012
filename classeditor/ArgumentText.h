#pragma once

#include "ParameterList.h"

#include <string>

// A method's arguments or an event's parameters in one line, in the order of
// their Index from 1 to the count: "Optional ", the passing mode, the name,
// "()" for an array, " as " and the type, "=" and a default, ", " between
// them. An entry whose Index lies outside 1 to the count is left out.
std::string ArgumentText(const ParameterList& arguments);
