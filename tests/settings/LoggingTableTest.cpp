/*
 * Runs the logging-table form against real SQLite and PostgreSQL databases, and separately checks
 * its name checks and script saving without any database work. The parameterized fixture loads the
 * form with the default table name and the test database's connection string. Its tests click
 * Create Now, then inspect the message box, the defaults, the constraint and index names, the
 * rollback after a failing statement, and whether the transaction log class can write into the
 * created table. The form-only fixture covers an empty connection string, refused names and saving
 * the script through the recording user interface's file dialog.
 */
#include "Fixtures.h"
#include "RecordingUserInterface.h"
#include "TestDatabases.h"
#include "TransactionLog.h"
#include "frmLoggingTable.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using TestDatabases::Kind;

constexpr char DefaultTable[] = "TransactionAuditTrail";

// A program error list with one error of its own, which the log-table
// dialog's report must leave alone.
class ProgramErrors : public ConnectionErrors {
public:
    // Errors returns the list by value. The report test checks that the one entry is still there
    // afterwards, so the form neither clears this list nor swaps out the context's pointer.
    std::vector<ProviderError> Errors() const override { return errors; }
    void ClearErrors() override { errors.clear(); }
    std::vector<ProviderError> errors{{.Number = 1, .Description = "the program's own error"}};
};

class LoggingTableTest : public testing::TestWithParam<Kind> {
protected:
    // Members are built in declaration order, so ui exists before context takes it and context
    // before form. The error list is attached before Form_Load runs.
    LoggingTableTest() : database(GetParam()), context(ui), form(context, nullptr) {
        context.DataSourceErrors = &programErrors;
        form.txtTableName = DefaultTable;
        form.txtDBConnection = database.ConnectionString();
        form.Form_Load();
    }

    bool IsSqlite() const { return GetParam() == Kind::SQLite; }

    // Opens a fresh connection for each query and returns only the first column. A NULL cell comes
    // back as the text "NULL".
    std::vector<std::string> Column(const std::string& query) {
        db::Connection connection;
        connection.Open(database.ConnectionString());
        const db::Recordset rows = connection.Query(query);
        std::vector<std::string> values;
        for (std::size_t r = 0; r < rows.RecordCount(); ++r) {
            values.push_back(rows.Row(r)[0].value_or("NULL"));
        }
        return values;
    }

    void Execute(const std::string& sql) {
        db::Connection connection;
        connection.Open(database.ConnectionString());
        connection.Execute(sql);
    }

    std::vector<std::string> TableNames() {
        db::Connection connection;
        connection.Open(database.ConnectionString());
        std::vector<std::string> names;
        for (const db::CatalogTable& table : connection.Catalogue().Tables()) {
            if (table.Type == "TABLE") {
                names.push_back(table.Name);
            }
        }
        return names;
    }

    // The unique constraint and the index of the default table, by name.
    std::vector<std::string> ConstraintAndIndex() {
        // SQLite lists each index with its unique flag as 1 or 0. PostgreSQL lists unique
        // constraints with ":u" and other indexes with ":i", leaving out the indexes that back
        // constraints, and it folds the unquoted names to lower case.
        return Column(
            IsSqlite() ? "SELECT name || ':' || \"unique\" FROM pragma_index_list('TransactionAuditTrail') "
                         "ORDER BY name"
                       : "SELECT conname || ':u' FROM pg_constraint WHERE contype = 'u' AND conrelid = "
                         "'transactionaudittrail'::regclass UNION ALL SELECT indexname || ':i' FROM "
                         "pg_indexes WHERE tablename = 'transactionaudittrail' AND indexname NOT IN "
                         "(SELECT conname FROM pg_constraint) ORDER BY 1");
    }

    // Flags a box count other than one and returns the last box.
    const MessageBoxRequest& OnlyBox() {
        EXPECT_EQ(ui.Boxes.size(), 1u);
        return ui.Boxes.back();
    }

    TestDatabases::AnyDatabase database;
    RecordingUserInterface ui;
    ProgramContext context;
    ProgramErrors programErrors;
    frmLoggingTable form;
};

