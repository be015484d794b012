#include "CSProcess.h"
#include "ErrorInformation.h"
#include "ExecutorDatabase.h"
#include "RecordingObjectContext.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using TestDatabases::Kind;
using Calls = std::vector<std::string>;

class CSProcessTest : public testing::TestWithParam<Kind> {
protected:
    CSProcessTest() : database(GetParam()) { setenv("XDG_STATE_HOME", state.Path().c_str(), 1); }

    std::string Directive(const std::string& attributes, const std::string& mods = "<Mods/>") const {
        return "<JOVCP CON=\"" + database.ConnectionString() + "\" " + attributes + ">" + mods + "</JOVCP>";
    }
    std::string Logged() const {
        return "LogToDB=\"" + database.ConnectionString() +
               "\" LogToTable=\"TransactionAuditTrail\" User=\"ann\"";
    }
    fs::path ReturnDoc() const { return state.Path() / "Stellion" / "ReturnDoc.xml"; }

    ExecutorDatabase database;
    TestDatabases::TemporaryFolder state;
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
    for (const std::string& query : {"a.\"ID\" = 2\0; DROP TABLE Orders"s, "a.\"ID\" = 2&#x000;"s}) {
        const std::string reply = process.ExecuteDirectives(
            Directive("OP=\"Update\"",
                      "<Mods><Order Table=\"Orders\" Operation=\"D\" Query=\"" + query + "\"/></Mods>"));
        EXPECT_TRUE(reply.starts_with("<ERROR><Description>The directive is not well-formed XML")) << reply;
        EXPECT_NE(reply.find("<Number>" + std::to_string(JOVCS::ExecutorErrors::NotXml)), std::string::npos);
    }
    EXPECT_EQ(database.Rows("SELECT COUNT(*) FROM Orders"), std::vector<std::string>{"0"});
}

TEST_P(CSProcessTest, AFailureInAContextVotesAbort) {
    auto context = std::make_shared<RecordingObjectContext>();
    process.Activate(context);
    EXPECT_TRUE(process.ExecuteDirectives("not a directive").starts_with("<ERROR>"));
    EXPECT_EQ(context->Calls, Calls{"SetAbort"});

    context->Calls.clear();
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
    const std::string schema = GetParam() == Kind::SQLite ? "main" : "public";
    const std::string attributes = "OP=\"AddNew\" LogToDB=\"" + database.ConnectionString() +
                                   "\" LogToTable=\"" + schema + ".TransactionAuditTrail\" User=\"ann\"";
    process.ExecuteDirectives(Directive(attributes));
    const std::vector<std::string> rows = database.LogRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].starts_with("1|1|ann|")) << rows[0];
}

TEST_P(CSProcessTest, ALogRowThatCannotBeCompletedLeavesTheCallASuccess) {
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
    std::ofstream(state.Path() / "Stellion").close(); // a file where the folder would be
    const std::string reply = process.ExecuteDirectives("<JOVCP OP=\"AddNew\"><Mods/></JOVCP>");
    EXPECT_EQ(reply,
              JOVCS::ErrorDocument({.Number = JOVCS::ExecutorErrors::MissingAttribute,
                                    .Description = "The directive's root element has no attribute CON.",
                                    .Source = "JOVCS.CSProcess"}));
}

TEST_P(CSProcessTest, ASuccessLeavesTheLastFailuresReturnDocAlone) {
    process.ExecuteDirectives(
        Directive("OP=\"AddNew\"", "<Mods><Order Table=\"Orders\"><Fields/></Order></Mods>"));
    ASSERT_TRUE(fs::exists(ReturnDoc()));
    const auto written = fs::last_write_time(ReturnDoc());
    const std::uintmax_t size = fs::file_size(ReturnDoc());
    EXPECT_EQ(process.ExecuteDirectives(Directive("OP=\"Nothing\"")), "<JOVRET/>");
    EXPECT_EQ(fs::last_write_time(ReturnDoc()), written);
    EXPECT_EQ(fs::file_size(ReturnDoc()), size);
}

INSTANTIATE_TEST_SUITE_P(Databases, CSProcessTest, testing::Values(Kind::SQLite, Kind::PostgreSQL),
                         testing::PrintToStringParamName());

} // namespace
