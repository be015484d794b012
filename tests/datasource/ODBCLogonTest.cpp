/*
 * Drives the connection dialog's logic object, frmODBCLogon, through its handlers without showing
 * a window. Each test writes an odbc.ini from OdbcIniText and builds the dialog with Load. It then
 * sets Fields as a user would and calls the click handlers directly. The ui member inherited from
 * ProgramParts collects the message boxes, file dialogs, queued file choices and mouse pointers,
 * so a test can read afterwards what the dialog asked of the user. Results are checked on the
 * dialog's fields, on the MOXProject it was given and on the shared connection. Two tests go
 * through Show instead, with a ScriptedForm whose script plays the user while the form is modal.
 */
#include "OdbcIni.h"
#include "ProgramParts.h"
#include "TestDatabases.h"
#include "frmODBCLogon.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace {

using ::testing::ElementsAre;

// A driver name ending in a bracketed file pattern. The browse cases show this pattern turned into
// the file filter "*.db", while the image lookup gives this name the generic "DSN" key.
constexpr char BracketedDriver[] = "SQLite3 ODBC Driver (*.db)";

// Gathers the text of each entry in list order, so ElementsAre checks the order shown; tags are
// left out.
std::vector<std::string> Texts(const ChoiceList& list) {
    std::vector<std::string> texts;
    for (const ListEntry& entry : list.Entries) {
        texts.push_back(entry.Text);
    }
    return texts;
}

// The string an accepted Jet page is expected to produce: the file is placed as given, the user is
// fixed to Admin and the password is empty. For "/tmp/a.db" the middle reads "Data
// Source=/tmp/a.db;".
std::string JetString(const std::string& file) {
    return "PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=" + file + ";USER ID=Admin;PASSWORD=;";
}

// A form that does what the test says while it is "up", then closes.
class ScriptedForm : public ODBCLogonForm {
public:
    explicit ScriptedForm(std::function<void(frmODBCLogon&)> script) : script_(std::move(script)) {}
    // Runs the whole script synchronously and returns, so by the time Show returns the dialog is
    // closed and its results can be read.
    void ShowModal(frmODBCLogon& logic) override { script_(logic); }

private:
    std::function<void(frmODBCLogon&)> script_;
};

class ODBCLogonTest : public testing::Test, protected ProgramParts {
protected:
    // Each test starts from an empty project string. Tests that need a string set it before Load,
    // because mode 1 reads it in Form_Load.
    ODBCLogonTest() { project->SetConnectionString(""); }

    // The dialog in project mode on the given data sources, loaded.
    frmODBCLogon& Load(const std::string& odbcIni, int formMode = 0) {
        // The data sources must exist before Form_Load reads them. Keeping the object in the
        // fixture keeps that odbc.ini in place for the rest of the test.
        ini = std::make_unique<OdbcIni>(odbcIni);
        // No form is ever made, because these tests call the handlers directly; only the Show
        // tests pass a factory that builds a ScriptedForm.
        logon = std::make_unique<frmODBCLogon>(context, connection, [] { return nullptr; });
        // Project and FormMode are read by Form_Load, so both are set before it runs.
        logon->Project = project.get();
        logon->FormMode = formMode;
        logon->Form_Load();
        return *logon;
    }

    // Sets the key as the combo box would, then fires its click handler, which applies the choice.
    // For example, choosing ODBC moves Page to ConnectionPages::ODBC and enables only frame 0.
    void ChooseProvider(const char* key) {
        logon->Fields.Provider = key;
        logon->cmbProviders_Click();
    }

    // Titles of the message boxes shown so far, in the order they were shown.
    std::vector<std::string> BoxTitles() const {
        std::vector<std::string> titles;
        for (const MessageBoxRequest& box : ui.Boxes) {
            titles.push_back(box.Title);
        }
        return titles;
    }

    // database is the file the dialog is pointed at. other backs a string or an open connection
    // that a failing OK must leave untouched.
    TestDatabases::SqliteDatabase database;
    TestDatabases::SqliteDatabase other;
    std::shared_ptr<MOXProject> project = std::make_shared<MOXProject>();
    std::unique_ptr<OdbcIni> ini;
    std::unique_ptr<frmODBCLogon> logon;
};

