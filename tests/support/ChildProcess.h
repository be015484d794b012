#pragma once

#include <functional>
#include <string>
#include <vector>

// Ends a forked child process with the outcome of the work: status 0 when it
// returned, 1 when it raised. The child never returns into the test.
[[noreturn]] void EndChildAfter(const std::function<void()>& work);

// The text that work returns, run in a forked child process, so that nothing
// it does ends or hangs the test program. A child that ends without answering
// is described by how it ended ("ended by signal 7 (Bus error)"), and one that
// gives no answer within the limit is killed and described so: the limit only
// makes a wait without end a failure, with room for any machine, and measures
// nothing. The child never returns into the test; an exception that work
// raises is answered as "raised: " and its text, and a child that gives no
// answer with the backtraces of its threads, where gdb can tell them. A child
// that waits inside the address sanitizer's runtime, on a lock that a fork
// left taken (see SanitizerFork.h), is killed and work runs in a new child,
// three children at most.
std::string AnswerFromChild(const std::function<std::string()>& work, int limitSeconds = 60);

// The text as one word of a POSIX shell's command line, whatever it holds.
std::string ShellQuoted(const std::string& text);

// What a command line printed on its standard output, and how it ended.
struct CommandRun {
    int Status = -1; // its exit status; -1 when it did not start or did not exit by itself
    std::string Output;
    std::vector<std::string> Lines() const;
};

// Runs a command line through the shell and waits for its end.
CommandRun RunCommand(const std::string& command);
