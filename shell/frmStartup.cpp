/*
 * Builds and runs the start dialog: a banner, a tab of action icons keyed by KeyRole strings and a
 * tab of recent projects, with Open, Cancel and a don't-show box. Form_Load fills the lists unless
 * the settings switch the dialog off. Double clicks and Open dispatch by the current tab, either
 * to an action or to opening a project. Every way out passes through done, which marks the form
 * unloaded in ProgramContext once. Before the main window opens the project, done also hands
 * CurrentFullPath to the recent-file list.
 */
#include "frmStartup.h"

#include "CommandBar.h"
#include "Commands.h"
#include "DataFile.h"
#include "DataFiles.h"
#include "DesignFont.h"
#include "DesignIcons.h"
#include "DesignNames.h"
#include "Globals.h"
#include "OleColor.h"
#include "QtText.h"
#include "RecentProjects.h"
#include "SettingsLayout.h"
#include "Twips.h"
#include "frmMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Hide the read-only box, keep the current folder, the path and the file
// must exist, share-aware, explorer style, long names.
constexpr long OpenFlags = 2643980;
// This item data role holds each action's key string, and on column 1 of a recent row it holds the
// raw path bytes.
constexpr int KeyRole = Qt::UserRole;

// The banner: the product's name on a light band, as the splash shows it.
QPixmap PlusFormsBanner(int width, int height) {
    QPixmap banner(width, height);
    QPainter painter(&banner);
    // The gradient runs from the first colour at the left to the second at the right. The title
    // fills the top three fifths, bottom-aligned, so for a 60-pixel banner the title box spans 0
    // to 36 and the subtitle 36 to 60.
    QLinearGradient band(0, 0, width, 0);
    band.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
    band.setColorAt(1, QColor(0xC8, 0xD6, 0xEA));
    painter.fillRect(banner.rect(), band);
    painter.setPen(FromOleColor(0x800000));
    painter.setFont(DesignFont("Tahoma", 16, true));
    painter.drawText(QRect(12, 0, width - 24, height * 3 / 5), Qt::AlignLeft | Qt::AlignBottom, "Verimond+");
    painter.setFont(DesignFont("Tahoma", 9, true));
    painter.drawText(QRect(12, height * 3 / 5, width - 24, height * 2 / 5), Qt::AlignLeft | Qt::AlignTop,
                     "Enterprise Edition +Forms");
    return banner;
}

// Wraps a list in a page with a 4-pixel margin, so the tab widget owns the page and the page owns
// the list.
QWidget* TabPage(QWidget* list) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(list);
    return page;
}

} // namespace

frmStartup::frmStartup(ProgramContext& context, SettingsStore& settings, frmMain& main)
    : QDialog(&main, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), context_(&context),
      settings_(&settings), main_(&main) {
    setObjectName("frmStartup");
    setWindowTitle("New Project");
    setFont(DesignFont("Tahoma", 8.25));

    // Widgets are created without a parent; the layouts below reparent them to the dialog.
    picMain = new QLabel;
    picMain->setObjectName("picMain");
    picMain->setFixedHeight(TwipsToPixels(900));

    lstNew = new QListWidget;
    lstNew->setObjectName("lstNew");
    lstNew->setViewMode(QListView::IconMode);
    lstNew->setIconSize(QSize(32, 32));
    lstNew->setGridSize(QSize(TwipsToPixels(1500), TwipsToPixels(1100)));
    lstNew->setMovement(QListView::Static);
    lstNew->setResizeMode(QListView::Adjust);
    lstNew->setWordWrap(true);

    lstRecent = new QTreeWidget;
    lstRecent->setObjectName("lstRecent");
    lstRecent->setRootIsDecorated(false);
    lstRecent->setHeaderLabels({"Project Name", "Location"});
    lstRecent->header()->setStretchLastSection(true);

    tabMain = new QTabWidget;
    tabMain->setObjectName("tabMain");
    tabMain->addTab(TabPage(lstNew), "O&pen");
    tabMain->addTab(TabPage(lstRecent), "&Recent");

    chkDontShow = new QCheckBox("Don't show this dialog in the f&uture");
    chkDontShow->setObjectName("chkDontShow");
    chkDontShow->hide();
    cmdOpen = new QPushButton("&Open");
    cmdOpen->setObjectName("cmdOpen");
    cmdOpen->setDefault(true);
    cmdCancel = new QPushButton("&Cancel");
    cmdCancel->setObjectName("cmdCancel");

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(chkDontShow);
    buttons->addStretch(1);
    buttons->addWidget(cmdOpen);
    buttons->addWidget(cmdCancel);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 8);
    body->addWidget(tabMain, 1);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picMain);
    layout->addLayout(body, 1);
    setFixedSize(TwipsToPixels(7200), TwipsToPixels(5400));

    // The previous-tab argument is unused, so 0 is passed; the handler reads the current index
    // itself.
    connect(tabMain, &QTabWidget::currentChanged, this, [this](int) { tabMain_Click(0); });
    connect(lstNew, &QListWidget::itemDoubleClicked, this, [this] { lstNew_DblClick(); });
    connect(lstRecent, &QTreeWidget::itemDoubleClicked, this, [this] { lstRecent_DblClick(); });
    connect(chkDontShow, &QCheckBox::toggled, this, [this] { chkDontShow_Click(); });
    connect(cmdOpen, &QPushButton::clicked, this, [this] { cmdOpen_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Unload(); });
    // From the tab bar: the tab widget itself would take its pages along.
    setTabOrder(tabMain->tabBar(), lstNew);
    setTabOrder(lstNew, lstRecent);
    setTabOrder(lstRecent, chkDontShow);
    setTabOrder(chkDontShow, cmdOpen);
    setTabOrder(cmdOpen, cmdCancel);
    if (const QScreen* screen = QApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    PublishDesignNames(this);
}

