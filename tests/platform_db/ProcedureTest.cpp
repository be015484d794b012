/*
 * Tests Connection::CallProcedure against PostgreSQL. Input, output, input-output and return-value
 * parameters are written back into the caller's vector. Rows come back as a recordset unless
 * discarded, and calls the layer cannot express throw DbError. A per-call timeout bounds only that
 * call's statement. Before each test, the fixture opens a connection to a fresh database and
 * creates the functions, the procedure and the audit table that the tests call.
 */
#include "TestDatabases.h"
#include "TimedWait.h"
#include "db/Connection.h"
#include "db/DbError.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace {

namespace AdoType = db::AdoType;
using db::DbValue;
using db::Parameter;
using db::ParameterDirection;

// Stored procedures need a server: these run against PostgreSQL.
class ProcedureTest : public testing::Test {
protected:
    // The database member is declared before the connection, so it is built first and destroyed
    // last, outliving the connection that uses it.
    ProcedureTest() {
        connection.Open(database.ConnectionString());
        // With amount 50 and total 100, tax becomes 5 and total becomes 100 + 50 + 5 = 155, which
        // the first test checks.
        connection.Execute(
            "CREATE FUNCTION add_tax(amount numeric, INOUT total numeric, OUT tax numeric) AS $$ "
            "BEGIN tax := amount / 10; total := total + amount + tax; END $$ LANGUAGE plpgsql");
        connection.Execute(
            "CREATE FUNCTION double_it(n integer) RETURNS integer AS 'SELECT n * 2' LANGUAGE sql");
        // numbers(3) yields (1, 'n1'), (2, 'n2') and (3, 'n3'), so the row at index 2 has the name
        // 'n3'.
        connection.Execute("CREATE FUNCTION numbers(upto integer) RETURNS TABLE(n integer, name text) AS "
                           "'SELECT g, ''n'' || g FROM generate_series(1, upto) AS g' LANGUAGE sql");
        connection.Execute("CREATE TABLE audit (note text)");
        // The name holds a space and capitals, so it only matches when quoted; the insert into
        // audit shows afterwards that the body ran.
        connection.Execute(
            "CREATE PROCEDURE \"Split Total\"(amount integer, INOUT total integer, OUT label text) "
            "LANGUAGE plpgsql AS $$ BEGIN total := total + amount; label := 'of ' || amount; "
            "INSERT INTO audit VALUES (label); END $$");
    }

    TestDatabases::PostgresDatabase database;
    db::Connection connection;
};

TEST_F(ProcedureTest, OutputAndInputOutputValuesComeBack) {
    std::vector<Parameter> parameters = {
        {.Name = "amount", .Type = AdoType::Numeric, .Precision = 10, .NumericScale = 2, .Value = "50"},
        {.Name = "total",
         .Type = AdoType::Numeric,
         .Direction = ParameterDirection::InputOutput,
         .Precision = 10,
         .NumericScale = 2,
         .Value = "100"},
        {.Name = "tax",
         .Type = AdoType::Numeric,
         .Direction = ParameterDirection::Output,
         .Precision = 10,
         .NumericScale = 2},
    };
    // The results are read from the parameters, not from a recordset, so any rows are discarded.
    connection.CallProcedure({.Name = "add_tax"}, parameters, {.DiscardRows = true});
    // An input-only parameter keeps the value the caller gave it.
    EXPECT_EQ(parameters[0].Value, DbValue("50"));
    ASSERT_TRUE(parameters[1].Value.has_value());
    // Numeric text is compared as a number, so a form such as "155.00" still matches.
    EXPECT_DOUBLE_EQ(std::stod(*parameters[1].Value), 155.0);
    ASSERT_TRUE(parameters[2].Value.has_value());
    EXPECT_DOUBLE_EQ(std::stod(*parameters[2].Value), 5.0);
}

TEST_F(ProcedureTest, ReturnValueComesBack) {
    std::vector<Parameter> parameters = {
        {.Name = "RETURN_VALUE", .Type = AdoType::Integer, .Direction = ParameterDirection::ReturnValue},
        {.Name = "n", .Type = AdoType::Integer, .Value = "21"},
    };
    connection.CallProcedure({.Name = "double_it"}, parameters, {.DiscardRows = true});
    // double_it returns 21 * 2 = 42.
    EXPECT_EQ(parameters[0].Value, DbValue("42"));
}

