#pragma once

#include <condition_variable>
#include <mutex>

// Where a test's busy threads wait while a forked child runs: the child then
// has the processor and the database to itself, and the threads' calls only
// meet the forks they are meant to meet. Closed, a thread that comes to it
// waits; stopped, it tells every thread that comes to it to end.
class PauseGate {
public:
    explicit PauseGate(bool open) : open_(open) {}

    void Open() { Set(open_, true); }
    void Close() { Set(open_, false); }
    void Stop() { Set(stopped_, true); }

    // Waits while the gate is closed; false once it is stopped.
    bool Pass() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return open_ || stopped_; });
        return !stopped_;
    }

private:
    void Set(bool& flag, bool value) {
        {
            const std::lock_guard lock(mutex_);
            flag = value;
        }
        changed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_;
    bool stopped_ = false;
};
