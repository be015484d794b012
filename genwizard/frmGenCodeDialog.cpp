/*
 * Puts the window-less wizard held in Form on a Qt dialog with five stacked pages and a Back, Next
 * and Cancel row, and passes each button, folder-tree, menu and timer event on to Form. After each
 * call, ShowState copies Form's page index, captions, enabled and visible flags, step labels,
 * progress value and result texts onto the widgets. Choices go the other way: ShowChoices shows
 * the ones Form restored, and TakeChoices hands the controls' state back before each Next. The
 * constructor sets Form's folder-name prompt, conflict resolver and run-event callback before
 * Form_Load. A run starts from the single-shot tmrStart, and each run event repaints the current
 * page through ShowRunState because the run does not return to the event loop.
 */
#include "frmGenCodeDialog.h"

#include "CodeGeneration.h"
#include "DesignFont.h"
#include "DesignNames.h"
#include "FileErrors.h"
#include "Globals.h"
#include "QtText.h"
#include "frmNewFolder.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDesktopServices>
#include <QEvent>
#include <QFile>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <exception>

namespace {

// The dialog gets this fixed size in the constructor; PictureWidth by PageHeight is the size of
// the picture drawn at the left of each page.
constexpr int FormWidth = 560;
constexpr int FormHeight = 400;
constexpr int PictureWidth = 150;
constexpr int PageHeight = 340;
// Finish starts tmrStart instead of running at once, so control goes back to the event loop for
// 200 ms and the page ShowState just set can be painted before the blocking run begins.
constexpr int StartDelay = 200; // ms, one shot

// The tall picture at the left of every page.
QPixmap WizardPicture() {
    QPixmap picture(PictureWidth, PageHeight);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The gradient runs from dark blue at the top to a lighter blue at the bottom of the picture.
    QLinearGradient sky(0, 0, 0, PageHeight);
    sky.setColorAt(0, QColor(0, 32, 96));
    sky.setColorAt(1, QColor(64, 128, 200));
    painter.fillRect(picture.rect(), sky);
    painter.setPen(Qt::NoPen);
    // Six rounded bars, each 40 px lower and more opaque than the last (alpha 60 for row 0 up to
    // 185 for row 5); x alternates between 24 and 40, and width cycles through 86, 72 and 58.
    for (int row = 0; row < 6; ++row) {
        const int top = 60 + row * 40;
        painter.setBrush(QColor(255, 255, 255, 60 + row * 25));
        painter.drawRoundedRect(QRectF(24 + (row % 2) * 16, top, 86 - (row % 3) * 14, 14), 4, 4);
    }
    // A yellow circle of radius 14, centred 36 px from the right edge and 32 px from the top.
    painter.setBrush(QColor(255, 200, 40));
    painter.drawEllipse(QPointF(PictureWidth - 36, 32), 14, 14);
    return picture;
}

// The tick beside a step that is done.
QPixmap TickPicture() {
    QPixmap picture(16, 16);
    // A new QPixmap holds undefined pixels, so it is cleared to transparent first and only the
    // tick is visible.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 128, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath tick;
    // A short stroke down and right to (6.5, 12), then a long stroke up to (13, 4), drawn with
    // round caps and joins.
    tick.moveTo(3, 8.5);
    tick.lineTo(6.5, 12);
    tick.lineTo(13, 4);
    painter.drawPath(tick);
    return picture;
}

// Every label made here wraps, so long page texts fit the fixed page width.
QLabel* NewLabel(const QString& text, QWidget* parent = nullptr) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

QLabel* BoldLabel(const QString& text) {
    QLabel* label = NewLabel(text);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// A caption whose "&" marks its access key, shown underlined as a label
// that is no control's buddy cannot.
QLabel* AccessKeyLabel(const QString& caption) {
    // For "Click the &Next button..." the ampersand is at 10, so the result is "Click the
    // <u>N</u>ext button..."; each piece is HTML-escaped so its characters show literally in rich
    // text.
    const qsizetype at = caption.indexOf('&');
    QLabel* label =
        NewLabel(caption.left(at).toHtmlEscaped() + "<u>" + caption.mid(at + 1, 1).toHtmlEscaped() + "</u>" +
                 caption.mid(at + 2).toHtmlEscaped());
    label->setTextFormat(Qt::RichText);
    return label;
}

QPushButton* NewButton(const char* name, const char* caption) {
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    return button;
}

QRadioButton* NewOption(const char* name, const char* caption) {
    auto* option = new QRadioButton(caption);
    option->setObjectName(name);
    return option;
}

// IndexedName("imgStep", 1) gives "imgStep_1"; callers pass i + 1, so the suffixes start at 1.
QString IndexedName(const char* name, std::size_t index) {
    return QString("%1_%2").arg(name).arg(index);
}

} // namespace

// The window flags ask for a title bar without the usual window buttons, which leaves Cancel (or
// Escape) as the way to close; ShellOpen hands a file URL to the desktop's default handler.
frmGenCodeDialog::frmGenCodeDialog(ProgramContext& context, SettingsStore& settings, CodeGeneration& MOX,
                                   QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      Form(context, settings, MOX),
      ShellOpen([](const QUrl& address) { return QDesktopServices::openUrl(address); }),
      tabMain(new QStackedWidget(this)), context_(&context), conflicts_(context, this) {
    setObjectName("frmGenCode");
    setWindowTitle("Generate ActiveX COM Object Wizard");
    setFont(DesignFont("Tahoma", 8.25));
    tabMain->setObjectName("tabMain");
    // ShowState selects the stack index equal to Form.Page, so this order fixes the mapping: 0
    // welcome, 1 folder, 2 options, 3 progress, 4 result.
    for (QWidget* page : {WelcomePage(), FolderPage(), OptionsPage(), ProgressPage(), ResultPage()}) {
        tabMain->addWidget(page);
    }
    tmrStart = new QTimer(this);
    tmrStart->setObjectName("tmrStart");
    tmrStart->setInterval(StartDelay);
    tmrStart->setSingleShot(true);
    // The timeout calls this class's tmrStart_Timer, which wraps Form's run in an exception guard.
    connect(tmrStart, &QTimer::timeout, this, &frmGenCodeDialog::tmrStart_Timer);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabMain, 1);
    layout->addLayout(ButtonRow());
    setFixedSize(FormWidth, FormHeight);

    // These hooks are set before Form_Load and before any button can be pressed; Form_Load then
    // restores the choices that ShowChoices puts on the controls, and ShowState shows page 0.
    Form.NewFolderName = [this] { return frmNewFolder::NewFolderName(this); };
    Form.ConflictResolver = &conflicts_;
    Form.RunEventShown = [this] { ShowRunState(); };
    Form.Form_Load();
    ShowChoices();
    ShowState();
    PublishDesignNames(this);
}

// The picture keeps its natural width and the contents take the rest of the row through stretch
// factor 1.
QWidget* frmGenCodeDialog::NewPage(QWidget* contents) {
    auto* page = new QWidget;
    auto* picture = new QLabel(page);
    picture->setPixmap(WizardPicture());
    picture->setAlignment(Qt::AlignTop);
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture);
    layout->addWidget(contents, 1);
    return page;
}

