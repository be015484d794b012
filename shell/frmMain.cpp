#include "frmMain.h"

#include "Commands.h"
#include "DesignFont.h"
#include "DesignIcons.h"
#include "DesignNames.h"
#include "FitListInTab.h"
#include "Globals.h"
#include "HomeFolders.h"
#include "ODBCLogonDialog.h"
#include "ObjectListView.h"
#include "OleColor.h"
#include "PaneSplitter.h"
#include "Preview.h"
#include "QtText.h"
#include "RegistryAccess.h"
#include "SettingsLayout.h"
#include "TreeColumnFit.h"
#include "Twips.h"
#include "UnattendedRun.h"
#include "VbError.h"
#include "WarningDialog.h"
#include "frmGenCodeDialog.h"
#include "frmSplash.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cstdlib>
#include <filesystem>
#include <utility>

namespace {

constexpr char SupportAddress[] = "support@example.com";

// The design layout's base widths and the navigator strip's height, in twips.
// The project tree keeps room for its node texts in a small window; the
// tables list shows "<no datasource defined>" whole in the fallback face for
// "Tahoma", which is wider than the design's.
constexpr double MainBaseWidth = 1500;
constexpr double DatasourceBaseWidth = 3000;
constexpr double PreviewBaseWidth = 400;
constexpr double NavigatorHeight = 390;

// The hint picture at the top right: a mouse whose right button is pressed,
// for the popups of the tree, the lists and the preview.
QPixmap MouseHint() {
    QPixmap picture(11, 15);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0x40, 0x40, 0x40));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(0.5, 0.5, 10, 14), 4, 4);
    painter.setBrush(QColor(0x1F, 0x4E, 0x9A));
    painter.drawRect(QRectF(5.5, 1, 4.5, 5));
    painter.drawLine(QPointF(1, 6), QPointF(10, 6));
    return picture;
}

QTreeWidget* NewObjectList(const char* name) {
    auto* list = new QTreeWidget;
    list->setObjectName(name);
    ConfigureObjectList(list);
    return list;
}

// A tab page that holds its list where the list is fitted into the tab.
QWidget* TabPage(QTreeWidget* list) {
    auto* page = new QWidget;
    list->setParent(page);
    return page;
}

std::string SaveQuestionText(const std::string& ProjectName) {
    const bool isNew = ProjectName.empty();
    return std::string("This ") + (isNew ? "new " : "") +
           "project has been modified and changes have not been saved.\r\nDo you want to save " +
           (isNew ? std::string("this new project") : "changes to '" + ProjectName + "'") + " first?";
}

// The entry name of an autosave file in the TempFiles section.
std::string TempFileEntry(const std::string& TempFileName) {
    return std::filesystem::path(TempFileName).filename().string();
}

int ToTwips(int pixels) {
    return static_cast<int>(PixelsToTwips(pixels));
}

} // namespace

frmMain::frmMain(ProgramContext& context, SettingsStore& settings, std::function<void()> EndAtOnce,
                 std::string programFolder)
    : context_(&context), settings_(&settings), endAtOnce_(std::move(EndAtOnce)),
      programFolder_(std::move(programFolder)) {
    Connection = std::make_unique<DataSourceConnection>(context);
    setObjectName("frmMain");
    setWindowTitle(ToQString(context.ProductTitle));
    setFont(DesignFont("Tahoma", 8.25));
    BuildPanes();
    BuildPaneCommands();
    BuildStatusBar();
    BuildTimers();
    BuildCommandBar();
    FillDataSourceParts();
    FillProjectPropertiesPart();
    ConnectTree();
    BuildMemberEditors();
    ConnectClassCommands();
    ConnectTreeDrag();
    FillOptionsPart();
    BuildClassEditor();
    Parts.frmStartup = [this] { ShowStartupDialog(); };
    Parts.frmGenCode = [this] { frmGenCodeDialog(*context_, *settings_, *MOX, this).exec(); };
    PublishDesignNames(this);
}

