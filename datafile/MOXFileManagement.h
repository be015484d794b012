#pragma once

#include "DataFileReader.h"
#include "DataFiles.h"
#include "JOVClasses.h"
#include "MOXProject.h"
#include "ModelEvent.h"
#include "ProgramContext.h"
#include "SettingsStore.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Opens a project data file into the open project, saves the project to its
// file (with a backup copy of the previous version), saves it under a new
// name, and autosaves it to a file of its own: the file dialogs, the loading
// window, the pointer, the menus and the recent files around the reader and
// the writer of the file. Progress goes to the main window through the
// events, failures through the error report. The main window holds one for
// its whole life.
class MOXFileManagement {
public:
    // Takes the user's documents folder as the file dialog's start folder.
    MOXFileManagement(ProgramContext& context, SettingsStore& settings);

    // An open or a save (autosaves included) has finished successfully.
    ModelEvent<> ProjectSavedSuccessfully;
    // Progress of an open or save; 0 starts it.
    ModelEvent<std::int32_t> SavingProject;
    ModelEvent<const std::string&> ProjectSaveFailed;
    // Min, Max and Current of the progress display.
    ModelEvent<std::int32_t, std::int32_t, std::int32_t> SetMinMaxProgress;

    // Reads the file at FullPath, or the one the user picks when it is empty,
    // into the project and the classes that the caller prepared fresh. True
    // when the whole file was read; a damaged file gives False after its
    // error report, with what was read before the damage in the objects.
    // A file opened to recover it (Recovering) never enters the recent-file list.
    // Where a save that did not end left a whole text newer than the file,
    // that text is read in the file's place, the project marked modified,
    // and a box names it; nothing is renamed until the project is saved.
    bool OpenProject(MOXProject& CurrentProject, JOVClasses& Classes, const std::string& FullPath = {},
                     bool Recovering = false);

    // Saves to the project's file, or under a name the user picks when the
    // project has none or SaveAs is set, or, Autosaving, to the project's
    // autosave file. True when the file was written; a failed save leaves
    // the previous file as it was.
    bool SaveProject(MOXProject& CurrentProject, JOVClasses& Classes, bool Autosaving, bool SaveAs);

    // The file name the save dialog proposes (the common dialog's FileName).
    std::string ProposedFileName;

    // The private folder of the autosave files; empty for the one below the
    // user's data folder.
    std::filesystem::path AutosaveFolder;

private:
    void ForwardProgress(DataFileReader& reader);
    // Reports its own failure and then answers false.
    bool ReadClassInfo(JOVClasses& Classes, MOXProject& CurrentProject, DataFileReader& reader);
    // Reports a failed open and ends it; answers whether the file had been read.
    bool OpenFailed(const ErrorInfo& error, bool showLoading, bool read);

    // Reads the project from the text, its own file or what a killed save left.
    bool ReadFile(MOXProject& CurrentProject, JOVClasses& Classes, const std::filesystem::path& text,
                  bool Recovering = false);
    std::optional<std::filesystem::path> ChooseFileToOpen(MOXProject& CurrentProject);
    void ShowInvalidFile() const;
    void ShowOverSplash(const MessageBoxRequest& request) const;
    std::string TellOfUnendedSave(const std::string& FullPath);
    void ShowUnendedSave(const std::string& FullPath, const std::filesystem::path& text);
    bool ChooseFileToSave(MOXProject& CurrentProject);
    std::filesystem::path PrepareAutosaveFile(MOXProject& CurrentProject);
    void DropReservedAutosaveFile(MOXProject& CurrentProject);
    std::filesystem::path AutosaveFolderInUse() const;
    bool IsAutosaveFile(const std::string& FullPath) const;
    void StartDialogIn(const MOXProject& CurrentProject);

    ProgramContext* context_;
    SettingsStore* settings_;
    std::string dialogFolder_;
    // This run's autosave files by path, each held locked while the run
    // lasts: another program then leaves them alone.
    std::map<std::string, DataFiles::FileHandle> ownAutosaveFiles_;
    // What killed saves left that a box has named to the user: only these
    // may a save remove.
    std::vector<std::filesystem::path> toldLeftovers_;
};