QWidget* frmGenCodeDialog::WelcomePage() {
    auto* contents = new QWidget;
    // Empty until ShowState copies in Form.lblIntroduction.
    lblIntroduction = NewLabel({});
    lblIntroduction->setObjectName("lblIntroduction");
    auto* layout = new QVBoxLayout(contents);
    layout->addWidget(BoldLabel("Welcome to the Generate ActiveX COM Object Wizard."));
    layout->addWidget(lblIntroduction);
    layout->addWidget(NewLabel(
        "When this wizard is complete, you will have an ActiveX COM Object Project that can be compiled into "
        "a "
        ".DLL which you can reference from any COM compliant development environment. This COM object will "
        "provide you with an interface to the DataSource that you defined. (If you did not define one, your "
        "classes will simply be constructed.)"));
    layout->addStretch();
    layout->addWidget(AccessKeyLabel("Click the &Next button to continue..."));
    return NewPage(contents);
}

QWidget* frmGenCodeDialog::FolderPage() {
    auto* contents = new QWidget;
    // Only folders and drives are listed, without "." and ".."; the model is rooted at the
    // file-system root so any folder path can be found.
    FolderModel = new QFileSystemModel(this);
    FolderModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    FolderModel->setRootPath(QDir::rootPath());
    treFolder = new QTreeView;
    treFolder->setObjectName("treFolder");
    treFolder->setModel(FolderModel);
    treFolder->setHeaderHidden(true);
    // Every column but the name is hidden.
    for (int column = 1; column < FolderModel->columnCount(); ++column) {
        treFolder->hideColumn(column);
    }
    treFolder->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(treFolder, &QWidget::customContextMenuRequested, this, &frmGenCodeDialog::treFolder_MouseUp);
    // Each change of the current item copies the path into Form.SelectedFolder, so the logic
    // always holds the tree's selection.
    connect(treFolder->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { Form.SelectedFolder = SelectedFolderPath(); });
    // Each listed folder is checked by FolderLoaded, which scrolls the selection back into view.
    connect(FolderModel, &QFileSystemModel::directoryLoaded, this, &frmGenCodeDialog::FolderLoaded);
    popFolder = new QMenu(this);
    popFolder->setObjectName("popFolder");
    QAction* NewFolder = popFolder->addAction("&New Folder...");
    NewFolder->setObjectName("NewFolder");
    // The action's object name is the tool name Form receives; "NewFolder" is the only one set
    // here.
    connect(popFolder, &QMenu::triggered, this,
            [this](QAction* tool) { actBar_ToolClick(tool->objectName()); });

    auto* layout = new QVBoxLayout(contents);
    layout->addWidget(NewLabel(
        "Select the Folder you want to save the output files to. (Right-Click to create a new folder)"));
    layout->addWidget(treFolder, 1);
    layout->addWidget(AccessKeyLabel("Click the &Next button to continue..."));
    return NewPage(contents);
}

