/*
 * Tests ComposeConnectionString and LoadConnectionString on a ConnectionFields form shaped like
 * the dialog. Each field array is indexed by page: Jet uses txtDatabase[1], txtUID[1], txtPWD[1]
 * and txtDBPassword[0]. ODBC uses index 0 of the lists, the option and the text boxes, plus
 * txtDBPassword[1]. SQL Server uses index 2 of the lists, the option and txtDatabase, plus
 * txtServer[1]. Compose cases fill Dialog() and expect an exact string, the Parse tests load a
 * string into a fresh dialog and check the boxes, and ComposeParseCompose checks that a string
 * survives being loaded and composed again.
 */
#include "ConnectionStrings.h"
#include "ErrorNumber.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// When either ODBC list has this driver selected, the composer writes DBQ= instead of Database=,
// as the Access cases show.
constexpr char Access[] = "Microsoft Access Driver (*.mdb)";

// The dialog as it loads: lists filled, first entries selected, Jet page.
ConnectionFields Dialog() {
    ConnectionFields fields;
    // DSN entries pair a name with its driver; driver list entries leave the second part empty.
    fields.cmbDSN[0] = {{{"Orders", "SQLite3"}, {"Legacy", Access}, {"Ledger", "PostgreSQL Unicode"}}, 0};
    fields.cmbDrivers[0] = {{{"SQLite3", ""}, {Access, ""}, {"PostgreSQL Unicode", ""}}, 0};
    fields.cmbDSN[2] = {{{"Sales", "SQL Server"}}, 0};
    fields.cmbDrivers[2] = {{{"SQL Server", ""}}, 0};
    return fields;
}

// Fill edits a fresh Dialog(); Name becomes the test name.
struct ComposeCase {
    std::string Name;
    std::function<void(ConnectionFields&)> Fill;
    std::string Expected;
};

// Lets gtest print the case by its name, since the std::function member has no printer.
void PrintTo(const ComposeCase& c, std::ostream* out) {
    *out << c.Name;
}

void Odbc(ConnectionFields& f) {
    f.Provider = Providers::ODBC;
    f.Page = ConnectionPages::ODBC;
}

void SqlServer(ConnectionFields& f) {
    f.Provider = Providers::SQLServer;
    f.Page = ConnectionPages::SQLServer;
}