frmStartup::~frmStartup() {
    // Clears the loaded flag even for a dialog that is destroyed without passing through done.
    context_->Forms.frmStartup = false;
}

bool frmStartup::Form_Load() {
    context_->Forms.frmStartup = true;
    tabMain->setCurrentIndex(0);
    // The banner is painted at the dialog's fixed width and the label's fixed height.
    picMain->setPixmap(PlusFormsBanner(width(), picMain->height()));
    // Starts disabled because tab 0 is current. setCurrentIndex(0) on a tab widget already at 0
    // emits no currentChanged, so tabMain_Click does not run here.
    lstRecent->setEnabled(false);
    // New is added before the switch-off check, so it is the only entry present when the dialog
    // unloads at once.
    AddNewEntry("New", "New Project", "New");
    // Any value other than exactly "1", including a missing one, leaves the dialog on.
    if (SettingsLayout::Read(*settings_, SettingsLayout::Options::DontShowStartupDialog) == "1") {
        Unload();
        return false;
    }
    AddNewEntry("Browse", "Open Existing", "Open");
    AddNewEntry("EMail", "Register for Notifications", "Mail");
    AddNewEntry("HomePage", "Visit Corvellan on the Web", "Globe");
    AddNewEntry("Check for Upgrades", "Check for Upgrades", "Upgrade");
    chkDontShow->show();
    LoadRecentList();
    lstNew->setCurrentRow(0);
    lstNew->setFocus();
    return true;
}

void frmStartup::AddNewEntry(const char* key, const char* text, const char* icon) {
    auto* item = new QListWidgetItem(DesignIcon(icon), text, lstNew);
    item->setData(KeyRole, key);
}

void frmStartup::LoadRecentList() {
    lstRecent->clear();
    const auto projects = RecentProjects(*settings_, RecentListKind::StartDialog);
    // A missing list reads as empty, which leaves the tab with no rows.
    for (const RecentProject& project : projects.value_or(std::vector<RecentProject>{})) {
        auto* item = new QTreeWidgetItem(lstRecent);
        item->setText(0, ToQString(project.ProjectName));
        item->setText(1, QString::fromLocal8Bit(project.FullPath));
        // The path's own bytes: a name that is no text survives the list.
        item->setData(1, KeyRole, QByteArray::fromStdString(project.FullPath));
        item->setIcon(0, DesignIcon("Project"));
    }
    lstRecent->resizeColumnToContents(0);
    // The first column is as wide as its contents but never narrower than 2400 twips.
    lstRecent->setColumnWidth(0, std::max(lstRecent->columnWidth(0), TwipsToPixels(2400)));
}

// Tab 0 lists the actions, tab 1 the recent projects; only the visible one
// takes clicks.
void frmStartup::tabMain_Click(int) {
    const bool recent = tabMain->currentIndex() == 1;
    lstNew->setEnabled(!recent);
    lstRecent->setEnabled(recent);
    (recent ? static_cast<QWidget*>(lstRecent) : lstNew)->setFocus();
}

void frmStartup::cmdOpen_Click() {
    if (tabMain->currentIndex() == 0) {
        lstNew_DblClick();
    } else {
        lstRecent_DblClick();
    }
}

