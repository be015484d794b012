/*
 * Builds the bug-report form and the window that shows the finished report. frmBug fills its
 * category combo from the fixed BugCategories table, indents each entry by its level through a
 * delegate, and shows the chosen entry's data string in the description label. Generate refuses
 * until a category is chosen. It then formats the product title, that data string and both text
 * boxes into a CR LF report with BugReportText and shows the report modally in frmBugReport. That
 * window holds the text with LF breaks for editing and returns it with CR LF through ReportText;
 * its Copy button puts that text on the clipboard and names SupportAddress.
 */
#include "frmBug.h"

#include "DesignFont.h"
#include "DesignNames.h"
#include "QtText.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Role for each entry's indent level, one above UserRole so that it cannot clash with the data
// string that addItem stores under UserRole.
constexpr int IndentRole = Qt::UserRole + 1;
constexpr int IndentPixels = 12;

// The combo's list indents each item by its level.
class IndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem indented = option;
        // Moves only the left edge of the item rectangle, so a level-2 entry, highlight included,
        // starts 24 pixels in; an entry without the role reads as 0 and stays where it is.
        indented.rect.adjust(index.data(IndentRole).toInt() * IndentPixels, 0, 0, 0);
        QStyledItemDelegate::paint(painter, indented, index);
    }
};

QLabel* NewLabel(const char* name, const QString& text) {
    auto* label = new QLabel(text);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

QPlainTextEdit* NewTextBox(const char* name, const QString& prompt) {
    // The prompt is real text, not a placeholder, so it goes into the report unless the user
    // replaces it; eventFilter selects it on entry to make replacing it easy.
    auto* box = new QPlainTextEdit(prompt);
    box->setObjectName(name);
    // Tab moves on to the next control, as from every other box; Enter
    // still breaks the line.
    box->setTabChangesFocus(true);
    return box;
}

QPushButton* NewButton(const char* name, const QString& caption) {
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    return button;
}

// A fixed dialog frame without control box, minimise and maximise buttons.
constexpr Qt::WindowFlags FixedDialog = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

// Line breaks of a text box as CR LF.
QString CrLf(QString text) {
    // Example: "a\nb" becomes "a\r\nb".
    return text.replace("\n", "\r\n");
}

} // namespace

const std::vector<BugCategory>& BugCategories() {
    // Built once on the first call and kept for the rest of the run. The order here is the order
    // in the combo, and the third value is the indent level, from 0 to 2.
    static const std::vector<BugCategory> categories{
        {"Invalid Code was generated", "Invalid code was generated", 0},
        {"Invalid Code was generated in Class Module", "in Class Module", 1},
        {"Invalid Header Code was generated in Class Module", "Header Section (hidden)", 2},
        {"Invalid Variable Declarations Code was generated in Class Module", "Variable Declarations Section",
         2},
        {"Invalid Property Declaration Code was generated in Class Module", "Property Declaration", 2},
        {"Invalid Method Code was generated in Class Module", "Method Declaration", 2},
        {"Invalid Event Code was generated in Class Module in Event Declarations Section",
         "Event Declaration", 2},
        {"Invalid Code was generated in Module", "in Module", 1},
        {"Invalid Function Code was generated in Module", "Function", 2},
        {"Invalid Sub Code was generated in Module", "Sub", 2},
        {"Invalid Code was generated in Collection Module", "in Collection Module", 1},
        {"Invalid Header Code was generated in Collection Module", "Header Section (hidden)", 2},
        {"Invalid Variable Declarations Code was generated in Collection", "Variable Declarations Section",
         2},
        {"Invalid Property Declaration Code was generated in Collection", "Property Declaration", 2},
        {"Invalid Method Declaration Code was generated in Collection", "Method Declaration", 2},
        {"Invalid Event Declaration Code was generated in Collection", "Event Declaration", 2},
        {"Invalid Code was generated in Project File", "in Project File", 1},
        {"Invalid Object Reference was generated in Project File", "Object Reference", 2},
        {"Invalid Class Reference was generated in Project File", "Class Reference", 2},
        {"Invalid Class Reference was generated in Project Group", "in Project Group", 1},
        {"Invalid SubProject Reference was generated in Project Group", "in Project Group", 2},
        {"An error occurred de to a reserved word that was allowed to be used.", "Reserved Word Error", 2},
        {"A runtime error occurred",
         "Runtime Error (Please type the exact error message and when it occurred below)", 0},
        {"User Interface", "User Interface Error", 1},
        {"Invalid Tab Order", "Invalid Tab Order", 2},
        {"Other", "Other (Please describe)", 0},
    };
    return categories;
}

