#include "CSProcess.h"
#include "ExecutorDatabase.h"

#include <gtest/gtest.h>

#include <latch>
#include <map>
#include <thread>

// Many callers at once, each with its own executor as the component's
// apartments give them, against one database with the transaction log in the
// same database: every call ends with its own reply, every successful call
// leaves exactly its row and a completed log row, and every failing call
// reports its failure and leaves no row.
namespace {

using TestDatabases::Kind;

constexpr int Callers = 6;
constexpr int CallsEach = 3;

// Every third call adds its row and then fails on a column the table lacks.
bool Fails(int call) {
    return call % 3 == 2;
}

std::string Caller(int caller, int call) {
    return std::to_string(caller) + "-" + std::to_string(call);
}

class ManyCallersTest : public testing::TestWithParam<Kind> {
protected:
    ManyCallersTest() : database(GetParam()) {
        database.Execute("CREATE TABLE Orders (\"ID\" " + database.IdentityColumnType() +
                         ", \"Caller\" INTEGER, \"Turn\" INTEGER)");
    }

    std::string Directive(int caller, int call) const {
        const std::string order = "<Order Table=\"Orders\"><Fields><ID F=\"ID\" V=\"0\" IsID=\"1\"/><Caller "
                                  "F=\"Caller\" V=\"" +
                                  std::to_string(caller) + "\"/><Turn F=\"Turn\" V=\"" +
                                  std::to_string(call) + "\"/></Fields></Order>";
        const std::string failing =
            Fails(call) ? "<Bad Table=\"Orders\"><Fields><X F=\"NoSuchColumn\" V=\"1\"/></Fields></Bad>" : "";
        return "<JOVCP CON=\"" + database.ConnectionString() + "\" OP=\"AddNew\" LogToDB=\"" +
               database.ConnectionString() + "\" LogToTable=\"TransactionAuditTrail\" User=\"" +
               Caller(caller, call) + "\"><Mods>" + order + failing + "</Mods></JOVCP>";
    }

    // The replies, by caller and call.
    std::vector<std::vector<std::string>> CallAtOnce() const {
        std::vector<std::vector<std::string>> replies(Callers, std::vector<std::string>(CallsEach));
        std::vector<std::thread> threads;
        // The callers start together, so that their first connects meet.
        std::latch start(Callers);
        for (int caller = 0; caller < Callers; ++caller) {
            threads.emplace_back([&, caller] {
                JOVCS::CSProcess process;
                start.arrive_and_wait();
                for (int call = 0; call < CallsEach; ++call) {
                    replies[caller][call] = process.ExecuteDirectives(Directive(caller, call));
                }
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        return replies;
    }

    ExecutorDatabase database;
};

TEST_P(ManyCallersTest, EachCallGetsItsOwnReplyAndLeavesExactlyItsOwnRow) {
    const std::vector<std::vector<std::string>> replies = CallAtOnce();

    std::map<std::string, std::string> expectedRows; // "caller|call" by ID
    std::map<std::string, std::string> expectedLog;  // Complete by user
    for (int caller = 0; caller < Callers; ++caller) {
        for (int call = 0; call < CallsEach; ++call) {
            const std::string& reply = replies[caller][call];
            expectedLog[Caller(caller, call)] = Fails(call) ? "0" : "1";
            if (Fails(call)) {
                EXPECT_TRUE(reply.starts_with("<ERROR>")) << reply;
                EXPECT_NE(reply.find("NoSuchColumn"), std::string::npos) << reply;
                continue;
            }
            const std::string head = "<JOVRET><Mods><Order><Fields><ID V=\"";
            const std::string tail = "\"/></Fields></Order></Mods></JOVRET>";
            ASSERT_TRUE(reply.starts_with(head) && reply.ends_with(tail)) << reply;
            const std::string id = reply.substr(head.size(), reply.size() - head.size() - tail.size());
            EXPECT_TRUE(expectedRows.emplace(id, std::to_string(caller) + "|" + std::to_string(call)).second)
                << "identity " << id << " given twice";
        }
    }

    std::map<std::string, std::string> rows;
    for (const std::string& row : database.Rows("SELECT \"ID\", \"Caller\", \"Turn\" FROM Orders")) {
        const std::size_t bar = row.find('|');
        EXPECT_TRUE(rows.emplace(row.substr(0, bar), row.substr(bar + 1)).second) << row;
    }
    EXPECT_EQ(rows, expectedRows);

    std::map<std::string, std::string> log;
    for (const std::string& row : database.Rows(
             "SELECT \"ByUser\", \"Complete\" FROM TransactionAuditTrail ORDER BY \"IDTransaction\"")) {
        const std::size_t bar = row.find('|');
        EXPECT_TRUE(log.emplace(row.substr(0, bar), row.substr(bar + 1)).second) << "logged twice: " << row;
    }
    EXPECT_EQ(log, expectedLog);
}

INSTANTIATE_TEST_SUITE_P(Executor, ManyCallersTest, testing::Values(Kind::SQLite, Kind::PostgreSQL));

} // namespace
