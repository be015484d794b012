/*
 * Pins the name and type helpers of Globals: type-code names, the ADO type table, plural and
 * singular forms, name cleaning with its notice box, line-prefix matching and backtick restoring.
 * Each case list is the expected table, and every failure is tagged with its input, so one run
 * reports all mismatches. Name cleaning runs against a RecordingUserInterface, so the tests can
 * see whether a box was shown.
 */
#include "Globals.h"
#include "RecordingUserInterface.h"

#include <gtest/gtest.h>

namespace {

// Codes 0 to 11 each have a name, and code 0 names the empty string. Codes outside that range, 12
// and -1 here, also give empty.
TEST(NamesAndTypesTest, TypeCodesName) {
    const std::vector<std::string> names{"",       "String", "Byte", "Long",    "Currency", "Integer",
                                         "Single", "Double", "Date", "Boolean", "Object",   "Variant"};
    for (long code = 0; code < static_cast<long>(names.size()); ++code) {
        EXPECT_EQ(Globals::VBTypeName(code), names[static_cast<std::size_t>(code)]) << code;
    }
    EXPECT_EQ(Globals::VBTypeName(12), "");
    EXPECT_EQ(Globals::VBTypeName(-1), "");
}

struct AdoCase {
    int Number;
    std::string DisplayName;
    long TypeCode;
};

// Each ADO number maps to a display name and to a type code that VBTypeName names. For example, 2
// is "Small Int" with code 5, "Integer", and 6 is "Money/Currency" with code 4, "Currency".
TEST(NamesAndTypesTest, AdoTypesGiveDisplayNamesAndTypeCodes) {
    // Numbers 0 and 9 give "<unknown>". Unlisted numbers such as 1, 15, 300 and -1 give an empty
    // name. Both kinds give code 0.
    const std::vector<AdoCase> cases{
        {0, "<unknown>", 0},
        {2, "Small Int", 5},
        {3, "Int", 3},
        {4, "Single", 6},
        {5, "Double", 7},
        {6, "Money/Currency", 4},
        {7, "Small DateTime", 8},
        {8, "Unicode String", 1},
        {9, "<unknown>", 0},
        {10, "Error Code", 1},
        {11, "Boolean", 9},
        {12, "Variant", 11},
        {13, "IUnknown", 10},
        {14, "Decimal", 7},
        {16, "Tiny Int", 2},
        {17, "Unsigned Tiny Int", 2},
        {18, "Unsigned Small Int", 5},
        {19, "Unsigned Int", 6},
        {20, "Big Integer", 7},
        {21, "Unsigned Big Int", 7},
        {72, "GUID", 1},
        {128, "Binary", 11},
        {129, "Char", 1},
        {130, "WChar", 1},
        {131, "Numeric", 7},
        {132, "User Defined", 11},
        {133, "DateTime", 8},
        {134, "Time", 8},
        {135, "Timestamp", 8},
        {200, "VarChar", 1},
        {201, "Long VarChar", 1},
        {202, "VarWChar", 1},
        {203, "Long VarWChar", 1},
        {204, "Var Binary", 11},
        {205, "Long VarBinary", 11},
        {1, "", 0},
        {15, "", 0},
        {300, "", 0},
        {-1, "", 0},
    };
    for (const AdoCase& c : cases) {
        EXPECT_EQ(Globals::ADOTypeDisplayName(c.Number), c.DisplayName) << c.Number;
        EXPECT_EQ(Globals::ADOTypeToVBType(c.Number), c.TypeCode) << c.Number;
    }
}

TEST(NamesAndTypesTest, PluralAndSingular) {
    // A final y is replaced by "ies" whatever letter comes before it, and the empty name still
    // receives a plain "s".
    const std::vector<std::pair<std::string, std::string>> plurals{
        {"Category", "Categories"},
        {"Key", "Keies"},
        {"Address", "Addresses"},
        {"Order", "Orders"},
        {"Orders", "Orders"},
        {"Boxes", "Boxes"},
        {"", "s"},
        {"day", "daies"},
    };
    for (const auto& [name, plural] : plurals) {
        EXPECT_EQ(Globals::Pluralize(name), plural) << name;
    }
    // Trace "CITIES": the final "IES" matches regardless of case and is replaced by a lowercase
    // "y", giving "CITy". "Address" keeps its double s and the two-letter "As" stays whole, while
    // "Gas" loses its s.
    const std::vector<std::pair<std::string, std::string>> singulars{
        {"Categories", "Category"}, {"Pies", "Pie"},    {"Codes", "Code"}, {"Boxes", "Boxe"},
        {"Address", "Address"},     {"Gas", "Ga"},      {"As", "As"},      {"", ""},
        {"Order", "Order"},         {"CITIES", "CITy"},
    };
    for (const auto& [name, singular] : singulars) {
        EXPECT_EQ(Globals::Singularize(name), singular) << name;
    }
}

TEST(NamesAndTypesTest, MakeValidNameCleansAndTellsOnlyWhenChanged) {
    RecordingUserInterface ui;
    ProgramContext context(ui);
    // Spaces and punctuation become underscores and a leading digit gets "A". A refused word gets
    // "a" or "an" in front ("attribute" takes "an"). An empty name becomes "InvalidName", and
    // bytes above 0x7F pass through unchanged.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Order Date", "Order_Date"},
        {"2nd Line", "A2nd_Line"},
        {"Select", "aSelect"},
        {"attribute", "anattribute"},
        {"", "InvalidName"},
        {"Customer#", "Customer_"},
        {"1", "A1"},
        {"say\"hi\"", "say_hi_"},
        {"a.b-c", "a_b_c"},
        {"Caf\xE9", "Caf\xE9"},
        {"Fine", "Fine"},
        {"null", "anull"},
    };
    for (const auto& [name, valid] : cases) {
        EXPECT_EQ(Globals::MakeValidName(context, name, false), valid) << name;
    }
    // With the flag false no box appears, even for the names that changed.
    EXPECT_TRUE(ui.Boxes.empty());

