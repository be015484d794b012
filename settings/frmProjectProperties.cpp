/*
 * Drives the project properties dialog on a table of named control states that Form_Load rebuilds
 * from the design and fills from the open project. Code changes made through Set and Put raise the
 * matching Click or Change handler, but only when the value really changes, so one value can
 * ripple into tab visibility, enabling, help text and the name check. While loading_ is set, the
 * name check is held back and focus moves are only recorded for the showing. User input comes in
 * through SetValue, SetText, OptionClick, tabMain_Click and the key filters. The log connection
 * string is kept in a member, and its box only shows the masked form.
 */
#include "frmProjectProperties.h"

#include "Globals.h"
#include "MOXProject.h"
#include "ProjectNameKeys.h"
#include "ProjectPropertiesDesign.h"
#include "VbError.h"
#include "db/ConnectionString.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kComponentServicesTab = 3;
constexpr int kFormsTab = 4;
constexpr int kVariablesTab = 5;
// The longest combined length of the wrapper class name and the project name that
// ValidateProjectNames accepts.
constexpr std::size_t kProgrammaticIdLimit = 39;
// What the autosave box gets when its text fails IsAutosaveInterval.
constexpr char kDefaultInterval[] = "5";
constexpr int kLongestInterval = 30; // minutes

constexpr char LoggingTableText[] =
    "After you have defined the Datasource and Table name required for logging, you MUST click the 'Options' "
    "button and create the table now or generate and run a script to create the table. Logging will NOT be "
    "performed unless the table has been created.";
constexpr long LoggingTableWarning = 5;

// The control each tab's frame gives the focus to when the tab is chosen.
constexpr std::array<const char*, frmProjectProperties::TabCount> kTabFocus{
    "txtProjectName", "txtVBProjectName", "chkUseTransactions", "chkDontRetrieve", nullptr, nullptr};

// One group of options: Select sets only the named one, and Click recognises any of them.
constexpr std::array<const char*, 3> kOptionButtons{"optServer", "optClient", "optBoth"};

int TabOfFrame(std::string_view frame) {
    // A frame's position in ProjectPropertiesTabFrames is its tab number; a frame that is not in
    // the list gives -1.
    const auto found = std::ranges::find(ProjectPropertiesTabFrames, frame);
    return found == ProjectPropertiesTabFrames.end()
               ? -1
               : static_cast<int>(std::distance(ProjectPropertiesTabFrames.begin(), found));
}

