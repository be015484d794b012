/*
 * Checks db::SpellingPosition, which gets a count and an accessor by index and gives the index of
 * the exact spelling, else of a spelling that differs only in letter case, else nullopt. Two
 * distinct case variants give nullopt, while repeats of one spelling give the first of them; ß is
 * not matched against SS.
 */
#include "db/Spelling.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct SpellingCase {
    std::vector<std::string> Spellings;
    std::string Wanted;
    std::optional<std::size_t> Found;
};

TEST(SpellingPosition, TheSameSpellingElseTheOneThatDiffersOnlyInLetterCase) {
    const std::vector<SpellingCase> cases{
        {{"customers", "Customers"}, "Customers", 1},
        {{"Customers", "customers"}, "customers", 1},
        {{"Customers"}, "CUSTOMERS", 0},
        {{"Orders", "Customers"}, "customers", 1},
        {{"Customers", "CUSTOMERS"}, "customers", std::nullopt},
        {{"Customers", "Customers"}, "customers", 0},
        {{"Straße"}, "STRAßE", 0},
        {{"Größe"}, "GRÖSSE", std::nullopt},
        {{"Customer"}, "Customers", std::nullopt},
        {{}, "Customers", std::nullopt},
    };
    for (const SpellingCase& test : cases) {
        EXPECT_EQ(db::SpellingPosition(
                      test.Spellings.size(),
                      [&](std::size_t i) -> const std::string& { return test.Spellings[i]; }, test.Wanted),
                  test.Found)
            << test.Wanted;
    }
}

} // namespace
