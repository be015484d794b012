// The main window's panes and their contents: the pane commands, the
// data-source tabs, the navigator and the zoom of preview lines.
#include "ObjectListView.h"
#include "PaneSplitter.h"
#include "RegistryAccess.h"
#include "frmMain.h"
#include "frmZoom.h"

#include <QAction>
#include <QComboBox>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

constexpr const char* ViewTools[] = {"ViewDataSourceTables", "ViewNavigator", "ViewPreviewPane"};

} // namespace

void frmMain::BuildPaneCommands() {
    for (const char* name : ViewTools) {
        auto* tool = new QAction(name, this);
        tool->setObjectName(name);
        tool->setCheckable(true);
        popView_[name] = tool;
    }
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
    connect(Splitter, &PaneSplitter::PaneResized, this, [this] { PaneCommands->Splitter_PaneResized(); });
    connect(tabDatasource, &QTabWidget::currentChanged, this, [this] { tabDatasource_Click(); });
    connect(cmbNavigate, &QComboBox::activated, this, [this] { cmbNavigate_Click(); });
    connect(lstPreview, &QTreeWidget::itemDoubleClicked, this, [this] { lstPreview_DblClick(); });
}

QAction* frmMain::PopViewTool(const std::string& name) const {
    return popView_.at(name);
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    PaneCommands->Form_Resize();
}

void frmMain::FillDataSourceLists() {
    DisplayDataSourceTables(*context_, *Connection, RegistryAccess(*settings_), lstTables, lstViews, lstSPs,
                            "Table", 0);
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
