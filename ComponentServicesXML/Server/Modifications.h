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

// What the work of a modification directive holds: one write where it is an
// AddNew of one modification that reads no identity back, whose INSERT is
// the last step that can fail it. A directive that is not well formed holds
// statements; its work says what is wrong with it.
db::Connection::Holds WorkOf(pugi::xml_node root, const std::string& OP);

} // namespace JOVCS