TEST_F(ODBCLogonTest, ANewDialogOpensOnTheJetPageWithTheFirstEntriesSelected) {
    frmODBCLogon& form = Load(OdbcIniText::Mixed(database.File().string()));
    EXPECT_EQ(form.Fields.Provider, Providers::Jet);
    EXPECT_EQ(form.Fields.Page, ConnectionPages::Jet);
    // The key list depends on the data sources: SQLOLEDB appears only when a data source uses the
    // "SQL Server" driver, as the file-drivers-only and no-data-source tests show.
    EXPECT_THAT(form.Fields.ProviderKeys, ElementsAre("MSDASQL", "Microsoft.Jet.OLEDB.4.0", "SQLOLEDB"));
    // Data sources keep the ini's section order rather than being sorted, and each entry's Tag
    // holds its driver name.
    EXPECT_THAT(Texts(form.Fields.cmbDSN[0]), ElementsAre("Orders", "Ledger", "Sales"));
    EXPECT_EQ(form.Fields.cmbDSN[0].Entries[0].Tag, BracketedDriver);
    EXPECT_THAT(Texts(form.Fields.cmbDrivers[0]),
                ElementsAre(BracketedDriver, "PostgreSQL Unicode", "SQL Server"));
    EXPECT_EQ(form.Fields.cmbDSN[0].Selected, 0u);
    EXPECT_EQ(form.Fields.cmbDrivers[0].Selected, 0u);
    // Index 2 belongs to ConnectionPages::SQLServer, and its lists hold only the data sources and
    // drivers of that one driver.
    EXPECT_THAT(Texts(form.Fields.cmbDSN[2]), ElementsAre("Sales"));
    EXPECT_THAT(Texts(form.Fields.cmbDrivers[2]), ElementsAre("SQL Server"));
    EXPECT_EQ(form.Fields.cmbDSN[2].Selected, 0u);
    // Frames are indexed ODBC 0, Jet 1, SQL Server 2, and only the frame of the current page is
    // enabled.
    EXPECT_THAT(form.fraConnectEnabled, ElementsAre(false, true, false));
    EXPECT_TRUE(ui.Boxes.empty());
}

TEST_F(ODBCLogonTest, ListImagesFollowTheDriver) {
    // Each of these three driver names maps to its own image key.
    EXPECT_EQ(ODBCLogonImages::DataSourceImage("Microsoft Access Driver (*.mdb)"), "Access");
    EXPECT_EQ(ODBCLogonImages::DataSourceImage("SQL Server"), "Server");
    EXPECT_EQ(ODBCLogonImages::DataSourceImage(BracketedDriver), "DSN");
}

TEST_F(ODBCLogonTest, OnlyFileDriverDataSourcesLeaveOutSqlServerAndShowBrowse) {
    frmODBCLogon& form = Load(OdbcIniText::FileDriversOnly(database.File().string()));
    // No data source uses the "SQL Server" driver here, so its key is left out and frame 2 stays
    // disabled.
    EXPECT_THAT(form.Fields.ProviderKeys, ElementsAre("MSDASQL", "Microsoft.Jet.OLEDB.4.0"));
    EXPECT_FALSE(form.fraConnectEnabled[2]);
    ChooseProvider(Providers::ODBC);
    EXPECT_EQ(form.Fields.Page, ConnectionPages::ODBC);
    EXPECT_THAT(form.fraConnectEnabled, ElementsAre(true, false, false));
    // Every data source here is on the bracketed file driver, so the selected one shows Browse and
    // the server box is disabled.
    EXPECT_TRUE(form.cmdBrowseVisible[0]);
    EXPECT_FALSE(form.txtServerEnabled0);
}

