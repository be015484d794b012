/*
 * Tests the category summary previews for kinds 1, 2 and 3, which list the project's classes of
 * one category with their settings and keys and end with totals of classes, properties, methods
 * and events. Lines are compared through Shown as text, a flag, a colour and a tag; the fixture
 * builds one project whose classes fall in each category or in none.
 */
#include "PreviewBuilders.h"
#include "PreviewProject.h"

#include <gtest/gtest.h>

namespace {

// Expected colours are read from a default-built PreviewColours.
constexpr PreviewColours Colours{};
constexpr OleColor Header = Colours.PreviewPaneHeaderTextColor;
constexpr OleColor Code = Colours.PreviewPaneCodeTextColor;
constexpr OleColor Key = Colours.PreviewPaneKeyTextColor;

// One small project with a class of every kind.
class CategorySummaryTest : public ::testing::Test {
protected:
    CategorySummaryTest() {
        auto customer = p.AddClass("Customer", "Customers");
        // Customer asks for a collection, AddExisting and both retrieval modes, which show as True
        // lines and two Retrieve Records By lines.
        customer->CreateCollection = true;
        customer->CollectionName = "Customers";
        customer->IncludeAddExisting = true;
        customer->RetrieveByIdentityCol = true;
        customer->RetrieveByPrimaryKey = true;
        // Key 0 with columns is listed as a primary or unique key; key 1 with no columns is listed
        // as the identity column.
        PreviewProject::AddKey(*customer, 0, {"CustomerID", "Region"});
        PreviewProject::AddKey(*customer, 1, {});
        PreviewProject::AddProperties(*customer, 3);
        PreviewProject::AddMethod(*customer, "Retrieve");
        PreviewProject::AddMethod(*customer, "Delete");
        // One event, which the Parent/Children totals count.
        customer->MOXEvents()->Add("Changed", nullptr, true, "Changed");

        auto state = p.AddClass("State", "States");
        state->IsDomainTable = true;
        PreviewProject::AddKey(*state, 0, {"Code"});
        PreviewProject::AddProperties(*state, 1);

        auto order = p.AddClass("Order", "Orders");
        order->ParentClassName = "Customer";
        PreviewProject::AddProperties(*order, 2);

        p.AddClass("Notes");
        // xmlAssist and Unlisted appear in none of the three category listings below.
        p.AddClass("xmlAssist")->IsMTSRequiredClass = true;
        p.AddClass("Unlisted")->IsDomainTable = true;
    }

