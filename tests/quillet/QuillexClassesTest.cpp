/*
 * Tests the Quillex class factory and the fixed type-library identifiers: quillet::CreateObject
 * makes each non-visual class by its prog id, unknown ids raise 429, and every class and interface
 * identifier is a GUID-shaped string distinct from all the others.
 */
#include "quillet/QuillexClasses.h"
#include "quillet/ActiveAddress.h"
#include "quillet/ActiveCasing.h"
#include "quillet/ActiveParse.h"
#include "quillet/ActivePhone.h"
#include "quillet/ActiveValidState.h"
#include "quillet/TypeLibrary.h"

#include "ErrorNumber.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

namespace {

// Checks that CreateObject returns an object of Class and names the prog id on failure. The
// unique_ptr frees the object when the helper returns.
template <class Class> void ExpectCreates(const char* progId) {
    const auto object = quillet::CreateObject(progId);
    EXPECT_NE(dynamic_cast<Class*>(object.get()), nullptr) << progId;
}

TEST(QuillexClasses, CreatesEachClassByItsProgId) {
    ExpectCreates<quillet::ActiveValidState>("Quillex.ActiveValidState");
    ExpectCreates<quillet::ActivePhone>("Quillex.ActivePhone");
    ExpectCreates<quillet::ActiveAddress>("Quillex.ActiveAddress");
    ExpectCreates<quillet::ActiveCasing>("Quillex.ActiveCasing");
    ExpectCreates<quillet::ActiveParse>("Quillex.ActiveParse");
    // A lower-case id still finds ActiveCasing, so lookup ignores letter case.
    ExpectCreates<quillet::ActiveCasing>("quillex.activecasing");
}

TEST(QuillexClasses, AnUnknownProgIdRaises429) {
    EXPECT_EQ(ErrorNumberOf([] { quillet::CreateObject("Quillex.Other"); }), 429);
    EXPECT_EQ(ErrorNumberOf([] { quillet::CreateObject("Quillex.Words"); }), 429);
}

TEST(QuillexClasses, IdentifiersAreFixedAndDistinct) {
    using namespace quillet::TypeLibrary;
    // These values are compared verbatim, so they must never change once published.
    EXPECT_STREQ(ActiveCasingClass.ClassId, "268FA493-EE01-4457-9A10-358C0F091C27");
    EXPECT_STREQ(ActiveCasingClass.InterfaceId, "801E8441-7631-46F3-81FB-C0D192EA1327");
    EXPECT_STREQ(ActiveCasingClass.HelpString, "Proper Case Class");
    const std::regex guid("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
    std::set<std::string> identifiers{LibraryId};
    for (const ClassIdentity& identity :
         {ActiveValidStateClass, ActivePhoneClass, ActiveAddressClass, ActiveCasingClass, ActiveParseClass}) {
        EXPECT_TRUE(std::regex_match(identity.ClassId, guid));
        EXPECT_TRUE(std::regex_match(identity.InterfaceId, guid));
        identifiers.insert(identity.ClassId);
        identifiers.insert(identity.InterfaceId);
    }
    // One library id plus a class id and an interface id for each of the five classes makes 11. A
    // set of size 11 means none repeats.
    EXPECT_EQ(identifiers.size(), 11u);
}

} // namespace
