#pragma once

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
