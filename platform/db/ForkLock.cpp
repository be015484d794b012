// A fork's wait: the gate that driver calls pass and a fork closes, the
// process's generation, and the list of what a child of fork makes anew.
#include "db/ForkLock.h"

#include <condition_variable>

namespace db {
namespace {

// The calls under the gate, counted, and a fork's hold, a flag: no lock is
// held across the fork, so a child has none to take over from a thread that
// it lacks. A call counts itself before it looks for a fork's hold, and a
// fork sets its hold before it looks at the count, so that either the call
// waits or the fork waits for it.
struct Gate {
    std::mutex Lock;
    std::condition_variable Changed;
    std::atomic<long> Calls{0};
    std::atomic<bool> Forking{false};
    Gate* Parents = nullptr; // the parent's gate, kept reachable in a child
};

// The process's gate: a child of fork makes its own (GateInChild).
std::atomic<Gate*> Current{nullptr};

// Changed in each child of fork, before any of its code runs.
std::atomic<std::uint64_t> Generation{0};

// What a child of fork makes anew, pushed without a lock, which a fork could
// leave taken: a thread may add an entry while another forks.
std::atomic<MadeAnewInChild*> MadeAnew{nullptr};

void Leave(Gate& gate) {
    if (gate.Calls.fetch_sub(1) == 1 && gate.Forking.load()) {
        const std::lock_guard held(gate.Lock);
        gate.Changed.notify_all();
    }
}

void Enter(Gate& gate) {
    for (;;) {
        gate.Calls.fetch_add(1);
        if (!gate.Forking.load()) {
            return;
        }
        Leave(gate);
        std::unique_lock held(gate.Lock);
        gate.Changed.wait(held, [&] { return !gate.Forking.load(); });
    }
}

// A fork's hold: new calls wait, and the fork waits for the calls under way.
// The C library runs one fork's handlers at a time.
void HoldGate() {
    Gate& gate = *Current.load();
    std::unique_lock held(gate.Lock);
    gate.Forking.store(true);
    gate.Changed.wait(held, [&] { return gate.Calls.load() == 0; });
}

void OpenGate() {
    Gate& gate = *Current.load();
    {
        const std::lock_guard held(gate.Lock);
        gate.Forking.store(false);
    }
    gate.Changed.notify_all();
}

void RenewEachInChild() noexcept {
    for (MadeAnewInChild* entry = MadeAnew.load(); entry != nullptr; entry = entry->Next) {
        entry->Renew(*entry);
    }
}

// The child's one thread makes its own gate rather than open the parent's,
// whose lock another thread may have held at the fork.
void GateInChild() {
    Current.store(new Gate{.Parents = Current.load()});
    Generation.fetch_add(1);
    RenewEachInChild();
}

// Never destroyed: calls may end while the process exits.
Gate& TheGate() {
    static const bool registered = [] {
        Current.store(new Gate);
        pthread_atfork(HoldGate, OpenGate, GateInChild);
        return true;
    }();
    static_cast<void>(registered);
    return *Current.load(std::memory_order_acquire);
}

// Made as the library loads: its making registers fork handlers (see the list
// in ForkLock.h).
[[maybe_unused]] const Gate& GateMadeAtLoad = TheGate();

// How deep the thread is inside the gate: a call under the gate may make
// another (a SQLite statement frees its handle), and a thread that counted
// itself again behind a waiting fork would wait on itself.
thread_local int Inside = 0;

} // namespace

ForkGate::ForkGate() {
    if (Inside++ == 0) {
        Enter(TheGate());
    }
}

ForkGate::~ForkGate() {
    if (--Inside == 0) {
        Leave(TheGate());
    }
}

void RegisterForkGate() {
    TheGate();
}

std::uint64_t ProcessGeneration() noexcept {
    return Generation.load(std::memory_order_relaxed);
}

void RenewInEachChild(MadeAnewInChild& entry) {
    RegisterForkGate();
    entry.Next = MadeAnew.load();
    while (!MadeAnew.compare_exchange_weak(entry.Next, &entry)) {
    }
}

} // namespace db
