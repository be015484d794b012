#pragma once

#include "ObjectNames.h"
#include "db/Connection.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string>

namespace JOVCS {

class DirectiveFrame;

// The required root attributes of a procedure directive, read and converted.
struct ProcedureCall {
    std::string CON;
    std::int32_t Timeout = 0;
    std::string SPName;
    ProcedureNames Procedure; // the names SPName may mean
    bool DiscardRecordset = false;
};
ProcedureCall ReadProcedureCall(const DirectiveFrame& frame);

// The work of a procedure directive inside its frame: the parameters from the
// elements of the root's first child, the call, and each parameter's value
// after the call written back into V of the first element named like it
// (":Null:" for Null, a Boolean as "True" or "False", a binary value whole in
// hexadecimal digits). The result
// is the call's rows, or a recordset never opened when it gave none.
db::Recordset ExecuteProcedure(pugi::xml_node root, const ProcedureCall& call, db::Connection& main);

} // namespace JOVCS
