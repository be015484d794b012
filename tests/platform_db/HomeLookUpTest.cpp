#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A fork while other threads make the process's first look-up of the user's
// home folder: every child looks it up too and ends by itself, whenever it
// was forked. The C library holds the locks that a child could find taken a
// few microseconds at a time: where the fork waits for none of the look-up,
// four runs in five hang a child among the dozen or so each forks, so ten
// runs find it.
TEST(ForkAtTheFirstHomeLookUp, EveryChildEndsByItself) {
    constexpr int Runs = 10;
    const CommandRun run = RunCommand("ASAN_OPTIONS=detect_leaks=0 timeout -s KILL 120 " +
                                      ShellQuoted(HALVEK_HOME_FORK_HOST) + " " + std::to_string(Runs));
    ASSERT_FALSE(run.Lines().empty()) << run.Output;
    EXPECT_EQ(run.Lines().back(), "runs " + std::to_string(Runs) + " failed 0") << run.Output;
    EXPECT_EQ(run.Status, 0);
}

} // namespace