TEST_F(ODBCLogonTest, TheConnectionWayAppliesTheRuleOfItsList) {
    frmODBCLogon& form = Load(OdbcIniText::Mixed(database.File().string()));
    ChooseProvider(Providers::ODBC);
    // The click handler is called after Select, as a real click would be, so that the rules for
    // the new entry are applied.
    form.Fields.cmbDSN[0].Select("Ledger");
    form.cmbDSN_Click(0);
    // Ledger's driver carries no file pattern, so Browse is hidden and the server box is enabled.
    EXPECT_FALSE(form.cmdBrowseVisible[0]);
    EXPECT_TRUE(form.txtServerEnabled0);
    // DSN-less takes its rule from the driver list instead. That list's selected entry is still
    // the bracketed driver, so Browse shows; switching back brings Ledger's rule back.
    form.optDSNLess_Click(0);
    EXPECT_TRUE(form.Fields.optDSNLess[0]);
    EXPECT_TRUE(form.cmdBrowseVisible[0]);
    EXPECT_FALSE(form.txtServerEnabled0);
    form.optUseDSN_Click(0);
    EXPECT_FALSE(form.cmdBrowseVisible[0]);
    EXPECT_TRUE(form.txtServerEnabled0);
}

// One Browse scenario: the provider to choose and the DSN-less driver to pick. Empty leaves the
// ODBC page on its selected data source. The case also gives the filter the file dialog must
// receive and the texts of the expected message boxes, in order.
struct BrowseCase {
    std::string Name;
    const char* Provider;
    std::string Driver; // the DSN-less driver chosen; empty for none
    std::string Filter;
    std::vector<std::string> Boxes;
};

// Makes gtest print a case by its name instead of its raw bytes.
void PrintTo(const BrowseCase& c, std::ostream* out) {
    *out << c.Name;
}

class ODBCLogonBrowse : public ODBCLogonTest, public testing::WithParamInterface<BrowseCase> {};

TEST_P(ODBCLogonBrowse, FiltersByPageAndDriver) {
    const BrowseCase& c = GetParam();
    // Two more data sources join the driver list: one whose name has two bracketed parts and one
    // with none. Neither yields a file pattern.
    frmODBCLogon& form = Load(OdbcIniText::Mixed(database.File().string()) +
                              "\n[Odd]\nDriver=Odd (one) (two)\n\n[Plain]\nDriver=Plain\n");
    ChooseProvider(c.Provider);
    // With no driver chosen, the ODBC page stays on Orders, whose driver is the bracketed one; the
    // Jet case chooses nothing either.
    if (!c.Driver.empty()) {
        form.Fields.cmbDrivers[0].Select(c.Driver);
        form.optDSNLess_Click(0);
    }
    // The queued choice answers the next file dialog. Without one the dialog counts as cancelled,
    // as in the cancel test below.
    ui.FileChoices.push_back(FileDialogChoice{.FileName = "/data/chosen.db", .FileTitle = "chosen.db"});
    // Browse is clicked on the current page's index, so the chosen file must land in txtDatabase
    // at that same index.
    const int page = form.Fields.Page;
    form.cmdBrowse_Click(page);
    ASSERT_EQ(ui.FileDialogs.size(), 1u);
    EXPECT_EQ(ui.FileDialogs[0].Filter, c.Filter);
    EXPECT_EQ(ui.FileDialogs[0].DialogTitle, "Select DataSource File");
    // The flags are compared as one integer, so any change to the flags the dialog passes shows up
    // here.
    EXPECT_EQ(ui.FileDialogs[0].Flags, 546820);
    // The count is checked on its own, so a missing or extra box fails even though the loop stops
    // at the shorter list.
    EXPECT_EQ(BoxTitles().size(), c.Boxes.size());
    for (std::size_t i = 0; i < c.Boxes.size() && i < ui.Boxes.size(); ++i) {
        EXPECT_EQ(ui.Boxes[i].Text, c.Boxes[i]);
    }
    EXPECT_EQ(form.Fields.txtDatabase.at(page), "/data/chosen.db");
    // Focus goes to the database box of the same page, named by control name and index.
    EXPECT_EQ(form.FocusControl, "txtDatabase_" + std::to_string(page));
}

