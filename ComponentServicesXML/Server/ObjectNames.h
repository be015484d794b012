#pragma once

#include "db/Connection.h"

#include <optional>
#include <string_view>

namespace JOVCS {

// Table and procedure names as directives give them. The work looks each
// name up in the catalogue and uses the catalogue's spelling, quoted (see
// db::Connection::FindTable); a table the catalogue lacks reaches SQL as read
// here: a bare part as written, a part in brackets or double quotes in the
// driver's quote characters. A text that is not a name is refused, not run.

// Reads a name at text[at] and moves at past it: a name, optionally after its
// schema and a ".", each part bare (a letter or "_", then letters, digits,
// "_" and "$") or enclosed in brackets or double quotes, a doubled closing
// character inside standing for one.
std::optional<db::ObjectName> ReadObjectName(std::string_view text, std::size_t& at);

// The whole text as a table name.
std::optional<db::ObjectName> TableNameOf(std::string_view text);

// The table a directive's text names, as the connection's catalogue spells
// it: the text read as a table name above, else the whole text as one name
// that the catalogue lists ("Order Lines", "2004Sales", as a class stores a
// table's name). A name read above that the catalogue lacks comes back as
// read; none for a text that is neither.
std::optional<db::ObjectName> CatalogueTable(db::Connection& connection, std::string_view text);

// A procedure name: a name as above, optionally followed by ";" and the
// number of a numbered procedure (1 to 32767).
struct ProcedureName {
    db::ObjectName Name;
    int Number = 0; // 0: not numbered
};
std::optional<ProcedureName> ProcedureNameOf(std::string_view text);

} // namespace JOVCS
