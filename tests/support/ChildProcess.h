#pragma once

#include <functional>
#include <string>

// Ends a forked child process with the outcome of the work: status 0 when it
// returned, 1 when it raised. The child never returns into the test.
[[noreturn]] void EndChildAfter(const std::function<void()>& work);

// The text as one word of a POSIX shell's command line, whatever it holds.
std::string ShellQuoted(const std::string& text);
