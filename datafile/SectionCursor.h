#pragma once

#include "StreamLines.h"

#include <cstddef>
#include <istream>
#include <string_view>

// The lines of the class section, from "Begin Classes" through "End Classes"
// with the empty ones passed over, read one after the other straight from
// the file: the reader holds no list of them, nor the file's text.
class SectionCursor {
public:
    // The section whose opening line, line number firstNumber of the file,
    // begins at the stream's position and which holds count lines.
    SectionCursor(std::istream& in, std::size_t firstNumber, std::size_t count);

    // The current line, valid until the next Advance.
    std::string_view Current() const { return current_; }
    // The current line's number in the file, from 1.
    std::size_t Number() const { return number_; }
    // The current line's place in the section, from 1.
    std::size_t Index() const { return index_; }
    std::size_t Count() const { return count_; }
    // On to the next line; past the last line the last one stays current. A
    // file that ends before (changed since it was checked) raises 62.
    void Advance();

private:
    StreamLines lines_;
    std::string_view current_;
    std::size_t number_ = 0;
    std::size_t index_ = 0;
    std::size_t count_ = 0;
};
