// The main window's panes and their contents: the pane commands, the
// data-source tabs, the navigator, the zoom of preview lines and its popup;
// and the bug report and About box of the Help menu.
#include "CommandBar.h"
#include "MouseUpFilter.h"
#include "ObjectListView.h"
#include "PaneSplitter.h"
#include "ProgramVersion.h"
#include "RegistryAccess.h"
#include "frmAbout.h"
#include "frmBug.h"
#include "frmMain.h"
#include "frmZoom.h"

#include <QAction>
#include <QComboBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>
#include <array>

namespace {

// The version numbers of the build: major, minor and revision.
std::array<int, 3> VersionNumbers() {
    std::array<int, 3> numbers{};
    const QStringList parts = QString::fromStdString(ProgramVersion()).split('.');
    for (std::size_t i = 0; i < numbers.size() && i < static_cast<std::size_t>(parts.size()); ++i) {
        numbers[i] = parts[static_cast<qsizetype>(i)].toInt();
    }
    return numbers;
}

} // namespace

void frmMain::BuildPaneCommands() {
    PaneCommands = std::make_unique<PaneLayout>(
        PaneWindow{.Window = this,
                   .Splitter = Splitter,
                   .treMain = treMain,
                   .tabDatasource = tabDatasource,
                   .lstTables = lstTables,
                   .lstSPs = lstSPs,
                   .lstPreview = lstPreview,
                   .fraNavigator = fraNavigator,
                   .cmbNavigate = cmbNavigate,
                   .imgMouse = imgMouse,
                   .PopViewTool = [this](const std::string& name) { return PopViewTool(name); },
                   .NodeClick = [this] { treMain_NodeClick(treMain->currentItem()); },
                   .DisplayDataSourceTables = [this] { RefillOpenDataSource(); }},
        Panes, *settings_);
    Parts.ViewDataSourceTables = [this](QAction* Tool) { PaneCommands->ViewDataSourceTables(Tool); };
    Parts.ViewNavigator = [this](QAction* Tool) { PaneCommands->ViewNavigator(Tool); };
    Parts.ViewPreviewPane = [this](QAction* Tool) { PaneCommands->ViewPreviewPane(Tool); };
    Parts.frmZoom = [this] { lstPreview_DblClick(); };
    Parts.frmBug = [this] { ShowBugReport(); };
    Parts.frmAbout = [this] { ShowAbout(); };
    connect(Splitter, &PaneSplitter::PaneResized, this, [this] { PaneCommands->Splitter_PaneResized(); });
    connect(tabDatasource, &QTabWidget::currentChanged, this, [this] { tabDatasource_Click(); });
    connect(cmbNavigate, &QComboBox::activated, this, [this] { cmbNavigate_Click(); });
    connect(lstPreview, &QTreeWidget::itemDoubleClicked, this, [this] { lstPreview_DblClick(); });
    lstPreview->viewport()->installEventFilter(
        new MouseUpFilter(this, [this](Qt::MouseButton Button) { return lstPreview_MouseUp(Button); }));
}

QAction* frmMain::PopViewTool(const std::string& name) const {
    return actBar->Tool("popView", name);
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    PaneCommands->Form_Resize();
}

// The open and the tab switches fill the lists more than once from one data
// source: its invalid table names are told of once.
void frmMain::FillDataSourceLists() {
    DisplayDataSourceTables(*context_, *Connection, RegistryAccess(*settings_), lstTables, lstViews, lstSPs,
                            "Table", 0, &invalidNamesTold_);
}

// A connection that failed to open has been reported already: the lists stay.
void frmMain::RefillOpenDataSource() {
    if (Connection->ConnectionString().empty() || Connection->Connection().IsOpen()) {
        FillDataSourceLists();
    }
}

// Every switch to the tables or the procedures reads the data source again.
void frmMain::tabDatasource_Click() {
    const int tab = tabDatasource->currentIndex();
    if (tab == 0) {
        FillDataSourceLists();
        lstViews->hide();
        lstSPs->hide();
        lstTables->show();
    } else if (tab == 2) {
        FillDataSourceLists();
        lstViews->hide();
        lstSPs->show();
    }
    PaneCommands->FitActiveList();
}

// A line that matches nothing leaves no line selected; the focus moves all the same.
void frmMain::cmbNavigate_Click() {
    lstPreview->clearSelection();
    const QList<QTreeWidgetItem*> found = lstPreview->findItems(cmbNavigate->currentText(), Qt::MatchExactly);
    if (!found.isEmpty()) {
        found.first()->setSelected(true);
        lstPreview->scrollToItem(found.first());
    }
    lstPreview->setFocus();
}

void frmMain::lstPreview_DblClick() {
    const QString text = SelectedPreviewText(lstPreview);
    if (text.isEmpty()) {
        return;
    }
    frmZoom zoom(*settings_, this);
    zoom.Zoom(text);
}

// The right button shows the preview's popup; true when it did.
bool frmMain::lstPreview_MouseUp(Qt::MouseButton Button) {
    if (Button != Qt::RightButton) {
        return false;
    }
    actBar->PopupMenu("ctxPreview");
    return true;
}

void frmMain::ShowBugReport() {
    frmBug form(*context_, this);
    form.exec();
}

// A site that cannot be opened shows nothing: the box stays.
void frmMain::ShowAbout() {
    const std::array<int, 3> version = VersionNumbers();
    frmAbout about(
        context_->ProductTitle, version[0], version[1], version[2],
        [this](const QString& url) { ShellOpen(QUrl(url)); }, this);
    about.exec();
}
