/*
 * Tests CSProcess::ExecuteDirectives on SQLite and on PostgreSQL. They check the reply text, the
 * calls recorded on an attached RecordingObjectContext, the rows of the audit log, and
 * ReturnDoc.xml written under XDG_STATE_HOME. Activate attaches the context and Deactivate
 * detaches it. While a context is attached, each connection shows up as a CreateInstance call, and
 * each call ends with a SetComplete or SetAbort vote.
 */
#include "CSProcess.h"
#include "ErrorInformation.h"
#include "ExecutorDatabase.h"
#include "RecordingObjectContext.h"
#include "ScopedVariable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using TestDatabases::Kind;
using Calls = std::vector<std::string>;

// Members are built in declaration order, so process is constructed only after stateHome has
// pointed XDG_STATE_HOME at the temporary folder.
class CSProcessTest : public testing::TestWithParam<Kind> {
protected:
    CSProcessTest() : database(GetParam()) {}

    // With the default empty Mods element, a directive changes no table.
    std::string Directive(const std::string& attributes, const std::string& mods = "<Mods/>") const {
        return "<JOVCP CON=\"" + database.ConnectionString() + "\" " + attributes + ">" + mods + "</JOVCP>";
    }
    std::string Logged() const {
        return "LogToDB=\"" + database.ConnectionString() +
               "\" LogToTable=\"TransactionAuditTrail\" User=\"ann\"";
    }
    // The file the process writes a failure's return document to, inside the temporary state
    // folder.
    fs::path ReturnDoc() const { return state.Path() / "Stellion" / "ReturnDoc.xml"; }

    ExecutorDatabase database;
    TestDatabases::TemporaryFolder state;
    ScopedVariable stateHome{"XDG_STATE_HOME", state.Path().c_str()};
    JOVCS::CSProcess process;
};

TEST_P(CSProcessTest, ASuccessInAContextMakesItsConnectionsThereAndVotesComplete) {
    auto context = std::make_shared<RecordingObjectContext>();
    process.Activate(context);
    EXPECT_EQ(process.ExecuteDirectives(Directive("OP=\"AddNew\" " + Logged())), "<JOVRET><Mods/></JOVRET>");
    EXPECT_EQ(context->Calls,
              (Calls{"CreateInstance ADODB.Connection", "CreateInstance ADODB.Connection", "SetComplete"}));
    EXPECT_EQ(database.LogRows().size(), 1u);
}

// A raw NUL or a reference to one would cut a value where a reader of C
// strings stops: the document is not well-formed, and nothing runs.
TEST_P(CSProcessTest, ANulCharacterMakesTheDirectiveNotWellFormed) {
    database.Execute("CREATE TABLE Orders (\"ID\" INTEGER, \"Customer\" VARCHAR(20))");
    using namespace std::string_literals;
    // The std::string literal keeps its embedded NUL, which a plain C string would cut; the second
    // query uses a character reference to NUL instead.
    for (const std::string& query : {"a.\"ID\" = 2\0; DROP TABLE Orders"s, "a.\"ID\" = 2&#x000;"s}) {
        const std::string reply = process.ExecuteDirectives(
            Directive("OP=\"Update\"",
                      "<Mods><Order Table=\"Orders\" Operation=\"D\" Query=\"" + query + "\"/></Mods>"));
        EXPECT_TRUE(reply.starts_with("<ERROR><Description>The directive is not well-formed XML")) << reply;
        EXPECT_NE(reply.find("<Number>" + std::to_string(JOVCS::ExecutorErrors::NotXml)), std::string::npos);
    }
    // This count succeeds only if Orders still exists, so no part of the cut-off query ran.
    EXPECT_EQ(database.Rows("SELECT COUNT(*) FROM Orders"), std::vector<std::string>{"0"});
}

// Rows run through one prepared statement per table, and on PostgreSQL
// without a savepoint per statement: a row that the database refuses midway
// must still leave nothing of the call, and the next call works as usual.
TEST_P(CSProcessTest, ARowTheDatabaseRefusesMidCallLeavesNothing) {
    database.Execute("CREATE TABLE Orders (\"ID\" " + database.IdentityColumnType() +
                     ", \"Customer\" VARCHAR(20) NOT NULL, \"Qty\" INTEGER CHECK (\"Qty\" > 0))");
    database.Execute("CREATE TABLE Notes (\"Body\" VARCHAR(20))");
    const auto order = [](int i, const std::string& qty) {
        const std::string name = "Order" + std::to_string(i);
        return "<" + name + " Table=\"Orders\" TableHasID=\"1\"><Fields><ID F=\"ID\" V=\"0\" IsID=\"1\"/>" +
               "<Customer F=\"Customer\" V=\"c" + std::to_string(i) + "\"/><Qty F=\"Qty\" V=\"" + qty +
               "\"/></Fields></" + name + ">";
    };
    // The note goes into a second table between orders, so the rollback must undo rows across
    // tables as well as within one.
    const std::string note = "<Note Table=\"Notes\"><Fields><Body F=\"Body\" V=\"kept?\"/></Fields></Note>";
    const std::string failing =
        "<Mods>" + order(1, "1") + note + order(2, "2") + order(3, "0") + order(4, "4") + "</Mods>";
    const std::string reply = process.ExecuteDirectives(Directive("OP=\"AddNew\" " + Logged(), failing));
    EXPECT_TRUE(reply.starts_with("<ERROR>")) << reply;
    EXPECT_EQ(database.Rows("SELECT COUNT(*) FROM Orders"), std::vector<std::string>{"0"});
    EXPECT_EQ(database.Rows("SELECT COUNT(*) FROM Notes"), std::vector<std::string>{"0"});
    ASSERT_EQ(database.LogRows().size(), 1u);
    // The log row survives the rolled-back call, and its second field is 0 here, whereas a
    // successful call gives 1.
    EXPECT_TRUE(database.LogRows()[0].starts_with("1|0|ann|")) << database.LogRows()[0];

    const std::string next = process.ExecuteDirectives(
        Directive("OP=\"AddNew\"", "<Mods>" + order(5, "5") + note + order(6, "6") + "</Mods>"));
    EXPECT_TRUE(next.starts_with("<JOVRET>")) << next;
    // Only orders 5 and 6 exist, so no row from the failed call lingers, and the shared prepared
    // statements work again.
    EXPECT_EQ(database.Rows("SELECT \"Customer\", \"Qty\" FROM Orders ORDER BY \"ID\""),
              (std::vector<std::string>{"c5|5", "c6|6"}));
}

