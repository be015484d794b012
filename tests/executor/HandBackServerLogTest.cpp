#include "ExecutorDatabase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A pooled call hands its session back with statements that the server takes
// without an error: a hand-back whose own statement fails there (a statement
// prepared by the driver and then discarded by what it ran) passes every
// answer the calls give, and shows only in the server's log. The tests'
// cluster keeps its log where HALVEK_TEST_PG_LOG names it.
namespace {

// The lines that the server's log gained since it was from bytes long,
// written by one server process, that is one session, that report an error.
std::vector<std::string> SessionErrors(const std::string& log, std::uintmax_t from, const std::string& pid) {
    std::vector<std::string> errors;
    std::ifstream in(log);
    in.seekg(static_cast<std::streamoff>(from));
    for (std::string line; std::getline(in, line);) {
        if (line.find("[" + pid + "]") != std::string::npos && line.find("ERROR:") != std::string::npos) {
            errors.push_back(line);
        }
    }
    return errors;
}

// Each call's line of output, made by the calls program in a process of its
// own under a driver list that turns pooling on.
std::vector<std::string> PooledCalls(const std::string& connectionString,
                                     const std::vector<std::string>& calls) {
    TestDatabases::TemporaryFolder folder;
    std::ifstream in(std::string(std::getenv("ODBCSYSINI")) + "/odbcinst.ini");
    std::ofstream out(folder.Path() / "odbcinst.ini");
    out << "[ODBC]\nPooling=Yes\n\n";
    for (std::string line; std::getline(in, line);) {
        out << line << '\n' << (line.starts_with("Driver=") ? "CPTimeout=60\n" : "");
    }
    out.close();
    std::string command = "ASAN_OPTIONS=detect_leaks=0 ODBCSYSINI='" + folder.Path().string() + "' '" +
                          HALVEK_EXECUTOR_CALLS + "' '" + connectionString + "'";
    for (const std::string& call : calls) {
        command += " '" + call + "'";
    }
    std::vector<std::string> lines;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        lines.emplace_back(buffer, std::string(buffer).find('\n'));
    }
    EXPECT_EQ(pipe == nullptr ? -1 : pclose(pipe), 0);
    return lines;
}

TEST(HandBackServerLog, PooledRetrievesLeaveNoErrorInTheSessionsLog) {
    const char* log = std::getenv("HALVEK_TEST_PG_LOG");
    ASSERT_TRUE(log != nullptr && *log != '\0')
        << "HALVEK_TEST_PG_LOG is not set: this test reads the log of "
           "the PostgreSQL server that ./test starts.";
    ExecutorDatabase database(TestDatabases::Kind::PostgreSQL);
    database.Execute("CREATE TABLE T (ID integer)");
    const std::uintmax_t from = std::filesystem::file_size(log);
    const std::vector<std::string> lines =
        PooledCalls(database.ConnectionString(), {"R:SELECT pg_backend_pid()", "R:SELECT count(*) FROM T",
                                                  "R:SELECT ID FROM T", "R:SELECT pg_backend_pid()"});
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], lines[3]) << "the session is pooled";
    EXPECT_EQ(lines[1], "ok 0");
    EXPECT_EQ(SessionErrors(log, from, lines[0].substr(3)), std::vector<std::string>{});
}

} // namespace
