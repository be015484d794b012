#pragma once

#include "ProgramContext.h"
#include "SettingsStore.h"

#include <QDialog>
#include <string>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class frmMain;

// The start dialog: a new project, an existing project file, one of the
// recent projects, the maker's web pages and the update check. It unloads
// itself before a project is opened, so the main window is in front while
// the project loads; its unload puts the chosen file at the front of the
// recent-file list.
class frmStartup : public QDialog {
    Q_OBJECT
public:
    frmStartup(ProgramContext& context, SettingsStore& settings, frmMain& main);
    ~frmStartup() override;

    // False when the dialog is switched off (DontShowStartupDialog "1"): it
    // has unloaded itself and must not be shown.
    bool Form_Load();
    void LoadRecentList();

    void tabMain_Click(int PreviousTab);
    void cmdOpen_Click();
    void lstNew_DblClick();
    void lstRecent_DblClick();
    void chkDontShow_Click();
    // Closes the dialog; the first call runs its unload.
    void Unload();

    // The project file chosen in the dialog; recorded as most recent at unload.
    std::string CurrentFullPath;

    QLabel* picMain;
    QTabWidget* tabMain;
    QListWidget* lstNew;
    QTreeWidget* lstRecent;
    QCheckBox* chkDontShow;
    QPushButton* cmdOpen;
    QPushButton* cmdCancel;

protected:
    void done(int result) override;

private:
    void AddNewEntry(const char* key, const char* text, const char* icon);
    void RunNewEntry(const std::string& key);
    void OpenProject();
    void Browse();
    void Form_Unload();

    ProgramContext* context_;
    SettingsStore* settings_;
    frmMain* main_;
    bool unloaded_ = false;
};