TEST_P(CSProcessTest, AFailureInAContextVotesAbort) {
    auto context = std::make_shared<RecordingObjectContext>();
    process.Activate(context);
    // Text that fails to parse votes SetAbort without creating any connection.
    EXPECT_TRUE(process.ExecuteDirectives("not a directive").starts_with("<ERROR>"));
    EXPECT_EQ(context->Calls, Calls{"SetAbort"});

    context->Calls.clear();
    // No Orders table exists in this test, so the AddNew fails after its connection is created and
    // votes SetAbort.
    const std::string reply = process.ExecuteDirectives(
        Directive("OP=\"AddNew\"", "<Mods><Order Table=\"Orders\"><Fields/></Order></Mods>"));
    EXPECT_TRUE(reply.starts_with("<ERROR>"));
    EXPECT_EQ(context->Calls, (Calls{"CreateInstance ADODB.Connection", "SetAbort"}));
}

TEST_P(CSProcessTest, ADeactivatedObjectWorksWithoutAContext) {
    auto context = std::make_shared<RecordingObjectContext>();
    process.Activate(context);
    process.Deactivate();
    EXPECT_EQ(process.ExecuteDirectives(Directive("OP=\"Update\"")), "<JOVRET><Mods/></JOVRET>");
    EXPECT_TRUE(context->Calls.empty());
}

TEST_P(CSProcessTest, ASchemaQualifiedLogTableIsLogged) {
    // The default schema is main on SQLite and public on PostgreSQL.
    const std::string schema = GetParam() == Kind::SQLite ? "main" : "public";
    const std::string attributes = "OP=\"AddNew\" LogToDB=\"" + database.ConnectionString() +
                                   "\" LogToTable=\"" + schema + ".TransactionAuditTrail\" User=\"ann\"";
    process.ExecuteDirectives(Directive(attributes));
    const std::vector<std::string> rows = database.LogRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].starts_with("1|1|ann|")) << rows[0];
}

TEST_P(CSProcessTest, ALogRowThatCannotBeCompletedLeavesTheCallASuccess) {
    // ShortLog has no Complete column, so the log row is inserted but cannot be marked complete;
    // the reply and the SetComplete vote must not change.
    database.Execute("CREATE TABLE ShortLog (\"IDTransaction\" " + database.IdentityColumnType() +
                     ", \"TransactionXML\" TEXT, \"ByUser\" VARCHAR(20))");
    auto context = std::make_shared<RecordingObjectContext>();
    process.Activate(context);
    const std::string attributes =
        "OP=\"Update\" LogToDB=\"" + database.ConnectionString() + "\" LogToTable=\"ShortLog\" User=\"ann\"";
    EXPECT_EQ(process.ExecuteDirectives(Directive(attributes)), "<JOVRET><Mods/></JOVRET>");
    EXPECT_EQ(context->Calls.back(), "SetComplete");
    EXPECT_EQ(database.Rows("SELECT \"IDTransaction\", \"ByUser\" FROM ShortLog"),
              std::vector<std::string>{"1|ann"});
}

TEST_P(CSProcessTest, AnUnwritableReturnDocFolderLeavesTheErrorDocument) {
    // A plain file named Stellion keeps the folder from being created, so the return document
    // cannot be written.
    std::ofstream(state.Path() / "Stellion").close(); // a file where the folder would be
    const std::string reply = process.ExecuteDirectives("<JOVCP OP=\"AddNew\"><Mods/></JOVCP>");
    // The reply is still the exact error document for the missing CON attribute.
    EXPECT_EQ(reply,
              JOVCS::ErrorDocument({.Number = JOVCS::ExecutorErrors::MissingAttribute,
                                    .Description = "The directive's root element has no attribute CON.",
                                    .Source = "JOVCS.CSProcess"}));
}

TEST_P(CSProcessTest, ASuccessLeavesTheLastFailuresReturnDocAlone) {
    // This fails because no Orders table exists, which writes ReturnDoc.xml.
    process.ExecuteDirectives(
        Directive("OP=\"AddNew\"", "<Mods><Order Table=\"Orders\"><Fields/></Order></Mods>"));
    ASSERT_TRUE(fs::exists(ReturnDoc()));
    const auto written = fs::last_write_time(ReturnDoc());
    const std::uintmax_t size = fs::file_size(ReturnDoc());
    // A successful call must not touch the file, so its write time and size stay as they were.
    EXPECT_EQ(process.ExecuteDirectives(Directive("OP=\"Nothing\"")), "<JOVRET/>");
    EXPECT_EQ(fs::last_write_time(ReturnDoc()), written);
    EXPECT_EQ(fs::file_size(ReturnDoc()), size);
}

// PrintToStringParamName names each instance after its Kind.
INSTANTIATE_TEST_SUITE_P(Databases, CSProcessTest, testing::Values(Kind::SQLite, Kind::PostgreSQL),
                         testing::PrintToStringParamName());

} // namespace
