#pragma once

#include <pthread.h>

namespace db {

// Registers the fork handlers of a never-destroyed object, which Of gives and
// whose member Lock guards it: the lock is held around a fork, so that the
// child gets the object whole and a lock it can take, and InChild sets the
// child's copy right, under the lock, before the child takes on.
template <class Owner, Owner& (*Of)(), void (*InChild)(Owner&) noexcept> void LockAroundFork() {
    pthread_atfork([] { Of().Lock.lock(); }, [] { Of().Lock.unlock(); },
                   [] {
                       InChild(Of());
                       Of().Lock.unlock();
                   });
}

} // namespace db
