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

namespace {

// What is left to read in a stream that can tell, else none.
std::optional<std::size_t> Remaining(std::streambuf& buffer) {
    const std::streampos here = buffer.pubseekoff(0, std::ios::cur, std::ios::in);
    const std::streampos end = buffer.pubseekoff(0, std::ios::end, std::ios::in);
    if (here == std::streampos(-1) || end == std::streampos(-1) ||
        buffer.pubseekpos(here, std::ios::in) != here || end < here) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(end - here);
}

} // namespace

// Read at once where the stream can tell its size, else in large pieces: a
// class section is megabytes long.
std::string TextStream::ReadAll() {
    std::streambuf& buffer = *in_->rdbuf();
    std::string text;
    std::size_t piece = Remaining(buffer).value_or(0);
    for (;;) {
        const std::size_t size = text.size();
        text.resize(size + piece);
        const std::streamsize read = buffer.sgetn(text.data() + size, static_cast<std::streamsize>(piece));
        text.resize(size + static_cast<std::size_t>(std::max<std::streamsize>(read, 0)));
        if (read < static_cast<std::streamsize>(piece) ||
            std::char_traits<char>::eq_int_type(buffer.sgetc(), std::char_traits<char>::eof())) {
            return text;
        }
        piece = std::size_t{1} << 16;
    }
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string_view TrimEnd(std::string_view text) {
    return text.substr(0, text.find_last_not_of(' ') + 1);
}
