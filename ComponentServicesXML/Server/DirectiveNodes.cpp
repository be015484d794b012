/*
 * Checks the shape of a directive's XML. Each helper raises the executor's InvalidDirective error
 * when a node or attribute is missing or is the wrong kind of node. Each one returns what it
 * checked, so a caller reads and validates in one step.
 */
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
    // An attribute that is present but empty passes the check and yields an empty string.
    return attribute.value();
}

void RequireElement(pugi::xml_node child, std::string_view container, std::string_view owner) {
    if (child.type() != pugi::node_element) {
        // Container and owner are joined with no separator, so an owner's text must read on
        // directly from the container's.
        InvalidDirective(std::string(container).append(owner) + " holds a node that is not an element.");
    }
}

pugi::xml_node ContainerOf(pugi::xml_node root, const std::string& what) {
    const pugi::xml_node container = root.first_child();
    // A root with no children is reported apart from one whose first child is text or a comment.
    if (!container) {
        InvalidDirective("The directive has no " + what + ".");
    }
    if (container.type() != pugi::node_element) {
        InvalidDirective("The first child of the directive's root is not an element: it must be the " + what +
                         ".");
    }
    return container;
}

} // namespace JOVCS
