#pragma once

#include "ProgramContext.h"
#include "SettingsLayout.h"
#include "SettingsStore.h"

#include <array>
#include <cstddef>
#include <string>

class CodeGeneration;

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

    // Restores the last choices from the GenerateCodeSettings values and
    // empties the step labels.
    void Form_Load();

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

    // The result page.
    int Page = 0;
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
