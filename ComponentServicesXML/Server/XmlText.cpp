/*
 * Serialises a whole document to a UTF-8 string with the library's flags, unindented and without a
 * declaration.
 */
#include "XmlText.h"

namespace JOVCS {

std::string XmlText(const pugi::xml_document& document) {
    std::string text;
    StringWriter writer(text);
    document.save(writer, "", XmlTextFormat, pugi::encoding_utf8);
    return text;
}

} // namespace JOVCS