// The connection dialog and the help messages, each loaded afresh for a call.
void frmMain::FillDataSourceParts() {
    Parts.frmODBCLogon = [this](MOXProject& project, int FormMode) {
        frmODBCLogon logon(*context_, *Connection, ODBCLogonDialogLoader(this));
        logon.Project = &project;
        logon.FormMode = FormMode;
        logon.CalledByMTS = false;
        logon.Show();
    };
    Parts.frmWarning = [this](const std::string& WarningText, int WarningNumber) {
        frmWarning(*settings_, WarningDialogLoader(this)).DisplayWarning(WarningText, WarningNumber);
    };
}

frmMain::~frmMain() {
    context_->Project.reset();
    context_->Classes.reset();
}

void frmMain::BuildPanes() {
    fraTitle = new QFrame;
    fraTitle->setObjectName("fraTitle");
    fraTitle->setFrameStyle(QFrame::NoFrame);
    adPanel = new QLabel(fraTitle);
    adPanel->setObjectName("adPanel");
    auto* titleLayout = new QHBoxLayout(fraTitle);
    titleLayout->setContentsMargins(2, 2, 2, 2);
    titleLayout->addWidget(adPanel);

    treMain = new QTreeWidget;
    treMain->setObjectName("treMain");
    treMain->setColumnCount(1);
    treMain->setHeaderHidden(true);
    // Without a display nobody sees the tree, and decoding its pictures was
    // the largest part of our own work in an unattended run's start.
    Nodes = new TreeNodes(treMain, !context_->Headless);
    if (!context_->Headless) {
        ColumnFit = new TreeColumnFit(treMain);
    }

    lstTables = NewObjectList("lstTables");
    lstViews = NewObjectList("lstViews");
    lstSPs = NewObjectList("lstSPs");
    tabDatasource = new QTabWidget;
    tabDatasource->setObjectName("tabDatasource");
    tabDatasource->addTab(TabPage(lstTables), "Tables");
    tabDatasource->addTab(TabPage(lstViews), "Views");
    tabDatasource->addTab(TabPage(lstSPs), "Procedures");

    lstPreview = new QTreeWidget;
    lstPreview->setObjectName("lstPreview");
    lstPreview->setColumnCount(1);
    lstPreview->setHeaderLabels({"Code"});
    lstPreview->setRootIsDecorated(false);
    lstPreview->setUniformRowHeights(true);
    lstPreview->setFont(DesignFont("Tahoma", 8.25));
    QPalette previewPalette = lstPreview->palette();
    previewPalette.setColor(QPalette::Base, FromOleColor(PreviewDesignBackColor));
    lstPreview->setPalette(previewPalette);

    fraNavigator = new QFrame;
    fraNavigator->setObjectName("fraNavigator");
    fraNavigator->setFrameStyle(QFrame::NoFrame);
    cmbNavigate = new QComboBox(fraNavigator);
    cmbNavigate->setObjectName("cmbNavigate");

    Splitter = new PaneSplitter;
    Splitter->setObjectName("Splitter");
    Splitter->SetTitle(fraTitle);
    Splitter->AppendPane("Main", treMain, MainBaseWidth);
    Splitter->AppendPane("Datasource", tabDatasource, DatasourceBaseWidth);
    Splitter->AppendPane("Preview", lstPreview, PreviewBaseWidth);
    Splitter->AddPane("Navigator", "Preview", PaneSplitter::Above);
    Splitter->SetControl("Navigator", fraNavigator);
    Splitter->SetPaneHeight("Navigator", NavigatorHeight);
    Splitter->SetHeightLock("Navigator", true);
    // The other panes give up width before the tree does.
    Splitter->KeepWidth("Main", [this] { return ColumnFit != nullptr ? ColumnFit->WidthNeeded() : 0; });
    if (ColumnFit != nullptr) {
        ColumnFit->OnWidthChanged = [this] { Splitter->Fit(); };
    }
    setCentralWidget(Splitter);

    imgMouse = new QLabel(fraTitle);
    imgMouse->setObjectName("imgMouse");
    imgMouse->setPixmap(MouseHint());
    imgMouse->adjustSize();
    imgMouse->move(imgMouse->x(), std::max(0, (fraTitle->sizeHint().height() - imgMouse->height()) / 2));
}

