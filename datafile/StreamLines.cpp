/*
 * Splits a stream into lines over one buffer. Next searches for a line feed from searched_, Take
 * cuts the line and moves start_ past it, and Fill shifts the unread text to the front before
 * reading another piece. Each returned view therefore points into the buffer and is spoiled by the
 * next call.
 */
#include "StreamLines.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t Piece = std::size_t{1} << 16;

} // namespace

std::optional<std::string_view> StreamLines::Next() {
    for (;;) {
        const char* text = buffer_.data();
        const void* feed = std::memchr(text + searched_, '\n', size_ - searched_);
        if (feed != nullptr) {
            return Take(static_cast<std::size_t>(static_cast<const char*>(feed) - text));
        }
        // A last line without its line end counts as well.
        if (ended_) {
            return start_ < size_ ? std::optional(Take(size_)) : std::nullopt;
        }
        // The bytes so far hold no line feed, so after Fill the search resumes at the new text
        // only.
        searched_ = size_;
        Fill();
    }
}

std::string_view StreamLines::Take(std::size_t end) {
    std::string_view line(buffer_.data() + start_, end - start_);
    if (line.ends_with('\r')) {
        line.remove_suffix(1);
    }
    lineOffset_ = dropped_ + start_;
    // The min keeps start_ at size_ when the last line had no line feed, where end equals size_.
    start_ = std::min(end + 1, size_);
    searched_ = start_;
    return line;
}

void StreamLines::Fill() {
    std::memmove(buffer_.data(), buffer_.data() + start_, size_ - start_);
    size_ -= start_;
    searched_ -= start_;
    dropped_ += start_;
    start_ = 0;
    if (buffer_.size() - size_ < Piece) {
        buffer_.resize(size_ + Piece);
    }
    const std::streamsize read =
        in_->rdbuf()->sgetn(buffer_.data() + size_, static_cast<std::streamsize>(buffer_.size() - size_));
    size_ += static_cast<std::size_t>(std::max<std::streamsize>(read, 0));
    // A read of zero or less marks the end; from then on Next gives the rest as a last line, or
    // none.
    ended_ = read <= 0;
}
