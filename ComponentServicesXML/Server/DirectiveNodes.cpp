#include "DirectiveNodes.h"

#include "ErrorInformation.h"

namespace JOVCS {

void InvalidDirective(const std::string& description) {
    RaiseExecutorError(ExecutorErrors::InvalidDirective, description);
}

std::string RequiredAttribute(pugi::xml_node element, const char* name) {
    const pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute) {
        InvalidDirective("The element " + std::string(element.name()) + " has no attribute " + name + ".");
    }
    return attribute.value();
}

void RequireElement(pugi::xml_node child, const std::string& container) {
    if (child.type() != pugi::node_element) {
        InvalidDirective(container + " holds a node that is not an element.");
    }
}

} // namespace JOVCS
