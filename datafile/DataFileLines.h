#pragma once

#include <string>
#include <string_view>
#include <utility>

// Collects the lines of a data file, each ended by CR LF. Every text that
// comes from the project is checked first: a line break or the key separator
// in it would not read back, so such a text raises 380 with a message that
// names it, and nothing is written.
class DataFileLines {
public:
    // A fixed line.
    void Line(std::string_view text);
    // A block line: its fixed opening, then a name from the project.
    void BlockLine(std::string_view opening, const std::string& name);
    // A key line: the key, the key separator, the value.
    void KeyLine(std::string_view key, std::string_view value);

    // Takes room for a text of that many bytes at once.
    void Reserve(std::size_t bytes) { text_.reserve(bytes); }

    // The text collected; the lines give it up, so a file's text is not copied.
    std::string Text() && { return std::move(text_); }

private:
    std::string text_;
};
