#include "db/ConnectSettings.h"
#include "TestDatabases.h"
#include "db/SettingsFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A data source's ConnSettings read as the PostgreSQL driver reads it, each
// case as the server's log showed what the driver sent (psqlODBC 13.02,
// unixODBC 2.3.11): a value of one or two words (at blanks, tabs among them)
// percent-encoded, then cut at every ";".
namespace {

struct SettingsCase {
    std::string Value;
    std::vector<std::string> Statements;
    bool RunAgain;
};

// Statements that may go into the hand-back's one text: the server reads that
// text whole, in the client encoding and with the standard_conforming_strings
// that a call may have changed.
TEST(ConnectSettings, JoinsOnlyStatementsThatReadAlikeInOneText) {
    const std::vector<std::pair<std::string, bool>> cases{
        {"SET app.tenant = '7'", true},
        {"SET app.path = 'C:\\new'", false},
        {"SET app.tenant = '7' -- the tenant", false},
        {"SET app.city = 'Z\xC3\xBCrich'", false},
        {"SET app.word = U&'d!0061t' UESCAPE '!'", false},
        {"SET app.word = u&'d\\0061t'", false},
        {"SET app.word = U&'dat'", false},
        {"SET U&\"app\".word = 'x'", false},
    };
    for (const auto& [statement, alike] : cases) {
        EXPECT_EQ(db::ReadsAlikeInOneText(statement), alike) << statement;
    }
}

// Statements that would end the connect's own transaction early, or leave
// the session inside one, known by their first word after comments, not by
// words elsewhere in them.
TEST(ConnectSettings, KnowsTheStatementsThatBeginOrEndATransaction) {
    const std::vector<std::pair<std::string, bool>> cases{
        {"BEGIN", true},
        {"  begin isolation level serializable", true},
        {"START TRANSACTION", true},
        {"COMMIT", true},
        {"end", true},
        {"ROLLBACK", true},
        {"abort", true},
        {"SAVEPOINT s", true},
        {"RELEASE s", true},
        {"PREPARE TRANSACTION 'x'", true},
        {"/* the tenant */ BEGIN", true},
        {"/* outer /* inner */ still outer */begin", true},
        {"PREPARE plan AS SELECT 1", false},
        {"SET app.step = 'begin'", false},
        {"SET app.a = '1' -- then commit", false},
        {"SELECT 1 /* BEGIN */", false},
        {"/* begin", false},
        {"-- BEGIN", false},
        {"beginning", false},
        {"SET TRANSACTION READ ONLY", false},
    };
    for (const auto& [statement, controls] : cases) {
        EXPECT_EQ(db::ControlsTransaction(statement), controls) << statement;
    }
}

TEST(ConnectSettings, ReadsTheValueAsTheDriverReadsIt) {
    const std::vector<SettingsCase> cases{
        {"SET app.tenant = '7' -- the tenant", {"SET app.tenant = '7' -- the tenant"}, true},
        {"SET app.tenant='a+b'", {"SET app.tenant='a b'"}, true},
        {"SET+ROLE+app_ro", {"SET ROLE app_ro"}, true},
        {"SET%20search_path%20TO%20t7", {"SET search_path TO t7"}, true},
        {"SET\tapp.t='a+b'", {"SET\tapp.t='a b'"}, true},
        {"SET\tapp.t\t=\t'a+b'", {"SET\tapp.t\t=\t'a+b'"}, true},
        {"SET app.t='a b+c'", {"SET app.t='a b+c'"}, true},
        {"SET+app.t='a'%3BSET+app.u='b'", {"SET app.t='a'", "SET app.u='b'"}, true},
        {"SET+app.t='%C3%BC'", {"SET app.t='\xC3\xBC'"}, true},
        {"SET+app.t='a'%00;SET+app.u='b'", {"SET app.t='a'"}, true},
        {"SET app.a = '1';SET app.b='2' ;", {"SET app.a = '1'", "SET app.b='2' "}, true},
        {"SET app.t = '1';;  ; SET app.u = '2'", {"SET app.t = '1'", " SET app.u = '2'"}, true},
        {"RESET search_path", {"RESET search_path"}, true},
        {"SET app.names_of = 'x'", {"SET app.names_of = 'x'"}, true},
        {"SET client_encoding = 'LATIN1'", {"SET client_encoding = 'LATIN1'"}, false},
        {"SET NAMES 'LATIN1'", {"SET NAMES 'LATIN1'"}, false},
        {"SET U&\"client\\005fencoding\" = 'LATIN1'", {"SET U&\"client\\005fencoding\" = 'LATIN1'"}, false},
        {"SET app.a = '1'; INSERT INTO audit (who) VALUES (current_user)",
         {"SET app.a = '1'", " INSERT INTO audit (who) VALUES (current_user)"},
         false},
        {"SELECT set_config('role', 'app_ro', false)", {"SELECT set_config('role', 'app_ro', false)"}, false},
        {"SET app.a = '?'", {"SET app.a = '?'"}, false},
        {"{SET app.tenant = '7'}", {"{SET app.tenant = '7'}"}, false},
    };
    for (const SettingsCase& each : cases) {
        const db::ConnectSettings settings = db::ReadConnectSettings(each.Value);
        EXPECT_EQ(settings.Statements, each.Statements) << each.Value;
        EXPECT_EQ(settings.RunAgain, each.RunAgain) << each.Value;
        EXPECT_EQ(settings.Refusal, "") << each.Value;
    }
}

// The driver reads a byte the layer cannot tell from a "%" without two
// hexadecimal digits after it: "%zz" gave 0xEA, "%2'" swallowed the quote.
TEST(ConnectSettings, RefusesAPercentWithoutTwoHexadecimalDigits) {
    for (const char* value : {"SET app.t='a%zzb'", "SET app.t='ab%2'", "SET+app.t='100%'"}) {
        const db::ConnectSettings settings = db::ReadConnectSettings(value);
        EXPECT_NE(settings.Refusal.find("write \"%25\" for a \"%\""), std::string::npos) << value;
        EXPECT_FALSE(settings.RunAgain) << value;
    }
    EXPECT_EQ(db::ReadConnectSettings("SET app.t = 'a%zzb'").Refusal, "");
}

struct LineCase {
    std::string Line; // the text after "ConnSettings=" on the data source's line
    std::string Value;
    bool Cut;
};

// The driver manager trims every white-space character that isspace knows
// around a value, form feed and vertical tab too, and reads 999 characters of
// a line: only a line longer than that is cut, whatever white space stands
// around its value. Each case is a data source of its own, which the driver
// manager has not read before.
// A data source's ConnSettings as a connect reads it, and whether its line
// is longer than the driver manager reads.
struct ReadSettings {
    std::string Value;
    bool Cut = false;
};

ReadSettings Read(const std::string& dataSource) {
    const db::OdbcSetup setup = db::odbc::DriverManagerSetup(dataSource);
    ReadSettings read;
    for (const db::ConnectionPair& pair : setup.DataSources.at(0).Keys) {
        read.Value = pair.Key == "ConnSettings" ? pair.Value : read.Value;
    }
    read.Cut = std::ranges::count(setup.DataSources.at(0).CutKeys, "ConnSettings") == 1;
    return read;
}

// The line's value as the section gives it whole, trimmed.
std::string TrimmedLine(const std::string& line) {
    const std::string blanks = " \t\n\v\f\r";
    const std::size_t first = line.find_first_not_of(blanks);
    return line.substr(first, line.find_last_not_of(blanks) - first + 1);
}

TEST(ConnectSettings, ALineIsCutOnlyWhereTheDriverManagerCutsIt) {
    const std::string pad = "SET app.pad = '" + std::string(968, 'A') + "';";
    const std::vector<LineCase> cases{
        {"SET ROLE app_ro", "SET ROLE app_ro", false},
        {"SET ROLE app_ro\v", "SET ROLE app_ro", false},
        {"\f\v SET ROLE app_ro \f", "SET ROLE app_ro", false},
        {"\t" + pad + " SET ROLE app_ro", pad, true},
        {"\f" + pad + " SET ROLE app_ro", pad, true},
        {"\v" + pad + " SET ROLE app_ro\f", pad, true},
    };
    std::string file;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        file += "[lines" + std::to_string(i) + "]\nDriver=PostgreSQL Unicode\nConnSettings=" + cases[i].Line +
                "\n";
    }
    const TestDatabases::DataSources sources(file);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const ReadSettings read = Read("lines" + std::to_string(i));
        EXPECT_EQ(read.Value, cases[i].Cut ? TrimmedLine(cases[i].Line) : cases[i].Value) << i;
        EXPECT_EQ(read.Cut, cases[i].Cut) << i;
    }
    // An edit of the file, a new file moved into place as an administrator
    // writes one, is read at the next reading: the driver manager's own
    // readings would keep the old text for 20 seconds and more.
    const std::string line = "ConnSettings=" + cases[0].Line + "\n";
    file.replace(file.find(line), line.size(), "ConnSettings=" + cases[0].Line + "; SET app.x = '1'\n");
    const std::string edited = std::string(std::getenv("ODBCINI")) + ".new";
    std::ofstream(edited) << file;
    std::filesystem::rename(edited, std::getenv("ODBCINI"));
    const ReadSettings read = Read("lines0");
    EXPECT_EQ(read.Value, cases[0].Value + "; SET app.x = '1'");
    EXPECT_FALSE(read.Cut);
}

} // namespace
