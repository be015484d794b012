#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

// The lines of a data file read from a stream piece by piece, by the rule of
// DataFileLineAt: only the piece that holds the current line is kept, so a
// file of megabytes is read without holding it whole.
class StreamLines {
public:
    explicit StreamLines(std::istream& in) : in_(&in) {}

    // The next line, valid until the next call; none at the end of the stream.
    std::optional<std::string_view> Next();
    // Where the line last given begins, counted from where the reading began.
    std::uint64_t Offset() const { return lineOffset_; }

private:
    // Gives the line from start_ to end, where its line feed or the text ends.
    std::string_view Take(std::size_t end);
    // Drops the lines already given and appends the next piece of the stream.
    void Fill();

    std::istream* in_;
    std::string buffer_; // its first size_ bytes hold text of the file
    std::size_t size_ = 0;
    std::size_t start_ = 0;     // where the next line begins in the buffer
    std::size_t searched_ = 0;  // up to where the buffer holds no line feed after start_
    std::uint64_t dropped_ = 0; // bytes dropped from the buffer's front so far
    std::uint64_t lineOffset_ = 0;
    bool ended_ = false;
};
