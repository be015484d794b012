// A host program that loads Stellion as a plug-in (StellionPlugin.cpp, loaded
// with dlopen) and forks while its other threads call, as an ordinary host
// does:
//
//   fork_storm_host <plug-in> storm <PostgreSQL string> <SQLite file> one|new <PostgreSQL threads> <forks>
//       8 threads make SQLite Retrieves of the file, through one connection
//       string or a new one for each call (its busy timeout), beside that
//       many threads of PostgreSQL Retrieves; once each has made its first
//       call, the main thread forks that many times, one child at a time, and each child makes one
//       PostgreSQL and one SQLite Retrieve. The threads call for 10 ms before
//       each fork and hold while the child runs. A child that has not ended 20
//       seconds after its fork is killed, and the forks stop; one held up by
//       the address sanitizer's own allocator is killed and forked again, a
//       quarter of the forks at most. One line a child: "child <n> ok",
//       "child <n> failed <what>" or "child <n> hung" (and "sanitizer held
//       child <n>: forked again"); then "calls <the threads' Retrieves>
//       failed <how many failed>"
//   fork_storm_host <plug-in> first <PostgreSQL string> <SQLite file> <runs>
//       that many runs, each in a process of its own that has made no call
//       yet: 4 threads of SQLite and 4 of PostgreSQL Retrieves start, and the
//       run forks while they make the process's first calls, a millisecond
//       later each run (the first at once); the child makes one PostgreSQL
//       and one SQLite Retrieve. One line a run: "run <n> <how its child
//       ended>" (as in storm, killed 20 seconds after its fork)
//   fork_storm_host <plug-in> first-of <PostgreSQL string> <SQLite file> <runs> postgres|sqlite <from> <to>
//       as first, but one thread makes one Retrieve of the one database, the
//       process's first call, and the run forks <from> milliseconds later, a
//       millisecond more each run up to <to>, then from <from> again
//   fork_storm_host <plug-in> outlive <PostgreSQL string> <rounds> <milliseconds>
//       a thread makes a PostgreSQL Retrieve of a twentieth of a second every
//       20 ms; in each round the main thread forks while that thread's session
//       sits in the pool, and the child makes one Retrieve once that many
//       milliseconds have passed (past the driver's CPTimeout), and ends. One
//       line a child: "child <n> ok" or "child <n> failed <what>"; then
//       "parent <right answers>/<calls> <their backend pids, comma-separated>
//       [first wrong: <answer>]"
//   fork_storm_host <plug-in> shortened <PostgreSQL string> <driver list>
//       a PostgreSQL Retrieve, whose session goes to the pool; then the
//       driver list's CPTimeout lines are cut to 1 second, and 2.5 seconds
//       later the host forks a child that makes one Retrieve; the host makes
//       one more once the child has ended. Lines: "child <backend pid>" (or
//       its error) and "parent <the two Retrieves' backend pids,
//       comma-separated>"
//
// The host ends with status 0 when every process ended so. A child dies with
// the host, so that none is left behind.
#include "PauseGate.h"
#include "SanitizerFork.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <dlfcn.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using RetrieveRow = bool (*)(const char*, const char*, char*, int);

RetrieveRow Retrieve = nullptr;

// One write for the line, so that the processes' lines never mix.
void Say(const std::string& line) {
    const std::string text = line + "\n";
    static_cast<void>(write(STDOUT_FILENO, text.data(), text.size()));
}

