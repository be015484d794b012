#include "StreamLines.h"

#include "TextStream.h"

#include <algorithm>

namespace {

constexpr std::size_t Piece = std::size_t{1} << 16;

} // namespace

std::optional<std::string_view> StreamLines::Next() {
    for (;;) {
        const bool whole = buffer_.find('\n', start_) != std::string::npos;
        if (whole || (ended_ && start_ < buffer_.size())) {
            const DataFileLine line = DataFileLineAt(buffer_, start_);
            lineOffset_ = dropped_ + start_;
            start_ = std::min(line.Next, buffer_.size());
            return line.Text;
        }
        if (ended_) {
            return std::nullopt;
        }
        Fill();
    }
}

void StreamLines::Fill() {
    buffer_.erase(0, start_);
    dropped_ += start_;
    start_ = 0;
    const std::size_t size = buffer_.size();
    buffer_.resize(size + Piece);
    const std::streamsize read =
        in_->rdbuf()->sgetn(buffer_.data() + size, static_cast<std::streamsize>(Piece));
    buffer_.resize(size + static_cast<std::size_t>(std::max<std::streamsize>(read, 0)));
    ended_ = read <= 0;
}
