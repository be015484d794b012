// A second program that makes Stellion's calls one after another in a process
// of its own, so that a test can run them under a driver list of its choice
// (the pooling test: unixODBC pools connections process-wide once a driver
// list turns pooling on). Each call prints one line on standard output:
//   R:<query>      Retrieve: "ok <first value of the first row>" or "error"
//   D:<query>      Delete:   "true", "false" or "error"
//   X:<directive>  ExecuteDirectives: "ok", or the reply on one line
//   P:<directive>  ExecuteSP: "ok", or the error document on one line
//   S:<query>      the query on a connection of the program's own, as another
//                  user of the connection string gets it from the pool:
//                  "ok <first value of the first row>" or "error"
//   E:<query>      as S, but a failure prints "error <its description>"
//   L:<query>      as S, on a connection opened as a directive opens its own
//                  (whole transactions), whose session the pool then lends to
//                  the directives
//   T:<statement>  the statement inside a transaction on a connection opened
//                  as L opens it, closed with no commit: "ok" or "error"
//   F:on, F:off    every hand-back after it fails, or none: "ok"
//   F:ro           every read's read-only step after it fails once its
//                  statement ran, until F:off: "ok"
//   C:<string>     the R, D and S calls after it use this connection string
//                  instead: "ok"
//   K:<command>    a shell command (a stop or start of the server, a count
//                  from a session outside the process): "ok" and what it
//                  printed on one line, or "failed" when it did not succeed
//   O:<ODBC string>|<query>
//                  the query through plain ODBC, not the layer: SQLDriverConnect
//                  on the ODBC string as it stands, in an environment of its
//                  own: "ok <first value of the first row>" or "error"
//   W:<source>:<key>=<value>
//                  the data source's key written into odbc.ini through the
//                  driver manager's installer library, as a setup tool in the
//                  process writes it, which also drops the readings of the
//                  file that the library keeps for about 20 seconds: "ok" or
//                  "failed"
// "{first}" in a call's text stands for what the first call printed after
// "ok " (a session's process id, say).
//
// Usage: executor_calls <connection string> <call>...
#include "CSProcess.h"
#include "ChildProcess.h"
#include "FoundSession.h"
#include "ReadOnlyReads.h"
#include "db/Connection.h"

#include <odbcinst.h>
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

std::string OneLine(std::string text) {
    std::ranges::replace(text, '\n', ' ');
    return text;
}

std::string Retrieve(JOVCS::CSProcess& process, const std::string& connection, const std::string& query) {
    std::int32_t number = 0;
    std::string description;
    const std::shared_ptr<JOVCS::Recordset> rows = process.Retrieve(connection, query, number, description);
    if (!rows) {
        std::cerr << OneLine(description) << '\n';
        return "error";
    }
    return "ok " + (rows->RecordCount() > 0 && rows->FieldCount() > 0 ? rows->Value(0, 0).value_or("") : "");
}

std::string Delete(JOVCS::CSProcess& process, const std::string& connection, const std::string& query) {
    std::int32_t number = 0;
    std::string description;
    const bool deleted = process.Delete(connection, query, number, description);
    if (number != 0) {
        std::cerr << OneLine(description) << '\n';
        return "error";
    }
    return deleted ? "true" : "false";
}

std::string Plain(const std::string& connection, const std::string& query, bool telling = false,
                  const db::OdbcOptions& options = {}) {
    try {
        db::Connection plain;
        plain.Open(connection, options);
        const db::Recordset rows = plain.Query(query);
        return "ok " + (rows.RecordCount() > 0 ? rows.Row(0).at(0).value_or("") : "");
    } catch (const std::exception& error) {
        std::cerr << OneLine(error.what()) << '\n';
        return telling ? "error " + OneLine(error.what()) : "error";
    }
}

// The first value of the first row of the query, through the driver
// manager alone; empty when the query gives none.
std::string PlainOdbcValue(SQLHDBC dbc, std::string query) {
    SQLHSTMT statement = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &statement);
    std::string value(4096, '\0');
    SQLLEN length = SQL_NULL_DATA;
    const bool read =
        SQL_SUCCEEDED(SQLExecDirect(statement, reinterpret_cast<SQLCHAR*>(query.data()), SQL_NTS)) &&
        SQL_SUCCEEDED(SQLFetch(statement)) &&
        SQL_SUCCEEDED(
            SQLGetData(statement, 1, SQL_C_CHAR, value.data(), static_cast<SQLLEN>(value.size()), &length));
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    if (!read) {
        throw std::runtime_error("the query failed");
    }
    return length == SQL_NULL_DATA ? "" : value.c_str();
}

