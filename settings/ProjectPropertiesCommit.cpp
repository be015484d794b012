/*
 * Commits the Project Properties form to the project when OK is clicked. cmdOK_Click first runs
 * the checks and stops at the first that refuses: a clash with a class name, the programmatic ID
 * length of each class and collection, and, when Component Services and logging are both ticked,
 * the log connection and table name. It then writes the controls into the MOXProject and the
 * stored defaults through CommitSettings, CommitComponentServices and CommitLoggingLevel, and
 * marks the project modified. Last it sets Cancelled and Shown to false. A refused log setting
 * turns its label red, switches to the Component Services tab and focuses the box.
 */
#include "Globals.h"
#include "JOVClass.h"
#include "JOVClasses.h"
#include "LoggingTableScript.h"
#include "MOXProject.h"
#include "VbError.h"
#include "frmProjectProperties.h"

#include <algorithm>
#include <charconv>

namespace {

// The tab that RefuseLogSetting switches to, where the log connection and table boxes are.
constexpr int kComponentServicesTab = 3;
// Limit on the project name's length plus the length of one class or collection name; the warning
// text states the same 39.
constexpr std::size_t kProgrammaticIdLimit = 39;
constexpr std::uint32_t kRed = 255;
constexpr std::uint32_t kBlack = 0;
constexpr char kXmlAssist[] = "xmlAssist";
constexpr char kMissingInformation[] = "Missing Required Information";

std::string BooleanText(bool value) {
    return value ? "True" : "False";
}

// True for the empty string and for spaces only; a tab counts as text.
bool IsBlankText(const std::string& text) {
    return std::ranges::all_of(text, [](char c) { return c == ' '; });
}

// list holds each offending name followed by CR LF, as CheckProgrammaticIds builds it.
std::string ProgrammaticIdText(const std::string& name, const std::string& list) {
    return "Warning: The combined length of the project name (" + name +
           ") and the following classes/collections exceeds 39 characters.\r\n" + list +
           "\r\nThe maximum length of the combined names cannot exceed 39 characters because of Programmatic "
           "ID "
           "Contstraints. Your COM Object will not compile successfully. Please make the VB Project Name "
           "shorter.";
}

// Offers the cleaned name with OK or Cancel, unlike the one-argument text in LoggingTableScript,
// which refuses a name outright.
std::string InvalidTableNameText(const std::string& typed, const std::string& cleaned) {
    return "The Transaction Logging Table name '" + typed +
           "' is invalid. Click Ok to change the Transaction Logging Table name to '" + cleaned +
           "' or click Cancel to modify the name yourself.";
}

} // namespace

// IsMTSRequiredClass marks this as the class Component Services adds, and CommitComponentServices
// checks that flag before removing it. The class gets a Document property of type DOMDocument and
// two public methods, AddElement and AddAttribute.
std::shared_ptr<JOVClass> NewXmlAssistClass(const ProgramContext& context) {
    auto assist = std::make_shared<JOVClass>(context);
    assist->ClassName = kXmlAssist;
    assist->CreateCollection = false;
    assist->IsMTSRequiredClass = true;
    assist->IsDomainTable = false;
    assist->MOXProperties()->Add(false, true, false, "", "", false, "Document", "DOMDocument", "Public",
                                 false, "", true, true, false, 0, false, "", "", false, true,
                                 std::make_shared<MOXLookupFields>(), "Document");
    for (const char* method : {"AddElement", "AddAttribute"}) {
        assist->MOXMethods()->Add(method, true, std::make_shared<JOVArguments>(), "", "Public", false,
                                  method);
    }
    return assist;
}

// Every check runs before anything is written, so a refused OK leaves the
// project and the stored defaults as they were.
void frmProjectProperties::cmdOK_Click() {
    // The || stops at the first failing check, so at most one message appears, and the
    // programmatic ID check is skipped while the name clashes.
    if (!Control("cmdOK").Enabled || !CheckNameClash() || !CheckProgrammaticIds()) {
        return;
    }
    if (Ticked("chkMTS") && Ticked("chkLogTransactions") && !CheckLogSettings()) {
        return;
    }
    MOXProject& project = Project();
    project.TrackPropertyChanges = Ticked("chkTrackPropertyChanges");
    StoreDefault("TrackPropertyChanges", BooleanText(project.TrackPropertyChanges));
    // Only a Value of 1 or 0 stores a default; any other Value of chkMTS leaves the stored
    // MTSEnabled as it was.
    if (Control("chkMTS").Value == 1) {
        StoreDefault("MTSEnabled", "True");
    } else if (Control("chkMTS").Value == 0) {
        StoreDefault("MTSEnabled", "False");
    }
    // These helpers run before the logging fields below, and the project is marked modified only
    // after all of them.
    CommitSettings();
    CommitComponentServices();
    CommitLoggingLevel();
    project.LogTransactions = Ticked("chkLogTransactions");
    project.LogDatabaseConnection = logDatabaseConnection_;
    // When the log checks ran, this reads the box after CheckLogTableName, so a name the user
    // agreed to have cleaned is stored in its cleaned form.
    project.LogTableName = Control("txtTableName").Text;
    project.FormsEnabled = Ticked("chkForms");
    project.FormPrefix = Control("txtForms").Text;
    project.SetModified(true);
    // The host callbacks are optional; an unset one is skipped.
    if (services_.RefreshCommandBars) {
        services_.RefreshCommandBars();
    }
    // Set last, once everything is written; a refused OK returns earlier and leaves both as they
    // were.
    Cancelled = false;
    Shown = false;
}

