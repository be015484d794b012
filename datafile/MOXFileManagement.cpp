#include "MOXFileManagement.h"

#include "DataFile.h"
#include "DataFileWriter.h"
#include "DataFiles.h"
#include "FileErrors.h"
#include "Globals.h"
#include "RegistryAccess.h"
#include "UserDataFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <optional>
#include <vector>

namespace {

const std::string ProjectFilter = "Verimond Project|*.jov|All Files|*.*";
// Hide the read-only box, keep the current folder, the path and the file
// must exist, share-aware, explorer style, long names.
constexpr long OpenFlags = 2643980;
// Ask before overwriting, hide the read-only box, the path must exist.
constexpr long SaveFlags = 2054;

// A project saved again is about as long as its file: its text then grows
// in one piece, not by doubling. The file may be another one that the save
// replaces, so the room taken ahead is bounded.
std::size_t ExpectedSize(const std::string& FullPath) {
    constexpr std::uintmax_t MostAhead = std::uintmax_t{64} << 20;
    std::error_code unknown;
    const std::uintmax_t size = std::filesystem::file_size(FullPath, unknown);
    return unknown ? 0 : static_cast<std::size_t>(std::min(size + size / 16, MostAhead));
}

// The project that a chosen file opens as, and the file whose text is read.
struct ProjectText {
    std::string FullPath;
    std::filesystem::path Text;
};

// A project's own file gives way to a newer whole text that a killed save
// left beside it; such a text chosen by its hidden name opens as its
// project's, so that a save writes the project file.
ProjectText ProjectTextOf(const std::string& chosen) {
    if (const auto project = DataFiles::ProjectOfTemporaryFile(chosen)) {
        return {project->string(), chosen};
    }
    return {chosen, DataFiles::NewerWholeText(chosen).value_or(chosen)};
}

} // namespace

MOXFileManagement::MOXFileManagement(ProgramContext& context, SettingsStore& settings)
    : context_(&context), settings_(&settings), dialogFolder_(context.UI().DocumentsFolder()) {}

bool MOXFileManagement::OpenProject(MOXProject& CurrentProject, JOVClasses& Classes,
                                    const std::string& FullPath, bool Recovering) {
    if (FullPath.empty()) {
        const std::optional<std::filesystem::path> text = ChooseFileToOpen(CurrentProject);
        if (!text) {
            context_->IsOpeningProject = false;
            return false;
        }
        return ReadFile(CurrentProject, Classes, *text);
    }
    const ProjectText opened = ProjectTextOf(FullPath);
    const bool ownText = opened.Text == FullPath;
    std::error_code ignored;
    if (ownText && !std::filesystem::exists(FullPath, ignored)) {
        ShowOverSplash({.Text = "Unable to open file: " + FileErrors::PathText(FullPath) +
                                "\r\nFile no longer exists." + TellOfUnendedSave(FullPath),
                        .Title = "Unable to open file",
                        .Icon = MsgIcon::Exclamation,
                        .ShowWhenUnattended = true});
        return false;
    }
    if (ownText && DataFiles::FirstLineOf(FullPath) != std::string(DataFile::HeaderLine)) {
        ShowInvalidFile();
        return false;
    }
    CurrentProject.FullPath = opened.FullPath;
    CurrentProject.FileName = DataFiles::FileTitleOf(opened.FullPath);
    return ReadFile(CurrentProject, Classes, opened.Text, Recovering);
}

void MOXFileManagement::ShowOverSplash(const MessageBoxRequest& request) const {
    if (context_->Forms.frmSplash) {
        Globals::SetWindowTopMost(*context_, false, context_->SplashWindow);
    }
    context_->MessageBox(request);
}

// What a save that did not end left beside the file, as the lines of a box;
// the next save may remove what the user has thus been told of.
std::string MOXFileManagement::TellOfUnendedSave(const std::string& FullPath) {
    const std::string text = DataFiles::InterruptedSaveText(FullPath);
    for (const std::filesystem::path& leftover : DataFiles::LeftoverFiles(FullPath)) {
        if (std::find(toldLeftovers_.begin(), toldLeftovers_.end(), leftover) == toldLeftovers_.end()) {
            toldLeftovers_.push_back(leftover);
        }
    }
    return text;
}