    PreviewProject p;
};

// Builds the four closing total lines, each in the code colour with the flag set and no tag.
std::vector<ShownLine> Totals(int classes, int properties, int methods, int events) {
    return {{"Total Number of Classes in this category: " + std::to_string(classes), true, Code, ""},
            {"Total Number of Properties in this category: " + std::to_string(properties), true, Code, ""},
            {"Total Number of Methods in this category: " + std::to_string(methods), true, Code, ""},
            {"Total Number of Events in this category: " + std::to_string(events), true, Code, ""}};
}

// Concatenates the parts in order.
std::vector<ShownLine> Join(std::vector<std::vector<ShownLine>> parts) {
    std::vector<ShownLine> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// LastNewKey is not set in the fixture, so it shows False; key columns are listed as Long.
const std::vector<ShownLine> CustomerBlock = {
    {"Class Name:  Customer", true, Header, "Class"},
    {"    Source Table Name: Customers", false, Code, ""},
    {"    Create a Collection Based on this class: True", false, Code, ""},
    {"    Collection Name: Customers", false, Code, "Collection"},
    {"    Include AddExisting Method in Collection: True", false, Code, ""},
    {"    Include LastNewKey Property in Collection: False", false, Code, ""},
    {"    Retrieve Records By: Identity Column Value", false, Code, ""},
    {"    Retrieve Records By: Primary Key Value", false, Code, ""},
    {"    Customers Keys:", true, Code, ""},
    {"    Key Type: Primary/Unique Key", true, Key, "FieldKey"},
    {"            Column Name: CustomerID as Long", false, Code, ""},
    {"            Column Name: Region as Long", false, Code, ""},
    {"    Key Type: Identity Column", true, Key, "FieldAuto"},
    {"", false, Code, ""},
};

const std::vector<ShownLine> OrderBlock = {
    {"Class Name:  Order", true, Header, "Class"},
    {"    Source Table Name: Orders", false, Code, ""},
    {"    Parent Class Name: Customer", false, Code, ""},
    {"", false, Code, ""},
};

TEST_F(CategorySummaryTest, EachCategoryListsItsClassesInProjectOrderWithTheirTotals) {
    // Kind 1 counts Customer and Order: 3 + 2 = 5 properties, Retrieve and Delete as 2 methods and
    // Changed as 1 event.
    const std::vector<std::pair<long, std::vector<ShownLine>>> cases = {
        {1, Join({{{"Parent/Children Classes Summary", true, Header, ""}, {"", false, Code, ""}},
                  CustomerBlock,
                  OrderBlock,
                  Totals(2, 5, 2, 1)})},
        {2, Join({{{"Lookup/Domain Classes Summary", true, Header, ""},
                   {"", false, Code, ""},
                   {"Class Name:  State", true, Header, "Class"},
                   {"    Source Table Name: States", false, Code, ""},
                   {"    States Keys:", true, Code, ""},
                   {"    Key Type: Primary/Unique Key", true, Key, "FieldKey"},
                   {"            Column Name: Code as Long", false, Code, ""},
                   {"", false, Code, ""}},
                  Totals(1, 1, 0, 0)})},
        {3, Join({{{"Additional Classes/Collections Summary", true, Header, ""},
                   {"", false, Code, ""},
                   {"Class Name:  Notes", true, Header, "Class"},
                   {"", false, Code, ""}},
                  Totals(1, 0, 0, 0)})},
    };
    for (const auto& [kind, expected] : cases) {
        // The kind picks the listing, not the node text.
        const PreviewListing listing = p.Display(kind, "any category node");
        // All lines arrive in one list render.
        ASSERT_EQ(listing.Lists.size(), 1u) << "one render at the end";
        EXPECT_EQ(Shown(listing), expected) << "kind " << kind;
        EXPECT_TRUE(listing.FitColumn);
        EXPECT_FALSE(listing.ReselectFirstEntry);
        EXPECT_FALSE(listing.RestorePointer);
    }
    EXPECT_TRUE(p.ui.Pointers.empty());
}

TEST_F(CategorySummaryTest, ARenamedClassComesLast) {
    auto customer = p.context.Classes->Item("Customer");
    // Renaming moves the class to the end of the project order, so Account follows Order.
    ASSERT_TRUE(p.context.Classes->ChangeClassName(customer, "Customer", "Account"));
    customer->ClassName = "Account";

    const auto shown = Shown(p.Display(1, "Parent/Children Classes"));

    // Index 2 is the first class header, after the heading and its blank line.
    EXPECT_EQ(std::get<0>(shown[2]), "Class Name:  Order");
    EXPECT_EQ(std::get<0>(shown[2 + OrderBlock.size()]), "Class Name:  Account");
}

TEST(CategorySummary, AnEmptyCategoryShowsItsHeadingAndTotalsOfZero) {
    PreviewProject p;
    EXPECT_EQ(Shown(p.Display(2, "Lookup/Domain Classes")),
              Join({{{"Lookup/Domain Classes Summary", true, Header, ""}, {"", false, Code, ""}},
                    Totals(0, 0, 0, 0)}));
}

TEST(PreviewDispatch, KindsZeroToFourteenHaveABuilder) {
    for (const long kind : {-1L, 15L, 100L}) {
        // Kinds outside 0 to 14 give an empty builder.
        EXPECT_FALSE(PreviewBuilderOf(kind)) << kind;
    }
    for (long kind = 0; kind <= 14; ++kind) {
        EXPECT_TRUE(PreviewBuilderOf(kind)) << kind;
    }
}

} // namespace
