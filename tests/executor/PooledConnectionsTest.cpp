#include "ExecutorDatabase.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// With the driver manager's pooling on, the next call on a connection string
// gets the connection that the last one handed back. Every call hands it back
// as it found it, whether it succeeded or failed: read-only no more, without
// a session setting or an advisory lock that its text took. The calls run in
// a program of their own, since pooling, once on, holds for the process.
namespace {

using TestDatabases::Kind;

std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

std::string XmlAttribute(const std::string& text) {
    std::string quoted;
    for (const char c : text) {
        quoted += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '"' ? "&quot;" : std::string(1, c);
    }
    return quoted;
}

class PooledConnections : public testing::TestWithParam<Kind> {
protected:
    PooledConnections() {
        database.Execute("CREATE TABLE T (ID " + database.IdentityColumnType() + ", Name VARCHAR(20))");
        WritePoolingDriverList();
    }

    // The tests' driver list with pooling on for every driver.
    void WritePoolingDriverList() {
        std::ifstream in(std::string(std::getenv("ODBCSYSINI")) + "/odbcinst.ini");
        std::ofstream out(folder.Path() / "odbcinst.ini");
        out << "[ODBC]\nPooling=Yes\n\n";
        for (std::string line; std::getline(in, line);) {
            out << line << '\n';
            if (line.starts_with("Driver=")) {
                out << "CPTimeout=60\n";
            }
        }
    }

    // Each call's line of output, made in one process of the program.
    std::vector<std::string> Calls(const std::vector<std::string>& calls) {
        // The driver manager keeps an iconv descriptor of each pooled
        // connection that it never frees.
        std::string command =
            "ASAN_OPTIONS=detect_leaks=0 ODBCSYSINI=" + ShellQuoted(folder.Path().string()) + " " +
            ShellQuoted(HALVEK_EXECUTOR_CALLS) + " " + ShellQuoted(database.ConnectionString());
        for (const std::string& call : calls) {
            command += " " + ShellQuoted(call);
        }
        FILE* pipe = popen(command.c_str(), "r");
        std::string text;
        char buffer[4096];
        while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
            text += buffer;
        }
        EXPECT_EQ(pipe == nullptr ? -1 : pclose(pipe), 0);
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    std::string Directive(const std::string& OP, const std::string& modification) const {
        return "X:<JOVCP CON=\"" + XmlAttribute(database.ConnectionString()) + "\" OP=\"" + OP + "\"><Mods>" +
               modification + "</Mods></JOVCP>";
    }
    std::string AddNew() const {
        return Directive("AddNew", "<Row Table=\"T\"><Fields><N F=\"Name\" V=\"x\"/></Fields></Row>");
    }

    TestDatabases::TemporaryFolder folder;
    ExecutorDatabase database{GetParam()};
};

TEST_P(PooledConnections, EachCallHandsItsConnectionBackAsItFoundIt) {
    const std::string failingRetrieve = "R:SELECT * FROM Missing";
    const std::string deleteFindingNothing = "D:SELECT * FROM T a WHERE a.ID = 99";
    const std::string failingDelete = "D:SELECT * FROM T a WHERE a.Nope = 1";
    if (GetParam() == Kind::SQLite) {
        // The AddNew's connection serves the Retrieve after it: the new row's
        // number is still the connection's own.
        EXPECT_EQ(
            Calls({AddNew(), "R:SELECT last_insert_rowid()", AddNew(), failingRetrieve, AddNew(),
                   deleteFindingNothing, AddNew(), failingDelete, AddNew()}),
            (std::vector<std::string>{"ok", "ok 1", "ok", "error", "ok", "false", "ok", "error", "ok"}));
        return;
    }
    // Retrieve and Delete share one pooled connection with the program's own
    // reads, the directives another (their connection strings differ). Each
    // set_config runs: the Delete's condition on every row, the Update's
    // until it finds the first, which it changes.
    const std::string session =
        "S:SELECT current_setting('default_transaction_read_only') || ' ' || current_setting('search_path') "
        "|| "
        "' ' || (SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND pid = pg_backend_pid())";
    const std::string found = "ok off \"$user\", public 0";
    const std::vector<std::string> lines = Calls(
        {"R:SELECT pg_backend_pid()",
         "R:SELECT ID FROM T",
         session,
         AddNew(),
         failingRetrieve,
         session,
         AddNew(),
         deleteFindingNothing,
         session,
         AddNew(),
         failingDelete,
         session,
         AddNew(),
         "R:SELECT set_config('search_path', 'pg_catalog', false), pg_advisory_lock(7)",
         session,
         "D:SELECT * FROM T a WHERE set_config('search_path', 'pg_catalog', false) = ''",
         session,
         "R:SELECT pg_backend_pid()",
         Directive("Update", "<Row Table=\"T\" Operation=\"U\" Query=\""
                             "set_config('default_transaction_read_only', 'on', false) = 'on'\"><Fields>"
                             "<N F=\"Name\" V=\"y\"/></Fields></Row>"),
         AddNew()});
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[0], lines[17]) << "the connection is pooled";
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 17),
              (std::vector<std::string>{"ok ", found, "ok", "error", found, "ok", "false", found, "ok",
                                        "error", found, "ok", "ok pg_catalog", found, "false", found}));
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 18, lines.end()),
              (std::vector<std::string>{"ok", "ok"}));
    EXPECT_EQ(database.Rows("SELECT count(*) FROM T"), std::vector<std::string>{"5"});
}

INSTANTIATE_TEST_SUITE_P(Databases, PooledConnections, testing::Values(Kind::SQLite, Kind::PostgreSQL),
                         testing::PrintToStringParamName());

} // namespace