// The user learns where the versions that a killed save left are, and which
// text was opened: the file under the name, or a newer text the killed save
// left, which the next save puts under the name.
void MOXFileManagement::ShowUnendedSave(const std::string& FullPath, const std::filesystem::path& text) {
    std::string lines = TellOfUnendedSave(FullPath);
    if (text != FullPath) {
        lines += "\r\nOpened instead: " + FileErrors::PathText(text) +
                 "\r\nSaving the project writes this text to " + FileErrors::PathText(FullPath) +
                 " and then removes the files the save left.";
    }
    if (!lines.empty()) {
        ShowOverSplash({.Text = "Opening file: " + FileErrors::PathText(FullPath) + lines,
                        .Title = "Save Did Not End",
                        .Icon = MsgIcon::Exclamation,
                        .ShowWhenUnattended = true});
    }
}

void MOXFileManagement::ShowInvalidFile() const {
    context_->MessageBox(
        {.Text = "This file is not a Verimond Professional 2000 Data File. Unable to open file.",
         .Title = "Invalid File",
         .Icon = MsgIcon::Critical,
         .ShowWhenUnattended = true});
}

// Cancel, or a file that cannot be read, ends the open without a word.
// Answers the file whose text is to be read.
std::optional<std::filesystem::path> MOXFileManagement::ChooseFileToOpen(MOXProject& CurrentProject) {
    StartDialogIn(CurrentProject);
    const auto choice = context_->UI().ShowOpen({.DefaultExt = "jov",
                                                 .Filter = ProjectFilter,
                                                 .DialogTitle = "Open Project",
                                                 .Flags = OpenFlags,
                                                 .InitDir = dialogFolder_});
    if (!choice) {
        return std::nullopt;
    }
    const std::string chosen = Trim(choice->FileName);
    const auto firstLine = DataFiles::FirstLineOf(chosen);
    if (!firstLine) {
        return std::nullopt;
    }
    if (*firstLine != DataFile::HeaderLine) {
        ShowInvalidFile();
        return std::nullopt;
    }
    const ProjectText opened = ProjectTextOf(chosen);
    CurrentProject.FullPath = opened.FullPath;
    CurrentProject.FileName =
        opened.FullPath == chosen ? choice->FileTitle : DataFiles::FileTitleOf(opened.FullPath);
    return opened.Text;
}

bool MOXFileManagement::ReadFile(MOXProject& CurrentProject, JOVClasses& Classes,
                                 const std::filesystem::path& text, bool Recovering) {
    UserInterface& ui = context_->UI();
    const bool showLoading = !context_->Unattended;
    bool result = false;
    ShowUnendedSave(CurrentProject.FullPath, text);
    try {
        if (showLoading) {
            ui.ShowLoadingWindow();
        }
        ui.SetLoadingText("Opening Datasource Connection...Please wait");
        ui.SetMousePointer(MousePointer::Hourglass);
        SetMinMaxProgress.Raise(1, 100, 1);
        SavingProject.Raise(0);
        SavingProject.Raise(1);
        std::ifstream file(text, std::ios::binary);
        if (!file) {
            throw FileErrors::FromErrno(errno, "cannot read " + FileErrors::PathText(text));
        }
        DataFileReader reader(*context_, file);
        ForwardProgress(reader);
        context_->IsOpeningProject = true;
        SavingProject.Raise(10);
        if (const auto damage = reader.ReadProjectSection(CurrentProject)) {
            return OpenFailed(damage->Error, showLoading, result);
        }
        ui.SetLoadingText("Opening Project...");
        SavingProject.Raise(25);
        if (!ReadClassInfo(Classes, CurrentProject, reader)) {
            // Reported by the class reader; a damaged project must not pass for a good one.
            context_->IsOpeningProject = false;
            ui.SetMousePointer(MousePointer::Default);
            if (showLoading) {
                ui.UnloadLoadingWindow();
            }
            return false;
        }
        SetMinMaxProgress.Raise(1, 100, 100);
        SavingProject.Raise(100);
        file.close();
        result = true;
        ui.SetMousePointer(MousePointer::Default);
        // A text that is not yet under the project's name is a change to save.
        CurrentProject.SetModified(text != CurrentProject.FullPath);
        context_->IsOpeningProject = false;
        ProjectSavedSuccessfully.Raise();
        if (!Recovering && !IsAutosaveFile(CurrentProject.FullPath)) {
            Globals::AddToRecentFiles(*context_, *settings_, CurrentProject.FullPath);
        }
        ui.SetMenus(2);
        if (showLoading) {
            ui.UnloadLoadingWindow();
        }
        return true;
    } catch (...) {
        return OpenFailed(ErrorInfo::Current(), showLoading, result);
    }
}

