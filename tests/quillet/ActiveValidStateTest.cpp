/*
 * Checks that ActiveValidState.ValidState accepts only exact two-letter upper-case codes from its
 * list. Lower or mixed case, surrounding or inner blanks, empty text and longer text are all
 * refused.
 */
#include "quillet/ActiveValidState.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct StateCase {
    std::string Text;
    bool Valid;
};

class ValidStateCases : public testing::TestWithParam<StateCase> {};

TEST_P(ValidStateCases, AcceptsExactlyTheListedCodes) {
    EXPECT_EQ(quillet::ActiveValidState().ValidState(GetParam().Text), GetParam().Valid) << GetParam().Text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ValidStateCases,
    testing::Values(StateCase{"NY", true}, StateCase{"DC", true}, StateCase{"PQ", true},
                    StateCase{"NF", true}, StateCase{"MX", true}, StateCase{"PR", true},
                    StateCase{"NE", true}, StateCase{"AL", true}, StateCase{"SK", true},
                    StateCase{"WV", true}, StateCase{"ny", false}, StateCase{"Ny", false},
                    StateCase{"QC", false}, StateCase{"NL", false}, StateCase{"NT", false},
                    StateCase{"YT", false}, StateCase{"NU", false}, StateCase{"GU", false},
                    StateCase{"VI", false}, StateCase{" NY", false}, StateCase{"NY ", false},
                    StateCase{"N Y", false}, StateCase{"", false}, StateCase{"NYC", false}));

// Tries all 26 × 26 = 676 pairs of capital letters, so the count of 63 pins the size of the
// accepted list. A code added or removed shows up here even when no listed case names it.
TEST(ActiveValidState, AcceptsSixtyThreeCodes) {
    const quillet::ActiveValidState states;
    int valid = 0;
    for (char a = 'A'; a <= 'Z'; ++a) {
        for (char b = 'A'; b <= 'Z'; ++b) {
            valid += states.ValidState(std::string{a, b}) ? 1 : 0;
        }
    }
    EXPECT_EQ(valid, 63);
}

} // namespace