// The Retrieve's first row, or its error after "error: ", on one line.
std::string Row(const std::string& connection, const char* query) {
    char row[512] = {};
    std::string text =
        Retrieve(connection.c_str(), query, row, sizeof row) ? row : "error: " + std::string(row);
    std::ranges::replace_if(
        text, [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return text;
}

std::string SqliteString(const std::string& file, long timeout) {
    return "PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=" + file + ";Timeout=" + std::to_string(timeout) +
           ";";
}

// Runs work in a child that dies with its parent; status 0 when work says so.
pid_t Fork(const std::function<bool()>& work) {
    const pid_t child = fork();
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        _exit(work() ? 0 : 1);
    }
    return child;
}

// How the child ended, waiting for it until the bound: "ok", "failed ...",
// "hung" when it was killed at the bound, or "in the sanitizer" when it was
// killed waiting on the sanitizer's allocator. A child that itself waits on
// children of its own is not asked about the allocator: its threads may be
// inside it at any time.
std::string Ended(pid_t child, std::chrono::milliseconds bound, bool askSanitizer = true) {
    const auto started = std::chrono::steady_clock::now();
    SanitizerHold hold(child);
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        const bool sanitizer = askSanitizer && hold.Lasting();
        if (sanitizer || std::chrono::steady_clock::now() - started > bound) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return sanitizer ? "in the sanitizer" : "hung";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status) == 0 ? "ok" : "failed with status " + std::to_string(WEXITSTATUS(status));
    }
    return "failed by signal " + std::to_string(WTERMSIG(status));
}

constexpr const char* SqliteQuery = "SELECT 7 AS seven";
constexpr const char* PostgresQuery = "SELECT 7 AS seven";