    Globals::MakeValidName(context, "Fine", true);
    EXPECT_TRUE(ui.Boxes.empty()) << "an unchanged name shows no box";
    // A changed name with the flag true gives exactly one information box quoting the old and new
    // names.
    Globals::MakeValidName(context, "Order Date", true);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Title, "Invalid Name Detected");
    EXPECT_EQ(ui.Boxes[0].Icon, MsgIcon::Information);
    EXPECT_EQ(ui.Boxes[0].Text,
              "The name: 'Order Date' is invalid because it is either a reserved word or contains "
              "invalid characters. It has been changed to 'Order_Date'");
}

// A name from the data source loses every word the generation run refuses,
// with the same box; a typed one keeps the words the typed cleaning lacks.
TEST(NamesAndTypesTest, MakeValidSourceNamePrefixesEveryWordTheRunRefuses) {
    // The source cleaning refuses more words than the typed one. "events" staying unchanged shows
    // the match is on whole words.
    RecordingUserInterface ui;
    ProgramContext context(ui);
    struct Case {
        std::string Name;
        std::string Source; // cleaned as a name from the data source
        std::string Typed;  // cleaned as a typed name
    };
    const std::vector<Case> cases{
        {"event", "aevent", "event"},
        {"debug", "adebug", "debug"},
        {"Object", "aObject", "Object"},
        {"WEND", "aWEND", "WEND"},
        {"type", "atype", "atype"},
        {"Attribute", "anAttribute", "anAttribute"},
        {"Order Date", "Order_Date", "Order_Date"},
        {"2nd", "A2nd", "A2nd"},
        {"", "InvalidName", "InvalidName"},
        {"events", "events", "events"},
    };
    // Both cleanings run on each name. For example, "event" becomes "aevent" from the source but
    // stays "event" when typed, while both refuse "type".
    for (const Case& c : cases) {
        EXPECT_EQ(Globals::MakeValidSourceName(context, c.Name, false), c.Source) << c.Name;
        EXPECT_EQ(Globals::MakeValidName(context, c.Name, false), c.Typed) << c.Name;
    }
    EXPECT_TRUE(ui.Boxes.empty());
    // The source cleaning shows the same box text as the typed cleaning.
    Globals::MakeValidSourceName(context, "event", true);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Title, "Invalid Name Detected");
    EXPECT_EQ(ui.Boxes[0].Text,
              "The name: 'event' is invalid because it is either a reserved word or contains "
              "invalid characters. It has been changed to 'aevent'");
}

// An empty prefix always matches. Matching is case-sensitive, and the prefix's trailing blank must
// be present in the line.
TEST(NamesAndTypesTest, LineStartsWithIgnoresLeadingBlanksOfBoth) {
    EXPECT_TRUE(Globals::LineStartsWith("anything", ""));
    EXPECT_TRUE(Globals::LineStartsWith("   Begin Key 0", "Begin Key "));
    EXPECT_TRUE(Globals::LineStartsWith("Begin Class X", "  Begin Class "));
    EXPECT_FALSE(Globals::LineStartsWith("Begin Class", "Begin Class "))
        << "a prefix's trailing blank counts";
    EXPECT_FALSE(Globals::LineStartsWith("begin class x", "Begin Class "));
    EXPECT_FALSE(Globals::LineStartsWith("Beg", "Begin"));
}

// Every backtick becomes a double quote, adjacent pairs included.
TEST(NamesAndTypesTest, RestoreQuotesTurnsEveryBacktick) {
    EXPECT_EQ(Globals::RestoreQuotes("no quotes"), "no quotes");
    EXPECT_EQ(Globals::RestoreQuotes("x = ``"), "x = \"\"");
    EXPECT_EQ(Globals::RestoreQuotes("`a` & `b`"), "\"a\" & \"b\"");
}

} // namespace