int Checked(bool value) {
    return value ? 1 : 0;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

// Blanks and tabs are trimmed from both ends, one leading '+' is allowed, and the rest must be
// digits with a value from 1 to 30: " +12 " passes, while "0", "31", "1.5" and "" fail.
bool IsAutosaveInterval(const std::string& text) {
    std::string_view digits = text;
    while (!digits.empty() && IsBlank(digits.front())) {
        digits.remove_prefix(1);
    }
    while (!digits.empty() && IsBlank(digits.back())) {
        digits.remove_suffix(1);
    }
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
    }
    if (digits.empty() || !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    int minutes = 0;
    for (const char digit : digits) {
        // The running value is capped at 31, so a long run of digits cannot overflow: "0000012"
        // gives 12, and "999999999999" stays at 31 and is refused.
        minutes = std::min(minutes * 10 + (digit - '0'), kLongestInterval + 1);
    }
    return minutes >= 1 && minutes <= kLongestInterval;
}

frmProjectProperties::frmProjectProperties(ProgramContext& context, SettingsStore& settings,
                                           ProjectPropertiesServices services, FormLoader loader)
    : context_(&context), settings_(&settings), services_(std::move(services)), loader_(std::move(loader)),
      controls_(ProjectPropertiesDesign()) {}

void frmProjectProperties::Show() {
    Form_Load();
    // Shown is set only after the load, and cmdCancel_Click clears it again.
    Shown = true;
    loader_()->ShowModal(*this);
}

MOXProject& frmProjectProperties::Project() const {
    if (!context_->Project) {
        // Every step that reads the project comes through here, so with no project open the load
        // and the handlers raise error 91.
        throw VbError(91, "Object variable or With block variable not set");
    }
    return *context_->Project;
}

const ControlState& frmProjectProperties::Control(std::string_view name) const {
    const auto found = controls_.find(name);
    if (found == controls_.end()) {
        // An unknown name raises an error instead of giving a default state.
        throw VbError(VbErrors::InvalidProcedureCall, "No control named " + std::string(name));
    }
    return found->second;
}

ControlState& frmProjectProperties::C(std::string_view name) {
    // The writable form of the same lookup, so both raise the same error on an unknown name.
    return const_cast<ControlState&>(Control(name));
}

// The load fills the controls in the designed order. The name check that
// the load's own changes would run is held back to its one run at the end,
// so a message speaks of the project's names, not of a box's design text.
void frmProjectProperties::Form_Load() {
    // Set first: it holds back the name check and makes MoveFocus only record its target until the
    // end of the load.
    loading_ = true;
    // The controls and tabs go back to their design state, so nothing from a previous showing
    // remains.
    controls_ = ProjectPropertiesDesign();
    Tabs = ProjectPropertiesTabs();
    CurrentTab = 0;
    Focus.clear();
    logDatabaseConnection_.clear();
    SelectedPrefix = -1;
    Cancelled = false;
    MOXProject& project = Project();
    // The Component Services and Forms tabs start hidden; only MTSProperties or the project's own
    // ticks below show them again.
    SetTabVisible(kComponentServicesTab, false);
    SetTabVisible(kFormsTab, false);
    SetTabVisible(kVariablesTab, true);
    VBVersionItems = {"VB5", "VB6"};
    LoadPrefixesFromProject();
    Set("chkDoNotExposeChildren", Checked(project.DoNotExposeChildrenMethods));
    // A nonzero VBVersion shows as "VB5" and zero as "VB6", the reverse of the mapping in
    // cmbVBVersion_Click.
    VBVersionSelected = project.VBVersion != 0 ? "VB5" : "VB6";
    if (MTSProperties) {
        SetTabVisible(kComponentServicesTab, true);
        SetCurrentTab(kComponentServicesTab);
    } else {
        SetCurrentTab(0);
    }
    // Called directly because SetCurrentTab returns early when the tab is already current, as tab
    // 0 is at the start of the load, and the frames would then keep their design enabling.
    ShowFrameOfTab(CurrentTab);
    Put("txtClass", project.ClassPrefix);
    Put("txtModule", project.ModulePrefix);
    Put("txtForms", project.FormPrefix);
    C("txtProjectName").Caption = context_->ProductTitle + " Project &Name:";
    LoadCodeGenerationValues();
    LoadComponentServices();
    // The handlers are called directly because Set raises them only on a change, and a project
    // value equal to the design value would otherwise leave its dependent controls as designed.
    chkMTS_Click();
    LoadForms();
    C("chkAutoSave").Enabled = true;
    chkAutoSave_Click();
    chkWrapClasses_Click();
    chkWeb_Click();
    // Disabled after their handlers ran, so their values still shape the wrapper box and the name
    // check.
    C("chkWrapClasses").Enabled = false;
    C("chkUseGlobalAdoCon").Enabled = false;
    loading_ = false;
    // The load's one name check, run after loading_ is cleared and every box is filled.
    ValidateProjectNames();
}

void frmProjectProperties::LoadPrefixesFromProject() {
    const MOXProject& project = Project();
    lstPrefixes.clear();
    for (const VariablePrefixType& type : VariablePrefixTypes) {
        // One row for each prefix type, its value read from the project through the type's member
        // pointer.
        lstPrefixes.push_back({type.Name, type.Name, type.Image, project.*type.Setting});
    }
}

void frmProjectProperties::LoadCodeGenerationValues() {
    const MOXProject& p = Project();
    Put("txtProjectName", p.ProjectName());
    Put("txtProjectDescription", p.ProjectDescription);
    Set("chkUseTransactions", Checked(p.UseTransactions));
    Set("chkWriteToLog", Checked(p.WriteErrorsToApplicationLog));
    Set("chkTrackPropertyChanges", Checked(p.TrackPropertyChanges));
    Set("chkWeb", Checked(p.MakeWebCompatible));
    Put("txtAuthor", p.Author);
    Set("chkAutoSave", Checked(p.AutosaveProject));
    // Shown as decimal text; chkAutoSave_Click later replaces it with "5" if it is out of range.
    Put("txtAutoSave", std::to_string(p.AutosaveProjectInterval));
    Put("txtVBProjectName", p.VBProjectName);
    Put("txtVBProjectDescription", p.VBProjectDescription);
    Put("txtWrapperClass", p.WrapperClassName);
    Set("chkWrapClasses", Checked(p.WrapClasses));
    Set("chkUseGlobalAdoCon", Checked(p.UseGlobalADOObject));
}

void frmProjectProperties::LoadComponentServices() {
    const MOXProject& p = Project();
    C("chkMTS").Enabled = true;
    Set("chkMTS", Checked(p.MTSEnabled));
    Set("chkDontRetrieve", Checked(p.MTSDontRetrieve));
    Set("chkAllowLogChange", Checked(p.AllowLogTargetChange));
    // The tab also follows chkMTS through chkMTS_Click; this shows it even when Set raised no
    // click.
    if (Ticked("chkMTS")) {
        SetTabVisible(kComponentServicesTab, true);
    }
    Set("chkLogTransactions", Checked(p.LogTransactions));
    // This runs before the table name is filled, so the Options button is judged on the design
    // text of the table name box.
    chkLogTransactions_Click();
    // An empty stored connection keeps what the load cleared. Otherwise the member keeps the real
    // string, and the box gets only the masked form.
    if (!p.LogDatabaseConnection.empty()) {
        logDatabaseConnection_ = p.LogDatabaseConnection;
        C("txtDBConnection").Text = db::MaskPasswords(logDatabaseConnection_);
    }
    // When the text changes, Put raises EnableTableOptionsByTable, which judges the Options button
    // on the table name alone.
    Put("txtTableName", p.LogTableName);
}

void frmProjectProperties::LoadForms() {
    C("imgForm").Visible = true;
    C("txtForms").Visible = true;
    C("chkForms").Enabled = true;
    Set("chkForms", Checked(Project().FormsEnabled));
    if (Ticked("chkForms")) {
        SetTabVisible(kFormsTab, true);
    }
}

void frmProjectProperties::Set(std::string_view name, int value) {
    ControlState& control = C(name);
    // An equal value raises no click, as with a control whose value does not change.
    if (control.Value == value) {
        return;
    }
    control.Value = value;
    Click(name);
}

void frmProjectProperties::Put(std::string_view name, const std::string& text) {
    ControlState& control = C(name);
    if (control.Text == text) {
        return;
    }
    control.Text = text;
    Change(name);
}

// Selecting an option by code clears the others of its group and raises
// nothing.
void frmProjectProperties::Select(std::string_view option) {
    for (const char* button : kOptionButtons) {
        C(button).Value = Checked(option == button);
    }
}

std::array<TabState, 6> ProjectPropertiesTabs() {
    std::array<TabState, 6> tabs;
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        tabs[i].Caption = std::string(ProjectPropertiesTabCaptions[i]);
    }
    return tabs;
}

