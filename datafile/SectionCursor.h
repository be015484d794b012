#pragma once

#include <cstddef>
#include <string_view>

// The lines of the class section, from "Begin Classes" through "End Classes"
// with the empty ones passed over, read one after the other straight from
// the file's text: the reader holds no list of them.
class SectionCursor {
public:
    SectionCursor() = default;
    // The section whose opening line, line number firstNumber of the file,
    // begins at start in the text and which holds count lines.
    SectionCursor(std::string_view text, std::size_t start, std::size_t firstNumber, std::size_t count);

    std::string_view Current() const { return current_; }
    // The current line's number in the file, from 1.
    std::size_t Number() const { return number_; }
    // The current line's place in the section, from 1.
    std::size_t Index() const { return index_; }
    std::size_t Count() const { return count_; }
    // On to the next line; past the last line the last one stays current.
    void Advance();

private:
    std::string_view text_;
    std::size_t next_ = 0; // where the line after the current one begins
    std::string_view current_;
    std::size_t number_ = 0;
    std::size_t index_ = 0;
    std::size_t count_ = 0;
};
