#include "DataFileFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(OpenSaveTest, Placeholder) {
    DataFileFixture f;
    EXPECT_FALSE(f.Open(f.PathOf("missing.jov")));
}

} // namespace