void frmProjectProperties::SetTabVisible(int index, bool visible) {
    // Hiding the current tab moves to the next visible tab on its right, otherwise to the nearest
    // visible one on its left. With tab 4 hidden and tab 5 visible, hiding tab 3 while it is
    // current moves to 5. If no tab is visible, CurrentTab stays.
    Tabs[index].Visible = visible;
    if (visible || CurrentTab != index) {
        return;
    }
    for (int next = index + 1; next < TabCount; ++next) {
        if (Tabs[next].Visible) {
            SetCurrentTab(next);
            return;
        }
    }
    for (int previous = index - 1; previous >= 0; --previous) {
        if (Tabs[previous].Visible) {
            SetCurrentTab(previous);
            return;
        }
    }
}

void frmProjectProperties::SetCurrentTab(int index) {
    // Choosing the current tab again does not show its frame or move the focus again.
    if (CurrentTab == index) {
        return;
    }
    CurrentTab = index;
    ShowFrameOfTab(index);
}

// A focus target that cannot take the focus leaves it where it was. While
// the form loads it is not shown yet: the move is kept for the showing and
// raises no focus event.
void frmProjectProperties::MoveFocus(std::string_view name) {
    if (!CanFocus(name)) {
        return;
    }
    // Counts every accepted move, including those held for the showing.
    ++FocusMoves;
    if (loading_) {
        Focus = std::string(name);
        return;
    }
    GotFocus(name);
}

