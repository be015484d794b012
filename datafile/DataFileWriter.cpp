#include "DataFileWriter.h"

#include "DataFile.h"
#include "VbError.h"

namespace {

bool ReadsBack(const std::string& text) {
    return text.find_first_of(std::string("\r\n") + std::string(DataFile::KeySeparator)) == std::string::npos;
}

void Check(const std::string& text, const std::string& what) {
    if (!ReadsBack(text)) {
        throw VbError(DataFileErrors::InvalidPropertyValue,
                      "Unable to save file. " + what +
                          " holds a line break or the character with code 2, which a data file cannot hold.");
    }
}

} // namespace

void DataFileWriter::Line(std::string_view text) {
    text_ += text;
    text_ += DataFile::LineEnd;
}

void DataFileWriter::BlockLine(std::string_view opening, const std::string& name) {
    Check(name, "The name after \"" + std::string(opening) + "\"");
    text_ += opening;
    Line(name);
}

void DataFileWriter::KeyLine(std::string_view key, const std::string& value) {
    Check(value, "The value of " + std::string(key));
    text_ += key;
    text_ += DataFile::KeySeparator;
    Line(value);
}
