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

std::vector<std::string> BoxResults(const RecordingUserInterface& ui) {
    std::vector<std::string> results;
    for (const MessageBoxRequest& box : ui.Boxes) {
        EXPECT_EQ(box.Title, "Invalid Name Detected");
        results.push_back(box.Text.substr(box.Text.rfind("changed to '") + 12));
        results.back().pop_back();
    }
    return results;
}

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
        EXPECT_EQ(BoxResults(ui), test.BoxResults) << test.Name;
    }
}

// A column of the data source keeps no word the generation run refuses, even
// one that only the removal of its underscores makes.
TEST(CleanMemberNameTest, AColumnNameLosesEveryWordTheRunRefuses) {
    const std::vector<CleanCase> cases{
        {"event", "aevent", {"aevent"}},
        {"debug", "adebug", {"adebug"}},
        {"object", "aobject", {"aobject"}},
        {"de_bug", "adebug", {"adebug"}},
        {"Event Type", "EventType", {"Event_Type"}},
        {"type", "atype", {"atype"}},
        {"received_time", "receivedtime", {}},
    };
    for (const CleanCase& test : cases) {
        RecordingUserInterface ui;
        ProgramContext context(ui);
        EXPECT_EQ(CleanSourceMemberName(context, test.Name), test.Cleaned) << test.Name;
        EXPECT_EQ(BoxResults(ui), test.BoxResults) << test.Name;
    }
}