TEST_P(LoggingTableTest, CreatesTheTableTheExecutorWrites) {
    form.cmdCreateNow_Click();
    const MessageBoxRequest& box = OnlyBox();
    EXPECT_EQ(box.Text,
              "Database table created successfully. Logging is now fully enabled for this COM object. ");
    EXPECT_EQ(box.Title, "Transaction Logging Table Created");
    EXPECT_EQ(box.Icon, MsgIcon::Information);

    // Only ByUser is given, so the rest shows the table's defaults: "<Empty>" XML, Complete 0, the
    // first IDTransaction 1 and a filled RecordedOn. SQLite prints the IS NOT NULL result as 1,
    // PostgreSQL as true.
    Execute("INSERT INTO TransactionAuditTrail (\"ByUser\") VALUES ('bob')");
    EXPECT_EQ(Column("SELECT \"TransactionXML\" || '|' || \"Complete\" || '|' || \"IDTransaction\" || '|' || "
                     "(\"RecordedOn\" IS NOT NULL) FROM TransactionAuditTrail"),
              std::vector<std::string>{IsSqlite() ? "<Empty>|0|1|1" : "<Empty>|0|1|true"});
    const std::vector<std::string> named =
        IsSqlite()
            ? std::vector<std::string>{"IX_TransactionAuditTrailID:1", "IX_TransactionAuditTrailRecordedOn:0"}
            : std::vector<std::string>{"ix_transactionaudittrailid:u",
                                       "ix_transactionaudittrailrecordedon:i"};
    EXPECT_EQ(ConstraintAndIndex(), named);

    // The transaction log class must find the table by the default name and add row 2. Complete
    // then marks that row, while the first row keeps Complete 0.
    JOVCS::TransactionLog log(std::make_unique<db::Connection>(), database.ConnectionString(), DefaultTable);
    pugi::xml_document directive;
    directive.load_string("<JOVCP CON=\"DSN=x;\" User=\"alice\"/>");
    log.Write(directive, "alice", 0);
    ASSERT_TRUE(log.IsOn());
    log.Complete();
    EXPECT_EQ(Column("SELECT \"IDTransaction\" || '|' || \"ByUser\" || '|' || \"Complete\" FROM "
                     "TransactionAuditTrail ORDER BY \"IDTransaction\""),
              (std::vector<std::string>{"1|bob|0", "2|alice|1"}));
}

TEST_P(LoggingTableTest, SecondCreateFailsAtTheTableWithOneReport) {
    form.cmdCreateNow_Click();
    // The row lets the test prove that the failed second create leaves the existing data
    // untouched.
    Execute("INSERT INTO TransactionAuditTrail (\"ByUser\") VALUES ('bob')");
    const std::vector<std::string> before = ConstraintAndIndex();
    // Cleared so that OnlyBox sees only the second attempt's report.
    ui.Boxes.clear();

    form.cmdCreateNow_Click();
    const MessageBoxRequest& box = OnlyBox();
    EXPECT_EQ(box.Icon, MsgIcon::Critical);
    EXPECT_NE(box.Text.find("Class Name: frmLoggingTable\r\nRoutine: Create Logging Table\r\n"),
              std::string::npos);
    EXPECT_NE(box.Text.find("ADO Errors Follow:"), std::string::npos);
    EXPECT_NE(box.Text.find("already exists"), std::string::npos);
    // The failure is the table's own statement, not a later one's index.
    EXPECT_EQ(box.Text.find("IX_"), std::string::npos);
    EXPECT_EQ(box.Text.find("ix_"), std::string::npos);
    // The report lists only this connection's errors: the program's own entry is neither shown nor
    // removed, and the context keeps the same list.
    EXPECT_EQ(box.Text.find("the program's own error"), std::string::npos);
    EXPECT_EQ(programErrors.errors.size(), 1u);
    EXPECT_EQ(context.DataSourceErrors, &programErrors);
    EXPECT_EQ(ConstraintAndIndex(), before);
    EXPECT_EQ(Column("SELECT \"ByUser\" FROM TransactionAuditTrail"), std::vector<std::string>{"bob"});
}