// ComposeParseCompose picks entries by index, so inserting or reordering cases here changes which
// forms it round-trips.
const ComposeCase ComposeCases[] = {
    {"JetExample", [](ConnectionFields& f) { f.txtDatabase[1] = "C:\\Data\\Orders.mdb"; },
     "PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\Data\\Orders.mdb;USER ID=Admin;PASSWORD=;"},
    {"JetWithLoginAndDatabasePassword",
     [](ConnectionFields& f) {
         // With txtUID[1] empty the composer writes USER ID=Admin, as the first case shows. Here
         // the database password adds a trailing Jet OLEDB:Database Password pair.
         f.txtDatabase[1] = "/data/orders.db";
         f.txtUID[1] = "ann";
         f.txtPWD[1] = "pw";
         f.txtDBPassword[0] = "secret";
     },
     "PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=/data/orders.db;USER ID=ann;PASSWORD=pw;"
     "Jet OLEDB:Database Password=secret;"},
    {"OdbcDsn",
     [](ConnectionFields& f) {
         // The DSN comes from the selected cmbDSN[0] entry, and the database password is written
         // as a second PWD after Database.
         Odbc(f);
         f.txtUID[0] = "ann";
         f.txtPWD[0] = "pw";
         f.txtDatabase[0] = "main";
         f.txtDBPassword[1] = "x";
     },
     "PROVIDER=MSDASQL;DSN=Orders;UID=ann;PWD=pw;Database=main;PWD=x;"},
    {"OdbcDsnWithoutDatabase", [](ConnectionFields& f) { Odbc(f); },
     "PROVIDER=MSDASQL;DSN=Orders;UID=;PWD=;"},
    {"OdbcAccessDsn",
     [](ConnectionFields& f) {
         Odbc(f);
         // Legacy's driver is Access, so the database goes out as DBQ.
         f.cmbDSN[0].Selected = 1;
         f.txtDatabase[0] = "old.mdb";
     },
     "PROVIDER=MSDASQL;DSN=Legacy;UID=;PWD=;DBQ=old.mdb;"},
    {"OdbcDsnWithTheHiddenDriverListOnAccess",
     [](ConnectionFields& f) {
         Odbc(f);
         // The driver list is not used in DSN mode, yet selecting Access in it still turns
         // Database into DBQ.
         f.cmbDrivers[0].Selected = 1;
         f.txtDatabase[0] = "main";
     },
     "PROVIDER=MSDASQL;DSN=Orders;UID=;PWD=;DBQ=main;"},
    {"OdbcDsnLessWithEmptyServer",
     [](ConnectionFields& f) {
         // Server= is written even when empty, and Database is left out when txtDatabase[0] is
         // empty.
         Odbc(f);
         f.optDSNLess[0] = true;
         f.cmbDrivers[0].Selected = 2;
     },
     "PROVIDER=MSDASQL;Driver=PostgreSQL Unicode;Server=;UID=;PWD=;"},
    {"OdbcDsnLessWithTheHiddenDsnListOnAccess",
     [](ConnectionFields& f) {
         Odbc(f);
         f.optDSNLess[0] = true;
         // The hidden DSN entry Legacy brings DBQ although the chosen driver is SQLite3.
         f.cmbDSN[0].Selected = 1;
         f.txtServer[0] = "db.local";
         f.txtDatabase[0] = "orders";
     },
     "PROVIDER=MSDASQL;Driver=SQLite3;Server=db.local;UID=;PWD=;DBQ=orders;"},
    {"SqlServerDsnWithoutUser",
     [](ConnectionFields& f) {
         // With no user, Integrated Security=SSPI follows the DSN, and Data Source comes from
         // txtServer[1].
         SqlServer(f);
         f.txtServer[1] = "srv";
         f.txtDatabase[2] = "Sales";
     },
     "PROVIDER=SQLOLEDB;DSN=Sales;Integrated Security=SSPI;Data Source=srv;Initial Catalog=Sales;"},
    {"SqlServerDriverSaWithoutPassword",
     [](ConnectionFields& f) {
         SqlServer(f);
         // With a user given, UID and an empty PWD replace SSPI.
         f.optDSNLess[2] = true;
         f.txtServer[1] = "srv";
         f.txtUID[2] = "sa";
     },
     "PROVIDER=SQLOLEDB;Driver=SQL Server;Data Source=srv;UID=sa;PWD=;"},
    {"SqlServerDriverWithoutUserOrServer",
     [](ConnectionFields& f) {
         SqlServer(f);
         // With no DSN, SSPI comes after Data Source, unlike the DSN form above.
         f.optDSNLess[2] = true;
     },
     "PROVIDER=SQLOLEDB;Driver=SQL Server;Data Source=;Integrated Security=SSPI;"},
    {"ValuesWithSemicolonsAndQuotesAreQuoted",
     [](ConnectionFields& f) {
         // The semicolons and the leading single quote make the values quoted, and the inner
         // double quote is doubled.
         f.txtDatabase[1] = "/data/a;b.db";
         f.txtPWD[1] = "p\"w;";
         f.txtUID[1] = "'ann";
     },
     "PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=\"/data/a;b.db\";USER ID=\"'ann\";PASSWORD=\"p\"\"w;\";"},
    {"OtherValuesStandAsTyped",
     [](ConnectionFields& f) {
         // Blanks, an equals sign, an inner double quote and a trailing single quote bring no
         // quotes.
         f.txtDatabase[1] = " a=b\"c ";
         f.txtPWD[1] = "x'";
     },
     "PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source= a=b\"c ;USER ID=Admin;PASSWORD=x';"},
    {"ReadBackValuesWithSemicolonsAndEqualsSigns",
     [](ConnectionFields& f) {
         // Each of these values holds a semicolon and so is quoted; the load must undo this for
         // the round trip.
         f.txtDatabase[1] = "C:\\a;b=c.db";
         f.txtUID[1] = "a;=b";
         f.txtDBPassword[0] = "=p;w";
     },
     "PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=\"C:\\a;b=c.db\";USER ID=\"a;=b\";PASSWORD=;"
     "Jet OLEDB:Database Password=\"=p;w\";"},
};

class Compose : public testing::TestWithParam<ComposeCase> {};

