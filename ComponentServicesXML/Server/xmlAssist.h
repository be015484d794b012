#pragma once

#include <pugixml.hpp>

#include <string>

namespace JOVCS {

// Adds to the nodes of a directive: the values that the work assigns.
// Private to the library.
class xmlAssist {
public:
    // Sets an attribute of Element to the text unchanged, replacing one of the
    // same name.
    void AddAttribute(const std::string& AttributeName, const std::string& AttributeValue,
                      pugi::xml_node Element) const;
};

} // namespace JOVCS
