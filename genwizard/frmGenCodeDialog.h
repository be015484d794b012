#pragma once

#include "frmFile.h"
#include "frmGenCode.h"

#include <QDialog>
#include <QUrl>
#include <array>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QFileSystemModel;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTimer;
class QTreeView;

// The window of the generation wizard over its logic class: five pages
// without a tab strip, Back, Next and Cancel below them. A fixed dialog
// without control box; Escape is Cancel.
class frmGenCodeDialog : public QDialog {
public:
    frmGenCodeDialog(ProgramContext& context, SettingsStore& settings, CodeGeneration& MOX,
                     QWidget* owner = nullptr);

    frmGenCode Form;
    // Hands the project group to the desktop; its answer is not examined.
    // Tests replace it.
    std::function<bool(const QUrl&)> ShellOpen;

    QStackedWidget* tabMain;
    QLabel* lblIntroduction;
    QTreeView* treFolder;
    QFileSystemModel* FolderModel;
    QMenu* popFolder;
    QRadioButton* optPrompt;
    QRadioButton* optLeave;
    QRadioButton* optOverwrite;
    QCheckBox* chkCompile;
    std::array<QLabel*, 3> lblProcess;
    std::array<QLabel*, 3> imgStep;
    QProgressBar* Progress;
    QLabel* lblInst15;
    QLabel* lblOpenProject;
    QLabel* lblWarnings;
    QPlainTextEdit* txtWarnings;
    QPushButton* cmdBack;
    QPushButton* cmdNext;
    QPushButton* cmdCancel;
    QTimer* tmrStart;

    // The folder selected in the folder tree, as the file system names it;
    // "" while none is.
    std::string SelectedFolderPath() const;

protected:
    // Escape and closing the window are Cancel.
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* NewPage(QWidget* contents);
    QWidget* WelcomePage();
    QWidget* FolderPage();
    QWidget* OptionsPage();
    QWidget* ProgressPage();
    QWidget* ResultPage();
    QLayout* ButtonRow();

    void cmdNext_Click();
    void cmdBack_Click();
    void treFolder_MouseUp(const QPoint& position);
    void actBar_ToolClick(const QString& ToolName);
    void tmrStart_Timer();
    void lblOpenProject_Click();
    void SetLinkHighlighted(bool highlighted);

    void TakeChoices();
    void ShowChoices();
    void ShowState();
    void ShowRunState();
    void SelectFolder(const std::string& path);
    void FolderLoaded(const QString& path);

    ProgramContext* context_;
    frmFile conflicts_;
};
