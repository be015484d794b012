#include "TextStream.h"

#include "DataFile.h"
#include "VbError.h"

#include <iterator>

bool TextStream::AtEndOfStream() const {
    return in_->peek() == std::char_traits<char>::eof();
}

std::string TextStream::ReadLine() {
    if (AtEndOfStream()) {
        throw VbError(DataFileErrors::InputPastEndOfFile, "Input past end of file");
    }
    std::string line;
    std::getline(*in_, line, '\n');
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return line;
}

std::string TextStream::ReadAll() {
    return std::string(std::istreambuf_iterator<char>(*in_), std::istreambuf_iterator<char>());
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}
