/*
 * Runs a function in a forked child process and returns its text answer, read through a pipe
 * within a time limit. A child that neither answers nor ends is traced with gdb before it is
 * killed; when the sanitizer hold or the backtraces show it waiting inside the address sanitizer's
 * runtime, the run is repeated, up to three runs in all. Children are always reaped after the
 * answer is read. Alongside are small shell helpers: quoting a word for a shell and running a
 * command to capture its output and exit status.
 */
#include "ChildProcess.h"

#include "SanitizerFork.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <sstream>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// Never returns: the child ends with status 0 after the work, or 1 if it throws. _exit skips
// atexit handlers and stdio flushing, so buffers copied from the parent are not written twice.
void EndChildAfter(const std::function<void()>& work) {
    try {
        work();
    } catch (...) {
        ::_exit(1);
    }
    ::_exit(0);
}

namespace {

// One child's answer, or that a lock of the sanitizer's runtime holds it.
struct ChildAnswer {
    std::string Text;
    bool HeldBySanitizer = false;
};

// The frames of each thread of a child that gave no answer, innermost first,
// as gdb tells them; empty where gdb is missing or cannot attach.
std::string Backtraces(pid_t child) {
    const std::string gdb = "timeout -s KILL 60 gdb -nx -batch -p " + std::to_string(child) +
                            " -ex 'thread apply all bt' 2>/dev/null";
    std::string frames;
    for (const std::string& line : RunCommand(gdb).Lines()) {
        if (line.starts_with("Thread ") || line.starts_with("#")) {
            frames += line + "\n";
        }
    }
    return frames;
}

// Runs work in a child, writing its answer to the pipe's end; never returns.
// Any process of the user may trace the child, so that gdb, which the test
// program starts, can tell where a child that gives no answer waits.
[[noreturn]] void AnswerInChild(const std::function<std::string()>& work, int end) {
    ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY);
    std::string answer;
    try {
        answer = work();
    } catch (const std::exception& error) {
        answer = std::string("raised: ") + error.what();
    } catch (...) {
        answer = "raised";
    }
    // Loops over partial writes and retries on EINTR; any other failure ends with status 2, which
    // the parent reports as "ended with status 2 without an answer".
    for (std::size_t done = 0; done < answer.size();) {
        const ssize_t written = ::write(end, answer.data() + done, answer.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            ::_exit(2);
        }
        done += static_cast<std::size_t>(written);
    }
    ::_exit(0);
}

// How the child ended without answering, or its answer.
std::string Outcome(int status, const std::string& answer) {
    if (WIFSIGNALED(status)) {
        return "ended by signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) +
               ")";
    }
    if (WEXITSTATUS(status) != 0) {
        return "ended with status " + std::to_string(WEXITSTATUS(status)) + " without an answer";
    }
    return answer;
}

ChildAnswer AnswerOfOneChild(const std::function<std::string()>& work, int limitSeconds) {
    int ends[2];
    // O_CLOEXEC keeps the pipe's ends out of programs started later, such as the shell that runs
    // gdb.
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return {std::string("no pipe to a child: ") + std::strerror(errno)};
    }
    const pid_t child = ::fork();
    if (child == -1) {
        ::close(ends[0]);
        ::close(ends[1]);
        return {std::string("no child: ") + std::strerror(errno)};
    }
    if (child == 0) {
        ::close(ends[0]);
        AnswerInChild(work, ends[1]);
    }
    ::close(ends[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
    std::string answer;
    bool answered = false;
    bool held = false;
    SanitizerHold hold(child);
    while (!answered && !held) {
        const auto now = std::chrono::steady_clock::now();
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        if (left.count() <= 0) {
            break;
        }
        pollfd end{ends[0], POLLIN, 0};
        // Waits at most 20 ms at a time, so the sanitizer hold is checked between reads; e.g. with
        // 5 s left the poll still waits only 20 ms.
        if (::poll(&end, 1, static_cast<int>(std::min<long>(left.count(), 20))) <= 0) {
            held = hold.Lasting();
            continue;
        }
        char bytes[4096];
        const ssize_t got = ::read(ends[0], bytes, sizeof bytes);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // End of file or a read error ends the loop as answered; the exit status then decides what
        // is reported.
        if (got <= 0) {
            answered = true;
        } else {
            answer.append(bytes, static_cast<std::size_t>(got));
        }
    }
    ::close(ends[0]);
    std::string backtraces;
    // Backtraces are taken before the kill, while the child still exists.
    if (!answered && !held) {
        backtraces = Backtraces(child);
        held = WaitsInSanitizersRuntime(backtraces);
    }
    if (!answered) {
        ::kill(child, SIGKILL);
    }
    int status = 0;
    // Reaps the child, retrying on EINTR, so no zombie is left.
    while (::waitpid(child, &status, 0) == -1 && errno == EINTR) {
    }
    if (held) {
        return {"waited inside the address sanitizer's runtime", true};
    }
    if (!answered) {
        return {"gave no answer within " + std::to_string(limitSeconds) + " seconds" +
                (backtraces.empty() ? "" : ", waiting in:\n" + backtraces)};
    }
    return {Outcome(status, answer)};
}

} // namespace

// The first run always happens; another follows only while the last run was held by the sanitizer,
// at most three in all, and the last run's text is returned.
std::string AnswerFromChild(const std::function<std::string()>& work, int limitSeconds) {
    constexpr int Tries = 3;
    ChildAnswer answer;
    for (int tries = 0; tries < Tries && (tries == 0 || answer.HeldBySanitizer); ++tries) {
        answer = AnswerOfOneChild(work, limitSeconds);
    }
    return answer.Text;
}

// Wraps text in single quotes and writes each quote as '\'' so the shell keeps it literal; it's
// becomes 'it'\''s'.
std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// Splits the output at newlines; a final newline adds no empty line.
std::vector<std::string> CommandRun::Lines() const {
    std::vector<std::string> lines;
    std::istringstream in(Output);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// If popen fails, the run is returned as built, with no output; Status is -1 when pclose fails or
// the shell did not exit normally, e.g. when a signal killed it.
CommandRun RunCommand(const std::string& command) {
    CommandRun run;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[4096];
    for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        run.Output.append(buffer, read);
    }
    const int status = ::pclose(pipe);
    run.Status = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
