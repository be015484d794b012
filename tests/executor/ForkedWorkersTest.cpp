#include "ChildProcess.h"
#include "ExecutorDatabase.h"
#include "PooledCallsProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// Stellion's pooled calls in a host that loads it as a plug-in and forks
// workers after a call, as a pre-forking server does (ForkingHost.cpp): the
// workers share the driver manager's pool, and with it the host's sockets.
// Each process must get sessions of its own: every answer its own row, from
// a backend that no other process uses at the same time, and the host keeps
// its session, whoever ends first.
namespace {

using TestDatabases::Kind;

constexpr int ForkedHostCalls = 40;

// What one process of the host printed.
struct Answers {
    int Right = -1;
    std::set<std::string> Backends;
    std::string Line;
};

// The host's lines by role ("host", "worker 1", ...).
std::map<std::string, Answers> ByRole(const std::vector<std::string>& lines) {
    std::map<std::string, Answers> roles;
    for (const std::string& line : lines) {
        const std::size_t slash = line.find('/');
        const std::size_t count = line.rfind(' ', slash);
        if (slash == std::string::npos || count == std::string::npos) {
            continue;
        }
        Answers& answers = roles[line.substr(0, count)];
        answers.Line = line;
        answers.Right = std::stoi(line.substr(count + 1, slash - count - 1));
        std::istringstream pids(line.substr(line.find(' ', slash) + 1));
        for (std::string pid;
             std::getline(pids, pid, ',') && !pid.empty() && pid.find(' ') == std::string::npos;) {
            answers.Backends.insert(pid);
        }
    }
    return roles;
}

bool Share(const std::set<std::string>& a, const std::set<std::string>& b) {
    return std::ranges::any_of(a, [&](const std::string& pid) { return b.contains(pid); });
}

class ForkedWorkers : public testing::TestWithParam<bool> {
protected:
    ForkedWorkers() { WritePoolingDriverList(folder.Path()); }

    // The test database, directly or through pgbouncer.
    std::string Connection() const {
        if (!GetParam()) {
            return database.ConnectionString();
        }
        return TestDatabases::WithConnectionKey(
            TestDatabases::PgbouncerConnectionString(), "Database",
            TestDatabases::ConnectionKey(database.ConnectionString(), "Database"));
    }

    std::map<std::string, Answers> Host() const {
        const CommandRun run =
            RunCommand("ASAN_OPTIONS=detect_leaks=0 ODBCSYSINI=" + ShellQuoted(folder.Path().string()) +
                       " timeout -s KILL 60 " + ShellQuoted(HALVEK_FORKING_HOST) + " " +
                       ShellQuoted(HALVEK_STELLION_PLUGIN) + " " + ShellQuoted(Connection()) + " " +
                       std::to_string(ForkedHostCalls));
        EXPECT_EQ(run.Status, 0) << "a process of the host did not end by itself:\n" << run.Output;
        return ByRole(run.Lines());
    }

    TestDatabases::TemporaryFolder folder;
    ExecutorDatabase database{Kind::PostgreSQL};
};

TEST_P(ForkedWorkers, EachProcessGetsSessionsOfItsOwnAndTheHostKeepsItsSession) {
    std::map<std::string, Answers> roles = Host();
    const std::vector<std::string> together{"host", "early", "worker 1", "worker 2", "grandchild"};
    const std::vector<std::string> all{"host before", "host",       "early",      "worker 1",
                                       "worker 2",    "grandchild", "host after", "late"};
    for (const std::string& role : all) {
        ASSERT_TRUE(roles.contains(role)) << role << " printed nothing";
        const int calls = role == "host before" ? 1 : ForkedHostCalls;
        EXPECT_EQ(roles[role].Right, calls) << "wrong answers: " << roles[role].Line;
    }
    for (std::size_t i = 0; i < together.size(); ++i) {
        for (std::size_t j = i + 1; j < together.size(); ++j) {
            EXPECT_FALSE(Share(roles[together[i]].Backends, roles[together[j]].Backends))
                << roles[together[i]].Line << "\n"
                << roles[together[j]].Line;
        }
    }
    const std::set<std::string>& first = roles["host before"].Backends;
    EXPECT_EQ(roles["host"].Backends, first) << "the host's pooled session served its calls";
    EXPECT_EQ(roles["host after"].Backends, first) << "the host's session outlived its workers";
    EXPECT_FALSE(Share(roles["late"].Backends, first)) << roles["late"].Line;
}

INSTANTIATE_TEST_SUITE_P(DirectlyAndThroughPgbouncer, ForkedWorkers, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "ThroughPgbouncer" : "Directly";
                         });

