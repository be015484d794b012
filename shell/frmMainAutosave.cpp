// The main window's autosave, the recovery of autosaved projects at start,
// the start dialog and the recent-file list.
#include "AutosaveStatus.h"
#include "CommandBar.h"
#include "DataFiles.h"
#include "FileErrors.h"
#include "Globals.h"
#include "QtText.h"
#include "RecentProjects.h"
#include "RegistryAccess.h"
#include "frmMain.h"
#include "frmStartup.h"

#include <QAction>
#include <QLabel>
#include <QTimer>
#include <filesystem>

namespace {

// The first recent-file tool follows the fifth tool of the File menu, Startup.
constexpr int FirstRecentFilePosition = 5;

bool IsFile(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

// An ended run's autosave file that holds nothing: the run ended, or its
// first autosave failed, before a project was written into it.
bool IsEmptyFile(const std::filesystem::path& path) {
    std::error_code noSize;
    return std::filesystem::file_size(path, noSize) == 0 && !noSize;
}

// An entry whose file a running program holds is that program's own, not the
// mark of a run that ended abnormally: it is neither offered nor forgotten.
std::vector<SettingsEntry> EntriesOfEndedRuns(const SettingsStore& settings) {
    std::vector<SettingsEntry> entries;
    for (SettingsEntry& entry : settings.AllValues(SettingsSections::TempFiles)) {
        if (!DataFiles::IsHeldByRunningProgram(entry.Value)) {
            entries.push_back(std::move(entry));
        }
    }
    return entries;
}

std::string Upper(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

} // namespace

void frmMain::tmrAutosave_Timer() {
    if (!Project->AutosaveProject) {
        AutosaveTicks = 0;
        return;
    }
    if (++AutosaveTicks < 2) {
        return;
    }
    ++Project->AutosaveCurrentInterval;
    if (Project->AutosaveCurrentInterval >= Project->AutosaveProjectInterval && Project->Modified()) {
        // A failed autosave has reported itself and must not claim to be done.
        const bool saved = FileManagement->SaveProject(*Project, *Classes, true, false);
        // An autosave is no save: closing still asks.
        Project->SetModified(true);
        Project->AutosaveCurrentInterval = 0;
        if (saved) {
            const QTime now = Clock();
            StatusPanel->setText(QString::fromStdString(AutosavedAtText(now.hour(), now.minute())));
        }
    }
    AutosaveTicks = 0;
}

// Without a command line the first entry whose file can be read is recovered
// silently and the others wait for a later start; with one, the user is asked.
// Nobody can answer without a display: the entries then stay as they are.
frmMain::RecoveryOutcome frmMain::RecoverAutosavedProjects(const std::vector<std::string>& arguments) {
    if (context_->Headless) {
        return RecoveryOutcome::GoOn;
    }
    const std::vector<SettingsEntry> entries = EntriesOfEndedRuns(*settings_);
    for (const SettingsEntry& entry : entries) {
        // Only a regular file is opened: a pipe would block the start.
        if (!IsFile(entry.Value)) {
            settings_->DeleteValue(SettingsSections::TempFiles, entry.Name);
            continue;
        }
        // A newer text that a killed autosave left takes the file's place;
        // an empty file without one has nothing to recover: neither offered
        // nor left behind.
        if (!TakeUnendedAutosave(entry.Value) && IsEmptyFile(entry.Value)) {
            std::error_code ignored;
            std::filesystem::remove(entry.Value, ignored);
            settings_->DeleteValue(SettingsSections::TempFiles, entry.Name);
            continue;
        }
        if (arguments.empty()) {
            const bool recovered = RecoverProject(entry.Value);
            settings_->DeleteValue(SettingsSections::TempFiles, entry.Name);
            if (recovered) {
                return RecoveryOutcome::GoOn;
            }
            continue;
        }
        if (StartupCommandLine.Words.empty()) {
            continue;
        }
        const std::string& firstWord = StartupCommandLine.Words.front().Text;
        std::error_code noFolder;
        if (IsFile(std::filesystem::current_path(noFolder) / firstWord)) {
            // A clean close of this run forgets the entry the question
            // offered; entries no start offered stay for a later one.
            NoteTempFile(entry.Value);
            return RecoverBeforeCommandLine(entry.Value);
        }
        if (Upper(firstWord) == "/NOSPLASH") {
            continue;
        }
        if (context_->Forms.frmSplash) {
            Globals::SetWindowTopMost(*context_, false, context_->SplashWindow);
        }
        context_->MessageBox({.Text = "The file does not exist. Please restart application.",
                              .Buttons = MsgButtons::OK,
                              .Icon = MsgIcon::Critical});
        return RecoveryOutcome::EndLoad;
    }
    return RecoveryOutcome::GoOn;
}

// The question before the project named on the command line is opened.
frmMain::RecoveryOutcome frmMain::RecoverBeforeCommandLine(const std::string& AutosaveFile) {
    const MsgResult answer = context_->MessageBox(
        {.Text = "There is a file that is able to be recovered from a previous session.\r\n"
                 "You have also chosen to open an existing file.\r\n"
                 "Click 'Yes' to recover the file from the previous session, OR \r\n"
                 "Click 'No' to open the existing file (THE RECOVERABLE FILE WILL BE LOST)\r\n"
                 "Click 'Cancel' to end this application. (The recoverable file will remain intact.)",
         .Title = "Recoverable File Detected",
         .Buttons = MsgButtons::YesNoCancel,
         .Icon = MsgIcon::Exclamation});
    if (answer == MsgResult::Cancel) {
        return RecoveryOutcome::EndProgram;
    }
    if (answer == MsgResult::No) {
        return RecoveryOutcome::GoOn;
    }
    if (RecoverProject(AutosaveFile)) {
        return RecoveryOutcome::EndLoad;
    }
    const MsgResult failed = context_->MessageBox(
        {.Text = "Unable to recover lost file. Do you want to open the other file you originally wanted?",
         .Title = "Recovery Failed",
         .Buttons = MsgButtons::YesNoCancel,
         .Icon = MsgIcon::Question});
    if (failed == MsgResult::Cancel) {
        return RecoveryOutcome::EndProgram;
    }
    return failed == MsgResult::Yes ? RecoveryOutcome::GoOn : RecoveryOutcome::EndLoad;
}

// An autosave killed before its rename left its text in its temporary file
// beside the autosave file, empty after a first autosave: a whole text newer
// than the file takes the file's place, to be recovered as any other. Of a
// first autosave's text cut short the user learns where it is, since the
// empty file and its entry then go.
bool frmMain::TakeUnendedAutosave(const std::string& AutosaveFile) {
    if (const auto newer = DataFiles::NewerWholeText(AutosaveFile)) {
        std::error_code error;
        std::filesystem::rename(*newer, AutosaveFile, error);
        if (!error) {
            return true;
        }
    }
    if (IsEmptyFile(AutosaveFile) && !DataFiles::TemporaryFilesOf(AutosaveFile).empty()) {
        if (context_->Forms.frmSplash) {
            Globals::SetWindowTopMost(*context_, false, context_->SplashWindow);
        }
        context_->MessageBox({.Text = "Unable to recover file: " + FileErrors::PathText(AutosaveFile) +
                                      DataFiles::InterruptedSaveText(AutosaveFile),
                              .Title = "Save Did Not End",
                              .Icon = MsgIcon::Exclamation});
    }
    return false;
}

// Reads an autosave file through the open routine. The recovered project is
// not the autosave file's: Save asks for a name, proposing the file name it
// was saved under.
bool frmMain::RecoverProject(const std::string& AutosaveFile) {
    if (!OpenProjectFile(AutosaveFile, true)) {
        return false;
    }
    Project->FullPath.clear();
    Project->Recovered = true;
    Project->SetModified(true);
    StatusPanel->setText("File Recovered");
    ShowOpenedProject();
    return true;
}

void frmMain::tmrStartup_Timer() {
    tmrStartup->stop();
    if (!Project->Recovered) {
        ShowStartupDialog();
    }
    // An update was started: the window closes, asking about unsaved changes.
    if (UpdateStarted) {
        Unload(0);
    }
}

void frmMain::ShowStartupDialog() {
    frmStartup dialog(*context_, *settings_, *this);
    if (dialog.Form_Load()) {
        dialog.exec();
    }
}

void frmMain::ShowOpenedProject() {
    if (Parts.DisplayClasses) {
        Parts.DisplayClasses();
    }
    if (Parts.ExpandAllNodes) {
        Parts.ExpandAllNodes();
    }
}

// The tools "MRU5", "MRU6", ... follow Startup, before the placeholder MRU,
// which is hidden once anything is stored.
void frmMain::LoadRecentList() {
    const auto projects = RecentProjects(*settings_, RecentListKind::FileMenu);
    if (!projects) {
        return;
    }
    RemoveRecentFileTools();
    actBar->SetVisible("popFile", "MRU", false);
    int position = FirstRecentFilePosition;
    for (const RecentProject& project : *projects) {
        const int number = position - FirstRecentFilePosition + 1;
        QAction* tool =
            actBar->CreateTool("MRU" + std::to_string(position),
                               "&" + QString::number(number) + " " + ToQString(project.ProjectName));
        actBar->InsertTool("popFile", tool, position);
        actBar->SetBeginGroup("popFile", tool, position == FirstRecentFilePosition);
        CommandBar::SetTag(tool, project.FullPath);
        tool->setStatusTip(ToQString(project.ProjectName));
        actBar->RecalcLayout();
        ++position;
    }
}

void frmMain::RemoveRecentFileTools() {
    for (QAction* tool : actBar->Tools("popFile")) {
        const std::string name = CommandBar::Name(tool);
        if (name.size() > 3 && name.compare(0, 3, "MRU") == 0) {
            actBar->RemoveTool("popFile", name);
        }
    }
}