void frmMain::BuildStatusBar() {
    Status = new QStatusBar;
    Status->setObjectName("Status");
    StatusPanel = new QLabel;
    StatusPanel->setObjectName("Status_Status");
    IconPanel = new QLabel;
    IconPanel->setObjectName("Status_Icon");
    IconPanel->setFixedWidth(22);
    Status->addWidget(StatusPanel, 1);
    Status->addPermanentWidget(IconPanel);
    Progress = new QProgressBar(Status);
    Progress->setObjectName("Progress");
    Progress->setTextVisible(false);
    Progress->hide();
    setStatusBar(Status);
}

void frmMain::BuildTimers() {
    tmrStartup = new QTimer(this);
    tmrStartup->setObjectName("tmrStartup");
    tmrStartup->setInterval(150);
    tmrStartup->setSingleShot(true);
    connect(tmrStartup, &QTimer::timeout, this, &frmMain::tmrStartup_Timer);
    tmrAutosave = new QTimer(this);
    tmrAutosave->setObjectName("tmrAutosave");
    tmrAutosave->setInterval(30000);
    connect(tmrAutosave, &QTimer::timeout, this, &frmMain::tmrAutosave_Timer);
    tmrExit = new QTimer(this);
    tmrExit->setObjectName("tmrExit");
    tmrExit->setInterval(1000);
    connect(tmrExit, &QTimer::timeout, this, &frmMain::tmrExit_Timer);
}

// --- Start-up ---------------------------------------------------------------

void frmMain::Form_Load(const std::vector<std::string>& arguments) {
    StartupCommandLine = ReadProgramCommandLine(arguments);
    Panes = {.pmDatasourceVisible = true, .pmPreviewVisible = true, .pmNavigatorVisible = true};
    CheckViewTools();
    ApplyPreviewOptions();
    tabDatasource->setTabVisible(1, false);
    ReadWindowPlacement();
    CreateProjectObjects();
    LoadSplash();
    SetAboutCaption();
    LoadRecentList();
    adPanel->setText("  Project: " + ToQString(Project->ProjectName()));
    lstPreview->setSelectionMode(QAbstractItemView::ExtendedSelection);
    NewProject();
    tabDatasource->setTabVisible(2, true);
    if (const RecoveryOutcome recovery = RecoverAutosavedProjects(arguments);
        recovery != RecoveryOutcome::GoOn) {
        if (recovery == RecoveryOutcome::EndProgram) {
            endAtOnce_();
            return;
        }
        // The window shows with its design pane layout and no start dialog.
        ShowWindow();
        PaneCommands->ShowDesignLayout();
        tmrAutosave->start();
        return;
    }
    if (!arguments.empty()) {
        ReadCommandLine(StartupCommandLine);
    }
    if (!context_->Unattended) {
        ShowWithLayout();
    }
    tmrAutosave->start();
    if (context_->Unattended) {
        ExitStatus = RunUnattendedGeneration(*context_, *settings_, *MOX, StartupCommandLine.OutputFolder,
                                             commandLineProjectOpened_, HomeFolders());
        tmrExit->start();
        hide();
    }
    PaneCommands->FitActiveList();
}

void frmMain::CreateProjectObjects() {
    FileManagement = std::make_unique<MOXFileManagement>(*context_, *settings_);
    FileManagement->SavingProject.AddListener([this](std::int32_t p) { FileManagement_SavingProject(p); });
    FileManagement->SetMinMaxProgress.AddListener(
        [this](std::int32_t min, std::int32_t max, std::int32_t current) {
            FileManagement_SetMinMaxProgress(min, max, current);
        });
    FileManagement->ProjectSavedSuccessfully.AddListener(
        [this] { FileManagement_ProjectSavedSuccessfully(); });
    AttachProject(std::make_shared<MOXProject>(), std::make_shared<JOVClasses>(*context_));
    MOX = std::make_unique<CodeGeneration>(*context_);
}