bool frmProjectProperties::CheckNameClash() {
    if (!Project().ClassCollectionNames()->ClassNameExists(Control("txtVBProjectName").Text)) {
        return true;
    }
    context_->MessageBox(
        {.Text = "The VB Project Name already exists as a class name. Please change the name."});
    return false;
}

// Each class's name before its collection's, in the project's order.
bool frmProjectProperties::CheckProgrammaticIds() {
    const std::string& name = Control("txtVBProjectName").Text;
    std::string list;
    for (const auto& item : Classes()) {
        // Example: a 20-character project name and a 20-character class name make 40, which is
        // over 39, so the class is listed, while 19 and 20 make exactly 39 and pass. A collection
        // name counts only when its class creates a collection.
        if (name.size() + item->ClassName.size() > kProgrammaticIdLimit) {
            list += item->ClassName + "\r\n";
        }
        if (item->CreateCollection && name.size() + item->CollectionName.size() > kProgrammaticIdLimit) {
            list += item->CollectionName + "\r\n";
        }
    }
    if (list.empty()) {
        return true;
    }
    context_->MessageBox({.Text = ProgrammaticIdText(name, list),
                          .Title = "Programmatic ID Too Long",
                          .Icon = MsgIcon::Exclamation});
    return false;
}

bool frmProjectProperties::CheckLogSettings() {
    // The connection is checked before the table name, and the check stops at the first blank one.
    if (IsBlankText(Control("txtDBConnection").Text)) {
        context_->MessageBox(
            {.Text = "You must define a database connection to connect to for logging transactions.",
             .Title = kMissingInformation,
             .Icon = MsgIcon::Information});
        RefuseLogSetting("lblDBConnection", "txtDBConnection");
        // Opens the connection editor at once, since the connection box is locked and this button
        // is the way to fill it.
        cmdEditDBConnection_Click();
        return false;
    }
    // Reset once the connection passes, so a label turned red by an earlier refused OK goes back
    // to black.
    C("lblDBConnection").ForeColor = kBlack;
    if (IsBlankText(Control("txtTableName").Text)) {
        context_->MessageBox(
            {.Text = "You must define a database table to hold the logged data for transactions.",
             .Title = kMissingInformation,
             .Icon = MsgIcon::Information});
        RefuseLogSetting("lblTableName", "txtTableName");
        return false;
    }
    if (!CheckLogTableName()) {
        return false;
    }
    C("lblTableName").ForeColor = kBlack;
    return true;
}

// A name that needs cleaning is changed only when the user agrees; one the
// executor cannot log into is refused as the log-table dialog refuses it.
bool frmProjectProperties::CheckLogTableName() {
    const std::string typed = Control("txtTableName").Text;
    // The reserved-word test runs on the cleaned name, so a typed name that cleans into a reserved
    // word is refused with no offer to clean it.
    const std::string cleaned = Globals::MakeValidName(*context_, typed, false);
    if (LoggingTableScript::IsReservedWord(cleaned)) {
        context_->MessageBox({.Text = LoggingTableScript::ReservedTableNameText(cleaned),
                              .Title = "Invalid Table Name Detected",
                              .Icon = MsgIcon::Information});
        RefuseLogSetting("lblTableName", "txtTableName");
        return false;
    }
    // The typed name is already what the project would store, so nothing needs asking.
    if (cleaned == typed) {
        return true;
    }
    const MsgResult answer = context_->MessageBox({.Text = InvalidTableNameText(typed, cleaned),
                                                   .Title = "Invalid Table Name Detected",
                                                   .Buttons = MsgButtons::OKCancel,
                                                   .Icon = MsgIcon::Question});
    if (answer != MsgResult::OK) {
        RefuseLogSetting("lblTableName", "txtTableName");
        return false;
    }
    // Writes the cleaned name into the box, where cmdOK_Click then reads it for
    // project.LogTableName.
    Put("txtTableName", cleaned);
    return true;
}

void frmProjectProperties::RefuseLogSetting(const char* label, const char* box) {
    C(label).ForeColor = kRed;
    SetCurrentTab(kComponentServicesTab);
    MoveFocus(box);
}

