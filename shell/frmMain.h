#pragma once

#include "ClassEditorDialogs.h"
#include "CodeGeneration.h"
#include "CommandLine.h"
#include "DataSourceConnection.h"
#include "JOVClasses.h"
#include "MOXFileManagement.h"
#include "MOXProject.h"
#include "MainWindowParts.h"
#include "NewProjectDefaults.h"
#include "PaneManagement.h"
#include "ProgramContext.h"
#include "SettingsStore.h"
#include "TreeNodes.h"
#include "UpdateCheck.h"
#include "frmOptions.h"

#include <QMainWindow>
#include <QTime>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class CommandBar;
class PaneSplitter;
class Preview;
class QAction;
class QComboBox;
class QDrag;
class QFrame;
class QLabel;
class QProgressBar;
class QStatusBar;
class TreeColumnFit;
class QTabWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class QUrl;

// Where the window stands at start: maximised, or normal at a place in pixels.
struct WindowPlacement {
    bool Maximised = true;
    int Top = 0;
    int Left = 0;
    int Height = 0;
    int Width = 0;
};

// The main window: owns the open project for the whole run, starts the
// program (Form_Load), shows the project's tree skeleton, data-source lists,
// preview and status bar, and asks the save question before a modified
// project is dropped or the window closes.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    // EndAtOnce stops the program without unloading any window; tests
    // replace it. The program's folder gives the help file's path.
    frmMain(ProgramContext& context, SettingsStore& settings, std::function<void()> EndAtOnce,
            std::string programFolder);
    ~frmMain() override;

    // The start-up sequence, given the program's arguments.
    void Form_Load(const std::vector<std::string>& arguments);

    // The save question before a modified project is dropped: False when the
    // user cancels or a chosen save fails.
    bool QuerySaveChanges();
    // Replaces the open project by a fresh one with the defaults of the
    // settings; False (and the open project kept) when the save question is
    // cancelled or a default is invalid.
    bool NewProject();
    // Opens a project file in place of the open project. The open project
    // stays until the file has been read whole: False leaves it as it was.
    bool OpenProjectFile(const std::string& FullPath, bool Recovering = false);

    // Closes the window by code (no save question) or for a reason of
    // Form_QueryUnload; false when the close was cancelled.
    bool Unload(int UnloadMode = 1);
    // The desktop session is ending: asks the save question; false keeps it.
    bool SessionEnding();

    // An autosave entry this run made or handled: the unload deletes it.
    void NoteTempFile(const std::string& TempFileName);

    // The commands (Commands.cpp): every tool chosen on the command bar
    // arrives here, and other code runs a command by passing its tool.
    void actbar_Click(QAction* Tool);
    CommandBar* actBar;
    MainWindowParts Parts;
    std::unique_ptr<UpdateCheck> Upgrade;
    // The member dialogs and pickers the class editor's tools open, one
    // launcher each; the class editor takes them through ClassEditorTools.
    std::unique_ptr<FieldPropertiesLauncher> FieldProperties;
    std::unique_ptr<PropertyEditorLauncher> PropertyEditor;
    std::unique_ptr<MethodEditorLauncher> MethodEditor;
    std::unique_ptr<EventEditorLauncher> EventEditor;
    std::unique_ptr<BuiltInPickers> BuiltInMemberPickers;
    std::unique_ptr<StoredProcedureDialogs> StoredProcedures;
    ClassEditorDialogs ClassEditorTools() const;
    // Opens an address or a file in the desktop's program; tests replace it.
    std::function<void(const QUrl& address)> ShellOpen;

    // Every 30 seconds: two ticks make a counted minute; a modified project
    // is autosaved when its interval is over, and still counts as modified.
    void tmrAutosave_Timer();
    // 150 ms after the load: the start dialog, unless the project was recovered.
    void tmrStartup_Timer();
    // Shows the start dialog modally, unless it is switched off.
    void ShowStartupDialog();
    // Rebuilds the tree of an opened project and expands it, once the tree
    // is there.
    void ShowOpenedProject();
    // The update check as the command and the start dialog run it: true
    // when an update was started.
    bool RunUpdateCheck();
    // Rebuilds the File menu's recent-file tools; nothing changes while no
    // recent file is stored.
    void LoadRecentList();
    // Shows a display kind of the selected tree node in the preview list and
    // the navigation combo, through the one Preview, made on first use.
    void DisplayPreview(long DisplayItem);
    // The splitter's pane of that name; null when the splitter has none.
    QWidget* SplitterPane(const QString& Name) const;

    // The program's objects of the open project.
    std::shared_ptr<MOXProject> Project;
    std::shared_ptr<JOVClasses> Classes;
    std::unique_ptr<MOXFileManagement> FileManagement;
    std::unique_ptr<CodeGeneration> MOX;
    // The program's one connection to its data source.
    std::unique_ptr<DataSourceConnection> Connection;

    PaneManagement Panes;
    // The pane toggles, the size rules and the saved layout.
    std::unique_ptr<PaneLayout> PaneCommands;
    // The tool of band popView with the name.
    QAction* PopViewTool(const std::string& name) const;
    CommandLineReading StartupCommandLine;
    std::string HelpFilePath;
    bool UpdateStarted = false;
    // The status the program ends with after an unattended run.
    int ExitStatus = 0;
    // The 30-second ticks of tmrAutosave inside the current minute.
    int AutosaveTicks = 0;
    // The time of day the autosave status shows; tests set it.
    std::function<QTime()> Clock = [] { return QTime::currentTime(); };

    // Controls, by their design names.
    PaneSplitter* Splitter;
    QFrame* fraTitle;
    QLabel* adPanel;
    QTreeWidget* treMain;
    QTabWidget* tabDatasource;
    QTreeWidget* lstTables;
    QTreeWidget* lstViews;
    QTreeWidget* lstSPs;
    QTreeWidget* lstPreview;
    QFrame* fraNavigator;
    QComboBox* cmbNavigate;
    QLabel* imgMouse;
    QStatusBar* Status;
    QLabel* StatusPanel; // panel "Status"
    QLabel* IconPanel;   // panel "Icon"
    QProgressBar* Progress;
    QTimer* tmrStartup;
    QTimer* tmrAutosave;
    QTimer* tmrExit;

    // The project tree (frmMainTree.cpp). Nodes keeps treMain's keys.
    TreeNodes* Nodes;
    // The tree's column as wide as its texts; none in a tree nobody sees.
    TreeColumnFit* ColumnFit = nullptr;
    // Rebuilds the tree from the open project, keeping expansion and
    // selection by node index; a call while one runs does nothing.
    void DisplayClasses();
    void ExpandAllNodes();
    // Sets the commands, the preview and the hint picture for the node,
    // then marks what it uses in the data-source lists.
    void treMain_NodeClick(QTreeWidgetItem* Node);
    // Starts the label edit of "Root", the one node whose label is edited.
    void StartLabelEdit();
    void treMain_AfterLabelEdit(const QString& NewString);
    void Classes_NewClassAdded(const std::string& ClassName);
    void Classes_ClassNameChanged(const std::string& OldClassName, const std::string& NewClassName);
    void lstTables_ItemClick(QTreeWidgetItem* Item);
    void lstSPs_ItemClick(QTreeWidgetItem* Item);
    // Column is 0-based.
    void lstTables_ColumnClick(int Column);
    // Button: the buttons held, and for MouseUp also the one released.
    void lstTables_MouseDown(Qt::MouseButton Button, QPoint at);
    // True when a drag ran.
    bool lstTables_MouseMove(Qt::MouseButtons Button);
    void lstTables_MouseUp(Qt::MouseButtons Button);
    // Runs a drag to its end; tests replace it.
    std::function<void(QDrag& drag)> RunDrag;

    // The class commands on the selected node (frmMainClassCommands.cpp).
    void DeleteSelectedClass();
    // Also the command EditClass.
    void treMain_DblClick();
    // ByCollection: the selected node is a collection node.
    void EditSelectedClass(bool ByCollection);
    // True when a popup ran.
    bool treMain_MouseUp(Qt::MouseButton Button);

    // Dragging onto the tree (frmMainDrag.cpp). Positions are in twips of
    // the tree's area; Source is the dragged control's name.
    void treMain_MouseDown(Qt::MouseButton Button, double x, double y);
    void treMain_MouseMove(Qt::MouseButtons Button, double x, double y);
    void treMain_DragOver(const std::string& Source, double x, double y);
    void treMain_DragDrop(const std::string& Source, double x, double y);
    // A drop on the tree: handled once the drag has ended, so the class
    // editor it may open runs outside the drag.
    void DropOnTree(const std::string& Source, double x, double y);
    // The picture of the dragged control: "DragTable" while the pointer may
    // drop, else "DragTableNoDrop".
    std::string DragIcon = "DragTableNoDrop";

    // Handlers of the pane contents.
    void tabDatasource_Click();
    void cmbNavigate_Click();
    void lstPreview_DblClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildPanes();
    void BuildStatusBar();
    void BuildTimers();
    void CreateProjectObjects();
    void ApplyPreviewOptions();
    void ReadWindowPlacement();
    void LoadSplash();
    void ReadCommandLine(const CommandLineReading& reading);
    void ShowInvalidWord(const std::string& word);
    void ShowWindow();
    void ShowWithLayout();

    enum class RecoveryOutcome { GoOn, EndLoad, EndProgram };
    RecoveryOutcome RecoverAutosavedProjects(const std::vector<std::string>& arguments);
    RecoveryOutcome RecoverBeforeCommandLine(const std::string& AutosaveFile);
    bool RecoverProject(const std::string& AutosaveFile);
    bool TakeUnendedAutosave(const std::string& AutosaveFile);
    void RemoveRecentFileTools();
    void BuildPaneCommands();
    void FillDataSourceLists();
    void FillOptionsPart();
    OptionsMainWindow OptionsWindow();
    void RefillOpenDataSource();
    void ShowBugReport();
    void ShowAbout();
    bool lstPreview_MouseUp(Qt::MouseButton Button);

    void BuildCommandBar();
    void BuildMemberEditors();
    void BuildClassEditor();
    void FillDataSourceParts();
    void FillProjectPropertiesPart();
    void CheckViewTools();
    void SetAboutCaption();
    void RunCommand(const std::string& name, QAction* Tool);
    void NewDataSource();
    void CheckForUpgrades();
    void ShowStartup();
    void CollapseTree();
    void NewClassCommand();
    void NewCommand();
    void EditDataSourceCommand();
    void OpenCommand();
    void RecentProjectCommand(QAction* Tool);
    void ProjectPropertiesCommand();
    void SaveCommand(bool SaveAs);
    void ExitCommand();

    bool Form_QueryUnload(int UnloadMode);
    void Form_Unload();
    void WriteWindowValues();
    void DeleteRunTempFiles();
    void DeleteTempFileEntry(const MOXProject& project);

    void AttachProject(std::shared_ptr<MOXProject> project, std::shared_ptr<JOVClasses> classes);
    bool ReadProjectDefaults(NewProjectDefaults& defaults);
    void ShowFreshProject();
    void BuildTreeSkeleton();
    QTreeWidgetItem* RootNode() const;
    QTreeWidgetItem* AddSkeleton(SkeletonUse use);
    void BuildProjectTree(TreeNodes::Hidden& hidden);
    void ConnectTree();
    void AttachClasses(std::shared_ptr<JOVClasses> classes);
    void OrderClassesParentFirst();
    void AddClassNodes(const ClassTreePlan& plan, TreeNodes::Hidden& hidden);
    void MarkDataSourceLists(QTreeWidgetItem* Node);
    void ConnectClassCommands();
    bool ProjectPropertiesCancelled();
    void SelectAgain(const NodeKey& key);
    void SetClassToolsEnabled(bool enabled);

    void ConnectTreeDrag();
    void StartDrag(QWidget* Source);
    QTreeWidgetItem* HitTest(double x, double y) const;
    void TableDrop(const std::string& Source, QTreeWidgetItem* N);
    void ReportNameLost(const std::string& listedName) const;
    bool NodeDrop(QTreeWidgetItem* N);

    void Project_ProjectNameChanged(const std::string& NewProjectName);
    void Project_ProjectConnectionChanged(const std::string& NewConnectionString);
    void LoadingWindowOffTop();
    void ShowDataSourceTables();
    void ClearDataSourceTables();
    void FileManagement_SavingProject(std::int32_t PercentComplete);
    void FileManagement_SetMinMaxProgress(std::int32_t Min, std::int32_t Max, std::int32_t Current);
    void FileManagement_ProjectSavedSuccessfully();

    void tmrExit_Timer();

    ProgramContext* context_;
    SettingsStore* settings_;
    std::function<void()> endAtOnce_;
    std::string programFolder_;
    WindowPlacement placement_;
    bool shown_ = false;
    bool commandLineProjectOpened_ = false;
    int unloadMode_ = 0;
    std::set<std::string> runTempFiles_;
    std::unique_ptr<::Preview> preview_;
    // The invalid table names of the open data source that a box has told of.
    std::set<std::string> invalidNamesTold_;
    // The rebuild runs.
    bool displayingClasses_ = false;
    struct TreeDrop {
        std::string Source;
        double x;
        double y;
    };
    bool dragging_ = false;
    std::optional<TreeDrop> pendingDrop_;
    // Where the left button was last pressed on the tree, in twips.
    double pressX_ = 0;
    double pressY_ = 0;
    bool tablePressOffRow_ = false;
    // The table list's sort order; the first column click sorts ascending.
    Qt::SortOrder tablesSortOrder_ = Qt::DescendingOrder;
};
