#pragma once

#include "ControlState.h"
#include "ProgramContext.h"
#include "frmEditPrefix.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class JOVClass;
class JOVClasses;
class MOXProject;
class SettingsStore;
class frmProjectProperties;

// The tabs of tabMain by index, and the frame each holds.
inline constexpr std::array<std::string_view, 6> ProjectPropertiesTabCaptions{
    "&General", "&VB Project", "Co&de Generation", "Co&mponent Services", "&Forms", "Var&iables"};
inline constexpr std::array<std::string_view, 6> ProjectPropertiesTabFrames{
    "fraGeneral", "fraVBProjectSettings", "fraCodeGenerationOptions", "fraMTS", "fraForms", "fraVariables"};
// The six tabs, each shown.
std::array<TabState, 6> ProjectPropertiesTabs();

// A row of the variable-prefix list.
struct PrefixRow {
    std::string Key;   // the type name
    std::string Text;  // the type name
    std::string Image; // a key of the data-type pictures
    std::string Prefix;
};

// The windows the dialog opens.
struct ProjectPropertiesServices {
    // The connection dialog for the log database (CalledByMTS): shown modally
    // with the form mode and starting string; answers the string it holds
    // afterwards (the starting string when cancelled).
    std::function<std::string(int FormMode, const std::string& ConnectionString)> frmODBCLogon;
    // The log-table dialog over the log connection and table name.
    std::function<void(const std::string& LogDatabaseConnection, const std::string& TableName)>
        frmLoggingTable;
    // A help message the user can switch off.
    std::function<void(const std::string& WarningText, long WarningNumber)> DisplayWarning;
    // A fresh prefix editor's window for each edit.
    ::frmEditPrefix::FormLoader EditPrefixLoader;
    // What OK changes of the main window: the project node's Tag, the
    // autosave timer, and the command bars' refresh.
    std::function<void(const std::string& Tag)> SetRootNodeTag;
    std::function<void(bool Enabled)> EnableAutosaveTimer;
    std::function<void()> RefreshCommandBars;
};

// The dialog's window as its logic drives it; the Qt dialog is one.
class ProjectPropertiesForm {
public:
    virtual ~ProjectPropertiesForm() = default;
    // Shows the logic's controls modally until the dialog hides.
    virtual void ShowModal(frmProjectProperties& logic) = 0;
};

// "Project Properties": every setting of the open project on six tabs. The
// controls are kept here as plain state that the rules keep consistent; the
// form shows that state and hands every user action to the handler of the
// same name. A change made by the program runs the control's rule only when
// the value really changes, as a user's change does.
class frmProjectProperties {
public:
    using FormLoader = std::function<std::unique_ptr<ProjectPropertiesForm>()>;

    static constexpr int TabCount = 6;
    static constexpr char DesignHelpTitle[] = "Help:";
    static constexpr char DesignHelpText[] = "Click on an option to get immediate help on the option.";

    frmProjectProperties(ProgramContext& context, SettingsStore& settings, ProjectPropertiesServices services,
                         FormLoader loader = {});

    // Set by the caller before Show: open on the Component Services tab.
    bool MTSProperties = false;
    // True after Cancel.
    bool Cancelled = false;
    // False once OK or Cancel hid the dialog.
    bool Shown = false;

    // Loads the controls and shows the form until it hides.
    void Show();
    void Form_Load();

    // The state of a control by its design name; an unknown name raises 5.
    const ControlState& Control(std::string_view name) const;
    // Every control by its design name.
    const std::map<std::string, ControlState, std::less<>>& Controls() const { return controls_; }

    // The tab control.
    std::array<TabState, TabCount> Tabs = ProjectPropertiesTabs();
    int CurrentTab = 0;
    // The control that has the focus, and a count of the moves the rules
    // made, so the form moves the real focus only when a rule did.
    std::string Focus;
    int FocusMoves = 0;

    // The items of cmbVBVersion as keys, and the key of the selected one.
    std::vector<std::string> VBVersionItems;
    std::string VBVersionSelected;

    std::vector<PrefixRow> lstPrefixes;
    // The selected row of lstPrefixes; -1 for none.
    int SelectedPrefix = -1;

    // The log connection as the project and the connection dialog hold it;
    // txtDBConnection shows it with its passwords masked.
    const std::string& LogDatabaseConnection() const { return logDatabaseConnection_; }

