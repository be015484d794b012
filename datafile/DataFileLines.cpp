/*
 * Builds the data file's text line by line: Line appends a text and CR LF, while BlockLine and
 * KeyLine first check the project text with ReadsBack. A text that fails the check raises 380
 * before anything is appended, so the collected lines stay unchanged.
 */
#include "DataFileLines.h"

#include "DataFile.h"
#include "VbError.h"

#include <algorithm>

namespace {

// What a text must not hold to read back: a line break or the key separator.
constexpr std::string_view Unreadable = "\r\n\x02";
// This ties the third character to the key separator, so changing KeySeparator without Unreadable
// fails to compile.
static_assert(Unreadable.substr(2) == DataFile::KeySeparator);

bool ReadsBack(std::string_view text) {
    return std::none_of(text.begin(), text.end(), [](char c) {
        return c == Unreadable[0] || c == Unreadable[1] || c == Unreadable[2];
    });
}

[[noreturn]] void RaiseUnreadable(const std::string& what) {
    throw VbError(DataFileErrors::InvalidPropertyValue,
                  "Unable to save file. " + what +
                      " holds a line break or the character with code 2, which a data file cannot hold.");
}

} // namespace

void DataFileLines::Line(std::string_view text) {
    text_ += text;
    text_ += DataFile::LineEnd;
}

void DataFileLines::BlockLine(std::string_view opening, const std::string& name) {
    if (!ReadsBack(name)) {
        RaiseUnreadable("The name after \"" + std::string(opening) + "\"");
    }
    // Only the name is checked; the opening is fixed text.
    text_ += opening;
    Line(name);
}

void DataFileLines::KeyLine(std::string_view key, std::string_view value) {
    if (!ReadsBack(value)) {
        RaiseUnreadable("The value of " + std::string(key));
    }
    text_ += key;
    text_ += DataFile::KeySeparator;
    Line(value);
}
