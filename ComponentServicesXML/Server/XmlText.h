#pragma once

#include <pugixml.hpp>

#include <string>

namespace JOVCS {

// The flags with which the library writes every document: no indentation, no
// declaration.
inline constexpr unsigned XmlTextFormat = pugi::format_raw | pugi::format_no_declaration;

// Appends what pugixml writes to a string, without a stream between.
class StringWriter : public pugi::xml_writer {
public:
    explicit StringWriter(std::string& text) : text_(text) {}
    void write(const void* data, size_t size) override { text_.append(static_cast<const char*>(data), size); }

private:
    std::string& text_;
};

// A document as the library writes it, in UTF-8.
std::string XmlText(const pugi::xml_document& document);

} // namespace JOVCS
