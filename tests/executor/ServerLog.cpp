/*
 * Reads the log of the tests' PostgreSQL server. One function finds the file through an
 * environment variable, and the other pulls out, starting from a byte offset, the statements that
 * each session of one database sent.
 */
#include "ServerLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

std::string ServerLogFile() {
    const char* log = std::getenv("HALVEK_TEST_PG_LOG");
    // An empty value counts as unset; the test is marked failed and an empty path is returned.
    if (log == nullptr || *log == '\0') {
        ADD_FAILURE() << "HALVEK_TEST_PG_LOG is not set: this test reads the log of "
                         "the PostgreSQL server that ./test starts.";
        return "";
    }
    return log;
}

std::vector<LoggedStatement> LoggedStatements(const std::string& log, std::uintmax_t from,
                                              const std::string& database) {
    // The process id sits between this marker and "] LOG:  ". For example, "... shop [123] LOG:
    // statement: SELECT 1" gives Pid "123" and Text "SELECT 1".
    const std::string session = " " + database + " [";
    std::vector<LoggedStatement> statements;
    std::ifstream in(log);
    in.seekg(static_cast<std::streamoff>(from));
    for (std::string line; std::getline(in, line);) {
        const std::size_t pidFrom = line.find(session);
        const std::size_t pidEnd = line.find("] LOG:  ");
        if (pidFrom == std::string::npos || pidEnd == std::string::npos || pidEnd < pidFrom) {
            continue;
        }
        // 8 is the length of "] LOG:  ", so kind points at the first word after it.
        const std::size_t kind = pidEnd + 8;
        std::size_t text = std::string::npos;
        if (line.compare(kind, 11, "statement: ") == 0) {
            text = kind + 11;
        } else if (line.compare(kind, 8, "execute ") == 0) {
            // An execute line names its prepared statement before ": ", as in "execute S_1: SELECT
            // 1", so the text starts two characters past that colon. A line with no colon is
            // skipped.
            text = line.find(": ", kind + 8);
            text = text == std::string::npos ? text : text + 2;
        }
        if (text != std::string::npos) {
            const std::size_t pidAt = pidFrom + session.size();
            statements.push_back({line.substr(pidAt, pidEnd - pidAt), line.substr(text)});
        }
    }
    return statements;
}
