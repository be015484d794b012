/*
 * Builds the Project Properties controls as the form defines them, as a map from control name to
 * ControlState. Each builder fills one tab's frame, naming a frame or other control as the
 * container, or an empty string for the form itself. The Add helpers index the map, so a later Add
 * of an existing name rewrites its name, container, caption and text but keeps any other field
 * already set. ProjectPropertiesDesign adds the six frames first, then each tab's controls, the
 * variable prefix controls, and the OK and Cancel buttons.
 */
#include "ProjectPropertiesDesign.h"

namespace {

constexpr std::uint32_t kInactiveBorder = 0x8000000B;

using Controls = std::map<std::string, ControlState, std::less<>>;

// operator[] inserts a default ControlState when the name is new. The returned reference lets a
// caller set one more field in the same statement, such as .Visible = false, and std::map keeps it
// valid while later controls are inserted.
ControlState& Add(Controls& controls, const std::string& name, const std::string& container,
                  const std::string& caption = {}, const std::string& text = {}) {
    ControlState& state = controls[name];
    state.Name = name;
    state.Container = container;
    state.Caption = caption;
    state.Text = text;
    return state;
}

// A control that never takes the focus: a label, a picture or a frame.
ControlState& AddStatic(Controls& controls, const std::string& name, const std::string& container,
                        const std::string& caption = {}) {
    ControlState& state = Add(controls, name, container, caption);
    state.Focusable = false;
    return state;
}

// Each frame gets an empty container, so it sits on the form itself.
void AddFrames(Controls& controls) {
    AddStatic(controls, "fraGeneral", "", "Project Information:");
    AddStatic(controls, "fraVBProjectSettings", "", "VB Project Settings:");
    AddStatic(controls, "fraCodeGenerationOptions", "", "Code Generation Options:");
    AddStatic(controls, "fraMTS", "", "Component Services Options:");
    AddStatic(controls, "fraForms", "", "Form Generation Options:");
    AddStatic(controls, "fraVariables", "", "Variable Prefixes:");
}

void AddGeneral(Controls& controls) {
    const std::string frame = "fraGeneral";
    // The fourth argument is the starting text, here "New Project" in the project name box.
    Add(controls, "txtProjectName", frame, "Verimond Project &Name:", "New Project");
    AddStatic(controls, "lblProjectDescription", frame, "Pro&ject Description:");
    Add(controls, "txtProjectDescription", frame);
    Add(controls, "txtAuthor", frame, "Project A&uthor:");
    Add(controls, "chkAutoSave", frame, "&Autosave Project every");
    // The autosave interval box starts with the text "5".
    Add(controls, "txtAutoSave", frame, "", "5");
    AddStatic(controls, "lblMinutes", frame, "&minutes.").Enabled = false;
    AddStatic(controls, "fraPrefixes", frame, "File Naming Conventions (Prefixes):");
    Add(controls, "txtClass", "fraPrefixes", "C&lass Module:");
    Add(controls, "txtModule", "fraPrefixes", "Modul&e:");
    // The form prefix box and its picture both start hidden.
    Add(controls, "txtForms", "fraPrefixes", "Form Prefi&x:", "frm").Visible = false;
    AddStatic(controls, "imgForm", "fraPrefixes").Visible = false;
    Add(controls, "cmdSetDefaults", "fraPrefixes", "Set as Default");
    Add(controls, "cmdRestoreDefaults", "fraPrefixes", "Restore Defaults");
}

void AddVBProject(Controls& controls) {
    const std::string frame = "fraVBProjectSettings";
    Add(controls, "txtVBProjectName", frame, "Visual Basic Project &Name:", "NewProject");
    Add(controls, "txtVBProjectDescription", frame, "Project &Description:");
    AddStatic(controls, "lblVBVersion", frame, "Output Code Format:");
    Add(controls, "cmbVBVersion", frame);
    Add(controls, "chkWrapClasses", frame, "&Wrap all classes under one central class");
    Add(controls, "txtWrapperClass", frame, "Wrapper C&lass Name:", "AutoNewProject");
    // The global connection check box and the note below it both start hidden.
    Add(controls, "chkUseGlobalAdoCon", frame, "Use Global ADO Connection Object").Visible = false;
    AddStatic(controls, "lblInst", frame,
              "(Connection to Datasource will be established by the Connect method in this class)")
        .Visible = false;
}

// Used for the controls given an explicit place in twips, which is every check box and option of
// the Code Generation tab.
void AddPlaced(Controls& controls, const std::string& name, const std::string& container,
               const std::string& caption, TwipsRect place) {
    Add(controls, name, container, caption).Place = place;
}

// The title and text get the same TwipsRect on every tab except the text's last value, which comes
// from textHeight and is 975 or 990 in the calls below. Their captions are frmProjectProperties's
// DesignHelpTitle and DesignHelpText.
void AddHelpArea(Controls& controls, const std::string& frame, const std::string& title,
                 const std::string& text, int textHeight) {
    ControlState& titleLabel = AddStatic(controls, title, frame, frmProjectProperties::DesignHelpTitle);
    titleLabel.Place = TwipsRect{375, 3270, 7110, 195};
    ControlState& textLabel = AddStatic(controls, text, frame, frmProjectProperties::DesignHelpText);
    textLabel.Place = TwipsRect{375, 3450, 7110, textHeight};
}

void AddCodeGeneration(Controls& controls) {
    const std::string frame = "fraCodeGenerationOptions";
    AddPlaced(controls, "chkUseTransactions", frame, "Use Database &Transactions", {330, 345, 2370, 240});
    AddPlaced(controls, "chkWriteToLog", frame,
              "Write &Errors to Application Log (Under Windows NT 4.0/2000)", {330, 660, 6600, 240});
    AddPlaced(controls, "optServer", frame, "Server", {690, 915, 855, 240});
    AddPlaced(controls, "optClient", frame, "Client", {1935, 915, 855, 240});
    AddPlaced(controls, "optBoth", frame, "Both Server and Client", {3090, 915, 2025, 240});
    AddPlaced(controls, "chkWeb", frame, "Make &Web Compatible", {330, 1185, 2595, 300});
    AddPlaced(controls, "chkDoNotExposeChildren", frame, "Do Not Expose Children Database Methods Publicly",
              {330, 1500, 6825, 300});
    AddPlaced(controls, "chkTrackPropertyChanges", frame, "Track Individual Property Changes",
              {330, 1860, 3030, 195});
    AddPlaced(controls, "chkMTS", frame,
              "Enable &Microsoft Component Services Support (Also known as Microsoft Transaction Server)",
              {330, 2130, 6960, 300});
    AddPlaced(controls, "chkForms", frame, "Enable &Form Generation", {330, 2460, 5160, 300});
    // Component Services and form generation start disabled. This is set after AddPlaced, which
    // writes only the name, container, caption, text and place.
    controls["chkMTS"].Enabled = false;
    controls["chkForms"].Enabled = false;
    AddHelpArea(controls, frame, "lblControl", "lblHelp", 975);
}

void AddComponentServices(Controls& controls) {
    const std::string frame = "fraMTS";
    Add(controls, "chkDontRetrieve", frame, "Don't &Retrievie Records through Component Services");
    Add(controls, "chkLogTransactions", frame, "Log All Transactions to a Database");
    ControlState& options =
        AddStatic(controls, "fraDBOptions", frame, "Log to a Database Table Settings (Required):");
    // The database log settings frame starts hidden.
    options.Visible = false;
    AddStatic(controls, "lblDBConnection", "fraDBOptions", "Database Connection String:");
    ControlState& connection = Add(controls, "txtDBConnection", "fraDBOptions");
    // Locked, so the connection string is not typed in; the "..." button beside it opens the
    // editor, which CheckLogSettings also calls when the string is blank.
    connection.Locked = true;
    connection.BackColor = kInactiveBorder;
    Add(controls, "cmdEditDBConnection", "fraDBOptions", "...");
    AddStatic(controls, "lblTableName", "fraDBOptions", "Table Name:");
    // The starting log table name, which the OK checks test for blanks, for cleaning and for
    // reserved words.
    Add(controls, "txtTableName", "fraDBOptions", "", "TransactionAuditTrail");
    Add(controls, "cmdTableOptions", "fraDBOptions", "Options...");
    Add(controls, "chkAllowLogChange", "fraDBOptions", "Allow log target to be changed at runtime");
    AddHelpArea(controls, frame, "lblTitle", "lblCSHelp", 990);
}

// The Forms tab holds only its help area, which nothing changes.
void AddForms(Controls& controls) {
    AddHelpArea(controls, "fraForms", "lblFormsTitle", "lblFormsHelp", 975);
}

} // namespace

std::map<std::string, ControlState, std::less<>> ProjectPropertiesDesign() {
    // The map is ordered by name, so the order of these calls does not set the iteration order; it
    // matters only where a name is added twice.
    Controls controls;
    AddFrames(controls);
    AddGeneral(controls);
    AddVBProject(controls);
    AddCodeGeneration(controls);
    AddComponentServices(controls);
    AddForms(controls);
    // The Variables tab has no builder of its own, so its prefix list and two buttons are added
    // here.
    Add(controls, "lstPrefixes", "fraVariables");
    Add(controls, "cmdSetAsDefault", "fraVariables", "Set as &Default");
    Add(controls, "cmdRestorePrefixes", "fraVariables", "&Restore Defaults");
    // OK and Cancel sit on the form, outside every frame.
    Add(controls, "cmdOK", "", "&Ok");
    Add(controls, "cmdCancel", "", "&Cancel");
    return controls;
}
