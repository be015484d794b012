/*
 * Tests DataSourceConnection, which owns a db::Connection and the string it was opened with. It
 * keeps context.DataSourceErrors pointed at the connection it currently holds, so that the error
 * report reads that connection's errors. The pointer is set on construction, follows Replace and
 * Release, and is cleared when the object goes away.
 */
#include "DataSourceConnection.h"
#include "ErrorNumber.h"
#include "Globals.h"
#include "RecordingUserInterface.h"
#include "TestDatabases.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a user interface that records message boxes, a context bound to it, and a SQLite
// database.
class DataSourceConnectionTest : public testing::Test {
protected:
    RecordingUserInterface ui;
    ProgramContext context{ui};
    TestDatabases::SqliteDatabase database;
};

TEST_F(DataSourceConnectionTest, StartsWithANewClosedConnectionWhoseErrorsTheReportReads) {
    DataSourceConnection connection(context);
    EXPECT_FALSE(connection.Connection().IsOpen());
    EXPECT_EQ(connection.ConnectionString(), "");
    EXPECT_EQ(context.DataSourceErrors, &connection.Connection());
}

TEST_F(DataSourceConnectionTest, OpensOnAStringAndReopensOnTheNext) {
    DataSourceConnection connection(context);
    connection.Open(database.ConnectionString());
    EXPECT_TRUE(connection.Connection().IsOpen());
    // Opening again while already open succeeds.
    connection.Open(database.ConnectionString());
    EXPECT_TRUE(connection.Connection().IsOpen());
    EXPECT_EQ(connection.ConnectionString(), database.ConnectionString());
}

TEST_F(DataSourceConnectionTest, AStringThatCannotBeOpenedStaysWithItsErrorsForTheReport) {
    DataSourceConnection connection(context);
    connection.Open(database.ConnectionString());
    const std::string missing = "PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=/nonexistent/x.db;";
    try {
        // The string is kept even though opening fails.
        connection.Open(missing);
        FAIL() << "opened a missing file";
    } catch (const VbError&) {
        // The box shows the failed connection's errors under the header checked below, because the
        // report reads them through DataSourceErrors.
        Globals::ShowError(context, "frmMain", "Open Datasource", Severity::Warning);
    }
    EXPECT_FALSE(connection.Connection().IsOpen());
    EXPECT_EQ(connection.ConnectionString(), missing);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_NE(ui.Boxes[0].Text.find("ADO Errors Follow:"), std::string::npos);
}

TEST_F(DataSourceConnectionTest, ReleaseAndReplaceChangeWhatTheReportReads) {
    DataSourceConnection connection(context);
    connection.Open(database.ConnectionString());
    auto opened = std::make_unique<db::Connection>();
    opened->Open(database.ConnectionString());
    const db::Connection* replacement = opened.get();
    // Replace takes ownership of the opened connection together with its string.
    connection.Replace(std::move(opened), "the dialog's string");
    EXPECT_EQ(&connection.Connection(), replacement);
    EXPECT_EQ(context.DataSourceErrors, replacement);
    EXPECT_EQ(connection.ConnectionString(), "the dialog's string");
    // Release drops the replacement for a new closed connection and an empty string, and points
    // the report at that new connection.
    connection.Release();
    EXPECT_NE(&connection.Connection(), replacement);
    EXPECT_FALSE(connection.Connection().IsOpen());
    EXPECT_EQ(connection.ConnectionString(), "");
    EXPECT_EQ(context.DataSourceErrors, &connection.Connection());
}

TEST_F(DataSourceConnectionTest, GoingAwayLeavesTheReportNoConnection) {
    { DataSourceConnection connection(context); }
    // Nulling the pointer on destruction keeps the context from keeping an address that is no
    // longer valid.
    EXPECT_EQ(context.DataSourceErrors, nullptr);
}

} // namespace