// An index of the last statement's name is there already: the table made by
// the first statement goes again with the rollback.
TEST_P(LoggingTableTest, FailingLastStatementLeavesNoTable) {
    // The other table holds an index named like the one the third statement creates, so only the
    // last statement fails.
    Execute("CREATE TABLE Other (x integer)");
    Execute("CREATE INDEX IX_TransactionAuditTrailRecordedOn ON Other (x)");
    form.cmdCreateNow_Click();
    const MessageBoxRequest& box = OnlyBox();
    EXPECT_EQ(box.Icon, MsgIcon::Critical);
    EXPECT_NE(box.Text.find("Routine: Create Logging Table"), std::string::npos);
    // Only the other table remains, so the log table made by the first statement was rolled back.
    // PostgreSQL reports the name in lower case.
    EXPECT_EQ(TableNames(), std::vector<std::string>{IsSqlite() ? "Other" : "other"});

    // Once the clashing index is gone the same click succeeds, so the failure left nothing behind
    // that blocks a retry.
    Execute("DROP INDEX IX_TransactionAuditTrailRecordedOn");
    ui.Boxes.clear();
    form.cmdCreateNow_Click();
    EXPECT_EQ(OnlyBox().Title, "Transaction Logging Table Created");
}

// The name the project stores is the name the table gets and the executor
// logs into.
TEST_P(LoggingTableTest, TheStoredFormOfANameIsCreatedAndLoggedInto) {
    // Reloaded so the form reads the changed name before the click.
    form.txtTableName = "Order_Log";
    form.Form_Load();
    form.cmdCreateNow_Click();
    EXPECT_EQ(OnlyBox().Title, "Transaction Logging Table Created");
    JOVCS::TransactionLog log(std::make_unique<db::Connection>(), database.ConnectionString(), "Order_Log");
    pugi::xml_document directive;
    directive.load_string("<JOVCP CON=\"DSN=x;\" User=\"alice\"/>");
    log.Write(directive, "alice", 0);
    ASSERT_TRUE(log.IsOn());
    log.Complete();
    EXPECT_EQ(Column("SELECT \"ByUser\" || '|' || \"Complete\" FROM Order_Log"),
              std::vector<std::string>{"alice|1"});
}

// Each TEST_P above runs once for each database kind, named after the kind.
INSTANTIATE_TEST_SUITE_P(Databases, LoggingTableTest, testing::Values(Kind::SQLite, Kind::PostgreSQL),
                         testing::PrintToStringParamName());

class LoggingTableFormTest : public testing::Test {
protected:
    // No connection string and no error list are set, so these tests never reach a database.
    LoggingTableFormTest() : context(ui), form(context, nullptr) {
        form.txtTableName = DefaultTable;
        form.Form_Load();
    }

    RecordingUserInterface ui;
    ProgramContext context;
    frmLoggingTable form;
    TestDatabases::TemporaryFolder folder;
};

TEST_F(LoggingTableFormTest, EmptyConnectionStringIsReported) {
    // With no connection string the click reports an error naming its routine and puts the mouse
    // pointer back to the default.
    form.cmdCreateNow_Click();
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Icon, MsgIcon::Critical);
    EXPECT_NE(ui.Boxes[0].Text.find("Routine: Create Logging Table"), std::string::npos);
    EXPECT_EQ(ui.Pointers.back(), MousePointer::Default);
}

