#pragma once

#include "db/Catalog.h"

#include <string>

// Whether a data-source name has invalid characters: the double quote or one
// of ~`!@#$%^&*()-=+\|]}[{';:/?.>,< standing between other characters, so
// that splitting the name at them leaves more than one piece. "Order-Items"
// has, "Order Items", "#Orders" and "Orders!" have not.
bool HasInvalidCharacters(const std::string& name);

// Whether the lookup-table combo offers a table of this name: not one of the
// catalogue's own views, not a name that begins with "msys" or "sys" in any
// letter case, and no invalid characters.
bool IsOfferedAsLookupTable(const std::string& name);

// A catalogue table or procedure as the lists show it and the project names
// it (model text): "schema.name" outside the default schema, else the bare
// name.
std::string ListedName(const std::string& schema, const std::string& name);
// Invalid characters in the schema or the table name; the full stop between
// them is none.
bool HasInvalidCharacters(const db::CatalogTable& table);
// A character of the schema or the table name that model text lacks, which
// the listed name shows as "?".
bool LosesCharacters(const db::CatalogTable& table);
// A table as SQL names it (model text): its schema, when it has one, and its
// name, each in double quotes unless it is a plain identifier (ASCII letters,
// digits and underscores, not beginning with a digit): "sales.invoice",
// sales."Invoice Items".
std::string TableInSql(const std::string& schema, const std::string& name);
// Whether the table's listed name, read as a class's table name is (see
// TableReference), spells this table's own schema and name.
bool ListedNameReadsAsTable(const db::CatalogTable& table);
