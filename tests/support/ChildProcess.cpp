#include "ChildProcess.h"

#include <unistd.h>

void EndChildAfter(const std::function<void()>& work) {
    try {
        work();
    } catch (...) {
        ::_exit(1);
    }
    ::_exit(0);
}

std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}