// Neither button does more than refuse the name: no connection, no save
// dialog. Refused are names the statements cannot carry, names the project
// would store cleaned (no table would have the stored name) and names that
// SQL reserves (no transaction could be logged into them), each with its
// reason.
TEST_F(LoggingTableFormTest, RefusedNameStopsBothButtons) {
    TestDatabases::SqliteDatabase database;
    form.txtDBConnection = database.ConnectionString();
    std::vector<std::pair<std::string, std::string>> cases;
    // Names the statements cannot carry: empty, blank-only, brackets, a double quote, tab and
    // CR/LF.
    for (const std::string name : {"", "  ", "a]b", "a[b", "a\"b", "a\tb", "a\r\nb"}) {
        cases.emplace_back(name, "The Transaction Logging Table name '" + name +
                                     "' is invalid. Please change the Table Name.");
    }
    // Names the project would store cleaned: blanks, hyphens and dots become underscores, and a
    // leading digit gets an "A" in front.
    const std::pair<std::string, std::string> cleaned[] = {{"Order Log", "Order_Log"},
                                                           {"2000Log", "A2000Log"},
                                                           {"Log-Table", "Log_Table"},
                                                           {"dbo.TxLog", "dbo_TxLog"}};
    for (const auto& [name, stored] : cleaned) {
        cases.emplace_back(name, LoggingTableScript::CleanedTableNameText(name, stored));
    }
    // Names reserved in SQL are refused with their own text.
    for (const std::string name : {"Order", "Group", "User"}) {
        cases.emplace_back(name, LoggingTableScript::ReservedTableNameText(name));
    }
    // Each name is reloaded and both buttons are clicked. Each click must give exactly one box
    // with the same text, hence two boxes in all.
    for (const auto& [name, text] : cases) {
        form.txtTableName = name;
        form.Form_Load();
        ui.Boxes.clear();
        form.cmdCreateNow_Click();
        form.cmdCreateSQL_Click();
        ASSERT_EQ(ui.Boxes.size(), 2u) << name;
        for (const MessageBoxRequest& box : ui.Boxes) {
            EXPECT_EQ(box.Text, text);
            EXPECT_EQ(box.Title, "Invalid Table Name Detected");
            EXPECT_EQ(box.Icon, MsgIcon::Information);
        }
    }
    EXPECT_EQ(LoggingTableScript::CleanedTableNameText("Order Log", "Order_Log"),
              "The Transaction Logging Table name 'Order Log' is invalid: the project would store it as "
              "'Order_Log'. Please change the Table Name.");
    EXPECT_TRUE(ui.FileDialogs.empty());
    // The database file is still empty, so nothing was written to it.
    EXPECT_EQ(std::filesystem::file_size(database.File()), 0u);
}

TEST_F(LoggingTableFormTest, SavesTheDesignedScript) {
    const auto target = folder.Path() / "log.sql";
    // Filling the target with 2000 bytes first lets the golden comparison prove the save replaces
    // the whole file rather than writing over its start.
    std::ofstream(target) << std::string(2000, 'x');
    ui.FileChoices.push_back(FileDialogChoice{.FileName = target.string(), .FileTitle = "log.sql"});
    form.cmdCreateSQL_Click();

    ASSERT_EQ(ui.FileDialogs.size(), 1u);
    EXPECT_EQ(ui.FileDialogs[0].DefaultExt, "sql");
    EXPECT_EQ(ui.FileDialogs[0].Filter, "SQL Script|*.sql");
    EXPECT_EQ(ui.FileDialogs[0].Flags, 2131974);
    ExpectGolden(FileBytes(target), FixturePath("settings/TransactionAuditTrail.sql"));
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text, "SQL Script has been saved.");
    EXPECT_EQ(ui.Boxes[0].Title, "");
    EXPECT_EQ(ui.Boxes[0].Icon, MsgIcon::None);
    EXPECT_EQ(ui.Boxes[0].Buttons, MsgButtons::OK);
    // Only the saved file is in the folder, so the save leaves no extra files behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST_F(LoggingTableFormTest, CancelledSaveDoesNothing) {
    // No file choice is queued, so the dialog is cancelled: no box appears and nothing is written.
    form.cmdCreateSQL_Click();
    EXPECT_EQ(ui.FileDialogs.size(), 1u);
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

TEST_F(LoggingTableFormTest, FailedSaveIsReportedAndWritesNothing) {
    const auto file = folder.Path() / "plain.txt";
    std::ofstream(file) << "kept";
    // The chosen path lies under a regular file, so it cannot be created. The error names the
    // routine, and the existing file keeps its text.
    ui.FileChoices.push_back(
        FileDialogChoice{.FileName = (file / "log.sql").string(), .FileTitle = "log.sql"});
    form.cmdCreateSQL_Click();
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Icon, MsgIcon::Critical);
    EXPECT_NE(ui.Boxes[0].Text.find("Class Name: frmLoggingTable\r\nRoutine: Save SQL Script\r\n"),
              std::string::npos);
    EXPECT_EQ(FileBytes(file), "kept");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

} // namespace