TEST_P(Compose, WritesThePairsOfTheForm) {
    ConnectionFields fields = Dialog();
    GetParam().Fill(fields);
    EXPECT_EQ(ComposeConnectionString(fields), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Forms, Compose, testing::ValuesIn(ComposeCases),
                         [](const auto& info) { return info.param.Name; });

// Each form leaves a list that the composer reads without a selection, or empties the provider,
// and each one must fail with 91. The second form is DSN-less, yet the DSN list is still read.
TEST(Compose, AListWithoutSelectionIsError91) {
    const std::vector<std::function<void(ConnectionFields&)>> unselected{
        [](ConnectionFields& f) {
            Odbc(f);
            f.cmbDSN[0].Selected.reset();
        },
        [](ConnectionFields& f) {
            Odbc(f);
            f.optDSNLess[0] = true;
            f.txtDatabase[0] = "main";
            f.cmbDSN[0].Selected.reset();
        },
        [](ConnectionFields& f) {
            SqlServer(f);
            f.optDSNLess[2] = true;
            f.cmbDrivers[2].Selected.reset();
        },
        [](ConnectionFields& f) { f.Provider.clear(); },
    };
    for (const auto& fill : unselected) {
        ConnectionFields fields = Dialog();
        fill(fields);
        EXPECT_EQ(ErrorNumberOf([&] { ComposeConnectionString(fields); }), 91);
    }
}

// prepare runs before the load, so it can change the lists the load matches against.
ConnectionFields Loaded(const std::string& text, const std::function<void(ConnectionFields&)>& prepare = {}) {
    ConnectionFields fields = Dialog();
    if (prepare) {
        prepare(fields);
    }
    LoadConnectionString(fields, text);
    return fields;
}

TEST(Parse, KeysCompareInUpperCaseButABlankBeforeAKeyMatchesNothing) {
    const ConnectionFields lower = Loaded("provider=Microsoft.Jet.OLEDB.4.0;data source=x.db;user id=ann;");
    EXPECT_EQ(lower.txtDatabase[1], "x.db");
    EXPECT_EQ(lower.txtUID[1], "ann");
    // A blank before "Data Source" or before the equals sign after "USER ID" stops the key from
    // matching, so the boxes stay empty.
    const ConnectionFields blank = Loaded("PROVIDER=Microsoft.Jet.OLEDB.4.0; Data Source=x.db;USER ID =ann;");
    EXPECT_EQ(blank.txtDatabase[1], "");
    EXPECT_EQ(blank.txtUID[1], "");
}

TEST(Parse, AProviderSelectsItsPageAndAnUnknownOneLeavesTheJetPage) {
    const ConnectionFields odbc = Loaded("PROVIDER=MSDASQL;DSN=Ledger;");
    EXPECT_EQ(odbc.Provider, Providers::ODBC);
    EXPECT_EQ(odbc.Page, ConnectionPages::ODBC);
    // Ledger is entry 2 of the DSN list.
    EXPECT_EQ(odbc.cmbDSN[0].Selected, 2u);
    EXPECT_FALSE(odbc.optDSNLess[0]);
    // The provider value must match exactly in case; an unknown one leaves the Jet page, where
    // Data Source fills the Jet database box.
    for (const std::string text : {"PROVIDER=Other;Data Source=srv;", "PROVIDER=msdasql;Data Source=srv;"}) {
        const ConnectionFields unknown = Loaded(text);
        EXPECT_EQ(unknown.Page, ConnectionPages::Jet) << text;
        EXPECT_EQ(unknown.txtDatabase[1], "srv") << text;
    }
    const ConnectionFields noSqlServer = Loaded("PROVIDER=SQLOLEDB;DSN=Sales;Data Source=srv;",
                                                [](ConnectionFields& f) { f.ProviderKeys.pop_back(); });
    EXPECT_EQ(noSqlServer.Provider, Providers::Jet);
    EXPECT_EQ(noSqlServer.txtDatabase[1], "srv");
}

TEST(Parse, PwdIsADatabasePasswordOnlyWhileEveryUserIdIsEmpty) {
    // The user id is empty, so the last PWD becomes the database password and the login box stays
    // empty.
    const ConnectionFields withoutUser = Loaded("PROVIDER=MSDASQL;DSN=Orders;UID=;PWD=login;DBQ=d;PWD=dbpw;");
    EXPECT_EQ(withoutUser.txtDBPassword[1], "dbpw");
    EXPECT_EQ(withoutUser.txtPWD[0], "");
    const ConnectionFields loginOnly = Loaded("PROVIDER=MSDASQL;DSN=Orders;UID=;PWD=login;");
    // A single PWD with an empty UID is still taken as the database password.
    EXPECT_EQ(loginOnly.txtDBPassword[1], "login");
    const ConnectionFields withUser = Loaded("PROVIDER=MSDASQL;DSN=Orders;UID=ann;PWD=login;PWD=dbpw;");
    EXPECT_EQ(withUser.txtDBPassword[1], "");
    EXPECT_EQ(withUser.txtUID[0], "ann");
    // On Jet, PWD fills the Jet database password; on SQL Server it fills neither database
    // password box.
    const ConnectionFields jet = Loaded("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=x;PWD=p;");
    EXPECT_EQ(jet.txtDBPassword[0], "p");
    const ConnectionFields sqlServer = Loaded("PROVIDER=SQLOLEDB;DSN=Sales;PWD=p;");
    EXPECT_EQ(sqlServer.txtDBPassword, (std::array<std::string, 2>{}));
}

TEST(Parse, DatabaseFillsTheOdbcDatabaseBoxAsDbqDoes) {
    const ConnectionFields fields =
        Loaded("PROVIDER=MSDASQL;Driver=PostgreSQL Unicode;Server=h;UID=u;PWD=;Database=orders;Port=5432;");
    EXPECT_EQ(fields.txtDatabase[0], "orders");
    EXPECT_EQ(fields.txtServer[0], "h");
    EXPECT_EQ(fields.cmbDrivers[0].Selected, 2u);
    EXPECT_TRUE(fields.optDSNLess[0]);
}

TEST(Parse, AnUnknownDsnKeepsThePreselectedEntryAndSwitchesToDsnLess) {
    const ConnectionFields odbc = Loaded("PROVIDER=MSDASQL;DSN=Gone;UID=;PWD=;");
    EXPECT_EQ(odbc.cmbDSN[0].Selected, 0u);
    EXPECT_TRUE(odbc.optDSNLess[0]);
    // A DSN that was found, followed by an empty one, still switches SQL Server to DSN-less.
    const ConnectionFields emptyAfterFound = Loaded("PROVIDER=SQLOLEDB;DSN=Sales;DSN=;");
    EXPECT_TRUE(emptyAfterFound.optDSNLess[2]);
    // A DSN on the Jet page leaves both DSN-less options unchanged.
    const ConnectionFields jet = Loaded("PROVIDER=Microsoft.Jet.OLEDB.4.0;DSN=Orders;");
    EXPECT_FALSE(jet.optDSNLess[0]);
    EXPECT_FALSE(jet.optDSNLess[2]);
}

TEST(Parse, EmptyPiecesAndEqualsSignsAloneArePassedOver) {
    // Empty pieces, bare equals signs, a key without '=' and an empty key are all skipped, and
    // DSN=Legacy is still read.
    const ConnectionFields fields = Loaded(";;PROVIDER=MSDASQL;;=;==;DSN=Legacy;UID;=SERVER;");
    EXPECT_EQ(fields.cmbDSN[0].Selected, 1u);
    EXPECT_FALSE(fields.optDSNLess[0]);
    EXPECT_EQ(fields.txtUID[0], "");
    EXPECT_EQ(fields.txtServer[0], "");
}

TEST(Parse, AValueKeepsItsEqualsSignsAndQuotedSemicolons) {
    const ConnectionFields fields =
        Loaded("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=\"C:\\a;b=c.db\";USER ID=a=b;PWD==x;");
    EXPECT_EQ(fields.txtDatabase[1], "C:\\a;b=c.db");
    // The value starts after the first equals sign, so later ones stay in it.
    EXPECT_EQ(fields.txtUID[1], "a=b");
    const ConnectionFields doubled = Loaded("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=\"a\"\";b\";");
    EXPECT_EQ(doubled.txtDatabase[1], "a\";b");
    // An unclosed quote is kept as typed, the value ends at the next semicolon, and the pair after
    // it is still read.
    const ConnectionFields unclosed = Loaded("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=\"a;USER ID=x;");
    EXPECT_EQ(unclosed.txtDatabase[1], "\"a");
    EXPECT_EQ(unclosed.txtUID[1], "x");
}

class ComposeParseCompose : public testing::TestWithParam<ComposeCase> {};

// Compose, load into a fresh dialog, then compose again: the text and the page must both come back
// unchanged.
TEST_P(ComposeParseCompose, GivesTheSameString) {
    ConnectionFields fields = Dialog();
    GetParam().Fill(fields);
    const std::string text = ComposeConnectionString(fields);
    const ConnectionFields loaded = Loaded(text);
    EXPECT_EQ(ComposeConnectionString(loaded), text);
    EXPECT_EQ(loaded.Page, fields.Page);
}

// The forms whose every value is read back (no login password).
INSTANTIATE_TEST_SUITE_P(Forms, ComposeParseCompose,
                         testing::Values(ComposeCases[0], ComposeCases[3], ComposeCases[4], ComposeCases[6],
                                         ComposeCases[8], ComposeCases[9], ComposeCases[10],
                                         ComposeCases[13]),
                         [](const auto& info) { return info.param.Name; });

} // namespace
