/*
 * Reads lines from an istream and trims blanks for the data file readers; ReadLine counts each
 * line it returns, so Line names the next one.
 */
#include "TextStream.h"

#include "DataFile.h"
#include "VbError.h"

#include <algorithm>
#include <optional>

namespace {

void DropLineEndReturn(std::string& line) {
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
}

} // namespace

bool TextStream::AtEndOfStream() const {
    return in_->peek() == std::char_traits<char>::eof();
}

std::string TextStream::ReadLine() {
    if (AtEndOfStream()) {
        throw VbError(DataFileErrors::InputPastEndOfFile, "Input past end of file");
    }
    std::string line;
    std::getline(*in_, line, '\n');
    DropLineEndReturn(line);
    ++line_;
    return line;
}

std::string Trim(const std::string& text) {
    // Only spaces count as blanks; tabs stay.
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string_view TrimEnd(std::string_view text) {
    // For all spaces, find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is
    // empty.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}
