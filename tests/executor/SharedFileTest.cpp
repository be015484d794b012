#include "CSProcess.h"
#include "ExecutorDatabase.h"
#include "SharedFileDirective.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <sys/wait.h>

// Programs that share a SQLite file: each call's transaction takes the file's
// write lock when it begins, so calls from several programs queue on it and
// all finish; with a Timeout of a few seconds a lock cycle would show as a
// failed call, not as a slow test.
namespace {

using TestDatabases::Kind;

constexpr int Programs = 4;
constexpr int CallsPerCaller = 5;
constexpr int Rows = 10;

// The connection string of the database with a wait of a few seconds.
std::string WithTimeout(const std::string& connectionString, int milliseconds) {
    return connectionString + "Timeout=" + std::to_string(milliseconds) + ";";
}

// A second program that writes into the file while the test goes on.
class Writer {
public:
    Writer(const std::string& connectionString, int caller) {
        const std::string command = std::string("'") + HALVEK_SHARED_FILE_WRITER + "' '" + connectionString +
                                    "' " + std::to_string(caller) + " " + std::to_string(CallsPerCaller) +
                                    " " + std::to_string(Rows);
        pipe_ = popen(command.c_str(), "r");
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    ~Writer() {
        if (pipe_ != nullptr) {
            pclose(pipe_);
        }
    }

    // The replies, one a line, once the program has ended; its exit status.
    std::vector<std::string> Replies(int& status) {
        std::string text;
        char buffer[4096];
        while (pipe_ != nullptr && std::fgets(buffer, sizeof buffer, pipe_) != nullptr) {
            text += buffer;
        }
        status = pipe_ == nullptr ? -1 : pclose(pipe_);
        pipe_ = nullptr;
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

private:
    FILE* pipe_ = nullptr;
};

class SharedFileTest : public testing::Test {
protected:
    SharedFileTest() : database(Kind::SQLite) {
        database.Execute("CREATE TABLE Orders (\"Caller\" INTEGER, \"Turn\" INTEGER, \"Row\" INTEGER)");
    }

    ExecutorDatabase database;
};

TEST_F(SharedFileTest, CallsFromSeveralProgramsAllFinishWithEverySetOfRows) {
    const std::string connection = WithTimeout(database.ConnectionString(), 3000);
    std::vector<std::unique_ptr<Writer>> writers;
    for (int caller = 1; caller <= Programs; ++caller) {
        writers.push_back(std::make_unique<Writer>(connection, caller));
    }
    // The test's own process is caller 0.
    JOVCS::CSProcess process;
    std::vector<std::vector<std::string>> replies(Programs + 1);
    for (int call = 0; call < CallsPerCaller; ++call) {
        replies[0].push_back(process.ExecuteDirectives(SharedFileDirective(connection, 0, call, Rows)));
    }
    for (int caller = 1; caller <= Programs; ++caller) {
        int status = 0;
        replies[caller] = writers[caller - 1]->Replies(status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "program " << caller << ": " << status;
    }

    std::set<std::string> expectedRows;
    std::set<std::string> expectedLog;
    for (int caller = 0; caller <= Programs; ++caller) {
        ASSERT_EQ(replies[caller].size(), static_cast<std::size_t>(CallsPerCaller)) << "caller " << caller;
        for (int call = 0; call < CallsPerCaller; ++call) {
            EXPECT_TRUE(replies[caller][call].starts_with("<JOVRET>")) << replies[caller][call];
            expectedLog.insert(std::to_string(caller) + "-" + std::to_string(call) + "|1");
            for (int row = 0; row < Rows; ++row) {
                expectedRows.insert(std::to_string(caller) + "|" + std::to_string(call) + "|" +
                                    std::to_string(row));
            }
        }
    }
    const std::vector<std::string> rows = database.Rows("SELECT \"Caller\", \"Turn\", \"Row\" FROM Orders");
    EXPECT_EQ(rows.size(), expectedRows.size()) << "a row written twice";
    EXPECT_EQ(std::set<std::string>(rows.begin(), rows.end()), expectedRows);
    const std::vector<std::string> log =
        database.Rows("SELECT \"ByUser\", \"Complete\" FROM TransactionAuditTrail");
    EXPECT_EQ(log.size(), expectedLog.size()) << "a call logged twice";
    EXPECT_EQ(std::set<std::string>(log.begin(), log.end()), expectedLog);
}

// A call that waits longer than its Timeout for the file's write lock ends
// with an error that names the file, and leaves no row.
TEST_F(SharedFileTest, AWaitThatRunsOutNamesTheLockedFile) {
    const std::string file = database.Rows("SELECT file FROM pragma_database_list WHERE name = 'main'").at(0);
    db::Connection holder;
    holder.Open(database.ConnectionString());
    holder.BeginTrans();
    holder.Execute("INSERT INTO Orders VALUES (9, 9, 9)");

    JOVCS::CSProcess process;
    const std::string reply = process.ExecuteDirectives(
        SharedFileDirective(WithTimeout(database.ConnectionString(), 200), 1, 0, Rows));
    holder.RollbackTrans();

    EXPECT_TRUE(reply.starts_with("<ERROR>")) << reply;
    EXPECT_NE(reply.find("The database file \"" + file + "\" is locked by another program."),
              std::string::npos)
        << reply;
    EXPECT_TRUE(database.Rows("SELECT * FROM Orders").empty());
}

} // namespace
