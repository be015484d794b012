/*
 * Checks that the executor object is created from its ProgID in any letter case, that an unknown
 * ProgID raises error 429, and that the type library constants have GUID form and the version,
 * file name and ProgID that generated projects expect.
 */
#include "StellionClasses.h"
#include "TypeLibrary.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

TEST(StellionClasses, CreatesTheExecutorByItsProgId) {
    EXPECT_NE(JOVCS::CreateObject("JOVCS.CSProcess"), nullptr);
    // The ProgID lookup ignores case, so the all-lower-case spelling must also give an object.
    EXPECT_NE(JOVCS::CreateObject("jovcs.csprocess"), nullptr);
    try {
        JOVCS::CreateObject("JOVCS.Other");
        FAIL() << "created an unknown class";
    } catch (const VbError& error) {
        EXPECT_EQ(error.Number, 429);
    }
}

TEST(TypeLibrary, IdentifiesTheLibraryAsGeneratedProjectsReferenceIt) {
    // Only upper-case hex digits in 8-4-4-4-12 groups, without braces, match; a lower-case digit
    // or a braced GUID would fail.
    const std::regex guid("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
    EXPECT_TRUE(std::regex_match(JOVCS::TypeLibrary::LibraryId, guid));
    EXPECT_TRUE(std::regex_match(JOVCS::TypeLibrary::CSProcessClassId, guid));
    EXPECT_TRUE(std::regex_match(JOVCS::TypeLibrary::CSProcessInterfaceId, guid));
    EXPECT_STREQ(JOVCS::TypeLibrary::Version, "1.0");
    EXPECT_STREQ(JOVCS::TypeLibrary::FileName, "Stellion.dll");
    EXPECT_STREQ(JOVCS::TypeLibrary::CSProcessProgId, "JOVCS.CSProcess");
}

} // namespace
