#include "SectionCursor.h"

#include "TextStream.h"

SectionCursor::SectionCursor(std::string_view text, std::size_t start, std::size_t firstNumber,
                             std::size_t count)
    : text_(text), next_(start), number_(firstNumber - 1), count_(count) {
    Advance();
}

void SectionCursor::Advance() {
    if (index_ >= count_) {
        ++index_;
        return;
    }
    ++index_;
    do {
        const DataFileLine line = DataFileLineAt(text_, next_);
        current_ = line.Text;
        next_ = line.Next;
        ++number_;
    } while (current_.empty());
}
