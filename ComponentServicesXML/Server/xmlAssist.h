#pragma once

#include <pugixml.hpp>

#include <string>

namespace JOVCS {

// Builds nodes of one document, the result document of a modification
// directive. Private to the library.
class xmlAssist {
public:
    pugi::xml_document* Document() const { return document_; }
    void SetDocument(pugi::xml_document* vData) { document_ = vData; }

    // Appends a new element of that name as the last child of ParentNode.
    pugi::xml_node AddElement(const std::string& ElementName, pugi::xml_node ParentNode) const;
    // Sets an attribute of Element to the text unchanged, replacing one of the
    // same name.
    void AddAttribute(const std::string& AttributeName, const std::string& AttributeValue,
                      pugi::xml_node Element) const;

private:
    pugi::xml_document* document_ = nullptr;
};

} // namespace JOVCS
