/*
 * Builds the main window's command bar and routes its commands. BuildCommandBar lays out the
 * bands, forwards each Click to actbar_Click unless a modal dialog holds commands, and sets up the
 * address opener and the update check. actbar_Click hands the tool's name to RunCommand, which
 * finds it in a fixed table and calls a frmMain method or a part in Parts through Call; an empty
 * part only shows "Not available yet." in the status panel, and any exception ends as a warning
 * box. The command methods chain the project, data-source and recent-file steps.
 */
#include "Commands.h"

#include "ClassEditorLauncher.h"
#include "CommandBar.h"
#include "CommandLayout.h"
#include "Globals.h"
#include "HeldCommands.h"
#include "ObjectListView.h"
#include "ProgramVersion.h"
#include "QtText.h"
#include "RegistryAccess.h"
#include "SettingsLayout.h"
#include "UnavailableUpdateCheck.h"
#include "frmMain.h"

#include <QAction>
#include <QDesktopServices>
#include <QLabel>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <array>
#include <utility>

namespace {

// Passed to the frmWarning part, with number 2, after a new data source leaves a connection
// string.
constexpr char DragTablesText[] =
    "You can drag tables from the Datasource Tables pane and drop them onto your Project Tree. The cursor "
    "will "
    "change and the tree node will become highlighted when you drag over a valid drop location.";

// The question EditDataSourceCommand asks before the logon part may open.
constexpr char EditDataSourceText[] =
    "Warning! Changing DataSources may render this project unusable. Only change your data source if:  \r\n"
    "  1) The new DataSource has the same structure as the existing DataSource\r\n"
    "OR 2) The existing DataSource is moving locations (i.e. to a different directory or server)\r\n\r\n"
    "Are you sure you want to edit the DataSource?";

// The tags of a node that names a class itself; collection nodes are handled apart in
// NewClassParent.
bool IsClassTag(const QString& tag) {
    return tag == "Table" || tag == "Domain" || tag == "Class";
}

// Calls a part of the main window that later work brings; false (and the
// status text) while it is empty.
template <class Part, class... Args> bool Call(frmMain& window, const Part& part, Args&&... args) {
    // The part is tested through its conversion to bool, so an unset part runs nothing and reports
    // itself instead.
    if (!part) {
        NotAvailableYet(window);
        return false;
    }
    // Arguments are passed on as given; e.g. the View tools pass the QAction that was clicked.
    part(std::forward<Args>(args)...);
    return true;
}

} // namespace

void NotAvailableYet(frmMain& window) {
    window.StatusPanel->setText("Not available yet.");
}

// The node itself when its tag names a class, else the first child of a collection node that has
// children; "n/a" without a node or when no class name results. E.g. a node tagged with
// "Collection" whose first child is class Order gives "Order".
std::string NewClassParent(const QTreeWidgetItem* Node) {
    if (Node == nullptr) {
        return "n/a";
    }
    // "Root" carries the project's description as its Tag: only a class node names a class.
    const QString tag = Node->data(0, TreeRoles::Tag).toString();
    const QTreeWidgetItem* classNode = nullptr;
    if (IsClassTag(tag)) {
        classNode = Node;
    } else if (tag.contains("Collection") && Node->childCount() > 0) {
        classNode = Node->child(0);
    }
    const std::string name = TreeNodes::ClassName(classNode);
    return name.empty() ? "n/a" : name;
}

// --- The command bar ------------------------------------------------------------

void frmMain::BuildCommandBar() {
    actBar = new CommandBar(this);
    // Without a display nobody sees the toolbar: its pictures are not decoded.
    BuildCommandLayout(*actBar, !context_->Headless);
    setMenuBar(actBar->MenuBar());
    addToolBar(actBar->ToolBar());
    // While a modal dialog is open, what the user presses in this window
    // (menus, tool bar, popups, the tree) runs nothing; the dialog's own
    // calls of actbar_Click still run.
    connect(actBar, &CommandBar::Click, this, [this](QAction* Tool) {
        if (!CommandsHeld(this)) {
            actbar_Click(Tool);
        }
    });
    // Commands open addresses through this member, so the opener is set in one place.
    ShellOpen = [](const QUrl& address) { QDesktopServices::openUrl(address); };
    // The update check reports through an information box with an OK button, built from its title
    // and text.
    Upgrade = std::make_unique<UnavailableUpdateCheck>([this](const QString& title, const QString& text) {
        context_->MessageBox({.Text = FromQString(text).Text,
                              .Title = FromQString(title).Text,
                              .Buttons = MsgButtons::OK,
                              .Icon = MsgIcon::Information});
    });
}

// Marks the three pane tools of the View popup as checked.
void frmMain::CheckViewTools() {
    for (const char* tool : {"ViewPreviewPane", "ViewNavigator", "ViewDataSourceTables"}) {
        actBar->SetChecked("popView", tool, true);
    }
}

// Puts the product title into the Help popup's About item.
void frmMain::SetAboutCaption() {
    actBar->SetCaption("popHelp", "About", "&About " + ToQString(context_->ProductTitle) + "...");
}