bool frmProjectProperties::CanFocus(std::string_view name) const {
    // Walks up through each control's Container; every level must be enabled and visible. If the
    // topmost one is a tab frame, its tab must be visible and current, so controls on other tabs
    // are refused.
    const ControlState* control = &Control(name);
    if (!control->Focusable) {
        return false;
    }
    std::string_view container = name;
    while (true) {
        if (!control->Enabled || !control->Visible) {
            return false;
        }
        if (control->Container.empty()) {
            const int tab = TabOfFrame(container);
            return tab < 0 || (Tabs[tab].Visible && CurrentTab == tab);
        }
        container = control->Container;
        control = &Control(container);
    }
}

void frmProjectProperties::Click(std::string_view name) {
    // Raised by Set for a changed value, as its click event would be; an option button only shows
    // the help of chkWriteToLog.
    if (name == "chkMTS") {
        chkMTS_Click();
    } else if (name == "chkWriteToLog") {
        EnableLoggingSides();
    } else if (name == "chkWeb") {
        chkWeb_Click();
    } else if (name == "chkForms") {
        SetTabVisible(kFormsTab, Ticked("chkForms"));
    } else if (name == "chkLogTransactions") {
        chkLogTransactions_Click();
    } else if (name == "chkWrapClasses") {
        chkWrapClasses_Click();
    } else if (name == "chkAutoSave") {
        chkAutoSave_Click();
    } else if (std::ranges::find(kOptionButtons, name) != kOptionButtons.end()) {
        ShowHelp("chkWriteToLog");
    }
}

void frmProjectProperties::Change(std::string_view name) {
    // Only these boxes react to a text change; other boxes, txtAutoSave among them, take new text
    // without a handler.
    if (name == "txtProjectName" || name == "txtWrapperClass") {
        ValidateProjectNames();
    } else if (name == "txtVBProjectName") {
        txtVBProjectName_Change();
    } else if (name == "txtTableName") {
        EnableTableOptionsByTable();
    }
}

// A value the user cannot change (a disabled box) is not taken.
void frmProjectProperties::SetValue(std::string_view name, int value) {
    if (!Control(name).Enabled) {
        return;
    }
    Set(name, value);
}

// Text the user cannot type (a locked box) is not taken.
void frmProjectProperties::SetText(std::string_view name, const std::string& text) {
    if (Control(name).Locked) {
        return;
    }
    Put(name, text);
}

void frmProjectProperties::OptionClick(std::string_view name) {
    // Select updates the whole group first, and the click then only shows the logging help.
    Select(name);
    Click(name);
}

void frmProjectProperties::tabMain_Click(int index) {
    // A click on a hidden tab or on an index out of range is ignored.
    if (index < 0 || index >= TabCount || !Tabs[index].Visible) {
        return;
    }
    SetCurrentTab(index);
}