void frmMain::ApplyPreviewOptions() {
    namespace O = SettingsLayout::Options;
    if (const auto colour =
            SettingsLayout::ParseNumber(SettingsLayout::Read(*settings_, O::PreviewBackgroundColor));
        colour && *colour == static_cast<std::int64_t>(*colour)) {
        QPalette palette = lstPreview->palette();
        palette.setColor(QPalette::Base,
                         FromOleColor(static_cast<std::uint32_t>(static_cast<std::int64_t>(*colour))));
        lstPreview->setPalette(palette);
    }
    QFont font = lstPreview->font();
    if (const std::string name = SettingsLayout::Read(*settings_, O::PreviewPaneFontName); !name.empty()) {
        font = DesignFont(ToQString(name), font.pointSizeF(), font.bold());
    }
    try {
        if (!SettingsLayout::Read(*settings_, O::PreviewPaneFontBold).empty()) {
            font.setBold(SettingsLayout::ReadBoolean(*settings_, O::PreviewPaneFontBold));
        }
        if (!SettingsLayout::Read(*settings_, O::PreviewPaneFontItalic).empty()) {
            font.setItalic(SettingsLayout::ReadBoolean(*settings_, O::PreviewPaneFontItalic));
        }
    } catch (const VbError&) {
        // A font flag that is no Boolean keeps the current one.
    }
    if (const double size = SettingsLayout::ReadNumber(*settings_, O::PreviewPaneFontSize, 0); size > 0) {
        font.setPointSizeF(size);
    }
    lstPreview->setFont(font);
}

void frmMain::ReadWindowPlacement() {
    namespace W = SettingsLayout::Window;
    const QRect screen = QApplication::primaryScreen() != nullptr
                             ? QApplication::primaryScreen()->availableGeometry()
                             : QRect(0, 0, 1024, 768);
    const double state = SettingsLayout::ReadNumber(*settings_, W::WindowState, 2);
    placement_.Maximised = std::lround(state) != 0;
    if (placement_.Maximised) {
        return;
    }
    placement_.Top = TwipsToPixels(SettingsLayout::ReadNumber(*settings_, W::Top, 0));
    placement_.Left = TwipsToPixels(SettingsLayout::ReadNumber(*settings_, W::Left, 0));
    placement_.Height = TwipsToPixels(
        SettingsLayout::ReadNumber(*settings_, W::Height, PixelsToTwips(screen.height()) * 0.8));
    placement_.Width =
        TwipsToPixels(SettingsLayout::ReadNumber(*settings_, W::Width, PixelsToTwips(screen.width()) * 0.8));
    move(placement_.Left, placement_.Top);
    resize(placement_.Width, placement_.Height);
}

void frmMain::LoadSplash() {
    auto* splash = new frmSplash(*context_, programFolder_);
    // "/C" in exact case loads it hidden; its own load looks for "/C" in any case.
    bool compileAnyCase = false;
    for (const CommandWord& word : StartupCommandLine.Words) {
        compileAnyCase = compileAnyCase || (word.Kind == CommandWordKind::Switch &&
                                            QString::fromStdString(word.Text).trimmed().toUpper() == "/C");
    }
    if (!StartupCommandLine.Compile) {
        splash->show();
    }
    splash->Form_Load(compileAnyCase, StartupCommandLine.NoSplash);
    HelpFilePath = splash->HelpFilePath;
}

void frmMain::ReadCommandLine(const CommandLineReading& reading) {
    context_->Debug = reading.DebugMode;
    context_->DeleteFirst = reading.DeleteFirst;
    for (const CommandWord& word : reading.Words) {
        if (word.Kind == CommandWordKind::Invalid) {
            ShowInvalidWord(word.Text);
            context_->Unattended = false;
        } else if (word.Kind == CommandWordKind::Project || word.Kind == CommandWordKind::NotAFile) {
            // A pipe or a device fails the open as a file that is no data
            // file does, and an unattended run then ends without generating.
            context_->Unattended = context_->Unattended || reading.Compile;
            commandLineProjectOpened_ = OpenProjectFile(word.Path);
            ShowOpenedProject();
        } else if (word.Kind == CommandWordKind::UnendedSave) {
            // The open says where each version of the unended save is and
            // which it opened, but no unattended run goes on from it.
            if (OpenProjectFile(word.Path)) {
                ShowOpenedProject();
            }
        }
    }
}

