/*
 * Scans gdb backtrace text for threads stopped inside the sanitizer runtime.
 */
#include "SanitizerFork.h"

#include <regex>
#include <sstream>

bool WaitsInSanitizersRuntime(const std::string& backtraces) {
    // Matches frames #0 to #2, with or without an address, in the __sanitizer, __asan or __lsan
    // namespaces.
    static const std::regex runtime(R"(^#[0-2] +(0x[0-9a-f]+ in )?__(sanitizer|asan|lsan)::)");
    std::istringstream lines(backtraces);
    for (std::string line; std::getline(lines, line);) {
        if (std::regex_search(line, runtime)) {
            return true;
        }
    }
    return false;
}