// The class section's progress is the open's.
void MOXFileManagement::ForwardProgress(DataFileReader& reader) {
    reader.SetMinMaxProgress.AddListener([this](std::int32_t min, std::int32_t max, std::int32_t current) {
        SetMinMaxProgress.Raise(min, max, current);
    });
    reader.SavingProject.AddListener([this](std::int32_t current) { SavingProject.Raise(current); });
}

bool MOXFileManagement::OpenFailed(const ErrorInfo& error, bool showLoading, bool read) {
    context_->IsOpeningProject = false;
    Globals::ShowError(*context_, "MOXFileManagement", "OpenProject", Severity::Warning, {}, error);
    if (showLoading) {
        context_->UI().UnloadLoadingWindow();
    }
    return read;
}

bool MOXFileManagement::ReadClassInfo(JOVClasses& Classes, MOXProject& CurrentProject,
                                      DataFileReader& reader) {
    std::optional<DataFileError> damage;
    try {
        context_->UI().SetMousePointer(MousePointer::Hourglass);
        SavingProject.Raise(50);
        damage = reader.ReadClassSection(CurrentProject, Classes);
    } catch (...) {
        damage = DataFileError{ErrorInfo::Current()};
    }
    if (damage) {
        Globals::ShowError(*context_, "MOXFileManagement", "ReadClassInfo", Severity::Error, {},
                           damage->Error);
    }
    return !damage;
}

bool MOXFileManagement::SaveProject(MOXProject& CurrentProject, JOVClasses& Classes, bool Autosaving,
                                    bool SaveAs) {
    UserInterface& ui = context_->UI();
    const bool newName = !Autosaving && (CurrentProject.FullPath.empty() || SaveAs);
    if (newName && !ChooseFileToSave(CurrentProject)) {
        ui.SetMousePointer(MousePointer::Default);
        return false;
    }
    bool result = false;
    const bool firstAutosave = Autosaving && CurrentProject.TempFileName.empty();
    try {
        // Built first: a project that cannot be written touches no file.
        const std::string text = DataFileText(CurrentProject, Classes, ExpectedSize(CurrentProject.FullPath));
        std::filesystem::path target = CurrentProject.FullPath;
        if (Autosaving) {
            target = PrepareAutosaveFile(CurrentProject);
        } else if (newName) {
            SavingProject.Raise(0);
            SavingProject.Raise(1);
        } else {
            ui.SetMousePointer(MousePointer::Hourglass);
            SavingProject.Raise(0);
            SetMinMaxProgress.Raise(1, 100, 1);
            SavingProject.Raise(1);
        }
        ui.SetMousePointer(MousePointer::Hourglass);
        SavingProject.Raise(10);
        if (Autosaving) {
            ownAutosaveFiles_[target.string()] = DataFiles::WriteFileAtomically(target, text);
        } else if (newName) {
            DataFiles::WriteFileAtomically(target, text);
        } else {
            DataFiles::SaveWithBackup(CurrentProject.FullPath, text, toldLeftovers_);
        }
        SavingProject.Raise(100);
        CurrentProject.SetModified(false);
        result = true;
        ui.SetMousePointer(MousePointer::Default);
        ProjectSavedSuccessfully.Raise();
        Globals::AddToRecentFiles(*context_, *settings_, CurrentProject.FullPath);
        return true;
    } catch (...) {
        ui.SetMousePointer(MousePointer::Default);
        if (firstAutosave) {
            DropReservedAutosaveFile(CurrentProject);
        }
        Globals::ShowError(*context_, "MOXFileManagement", "SaveProject", Severity::Warning);
        ProjectSaveFailed.Raise("Unable to save file. Please try again.");
        return result;
    }
}