// Threads calling until stopped, counting their calls and failures. Paused,
// each holds after the call under way until resumed: a child then runs its
// calls without the callers' beside it, which would only keep the processor
// busy and the SQLite file locked while the host waits for it.
class Callers {
public:
    template <class Call> void Start(int count, Call call) {
        for (int i = 0; i < count; ++i) {
            threads_.emplace_back([this, call, i] {
                for (long n = 0; gate_.Pass(); ++n) {
                    ++calls_;
                    if (call(i, n) != "seven=7") {
                        ++failed_;
                    }
                    if (n == 0) {
                        ++started_;
                    }
                }
            });
        }
    }
    // Until every thread has made its first call: the process's first calls
    // made, it forks as a running host does.
    void WaitUntilStarted() const {
        while (started_ < static_cast<long>(threads_.size())) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    void Pause() { gate_.Close(); }
    void Resume() { gate_.Open(); }
    std::string StopAndCount() {
        gate_.Stop();
        for (std::thread& thread : threads_) {
            thread.join();
        }
        return "calls " + std::to_string(calls_) + " failed " + std::to_string(failed_);
    }

private:
    std::vector<std::thread> threads_;
    PauseGate gate_{true};
    std::atomic<long> calls_{0};
    std::atomic<long> failed_{0};
    std::atomic<long> started_{0};
};

int Storm(const std::string& postgres, const std::string& file, const std::string& strings,
          int postgresThreads, int forks) {
    Callers callers;
    callers.Start(8, [&](int thread, long n) {
        return Row(SqliteString(file, strings == "one" ? 5000 : 5000 + thread * 1000000 + n), SqliteQuery);
    });
    callers.Start(postgresThreads, [&](int, long) { return Row(postgres, PostgresQuery); });
    callers.WaitUntilStarted();
    bool allEnded = true;
    int forkedAgain = 0;
    for (int n = 1; n <= forks; ++n) {
        callers.Resume();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const pid_t child = Fork([&] {
            return Row(postgres, PostgresQuery) == "seven=7" &&
                   Row(SqliteString(file, 5000), SqliteQuery) == "seven=7";
        });
        callers.Pause();
        const std::string ended = Ended(child, std::chrono::seconds(20));
        if (ended == "in the sanitizer" && ++forkedAgain <= forks / 4) {
            Say("sanitizer held child " + std::to_string(n--) + ": forked again");
            continue;
        }
        allEnded = allEnded && ended == "ok";
        Say("child " + std::to_string(n) + " " + ended);
        if (ended == "hung" || ended == "in the sanitizer") {
            break;
        }
    }
    Say(callers.StopAndCount());
    return allEnded ? 0 : 1;
}

// A child's one PostgreSQL and one SQLite Retrieve.
bool ChildCalls(const std::string& postgres, const std::string& file) {
    return Row(postgres, PostgresQuery) == "seven=7" &&
           Row(SqliteString(file, 5000), SqliteQuery) == "seven=7";
}

// How the child of a run of First ended: one held up by the sanitizer's own
// allocator is forked again, three times at most. Said on the run's line.
bool ChildOfRunEnded(pid_t child, const std::string& postgres, const std::string& file, int run) {
    std::string ended = Ended(child, std::chrono::seconds(20));
    for (int tries = 0; tries < 3 && ended == "in the sanitizer"; ++tries) {
        child = Fork([&] { return ChildCalls(postgres, file); });
        ended = Ended(child, std::chrono::seconds(20));
    }
    Say("run " + std::to_string(run) + " " + ended);
    return ended == "ok";
}

// One run of First, in a process that has made no call yet. The callers stop
// once the child is forked, so that its SQLite call does not queue behind
// theirs.
bool FirstCallsRun(const std::string& postgres, const std::string& file, int run) {
    Callers callers;
    callers.Start(4, [&](int, long) { return Row(SqliteString(file, 5000), SqliteQuery); });
    callers.Start(4, [&](int, long) { return Row(postgres, PostgresQuery); });
    std::this_thread::sleep_for(std::chrono::milliseconds(run));
    const pid_t child = Fork([&] { return ChildCalls(postgres, file); });
    callers.StopAndCount();
    return ChildOfRunEnded(child, postgres, file, run);
}

// One run of FirstOf: the process's first call, to the one database, on a
// thread of its own, and the fork that many milliseconds into it.
bool FirstOfRun(const std::string& postgres, const std::string& file, bool sqlite, int milliseconds,
                int run) {
    std::thread first(
        [&] { Row(sqlite ? SqliteString(file, 5000) : postgres, sqlite ? SqliteQuery : PostgresQuery); });
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    const pid_t child = Fork([&] { return ChildCalls(postgres, file); });
    first.join();
    return ChildOfRunEnded(child, postgres, file, run);
}

// That many runs, each in a process of its own forked from the host before
// its first call.
int First(int runs, const std::function<bool(int)>& firstCallsRun) {
    bool allEnded = true;
    for (int run = 0; run < runs; ++run) {
        const std::string ended =
            Ended(Fork([&] { return firstCallsRun(run); }), std::chrono::seconds(60), false);
        allEnded = allEnded && ended == "ok";
        if (ended != "ok" && ended != "failed with status 1") {
            Say("run " + std::to_string(run) + " itself " + ended);
        }
    }
    return allEnded ? 0 : 1;
}

constexpr const char* OutliveQuery = "SELECT pg_backend_pid() AS pid, 7 AS seven FROM pg_sleep(0.05)";

// The backend pid of a right answer; empty for any other.
std::string BackendOf(const std::string& row) {
    constexpr std::string_view Rest = "|seven=7";
    if (!row.starts_with("pid=") || !row.ends_with(Rest) || row.size() == 4 + Rest.size()) {
        return {};
    }
    return row.substr(4, row.size() - 4 - Rest.size());
}

// The parent's caller, which stops between two calls when a fork is asked for
// until it is done: the fork then finds its session in the pool.
struct Pause {
    std::mutex Lock;
    std::condition_variable Changed;
    bool Asked = false;
    bool Paused = false;
};

int Outlive(const std::string& postgres, int rounds, int milliseconds) {
    Pause pause;
    std::atomic<bool> stop{false};
    std::set<std::string> backends;
    int calls = 0;
    int right = 0;
    std::string wrong;
    std::thread caller([&] {
        while (!stop) {
            const std::string row = Row(postgres, OutliveQuery);
            ++calls;
            if (const std::string backend = BackendOf(row); !backend.empty()) {
                ++right;
                backends.insert(backend);
            } else if (wrong.empty()) {
                wrong = row;
            }
            std::unique_lock held(pause.Lock);
            if (pause.Asked) {
                pause.Paused = true;
                pause.Changed.notify_all();
                pause.Changed.wait(held, [&] { return !pause.Asked; });
                pause.Paused = false;
            }
            held.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    bool allEnded = true;
    for (int n = 1; n <= rounds; ++n) {
        std::unique_lock held(pause.Lock);
        pause.Asked = true;
        pause.Changed.wait(held, [&] { return pause.Paused; });
        const pid_t child = Fork([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
            const std::string row = Row(postgres, OutliveQuery);
            return !BackendOf(row).empty();
        });
        pause.Asked = false;
        pause.Changed.notify_all();
        held.unlock();
        const std::string ended =
            Ended(child, std::chrono::seconds(20) + std::chrono::milliseconds(milliseconds));
        allEnded = allEnded && ended == "ok";
        Say("child " + std::to_string(n) + " " + ended);
    }
    // The parent calls on past the last child's call.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    stop = true;
    caller.join();
    std::string line = "parent " + std::to_string(right) + "/" + std::to_string(calls) + " ";
    for (const std::string& backend : backends) {
        line += (backend == *backends.begin() ? "" : ",") + backend;
    }
    Say(line + (wrong.empty() ? "" : " first wrong: " + wrong));
    return allEnded && right == calls ? 0 : 1;
}

// The driver list with each CPTimeout cut to a second.
bool ShortenIdleTime(const std::string& driverList) {
    std::ifstream in(driverList);
    std::string text;
    for (std::string line; std::getline(in, line);) {
        text += (line.starts_with("CPTimeout=") ? "CPTimeout=1" : line) + "\n";
    }
    in.close();
    return static_cast<bool>(std::ofstream(driverList) << text);
}

int Shortened(const std::string& postgres, const std::string& driverList) {
    const std::string first = BackendOf(Row(postgres, OutliveQuery));
    if (first.empty() || !ShortenIdleTime(driverList)) {
        Say("parent could not begin");
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    const pid_t child = Fork([&] {
        const std::string row = Row(postgres, OutliveQuery);
        const std::string backend = BackendOf(row);
        Say("child " + (backend.empty() ? row : backend));
        return !backend.empty();
    });
    const std::string ended = Ended(child, std::chrono::seconds(20));
    Say("parent " + first + "," + BackendOf(Row(postgres, OutliveQuery)));
    return ended == "ok" ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    void* const plugin = arguments.empty() ? nullptr : dlopen(arguments[0].c_str(), RTLD_NOW | RTLD_LOCAL);
    if (plugin == nullptr) {
        std::fprintf(stderr, "usage: fork_storm_host <plug-in> storm|first|first-of|outlive|shortened ...\n");
        return 2;
    }
    Retrieve = reinterpret_cast<RetrieveRow>(dlsym(plugin, "RetrieveRow"));
    if (arguments.size() == 7 && arguments[1] == "storm") {
        return Storm(arguments[2], arguments[3], arguments[4], std::stoi(arguments[5]),
                     std::stoi(arguments[6]));
    }
    if (arguments.size() == 5 && arguments[1] == "first") {
        return First(std::stoi(arguments[4]),
                     [&](int run) { return FirstCallsRun(arguments[2], arguments[3], run); });
    }
    if (arguments.size() == 8 && arguments[1] == "first-of") {
        const bool sqlite = arguments[5] == "sqlite";
        const int from = std::stoi(arguments[6]);
        const int span = std::stoi(arguments[7]) - from + 1;
        return First(std::stoi(arguments[4]), [&](int run) {
            return FirstOfRun(arguments[2], arguments[3], sqlite, from + run % span, run);
        });
    }
    if (arguments.size() == 5 && arguments[1] == "outlive") {
        return Outlive(arguments[2], std::stoi(arguments[3]), std::stoi(arguments[4]));
    }
    if (arguments.size() == 4 && arguments[1] == "shortened") {
        return Shortened(arguments[2], arguments[3]);
    }
    std::fprintf(stderr, "usage: fork_storm_host <plug-in> storm|first|first-of|outlive|shortened ...\n");
    return 2;
}