std::string PlainOdbc(const std::string& text) {
    const std::size_t bar = text.find('|');
    std::string odbc = text.substr(0, bar);
    SQLHENV environment = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment);
    SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, environment, &dbc);
    std::string line = "error";
    if (SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(odbc.data()), SQL_NTS,
                                       nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT))) {
        try {
            line = "ok " + PlainOdbcValue(dbc, text.substr(bar + 1));
        } catch (const std::exception&) {
        }
        SQLDisconnect(dbc);
    }
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, environment);
    return line;
}

std::string LeftUncommitted(const std::string& connection, const std::string& statement) {
    try {
        db::Connection plain;
        plain.Open(connection, {.StatementRollback = false});
        plain.BeginTrans();
        plain.Execute(statement);
        plain.Close();
        return "ok";
    } catch (const std::exception& error) {
        std::cerr << OneLine(error.what()) << '\n';
        return "error";
    }
}

std::string Command(const std::string& command) {
    const CommandRun run = RunCommand(command);
    if (run.Status != 0) {
        return "failed";
    }
    std::string text = run.Output;
    while (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text.empty() ? "ok" : "ok " + OneLine(text);
}

std::string WriteSetting(const std::string& text) {
    const std::size_t colon = text.find(':');
    const std::size_t equals = text.find('=', colon);
    if (colon == std::string::npos || equals == std::string::npos) {
        return "failed";
    }
    const std::string source = text.substr(0, colon);
    const std::string key = text.substr(colon + 1, equals - colon - 1);
    return SQLWritePrivateProfileString(source.c_str(), key.c_str(), text.substr(equals + 1).c_str(),
                                        "odbc.ini")
               ? "ok"
               : "failed";
}

// The line one call prints; none for a call the program does not know.
std::optional<std::string> Call(JOVCS::CSProcess& process, std::string& connection, const std::string& call) {
    const std::string text = call.substr(std::min<std::size_t>(2, call.size()));
    if (call.starts_with("R:")) {
        return Retrieve(process, connection, text);
    }
    if (call.starts_with("D:")) {
        return Delete(process, connection, text);
    }
    if (call.starts_with("S:") || call.starts_with("E:")) {
        return Plain(connection, text, call.starts_with("E:"));
    }
    if (call.starts_with("T:")) {
        return LeftUncommitted(connection, text);
    }
    if (call.starts_with("L:")) {
        return Plain(connection, text, false, {.StatementRollback = false});
    }
    if (call.starts_with("P:")) {
        std::string directive = text;
        return process.ExecuteSP(directive) ? "ok" : OneLine(directive);
    }
    if (call.starts_with("F:")) {
        JOVCS::FailHandBacks(text == "on");
        JOVCS::FailReadOnlySteps(text == "ro");
        return "ok";
    }
    if (call.starts_with("C:")) {
        connection = text;
        return "ok";
    }
    if (call.starts_with("K:")) {
        return Command(text);
    }
    if (call.starts_with("W:")) {
        return WriteSetting(text);
    }
    if (call.starts_with("O:")) {
        return PlainOdbc(text);
    }
    if (call.starts_with("X:")) {
        const std::string reply = process.ExecuteDirectives(text);
        return reply.starts_with("<JOVRET") ? "ok" : OneLine(reply);
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: executor_calls <connection string> <call>...\n";
        return 2;
    }
    std::string connection = argv[1];
    JOVCS::CSProcess process;
    std::string first;
    for (int i = 2; i < argc; ++i) {
        std::string call = argv[i];
        for (std::size_t at = call.find("{first}"); at != std::string::npos; at = call.find("{first}", at)) {
            call.replace(at, 7, first);
        }
        const std::optional<std::string> line = Call(process, connection, call);
        if (!line) {
            std::cerr << "unknown call: " << call << '\n';
            return 2;
        }
        std::cout << *line << '\n';
        if (i == 2) {
            first = line->substr(std::min<std::size_t>(3, line->size()));
        }
    }
    return 0;
}
