#pragma once

#include <pthread.h>

namespace db {

// Held shared by each call into the driver manager that may take a lock of
// the driver manager or of a driver's libraries (a connect: the pool's list,
// the Kerberos library's; a disconnect; a handle made or freed), and whole
// around a fork: the fork waits for the calls under way, within their bounds,
// and a child finds none of those locks taken by a thread that it lacks. A
// waiting fork goes before new calls, so a stream of calls never holds it off.
class ForkGate {
public:
    ForkGate();
    ~ForkGate();
    ForkGate(const ForkGate&) = delete;
    ForkGate& operator=(const ForkGate&) = delete;
};

// Registers the gate's fork handlers, once; before those of any lock, so that
// a fork takes the lock first and the gate after it: a thread may make a call
// under the gate while it holds such a lock (a parked handle freed).
void RegisterForkGate();

// A driver manager call made under the fork gate.
template <class Call> auto AwayFromFork(Call call) {
    const ForkGate entered;
    return call();
}

// Registers the fork handlers of a never-destroyed object, which Of gives and
// whose member Lock guards it: the lock is held around a fork, so that the
// child gets the object whole and a lock it can take, and InChild sets the
// child's copy right, under the lock, before the child takes on.
template <class Owner, Owner& (*Of)(), void (*InChild)(Owner&) noexcept> void LockAroundFork() {
    RegisterForkGate();
    pthread_atfork([] { Of().Lock.lock(); }, [] { Of().Lock.unlock(); },
                   [] {
                       InChild(Of());
                       Of().Lock.unlock();
                   });
}

} // namespace db