QWidget* frmGenCodeDialog::OptionsPage() {
    auto* contents = new QWidget;
    optPrompt = NewOption("optPrompt", "Prompt before overwriting (with options)");
    optLeave = NewOption("optLeave", "Do NOT overwrite and do not prompt (Leave All)");
    optOverwrite = NewOption("optOverwrite", "Overwrite all files, backing up existing files first");
    // The group makes the three options exclusive; it belongs to the page contents.
    auto* options = new QButtonGroup(contents);
    chkCompile = new QCheckBox("Compile the COM Object after generating code");
    chkCompile->setObjectName("chkCompile");

    auto* layout = new QVBoxLayout(contents);
    layout->addWidget(BoldLabel("Ready to Generate code..."));
    layout->addSpacing(8);
    layout->addWidget(NewLabel("If files with the same name exist in the directory:"));
    for (QRadioButton* option : {optPrompt, optLeave, optOverwrite}) {
        options->addButton(option);
        layout->addWidget(option);
    }
    layout->addSpacing(8);
    layout->addWidget(chkCompile);
    layout->addStretch();
    layout->addWidget(AccessKeyLabel("Click the &Finish button to execute the code generation..."));
    return NewPage(contents);
}

QWidget* frmGenCodeDialog::ProgressPage() {
    auto* contents = new QWidget;
    auto* layout = new QVBoxLayout(contents);
    layout->addWidget(BoldLabel("Please wait while the wizard..."));
    layout->addSpacing(8);
    const QPixmap tick = TickPicture();
    // One row per step: a tick label and a text label, both named with the suffix i + 1.
    for (std::size_t i = 0; i < lblProcess.size(); ++i) {
        imgStep[i] = new QLabel;
        imgStep[i]->setObjectName(IndexedName("imgStep", i + 1));
        imgStep[i]->setPixmap(tick);
        imgStep[i]->setFixedSize(tick.size());
        // A hidden tick keeps its place, so the step labels stay in line.
        QSizePolicy policy = imgStep[i]->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        imgStep[i]->setSizePolicy(policy);
        lblProcess[i] = new QLabel;
        lblProcess[i]->setObjectName(IndexedName("lblProcess", i + 1));
        // Plain text, so run messages are shown as written and not read as markup.
        lblProcess[i]->setTextFormat(Qt::PlainText);
        auto* row = new QHBoxLayout;
        row->addWidget(imgStep[i]);
        row->addWidget(lblProcess[i], 1);
        layout->addLayout(row);
    }
    layout->addStretch();
    layout->addWidget(NewLabel("Overall Progress:"));
    Progress = new QProgressBar;
    Progress->setObjectName("Progress");
    // The range 0 to 100 matches the percentage in Form.ProgressValue.
    Progress->setRange(0, 100);
    Progress->setValue(0);
    layout->addWidget(Progress);
    return NewPage(contents);
}