// --- The dispatcher -------------------------------------------------------------

// Qt keeps the mouse and the keys from a window under a modal dialog, but an
// accessibility client (a screen reader, a test driver) presses menu items
// and tool buttons directly.
void frmMain::actbar_Click(QAction* Tool) {
    // Any exception from a command is caught here and shown as a warning box titled with the
    // product and marked "Menu", so it does not leave the click handler.
    try {
        RunCommand(CommandBar::Name(Tool), Tool);
    } catch (...) {
        Globals::ShowError(*context_, context_->ProductTitle, "Menu", Severity::Warning);
    }
}

// Exact names in this order; a name beginning "MRU" is a recent project.
void frmMain::RunCommand(const std::string& name, QAction* Tool) {
    using Command = void (*)(frmMain&, QAction*);
    // Searched in order by exact name; a name neither listed nor starting with "MRU" does nothing.
    // Entries that call a part go through Call, the others call members directly.
    static const std::array<std::pair<const char*, Command>, 27> commands{{
        {"ReportABug", [](frmMain& w, QAction*) { Call(w, w.Parts.frmBug); }},
        {"RefreshTables",
         [](frmMain& w, QAction*) {
             // Refills the table, view and procedure lists for the tab now chosen in
             // tabDatasource.
             DisplayDataSourceTables(*w.context_, *w.Connection, RegistryAccess(*w.settings_), w.lstTables,
                                     w.lstViews, w.lstSPs, "Table", w.tabDatasource->currentIndex(),
                                     &w.invalidNamesTold_);
         }},
        {"CheckForUpgrades", [](frmMain& w, QAction*) { w.CheckForUpgrades(); }},
        {"Zoom", [](frmMain& w, QAction*) { Call(w, w.Parts.frmZoom); }},
        {"HomePage", [](frmMain& w, QAction*) { w.ShellOpen(QUrl(HomePageAddress)); }},
        {"Startup", [](frmMain& w, QAction*) { w.ShowStartup(); }},
        {"ExpandTree", [](frmMain& w, QAction*) { Call(w, w.Parts.ExpandAllNodes); }},
        {"Colapse", [](frmMain& w, QAction*) { w.CollapseTree(); }},
        {"HelpContents",
         [](frmMain& w, QAction*) {
             // HelpFilePath is read in the local 8-bit encoding and opened as a local file
             // address.
             w.ShellOpen(QUrl::fromLocalFile(QString::fromLocal8Bit(w.HelpFilePath)));
         }},
        {"Generate", [](frmMain& w, QAction*) { Call(w, w.Parts.frmGenCode); }},
        {"About", [](frmMain& w, QAction*) { Call(w, w.Parts.frmAbout); }},
        {"Exit", [](frmMain& w, QAction*) { w.ExitCommand(); }},
        {"EditClass", [](frmMain& w, QAction*) { Call(w, w.Parts.treMain_DblClick); }},
        {"DeleteClass", [](frmMain& w, QAction*) { Call(w, w.Parts.DeleteSelectedClass); }},
        {"NewClass", [](frmMain& w, QAction*) { w.NewClassCommand(); }},
        {"New", [](frmMain& w, QAction*) { w.NewCommand(); }},
        {"EditDataSource", [](frmMain& w, QAction*) { w.EditDataSourceCommand(); }},
        {"Open", [](frmMain& w, QAction*) { w.OpenCommand(); }},
        {"OpenDatasource", [](frmMain& w, QAction*) { w.NewDataSource(); }},
        {"Options", [](frmMain& w, QAction*) { Call(w, w.Parts.frmOptions); }},
        {"ProjectProperties", [](frmMain& w, QAction*) { w.ProjectPropertiesCommand(); }},
        {"ProjectRename", [](frmMain& w, QAction*) { Call(w, w.Parts.StartLabelEdit); }},
        {"Save", [](frmMain& w, QAction*) { w.SaveCommand(false); }},
        {"SaveAs", [](frmMain& w, QAction*) { w.SaveCommand(true); }},
        {"ViewDataSourceTables", [](frmMain& w, QAction* t) { Call(w, w.Parts.ViewDataSourceTables, t); }},
        {"ViewNavigator", [](frmMain& w, QAction* t) { Call(w, w.Parts.ViewNavigator, t); }},
        {"ViewPreviewPane", [](frmMain& w, QAction* t) { Call(w, w.Parts.ViewPreviewPane, t); }},
    }};
    for (const auto& [command, run] : commands) {
        if (name == command) {
            run(*this, Tool);
            return;
        }
    }
    // rfind from position 0 tests only for the "MRU" prefix; the project's path is taken from the
    // tool's Tag.
    if (name.rfind("MRU", 0) == 0) {
        RecentProjectCommand(Tool);
    }
}

// --- The commands -----------------------------------------------------------------

// An update reported as started closes the window through the save question,
// so no unsaved change is lost.
void frmMain::CheckForUpgrades() {
    if (RunUpdateCheck()) {
        UpdateStarted = true;
        Unload(0);
    }
}

