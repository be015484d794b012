#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The log of the tests' PostgreSQL cluster, where HALVEK_TEST_PG_LOG names
// it; empty, with the test failed, where it is not set. Each line names its
// database and server process first (scripts/postgres.sh).
std::string ServerLogFile();

// A statement that a session sent, as log_statement = all logs it.
struct LoggedStatement {
    std::string Pid;  // the server process, that is the session
    std::string Text; // without the line's prefix ("statement: ", "execute <name>: ")
};

// The statements that the sessions of the database sent since the log was
// from bytes long; a statement's later lines are left out. Other test
// programs log their own databases' sessions meanwhile.
std::vector<LoggedStatement> LoggedStatements(const std::string& log, std::uintmax_t from,
                                              const std::string& database);