void frmStartup::lstNew_DblClick() {
    const QListWidgetItem* item = lstNew->currentItem();
    // A current item that has been deselected does not count, so Open with nothing selected does
    // nothing.
    if (item == nullptr || !item->isSelected()) {
        return;
    }
    const std::string key = item->data(KeyRole).toString().toStdString();
    // Browse runs outside the try below, so its exceptions are not turned into the warning.
    if (key == "Browse") {
        Browse();
        return;
    }
    try {
        RunNewEntry(key);
    } catch (...) {
        // An exception of any type from an action becomes a single warning that names this form
        // and handler.
        Globals::ShowError(*context_, "frmStartup", "lstNew_DblClick", Severity::Warning);
    }
}

void frmStartup::RunNewEntry(const std::string& key) {
    if (key == "New") {
        // Unloads before running the main window's New tool, so the dialog is gone while the new
        // project starts.
        Unload();
        main_->actbar_Click(main_->actBar->Tool("popFile", "New"));
    } else if (key == "EMail") {
        main_->ShellOpen(QUrl(QString(HomePageAddress) + "Signup.asp"));
    } else if (key == "HomePage") {
        main_->ShellOpen(QUrl(HomePageAddress));
    } else if (key == "Check for Upgrades" && main_->RunUpdateCheck()) {
        main_->UpdateStarted = true;
        Unload();
    }
}

// From the file dialog on, a failure ends the action without a word and the
// dialog stays open.
void frmStartup::Browse() {
    const auto choice = context_->UI().ShowOpen({.DefaultExt = "jov",
                                                 .Filter = "Verimond Project|*.jov|All Files|*.*",
                                                 .DialogTitle = "Open Project",
                                                 .Flags = OpenFlags,
                                                 .InitDir = context_->UI().DocumentsFolder()});
    // No choice, as when the file dialog is cancelled, ends the action here.
    if (!choice) {
        return;
    }
    const auto firstLine = DataFiles::FirstLineOf(choice->FileName);
    if (!firstLine) {
        return;
    }
    // Only a file whose first line equals the data file header opens. Any other file gets this
    // message, and the dialog stays open for another choice.
    if (*firstLine != DataFile::HeaderLine) {
        context_->MessageBox(
            {.Text = "This file is not a Verimond Professional 2000 Data File. Unable to open file.",
             .Title = "Invalid File",
             .Icon = MsgIcon::Critical});
        return;
    }
    CurrentFullPath = choice->FileName;
    OpenProject();
}

void frmStartup::lstRecent_DblClick() {
    const QTreeWidgetItem* item = lstRecent->currentItem();
    if (item == nullptr || !item->isSelected()) {
        return;
    }
    // The path is rebuilt from its stored bytes rather than the displayed text, so a name that is
    // not valid in the local encoding keeps its exact bytes.
    CurrentFullPath = item->data(1, KeyRole).toByteArray().toStdString();
    OpenProject();
}

// The dialog is gone before the project opens; its unload has put the path
// at the front of the recent-file list, whether the open succeeds or not.
void frmStartup::OpenProject() {
    Unload();
    // The open runs after the dialog's unload, so a failed open leaves no dialog to return to.
    if (main_->OpenProjectFile(CurrentFullPath)) {
        main_->ShowOpenedProject();
    }
}

void frmStartup::chkDontShow_Click() {
    // Writes "1" or "0"; Form_Load treats only "1" as switched off.
    SettingsLayout::Write(*settings_, SettingsLayout::Options::DontShowStartupDialog,
                          chkDontShow->isChecked() ? "1" : "0");
}

void frmStartup::Unload() {
    // Closes with Rejected, the same result Cancel and the Escape key give; nothing in this class
    // reads the result.
    done(QDialog::Rejected);
}

void frmStartup::done(int result) {
    // The flag makes the unload run once however often done is reached, for instance by Unload
    // followed by a later close.
    if (!unloaded_) {
        unloaded_ = true;
        Form_Unload();
    }
    QDialog::done(result);
}

void frmStartup::Form_Unload() {
    // Runs on every exit, Cancel included, with CurrentFullPath as it stands. It stays empty
    // unless Browse or a recent row has set it.
    context_->Forms.frmStartup = false;
    Globals::AddToRecentFiles(*context_, *settings_, CurrentFullPath);
}

// The meta-object code of the header's classes, compiled with this file
// rather than in a file of its own.
#include "moc_frmStartup.cpp"
