/*
 * Reuses an attribute of the same name when there is one, so an element never ends up holding two
 * attributes of that name.
 */
#include "xmlAssist.h"

namespace JOVCS {

void xmlAssist::AddAttribute(const std::string& AttributeName, const std::string& AttributeValue,
                             pugi::xml_node Element) const {
    pugi::xml_attribute attribute = Element.attribute(AttributeName.c_str());
    if (!attribute) {
        attribute = Element.append_attribute(AttributeName.c_str());
    }
    attribute.set_value(AttributeValue.c_str());
}

} // namespace JOVCS
