// A host that forks while its other threads make the process's first look-up
// of the user's home folder, and nothing else:
//
//   home_fork_host <runs>
//       each run, in a process of its own that has looked nothing up, starts
//       8 threads that look the home folder up at once, and forks one child
//       after another while they look up, each a number of microseconds after
//       the one before (the run's number, up to 200); each child looks it up
//       too. A child that has not ended 5 seconds after the last fork is killed, as
//       is one held up by the address sanitizer's own allocator, which is not
//       counted. One line for each child that did not end by itself, "run <n>
//       child <m> <how it ended>"; then "runs <runs> failed <runs with such a
//       child>"
//
// The host ends with status 0 when every child ended by itself.
#include "SanitizerFork.h"

#include "db/SettingsFiles.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void Say(const std::string& line) {
    const std::string text = line + "\n";
    static_cast<void>(write(STDOUT_FILENO, text.data(), text.size()));
}

pid_t LookingUpChild() {
    const pid_t child = fork();
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        _exit(db::odbc::UserHome().empty() ? 1 : 0);
    }
    return child;
}

// How the child ended: "ok", "failed", "hung" when it was killed at the
// bound, or "in the sanitizer" when it was killed waiting on the sanitizer's
// allocator.
std::string Ended(pid_t child, std::chrono::steady_clock::time_point bound) {
    SanitizerHold hold(child);
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        const bool sanitizer = hold.Lasting();
        if (sanitizer || std::chrono::steady_clock::now() > bound) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return sanitizer ? "in the sanitizer" : "hung";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "ok" : "failed";
}

// One run, in a process that has looked nothing up: the threads start their
// look-ups at once, and the run forks a child after another while they look
// up, each a number of microseconds after the one before (the run's number,
// up to 200), waited for in a busy loop, which a sleep could not make as
// short. A child that the sanitizer's allocator held is not counted.
[[noreturn]] void Run(int run) {
    constexpr int Threads = 8;
    std::promise<void> go;
    const std::shared_future<void> started = go.get_future().share();
    std::atomic<int> looking{Threads};
    std::vector<std::thread> threads;
    for (int i = 0; i < Threads; ++i) {
        threads.emplace_back([started, &looking] {
            started.wait();
            static_cast<void>(db::odbc::UserHome());
            --looking;
        });
    }
    go.set_value();
    std::vector<pid_t> children;
    while (looking > 0) {
        children.push_back(LookingUpChild());
        const auto next = std::chrono::steady_clock::now() + std::chrono::microseconds(run % 200);
        while (std::chrono::steady_clock::now() < next) {
        }
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    bool allEnded = true;
    for (std::size_t n = 0; n < children.size(); ++n) {
        const std::string ended = Ended(children[n], bound);
        if (ended != "ok" && ended != "in the sanitizer") {
            Say("run " + std::to_string(run) + " child " + std::to_string(n + 1) + " " + ended);
            allEnded = false;
        }
    }
    _exit(allEnded ? 0 : 1);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: home_fork_host <runs>\n");
        return 2;
    }
    const int runs = std::stoi(argv[1]);
    int failed = 0;
    for (int run = 0; run < runs; ++run) {
        const pid_t process = fork();
        if (process == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            Run(run);
        }
        int status = 0;
        waitpid(process, &status, 0);
        failed += WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
    }
    Say("runs " + std::to_string(runs) + " failed " + std::to_string(failed));
    return failed == 0 ? 0 : 1;
}
