#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace db {

// The turn of one SQLite database file, shared by every connection of the
// process to that file. SQLite lets one writer at a time at a file, and two
// transactions that each read before they write wait on each other until the
// driver's busy timeout ends one of them; taking turns here instead, each
// transaction waits only for the ones before it. A thread that holds the turn
// may take it again, so one thread's connections never wait on each other.
class FileTurn {
public:
    // The turn of the file; one file under any spelling of its path. Each
    // caller gets its own reference to the one turn.
    static std::shared_ptr<FileTurn> Of(const std::string& file);

    // Holds the turn from its making until it is released or destroyed; an
    // empty one holds nothing.
    class Held {
    public:
        Held() = default;
        explicit Held(std::shared_ptr<FileTurn> turn);
        ~Held() { Release(); }
        Held(Held&& other) noexcept = default;
        Held& operator=(Held&& other) noexcept;
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;

        void Release() noexcept;

    private:
        std::shared_ptr<FileTurn> turn_;
    };

private:
    void Take();
    void Give() noexcept;

    std::mutex mutex_;
    std::condition_variable free_;
    std::thread::id holder_;
    int depth_ = 0; // how often the holder took it
};

} // namespace db