void frmMain::ShowInvalidWord(const std::string& word) {
    if (context_->Forms.frmSplash) {
        Globals::SetWindowTopMost(*context_, false, context_->SplashWindow);
    }
    context_->MessageBox({.Text = InvalidWordText(word),
                          .Title = "Invalid Command Line Parameter",
                          .Buttons = MsgButtons::OK,
                          .Icon = MsgIcon::Exclamation,
                          .ShowWhenUnattended = true,
                          .TextInFileSystemBytes = true});
}

void frmMain::ShowWindow() {
    if (placement_.Maximised) {
        // Without a window manager nobody maximises: take the screen's room at least.
        if (const QScreen* screen = QApplication::primaryScreen()) {
            setGeometry(screen->availableGeometry());
        }
        showMaximized();
    } else {
        show();
    }
    shown_ = true;
    // The splash stays above the window; without a window manager nobody keeps its layer.
    if (context_->Forms.frmSplash) {
        static_cast<QWidget*>(context_->SplashWindow)->raise();
    }
}

void frmMain::ShowWithLayout() {
    ShowWindow();
    PaneCommands->FitActiveList();
    PaneCommands->RestorePaneLayout();
    PaneCommands->ColumnRule();
    tmrStartup->start();
}

// --- Closing ------------------------------------------------------------------

bool frmMain::Unload(int UnloadMode) {
    unloadMode_ = UnloadMode;
    return close();
}

bool frmMain::SessionEnding() {
    return Unload(2);
}

