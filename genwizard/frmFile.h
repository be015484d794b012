#pragma once

#include "ProgramContext.h"
#include "PromptDialog.h"
#include "run/FileHandling.h"

#include <string>

class QLabel;
class QRadioButton;

// The form of the file-conflict question: "File Exists", "&Ok" and
// "Cance&l", neither of them the default button.
class frmFileDialog : public PromptDialog {
public:
    explicit frmFileDialog(QWidget* owner = nullptr);

    // The answer the buttons left: 1 overwrite, 2 leave, 3 back up and
    // overwrite, 4 cancel the run.
    long Answer() const;

    QLabel* imgIcon;
    QLabel* lblFileName;
    QLabel* lblFilenameExists;
    QRadioButton* optBackup;
    QRadioButton* optOverwrite;
    QRadioButton* optLeave;
    QRadioButton* optCancel;
};

// Asks about one existing file of a generation run, in a dialog made afresh
// for each file.
class frmFile : public FileConflictResolver {
public:
    frmFile(ProgramContext& context, QWidget* owner) : context_(&context), owner_(owner) {}

    long ResolveConflict(const std::string& FullPath, const std::string& FileName) override;

private:
    ProgramContext* context_;
    QWidget* owner_;
};
