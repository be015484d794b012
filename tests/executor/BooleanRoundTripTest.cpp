/*
 * Checks that Boolean values sent to the executor as "True", "False" or ":Null:" read back
 * unchanged, on SQLite and on PostgreSQL. The fixture creates a Flags table, sends one AddNew
 * directive holding a modification element per case, reads the rows back through Retrieve in ID
 * order and compares them. It then sends one Update that addresses each row by its ID and compares
 * again. A second test calls a PostgreSQL function with an INOUT and an OUT Boolean through
 * ExecuteSP and reads both values back from the directive.
 */
#include "CSProcess.h"
#include "ExecutorDatabase.h"
#include "ScopedVariable.h"
#include "db/Parameter.h"
#include "db/Recordset.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

// A Boolean property goes to the executor as generated code writes it:
// "True" or "False" (the language's text for a Boolean), ":Null:" for Null;
// whatever comes back must read as the same value.
namespace {

using TestDatabases::Kind;

struct BooleanCase {
    std::string Sent;
    std::string Updated; // sent by a later Update
};

// Each case changes its value between the add and the update, and the Null cases cover Null both
// on the add and on the update.
const std::vector<BooleanCase> Cases{
    {"True", "False"}, {"False", "True"}, {":Null:", "True"}, {"True", ":Null:"}};

// The value goes into the attribute unescaped, so test values must hold no double quote, ampersand
// or angle bracket.
std::string Field(const std::string& value) {
    return "<Fields><Active F=\"[Active]\" V=\"" + value + "\"/></Fields>";
}

class BooleanRoundTrip : public testing::TestWithParam<Kind> {
protected:
    // Members are built in declaration order: state and stateHome come first, so XDG_STATE_HOME
    // already points at the temporary folder when database and process are constructed.
    BooleanRoundTrip() : database(GetParam()) {
        database.Execute("CREATE TABLE Flags (\"ID\" " + database.IdentityColumnType() +
                         ", \"Active\" BOOLEAN)");
    }

    std::string Run(const std::string& operation, const std::string& modifications) {
        return process.ExecuteDirectives("<JOVCP CON=\"" + database.ConnectionString() + "\" OP=\"" +
                                         operation + "\"><Mods>" + modifications + "</Mods></JOVCP>");
    }

    // The values as a Retrieve gives them, in ID order.
    std::vector<db::DbValue> Retrieved() {
        // Retrieve fills number and description when it fails; description is streamed into the
        // failure message below.
        std::int32_t number = 0;
        std::string description;
        const auto rows =
            process.Retrieve(database.ConnectionString(),
                             "SELECT * FROM Flags WHERE \"ID\" > 0 ORDER BY \"ID\"", number, description);
        EXPECT_NE(rows, nullptr) << description;
        std::vector<db::DbValue> values;
        // The rows check stops a null result from being dereferenced after EXPECT_NE has recorded
        // the failure; the empty vector then fails the comparison too.
        for (std::size_t i = 0; rows && i < rows->RecordCount(); ++i) {
            values.push_back(rows->Get(i, "Active"));
        }
        return values;
    }

    TestDatabases::TemporaryFolder state;
    ScopedVariable stateHome{"XDG_STATE_HOME", state.Path().c_str()};
    ExecutorDatabase database;
    JOVCS::CSProcess process;
};

db::DbValue Expected(const std::string& sent) {
    // ":Null:" becomes an empty value; any other text is expected back as that same text, so
    // "True" must read as "True".
    return sent == ":Null:" ? std::nullopt : db::DbValue(sent);
}

TEST_P(BooleanRoundTrip, WhatAnAddAndAnUpdateSendReadsBackTheSame) {
    std::string adds;
    for (std::size_t i = 0; i < Cases.size(); ++i) {
        adds += "<Flag" + std::to_string(i) + " Table=\"Flags\">" + Field(Cases[i].Sent) + "</Flag" +
                std::to_string(i) + ">";
    }
    const std::string added = Run("AddNew", adds);
    ASSERT_TRUE(added.starts_with("<JOVRET")) << added;
    std::vector<db::DbValue> expected;
    for (const BooleanCase& test : Cases) {
        expected.push_back(Expected(test.Sent));
    }
    EXPECT_EQ(Retrieved(), expected);

    std::string updates;
    expected.clear();
    for (std::size_t i = 0; i < Cases.size(); ++i) {
        // Rows are addressed as IDs 1 to 4, which assumes the identity column numbers them in add
        // order; for example, case 0 becomes a."ID" = 1 once &quot; is unescaped.
        updates += "<Flag" + std::to_string(i) +
                   " Table=\"Flags\" Operation=\"U\" Query=\"a.&quot;ID&quot; = " + std::to_string(i + 1) +
                   "\">" + Field(Cases[i].Updated) + "</Flag" + std::to_string(i) + ">";
        expected.push_back(Expected(Cases[i].Updated));
    }
    const std::string updated = Run("Update", updates);
    ASSERT_TRUE(updated.starts_with("<JOVRET")) << updated;
    EXPECT_EQ(Retrieved(), expected);
}

INSTANTIATE_TEST_SUITE_P(Databases, BooleanRoundTrip, testing::Values(Kind::SQLite, Kind::PostgreSQL));

// A Boolean argument of a stored procedure goes as "True" or "False" with
// the Boolean type; its value comes back in the directive as text that the
// generated function assigns to its Boolean argument.
TEST(BooleanProcedureArgument, ComesBackAsSent) {
    // PostgreSQL only, because the function is written in plpgsql.
    ExecutorDatabase database(Kind::PostgreSQL);
    TestDatabases::TemporaryFolder state;
    const ScopedVariable stateHome("XDG_STATE_HOME", state.Path().c_str());
    database.Execute("CREATE FUNCTION keep_flag(INOUT flag boolean, OUT negated boolean) AS $$ BEGIN "
                     "negated := NOT flag; END $$ LANGUAGE plpgsql");
    JOVCS::CSProcess process;
    for (const auto& [sent, negated] :
         std::vector<std::pair<std::string, std::string>>{{"True", "False"}, {"False", "True"}}) {
        std::string directive =
            "<JOVSP CON=\"" + database.ConnectionString() +
            "\" Timeout=\"60\" SPName=\"keep_flag\" DiscardRecordset=\"True\"><Params><flag V=\"" + sent +
            "\" D=\"3\" T=\"" + std::to_string(db::AdoType::Boolean) +
            "\" SZ=\"\" NS=\"\" PC=\"\"/><negated V=\"\" D=\"2\" T=\"" +
            std::to_string(db::AdoType::Boolean) + "\" SZ=\"\" NS=\"\" PC=\"\"/></Params></JOVSP>";
        // ExecuteSP writes the returned values back into directive, which is why it is a non-const
        // string and is parsed afterwards.
        process.ExecuteSP(directive);
        pugi::xml_document reply;
        ASSERT_TRUE(reply.load_string(directive.c_str())) << directive;
        // The root's first child is Params, which holds one element per argument.
        const pugi::xml_node parameters = reply.first_child().first_child();
        EXPECT_EQ(std::string(parameters.child("flag").attribute("V").value()), sent) << directive;
        // The function returns NOT flag, so "True" sent must come back as "False" and the reverse.
        EXPECT_EQ(std::string(parameters.child("negated").attribute("V").value()), negated) << directive;
    }
}

} // namespace