void frmMain::closeEvent(QCloseEvent* event) {
    const int mode = std::exchange(unloadMode_, 0);
    if (Form_QueryUnload(mode)) {
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
}

// True keeps the window: the save question is asked for the close box, the
// end of the session and closes by a parent or owner, not for closes by code.
bool frmMain::Form_QueryUnload(int UnloadMode) {
    const bool asks = UnloadMode == 0 || UnloadMode == 2 || UnloadMode == 4 || UnloadMode == 5;
    return asks && !QuerySaveChanges();
}

void frmMain::Form_Unload() {
    // A window never shown would replace the user's layout, and another
    // running instance may own the autosave entries.
    if (context_->Unattended) {
        return;
    }
    WriteWindowValues();
    DeleteRunTempFiles();
}

void frmMain::WriteWindowValues() {
    namespace W = SettingsLayout::Window;
    using SettingsLayout::NumberText;
    using SettingsLayout::Write;
    const QRect frame = shown_ ? QRect(pos(), size())
                               : QRect(placement_.Left, placement_.Top, placement_.Width, placement_.Height);
    Write(*settings_, W::Top, NumberText(ToTwips(frame.top())));
    Write(*settings_, W::Left, NumberText(ToTwips(frame.left())));
    Write(*settings_, W::Height, NumberText(ToTwips(frame.height())));
    Write(*settings_, W::Width, NumberText(ToTwips(frame.width())));
    const bool maximised = shown_ ? isMaximized() : placement_.Maximised;
    Write(*settings_, W::WindowState, shown_ && isMinimized() ? "1" : maximised ? "2" : "0");
    // A window never shown (an unattended run) has no layout of its own: the saved one stays.
    if (shown_) {
        PaneCommands->WriteLayout();
    }
}

void frmMain::NoteTempFile(const std::string& TempFileName) {
    if (!TempFileName.empty()) {
        runTempFiles_.insert(TempFileEntry(TempFileName));
    }
}

// Entries of other runs stay: they may belong to a program still running or
// to one whose projects are still to be recovered.
void frmMain::DeleteRunTempFiles() {
    if (Project) {
        NoteTempFile(Project->TempFileName);
    }
    for (const std::string& entry : runTempFiles_) {
        settings_->DeleteValue(SettingsSections::TempFiles, entry);
    }
}

void frmMain::DeleteTempFileEntry(const MOXProject& project) {
    if (!project.TempFileName.empty()) {
        settings_->DeleteValue(SettingsSections::TempFiles, TempFileEntry(project.TempFileName));
    }
}

void frmMain::tmrExit_Timer() {
    Unload();
    endAtOnce_();
}

// --- The open project -----------------------------------------------------------

bool frmMain::QuerySaveChanges() {
    if (!Project->Modified()) {
        return true;
    }
    const MsgResult answer = context_->MessageBox({.Text = SaveQuestionText(Project->ProjectName()),
                                                   .Title = "Save Changes?",
                                                   .Buttons = MsgButtons::YesNoCancel,
                                                   .Icon = MsgIcon::Question,
                                                   .DefaultButton = 1});
    if (answer == MsgResult::Cancel) {
        return false;
    }
    // A save that fails or is cancelled keeps the project and its autosave entry.
    if (answer == MsgResult::Yes && !FileManagement->SaveProject(*Project, *Classes, false, false)) {
        return false;
    }
    DeleteTempFileEntry(*Project);
    return true;
}

bool frmMain::ReadProjectDefaults(NewProjectDefaults& defaults) {
    try {
        defaults = ReadNewProjectDefaults(*settings_);
        return true;
    } catch (const VbError&) {
        Globals::ShowError(*context_, "frmMain", "NewProject", Severity::Error,
                           std::string("The registry settings for Verimond are invalid, please contact ") +
                               SupportAddress + " for help.");
        return false;
    }
}

bool frmMain::NewProject() {
    NewProjectDefaults defaults;
    if (!QuerySaveChanges() || !ReadProjectDefaults(defaults)) {
        return false;
    }
    AttachProject(std::make_shared<MOXProject>(), std::make_shared<JOVClasses>(*context_));
    Project->Clear();
    ApplyNewProjectDefaults(defaults, *Project);
    ShowFreshProject();
    treMain_NodeClick(RootNode());
    return true;
}

bool frmMain::OpenProjectFile(const std::string& FullPath, bool Recovering) {
    NewProjectDefaults defaults;
    if (!QuerySaveChanges() || !ReadProjectDefaults(defaults)) {
        return false;
    }
    auto project = std::make_shared<MOXProject>();
    auto classes = std::make_shared<JOVClasses>(*context_);
    project->Clear();
    ApplyNewProjectDefaults(defaults, *project);
    if (!FileManagement->OpenProject(*project, *classes, FullPath, Recovering)) {
        return false;
    }
    AttachProject(std::move(project), std::move(classes));
    ShowFreshProject();
    Project_ProjectNameChanged(Project->ProjectName());
    Project_ProjectConnectionChanged(Project->ConnectionString());
    treMain_NodeClick(RootNode());
    return true;
}

// The new objects become the open project and the sources of its events.
void frmMain::AttachProject(std::shared_ptr<MOXProject> project, std::shared_ptr<JOVClasses> classes) {
    if (Project) {
        NoteTempFile(Project->TempFileName);
    }
    Project = std::move(project);
    context_->Project = Project;
    Project->ProjectNameChanged.AddListener(
        [this](const std::string& name) { Project_ProjectNameChanged(name); });
    Project->ProjectConnectionChanged.AddListener(
        [this](const std::string& connection) { Project_ProjectConnectionChanged(connection); });
    AttachClasses(std::move(classes));
}

// What a fresh project shows: the command states of an empty project, no
// data-source connection, the tree skeleton.
void frmMain::ShowFreshProject() {
    context_->UI().SetMenus(1);
    Connection->Release();
    invalidNamesTold_.clear();
    BuildTreeSkeleton();
}

void frmMain::DisplayPreview(long DisplayItem) {
    // An unattended run without a display never shows its window: a listing
    // nobody can see is not built.
    if (context_->Headless && StartupCommandLine.UnattendedRun) {
        return;
    }
    if (!preview_) {
        preview_ = std::make_unique<::Preview>(
            *context_, PreviewWindow{.Pane = [this](const QString& Name) { return SplitterPane(Name); },
                                     .SelectedNode = [this] { return treMain->currentItem(); },
                                     .Generator = [this]() -> CodeGeneration& { return *MOX; },
                                     .Icons = DesignIcon});
    }
    preview_->DisplayPreview(*lstPreview, DisplayItem, *cmbNavigate);
}

QWidget* frmMain::SplitterPane(const QString& Name) const {
    return Splitter->FindPane(Name);
}

void frmMain::Project_ProjectNameChanged(const std::string& NewProjectName) {
    const QString name = ToQString(NewProjectName);
    if (QTreeWidgetItem* root = RootNode()) {
        root->setText(0, name);
    }
    setWindowTitle(ToQString(context_->ProductTitle) + " - [" + name + "]");
    adPanel->setText("  Project: " + name);
}

void frmMain::Project_ProjectConnectionChanged(const std::string& NewConnectionString) {
    invalidNamesTold_.clear();
    if (NewConnectionString.empty()) {
        ClearDataSourceTables();
        return;
    }
    try {
        LoadingWindowOffTop();
        // A file another program holds locked keeps the open waiting a while.
        context_->UI().SetMousePointer(MousePointer::Hourglass);
        Connection->Open(NewConnectionString);
        context_->UI().SetMousePointer(MousePointer::Default);
        LoadingWindowOffTop();
        context_->UI().SetMenus(4);
        ShowDataSourceTables();
    } catch (...) {
        context_->UI().SetMousePointer(MousePointer::Default);
        ClearDataSourceTables();
        Globals::ShowError(*context_, context_->ProductTitle, "Open Datasource", Severity::Warning);
        Globals::ShowError(*context_, {}, {}, Severity::Information,
                           "If you would like to modify your DataSource, you may do so by selecting "
                           "Project|Edit DataSource from the menu.");
    }
    if (context_->Forms.frmSplash) {
        Globals::SetWindowTopMost(*context_, true, context_->SplashWindow);
        static_cast<QWidget*>(context_->SplashWindow)->repaint();
    }
}

// A driver's own prompt or the error report must not lie under the loading window.
void frmMain::LoadingWindowOffTop() {
    if (context_->Forms.frmLoading) {
        Globals::SetWindowTopMost(*context_, false, context_->LoadingWindow);
    }
}

// Refills the tables and procedures lists from the open connection and shows
// them on the tables tab, showing a hidden data-source pane. The lists are
// fresh: selecting the tab reads nothing again.
void frmMain::ShowDataSourceTables() {
    FillDataSourceLists();
    {
        const QSignalBlocker noClick(tabDatasource);
        tabDatasource->setCurrentIndex(0);
    }
    if (!Panes.pmDatasourceVisible) {
        actbar_Click(PopViewTool("ViewDataSourceTables"));
    }
    PaneCommands->FitActiveList();
}

// No tables of a data source that is not there: the lists hold their placeholder.
void frmMain::ClearDataSourceTables() {
    for (QTreeWidget* list : {lstTables, lstSPs}) {
        ObjectList placeholder;
        placeholder.Visible = !list->isHidden();
        placeholder.Add(NoDataSourceKey, NoDataSourceText);
        ShowObjectList(placeholder, list);
    }
}

// --- Progress of an open or save -------------------------------------------------

void frmMain::FileManagement_SavingProject(std::int32_t PercentComplete) {
    if (PercentComplete != 0) {
        Progress->setValue(PercentComplete);
        return;
    }
    if (!context_->Headless) {
        IconPanel->setPixmap(DesignIcon("Save").pixmap(16, 16));
    }
    const QRect panel = StatusPanel->geometry();
    const int top = TwipsToPixels(65);
    Progress->setGeometry(panel.left(), top, panel.width(), Status->height() - TwipsToPixels(85));
    Progress->setRange(1, 100);
    Progress->setValue(1);
    Progress->show();
    Progress->raise();
}

void frmMain::FileManagement_SetMinMaxProgress(std::int32_t Min, std::int32_t Max, std::int32_t Current) {
    Progress->setMinimum(Min);
    Progress->setMaximum(Max);
    Progress->setValue(Current);
}

void frmMain::FileManagement_ProjectSavedSuccessfully() {
    IconPanel->clear();
    Progress->hide();
}

// The meta-object code of the header's classes, compiled with this file
// rather than in a file of its own.
#include "moc_frmMain.cpp"
