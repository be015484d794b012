// A fork's wait: the gate that driver calls pass and a fork takes whole, and
// the list of what a child of fork makes anew.
#include "db/ForkLock.h"

#include <atomic>

namespace db {
namespace {

// A gate that a waiting writer goes first through.
void MakeForkGate(pthread_rwlock_t& gate) {
    pthread_rwlockattr_t writerFirst;
    pthread_rwlockattr_init(&writerFirst);
    pthread_rwlockattr_setkind_np(&writerFirst, PTHREAD_RWLOCK_PREFER_WRITER_NONRECURSIVE_NP);
    pthread_rwlock_init(&gate, &writerFirst);
    pthread_rwlockattr_destroy(&writerFirst);
}

// What a child of fork makes anew, pushed without a lock, which a fork could
// leave taken: a thread may add an entry while another forks.
std::atomic<MadeAnewInChild*> MadeAnew{nullptr};

void RenewEachInChild() noexcept {
    for (MadeAnewInChild* entry = MadeAnew.load(); entry != nullptr; entry = entry->Next) {
        entry->Renew(*entry);
    }
}

// Never destroyed: calls may end while the process exits. A child makes its
// copy anew rather than unlocking it: the lock knows its writer by a thread
// id, which the child's one thread does not have.
pthread_rwlock_t& TheForkGate() {
    static pthread_rwlock_t* const gate = [] {
        auto* const made = new pthread_rwlock_t;
        MakeForkGate(*made);
        pthread_atfork([] { pthread_rwlock_wrlock(&TheForkGate()); },
                       [] { pthread_rwlock_unlock(&TheForkGate()); },
                       [] {
                           MakeForkGate(TheForkGate());
                           RenewEachInChild();
                       });
        return made;
    }();
    return *gate;
}

// Made as the library loads: its making registers fork handlers (see
// HeldAroundFork).
[[maybe_unused]] const pthread_rwlock_t& GateMadeAtLoad = TheForkGate();

// How deep the thread is inside the gate: a call under the gate may make
// another (a SQLite statement frees its handle), and a thread that asked for
// its shared hold again behind a waiting fork would wait on itself.
thread_local int Inside = 0;

} // namespace

ForkGate::ForkGate() {
    if (Inside++ == 0) {
        pthread_rwlock_rdlock(&TheForkGate());
    }
}

ForkGate::~ForkGate() {
    if (--Inside == 0) {
        pthread_rwlock_unlock(&TheForkGate());
    }
}

void RegisterForkGate() {
    TheForkGate();
}

void RenewInEachChild(MadeAnewInChild& entry) {
    RegisterForkGate();
    entry.Next = MadeAnew.load();
    while (!MadeAnew.compare_exchange_weak(entry.Next, &entry)) {
    }
}

} // namespace db
