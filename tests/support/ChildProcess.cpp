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