// Cancel ends the save without a word.
bool MOXFileManagement::ChooseFileToSave(MOXProject& CurrentProject) {
    StartDialogIn(CurrentProject);
    const auto choice = context_->UI().ShowSave({.DefaultExt = "jov",
                                                 .Filter = ProjectFilter,
                                                 .DialogTitle = "Save Project As",
                                                 .Flags = SaveFlags,
                                                 .InitDir = dialogFolder_,
                                                 .FileName = ProposedFileName});
    if (!choice) {
        return false;
    }
    CurrentProject.FullPath = Trim(choice->FileName);
    CurrentProject.FileName = choice->FileTitle;
    return true;
}

// The project's own autosave file; the first autosave creates it under a
// fresh name, never replacing another file, and registers it for recovery.
// The file is held locked from its creation on, so that its entry is never
// seen unheld while this program runs.
std::filesystem::path MOXFileManagement::PrepareAutosaveFile(MOXProject& CurrentProject) {
    if (CurrentProject.TempFileName.empty()) {
        const auto folder = AutosaveFolderInUse();
        DataFiles::MakePrivateFolder(folder);
        auto [name, held] = DataFiles::CreateAutosaveFile(folder);
        CurrentProject.TempFileName = (folder / name).string();
        ownAutosaveFiles_[CurrentProject.TempFileName] = std::move(held);
        SavingProject.Raise(0);
        SavingProject.Raise(1);
        settings_->SetValue(SettingsSections::TempFiles, name, CurrentProject.TempFileName);
    } else {
        SavingProject.Raise(0);
        SavingProject.Raise(1);
    }
    return CurrentProject.TempFileName;
}

// A first autosave that failed leaves nothing a later start could offer: its
// reserved file holds no project. The file goes before its entry, since an
// entry whose file is gone is dropped silently. The next autosave reserves
// again.
void MOXFileManagement::DropReservedAutosaveFile(MOXProject& CurrentProject) {
    if (CurrentProject.TempFileName.empty()) {
        return;
    }
    const std::filesystem::path reserved = CurrentProject.TempFileName;
    std::error_code ignored;
    std::filesystem::remove(reserved, ignored);
    ownAutosaveFiles_.erase(CurrentProject.TempFileName);
    settings_->DeleteValue(SettingsSections::TempFiles, reserved.filename().string());
    CurrentProject.TempFileName.clear();
}

std::filesystem::path MOXFileManagement::AutosaveFolderInUse() const {
    return AutosaveFolder.empty() ? DataFiles::DefaultAutosaveFolder() : AutosaveFolder;
}

// A recovered autosave file is no project file of the user's: it never
// enters the recent-file list. Where the user's data folder is not known,
// no autosave file can have been made in it.
bool MOXFileManagement::IsAutosaveFile(const std::string& FullPath) const {
    if (AutosaveFolder.empty() && UserDataFolder().empty()) {
        return false;
    }
    return std::filesystem::path(FullPath).parent_path().lexically_normal() ==
           AutosaveFolderInUse().lexically_normal();
}

void MOXFileManagement::StartDialogIn(const MOXProject& CurrentProject) {
    if (!CurrentProject.FullPath.empty()) {
        dialogFolder_ = CurrentProject.FullPath.substr(0, CurrentProject.FullPath.find_last_of('/') + 1);
    }
}