// The ODBC filters come from the driver's bracketed pattern: "SQLite3 ODBC Driver (*.db)" gives
// "SQLite3 ODBC Files |*.db|All Files|*.*". The Jet page has a fixed multi-extension filter, and
// drivers without a usable pattern get only "All Files" plus one message box.
const BrowseCase BrowseCases[] = {
    {"JetPage",
     Providers::Jet,
     "",
     "Microsoft Access Databases|*.mdb;*.db;*.sqlite;*.sqlite3|All Files|*.*",
     {}},
    {"BracketedDriver", Providers::ODBC, BracketedDriver, "SQLite3 ODBC Files |*.db|All Files|*.*", {}},
    {"DataSourceOfTheBracketedDriver", Providers::ODBC, "", "SQLite3 ODBC Files |*.db|All Files|*.*", {}},
    {"ThreePieces",
     Providers::ODBC,
     "Odd (one) (two)",
     "All Files|*.*",
     {"Unable to determine file type. No Filter will be applied."}},
    {"NoBracket",
     Providers::ODBC,
     "Plain",
     "All Files|*.*",
     {"Unable to determine file type. No Filter will be applied."}},
};

// Cases are named after their Name field, so a failure is reported as, for example,
// FiltersByPageAndDriver/ThreePieces.
INSTANTIATE_TEST_SUITE_P(Cases, ODBCLogonBrowse, testing::ValuesIn(BrowseCases),
                         [](const auto& info) { return info.param.Name; });

TEST_F(ODBCLogonTest, ACancelledFileDialogKeepsTheTextAndMovesTheFocus) {
    frmODBCLogon& form = Load(OdbcIniText::Mixed(database.File().string()));
    form.Fields.txtDatabase[1] = "/data/kept.db";
    // No file choice is queued, so the dialog returns nothing; the typed path is kept and focus
    // still moves to the box.
    form.cmdBrowse_Click(1);
    EXPECT_EQ(ui.FileDialogs.size(), 1u);
    EXPECT_EQ(form.Fields.txtDatabase[1], "/data/kept.db");
    EXPECT_EQ(form.FocusControl, "txtDatabase_1");
}

TEST_F(ODBCLogonTest, WithoutDataSourcesNoDriversAreFoundAndTheJetPageWorks) {
    frmODBCLogon& form = Load(OdbcIniText::None);
    // With no data sources, loading reports missing drivers once, in a critical box, and the
    // dialog still finishes loading.
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Title, "No Drivers Found");
    EXPECT_EQ(ui.Boxes[0].Icon, MsgIcon::Critical);
    EXPECT_EQ(ui.Boxes[0].Text,
              "There are no Datasource Drivers installed on this machine. Please install MDAC 2.1 "
              "from https://www.unixodbc.org/");
    EXPECT_THAT(form.Fields.ProviderKeys, ElementsAre("MSDASQL", "Microsoft.Jet.OLEDB.4.0"));
    EXPECT_THAT(form.fraConnectEnabled, ElementsAre(false, true, false));
    // Selected stays at index 0 on the empty list.
    EXPECT_FALSE(form.Fields.cmbDSN[0].Selected);
    form.Fields.txtDatabase[1] = database.File().string();
    // The Jet page needs no data source or driver, so OK succeeds even on an empty machine.
    EXPECT_TRUE(form.cmdOK_Click());
    EXPECT_EQ(project->ConnectionString(), JetString(database.File().string()));
}

TEST_F(ODBCLogonTest, DsnLessWithoutADriverAsksForOne) {
    frmODBCLogon& form = Load(OdbcIniText::None);
    ChooseProvider(Providers::ODBC);
    // DSN-less with an empty driver list cannot build a string. OK fails, shows an information box
    // after the load's box, focuses the driver list and writes nothing into the project's string.
    form.optDSNLess_Click(0);
    EXPECT_FALSE(form.cmdOK_Click());
    EXPECT_THAT(BoxTitles(), ElementsAre("No Drivers Found", "No Driver Specified"));
    EXPECT_EQ(ui.Boxes[1].Text, "Please select a database driver before continuing.");
    EXPECT_EQ(ui.Boxes[1].Icon, MsgIcon::Information);
    EXPECT_EQ(form.FocusControl, "cmbDrivers_0");
    EXPECT_EQ(project->ConnectionString(), "");
}