QWidget* frmGenCodeDialog::ResultPage() {
    auto* contents = new QWidget;
    // The heading stays empty until a run ends and ShowState copies in Form.lblInst15.
    lblInst15 = BoldLabel({});
    lblInst15->setObjectName("lblInst_15");
    lblOpenProject = BoldLabel("Click Here to Open the COM Object Source Code Project...");
    lblOpenProject->setObjectName("lblOpenProject");
    lblOpenProject->setCursor(Qt::PointingHandCursor);
    // This dialog filters the label's events to highlight it on hover and to open the project on a
    // left click.
    lblOpenProject->installEventFilter(this);
    // Starts black and not underlined.
    SetLinkHighlighted(false);
    lblWarnings = NewLabel({});
    lblWarnings->setObjectName("lblWarnings");
    txtWarnings = new QPlainTextEdit;
    txtWarnings->setObjectName("txtWarnings");
    txtWarnings->setReadOnly(true);
    txtWarnings->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* layout = new QVBoxLayout(contents);
    layout->addWidget(lblInst15);
    layout->addSpacing(8);
    layout->addWidget(lblOpenProject);
    layout->addSpacing(8);
    layout->addWidget(lblWarnings);
    layout->addWidget(txtWarnings, 1);
    return NewPage(contents);
}