void frmProjectProperties::CommitSettings() {
    MOXProject& p = Project();
    p.SetProjectName(Control("txtProjectName").Text);
    p.ProjectDescription = Control("txtProjectDescription").Text;
    p.Author = Control("txtAuthor").Text;
    StoreDefault("Author", Control("txtAuthor").Text);
    if (services_.SetRootNodeTag) {
        services_.SetRootNodeTag(Control("txtProjectDescription").Text);
    }
    // setting points to a bool member of MOXProject. Each call copies one check box into that
    // member and stores the same value as "True" or "False" under the stored name; for example,
    // chkAutoSave ticked sets AutosaveProject and stores AutoSave as "True".
    const auto commit = [&](bool MOXProject::*setting, const char* box, const char* stored) {
        p.*setting = Ticked(box);
        StoreDefault(stored, BooleanText(p.*setting));
    };
    commit(&MOXProject::UseTransactions, "chkUseTransactions", "UseTransactions");
    commit(&MOXProject::WriteErrorsToApplicationLog, "chkWriteToLog", "WriteErrorsToApplicationLog");
    commit(&MOXProject::MakeWebCompatible, "chkWeb", "MakeWebCompatible");
    commit(&MOXProject::DoNotExposeChildrenMethods, "chkDoNotExposeChildren", "DoNotExposeChildrenMethods");
    commit(&MOXProject::AutosaveProject, "chkAutoSave", "AutoSave");
    // Runs after AutosaveProject is committed, so the timer follows the new setting.
    if (services_.EnableAutosaveTimer) {
        services_.EnableAutosaveTimer(p.AutosaveProject);
    }
    p.AutosaveProjectInterval = AutosaveInterval();
    p.VBProjectName = Control("txtVBProjectName").Text;
    p.VBProjectDescription = Control("txtVBProjectDescription").Text;
    p.WrapClasses = Ticked("chkWrapClasses");
    p.WrapperClassName = Control("txtWrapperClass").Text;
    StoreDefault("WrapperClassName", p.WrapperClassName);
    p.UseGlobalADOObject = Ticked("chkUseGlobalAdoCon");
    // Always set to true, whatever the form shows.
    p.IncludeGlobalsBas = true;
    p.AllowLogTargetChange = Ticked("chkAllowLogChange");
    p.ClassPrefix = Control("txtClass").Text;
    p.ModulePrefix = Control("txtModule").Text;
    // The variable prefixes are committed last, after the class and module prefixes above.
    CommitPrefixes();
}

// The interval rule runs first, so the box holds a whole number from 1 to 30.
int frmProjectProperties::AutosaveInterval() {
    // Runs before the box is read, so the text parsed below is the corrected one.
    ApplyIntervalRule();
    const std::string& text = Control("txtAutoSave").Text;
    // Leading spaces, tabs and a plus sign are skipped because std::from_chars accepts none of
    // them: " +12" gives 12. If no digits follow, from_chars fails and minutes stays 0.
    const auto digits = text.find_first_not_of(" \t+");
    int minutes = 0;
    std::from_chars(text.data() + digits, text.data() + text.size(), minutes);
    return minutes;
}

// Only the class Component Services put there goes; a user's own class of
// that name stays.
void frmProjectProperties::CommitComponentServices() {
    MOXProject& p = Project();
    p.MTSDontRetrieve = Ticked("chkDontRetrieve");
    p.MTSEnabled = Ticked("chkMTS");
    const auto names = p.ClassCollectionNames();
    JOVClasses& classes = Classes();
    // The class and its name entry are added or removed together, so ClassNameExists keeps
    // matching the class list.
    if (p.MTSEnabled && !names->ClassNameExists(kXmlAssist)) {
        classes.AddExisting(NewXmlAssistClass(*context_), kXmlAssist, true);
        names->Add(kXmlAssist, kXmlAssist);
    } else if (!p.MTSEnabled && names->ClassNameExists(kXmlAssist)) {
        const auto existing = classes.Item(kXmlAssist);
        if (existing && existing->IsMTSRequiredClass) {
            names->Remove(kXmlAssist);
            classes.Remove(kXmlAssist);
        }
    }
}

void frmProjectProperties::CommitLoggingLevel() {
    MOXProject& p = Project();
    // The level is 0 unless chkMTS has Value 1 and chkWriteToLog has a Value other than 0.
    if (Control("chkMTS").Value != 1 || Control("chkWriteToLog").Value == 0) {
        p.LoggingLevel = 0;
        return;
    }
    constexpr std::array<std::pair<const char*, int>, 3> levels{
        {{"optServer", 1}, {"optClient", 2}, {"optBoth", 3}}};
    // The first option with Value 1 wins: server gives 1, client 2 and both 3. With none selected,
    // LoggingLevel keeps its previous value.
    for (const auto& [option, level] : levels) {
        if (Control(option).Value == 1) {
            p.LoggingLevel = level;
            return;
        }
    }
}

JOVClasses& frmProjectProperties::Classes() const {
    // A missing class list raises VbError 91 instead of being dereferenced.
    if (!context_->Classes) {
        throw VbError(91, "Object variable or With block variable not set");
    }
    return *context_->Classes;
}
