/*
 * Starts a program with posix_spawnp, its streams on the null device, and tracks its process id
 * until it is reaped. pid_ is nonzero only between a start and a reaping. WaitForEnd polls through
 * HasEnded, and both WaitForEnd and the destructor kill and reap through Stop. Stop clears pid_,
 * so no child is reaped twice.
 */
#include "StartedProcess.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

// How long the wait sleeps between two looks at the program.
constexpr std::chrono::milliseconds LookInterval{20};

// The standard streams of the started program all use the null device.
class NullStreams {
public:
    NullStreams() {
        posix_spawn_file_actions_init(&actions_);
        for (int stream : {0, 1, 2}) {
            // Stream 0 is opened read-only for the child's input; streams 1 and 2 are opened
            // write-only.
            posix_spawn_file_actions_addopen(&actions_, stream, "/dev/null",
                                             stream == 0 ? O_RDONLY : O_WRONLY, 0);
        }
    }
    ~NullStreams() { posix_spawn_file_actions_destroy(&actions_); }
    NullStreams(const NullStreams&) = delete;
    NullStreams& operator=(const NullStreams&) = delete;

    const posix_spawn_file_actions_t* Actions() const { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

} // namespace

StartedProcess::StartedProcess(const std::vector<std::string>& arguments) {
    // Without a program name no spawn is tried, and the failure reads as the system's text for a
    // missing file.
    if (arguments.empty() || arguments.front().empty()) {
        startError_ = std::strerror(ENOENT);
        return;
    }
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        // The pointers borrow the strings of arguments, which outlive the spawn call.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const NullStreams streams;
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, argv.front(), streams.Actions(), nullptr, argv.data(), environ);
    if (error != 0) {
        startError_ = std::strerror(error);
        return;
    }
    started_ = true;
    pid_ = pid;
}

StartedProcess::~StartedProcess() {
    if (pid_ > 0) {
        Stop();
    }
}

bool StartedProcess::WaitForEnd(std::chrono::milliseconds limit, const std::function<void()>& whileWaiting) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (pid_ > 0 && !HasEnded()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            Stop();
            return false;
        }
        whileWaiting();
        // With the 20 ms interval, a limit of one second gives about 50 looks.
        std::this_thread::sleep_for(LookInterval);
    }
    return true;
}

bool StartedProcess::HasEnded() {
    int status = 0;
    pid_t result = 0;
    do {
        result = waitpid(pid_, &status, WNOHANG);
    } while (result < 0 && errno == EINTR);
    // 0 means still running; any other result ends the wait and clears pid_.
    if (result == 0) {
        return false;
    }
    pid_ = 0;
    return true;
}

void StartedProcess::Stop() {
    kill(pid_, SIGKILL);
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid_ = 0;
}