TEST_F(ODBCLogonTest, JetOkOnASqliteFileGivesTheProjectItsString) {
    frmODBCLogon& form = Load(OdbcIniText::Mixed(database.File().string()));
    form.Fields.txtDatabase[1] = database.File().string();
    EXPECT_TRUE(form.cmdOK_Click());
    EXPECT_EQ(project->ConnectionString(), JetString(database.File().string()));
    // A successful OK writes the string and the detail fields into the project and marks it
    // modified. It opens the shared connection on that same string and points
    // context.DataSourceErrors at it. The pointer goes to an hourglass for the open and back to
    // the default afterwards.
    EXPECT_TRUE(project->Modified());
    EXPECT_EQ(project->DataSourceDriver, "Microsoft.Jet.OLEDB.4.0");
    EXPECT_EQ(project->DataSourceDatabaseName, database.File().string());
    EXPECT_TRUE(connection.Connection().IsOpen());
    EXPECT_EQ(connection.ConnectionString(), project->ConnectionString());
    EXPECT_EQ(context.DataSourceErrors, &connection.Connection());
    EXPECT_THAT(ui.Pointers, ElementsAre(MousePointer::Hourglass, MousePointer::Default));
    EXPECT_TRUE(ui.Boxes.empty());
}

TEST_F(ODBCLogonTest, AnEmptyJetFileIsRefusedAfterTheProjectFieldsAreWritten) {
    // The project starts with another file's string and an old name, so the checks show which
    // fields OK writes before it refuses.
    project->SetConnectionString(JetString(other.File().string()));
    project->DataSourceName = "Old";
    frmODBCLogon& form = Load(OdbcIniText::Mixed(database.File().string()));
    form.Fields.txtUID[1] = "ann";
    // txtDatabase[1] is empty, so OK refuses. The name has by then been cleared and the driver and
    // login ("ann") written, yet the connection string keeps its old value.
    EXPECT_FALSE(form.cmdOK_Click());
    EXPECT_THAT(BoxTitles(), ElementsAre("Invalid Datasource Name"));
    EXPECT_EQ(ui.Boxes[0].Text, "Please select a datasource.");
    EXPECT_EQ(project->ConnectionString(), JetString(other.File().string()));
    EXPECT_EQ(project->DataSourceName, "");
    EXPECT_EQ(project->DataSourceDriver, "Microsoft.Jet.OLEDB.4.0");
    EXPECT_EQ(project->DataSourceLogin, "ann");
}

TEST_F(ODBCLogonTest, ARefusedStringGivesOneReportAndKeepsTheWorkingConnection) {
    // A working connection on the other file is opened first; the failed OK must neither replace
    // nor close it.
    connection.Open(other.ConnectionString());
    frmODBCLogon& form = Load(OdbcIniText::Mixed(database.File().string()));
    // The file does not exist, so opening the Jet string fails.
    form.Fields.txtDatabase[1] = database.File().string() + ".missing";
    EXPECT_FALSE(form.cmdOK_Click());
    ASSERT_EQ(ui.Boxes.size(), 1u);
    // One report names the failing handler. Its text must not contain the path followed by ';',
    // which is how the path would appear inside the connection string.
    EXPECT_NE(ui.Boxes[0].Text.find("cmdOK_Click"), std::string::npos);
    EXPECT_EQ(ui.Boxes[0].Text.find(".missing;"), std::string::npos);
    // The project string stays empty and the project is not marked modified.
    EXPECT_EQ(project->ConnectionString(), "");
    EXPECT_FALSE(project->Modified());
    EXPECT_TRUE(connection.Connection().IsOpen());
    EXPECT_EQ(connection.ConnectionString(), other.ConnectionString());
    EXPECT_EQ(context.DataSourceErrors, &connection.Connection());
    EXPECT_EQ(ui.Pointers.back(), MousePointer::Default);
}

