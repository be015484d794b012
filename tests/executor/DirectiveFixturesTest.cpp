#include "CSProcess.h"
#include "ExecutorDatabase.h"
#include "Fixtures.h"
#include "ScopedVariable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

// Every folder under tests/fixtures/executor is one whole-run case, run once
// against SQLite and once against PostgreSQL:
//   directive.xml         the directive handed to ExecuteDirectives
//   setup.sql             optional; statements, one a line, run before the call
//   check.sql             optional; queries, one a line, whose rows are compared
//   expected/reply.txt    the exact reply
//   expected/check.txt    the rows of check.sql's queries, values joined by "|"
//   expected/ReturnDoc.xml   the file the call leaves; without it, none may be left
// In every file {CON} stands for the test database's connection string and
// {LOG} for the same database as the log database; in setup.sql {ID} stands
// for the type of an identity column numbered from 1.
namespace {

namespace fs = std::filesystem;
using TestDatabases::Kind;

const fs::path Fixtures = FixturePath("executor");

std::string WithoutFinalNewline(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

std::string Replaced(std::string text, const std::string& placeholder, const std::string& value) {
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
    }
    return text;
}

std::string Substituted(const std::string& text, const std::string& connectionString) {
    return Replaced(Replaced(text, "{CON}", connectionString), "{LOG}", connectionString);
}

class DirectiveFixture : public testing::TestWithParam<std::tuple<std::string, Kind>> {
protected:
    fs::path Case() const { return Fixtures / std::get<0>(GetParam()); }
};

TEST_P(DirectiveFixture, GivesTheExpectedReplyRowsAndFile) {
    ExecutorDatabase database(std::get<1>(GetParam()));
    const std::string con = database.ConnectionString();
    TestDatabases::TemporaryFolder state;
    const ScopedVariable stateHome("XDG_STATE_HOME", state.Path().c_str());
    for (const std::string& statement : Lines(FileBytes(Case() / "setup.sql"))) {
        database.Execute(Replaced(statement, "{ID}", database.IdentityColumnType()));
    }

    JOVCS::CSProcess process;
    const std::string reply =
        process.ExecuteDirectives(Substituted(WithoutFinalNewline(FileBytes(Case() / "directive.xml")), con));

    EXPECT_EQ(reply, Substituted(WithoutFinalNewline(FileBytes(Case() / "expected" / "reply.txt")), con));
    std::vector<std::string> rows;
    for (const std::string& query : Lines(FileBytes(Case() / "check.sql"))) {
        std::ranges::copy(database.Rows(query), std::back_inserter(rows));
    }
    EXPECT_EQ(rows, Lines(Substituted(FileBytes(Case() / "expected" / "check.txt"), con)));
    const fs::path returnDoc = state.Path() / "Stellion" / "ReturnDoc.xml";
    if (fs::exists(Case() / "expected" / "ReturnDoc.xml")) {
        ExpectGolden(FileBytes(returnDoc), Case() / "expected" / "ReturnDoc.xml");
    } else {
        EXPECT_FALSE(fs::exists(returnDoc));
    }
}

INSTANTIATE_TEST_SUITE_P(Executor, DirectiveFixture,
                         testing::Combine(testing::ValuesIn(CaseFolders(Fixtures)),
                                          testing::Values(Kind::SQLite, Kind::PostgreSQL)),
                         [](const testing::TestParamInfo<std::tuple<std::string, Kind>>& info) {
                             return CaseTestName(std::get<0>(info.param) + "_" +
                                                 testing::PrintToString(std::get<1>(info.param)));
                         });

} // namespace
