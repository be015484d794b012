// A host program that loads Stellion as a plug-in (StellionPlugin.cpp, loaded
// with dlopen) and forks workers as a pre-forking server does:
//
//   forking_host <plug-in> <connection string> <calls>
//
// It forks one worker before any call ("early"), makes one Retrieve ("host
// before"), and forks two workers ("worker 1", which forks a "grandchild"
// before its own calls, and "worker 2"); the host and the four then make
// <calls> Retrieves each, at once. Once they have ended, the host calls again
// ("host after") and forks one more worker ("late"), which calls after it.
// Each process prints one line:
//
//   <role> <right answers>/<calls> <its answers' backend pids, comma-separated>[ first wrong: <answer>]
//
// and the host ends with status 0 when every process ended so.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using RetrieveRow = bool (*)(const char*, const char*, char*, int);

constexpr const char* Query = "SELECT pg_backend_pid() AS pid, 7 AS seven, 'abc' AS t";

struct Calls {
    RetrieveRow Retrieve;
    const char* Connection;
    int Count;
};

// One write for the line, so that the processes' lines never mix.
void Say(const std::string& line) {
    const std::string text = line + "\n";
    static_cast<void>(write(STDOUT_FILENO, text.data(), text.size()));
}

// The backend pid of a right answer; empty for any other.
std::string BackendOf(const std::string& row) {
    constexpr std::string_view Rest = "|seven=7|t=abc";
    if (!row.starts_with("pid=") || !row.ends_with(Rest) || row.size() == 4 + Rest.size()) {
        return {};
    }
    const std::string pid = row.substr(4, row.size() - 4 - Rest.size());
    return pid.find_first_not_of("0123456789") == std::string::npos ? pid : std::string();
}

void Call(const Calls& calls, const std::string& role, int count) {
    std::set<std::string> backends;
    int right = 0;
    std::string wrong;
    for (int i = 0; i < count; ++i) {
        char row[512] = {};
        const bool answered = calls.Retrieve(calls.Connection, Query, row, sizeof row);
        const std::string backend = answered ? BackendOf(row) : std::string();
        if (!backend.empty()) {
            ++right;
            backends.insert(backend);
        } else if (wrong.empty()) {
            wrong = (answered ? "" : "error: ") + std::string(row);
        }
    }
    std::string line = role + " " + std::to_string(right) + "/" + std::to_string(count) + " ";
    for (const std::string& backend : backends) {
        line += (backend == *backends.begin() ? "" : ",") + backend;
    }
    Say(line + (wrong.empty() ? "" : " first wrong: " + wrong));
}

pid_t Fork(const std::function<void()>& work) {
    const pid_t child = fork();
    if (child == 0) {
        work();
        _exit(0);
    }
    return child;
}

bool EndedWell(pid_t child) {
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: forking_host <plug-in> <connection string> <calls>\n");
        return 2;
    }
    void* const plugin = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (plugin == nullptr) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    const Calls calls{reinterpret_cast<RetrieveRow>(dlsym(plugin, "RetrieveRow")), argv[2],
                      std::atoi(argv[3])};
    int start[2] = {-1, -1};
    if (pipe(start) != 0) {
        return 2;
    }
    const pid_t early = Fork([&] {
        char go = 0;
        if (read(start[0], &go, 1) == 1) {
            Call(calls, "early", calls.Count);
        }
    });
    Call(calls, "host before", 1);
    const pid_t first = Fork([&] {
        const pid_t grandchild = Fork([&] { Call(calls, "grandchild", calls.Count); });
        Call(calls, "worker 1", calls.Count);
        if (!EndedWell(grandchild)) {
            _exit(1);
        }
    });
    const pid_t second = Fork([&] { Call(calls, "worker 2", calls.Count); });
    static_cast<void>(write(start[1], "x", 1));
    Call(calls, "host", calls.Count);
    // Each worker is waited for, whichever ended badly.
    const bool earlyEnded = EndedWell(early);
    const bool firstEnded = EndedWell(first);
    const bool secondEnded = EndedWell(second);
    const bool workersEnded = earlyEnded && firstEnded && secondEnded;
    Call(calls, "host after", calls.Count);
    const bool lateEnded = EndedWell(Fork([&] { Call(calls, "late", calls.Count); }));
    return workersEnded && lateEnded ? 0 : 1;
}