// The SQLite driver would open any file and fail only at the first read: the
// open itself fails, the dialog stays with its input and the project and the
// working connection stay as they were.
TEST_F(ODBCLogonTest, AFileThatIsNoDatabaseIsReportedAndTheDialogStays) {
    connection.Open(other.ConnectionString());
    // The temporary stream replaces the file's contents and closes at the end of the statement,
    // before the dialog loads.
    std::ofstream(database.File()) << "Notes that are not a database, long enough to fill its header.\n";
    frmODBCLogon& form = Load(OdbcIniText::Mixed(database.File().string()));
    form.Fields.txtDatabase[1] = database.File().string();
    EXPECT_FALSE(form.cmdOK_Click());
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_NE(ui.Boxes[0].Text.find("cmdOK_Click"), std::string::npos);
    EXPECT_EQ(form.Fields.txtDatabase[1], database.File().string());
    EXPECT_EQ(project->ConnectionString(), "");
    EXPECT_FALSE(project->Modified());
    EXPECT_EQ(connection.ConnectionString(), other.ConnectionString());
    EXPECT_EQ(ui.Pointers.back(), MousePointer::Default);
}

TEST_F(ODBCLogonTest, PasswordsAreNotShownInTheReport) {
    frmODBCLogon& form = Load(OdbcIniText::Mixed(database.File().string()));
    form.Fields.txtDatabase[1] = database.File().string() + ".missing";
    // Passwords are typed on two pages, and neither may appear anywhere in the failure report.
    form.Fields.txtPWD[1] = "Sw0rdfish";
    form.Fields.txtDBPassword[0] = "Tr0ut";
    EXPECT_FALSE(form.cmdOK_Click());
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text.find("Sw0rdfish"), std::string::npos);
    EXPECT_EQ(ui.Boxes[0].Text.find("Tr0ut"), std::string::npos);
}

TEST_F(ODBCLogonTest, AnOdbcDataSourceOnTheServerOpens) {
    frmODBCLogon& form = Load(OdbcIniText::Mixed(database.File().string()));
    ChooseProvider(Providers::ODBC);
    form.Fields.cmbDSN[0].Select("Ledger");
    form.cmbDSN_Click(0);
    form.Fields.txtUID[0] = "postgres";
    EXPECT_TRUE(form.cmdOK_Click());
    // The string names the DSN and the typed user, with an empty password. The project's driver
    // comes from the entry's Tag, since the string itself holds no driver.
    EXPECT_EQ(project->ConnectionString(), "PROVIDER=MSDASQL;DSN=Ledger;UID=postgres;PWD=;");
    EXPECT_EQ(project->DataSourceName, "Ledger");
    EXPECT_EQ(project->DataSourceDriver, "PostgreSQL Unicode");
    EXPECT_EQ(project->DataSourceLogin, "postgres");
    // This needs the PostgreSQL server that the Ledger entry is set to reach.
    EXPECT_TRUE(connection.Connection().IsOpen());
}

TEST_F(ODBCLogonTest, LogDatabaseOkHandsTheStringBackAndLeavesTheProgramAlone) {
    // The program already has a working connection and an unmodified project on the other file.
    connection.Open(other.ConnectionString());
    project->SetConnectionString(other.ConnectionString());
    project->SetModified(false);
    ini = std::make_unique<OdbcIni>(OdbcIniText::Mixed(database.File().string()));
    // The script plays the user while the dialog is modal: it fills in the Jet file and presses
    // OK.
    frmODBCLogon form(context, connection, [this] {
        return std::make_unique<ScriptedForm>([this](frmODBCLogon& logic) {
            logic.Fields.txtDatabase[1] = database.File().string();
            EXPECT_TRUE(logic.cmdOK_Click());
        });
    });
    // With CalledByMTS set, OK hands the string back in ConnectionString. As the checks below
    // show, the project, its driver field and the shared connection stay as they were.
    form.CalledByMTS = true;
    form.Show();
    EXPECT_EQ(form.ConnectionString, JetString(database.File().string()));
    EXPECT_EQ(project->ConnectionString(), other.ConnectionString());
    EXPECT_FALSE(project->Modified());
    EXPECT_EQ(project->DataSourceDriver, "");
    EXPECT_EQ(connection.ConnectionString(), other.ConnectionString());
    EXPECT_TRUE(connection.Connection().IsOpen());
}

