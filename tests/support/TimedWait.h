#pragma once

#include <functional>
#include <string>

// A call's wait timed for the check of a bound: the seconds measured around
// the call, and the delay that the machine's load added in that same time.
// The delay is measured beside the call, by a thread that sleeps in short
// steps and sums how late it wakes, and by the time the calling thread spent
// ready but waiting for a core; the processor time of a program that the call
// ran is counted at the ratio of waiting to running that the same thread's
// short bursts of work met. A quiet machine adds next to nothing, so a bound
// missed two-fold fails there, and a busy one widens the check only by what
// it added.
struct TimedWait {
    double Seconds = 0;
    double LoadSeconds = 0;
};

// Runs the call and times its wait.
TimedWait TimeWait(const std::function<void()>& call);

// Why the wait missed its promise (the seconds promised, the delay of the load
// and a little for the process's own steps), or empty where it kept it.
std::string MissedPromise(const TimedWait& wait, double promisedSeconds);

// Why the seconds a message told are not the seconds waited, or empty where
// they are: the bound at the least, no more than the seconds measured rounded
// up, and no fewer than them rounded down, less the load's delay and the
// seconds of the call's own steps outside the wait (a program's start, say).
std::string NotTheSecondsWaited(int told, long bound, const TimedWait& wait, double outsideSeconds = 0);
