#include "TimedWait.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>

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

// Sleeps in steps of a few milliseconds until told to stop, and sums how much
// later than asked it woke.
class LateWakes {
public:
    LateWakes()
        : thread_([this] {
              constexpr auto Step = std::chrono::milliseconds(5);
              while (!stop_) {
                  const Clock::time_point asked = Clock::now() + Step;
                  std::this_thread::sleep_until(asked);
                  late_ += std::chrono::duration<double>(Clock::now() - asked).count();
              }
          }) {}
    LateWakes(const LateWakes&) = delete;
    LateWakes& operator=(const LateWakes&) = delete;

    double Stop() {
        stop_ = true;
        thread_.join();
        return late_;
    }

private:
    std::atomic<bool> stop_{false};
    double late_ = 0;
    std::thread thread_;
};

std::string Seconds(double seconds) {
    std::ostringstream text;
    text.precision(2);
    text << std::fixed << seconds << " s";
    return text.str();
}

} // namespace

TimedWait TimeWait(const std::function<void()>& call) {
    LateWakes late;
    const double readyBefore = ReadyButWaiting();
    const Clock::time_point started = Clock::now();
    call();
    TimedWait wait;
    wait.Seconds = std::chrono::duration<double>(Clock::now() - started).count();
    const double ready = ReadyButWaiting() - readyBefore;
    wait.LoadSeconds = std::max(late.Stop(), ready);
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
