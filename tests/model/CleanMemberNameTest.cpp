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

// One box at most, naming the name the member gets.
TEST(CleanMemberNameTest, NeverEmptyNeverReservedAndBoxedWhereTheNameChanges) {
    const std::vector<CleanCase> cases{
        {"FirstName", "FirstName", {}},
        {"First Name", "FirstName", {"FirstName"}},
        {"unit_price", "unitprice", {}},
        {"Unit Price", "UnitPrice", {"UnitPrice"}},
        {"", "InvalidName", {"InvalidName"}},
        {"___", "InvalidName", {"InvalidName"}},
        {"Da_te", "aDate", {"aDate"}},
        {"_1st", "A1st", {"A1st"}},
        {"2003 Sales", "A2003Sales", {"A2003Sales"}},
        {"Order_ID", "OrderID", {}},
        {" . ", "InvalidName", {"InvalidName"}},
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
