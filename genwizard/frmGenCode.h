#pragma once

#include "ProgramContext.h"
#include "SettingsLayout.h"
#include "SettingsStore.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <system_error>

class CodeGeneration;
class FileConflictResolver;

// How the wizard's last run ended.
enum class GenerationOutcome {
    NotRun,
    Complete,       // OperationComplete
    Aborted,        // OperationAborted
    DeletionFailed, // the unattended delete-first step stopped before the run
};

// The generation wizard without its window: the stored choices, the start of
// a run (interactive or unattended) and the texts its progress and result
// pages show. The wizard's window puts its pages on these members.
class frmGenCode {
public:
    // MOX is the main window's one generator, lent to the wizard for a run.
    frmGenCode(ProgramContext& context, SettingsStore& settings, CodeGeneration& MOX);
    ~frmGenCode();
    frmGenCode(const frmGenCode&) = delete;
    frmGenCode& operator=(const frmGenCode&) = delete;

    // Sets the introduction, restores the last choices from the
    // GenerateCodeSettings values and empties the step labels.
    void Form_Load();

    // The buttons below the pages: Next moves 0 to 1 to 2, Finish (Next on
    // page 2) stores the choices and enables tmrStart; Back moves 2 to 1 to 0.
    void cmdNext_Click();
    void cmdBack_Click();
    // The folder popup's tools; only "NewFolder" does anything: it asks for
    // a name, creates that folder under the selected one and selects it.
    void actBar_ToolClick(const std::string& ToolName);
    // Tells why a folder could not be created: "Permission Denied" for a
    // refusal, the error report for any other failure.
    void ShowCreateFolderFailure(std::error_code error);
    // The project group the result page's link opens.
    std::string OpenProjectPath() const;

    // The file handling the options give: Prompt 1, Leave 2, Overwrite 3,
    // the last selected one in that order; 0 when none is selected.
    long FileHandlingCode() const;

    // The start of a run: with the folder and choices of the pages, or in an
    // unattended run into OutputPath (delete-first, back up and overwrite,
    // no compile). Returns when the run is over.
    void tmrStart_Timer();

    void Process_StatusChanged(int CurrentStep, const std::string& Message);
    void Process_Progress(int Percentage);
    void Process_OperationComplete(const std::string& Warnings);
    void Process_OperationAborted(const std::string& Warnings);
    // Close ("&Cancel", "&Close" on the result page): unloads the wizard.
    void cmdCancel_Click();

    // The output folder of an unattended run.
    std::string OutputPath;
    // The generator whose run events the wizard handles; none until a run
    // is prepared.
    CodeGeneration* Process() const { return process_; }
    // The folder selected on the folder page (the interactive run's folder).
    std::string SelectedFolder;
    // The prompt for a new folder's name; "" when the user cancels.
    std::function<std::string()> NewFolderName;
    // Answers the existing files of an interactive run asked about.
    FileConflictResolver* ConflictResolver = nullptr;
    // Called after each run event, so that a window shows the new state
    // while the run goes on.
    std::function<void()> RunEventShown;

    // The welcome page.
    std::string lblIntroduction;

    // The options page.
    bool optPrompt = true;
    bool optLeave = false;
    bool optOverwrite = false;
    int chkCompile = 1; // 0 clear, 1 ticked, 2 greyed

    // The progress page.
    std::array<std::string, 3> lblProcess;
    std::array<bool, 3> lblProcessBold{};
    std::array<bool, 3> imgStep{}; // the ticks shown
    int ProgressValue = 0;

    // The page shown and the buttons.
    int Page = 0;
    bool cmdBackEnabled = false;
    bool cmdNextEnabled = true;
    std::string cmdNextCaption = "&Next >";
    // Finish enables the 200 ms one-shot start of the run.
    bool tmrStartEnabled = false;

    // The result page.
    std::string lblInst15; // the heading
    bool lblOpenProjectVisible = false;
    std::string lblWarnings = "Code Generation Summary:";
    std::string txtWarnings;
    bool txtWarningsVisible = false;
    bool cmdNextVisible = true;
    bool cmdBackVisible = true;
    std::string cmdCancelCaption = "&Cancel";
    bool cmdCancelEnabled = true;

    bool Unloaded = false;
    GenerationOutcome Outcome = GenerationOutcome::NotRun;

private:
    void LeaveWelcomePage();
    void LeaveFolderPage();
    void Finish();
    void WriteChoices();
    void ShowInvalidFolderName();
    void CreateFolder(const std::string& name);
    void RunInteractive();
    void ShowRunEvent();
    void SetProcess(CodeGeneration* generator);
    void ReleaseProcess();
    void SelectOption(bool& option, bool value);
    void ReadOption(bool& option, const SettingsLayout::Setting& setting);
    void ShowResultPage(bool complete, const std::string& Warnings);
    // The unattended delete-first step: false (with the message shown where
    // "Errors Occurred" goes) when a file could not be deleted.
    bool DeleteFilesInOutputPath();
    void ShowErrorsOccurred(const std::string& text);

    ProgramContext* context_;
    SettingsStore* settings_;
    CodeGeneration* mox_;
    CodeGeneration* process_ = nullptr;
    std::array<std::size_t, 4> listeners_{};
};