// The lines of the storm host (ForkStormHost.cpp), run under the driver list of
// the folder, with the library preloaded where one is named; the host is
// killed after a bound that no run reaches.
std::vector<std::string> StormHost(const std::filesystem::path& drivers, const std::string& arguments,
                                   const std::string& preload = "") {
    const CommandRun run = RunCommand(
        "ASAN_OPTIONS=detect_leaks=0 ODBCSYSINI=" + ShellQuoted(drivers.string()) + " timeout -s KILL 300 " +
        (preload.empty() ? "" : "env LD_PRELOAD=" + ShellQuoted(preload) + " ") +
        ShellQuoted(HALVEK_FORK_STORM_HOST) + " " + ShellQuoted(HALVEK_STELLION_PLUGIN) + " " + arguments);
    std::vector<std::string> lines = run.Lines();
    lines.push_back("status " + std::to_string(run.Status));
    return lines;
}

// The lines that are not the expected ones.
std::vector<std::string> Unlike(const std::vector<std::string>& lines, const std::string& expected) {
    std::vector<std::string> unlike;
    std::ranges::copy_if(lines, std::back_inserter(unlike),
                         [&](const std::string& line) { return !line.ends_with(expected); });
    return unlike;
}

// A fork while other threads are inside SQLite calls, which take SQLite's own
// memory lock: each child makes a PostgreSQL and a SQLite call and ends by
// itself, whatever the threads were doing at its fork.
struct Storm {
    const char* Name;
    const char* Strings; // one connection string for every SQLite call, or a new one for each
    int PostgresThreads;

    friend void PrintTo(const Storm& storm, std::ostream* out) { *out << storm.Name; }
};

class ForkStorm : public testing::TestWithParam<Storm> {};

TEST_P(ForkStorm, EveryChildEndsByItself) {
    // A fork that waits for no SQLite call hangs a sixth to a third of the
    // children: 20 forks a case find it, where more would only keep the
    // callers' threads busy beside the rest of the suite.
    constexpr int Forks = 20;
    const TestDatabases::TemporaryFolder folder;
    WritePoolingDriverList(folder.Path());
    const ExecutorDatabase postgres(Kind::PostgreSQL);
    const std::filesystem::path file = folder.Path() / "storm.db";
    std::ofstream(file).close();
    const std::vector<std::string> lines = StormHost(
        folder.Path(), "storm " + ShellQuoted(postgres.ConnectionString()) + " " +
                           ShellQuoted(file.string()) + " " + GetParam().Strings + " " +
                           std::to_string(GetParam().PostgresThreads) + " " + std::to_string(Forks));
    std::vector<std::string> children;
    std::ranges::copy_if(lines, std::back_inserter(children),
                         [](const std::string& line) { return line.starts_with("child "); });
    EXPECT_EQ(Unlike(children, " ok"), std::vector<std::string>{});
    EXPECT_EQ(children.size(), static_cast<std::size_t>(Forks));
    EXPECT_EQ(lines.back(), "status 0");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_TRUE(lines[lines.size() - 2].ends_with(" failed 0")) << lines[lines.size() - 2];
}

INSTANTIATE_TEST_SUITE_P(SqliteThreads, ForkStorm,
                         testing::Values(Storm{"OneString", "one", 0}, Storm{"NewStrings", "new", 0},
                                         Storm{"NewStringsBesidePostgres", "new", 4}),
                         [](const testing::TestParamInfo<Storm>& info) { return info.param.Name; });

// A fork while other threads make the process's first calls, which make what
// the process keeps for all its calls (the user's home folder, the settings
// files read, the drivers' libraries found, with the driver manager pooling
// the kept SQLite sessions): each child makes a PostgreSQL and a SQLite call
// and ends by itself, whenever it was forked, however the driver manager is
// set.
class ForkAtFirstCalls : public testing::TestWithParam<bool> {
protected:
    ForkAtFirstCalls() { TestDatabases::WriteDriverList(folder.Path(), 60, GetParam()); }

    // The lines of the storm host's runs in the mode; the host ends with
    // status 0.
    std::vector<std::string> Runs(const std::string& mode, int runs, const std::string& rest = "",
                                  const std::string& preload = "") {
        std::vector<std::string> lines =
            StormHost(folder.Path(),
                      mode + " " + ShellQuoted(postgres.ConnectionString()) + " " +
                          ShellQuoted(file.string()) + " " + std::to_string(runs) + " " + rest,
                      preload);
        EXPECT_EQ(lines.back(), "status 0");
        lines.pop_back();
        EXPECT_EQ(lines.size(), static_cast<std::size_t>(runs)) << testing::PrintToString(lines);
        return lines;
    }

