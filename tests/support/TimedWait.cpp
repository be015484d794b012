#include "TimedWait.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

#include <sys/resource.h>
#include <time.h>

namespace {

using Clock = std::chrono::steady_clock;

// What the process's own steps around a wait take on a quiet machine in the
// sanitized build (a driver's libraries loaded, a plan read): well below a
// second, so a bound of one second missed two-fold still fails.
constexpr double OwnSteps = 0.5;

// How long the calling thread has waited for a core since it began, in
// seconds (the kernel's run-queue wait); 0 where the kernel does not tell.
double ReadyButWaiting() {
    std::ifstream file("/proc/thread-self/schedstat");
    unsigned long long running = 0;
    unsigned long long waiting = 0;
    return file >> running >> waiting ? static_cast<double>(waiting) / 1e9 : 0;
}

// The processor time of this thread, in seconds.
double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The processor time of the children that ended and were waited for, in
// seconds: a command run through the shell counts once it is done.
double EndedChildrenCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Sleeps in steps of a few milliseconds until told to stop, and sums how much
// later than asked it woke. Every tenth step it also works a millisecond of
// processor time and measures how long that took: a machine whose cores are
// all busy wakes a sleeper soon but gives a process that computes only its
// share, and the ratio of the time such work waited for a core to the time it
// ran tells how much longer the computing of a program beside it takes.
class LateWakes {
public:
    LateWakes()
        : thread_([this] {
              constexpr auto Step = std::chrono::milliseconds(5);
              for (int step = 1; !stop_; ++step) {
                  const Clock::time_point asked = Clock::now() + Step;
                  std::this_thread::sleep_until(asked);
                  late_ += std::chrono::duration<double>(Clock::now() - asked).count();
                  if (step % 10 == 0) {
                      Work();
                  }
              }
          }) {}
    LateWakes(const LateWakes&) = delete;
    LateWakes& operator=(const LateWakes&) = delete;

    // The seconds of late wakes, and the ratio of waiting to running.
    std::pair<double, double> Stop() {
        stop_ = true;
        thread_.join();
        const double waitedPerRun = worked_ > 0 ? std::max(0.0, workedFor_ - worked_) / worked_ : 0;
        return {late_, waitedPerRun};
    }

private:
    void Work() {
        const double cpuStart = ThreadCpuSeconds();
        const Clock::time_point started = Clock::now();
        while (ThreadCpuSeconds() - cpuStart < 0.001) {
        }
        worked_ += ThreadCpuSeconds() - cpuStart;
        workedFor_ += std::chrono::duration<double>(Clock::now() - started).count();
    }

    std::atomic<bool> stop_{false};
    double late_ = 0;
    double worked_ = 0;
    double workedFor_ = 0;
    std::thread thread_;
};

std::string Seconds(double seconds) {
    std::ostringstream text;
    text.precision(2);
    text << std::fixed << seconds << " s";
    return text.str();
}

} // namespace

// The load's delay: the larger of the late wakes and the calling thread's
// wait for a core, and on top the wait for a core that the processor time of
// the children the call ran (a program of the test's, say) met at the ratio
// measured beside it.
TimedWait TimeWait(const std::function<void()>& call) {
    LateWakes late;
    const double readyBefore = ReadyButWaiting();
    const double childrenBefore = EndedChildrenCpuSeconds();
    const Clock::time_point started = Clock::now();
    call();
    TimedWait wait;
    wait.Seconds = std::chrono::duration<double>(Clock::now() - started).count();
    const double ready = ReadyButWaiting() - readyBefore;
    const auto [lateWakes, waitedPerRun] = late.Stop();
    wait.LoadSeconds =
        std::max(lateWakes, ready) + waitedPerRun * (EndedChildrenCpuSeconds() - childrenBefore);
    return wait;
}

std::string MissedPromise(const TimedWait& wait, double promisedSeconds) {
    const double allowed = promisedSeconds + wait.LoadSeconds + OwnSteps;
    if (wait.Seconds <= allowed) {
        return "";
    }
    return "waited " + Seconds(wait.Seconds) + ", beyond the " + Seconds(promisedSeconds) +
           " promised, the " + Seconds(wait.LoadSeconds) + " that the machine's load added and " +
           Seconds(OwnSteps) + " for the process's own steps";
}

std::string NotTheSecondsWaited(int told, long bound, const TimedWait& wait, double outsideSeconds) {
    const std::string measured = "told " + std::to_string(told) + " s where " + Seconds(wait.Seconds) +
                                 " were measured (the load added " + Seconds(wait.LoadSeconds) + ")";
    if (told < 0) {
        return "no timeout told where " + Seconds(wait.Seconds) + " were measured";
    }
    if (told < bound) {
        return measured + ": below the bound of " + std::to_string(bound) + " s";
    }
    if (told > std::ceil(wait.Seconds)) {
        return measured + ": more than was waited";
    }
    if (told < std::floor(wait.Seconds - wait.LoadSeconds - outsideSeconds)) {
        return measured + ": fewer than were waited";
    }
    return "";
}
