#include "CleanMemberName.h"
#include "ProgramContext.h"
#include "RecordingUserInterface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct CleanCase {
    std::string Name;
    std::string Cleaned;
    std::vector<std::string> BoxResults; // the names the "Invalid Name Detected" boxes give, in order
};

} // namespace

// The first box names the cleaned name before its underscores go; a second
// one, only where removing them undid the cleaning, names the final name.
TEST(CleanMemberNameTest, NeverEmptyNeverReservedAndBoxedWhereTheNameChanges) {
    const std::vector<CleanCase> cases{
        {"FirstName", "FirstName", {}},
        {"First Name", "FirstName", {"First_Name"}},
        {"first name", "firstname", {"first_name"}},
        {"unit_price", "unitprice", {}},
        {"Unit Price", "UnitPrice", {"Unit_Price"}},
        {"Order Date", "OrderDate", {"Order_Date"}},
        {"", "InvalidName", {"InvalidName"}},
        {"___", "InvalidName", {"InvalidName"}},
        {"Da_te", "aDate", {"aDate"}},
        {"Da te", "aDate", {"Da_te", "aDate"}},
        {"_1st", "A1st", {"A1st"}},
        {"2003 Sales", "A2003Sales", {"A2003_Sales"}},
        {"Order_ID", "OrderID", {}},
        {" . ", "InvalidName", {"___", "InvalidName"}},
    };
    for (const CleanCase& test : cases) {
        RecordingUserInterface ui;
        ProgramContext context(ui);
        EXPECT_EQ(CleanMemberName(context, test.Name), test.Cleaned) << test.Name;
        std::vector<std::string> results;
        for (const MessageBoxRequest& box : ui.Boxes) {
            EXPECT_EQ(box.Title, "Invalid Name Detected");
            results.push_back(box.Text.substr(box.Text.rfind("changed to '") + 12));
            results.back().pop_back();
        }
        EXPECT_EQ(results, test.BoxResults) << test.Name;
    }
}
