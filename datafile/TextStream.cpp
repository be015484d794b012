#include "TextStream.h"

#include "DataFile.h"
#include "VbError.h"

#include <iterator>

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

std::string TextStream::ReadAll() {
    return std::string(std::istreambuf_iterator<char>(*in_), std::istreambuf_iterator<char>());
}

std::vector<std::string> DataFileLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        DropLineEndReturn(line);
        lines.push_back(std::move(line));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string TrimEnd(const std::string& text) {
    return text.substr(0, text.find_last_not_of(' ') + 1);
}
