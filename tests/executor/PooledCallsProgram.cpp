#include "PooledCallsProgram.h"

#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

void WritePoolingDriverList(const std::filesystem::path& folder) {
    std::ifstream in(std::string(std::getenv("ODBCSYSINI")) + "/odbcinst.ini");
    std::ofstream out(folder / "odbcinst.ini");
    out << "[ODBC]\nPooling=Yes\n\n";
    for (std::string line; std::getline(in, line);) {
        out << line << '\n';
        if (line.starts_with("Driver=")) {
            out << "CPTimeout=60\n";
        }
    }
}

std::vector<std::string> CallsInProcess(const std::vector<std::string>& calls, const std::string& connection,
                                        const std::filesystem::path& drivers,
                                        const std::filesystem::path& odbcIni) {
    // The driver manager keeps an iconv descriptor of each pooled
    // connection that it never frees.
    std::string command = "ASAN_OPTIONS=detect_leaks=0 ODBCSYSINI=" + ShellQuoted(drivers.string()) +
                          (odbcIni.empty() ? "" : " ODBCINI=" + ShellQuoted(odbcIni.string())) + " " +
                          ShellQuoted(HALVEK_EXECUTOR_CALLS) + " " + ShellQuoted(connection);
    for (const std::string& call : calls) {
        command += " " + ShellQuoted(call);
    }
    const CommandRun run = RunCommand(command);
    EXPECT_EQ(run.Status, 0);
    return run.Lines();
}
