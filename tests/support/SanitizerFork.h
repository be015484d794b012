#pragma once

#include "AddressSanitizer.h"

#include <chrono>
#include <fstream>
#include <optional>
#include <string>

#include <sys/syscall.h>
#include <sys/types.h>

// Whether the child of fork waits on a lock of the address sanitizer's own
// allocator, whose locks the sanitizer of this build keeps at the end of its
// 64-bit allocator's space: it takes none of them around a fork, so a child
// forked while another thread refilled its cache of blocks waits there for
// ever, whatever the code under test does. Such a child is the build's, not a
// fault of the code: the tests that fork kill it and fork again.
inline bool HeldBySanitizersAllocator(pid_t child) {
#if HALVEK_ADDRESS_SANITIZER
    constexpr unsigned long Locks = 0x640000000000;
    std::ifstream call("/proc/" + std::to_string(child) + "/syscall");
    long number = -1;
    unsigned long address = 0;
    call >> number >> std::hex >> address;
    return call && number == SYS_futex && address >= Locks && address < Locks + 0x100000;
#else
    static_cast<void>(child);
    return false;
#endif
}

// Whether a thread of gdb's backtraces ("thread apply all bt") waits inside
// the sanitizer's runtime, one of its innermost frames being the runtime's
// own (a lock's wait inlined into a futex's or a semaphore's): the runtime
// takes none of its locks around a fork, its allocator's being only the most
// often met. A wait of the code under test reaches the kernel through the C
// library instead.
bool WaitsInSanitizersRuntime(const std::string& backtraces);

// Whether a child stays held by the sanitizer's allocator: found waiting there
// at every look for a tenth of a second. A thread of the child that holds the
// lock a moment is not taken for a lost one, and a lost lock is known within
// that tenth rather than after a wait that any child of a slow machine might
// reach.
class SanitizerHold {
public:
    explicit SanitizerHold(pid_t child) : child_(child) {}

    // Looks once; true once the child has been held for a tenth of a second.
    bool Lasting() {
        if (!HeldBySanitizersAllocator(child_)) {
            since_.reset();
            return false;
        }
        const auto now = std::chrono::steady_clock::now();
        if (!since_) {
            since_ = now;
        }
        return now - *since_ >= std::chrono::milliseconds(100);
    }

private:
    pid_t child_;
    std::optional<std::chrono::steady_clock::time_point> since_;
};
