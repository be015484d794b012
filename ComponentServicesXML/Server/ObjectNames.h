#pragma once

#include "db/Connection.h"

#include <optional>
#include <string_view>
#include <vector>

namespace JOVCS {

// Table and procedure names as directives give them. The work looks each
// name up in the catalogue and uses the catalogue's spelling, quoted (see
// db::Connection::FindTable); a name the catalogue does not list among the
// application's is refused, not run.

// Reads a name at text[at] and moves at past it: a name, optionally after its
// schema and a ".", each part bare (a letter or "_", then letters, digits,
// "_" and "$") or enclosed in brackets or double quotes, a doubled closing
// character inside standing for one.
std::optional<db::ObjectName> ReadObjectName(std::string_view text, std::size_t& at);

// The whole text as a table name.
std::optional<db::ObjectName> TableNameOf(std::string_view text);

// The names a directive's text may mean, in the order the catalogue is asked
// for them, the code writers' order: the text read as a name (above); else,
// at each ".", the text before it as a schema and the rest as one name in it,
// as the code writers split "jabberd.roster-items", then the whole text as one
// name. A text with a blank or a leading digit, which the code writers take
// whole (as a class stores "Order Lines" or "2004Sales"), is tried whole
// first. None for an empty text.
std::vector<db::ObjectName> NamesMeant(std::string_view text);

// The application's table of that name, as the catalogue spells it: one the
// tables list offers (db::Connection::FindApplicationTable). None otherwise.
std::optional<db::ObjectName> ApplicationTable(db::Connection& connection, const db::ObjectName& name);

// The application's table that a directive's text names: the first of
// NamesMeant that is one.
std::optional<db::ObjectName> ApplicationTable(db::Connection& connection, std::string_view text);

// A procedure name: a name as above, optionally followed by ";" and the
// number of a numbered procedure (1 to 32767).
struct ProcedureName {
    db::ObjectName Name;
    int Number = 0; // 0: not numbered
};
std::optional<ProcedureName> ProcedureNameOf(std::string_view text);

// The names an SPName may mean, in the order the catalogue is asked for them,
// and the number of a numbered procedure: the procedure name above, else
// NamesMeant of the whole text, not numbered.
struct ProcedureNames {
    std::vector<db::ObjectName> Names;
    int Number = 0;
};
ProcedureNames ProcedureNamesOf(std::string_view text);

} // namespace JOVCS