QString BugReportText(const QString& ProductTitle, const QString& Category, const QString& Description,
                      const QString& StepsToRepro) {
    // Sections are fenced by lines of 61 dashes. Description and steps are turned to CR LF so that
    // the joined report uses CR LF throughout.
    const QString dashes(61, '-');
    const QStringList lines{ProductTitle + " Bug Report",
                            dashes,
                            "",
                            "Bug Category:",
                            dashes,
                            Category,
                            dashes,
                            "",
                            "",
                            "Bug Description:",
                            dashes,
                            CrLf(Description),
                            dashes,
                            "",
                            "",
                            "",
                            "Steps to Reproduce:",
                            dashes,
                            CrLf(StepsToRepro),
                            dashes,
                            "",
                            "",
                            ""};
    // The three empty entries at the end leave the report ending in three CR LF breaks after the
    // last dash line.
    return lines.join("\r\n");
}

frmBug::frmBug(ProgramContext& context, QWidget* parent)
    : QDialog(parent, FixedDialog),
      lblInfo(NewLabel("lblInfo", QString("Please fill in this form as completely as possible, then press "
                                          "Generate Bug Report and paste the report into an e-mail addressed "
                                          "to %1. Thank you for reporting a bug!")
                                      .arg(SupportAddress))),
      lblBugCategory(NewLabel("lblBugCategory", "Bug Category:")), cmbCategory(new QComboBox),
      lblCategoryDescription(
          NewLabel("lblCategoryDescription",
                   "Bug Category Description Information will appear here when you selecte an "
                   "category from the list to the left.")),
      txtDescription(NewTextBox("txtDescription", "<Please type the bug description here>\n")),
      lblSTR(NewLabel("lblSTR", "Steps to Reproduce Error:")),
      txtStepsToRepro(NewTextBox("txtStepsToRepro", "<Please type the steps to reproduce here>\n")),
      cmdGen(NewButton("cmdGen", "&Generate Bug Report")), cmdClose(NewButton("cmdClose", "&Close")),
      context_(&context) {
    setObjectName("frmBug");
    setWindowTitle("Report a Bug");
    setFont(DesignFont("Tahoma", 8.25));
    cmbCategory->setObjectName("cmbCategory");
    cmbCategory->setPlaceholderText("<Select Category>");
    cmbCategory->setItemDelegate(new IndentDelegate(cmbCategory));
    cmbCategory->setFixedWidth(250);
    for (const BugCategory& category : BugCategories()) {
        cmbCategory->addItem(category.Text, QString(category.Key));
        // The newly added item is the last one, so count minus one is its index.
        cmbCategory->setItemData(cmbCategory->count() - 1, category.Indent, IndentRole);
    }
    // Adding the first item makes it current, so the index is reset to -1 to show the placeholder
    // and keep Generate refusing until the user picks a category.
    cmbCategory->setCurrentIndex(-1);
    QLabel* categoryCaption = NewLabel("lblDescription_1", "Category Description:");
    QLabel* descriptionCaption =
        NewLabel("lblDescription_0", "Bug Description: *Please thoroughly describe the bug exactly");
    lblCategoryDescription->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    lblCategoryDescription->setMinimumHeight(48);

    auto* category = new QGridLayout;
    category->addWidget(lblBugCategory, 0, 0);
    category->addWidget(categoryCaption, 0, 1);
    category->addWidget(cmbCategory, 1, 0, Qt::AlignTop);
    category->addWidget(lblCategoryDescription, 1, 1);
    category->setColumnStretch(1, 1);
    category->setHorizontalSpacing(16);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdGen);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblInfo);
    layout->addLayout(category);
    layout->addWidget(descriptionCaption);
    layout->addWidget(txtDescription, 1);
    layout->addWidget(lblSTR);
    layout->addWidget(txtStepsToRepro, 1);
    layout->addLayout(buttons);
    // Enter does not generate: the form has no default button; Esc closes it.
    for (QPushButton* button : {cmdGen, cmdClose}) {
        button->setAutoDefault(false);
    }
    // Fixed at 560 by 520 pixels and centred on the primary screen when there is one.
    setFixedSize(560, 520);
    if (const QScreen* screen = QApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    // Only the two text boxes send events to eventFilter, which is why it can cast the watched
    // object to QPlainTextEdit without checking.
    txtDescription->installEventFilter(this);
    txtStepsToRepro->installEventFilter(this);
    // Connected after the combo is filled and reset, so building the form calls no slot.
    connect(cmbCategory, &QComboBox::currentIndexChanged, this, [this] { cmbCategory_Click(); });
    connect(cmdGen, &QPushButton::clicked, this, [this] { cmdGen_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(cmbCategory, txtDescription);
    setTabOrder(txtDescription, txtStepsToRepro);
    setTabOrder(txtStepsToRepro, cmdGen);
    setTabOrder(cmdGen, cmdClose);
    PublishDesignNames(this);
}

void frmBug::cmbCategory_Click() {
    // The index is -1 only before the first choice; until then the label keeps its prompt.
    if (cmbCategory->currentIndex() >= 0) {
        lblCategoryDescription->setText(cmbCategory->currentData().toString());
    }
}

// Entering a text box selects its whole text, so the first key replaces the prompt.
bool frmBug::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        static_cast<QPlainTextEdit*>(watched)->selectAll();
    }
    return QDialog::eventFilter(watched, event);
}

