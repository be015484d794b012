#pragma once

#include "ReplyText.h"
#include "db/Connection.h"

#include <pugixml.hpp>

#include <string>

namespace JOVCS {

// The work of a modification directive inside its frame: the modifications
// (the children of the root's first child) in document order, by OP:
// "AddNew" inserts, "Update" goes by each modification's Operation, any
// other OP does nothing and leaves the result document without Mods.
void ExecuteModifications(pugi::xml_node root, const std::string& OP, db::Connection& main,
                          ReplyText& result);

} // namespace JOVCS
