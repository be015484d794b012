#include "TestDatabases.h"
#include "ChildProcess.h"

#include "db/Connection.h"

#include <gtest/gtest.h>

namespace {

// A database that a program's static drops at its exit is dropped, and the
// program ends as it should: the session that the support code keeps for
// the process is still there for it.
TEST(TestDatabases, AStaticDropsItsDatabaseAtExit) {
    const CommandRun run = RunCommand("timeout -s KILL 60 " + ShellQuoted(HALVEK_DROPPED_AT_EXIT));
    ASSERT_EQ(run.Status, 0) << run.Output;
    ASSERT_EQ(run.Lines().size(), 1u) << run.Output;
    db::Connection server;
    server.Open(TestDatabases::PostgresServerConnectionString());
    EXPECT_EQ(server.Query("SELECT count(*) FROM pg_database WHERE datname = '" + run.Lines()[0] + "'")
                  .Row(0)
                  .at(0),
              db::DbValue("0"));
}

} // namespace
