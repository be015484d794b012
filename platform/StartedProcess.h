#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

// A program started with its arguments, the first naming the program (a
// path, or a name looked up in PATH), without a shell and without a terminal:
// its standard streams are the null device. A program still running when the
// object goes is stopped.
class StartedProcess {
public:
    explicit StartedProcess(const std::vector<std::string>& arguments);
    ~StartedProcess();
    StartedProcess(const StartedProcess&) = delete;
    StartedProcess& operator=(const StartedProcess&) = delete;

    bool Started() const { return started_; }
    // The system's description of why the program could not be started.
    const std::string& StartError() const { return startError_; }

    // Waits until the program ends, calling whileWaiting again and again
    // meanwhile; a program still running when the limit passes is stopped.
    // True when it ended by itself.
    bool WaitForEnd(std::chrono::milliseconds limit, const std::function<void()>& whileWaiting);

private:
    bool HasEnded();
    void Stop();

    bool started_ = false;
    pid_t pid_ = 0; // while it runs
    std::string startError_;
};
