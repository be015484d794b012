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
//   F:on, F:off    every hand-back after it fails, or none: "ok"
//   F:ro           every read's read-only step after it fails once its
//                  statement ran, until F:off: "ok"
//   C:<string>     the R, D and S calls after it use this connection string
//                  instead: "ok"
//
// Usage: executor_calls <connection string> <call>...
#include "CSProcess.h"
#include "FoundSession.h"
#include "ReadOnlyReads.h"
#include "db/Connection.h"

#include <algorithm>
#include <iostream>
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

std::string Plain(const std::string& connection, const std::string& query, bool telling = false) {
    try {
        db::Connection plain;
        plain.Open(connection);
        const db::Recordset rows = plain.Query(query);
        return "ok " + (rows.RecordCount() > 0 ? rows.Row(0).at(0).value_or("") : "");
    } catch (const std::exception& error) {
        std::cerr << OneLine(error.what()) << '\n';
        return telling ? "error " + OneLine(error.what()) : "error";
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: executor_calls <connection string> <call>...\n";
        return 2;
    }
    std::string connection = argv[1];
    JOVCS::CSProcess process;
    for (int i = 2; i < argc; ++i) {
        const std::string call = argv[i];
        const std::string text = call.substr(std::min<std::size_t>(2, call.size()));
        if (call.starts_with("R:")) {
            std::cout << Retrieve(process, connection, text) << '\n';
        } else if (call.starts_with("D:")) {
            std::cout << Delete(process, connection, text) << '\n';
        } else if (call.starts_with("S:") || call.starts_with("E:")) {
            std::cout << Plain(connection, text, call.starts_with("E:")) << '\n';
        } else if (call.starts_with("P:")) {
            std::string directive = text;
            std::cout << (process.ExecuteSP(directive) ? "ok" : OneLine(directive)) << '\n';
        } else if (call.starts_with("F:")) {
            JOVCS::FailHandBacks(text == "on");
            JOVCS::FailReadOnlySteps(text == "ro");
            std::cout << "ok\n";
        } else if (call.starts_with("C:")) {
            connection = text;
            std::cout << "ok\n";
        } else if (call.starts_with("X:")) {
            const std::string reply = process.ExecuteDirectives(text);
            std::cout << (reply.starts_with("<JOVRET") ? "ok" : OneLine(reply)) << '\n';
        } else {
            std::cerr << "unknown call: " << call << '\n';
            return 2;
        }
    }
    return 0;
}