TEST_F(ProcedureTest, RowsComeBackUnlessDiscarded) {
    std::vector<Parameter> parameters = {{.Name = "upto", .Type = AdoType::Integer, .Value = "3"}};
    const db::Recordset rows = connection.CallProcedure({.Name = "numbers"}, parameters);
    ASSERT_TRUE(rows.IsOpen());
    ASSERT_EQ(rows.RecordCount(), 3u);
    EXPECT_EQ(rows.Get(2, "name"), DbValue("n3"));
    // With DiscardRows set, the same call returns a recordset that is not open.
    EXPECT_FALSE(connection.CallProcedure({.Name = "numbers"}, parameters, {.DiscardRows = true}).IsOpen());
}

TEST_F(ProcedureTest, AReturnValueAfterOtherParametersIsRefused) {
    std::vector<Parameter> parameters = {
        {.Name = "n", .Type = AdoType::Integer, .Value = "21"},
        {.Name = "RETURN_VALUE", .Type = AdoType::Integer, .Direction = ParameterDirection::ReturnValue},
    };
    // The same parameters with RETURN_VALUE moved to the end are rejected, not called.
    EXPECT_THROW(connection.CallProcedure({.Name = "double_it"}, parameters), db::DbError);
}

// Procedures, unlike functions, need CALL; their output values come back as a row.
TEST_F(ProcedureTest, AProcedureIsCalledAndItsOutputValuesComeBack) {
    std::vector<Parameter> parameters = {
        {.Name = "amount", .Type = AdoType::Integer, .Value = "5"},
        {.Name = "total",
         .Type = AdoType::Integer,
         .Direction = ParameterDirection::InputOutput,
         .Value = "10"},
        {.Name = "label", .Type = AdoType::VarWChar, .Direction = ParameterDirection::Output},
    };
    // Schema and name are given separately, and the name is matched as it is written, capitals and
    // space included.
    const db::Recordset rows =
        connection.CallProcedure({.Schema = "public", .Name = "Split Total"}, parameters);
    // A procedure's output values land in the parameters, so no recordset is left open.
    EXPECT_FALSE(rows.IsOpen());
    EXPECT_EQ(parameters[0].Value, DbValue("5"));
    EXPECT_EQ(parameters[1].Value, DbValue("15"));
    EXPECT_EQ(parameters[2].Value, DbValue("of 5"));
    // The audit row written inside the procedure is visible on the same connection.
    EXPECT_EQ(connection.Query("SELECT note FROM audit").Row(0).at(0), DbValue("of 5"));
}

TEST_F(ProcedureTest, CallsTheLayerCannotMakeAreRefused) {
    // Type 12 is expected to be refused as a parameter type the call cannot map.
    std::vector<Parameter> unknownType = {{.Name = "n", .Type = 12, .Value = "21"}};
    EXPECT_THROW(connection.CallProcedure({.Name = "double_it"}, unknownType), db::DbError);
    std::vector<Parameter> parameters = {{.Name = "n", .Type = AdoType::Integer, .Value = "21"}};
    // Numbered procedures belong to SQL Server.
    EXPECT_THROW(connection.CallProcedure({.Name = "double_it"}, parameters, {.ProcedureNumber = 1}),
                 db::DbError);
    // Split Total is a procedure with no return value, so asking for one must fail.
    std::vector<Parameter> returning = {
        {.Name = "RETURN_VALUE", .Type = AdoType::Integer, .Direction = ParameterDirection::ReturnValue},
        {.Name = "amount", .Type = AdoType::Integer, .Value = "5"},
        {.Name = "total",
         .Type = AdoType::Integer,
         .Direction = ParameterDirection::InputOutput,
         .Value = "1"},
        {.Name = "label", .Type = AdoType::VarWChar, .Direction = ParameterDirection::Output},
    };
    EXPECT_THROW(connection.CallProcedure({.Name = "Split Total"}, returning), db::DbError);
}

TEST_F(ProcedureTest, AMissingProcedureFillsTheErrorList) {
    std::vector<Parameter> parameters;
    EXPECT_THROW(connection.CallProcedure({.Name = "no_such_function"}, parameters), db::DbError);
    // A failed call leaves the server's errors in the connection's error list.
    EXPECT_FALSE(connection.Errors().empty());
}

