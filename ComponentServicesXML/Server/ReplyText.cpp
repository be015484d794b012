/*
 * Builds the reply XML as text in one pass. A stack of open element names stands for the current
 * path, and a flag records whether the last start tag still awaits its ending. Add closes deeper
 * elements before opening one, SetAttribute writes into that unfinished start tag, and Finish or
 * Document close whatever remains open.
 */
#include "ReplyText.h"

namespace JOVCS {
namespace {

// An attribute's value as the library escapes it: control characters as
// two-digit character references, and &, < and the double quote as entities.
void AppendEscaped(std::string& text, std::string_view value) {
    for (const char c : value) {
        const auto code = static_cast<unsigned char>(c);
        // Control codes are below 32, so two digits always suffice: a tab (9) becomes "&#09;" and
        // a newline (10) becomes "&#10;".
        if (code < 32) {
            text += "&#";
            text += static_cast<char>('0' + code / 10);
            text += static_cast<char>('0' + code % 10);
            text += ';';
        } else if (c == '&') {
            text += "&amp;";
        } else if (c == '<') {
            text += "&lt;";
        } else if (c == '"') {
            text += "&quot;";
        } else {
            text += c;
        }
    }
}

} // namespace

ReplyText::ReplyText(std::size_t expectedBytes) {
    text_.reserve(expectedBytes);
    Add(0, "JOVRET");
}

void ReplyText::Add(std::size_t level, std::string_view name) {
    CloseFrom(level);
    // The ">" is written only once a child arrives, so a childless element can still close as
    // "<X/>".
    if (startTagOpen_) {
        text_ += '>';
    }
    text_ += '<';
    text_ += name;
    open_.emplace_back(name);
    startTagOpen_ = true;
}

void ReplyText::SetAttribute(std::string_view name, std::string_view value) {
    text_ += ' ';
    text_ += name;
    text_ += "=\"";
    AppendEscaped(text_, value);
    text_ += '"';
}

void ReplyText::CloseFrom(std::size_t level) {
    while (open_.size() > level) {
        CloseLast();
    }
}

void ReplyText::CloseLast() {
    if (startTagOpen_) {
        text_ += "/>";
    } else {
        text_ += "</";
        text_ += open_.back();
        text_ += '>';
    }
    open_.pop_back();
    startTagOpen_ = false;
}

std::string ReplyText::Finish() {
    CloseFrom(0);
    return std::move(text_);
}

// Finishing a copy leaves this builder's elements open, so the work can keep adding to the reply.
pugi::xml_document ReplyText::Document() const {
    std::string text = ReplyText(*this).Finish();
    pugi::xml_document document;
    document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    return document;
}

} // namespace JOVCS
