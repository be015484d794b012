// Preloaded into a host (LD_PRELOAD), it widens the windows in which a thread
// makes something for the whole process: each registration of fork handlers,
// and each making of a function-local static, waits 20 ms inside. A fork that
// lands in such a window, which a fork does not wait for, leaves its child to
// wait for ever on what the thread it lacks was making; so a host forked a
// few milliseconds into its first calls meets every such window there is.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include <dlfcn.h>

namespace {

constexpr auto Widening = std::chrono::milliseconds(20);

// The C library's or the C++ runtime's own function of the name, looked up
// once and kept without a static of a function, whose making would come back
// here.
template <class Function> Function Next(std::atomic<Function>& kept, const char* name) {
    Function next = kept.load();
    if (next == nullptr) {
        next = reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
        kept.store(next);
    }
    return next;
}

using Register = int (*)(void (*)(), void (*)(), void (*)(), void*);
std::atomic<Register> NextRegister{nullptr};

using Acquire = int (*)(std::int64_t*);
std::atomic<Acquire> NextAcquire{nullptr};

} // namespace

extern "C" __attribute__((visibility("default"))) int __register_atfork(void (*prepare)(), void (*parent)(),
                                                                        void (*child)(), void* library) {
    std::this_thread::sleep_for(Widening);
    return Next(NextRegister, "__register_atfork")(prepare, parent, child, library);
}

// Returns 1 when the caller is to make the static, holding its guard.
extern "C" __attribute__((visibility("default"))) int __cxa_guard_acquire(std::int64_t* guard) {
    const int making = Next(NextAcquire, "__cxa_guard_acquire")(guard);
    if (making != 0) {
        std::this_thread::sleep_for(Widening);
    }
    return making;
}
