// The turns of the process's SQLite files: one turn for each file, whatever
// spelling of its path names it.
#include "db/FileTurn.h"

#include "db/ForkLock.h"

#include <filesystem>
#include <map>

namespace db {

std::shared_ptr<FileTurn> FileTurn::Of(const std::string& file) {
    // Never destroyed: a host may connect while the process exits. A child of
    // fork gives its files turns of its own, which its parent's threads do not
    // hold.
    using Turns = std::map<std::string, std::weak_ptr<FileTurn>>;
    auto& all = MadeUnderForkGate<ForkSafe<Turns>, struct FileTurnsSite>();
    std::error_code error;
    std::filesystem::path path = std::filesystem::weakly_canonical(file, error);
    const std::string key = error ? file : path.string();
    const ForkSafe<Turns>::Held held = all.Hold();
    Turns& turns = held.Value;
    std::shared_ptr<FileTurn> turn = turns[key].lock();
    if (!turn) {
        // Files no connection holds any more are forgotten as new ones come.
        std::erase_if(turns, [](const auto& entry) { return entry.second.expired(); });
        turn = std::make_shared<FileTurn>();
        turns[key] = turn;
    }
    return turn;
}

void FileTurn::Take() {
    std::unique_lock lock(mutex_);
    const std::thread::id self = std::this_thread::get_id();
    free_.wait(lock, [&] { return depth_ == 0 || holder_ == self; });
    holder_ = self;
    ++depth_;
}

void FileTurn::Give() noexcept {
    {
        const std::lock_guard lock(mutex_);
        if (--depth_ > 0) {
            return;
        }
        holder_ = {};
    }
    free_.notify_one();
}

FileTurn::Held::Held(std::shared_ptr<FileTurn> turn) : turn_(std::move(turn)) {
    if (turn_) {
        turn_->Take();
    }
}

FileTurn::Held& FileTurn::Held::operator=(Held&& other) noexcept {
    if (this != &other) {
        Release();
        turn_ = std::move(other.turn_);
    }
    return *this;
}

void FileTurn::Held::Release() noexcept {
    if (turn_) {
        turn_->Give();
        turn_.reset();
    }
}

} // namespace db
