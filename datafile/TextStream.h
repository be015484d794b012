#pragma once

#include <istream>
#include <string>

// Reads a data file line by line, or all of its rest at once. A line ends at
// a line feed; a carriage return right before it is not part of the line.
class TextStream {
public:
    explicit TextStream(std::istream& in) : in_(&in) {}

    bool AtEndOfStream() const;
    // The next line; raises 62 "Input past end of file" at the end.
    std::string ReadLine();
    // Everything from the current position to the end, unchanged.
    std::string ReadAll();

private:
    std::istream* in_;
};

// The text without its leading and trailing blanks, as the language's Trim gives it.
std::string Trim(const std::string& text);
