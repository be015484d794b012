#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace JOVCS {

// A directive's text for a database Null, in values sent and written back.
inline const std::string NullValue = ":Null:";

// Raises the error of a directive that breaks the protocol's rules.
[[noreturn]] void InvalidDirective(const std::string& description);

// The text of an element's attribute, named exactly; a missing one breaks the
// directive.
std::string RequiredAttribute(pugi::xml_node element, const char* name);

// The containers of a directive hold elements only; container, then owner,
// name the container in the error. The error's text is only made when it is
// raised, as the check runs for every node.
void RequireElement(pugi::xml_node child, std::string_view container, std::string_view owner = {});

// The root's first child, the container of the directive's modifications or
// parameters; what names it in the error. It must be an element.
pugi::xml_node ContainerOf(pugi::xml_node root, const std::string& what);

} // namespace JOVCS
