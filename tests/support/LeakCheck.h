#pragma once

// Runs every registered test and, in a build with LeakSanitizer, checks for
// leaks after each case, so that a leak report names the case that made it.
// Returns the process's exit status: non-zero when a case failed or leaked.
int RunAllTestsCheckingLeaks();
