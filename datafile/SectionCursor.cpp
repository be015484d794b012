/*
 * Reads the class section lazily through StreamLines: empty lines are skipped but still counted in
 * number_, so Number stays the file's line number while Index counts only the lines returned.
 */
#include "SectionCursor.h"

#include "DataFile.h"
#include "VbError.h"

SectionCursor::SectionCursor(std::istream& in, std::size_t firstNumber, std::size_t count)
    : lines_(in), number_(firstNumber - 1), count_(count) {
    Advance();
}

void SectionCursor::Advance() {
    // Past count_ no line is read, so the last line stays current and only index_ grows.
    if (index_ >= count_) {
        ++index_;
        return;
    }
    ++index_;
    do {
        const auto line = lines_.Next();
        if (!line) {
            throw VbError(DataFileErrors::InputPastEndOfFile,
                          "Input past end of file: the file ends before its \"End Classes\" line.");
        }
        current_ = *line;
        ++number_;
    } while (current_.empty());
}
