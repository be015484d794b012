/*
 * Supplies the help title and text for a control of the project properties dialog, looked up by
 * the control's name. HelpEntryOf tries two tables of fixed texts first. It then tries two entries
 * built from the dialog's current control values, and then texts that splice in the wrapper class
 * name and the table name box's text. A name that none of these knows yields no entry. Every
 * returned entry comes from one of two small builders, which tie it to one of two label-name
 * pairs: one for code generation controls, one for component services controls.
 */
#include "ProjectPropertiesDesign.h"
#include "frmProjectProperties.h"

#include <map>

namespace {

// The line break placed before each logging side in WriteToLogEntry. It is a char array, so CRLF
// plus a std::string uses std::string's operator+ with a const char* on the left.
constexpr char CRLF[] = "\r\n";

// Title and text of an entry whose wording never depends on the dialog. Both are pointers to
// string literals, so the static maps own no strings.
struct FixedEntry {
    const char* Title;
    const char* Text;
};

// Builds an entry for a code generation control, pairing its title and text with the names
// "lblControl" and "lblHelp".
HelpEntry CodeGenerationEntry(std::string title, std::string text) {
    return {std::move(title), std::move(text), "lblControl", "lblHelp"};
}

// Same as CodeGenerationEntry, but for component services controls, whose entries go with
// "lblTitle" and "lblCSHelp".
HelpEntry ComponentServicesEntry(std::string title, std::string text) {
    return {std::move(title), std::move(text), "lblTitle", "lblCSHelp"};
}

// The map is built on the first call and kept for the program's life. std::less<> lets find take
// the string_view name from HelpEntryOf without first building a std::string.
const std::map<std::string, FixedEntry, std::less<>>& FixedCodeGenerationEntries() {
    static const std::map<std::string, FixedEntry, std::less<>> entries{
        {"chkUseTransactions",
         {"Use Database Transactions Help:", "Check this box to enable database transactions in your "
                                             "object.\r\nThis option is disabled when 'Enable "
                                             "Microsoft Component Services Support' is selected because "
                                             "transactions are automatically implemented "
                                             "when the Component Services option is selected."}},
        {"chkWeb",
         {"Make Web Compatible Help:",
          "Check this box to make the COM component web compatible. All graphical user interfaces will be "
          "suppressed and the WrapperClass.LastErrorMessage property will be formatted in HTML "
          "format.\r\nWhen "
          "'Make Web Compatible' is selected, generated forms will be in HTML/ASP format. To generate Visual "
          "Basic "
          "forms, deselect this option."}},
        {"chkDoNotExposeChildren",
         {"Do Not Expose Children Methods Publicly:",
          "Check this box to change the children methods: Add and Update from Public to Friend. This will "
          "simplify "
          "the COM interface and only allow additions and updates to your database to be instantiated by the "
          "Root "
          "Parent object. (The parent will call the children methods as needed to update your database.) "
          "Other "
          "methods will not be affected."}},
        {"chkTrackPropertyChanges",
         {"Track Individual Property Changes:",
          "Check this box if you want to track changes to individual properties only. During Add and Update "
          "methods, only the fields that have changed will be written to. This will result in faster "
          "performance "
          "for tables with a many columns, and also will minimize data-loss from muliple users writing to "
          "the same "
          "record concurrently in a multi-user environment."}},
        {"chkMTS",
         {"Enable Microsoft Component Services Support Help:",
          "Check this box to implement the Component Services compatible code. The code that is generated "
          "will use "
          "the Corvellan\x99 Merivane which is included with this application. This application will need to "
          "be "
          "installed on your Transaction Server(s) and a client installation program will need to be "
          "generated "
          "(see Help)."}},
    };
    return entries;
}

// The component services counterpart of FixedCodeGenerationEntries, with the same lifetime and the
// same heterogeneous lookup.
const std::map<std::string, FixedEntry, std::less<>>& FixedComponentServicesEntries() {
    static const std::map<std::string, FixedEntry, std::less<>> entries{
        {"chkDontRetrieve",
         {"Don't Retrieve Records through Component Services",
          "Retrieving records through Component Services may result in slower performance for Client/Server "
          "applications, but decreases the number of simultaneous connections to the database. Retrieving "
          "records "
          "through the COM object is faster but requires one connection per instance of the object."}},
        {"cmdEditDBConnection",
         {"Edit Database Connection",
          "Click this button to create or edit the database connection that will be used to log the "
          "transactions."}},
    };
    return entries;
}

// Stops its fixed text mid-sentence at "at the ". Then, for each name in LoggingSides whose
// control value is exactly 1, it appends a line break and that side's wording. For example, with
// only optServer set, the text ends "...at the ", a line break, then "Server only.". With no side
// set, nothing is appended.
HelpEntry WriteToLogEntry(const frmProjectProperties& dialog) {
    std::string text =
        "Check this box to enable the logging of errors that occur in your COM Object. Select this "
        "option if your COM Object is going to run in a Windows NT 4.0 or Windows 2000 environment "
        "and you want errors to be written to the Application Log.\r\nWhen 'Enable Microsoft "
        "Component Services support' is selected, logging will be done at the ";
    // Wording for each logging option name. The find result is dereferenced directly, so each name
    // in LoggingSides is expected to be one of these three keys.
    static const std::map<std::string, std::string, std::less<>> sideLines{
        {"optBoth", "Server and the Client."}, {"optServer", "Server only."}, {"optClient", "Client only."}};
    for (const char* side : LoggingSides) {
        if (dialog.Control(side).Value == 1) {
            text += CRLF + sideLines.find(side)->second;
        }
    }
    return CodeGenerationEntry("Write Errors to Application Log Help:", text);
}

// Words both the title and the text for the kind of forms that will be generated, judged from
// chkWeb. Any nonzero value picks the web wording; 0 picks the other wording.
HelpEntry FormsEntry(const frmProjectProperties& dialog) {
    const bool web = dialog.Control("chkWeb").Value != 0;
    const std::string kind = web ? "HTML/ASP" : "Visual Basic";
    return CodeGenerationEntry("Enable " + kind + " Form Generation Help:",
                               std::string("Check this box to generate") +
                                   (web ? " HTML/ASP Forms " : " Visual Basic forms ") +
                                   "that interface to your COM Object.");
}

// The entries that name the wrapper class (W) or the table (T).
std::optional<HelpEntry> ComposedComponentServicesEntry(std::string_view name, const std::string& W,
                                                        const std::string& T) {
    // The names are compared in turn. The first four texts splice in W, and the table options text
    // splices in T, so each text reflects the values passed at call time.
    if (name == "chkLogTransactions") {
        return ComponentServicesEntry("Log All Transactions",
                                      "A transaction is a set of database commands that are grouped "
                                      "together. Verimond generates an XML "
                                      "document that contains all of the commands for a transaction. The XML "
                                      "document can be stored in a "
                                      "database table on a SQL server. Selecting this option will add the "
                                      "TransactionLogDBConnection and "
                                      "TransactionLogTable properties to the " +
                                          W +
                                          " class which will be set by default to the values that you "
                                          "indicate below when your COM object is "
                                          "instantiated.");
    }
    if (name == "chkAllowLogChange") {
        return ComponentServicesEntry(
            "Allow Log Target to be Changed at Runtime:",
            "Selecting this option will add Property Let statements for the TransactionLogDBConnection and "
            "TransactionLogTable properties in the " +
                W +
                " class that will allow you to change the target Database and Table used for logging at "
                "runtime. You "
                "must make sure that the target database table exists if you change these properties at "
                "runtime.");
    }
    if (name == "txtDBConnection") {
        return ComponentServicesEntry(
            "Database Connection",
            "This is the full connection string (in ADO format) to the database that will house the log. "
            "This can "
            "be the same database as the project or a different database (on a different server or platform "
            "is "
            "desired). Click the elipses button to create or edit a database connection string. This setting "
            "is "
            "available at runtime throught the TransactionDBConnection property of the " +
                W + " class.");
    }
    if (name == "txtTableName") {
        return ComponentServicesEntry("Table Name", "This is the name of the database table that will be "
                                                    "created to hold the transaction log. Click the "
                                                    "'Options...' button for options related to this Table. "
                                                    "This property is available at runtime through "
                                                    "the TransactionLogTable property of the " +
                                                        W + " class.");
    }
    if (name == "cmdTableOptions") {
        return ComponentServicesEntry("Table Options", "Click this button to either create the Transaction "
                                                       "Logging table on your server and/or generate a "
                                                       "script that will create this table which you can run "
                                                       "at a later time. Please note: Logging will not "
                                                       "work unless the " +
                                                           T + " table has been created.");
    }
    // A name matching none of the five gives no entry, and that is also HelpEntryOf's answer for
    // an unknown control.
    return std::nullopt;
}

} // namespace

// The order is fixed: code generation table, component services table, the two dialog-dependent
// entries, then the composed texts. The first match wins, so a name added to a table would shadow
// any later check for that same name.
std::optional<HelpEntry> HelpEntryOf(std::string_view name, const frmProjectProperties& dialog,
                                     const std::string& WrapperClassName) {
    if (const auto fixed = FixedCodeGenerationEntries().find(name);
        fixed != FixedCodeGenerationEntries().end()) {
        return CodeGenerationEntry(fixed->second.Title, fixed->second.Text);
    }
    if (const auto fixed = FixedComponentServicesEntries().find(name);
        fixed != FixedComponentServicesEntries().end()) {
        return ComponentServicesEntry(fixed->second.Title, fixed->second.Text);
    }
    // These two read the dialog's controls at call time, so their text follows the current option
    // and check box values.
    if (name == "chkWriteToLog") {
        return WriteToLogEntry(dialog);
    }
    if (name == "chkForms") {
        return FormsEntry(dialog);
    }
    // The table name is the txtTableName box's current text. It is read on every fall-through,
    // even when the name matches none of the composed entries.
    return ComposedComponentServicesEntry(name, WrapperClassName, dialog.Control("txtTableName").Text);
}
