/*
 * Builds the "File Exists" dialog for a generation run and turns the option the person picked into
 * a conflict code. frmFile::ResolveConflict creates a new dialog for each file, fills in the
 * file's name and full path, and shows it modally with the arrow pointer. It puts the run's
 * hourglass back afterwards. The dialog closes only through its two buttons, from PromptDialog.
 * Cancel gives the cancel code whatever option is selected; OK gives the selected option's code.
 */
#include "frmFile.h"

#include "DesignFont.h"
#include "DesignNames.h"
#include "QtText.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>
#include <utility>

namespace {

QRadioButton* NewOption(const char* name, const char* caption, QWidget* parent) {
    auto* option = new QRadioButton(caption, parent);
    option->setObjectName(name);
    return option;
}

} // namespace

frmFileDialog::frmFileDialog(QWidget* owner)
    : PromptDialog(owner, "&Ok", "Cance&l"), imgIcon(new QLabel(this)), lblFileName(new QLabel(this)),
      lblFilenameExists(new QLabel(this)),
      optBackup(NewOption("optBackup", "Overwrite the existing file after making a &backup copy", this)),
      optOverwrite(NewOption("optOverwrite", "&Overwrite the existing file, don't make a backup", this)),
      optLeave(NewOption("optLeave", "&Leave the existing file alone, don't overwrite it", this)),
      optCancel(NewOption("optCancel", "&Cancel the entire code generation wizard", this)) {
    setObjectName("frmFile");
    setWindowTitle("File Exists");
    imgIcon->setObjectName("imgIcon");
    // The standard warning icon of the running style is used, at 32 by 32 pixels.
    imgIcon->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    imgIcon->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    lblFileName->setObjectName("lblFileName");
    QFont bold = DesignFont("Tahoma", 9);
    bold.setBold(true);
    lblFileName->setFont(bold);
    lblFilenameExists->setObjectName("lblFilenameExists");
    lblFilenameExists->setWordWrap(true);
    // File names are shown as they are, never as markup.
    lblFileName->setTextFormat(Qt::PlainText);
    lblFilenameExists->setTextFormat(Qt::PlainText);
    // The backup option is selected from the start, so OK without a change backs the file up and
    // overwrites it.
    optBackup->setChecked(true);

    auto* fraOptions = new QGroupBox("Options:", this);
    fraOptions->setObjectName("fraOptions");
    auto* options = new QVBoxLayout(fraOptions);
    for (QRadioButton* option : {optBackup, optOverwrite, optLeave, optCancel}) {
        options->addWidget(option);
    }

    auto* text = new QVBoxLayout;
    text->addWidget(lblFileName);
    text->addWidget(lblFilenameExists);
    text->addWidget(new QLabel("How do you want to proceed?", this));
    text->addWidget(fraOptions);
    auto* top = new QHBoxLayout;
    top->addWidget(imgIcon, 0, Qt::AlignTop);
    top->addLayout(text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(ButtonRow());
    setFixedWidth(440);
    // The width is fixed first so that the wrapping path label sets the height; both are then
    // fixed, which makes the dialog impossible to resize.
    setFixedHeight(sizeHint().height());
    PublishDesignNames(this);
}

// The options in the order backup, overwrite, leave, cancel: the last one
// selected gives the answer.
long frmFileDialog::Answer() const {
    // Cancel ends the whole run, even when a keep or overwrite option is selected.
    if (Cancelled) {
        return static_cast<long>(ConflictResolution::Cancel);
    }
    // With no option checked the answer stays 0, which is not one of the four codes.
    long answer = 0;
    const std::pair<const QRadioButton*, ConflictResolution> options[] = {
        {optBackup, ConflictResolution::BackupOverwrite},
        {optOverwrite, ConflictResolution::Overwrite},
        {optLeave, ConflictResolution::Leave},
        {optCancel, ConflictResolution::Cancel},
    };
    // The loop does not stop at the first match, so if several options were checked the last one
    // in this order would be the answer.
    for (const auto& [option, resolution] : options) {
        if (option->isChecked()) {
            answer = static_cast<long>(resolution);
        }
    }
    return answer;
}

long frmFile::ResolveConflict(const std::string& FullPath, const std::string& FileName) {
    frmFileDialog dialog(owner_);
    dialog.lblFileName->setText("File Conflict on " + ToQString(FileName));
    // The path is decoded as a local file name, not as UTF-8 text. Names that are not UTF-8 still
    // show the way the file system gives them.
    dialog.lblFilenameExists->setText("The file: '" + QFile::decodeName(QByteArray::fromStdString(FullPath)) +
                                      "' already exists in the target directory.");
    // The run shows the hourglass; the question wants the arrow.
    context_->UI().SetMousePointer(MousePointer::Default);
    dialog.exec();
    // The hourglass is restored before Answer is read, because the run goes on after the question.
    context_->UI().SetMousePointer(MousePointer::Hourglass);
    return dialog.Answer();
}
