#pragma once

#include <functional>

// Ends a forked child process with the outcome of the work: status 0 when it
// returned, 1 when it raised. The child never returns into the test.
[[noreturn]] void EndChildAfter(const std::function<void()>& work);