    const TestDatabases::TemporaryFolder folder;
    const ExecutorDatabase postgres{Kind::PostgreSQL};
    const std::filesystem::path file = [this] {
        const std::filesystem::path made = folder.Path() / "first.db";
        std::ofstream(made).close();
        return made;
    }();
};

TEST_P(ForkAtFirstCalls, EveryChildEndsByItself) {
    // Where a fork waits for none of that, one child in ten to twenty hangs:
    // twenty runs, a millisecond apart, find it, and the widened windows
    // below the rest.
    EXPECT_EQ(Unlike(Runs("first", 20), " ok"), std::vector<std::string>{});
}

// The process's first call, to one database, with every making of something
// for the process widened to 20 ms (SlowMaking.cpp): a fork a few
// milliseconds into it lands inside whatever that call makes, and the child
// ends by itself all the same.
TEST_P(ForkAtFirstCalls, AForkInsideWhatTheFirstCallMakesWaitsForIt) {
    for (const char* database : {"postgres", "sqlite"}) {
        // Unwidened, a fork 0-5 ms into the first pooled call hung one child
        // in fifty; widened, every fork 4-11 ms into it.
        EXPECT_EQ(Unlike(Runs("first-of", 8, std::string(database) + " 4 11", HALVEK_SLOW_MAKING), " ok"),
                  std::vector<std::string>{})
            << database;
    }
}

INSTANTIATE_TEST_SUITE_P(PoolingOrNot, ForkAtFirstCalls, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Pooling" : "NotPooling";
                         });

// A child that calls once its parent's pooled session, idle in the pool at
// the fork, has idled past the driver's CPTimeout in the child's copy of the
// pool: the parent, calling every 20 ms, keeps its one session, and every
// call answers.
class OutlivingChild : public ForkedWorkers {};

TEST_P(OutlivingChild, LeavesTheParentsSessionAlone) {
    constexpr int Rounds = 3;
    const TestDatabases::TemporaryFolder shortIdle;
    TestDatabases::WriteDriverList(shortIdle.Path(), 1, true);
    const std::vector<std::string> lines = StormHost(
        shortIdle.Path(), "outlive " + ShellQuoted(Connection()) + " " + std::to_string(Rounds) + " 2500");
    ASSERT_EQ(lines.size(), Rounds + 2u) << testing::PrintToString(lines);
    EXPECT_EQ(Unlike({lines.begin(), lines.begin() + Rounds}, " ok"), std::vector<std::string>{});
    const std::map<std::string, Answers> parent = ByRole({lines[Rounds]});
    ASSERT_TRUE(parent.contains("parent")) << lines[Rounds];
    const Answers& answers = parent.at("parent");
    EXPECT_GT(answers.Right, 0) << answers.Line;
    EXPECT_EQ(answers.Line.find("first wrong"), std::string::npos) << answers.Line;
    EXPECT_EQ(answers.Backends.size(), 1u) << "the parent's session was ended: " << answers.Line;
    EXPECT_EQ(lines.back(), "status 0");
}

INSTANTIATE_TEST_SUITE_P(DirectlyAndThroughPgbouncer, OutlivingChild, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "ThroughPgbouncer" : "Directly";
                         });

// A child forked while its parent's session sits in the pool, after the
// driver list's CPTimeout was cut: the child reads the list as it stands and
// takes the session for idle past its time, while the pool lends it on by
// the time it was pooled under. The child gets a session of its own all the
// same, and the parent keeps its session.
TEST(ForkAfterTheIdleTimeWasCut, TheChildGetsASessionOfItsOwn) {
    const TestDatabases::TemporaryFolder folder;
    TestDatabases::WriteDriverList(folder.Path(), 60, true);
    const ExecutorDatabase postgres(Kind::PostgreSQL);
    const std::vector<std::string> lines =
        StormHost(folder.Path(), "shortened " + ShellQuoted(postgres.ConnectionString()) + " " +
                                     ShellQuoted((folder.Path() / "odbcinst.ini").string()));
    ASSERT_EQ(lines.size(), 3u) << testing::PrintToString(lines);
    ASSERT_TRUE(lines[0].starts_with("child ") && lines[1].starts_with("parent "))
        << testing::PrintToString(lines);
    const std::string child = lines[0].substr(6);
    const std::string parent = lines[1].substr(7);
    const std::string first = parent.substr(0, parent.find(','));
    EXPECT_EQ(parent, first + "," + first) << "the parent's session was ended";
    EXPECT_NE(child, first) << "the child was lent its parent's session";
    EXPECT_EQ(lines.back(), "status 0");
}

} // namespace