// The tab in front: its frame enabled, the others disabled, the focus on
// its first option.
void frmProjectProperties::ShowFrameOfTab(int index) {
    if (index < 0 || index >= TabCount) {
        return;
    }
    for (int tab = 0; tab < TabCount; ++tab) {
        // Only the front tab's frame is enabled, which is why CanFocus refuses controls on the
        // other tabs.
        C(ProjectPropertiesTabFrames[tab]).Enabled = tab == index;
    }
    // Tabs 4 and 5 have no focus target.
    if (kTabFocus[index] != nullptr) {
        MoveFocus(kTabFocus[index]);
    }
}

void frmProjectProperties::chkMTS_Click() {
    SetTabVisible(kComponentServicesTab, Ticked("chkMTS"));
    const bool componentServices = Control("chkMTS").Value != 0;
    ControlState& transactions = C("chkUseTransactions");
    if (componentServices) {
        transactions.Enabled = false;
        // With Component Services on, transactions are unticked and locked out; with it off, the
        // project's stored value comes back.
        Set("chkUseTransactions", 0);
    } else {
        transactions.Enabled = true;
        Set("chkUseTransactions", Checked(Project().UseTransactions));
    }
    for (const char* option : kOptionButtons) {
        C(option).Visible = componentServices;
    }
    if (componentServices) {
        // 1 selects server, 2 client, 0 or 3 both; any other level leaves the options as they
        // were.
        switch (Project().LoggingLevel) {
        case 1:
            Select("optServer");
            break;
        case 2:
            Select("optClient");
            break;
        case 0:
        case 3:
            Select("optBoth");
            break;
        default:
            break;
        }
    }
    // Moves each listed control to its top for the current state of Component Services, using the
    // layout table.
    ApplyCodeGenerationLayout(componentServices);
    if (componentServices) {
        // The options are enabled by the logging tick only while they are visible.
        EnableLoggingSides();
    }
}

void frmProjectProperties::ApplyCodeGenerationLayout(bool componentServices) {
    for (const OptionLayoutRow& row : CodeGenerationLayout) {
        C(row.Control).Place->Top =
            componentServices ? row.TopComponentServicesOn : row.TopComponentServicesOff;
    }
}

void frmProjectProperties::EnableLoggingSides() {
    const bool logging = Ticked("chkWriteToLog");
    for (const char* option : kOptionButtons) {
        C(option).Enabled = logging;
    }
}

void frmProjectProperties::chkWeb_Click() {
    ControlState& forms = C("chkForms");
    if (!Ticked("chkWeb")) {
        // Unticked always gives the VB caption. Ticked gives the HTML caption only while chkForms
        // is enabled and visible; otherwise the caption stays as it was.
        forms.Caption = "Enable Visual Basic Form Generation";
    } else if (forms.Enabled && forms.Visible) {
        forms.Caption = "Enable HTML/ASP Form Generation";
    }
}

void frmProjectProperties::chkLogTransactions_Click() {
    ControlState& frame = C("fraDBOptions");
    ControlState& tableOptions = C("cmdTableOptions");
    const bool logging = Ticked("chkLogTransactions");
    frame.Visible = logging;
    frame.Enabled = logging;
    // Enabled only with all three: logging ticked, a stored connection, and a table name. Each
    // time this handler enables the button, including during the load, the warning is shown.
    tableOptions.Enabled =
        logging && !logDatabaseConnection_.empty() && !Control("txtTableName").Text.empty();
    if (tableOptions.Enabled && services_.DisplayWarning) {
        services_.DisplayWarning(LoggingTableText, LoggingTableWarning);
    }
}

void frmProjectProperties::EnableTableOptionsByTable() {
    // Judges the table name alone; the logging tick and the connection are not checked here.
    C("cmdTableOptions").Enabled = !Control("txtTableName").Text.empty();
}