QLayout* frmGenCodeDialog::ButtonRow() {
    cmdBack = NewButton("cmdBack", "< &Back");
    cmdNext = NewButton("cmdNext", "&Next >");
    cmdCancel = NewButton("cmdCancel", "&Cancel");
    // Next is the default button, so Enter moves the wizard on.
    cmdNext->setDefault(true);
    connect(cmdBack, &QPushButton::clicked, this, &frmGenCodeDialog::cmdBack_Click);
    connect(cmdNext, &QPushButton::clicked, this, &frmGenCodeDialog::cmdNext_Click);
    // Cancel goes through reject, the same path Escape takes, so Form is told in both cases.
    connect(cmdCancel, &QPushButton::clicked, this, &frmGenCodeDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(cmdBack);
    row->addWidget(cmdNext);
    row->addSpacing(8);
    row->addWidget(cmdCancel);
    return row;
}

std::string frmGenCodeDialog::SelectedFolderPath() const {
    const QModelIndex current = treFolder->currentIndex();
    // The path is encoded the way the file system spells names, and SelectFolder decodes it the
    // same way; with no current item the result is "".
    return current.isValid() ? QFile::encodeName(FolderModel->filePath(current)).toStdString()
                             : std::string();
}

// The tree finds the folder even before it has listed its parents; the
// logic then takes the path in the tree's own spelling.
void frmGenCodeDialog::SelectFolder(const std::string& path) {
    // When the path does not resolve to an index, the tree keeps its current item, and
    // Form.SelectedFolder is then overwritten with that item's path, or "" if there is none.
    const QModelIndex index = FolderModel->index(QFile::decodeName(QByteArray::fromStdString(path)));
    if (index.isValid()) {
        treFolder->setCurrentIndex(index);
        treFolder->scrollTo(index, QAbstractItemView::PositionAtCenter);
    }
    Form.SelectedFolder = SelectedFolderPath();
}

// The folders above the selection are listed after it was made, which moves
// it down: it is scrolled into view again.
void frmGenCodeDialog::FolderLoaded(const QString& path) {
    const QString selected = FolderModel->filePath(treFolder->currentIndex());
    // A slash is added to both sides so the prefix matches only at a separator: loading "/home/a"
    // matches the selection "/home/a/b" and "/home/a" itself but not "/home/ab"; a path that
    // already ends in "/", such as the root, is used as it is.
    if (!selected.isEmpty() && (selected + "/").startsWith(path.endsWith('/') ? path : path + "/")) {
        treFolder->scrollTo(treFolder->currentIndex(), QAbstractItemView::PositionAtCenter);
    }
}

void frmGenCodeDialog::cmdNext_Click() {
    // The controls' choices go to Form before it moves, so Finish stores what the user sees.
    TakeChoices();
    // Recorded before Form changes Page; after leaving the welcome page the tree selects the
    // folder that Form.SelectedFolder names.
    const bool leavingWelcome = Form.Page == 0;
    Form.cmdNext_Click();
    if (leavingWelcome) {
        SelectFolder(Form.SelectedFolder);
    }
    ShowState();
    // Finish in Form only sets the flag; the Qt timer is started here.
    if (Form.tmrStartEnabled) {
        tmrStart->start();
    }
}

void frmGenCodeDialog::cmdBack_Click() {
    Form.cmdBack_Click();
    ShowState();
}

void frmGenCodeDialog::reject() {
    // Form unloads first, then the dialog closes.
    Form.cmdCancel_Click();
    QDialog::reject();
}

void frmGenCodeDialog::treFolder_MouseUp(const QPoint& position) {
    // The menu appears only over a selected folder, because a new folder is created under the
    // selection.
    if (treFolder->currentIndex().isValid()) {
        popFolder->popup(treFolder->viewport()->mapToGlobal(position));
    }
}

void frmGenCodeDialog::actBar_ToolClick(const QString& ToolName) {
    Form.actBar_ToolClick(ToolName.toStdString());
    // The tree shows whatever Form now selects: the new folder after it is created, or the old
    // selection again if the name prompt was cancelled.
    SelectFolder(Form.SelectedFolder);
}

// A failure inside the run reaches the wizard through its aborted event;
// anything else must not escape into the event loop.
void frmGenCodeDialog::tmrStart_Timer() {
    try {
        Form.tmrStart_Timer();
    } catch (const std::exception&) {
        // After the error report, ShowState still runs and shows the state Form reached.
        Globals::ShowError(*context_, "frmGenCode", "tmrStart_Timer", Severity::Error);
    }
    ShowState();
}

bool frmGenCodeDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblOpenProject) {
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
            // Enter highlights the link and Leave restores it.
            SetLinkHighlighted(event->type() == QEvent::Enter);
        } else if (event->type() == QEvent::MouseButtonRelease &&
                   static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            lblOpenProject_Click();
        }
    }
    // The event still goes to the base filter and on to the label.
    return QDialog::eventFilter(watched, event);
}

void frmGenCodeDialog::SetLinkHighlighted(bool highlighted) {
    QFont font = lblOpenProject->font();
    font.setUnderline(highlighted);
    lblOpenProject->setFont(font);
    QPalette palette = lblOpenProject->palette();
    // Blue and underlined while the pointer is over the label, black and plain otherwise.
    palette.setColor(QPalette::WindowText, highlighted ? Qt::blue : Qt::black);
    lblOpenProject->setPalette(palette);
}

