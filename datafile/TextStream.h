#pragma once

#include <algorithm>
#include <istream>
#include <string>
#include <string_view>

// Reads a data file line by line. A line ends at a line feed; a carriage
// return right before it is not part of the line.
class TextStream {
public:
    explicit TextStream(std::istream& in) : in_(&in) {}

    bool AtEndOfStream() const;
    // The next line; raises 62 "Input past end of file" at the end.
    std::string ReadLine();
    // The stream itself, for a reader that goes on from the current position.
    std::istream& Stream() const { return *in_; }
    // The number of the line the next ReadLine reads, from 1.
    std::size_t Line() const { return line_; }

private:
    std::istream* in_;
    std::size_t line_ = 1;
};

// The line of a text that begins at start, by the rule of TextStream, as a
// view of the text, and where the line after it begins: CR LF and LF alone
// both end a line. A last line without its line end counts as well, a
// carriage return at the very end of the text being what is left of its
// line end.
struct DataFileLine {
    std::string_view Text;
    std::size_t Next;
};
inline DataFileLine DataFileLineAt(std::string_view text, std::size_t start) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    if (line.ends_with('\r')) {
        line.remove_suffix(1);
    }
    return {line, end + 1};
}

// The text without its leading and trailing blanks, as the language's Trim gives it.
std::string Trim(const std::string& text);
// The text without its trailing blanks.
std::string_view TrimEnd(std::string_view text);
