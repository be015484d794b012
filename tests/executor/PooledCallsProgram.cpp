#include "PooledCallsProgram.h"

#include "ChildProcess.h"
#include "TestDatabases.h"

#include <gtest/gtest.h>

namespace {

// The libraries of the build tree that the program loads, as ldd finds them.
std::vector<std::filesystem::path> BuildLibraries(const std::string& program) {
    std::vector<std::filesystem::path> found;
    for (const std::string& line : RunCommand("ldd " + ShellQuoted(program)).Lines()) {
        const std::size_t from = line.find(" => ");
        const std::size_t to = line.rfind(" (");
        if (from == std::string::npos || to == std::string::npos || to < from) {
            continue;
        }
        const std::string path = line.substr(from + 4, to - from - 4);
        if (path.starts_with(HALVEK_BUILD_FOLDER "/")) {
            found.emplace_back(path);
        }
    }
    return found;
}

// The command that runs a copy of the program, with the build tree's
// libraries it loads, in the folder: another user may not reach the build
// tree (a clone in a home folder that only its owner enters).
std::string CopiedInto(const std::filesystem::path& folder) {
    const auto overwrite = std::filesystem::copy_options::overwrite_existing;
    const std::filesystem::path program = folder / std::filesystem::path(HALVEK_EXECUTOR_CALLS).filename();
    std::filesystem::copy_file(HALVEK_EXECUTOR_CALLS, program, overwrite);
    for (const std::filesystem::path& library : BuildLibraries(HALVEK_EXECUTOR_CALLS)) {
        std::filesystem::copy_file(library, folder / library.filename(), overwrite);
    }
    return "LD_LIBRARY_PATH=" + ShellQuoted(folder.string()) + " " + ShellQuoted(program.string());
}

} // namespace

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
                          (user.empty() ? ShellQuoted(HALVEK_EXECUTOR_CALLS) : CopiedInto(drivers)) + " " +
                          ShellQuoted(connection);
    for (const std::string& call : calls) {
        command += " " + ShellQuoted(call);
    }
    const CommandRun run = RunCommand(command);
    EXPECT_EQ(run.Status, 0);
    return run.Lines();
}
