/*
 * Checks the captions that the project-properties form writes into its two help areas when a
 * control gets focus or an option is clicked. The Loaded fixture stores a wrapper class name,
 * Component Services support and transaction logging in the project, then runs Form_Load. Two case
 * tables give, for each control, the exact title and text expected, and those texts embed the
 * stored wrapper and table names. Code-generation help goes to lblControl and lblHelp, and
 * Component Services help goes to lblTitle and lblCSHelp. Each test also checks that the other
 * area still holds the design text.
 */
#include "PropertiesUnderTest.h"

#include <gtest/gtest.h>

namespace {

// Fixed head of the error-log help text. The tests append the ending for the selected side, or
// nothing when no side is selected.
constexpr char WriteToLogStart[] = "Check this box to enable the logging of errors that occur in your COM "
                                   "Object. Select this option if your COM "
                                   "Object is going to run in a Windows NT 4.0 or Windows 2000 environment "
                                   "and you want errors to be written to "
                                   "the Application Log.\r\nWhen 'Enable Microsoft Component Services "
                                   "support' is selected, logging will be done "
                                   "at the ";

// Each test or loop pass builds its own Loaded, so focus left by one case cannot change the
// captions seen by the next.
struct Loaded : PropertiesUnderTest {
    // The project is filled before Form_Load because the load reads it. "Wrap" and "Audit" are the
    // names the expected help texts embed, e.g. "to the Wrap class" and "unless the Audit table
    // has been created".
    Loaded() {
        Project().WrapperClassName = "Wrap";
        Project().MTSEnabled = true;
        Project().LogTransactions = true;
        Project().LogTableName = "Audit";
        form.Form_Load();
    }
    // Returns the title and text as one pair, so a single EXPECT_EQ compares both and prints both
    // on failure.
    std::pair<std::string, std::string> CodeGenerationHelp() const {
        return {Control("lblControl").Caption, Control("lblHelp").Caption};
    }
    std::pair<std::string, std::string> ComponentServicesHelp() const {
        return {Control("lblTitle").Caption, Control("lblCSHelp").Caption};
    }
};

// Control is the name given to GotFocus. Title and Text are the expected captions, compared word
// for word.
struct HelpCase {
    const char* Control;
    const char* Title;
    const char* Text;
};

// The chkForms entry expects the Visual Basic wording because the web box stays as loaded.
// TheFormsEntryFollowsTheWebBoxAtTheFocus covers the HTML wording.
const HelpCase CodeGenerationCases[] = {
    {"chkUseTransactions", "Use Database Transactions Help:",
     "Check this box to enable database transactions in your object.\r\nThis option is disabled when 'Enable "
     "Microsoft Component Services Support' is selected because transactions are automatically implemented "
     "when "
     "the Component Services option is selected."},
    {"chkWeb", "Make Web Compatible Help:",
     "Check this box to make the COM component web compatible. All graphical user interfaces will be "
     "suppressed "
     "and the WrapperClass.LastErrorMessage property will be formatted in HTML format.\r\nWhen 'Make Web "
     "Compatible' is selected, generated forms will be in HTML/ASP format. To generate Visual Basic forms, "
     "deselect "
     "this option."},
    {"chkDoNotExposeChildren", "Do Not Expose Children Methods Publicly:",
     "Check this box to change the children methods: Add and Update from Public to Friend. This will "
     "simplify the "
     "COM interface and only allow additions and updates to your database to be instantiated by the Root "
     "Parent "
     "object. (The parent will call the children methods as needed to update your database.) Other methods "
     "will "
     "not be affected."},
    {"chkTrackPropertyChanges", "Track Individual Property Changes:",
     "Check this box if you want to track changes to individual properties only. During Add and Update "
     "methods, "
     "only the fields that have changed will be written to. This will result in faster performance for "
     "tables with "
     "a many columns, and also will minimize data-loss from muliple users writing to the same record "
     "concurrently "
     "in a multi-user environment."},
    {"chkMTS", "Enable Microsoft Component Services Support Help:",
     "Check this box to implement the Component Services compatible code. The code that is generated will "
     "use the "
     "Corvellan\x99 Merivane which is included with this application. This application will need to be "
     "installed "
     "on your Transaction Server(s) and a client installation program will need to be generated (see Help)."},
    {"chkForms", "Enable Visual Basic Form Generation Help:",
     "Check this box to generate Visual Basic forms that interface to your COM Object."},
};

// These titles carry no "Help" suffix, unlike the code-generation ones. The entries for
// chkLogTransactions, chkAllowLogChange, txtDBConnection and txtTableName name the stored wrapper
// "Wrap", and cmdTableOptions names the table "Audit".
const HelpCase ComponentServicesCases[] = {
    {"chkDontRetrieve", "Don't Retrieve Records through Component Services",
     "Retrieving records through Component Services may result in slower performance for Client/Server "
     "applications, but decreases the number of simultaneous connections to the database. Retrieving records "
     "through the COM object is faster but requires one connection per instance of the object."},
    {"chkLogTransactions", "Log All Transactions",
     "A transaction is a set of database commands that are grouped together. Verimond generates an XML "
     "document "
     "that contains all of the commands for a transaction. The XML document can be stored in a database "
     "table on a "
     "SQL server. Selecting this option will add the TransactionLogDBConnection and TransactionLogTable "
     "properties "
     "to the Wrap class which will be set by default to the values that you indicate below when your COM "
     "object is "
     "instantiated."},
    {"chkAllowLogChange", "Allow Log Target to be Changed at Runtime:",
     "Selecting this option will add Property Let statements for the TransactionLogDBConnection and "
     "TransactionLogTable properties in the Wrap class that will allow you to change the target Database and "
     "Table "
     "used for logging at runtime. You must make sure that the target database table exists if you change "
     "these "
     "properties at runtime."},
    {"txtDBConnection", "Database Connection",
     "This is the full connection string (in ADO format) to the database that will house the log. This can "
     "be the "
     "same database as the project or a different database (on a different server or platform is desired). "
     "Click "
     "the elipses button to create or edit a database connection string. This setting is available at "
     "runtime "
     "throught the TransactionDBConnection property of the Wrap class."},
    {"cmdEditDBConnection", "Edit Database Connection",
     "Click this button to create or edit the database connection that will be used to log the "
     "transactions."},
    {"txtTableName", "Table Name",
     "This is the name of the database table that will be created to hold the transaction log. Click the "
     "'Options...' button for options related to this Table. This property is available at runtime through "
     "the "
     "TransactionLogTable property of the Wrap class."},
    {"cmdTableOptions", "Table Options",
     "Click this button to either create the Transaction Logging table on your server and/or generate a "
     "script that "
     "will create this table which you can run at a later time. Please note: Logging will not work unless "
     "the Audit "
     "table has been created."},
};

// Streaming the control name labels the failing case. The second check proves that code-generation
// help never touches the Component Services area.
TEST(Help, EveryCodeGenerationEntryWordForWord) {
    for (const HelpCase& c : CodeGenerationCases) {
        Loaded t;
        t.form.GotFocus(c.Control);
        EXPECT_EQ(t.CodeGenerationHelp(), std::make_pair(std::string(c.Title), std::string(c.Text)))
            << c.Control;
        EXPECT_EQ(t.Control("lblCSHelp").Caption, frmProjectProperties::DesignHelpText) << c.Control;
    }
}

// Mirror of the code-generation test: Component Services help must leave lblHelp at its design
// text.
TEST(Help, EveryComponentServicesEntryWordForWord) {
    for (const HelpCase& c : ComponentServicesCases) {
        Loaded t;
        t.form.GotFocus(c.Control);
        EXPECT_EQ(t.ComponentServicesHelp(), std::make_pair(std::string(c.Title), std::string(c.Text)))
            << c.Control;
        EXPECT_EQ(t.Control("lblHelp").Caption, frmProjectProperties::DesignHelpText) << c.Control;
    }
}

// One fixture serves all three clicks, so each click must replace the previous ending rather than
// add to it. No GotFocus is needed, because the click alone shows the error-log entry.
TEST(Help, TheErrorLogEntryNamesTheSelectedSideAndClicksReplaceIt) {
    Loaded t;
    const std::pair<const char*, const char*> sides[] = {{"optServer", "\r\nServer only."},
                                                         {"optClient", "\r\nClient only."},
                                                         {"optBoth", "\r\nServer and the Client."}};
    for (const auto& [option, line] : sides) {
        t.form.OptionClick(option);
        EXPECT_EQ(t.CodeGenerationHelp(), std::make_pair(std::string("Write Errors to Application Log Help:"),
                                                         WriteToLogStart + std::string(line)));
    }
}

// Logging level 7 selects none of the three sides, so the text stops at "at the " with nothing
// appended.
TEST(Help, TheErrorLogEntryWithNoSideEndsWithTheBlank) {
    auto project = TypicalProject();
    project->MTSEnabled = true;
    project->LoggingLevel = 7;
    PropertiesUnderTest t(project);
    t.form.Form_Load();
    t.form.GotFocus("chkWriteToLog");
    EXPECT_EQ(t.Control("lblHelp").Caption, WriteToLogStart);
}

// The forms entry follows the web box's value at the moment of focus, not the project's stored
// setting.
TEST(Help, TheFormsEntryFollowsTheWebBoxAtTheFocus) {
    Loaded t;
    t.form.SetValue("chkWeb", 1);
    t.form.GotFocus("chkForms");
    EXPECT_EQ(
        t.CodeGenerationHelp(),
        std::make_pair(
            std::string("Enable HTML/ASP Form Generation Help:"),
            std::string("Check this box to generate HTML/ASP Forms that interface to your COM Object.")));
}

TEST(Help, AnEmptyWrapperOrTableLeavesTwoBlanks) {
    Loaded t;
    // Clearing the stored wrapper name leaves a double space where "Wrap" was, so the help reads
    // the project, not the box.
    t.Project().WrapperClassName.clear();
    t.form.GotFocus("chkAllowLogChange");
    EXPECT_NE(t.Control("lblCSHelp").Caption.find("properties in the  class that"), std::string::npos);
    // The table name comes from the box instead, so blanking the box leaves the same double-space
    // gap in the cmdTableOptions text.
    t.form.SetText("txtTableName", "");
    t.form.GotFocus("cmdTableOptions");
    EXPECT_NE(t.Control("lblCSHelp").Caption.find("unless the  table has been created."), std::string::npos);
}

// A name typed into the wrapper box but not stored does not reach the help, which still names the
// stored "Wrap".
TEST(Help, AWrapperTypedButNotStoredIsNotNamed) {
    Loaded t;
    t.form.SetText("txtWrapperClass", "Typed");
    t.form.GotFocus("txtTableName");
    EXPECT_NE(t.Control("lblCSHelp").Caption.find("property of the Wrap class."), std::string::npos);
}

// optServer is only focused here, not clicked, so it shows no error-log entry either.
TEST(Help, ControlsWithoutAnEntryLeaveTheAreas) {
    Loaded t;
    for (const char* control : {"chkAutoSave", "chkWrapClasses", "cmbVBVersion", "txtProjectDescription",
                                "txtVBProjectName", "optServer"}) {
        t.form.GotFocus(control);
    }
    EXPECT_EQ(t.CodeGenerationHelp(),
              std::make_pair(std::string("Help:"), std::string(frmProjectProperties::DesignHelpText)));
    EXPECT_EQ(t.ComponentServicesHelp(),
              std::make_pair(std::string("Help:"), std::string(frmProjectProperties::DesignHelpText)));
    // 11 is the length of the typical project's description "Order entry", so focusing that box
    // selected its whole text. The selection is kept after the later focus changes.
    EXPECT_EQ(t.Control("txtProjectDescription").SelLength, 11);
}

} // namespace