// The desktop's answer is not examined: a failure it reports only through
// its result shows nothing.
void frmGenCodeDialog::lblOpenProject_Click() {
    // Declared outside the try so the message can show the path; if OpenProjectPath itself throws,
    // the path is empty.
    std::string path;
    try {
        path = Form.OpenProjectPath();
        ShellOpen(QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(path))));
    } catch (const std::exception&) {
        context_->MessageBox({.Text = "Unable to open Visual Basic. Your may open the generated source code "
                                      "manually. Your Source Code is located at: \r\n" +
                                      FileErrors::PathText(path),
                              .Title = "Unable to Locate Visual Basic",
                              .Buttons = MsgButtons::OK,
                              .Icon = MsgIcon::Information});
    }
}

// The controls take the choices the logic restored.
void frmGenCodeDialog::ShowChoices() {
    optPrompt->setChecked(Form.optPrompt);
    optLeave->setChecked(Form.optLeave);
    optOverwrite->setChecked(Form.optOverwrite);
    // 2 maps to greyed and 1 to ticked; any other value clears the box.
    chkCompile->setCheckState(Form.chkCompile == 2   ? Qt::PartiallyChecked
                              : Form.chkCompile == 1 ? Qt::Checked
                                                     : Qt::Unchecked);
}

// The logic takes the choices the user made.
void frmGenCodeDialog::TakeChoices() {
    Form.optPrompt = optPrompt->isChecked();
    Form.optLeave = optLeave->isChecked();
    Form.optOverwrite = optOverwrite->isChecked();
    // Partial state is tested first, so a greyed box is stored as 2 whatever isChecked gives for
    // it.
    Form.chkCompile = chkCompile->checkState() == Qt::PartiallyChecked ? 2 : chkCompile->isChecked() ? 1 : 0;
}

void frmGenCodeDialog::ShowState() {
    // The constructor's page order decides which page each Form.Page value shows.
    tabMain->setCurrentIndex(Form.Page);
    lblIntroduction->setText(ToQString(Form.lblIntroduction));
    cmdBack->setEnabled(Form.cmdBackEnabled);
    cmdBack->setVisible(Form.cmdBackVisible);
    cmdNext->setEnabled(Form.cmdNextEnabled);
    cmdNext->setVisible(Form.cmdNextVisible);
    cmdNext->setText(ToQString(Form.cmdNextCaption));
    cmdCancel->setText(ToQString(Form.cmdCancelCaption));
    cmdCancel->setEnabled(Form.cmdCancelEnabled);
    // Each step row takes its text, bold flag and tick visibility from the arrays at the same
    // index.
    for (std::size_t i = 0; i < lblProcess.size(); ++i) {
        lblProcess[i]->setText(ToQString(Form.lblProcess[i]));
        QFont font = lblProcess[i]->font();
        font.setBold(Form.lblProcessBold[i]);
        lblProcess[i]->setFont(font);
        imgStep[i]->setVisible(Form.imgStep[i]);
    }
    Progress->setValue(Form.ProgressValue);
    lblInst15->setText(ToQString(Form.lblInst15));
    lblOpenProject->setVisible(Form.lblOpenProjectVisible);
    lblWarnings->setText(ToQString(Form.lblWarnings));
    // Replaced as a whole on every call, so the box always matches Form.txtWarnings.
    txtWarnings->setPlainText(ToQString(Form.txtWarnings));
    txtWarnings->setVisible(Form.txtWarningsVisible);
}

// The run does not return to the event loop: the page is painted at once.
void frmGenCodeDialog::ShowRunState() {
    ShowState();
    // repaint paints at once, whereas a queued update would wait for the event loop the run is
    // holding up.
    tabMain->currentWidget()->repaint();
}
