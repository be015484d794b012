#include "ChildProcess.h"
#include "ExecutorDatabase.h"
#include "PooledCallsProgram.h"
#include "ServerProxy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// A handle that the database layer keeps connected for its retry (its
// session's rollback and end both failed) in a host that loads Stellion as a
// plug-in: the host may unload the plug-in, or fork, while it waits. The host
// (ParkingHost.cpp) runs under a driver list that pools, through a proxy that
// fails the rollback and the end of the session.
namespace {

using TestDatabases::Kind;

class ParkedHandlesHost : public testing::Test {
protected:
    ParkedHandlesHost() {
        database.Execute("CREATE TABLE T (ID SERIAL PRIMARY KEY, Name VARCHAR(20))");
        WritePoolingDriverList(folder.Path());
        proxy.Fail({"ROLLBACK", "BEGIN;ROLLBACK", "SET LOCAL ROLE NONE;*"});
    }

    std::string Key(const std::string& key) const {
        return TestDatabases::ConnectionKey(database.ConnectionString(), key);
    }

    // A directive whose second row names no table: its transaction's
    // rollback, which the proxy fails, parks the session's handle.
    std::string FailingDirective() const {
        std::string connection;
        for (const char c : TestDatabases::WithConnectionKey(database.ConnectionString(), "Port",
                                                             std::to_string(proxy.Port()))) {
            connection += c == '&' ? "&amp;" : c == '"' ? "&quot;" : std::string(1, c);
        }
        return "<JOVCP CON=\"" + connection +
               "\" OP=\"AddNew\"><Mods><A Table=\"T\"><Fields><N F=\"Name\" V=\"failed\"/></Fields></A>"
               "<B Table=\"Missing\"><Fields><N F=\"Name\" V=\"x\"/></Fields></B></Mods></JOVCP>";
    }

    // The host's lines; it must end by itself, with status 0. One that runs
    // past ten minutes has hung and is killed: room for a loaded Debug build.
    std::vector<std::string> Host(const std::vector<std::string>& arguments) const {
        std::string command =
            "ASAN_OPTIONS=detect_leaks=0 ODBCSYSINI=" + ShellQuoted(folder.Path().string()) +
            " timeout -s KILL 600 " + ShellQuoted(HALVEK_PARKING_HOST) + " " +
            ShellQuoted(HALVEK_STELLION_PLUGIN) + " " + ShellQuoted(FailingDirective());
        for (const std::string& argument : arguments) {
            command += " " + ShellQuoted(argument);
        }
        const CommandRun run = RunCommand(command);
        EXPECT_EQ(run.Status, 0) << "the host did not end by itself";
        return run.Lines();
    }

    TestDatabases::TemporaryFolder folder;
    ExecutorDatabase database{Kind::PostgreSQL};
    ServerProxy proxy{Key("Server"), std::stoi(Key("Port"))};
};

// The host unloads the plug-in, and with it Stellion, while the handle waits:
// the thread that tries it again each second runs on, its library still
// loaded, and the host lives.
TEST_F(ParkedHandlesHost, UnloadsThePluginWhileAHandleWaitsAndLives) {
    const std::vector<std::string> lines = Host({"unload"});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Missing"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], "alive");
    EXPECT_GE(proxy.Failed(), 3) << "the session's rollback, and its end, failed";
}

// A child of fork shares the parked handle's session with the parent: it
// never tries its copy, which would send a rollback on the parent's socket
// and, once the parent ended the session on the server, close it; the copy
// stays as it stands until the child ends.
TEST_F(ParkedHandlesHost, AChildOfForkLeavesItsCopyOfTheParkedHandleAlone) {
    const std::vector<std::string> lines = Host({"fork", database.ConnectionString()});
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("Missing"), std::string::npos) << lines[0];
    const std::vector<std::string> ends(lines.begin() + 1, lines.end());
    EXPECT_NE(std::ranges::find(ends, "parent ended 1"), ends.end());
    EXPECT_NE(std::ranges::find(ends, "child sockets closed 0"), ends.end()) << ends[0] << " / " << ends[1];
    EXPECT_EQ(database.Rows("SELECT count(*) FROM T"), std::vector<std::string>{"0"});
}

} // namespace
