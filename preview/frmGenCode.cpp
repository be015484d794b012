/*
 * Holds the state of the code generation wizard without its window. Form_Load restores the stored
 * options, and tmrStart_Timer starts a run. The run goes into the selected folder with the chosen
 * file handling and compile flag, or, when unattended, into OutputPath with overwrite, no compile
 * and an optional delete-first step. SetProcess attaches four listeners to the lent generator;
 * their callbacks fill the progress fields and then the result page. ReleaseProcess, which is also
 * called from the destructor, detaches them so the generator never calls a wizard that is gone.
 */
#include "frmGenCode.h"

#include "CodeGeneration.h"
#include "Conversions.h"
#include "FileErrors.h"
#include "SettingsLayout.h"
#include "VbError.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace G = SettingsLayout::GenerateCodeSettings;

bool IsReadOnly(const fs::file_status& status) {
    constexpr fs::perms writeBits = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    // A file counts as read-only only when owner, group and others all lack write permission: 0444
    // is read-only, 0644 is not.
    return (status.permissions() & writeBits) == fs::perms::none;
}

std::string NotDeletedText(const fs::path& path, const std::string& reason) {
    return "The file " + FileErrors::PathText(path) + " could not be deleted (" + reason +
           "), so nothing was generated.";
}

} // namespace

frmGenCode::frmGenCode(ProgramContext& context, SettingsStore& settings, CodeGeneration& MOX)
    : context_(&context), settings_(&settings), mox_(&MOX) {}

frmGenCode::~frmGenCode() {
    ReleaseProcess();
}

void frmGenCode::Form_Load() {
    // Each read goes through SelectOption, so a true value clears the options read before it. If
    // both Prompt and Overwrite are stored as true, only Overwrite stays selected.
    ReadOption(optPrompt, G::Prompt);
    ReadOption(optLeave, G::Leave);
    ReadOption(optOverwrite, G::Overwrite);
    // Values that select no option would overwrite every file unasked.
    if (!optPrompt && !optLeave && !optOverwrite) {
        optPrompt = true;
    }
    const auto value = SettingsLayout::ParseNumber(SettingsLayout::ReadOrDefault(*settings_, G::AutoCompile));
    // Any other number, or text that is not a number, keeps the default of 1 (ticked).
    if (value && (*value == 0 || *value == 1 || *value == 2)) {
        chkCompile = static_cast<int>(*value);
    }
    // Empties all three step labels before any run.
    lblProcess = {};
}

// Option buttons: selecting one clears the others; clearing one leaves none.
void frmGenCode::SelectOption(bool& option, bool value) {
    if (value) {
        // All three are cleared first, including the target, which is then set on the next line.
        optPrompt = optLeave = optOverwrite = false;
    }
    option = value;
}

void frmGenCode::ReadOption(bool& option, const SettingsLayout::Setting& setting) {
    try {
        SelectOption(option, Conversions::CBool(SettingsLayout::ReadOrDefault(*settings_, setting)));
    } catch (const VbError&) {
        // No truth value: the option stays as it is.
    }
}

long frmGenCode::FileHandlingCode() const {
    // Checked in the order Overwrite, Leave, Prompt, which gives codes 3, 2 and 1.
    return optOverwrite ? 3 : optLeave ? 2 : optPrompt ? 1 : 0;
}

void frmGenCode::tmrStart_Timer() {
    // SetProcess releases any earlier listeners before adding new ones, so repeated runs do not
    // register them twice.
    SetProcess(mox_);
    if (!context_->Unattended) {
        // Compilation happens only when the box is ticked (1); a greyed box (2) counts as no
        // compile.
        process_->GenerateCode(*context_->Project, *context_->Classes, SelectedFolder, FileHandlingCode(),
                               chkCompile == 1);
        return;
    }
    // The delete step runs only when DeleteFirst is set; if it fails, nothing is generated and the
    // outcome records why.
    if (context_->DeleteFirst && !DeleteFilesInOutputPath()) {
        Outcome = GenerationOutcome::DeletionFailed;
        return;
    }
    // Code 3 means overwrite, and false means no compile, regardless of the stored options.
    process_->GenerateCode(*context_->Project, *context_->Classes, OutputPath, 3, false);
}

