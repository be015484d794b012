#include "LeakCheck.h"

#include "AddressSanitizer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <string>

#if HALVEK_ADDRESS_SANITIZER
#include <sanitizer/allocator_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// LeakSanitizer reports every block that is unreachable at the time of a
// check, including those it reported before. After the first leaking case the
// later cases are left to the check at the end of the process, which still
// fails it, so that no case is blamed for another's leak.
//
// A check walks the whole heap, a fifth of a second in a program with Qt's
// libraries loaded. A case can leave a block unfreed only by ending with more
// held than it began with, unless it freed as much of what was held before
// it: only the cases that end holding more are checked, and a leak that such
// freeing hides still fails the check at the end of the process.
class LeakCheckListener : public testing::EmptyTestEventListener {
public:
    bool Leaked() const { return leaked_; }

    void OnTestStart(const testing::TestInfo&) override { heldAtStart_ = BytesHeld(); }

    void OnTestEnd(const testing::TestInfo& test) override {
        if (leaked_ || BytesHeld() <= heldAtStart_ || !LeaksFound())
            return;
        leaked_ = true;
        std::fprintf(
            stderr,
            "[  LEAKED  ] %s.%s: the report above lists what it did not free; the cases after it are "
            "checked together when the program ends\n",
            test.test_suite_name(), test.name());
    }

private:
    static std::size_t BytesHeld() {
#if HALVEK_ADDRESS_SANITIZER
        return __sanitizer_get_current_allocated_bytes();
#else
        return 0;
#endif
    }

    static bool LeaksFound() {
#if HALVEK_ADDRESS_SANITIZER
        return __lsan_do_recoverable_leak_check() != 0;
#else
        return false;
#endif
    }

    bool leaked_ = false;
    std::size_t heldAtStart_ = 0;
};

} // namespace

int RunAllTestsCheckingLeaks() {
    auto* listener = new LeakCheckListener;
    testing::UnitTest::GetInstance()->listeners().Append(listener); // the listener list owns it
    const int status = RUN_ALL_TESTS();
    return status != 0 || listener->Leaked() ? 1 : 0;
}