TEST_F(ODBCLogonTest, LogDatabaseCancelKeepsTheStringItWasGiven) {
    ini = std::make_unique<OdbcIni>(OdbcIniText::Mixed(database.File().string()));
    frmODBCLogon form(context, connection,
                      [] { return std::make_unique<ScriptedForm>([](frmODBCLogon&) {}); });
    form.CalledByMTS = true;
    // Mode 1 with a given string: Show reads the string into the controls (the file into
    // txtDatabase[1]) and, with no OK, hands the same string back.
    form.FormMode = 1;
    form.ConnectionString = JetString("/data/log.db");
    form.Show();
    EXPECT_EQ(form.ConnectionString, JetString("/data/log.db"));
    EXPECT_EQ(form.Fields.txtDatabase[1], "/data/log.db");
}

TEST_F(ODBCLogonTest, EditReadsTheProjectsStringIntoTheControls) {
    project->SetConnectionString(JetString(database.File().string()));
    // Mode 1 reads the project's string back. The Jet provider picks the Jet page, USER ID fills
    // the user box and Data Source fills the database box.
    frmODBCLogon& form = Load(OdbcIniText::Mixed(database.File().string()), 1);
    EXPECT_EQ(form.Fields.Page, ConnectionPages::Jet);
    EXPECT_EQ(form.Fields.txtUID[1], "Admin");
    EXPECT_EQ(form.Fields.txtDatabase[1], database.File().string());
    EXPECT_TRUE(ui.Boxes.empty());
}

TEST_F(ODBCLogonTest, EditOfABracketedDriverShowsItsBrowseButton) {
    // A DSN-less ODBC string on the bracketed driver. Editing must tick DSN-less, select that
    // driver and apply its file rule.
    project->SetConnectionString(std::string("PROVIDER=MSDASQL;Driver=") + BracketedDriver +
                                 ";Server=;UID=;PWD=;Database=/data/a.db;");
    frmODBCLogon& form = Load(OdbcIniText::Mixed(database.File().string()), 1);
    EXPECT_EQ(form.Fields.Page, ConnectionPages::ODBC);
    EXPECT_TRUE(form.Fields.optDSNLess[0]);
    EXPECT_EQ(form.Fields.cmbDrivers[0].SelectedEntry().Text, BracketedDriver);
    EXPECT_TRUE(form.cmdBrowseVisible[0]);
    EXPECT_FALSE(form.txtServerEnabled0);
    EXPECT_THAT(form.fraConnectEnabled, ElementsAre(true, false, false));
}

TEST_F(ODBCLogonTest, EditOfADataSourceTheMachineLacksFallsBackToDsnLess) {
    // This DSN is not in the ini, so the dialog falls back to DSN-less and leaves the data source
    // list on its first entry.
    project->SetConnectionString("PROVIDER=MSDASQL;DSN=Gone;UID=;PWD=;");
    frmODBCLogon& form = Load(OdbcIniText::Mixed(database.File().string()), 1);
    EXPECT_EQ(form.Fields.Page, ConnectionPages::ODBC);
    EXPECT_TRUE(form.Fields.optDSNLess[0]);
    EXPECT_EQ(form.Fields.cmbDSN[0].Selected, 0u);
}

TEST_F(ODBCLogonTest, EditOfADriverTheListsLackSelectsNone) {
    // SQLOLEDB opens ConnectionPages::SQLServer. The Driver value is not among the listed drivers
    // and is not added, so the list keeps its one entry, which stays selected. Data Source fills
    // txtServer[1].
    project->SetConnectionString("PROVIDER=SQLOLEDB;Driver=/usr/lib/evil.so;Data Source=db1;UID=sa;PWD=;");
    frmODBCLogon& form = Load(OdbcIniText::Mixed(database.File().string()), 1);
    EXPECT_EQ(form.Fields.Page, ConnectionPages::SQLServer);
    EXPECT_TRUE(form.Fields.optDSNLess[2]);
    EXPECT_EQ(form.Fields.cmbDrivers[2].SelectedEntry().Text, "SQL Server");
    EXPECT_THAT(Texts(form.Fields.cmbDrivers[2]), ElementsAre("SQL Server"));
    EXPECT_EQ(form.Fields.txtServer[1], "db1");
}

} // namespace
