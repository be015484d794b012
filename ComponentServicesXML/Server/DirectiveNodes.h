#pragma once

#include <pugixml.hpp>

#include <string>

namespace JOVCS {

// Raises the error of a directive that breaks the protocol's rules.
[[noreturn]] void InvalidDirective(const std::string& description);

// The text of an element's attribute, named exactly; a missing one breaks the
// directive.
std::string RequiredAttribute(pugi::xml_node element, const char* name);

// The containers of a directive hold elements only; container names the
// container in the error.
void RequireElement(pugi::xml_node child, const std::string& container);

} // namespace JOVCS