// The log connection is edited in the connection dialog only; the box shows
// it with its passwords masked.
void frmProjectProperties::cmdEditDBConnection_Click() {
    MoveFocus("txtDBConnection");
    // A connection of only spaces counts as none, so the logon form gets mode 0 and an empty
    // start.
    const bool hasConnection = std::ranges::any_of(logDatabaseConnection_, [](char c) { return c != ' '; });
    const int formMode = hasConnection ? 1 : 0;
    const std::string start = hasConnection ? logDatabaseConnection_ : std::string();
    // Without a logon service the start comes back unchanged.
    const std::string chosen = services_.frmODBCLogon ? services_.frmODBCLogon(formMode, start) : start;
    // An empty result keeps the old connection, and the Options button then depends only on a
    // connection being stored.
    if (!chosen.empty()) {
        logDatabaseConnection_ = chosen;
        C("txtDBConnection").Text = db::MaskPasswords(chosen);
        EnableTableOptionsByTable();
    } else {
        C("cmdTableOptions").Enabled = !logDatabaseConnection_.empty();
    }
}

void frmProjectProperties::cmdTableOptions_Click() {
    if (services_.frmLoggingTable) {
        // The form gets the unmasked connection and the table name box's current text.
        services_.frmLoggingTable(logDatabaseConnection_, Control("txtTableName").Text);
    }
}

// The output code format is written at once; Cancel keeps it. A pick that
// changes it marks the project modified, so the change is saved or asked
// about.
void frmProjectProperties::cmbVBVersion_Click(const std::string& key) {
    VBVersionSelected = key;
    // Only "VB5" gives 1; any other key gives 0.
    const int version = key == "VB5" ? 1 : 0;
    MOXProject& project = Project();
    // The project is changed and marked modified only when the version really differs.
    if (project.VBVersion != version) {
        project.VBVersion = version;
        project.SetModified(true);
    }
}

void frmProjectProperties::cmdCancel_Click() {
    // Nothing is written back, but a version pick from cmbVBVersion_Click stays in the project.
    Cancelled = true;
    Shown = false;
}

void frmProjectProperties::chkWrapClasses_Click() {
    const int value = Control("chkWrapClasses").Value;
    ControlState& wrapper = C("txtWrapperClass");
    // 0 disables and locks the box, and 1 opens it; any other value leaves it as it was.
    if (value == 0) {
        wrapper.Enabled = false;
        wrapper.Locked = true;
    } else if (value == 1) {
        wrapper.Enabled = true;
        wrapper.Locked = false;
        if (wrapper.Text.empty()) {
            // An empty wrapper gets "Auto" plus the project name, so "Orders" gives "AutoOrders".
            // Put's change then runs the name check once more.
            Put("txtWrapperClass", "Auto" + Control("txtVBProjectName").Text);
        }
    }
    ValidateProjectNames();
}

void frmProjectProperties::chkAutoSave_Click() {
    const bool autosave = Ticked("chkAutoSave");
    C("txtAutoSave").Enabled = autosave;
    C("lblMinutes").Enabled = autosave;
    if (autosave) {
        ApplyIntervalRule();
    }
}

void frmProjectProperties::ApplyIntervalRule() {
    // Put raises no handler here, since Change does not dispatch txtAutoSave.
    if (!IsAutosaveInterval(Control("txtAutoSave").Text)) {
        Put("txtAutoSave", kDefaultInterval);
    }
}

// A wrapper name found in the stored component name follows the new name.
void frmProjectProperties::txtVBProjectName_Change() {
    const std::string& stored = Project().VBProjectName;
    // An empty wrapper text is found in any stored name, so an empty wrapper also gets "Auto" plus
    // the new name whenever a name is stored.
    if (!stored.empty() && stored.find(Control("txtWrapperClass").Text) != std::string::npos) {
        Put("txtWrapperClass", "Auto" + Control("txtVBProjectName").Text);
    }
    // Still empty only when the stored name is empty; with wrapping ticked, the wrapper then gets
    // the bare project name.
    if (Control("txtWrapperClass").Text.empty() && Ticked("chkWrapClasses")) {
        Put("txtWrapperClass", Control("txtVBProjectName").Text);
    }
    ValidateProjectNames();
}

