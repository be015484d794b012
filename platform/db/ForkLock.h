#pragma once

// What a fork meets of the process's objects. A child has the one thread that
// forked: an object that another thread was making, or held the lock of, at
// the fork would be half made, or its lock taken for ever, in the child. So
// no process-wide object of the layer or of Stellion is made by a
// function-local static outside the fork gate, whose guard a fork does not
// wait for. Each is one of these:
//
// Made as the library loads (the definitions named ...MadeAtLoad), before any
// thread can be inside its making; none needs the process's settings:
// - the fork gate (ForkLock.cpp): a fork closes it and waits for the calls
//   under way; the child makes its own.
// - the process's generation (ForkLock.cpp): the child changes it, so a
//   handle connected under another is known as the parent's.
// - the free and parked handles (Odbc.cpp), HeldAroundFork: a fork holds its
//   lock; the child lets the parked handles go, its condition made anew.
// - the pool book (Odbc.cpp), HeldAroundFork: a fork holds its lock; the
//   child takes the parent's idle sessions out of its copy of the pool.
// - the kept SQLite sessions (KeptSqlite.cpp), HeldAroundFork: a fork holds
//   its lock; the child lets them go as they stand.
// - Stellion's classes (StellionClasses.cpp): never changed once made; the
//   child uses them as they are.
//
// Made under the gate at the first use (MadeUnderForkGate), so a fork waits
// until each is made:
// - the driver manager's environment and its pooling setting (Odbc.cpp), and
//   the handle that looks into its pool (KeptSqlite.cpp): the child shares
//   them with the parent.
// - each ForkSafe: the user's home folders and the settings files as read
//   (SettingsFiles.cpp), the drivers' libraries found and kept (Odbc.cpp,
//   DriverLibrary.cpp), SQLite's turn (ConnectTurns.cpp), the files' turns
//   (FileTurn.cpp), the answers of connect-time statements (Connector.cpp),
//   the state found for each connection string (Stellion's
//   FoundSession.cpp): the child makes each anew, with a lock of its own, and
//   reads it again.
//
// The process's first look-up of the user's home folder runs under the gate
// too: it makes the C library's own objects for reading the user databases.

#include <atomic>
#include <cstdint>
#include <mutex>

#include <pthread.h>

namespace db {

// Held shared by each call into the driver manager that may take a lock of
// the driver manager or of a driver's libraries (a connect: the pool's list,
// the Kerberos library's; a disconnect; a handle made or freed; on SQLite
// every call, which may take SQLite's own memory lock), and whole around a
// fork: the fork waits for the calls under way, within their bounds, and a
// child finds none of those locks taken by a thread that it lacks. A waiting
// fork goes before new calls, so a stream of calls never holds it off. A
// thread already inside passes again without waiting.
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

// The process's generation, which each child of fork changes before any of
// its code runs: a handle connected under another generation is the
// parent's. Costs no system call, where the process id does.
std::uint64_t ProcessGeneration() noexcept;

// A driver manager call made under the fork gate.
template <class Call> auto AwayFromFork(Call call) {
    const ForkGate entered;
    return call();
}

// A never-destroyed object of the process, made at the first call, whose
// member Lock guards it: the lock is held around a fork, so that the child
// gets the object whole and a lock it can take, and InChild sets the child's
// copy right, under the lock, before the child takes on. Its making registers
// fork handlers, which a fork under way holds up: a child forked meanwhile
// would find it half made and wait for ever at its first use. So each is first
// asked for as the library loads (the definitions named ...MadeAtLoad), and
// needs nothing of the process's settings to be made.
template <class Owner, void (*InChild)(Owner&) noexcept> Owner& HeldAroundFork() {
    static Owner* const held = [] {
        auto* const made = new Owner;
        RegisterForkGate();
        pthread_atfork([] { HeldAroundFork<Owner, InChild>().Lock.lock(); },
                       [] { HeldAroundFork<Owner, InChild>().Lock.unlock(); },
                       [] {
                           Owner& owner = HeldAroundFork<Owner, InChild>();
                           InChild(owner);
                           owner.Lock.unlock();
                       });
        return made;
    }();
    return *held;
}

// A never-destroyed object of the process, made at its first use under the
// fork gate: a fork waits until it is made, where a child forked while another
// thread made it would find it half made and wait for ever at its first use.
// Each Site, a type of the caller's, has an object of its own. Its making
// registers no fork handler (see HeldAroundFork).
template <class Object, class Site> Object& MadeUnderForkGate() {
    static std::atomic<Object*> made{nullptr};
    if (Object* const object = made.load(std::memory_order_acquire)) {
        return *object;
    }
    const ForkGate entered;
    static Object* const object = new Object;
    made.store(object, std::memory_order_release);
    return *object;
}

// An entry of the list of what a child of fork makes anew (see ForkSafe).
struct MadeAnewInChild {
    void (*Renew)(MadeAnewInChild&) noexcept = nullptr;
    MadeAnewInChild* Next = nullptr;
};

// Adds the entry, whose object is never destroyed, to the list that the
// child of each later fork walks.
void RenewInEachChild(MadeAnewInChild& entry);

// A process-wide object and the lock that guards it, which a child of fork
// makes anew: a thread that the child lacks may have held the lock at the
// fork, and left the object half changed. What it holds (settings read, files
// found) is read again in the child; the parent's copy stays as it stood,
// reachable and unused. Never destroyed: the list of each later child keeps it.
template <class Object> class ForkSafe : private MadeAnewInChild {
public:
    ForkSafe() : MadeAnewInChild{.Renew = &Renew} { RenewInEachChild(*this); }
    ForkSafe(const ForkSafe&) = delete;
    ForkSafe& operator=(const ForkSafe&) = delete;

    // The object, its lock held for as long as the caller keeps Lock.
    struct Held {
        std::unique_lock<std::mutex> Lock;
        Object& Value;
    };
    Held Hold() {
        Kept& kept = *kept_;
        return {std::unique_lock(kept.Lock), kept.Value};
    }

private:
    struct Kept {
        std::mutex Lock;
        Object Value;
        Kept* Parents = nullptr;
    };

    static void Renew(MadeAnewInChild& entry) noexcept {
        auto& self = static_cast<ForkSafe&>(entry);
        self.kept_ = new Kept{.Parents = self.kept_};
    }

    Kept* kept_ = new Kept;
};

} // namespace db
