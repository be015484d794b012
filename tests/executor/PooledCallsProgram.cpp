#include "PooledCallsProgram.h"

#include "ChildProcess.h"
#include "TestDatabases.h"

#include <gtest/gtest.h>

void WritePoolingDriverList(const std::filesystem::path& folder) {
    TestDatabases::WriteDriverList(folder, 60, true);
}

std::vector<std::string> CallsInProcess(const std::vector<std::string>& calls, const std::string& connection,
                                        const std::filesystem::path& drivers,
                                        const std::filesystem::path& odbcIni, const std::string& user) {
    // The driver manager keeps an iconv descriptor of each pooled
    // connection that it never frees.
    std::string command = (user.empty() ? "" : "runuser -u " + ShellQuoted(user) + " -- env ") +
                          "ASAN_OPTIONS=detect_leaks=0 ODBCSYSINI=" + ShellQuoted(drivers.string()) +
                          (odbcIni.empty() ? "" : " ODBCINI=" + ShellQuoted(odbcIni.string())) + " " +
                          ShellQuoted(HALVEK_EXECUTOR_CALLS) + " " + ShellQuoted(connection);
    for (const std::string& call : calls) {
        command += " " + ShellQuoted(call);
    }
    const CommandRun run = RunCommand(command);
    EXPECT_EQ(run.Status, 0);
    return run.Lines();
}