// Gives the check the product title, the running version, the version value name and the notes
// address before asking it; the answer is whether Check reports an update started.
bool frmMain::RunUpdateCheck() {
    namespace d = UpdateCheckDispatch;
    Upgrade->SetProperty(d::ProductName, Win1252ToUtf8(context_->ProductTitle));
    Upgrade->SetProperty(d::RunningVersion, ProgramVersion());
    Upgrade->SetProperty(d::VersionValueName, std::string("HalvekEVersion"));
    Upgrade->SetProperty(d::UpgradeNotesUrl, std::string(HomePageAddress) + "Upgrades/HalvekE.rtf");
    return Upgrade->Check();
}

// Written first, so that the dialog does not close itself at once.
void frmMain::ShowStartup() {
    SettingsLayout::Write(*settings_, SettingsLayout::Options::DontShowStartupDialog, "0");
    Call(*this, Parts.frmStartup);
}

// Hides the tree while it walks every node, then shows it again.
void frmMain::CollapseTree() {
    treMain->hide();
    for (QTreeWidgetItemIterator node(treMain); *node != nullptr; ++node) {
        // Only child nodes are collapsed; top-level nodes stay open and are scrolled into view,
        // and afterwards the current node's click handler runs again.
        if ((*node)->parent() != nullptr) {
            (*node)->setExpanded(false);
        } else {
            treMain->scrollToItem(*node);
        }
    }
    treMain->show();
    treMain_NodeClick(treMain->currentItem());
}

void frmMain::NewClassCommand() {
    ClassEditorRequest request;
    // The editor opens with FormMode 0 and the parent found from the current node; the class tree
    // is then redrawn through DisplayClasses.
    request.FormMode = 0;
    request.ParentClassName = NewClassParent(treMain->currentItem());
    Parts.frmAddEditClass->ShowClassEditor(request);
    Call(*this, Parts.DisplayClasses);
}

// Cancel in the project properties ends the command; OK goes on to the
// data source.
void frmMain::NewCommand() {
    // The properties part answers true for Cancel, so only a false answer, after a successful
    // NewProject, reaches NewDataSource.
    if (NewProject() && !Parts.frmProjectProperties(false)) {
        NewDataSource();
    }
}

void frmMain::NewDataSource() {
    // With a data source already set, the save question comes first, and cancelling it ends the
    // command.
    if (!Project->ConnectionString().empty() && !QuerySaveChanges()) {
        return;
    }
    // The drag hint follows only when the logon part exists and the project holds a connection
    // string afterwards.
    if (Call(*this, Parts.frmODBCLogon, *Project, 0) && !Project->ConnectionString().empty()) {
        Call(*this, Parts.frmWarning, std::string(DragTablesText), 2);
    }
}

void frmMain::EditDataSourceCommand() {
    const MsgResult answer = context_->MessageBox({.Text = EditDataSourceText,
                                                   .Title = "Edit DataSource Message",
                                                   .Buttons = MsgButtons::OKCancel,
                                                   .Icon = MsgIcon::Information,
                                                   .DefaultButton = 2});
    // Only OK opens the logon part, here with mode 1 on the same project.
    if (answer == MsgResult::OK) {
        Call(*this, Parts.frmODBCLogon, *Project, 1);
    }
}

// The open routine keeps the open project when the dialog is cancelled or
// the file fails to open.
void frmMain::OpenCommand() {
    // On success the tree is redrawn and expanded, and the project's full path joins the recent
    // files.
    if (!OpenProjectFile({})) {
        return;
    }
    Call(*this, Parts.DisplayClasses);
    Call(*this, Parts.ExpandAllNodes);
    Globals::AddToRecentFiles(*context_, *settings_, Project->FullPath);
}

void frmMain::RecentProjectCommand(QAction* Tool) {
    // The recent entry's path is kept in the tool's Tag; here the path joins the recent files
    // before the tree is expanded.
    const std::string path = CommandBar::Tag(Tool);
    if (!OpenProjectFile(path)) {
        return;
    }
    Call(*this, Parts.DisplayClasses);
    Globals::AddToRecentFiles(*context_, *settings_, path);
    Call(*this, Parts.ExpandAllNodes);
}

void frmMain::ProjectPropertiesCommand() {
    Call(*this, Parts.frmProjectProperties, false);
}

void frmMain::SaveCommand(bool SaveAs) {
    // A project without a file name proposes its project name, converted from Windows-1252 to
    // UTF-8; a saved one proposes its file name.
    FileManagement->ProposedFileName =
        Project->FileName.empty() ? Win1252ToUtf8(Project->ProjectName()) : Project->FileName;
    if (FileManagement->SaveProject(*Project, *Classes, false, SaveAs)) {
        StatusPanel->setText("Ready...");
        Globals::AddToRecentFiles(*context_, *settings_, Project->FullPath);
    } else if (SaveAs) {
        Project->FullPath.clear();
    }
}

void frmMain::ExitCommand() {
    // Unload and endAtOnce_ run only when the save question lets the window close.
    if (QuerySaveChanges()) {
        Unload();
        endAtOnce_();
    }
}
