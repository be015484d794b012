#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace JOVCS {

// The result document of a modification directive, written as text while
// the work adds to it, byte for byte as the library writes documents
// (XmlTextFormat): a reply of a hundred thousand rows then costs its text,
// not a document of nodes beside the directive's. Elements are only ever
// appended after the last one: each new element at a level closes those
// open at its level and below.
class ReplyText {
public:
    // The root element, "JOVRET", open at level 0. Room for a reply of that
    // many bytes is taken at once: grown by doubling, a large reply would
    // touch fresh memory for every copy on the way.
    explicit ReplyText(std::size_t expectedBytes = 0);

    // Appends an element as the last child of the element open at level - 1.
    void Add(std::size_t level, std::string_view name);
    // Gives the element added last an attribute; it must have no children yet.
    void SetAttribute(std::string_view name, std::string_view value);

    // The whole text, every element closed. Ends the reply.
    std::string Finish();

    // The document as built so far, every open element closed: for the
    // failure path, which saves it as a file.
    pugi::xml_document Document() const;

private:
    // Closes the elements open at this level and below.
    void CloseFrom(std::size_t level);
    void CloseLast();

    std::string text_;
    std::vector<std::string> open_; // the names of the open elements, by level
    bool startTagOpen_ = false;     // the last element's start tag awaits its end
};

} // namespace JOVCS