// A call's timeout bounds its own statement and nothing after it: the
// session's bound, and one that the transaction set before the call, hold
// again for the statements that follow, in the transaction and after it.
TEST_F(ProcedureTest, ACallsTimeoutBoundsItsStatementAlone) {
    // bound() reports the statement_timeout in force while it runs, which is how the test sees the
    // call's own bound.
    connection.Execute("CREATE FUNCTION bound(OUT t text) AS 'SELECT current_setting(''statement_timeout'')' "
                       "LANGUAGE sql");
    // The session bound, which each case expects to return to after its transaction ends.
    connection.Execute("SET statement_timeout = '7s'");
    struct Case {
        const char* Name;
        std::optional<db::Connection::Holds> Holds; // none: autocommit
        const char* TransactionBound;               // set for the transaction before the call, if any
        long Timeout;
        const char* Inside;
        const char* After; // in the transaction, after the call
    };
    constexpr auto Statements = db::Connection::Holds::Statements;
    // Tracing the third case: SET LOCAL makes it 9s, and timeout 0 adds no bound of its own, so 9s
    // is seen inside and afterwards. In the fourth, 2147483647 seconds is over the server's limit,
    // so the largest value in milliseconds is expected instead.
    const Case cases[] = {
        {"in a transaction", Statements, nullptr, 30, "30s", "7s"},
        {"after the transaction's own bound", Statements, "9s", 30, "30s", "9s"},
        {"without a timeout", Statements, "9s", 0, "9s", "9s"},
        {"beyond the server's greatest bound", Statements, nullptr, 2147483647, "2147483647ms", "7s"},
        {"in a transaction of one write", db::Connection::Holds::OneWrite, nullptr, 30, "30s", "7s"},
        {"on autocommit", std::nullopt, nullptr, 30, "30s", "7s"},
        {"on autocommit without a timeout", std::nullopt, nullptr, 0, "7s", "7s"},
    };
    // Reads the bound in force for the next statement, inside or outside a transaction.
    const auto setting = [&] { return connection.Query("SHOW statement_timeout").Row(0).at(0); };
    for (const Case& each : cases) {
        if (each.Holds) {
            connection.BeginTrans(*each.Holds);
        }
        if (each.TransactionBound != nullptr) {
            connection.Execute("SET LOCAL statement_timeout = '" + std::string(each.TransactionBound) + "'");
        }
        std::vector<Parameter> parameters = {
            {.Name = "t", .Type = AdoType::VarWChar, .Direction = ParameterDirection::Output}};
        connection.CallProcedure({.Name = "bound"}, parameters, {.TimeoutSeconds = each.Timeout});
        EXPECT_EQ(parameters[0].Value, DbValue(each.Inside)) << each.Name;
        EXPECT_EQ(setting(), DbValue(each.After)) << each.Name;
        // The call neither begins nor ends a transaction.
        EXPECT_EQ(connection.InTransaction(), each.Holds.has_value()) << each.Name;
        if (each.Holds) {
            connection.CommitTrans();
        }
        // Once committed, the SET LOCAL value is gone and the session's 7s holds again.
        EXPECT_EQ(setting(), DbValue("7s")) << each.Name;
    }
}

// A call that outlasts its timeout is cancelled at its bound, not before it,
// and its work is undone; where the driver rolls back the failed statement
// alone, the transaction goes on under the session's bound.
TEST_F(ProcedureTest, ACallIsCancelledAtItsTimeout) {
    connection.Execute("CREATE FUNCTION nap(seconds float8) RETURNS int AS $$ BEGIN "
                       "INSERT INTO audit VALUES ('napped'); PERFORM pg_sleep(seconds); RETURN 1; END $$ "
                       "LANGUAGE plpgsql");
    connection.Execute("SET statement_timeout = '7s'");
    // Far below nap's 30 seconds, so only the timeout can end the call early.
    constexpr long Timeout = 2;
    connection.BeginTrans();
    std::vector<Parameter> parameters = {{.Name = "seconds", .Type = AdoType::Double, .Value = "30"}};
    // Times the failing call from start to throw.
    const TimedWait wait = TimeWait([&] {
        EXPECT_THROW(connection.CallProcedure({.Name = "nap"}, parameters, {.TimeoutSeconds = Timeout}),
                     db::DbError);
    });
    // The bound at the least, and no more than what the machine's load adds.
    EXPECT_GE(wait.Seconds, Timeout);
    // An empty string means the wait stayed within the overrun allowed above the bound.
    EXPECT_EQ(MissedPromise(wait, Timeout), "");
    ASSERT_FALSE(connection.Errors().empty());
    // 57014 is PostgreSQL's SQLSTATE for a cancelled statement, raised here by the timeout.
    EXPECT_EQ(connection.Errors().front().SQLState, "57014");
    // Still inside the transaction, the per-call bound is gone and the session's bound is back.
    EXPECT_EQ(connection.Query("SHOW statement_timeout").Row(0).at(0), DbValue("7s"));
    connection.CommitTrans();
    // The commit succeeds, yet nap's insert was undone with its cancelled statement, so audit
    // stays empty.
    EXPECT_EQ(connection.Query("SELECT count(*) FROM audit").Row(0).at(0), DbValue("0"));
}

} // namespace