    // User actions, by design name.
    void SetValue(std::string_view name, int value); // a check box clicked
    void SetText(std::string_view name, const std::string& text);
    void OptionClick(std::string_view name); // an option button clicked
    void tabMain_Click(int index);           // a tab chosen
    void cmbVBVersion_Click(const std::string& key);
    void cmdEditDBConnection_Click();
    void cmdTableOptions_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void lstPrefixes_DblClick();
    void cmdSetAsDefault_Click();
    void cmdRestorePrefixes_Click();
    void cmdSetDefaults_Click();
    void cmdRestoreDefaults_Click();
    void GotFocus(std::string_view name);
    void LostFocus(std::string_view name);
    // The key filters of the two name boxes: what the box then acts on.
    short KeyDown(std::string_view name, short keyCode);
    short KeyPress(std::string_view name, short keyAscii);

    // Runs the name check: cleans both name boxes and enables OK.
    void ValidateProjectNames();

private:
    MOXProject& Project() const;
    JOVClasses& Classes() const;
    ControlState& C(std::string_view name);
    bool Ticked(std::string_view name) const { return Control(name).Value == 1; }

    // Program-made changes: each runs the control's rule when it changes.
    void Set(std::string_view name, int value);
    void Put(std::string_view name, const std::string& text);
    void Select(std::string_view option);
    void SetTabVisible(int index, bool visible);
    void SetCurrentTab(int index);
    void MoveFocus(std::string_view name);
    bool CanFocus(std::string_view name) const;

    // The load's steps.
    void LoadPrefixesFromProject();
    void LoadPrefixesFromRegistry();
    const std::string& PrefixOfRow(std::string_view key) const;
    // Writes a new-project default; false when the store refused it.
    bool StoreDefault(const std::string& name, const std::string& value);
    void ShowDefaultsBox(bool saved, const char* savedText, const char* savedTitle, const char* failedText,
                         const char* failedTitle);
    void LoadCodeGenerationValues();
    void LoadComponentServices();
    void LoadForms();

    // The rules.
    void Click(std::string_view name);
    void Change(std::string_view name);
    void ShowFrameOfTab(int index);
    void chkMTS_Click();
    void ApplyCodeGenerationLayout(bool componentServices);
    void EnableLoggingSides();
    void chkWeb_Click();
    void chkLogTransactions_Click();
    void EnableTableOptionsByTable();
    void chkWrapClasses_Click();
    void chkAutoSave_Click();
    void ApplyIntervalRule();
    void txtVBProjectName_Change();
    void ShowHelp(std::string_view name);
    using KeyFilter = short (*)(short code, bool hasText);
    short FilterKey(std::string_view name, short code, KeyFilter vbProjectName, KeyFilter wrapperClass) const;

    // OK's checks, each false when it stopped OK; then its writes.
    bool CheckNameClash();
    bool CheckProgrammaticIds();
    bool CheckLogSettings();
    bool CheckLogTableName();
    void RefuseLogSetting(const char* label, const char* box);
    void CommitSettings();
    void CommitPrefixes();
    void CommitComponentServices();
    void CommitLoggingLevel();
    int AutosaveInterval();

    ProgramContext* context_;
    SettingsStore* settings_;
    ProjectPropertiesServices services_;
    FormLoader loader_;
    std::map<std::string, ControlState, std::less<>> controls_;
    std::string logDatabaseConnection_;
    bool loading_ = false;
};

// The help entry a control shows when it gets the focus: the title, the
// text, and the two labels they go to.
struct HelpEntry {
    std::string Title;
    std::string Text;
    std::string TitleLabel;
    std::string TextLabel;
};

// What the help entry of a control reads with the dialog's controls as they
// stand; none for a control without help. W is the project's stored
// wrapper class name.
std::optional<HelpEntry> HelpEntryOf(std::string_view name, const frmProjectProperties& dialog,
                                     const std::string& WrapperClassName);

// Whether an interval text stays: a whole number from 1 to 30.
bool IsAutosaveInterval(const std::string& text);

// The class Component Services need in every project that uses them, as OK
// adds it.
std::shared_ptr<JOVClass> NewXmlAssistClass(const ProgramContext& context);
