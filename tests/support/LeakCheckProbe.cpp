#include <gtest/gtest.h>

// A program whose second case leaks on purpose: the leak check must name that
// case, and only that one, and fail the program.

namespace {

int* volatile lastBlock = nullptr;

TEST(LeakCheckProbe, FreesWhatItTakes) {
    lastBlock = new int(1);
    delete lastBlock;
    lastBlock = nullptr;
}

TEST(LeakCheckProbe, LeaksOneBlock) {
    lastBlock = new int(7);
    lastBlock = nullptr;
}

TEST(LeakCheckProbe, RunsAfterTheLeak) {
    lastBlock = new int(2);
    delete lastBlock;
    lastBlock = nullptr;
}

} // namespace