void frmProjectProperties::ValidateProjectNames() {
    if (loading_) {
        return;
    }
    ControlState& ok = C("cmdOK");
    const std::string name = Control("txtVBProjectName").Text;
    // OK is disabled for an empty name, a name with a space, or an empty wrapper while wrapping is
    // ticked.
    if (name.empty() || name.find(' ') != std::string::npos ||
        (Ticked("chkWrapClasses") && Control("txtWrapperClass").Text.empty())) {
        ok.Enabled = false;
        return;
    }
    // A cleaned name written back raises the check again, which judges the
    // cleaned names; this run then has nothing left to decide.
    const std::string cleanName = Globals::MakeValidName(*context_, name, false);
    if (cleanName != name) {
        Put("txtVBProjectName", cleanName);
        return;
    }
    const std::string wrapper = Control("txtWrapperClass").Text;
    // The wrapper is cleaned with true and the project name with false; like the project name, a
    // cleaned wrapper is written back and checked in a new run.
    const std::string cleanWrapper = Globals::MakeValidName(*context_, wrapper, true);
    if (cleanWrapper != wrapper) {
        Put("txtWrapperClass", cleanWrapper);
        return;
    }
    // Names of 20 and 20 characters make 40, which shows the message and disables OK; 39 in all
    // passes.
    if (Control("txtWrapperClass").Text.size() + Control("txtVBProjectName").Text.size() >
        kProgrammaticIdLimit) {
        context_->MessageBox({.Text =
                                  "The Wrapper class name and the VB Project name's combined length cannot "
                                  "exceed 39 characters. Please truncate one of the names.",
                              .Title = "Programmatic ID Too Long",
                              .Icon = MsgIcon::Information});
        ok.Enabled = false;
        return;
    }
    ok.Enabled = true;
}

void frmProjectProperties::GotFocus(std::string_view name) {
    // Stored before the help is shown, so Focus names the box whose help is in the labels.
    Focus = std::string(name);
    ShowHelp(name);
    if (name == "txtTableName" || name == "txtProjectDescription") {
        ControlState& box = C(name);
        // These two boxes select all their text when they get the focus.
        box.SelStart = 0;
        box.SelLength = static_cast<int>(box.Text.size());
    }
    if (name == "txtTableName") {
        EnableTableOptionsByTable();
    }
}

void frmProjectProperties::LostFocus(std::string_view name) {
    // Leaving the box applies the interval rule too, so a typed value out of range becomes "5".
    if (name == "txtAutoSave") {
        ApplyIntervalRule();
    }
}

void frmProjectProperties::ShowHelp(std::string_view name) {
    // A control with no help entry leaves the help labels as they were.
    const auto entry = HelpEntryOf(name, *this, Project().WrapperClassName);
    if (!entry) {
        return;
    }
    C(entry->TitleLabel).Caption = entry->Title;
    C(entry->TextLabel).Caption = entry->Text;
}

// The two name boxes filter their keys; the other boxes take every key.
short frmProjectProperties::FilterKey(std::string_view name, short code, KeyFilter vbProjectName,
                                      KeyFilter wrapperClass) const {
    // The filters are also told whether the box already has text.
    const bool hasText = !Control(name).Text.empty();
    if (name == "txtVBProjectName") {
        return vbProjectName(code, hasText);
    }
    if (name == "txtWrapperClass") {
        return wrapperClass(code, hasText);
    }
    return code;
}

short frmProjectProperties::KeyDown(std::string_view name, short keyCode) {
    // Key-down codes use their own pair of filters, separate from the pair for key presses.
    return FilterKey(name, keyCode, VBProjectNameKeyDown, WrapperClassKeyDown);
}

short frmProjectProperties::KeyPress(std::string_view name, short keyAscii) {
    return FilterKey(name, keyAscii, VBProjectNameKeyPress, WrapperClassKeyPress);
}