// Regular files and links directly in the folder; a link goes, its target
// stays; subfolders stay. The first file that cannot go ends the step.
bool frmGenCode::DeleteFilesInOutputPath() {
    std::error_code error;
    std::vector<fs::path> files;
    for (fs::directory_iterator entry(OutputPath, error), end; !error && entry != end;
         entry.increment(error)) {
        // symlink_status does not follow links, so a link is listed as a link and removing it
        // leaves its target in place.
        const fs::file_status status = entry->symlink_status();
        if (fs::is_regular_file(status) || fs::is_symlink(status)) {
            files.push_back(entry->path());
        }
    }
    if (error) {
        ShowErrorsOccurred("The folder " + FileErrors::PathText(OutputPath) + " could not be read (" +
                           error.message() + "), so nothing was generated.");
        return false;
    }
    // Sorting by path makes the deletion order, and so which failure gets reported, the same on
    // every run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        // The status is read again at deletion time, in case the entry changed after listing.
        const fs::file_status status = fs::symlink_status(file, error);
        if (!error && fs::is_regular_file(status) && IsReadOnly(status)) {
            ShowErrorsOccurred(NotDeletedText(file, "it is read-only"));
            return false;
        }
        if (!error) {
            fs::remove(file, error);
        }
        // A file that has already vanished is not counted as a failure.
        if (error && error != std::errc::no_such_file_or_directory) {
            ShowErrorsOccurred(NotDeletedText(file, error.message()));
            return false;
        }
    }
    return true;
}

void frmGenCode::SetProcess(CodeGeneration* generator) {
    ReleaseProcess();
    process_ = generator;
    // The listener ids are stored in this fixed order, and ReleaseProcess removes them by index in
    // the same order.
    listeners_ = {
        generator->StatusChanged.AddListener(
            [this](int step, const std::string& message) { Process_StatusChanged(step, message); }),
        generator->Progress.AddListener([this](int percentage) { Process_Progress(percentage); }),
        generator->OperationComplete.AddListener(
            [this](const std::string& warnings) { Process_OperationComplete(warnings); }),
        generator->OperationAborted.AddListener(
            [this](const std::string& warnings) { Process_OperationAborted(warnings); }),
    };
}

// The generator outlives the wizard: it must not call a wizard that is gone.
void frmGenCode::ReleaseProcess() {
    // Nothing is registered before the first run or after a release.
    if (process_ == nullptr) {
        return;
    }
    process_->StatusChanged.RemoveListener(listeners_[0]);
    process_->Progress.RemoveListener(listeners_[1]);
    process_->OperationComplete.RemoveListener(listeners_[2]);
    process_->OperationAborted.RemoveListener(listeners_[3]);
    process_ = nullptr;
}

void frmGenCode::Process_StatusChanged(int CurrentStep, const std::string& Message) {
    // Steps 1 to 3 map to indices 0 to 2. For CurrentStep 2, the ticks are {true, false, false},
    // the bold flags are {false, true, false}, and only lblProcess[1] takes the message. A
    // CurrentStep of 4 ticks all three and bolds none.
    for (int step = 1; step <= 3; ++step) {
        const auto i = static_cast<std::size_t>(step - 1);
        imgStep[i] = step < CurrentStep;
        lblProcessBold[i] = step == CurrentStep;
        if (step == CurrentStep) {
            lblProcess[i] = Message;
        }
    }
}

void frmGenCode::Process_Progress(int Percentage) {
    ProgressValue = Percentage;
}

void frmGenCode::Process_OperationComplete(const std::string& Warnings) {
    Outcome = GenerationOutcome::Complete;
    ShowResultPage(true, Warnings);
    if (context_->Unattended) {
        // In an unattended run, success closes the wizard.
        cmdCancel_Click();
    }
}

void frmGenCode::Process_OperationAborted(const std::string& Warnings) {
    Outcome = GenerationOutcome::Aborted;
    ShowResultPage(false, Warnings);
    if (context_->Unattended) {
        // txtWarnings was set by ShowResultPage just above, so this call must follow it.
        ShowErrorsOccurred(txtWarnings);
    }
}

void frmGenCode::ShowResultPage(bool complete, const std::string& Warnings) {
    Page = 4;
    lblOpenProjectVisible = complete;
    lblInst15 = complete ? "Code Generation Complete!" : "Code Generation Incomplete...";
    txtWarningsVisible = true;
    // lblWarnings changes only when there are warnings; otherwise it keeps its earlier text.
    if (!Warnings.empty()) {
        lblWarnings = complete ? "The operation completed with the following messages:"
                               : "The operation completed with the following warnings:";
        txtWarnings = Warnings;
    } else {
        txtWarnings = complete ? "The operation completed successfully."
                               : "The operation did not complete successfully.";
    }
    cmdNextVisible = false;
    cmdBackVisible = false;
    cmdCancelCaption = "&Close";
    cmdCancelEnabled = true;
}

void frmGenCode::ShowErrorsOccurred(const std::string& text) {
    context_->MessageBox({.Text = text,
                          .Title = "Errors Occurred",
                          .Buttons = MsgButtons::OK,
                          .Icon = MsgIcon::Exclamation,
                          .ShowWhenUnattended = true});
}

void frmGenCode::cmdCancel_Click() {
    // Only sets the flag; the wizard's window acts on it.
    Unloaded = true;
}