void frmBug::cmdGen_Click() {
    // The report needs a category, so without one a message is shown and no report window opens.
    if (cmbCategory->currentIndex() < 0) {
        context_->MessageBox({.Text = "Please choose a bug category first.",
                              .Title = "Report a Bug",
                              .Icon = MsgIcon::Information});
        return;
    }
    // The report window lives on the stack and runs modally, so each Generate builds a fresh one
    // from the current boxes and drops it on close.
    frmBugReport report(*context_, this);
    report.SetReportText(BugReportText(ToQString(context_->ProductTitle),
                                       cmbCategory->currentData().toString(), txtDescription->toPlainText(),
                                       txtStepsToRepro->toPlainText()));
    report.exec();
}

frmBugReport::frmBugReport(ProgramContext& context, QWidget* parent)
    : QDialog(parent, FixedDialog), txtReport(new QPlainTextEdit),
      cmdCopy(NewButton("cmdCopy", "C&opy Text")), cmdClose(NewButton("cmdClose", "&Close")),
      context_(&context) {
    setObjectName("frmBugReport");
    setWindowTitle("Bug Report");
    setFont(DesignFont("Tahoma", 8.25));
    txtReport->setObjectName("txtReport");
    txtReport->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtReport->setLineWrapMode(QPlainTextEdit::NoWrap);
    cmdCopy->setDefault(true);
    cmdClose->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdCopy);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtReport, 1);
    layout->addLayout(buttons);
    setFixedSize(520, 440);
    // Centred on the bug form when there is a parent; otherwise it keeps the default position.
    if (parent != nullptr) {
        move(parent->geometry().center() - rect().center());
    }
    connect(cmdCopy, &QPushButton::clicked, this, [this] { cmdCopy_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    PublishDesignNames(this);
}

void frmBugReport::SetReportText(QString text) {
    // Stored with LF breaks, the form a text box works in; ReportText puts CR LF back, so a report
    // comes out unchanged apart from the user's edits.
    txtReport->setPlainText(text.replace("\r\n", "\n"));
}

QString frmBugReport::ReportText() const {
    return CrLf(txtReport->toPlainText());
}

void frmBugReport::cmdCopy_Click() {
    // Selecting all shows the user what is copied. The clipboard gets ReportText, so pasted text
    // has CR LF breaks even after the user has edited it.
    txtReport->selectAll();
    QApplication::clipboard()->setText(ReportText());
    context_->MessageBox(
        {.Text = std::string("Report has been copied to the clipboard. Please paste the report "
                             "into an e-mail addressed to ") +
                 SupportAddress + ". Thank you!",
         .Title = "Report Copied",
         .Icon = MsgIcon::Information});
}
