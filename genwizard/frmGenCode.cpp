/*
 * Drives the code-generation wizard as plain state that the form displays. The pages are welcome
 * (0), folder (1), options (2), running (3) and result (4), and Next and Back move between the
 * first three. Finishing saves the file-handling and compile choices and enables a start timer;
 * tmrStart_Timer then hands the project, the classes, the folder and the choices to
 * CodeGeneration. The generator's four events are connected through SetProcess and disconnected
 * through ReleaseProcess, and they update the step labels, the progress value and the result page.
 * In unattended mode the run uses OutputPath, can first delete the folder's files, and closes the
 * wizard itself when it completes.
 */
#include "frmGenCode.h"

#include "CodeGeneration.h"
#include "Conversions.h"
#include "FileErrors.h"
#include "Globals.h"
#include "MOXProject.h"
#include "SettingsLayout.h"
#include "VbError.h"
#include "run/GeneratedFiles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace G = SettingsLayout::GenerateCodeSettings;

constexpr char CrLf[] = "\r\n";

// The address in parentheses is a placeholder of ours.
constexpr char ComponentServicesNote[] =
    "The generated COM Object code requires the Corvellan\x99 Merivane application to be installed on your "
    "Transaction Server(s). Please see the help file and search for 'Transaction Server' for detailed "
    "instructions on setting up your Transaction Server(s). "
    "You will also need to distribute the Microsoft XML 2.0 Parser with your COM Object. "
    "(https://www.example.com/downloads/xml-parser)";

// The transaction-server note is included only for projects with MTSEnabled; the other sentences
// are always present.
std::string IntroductionText(bool MTSEnabled) {
    return std::string(
               "This wizard will generate a complete Visual Basic Project based on the objects you have "
               "defined. You can specify the directory that these files will be saved to. ") +
           (MTSEnabled ? ComponentServicesNote : "") +
           "Interface forms will also be generated and placed into the target directory. ";
}

std::string TruthText(bool value) {
    return value ? "True" : "False";
}

// The folder to show for a stored path: the path itself, or the nearest
// folder above it that still exists; none for an empty path or one that is
// not absolute (a path written on another system).
std::string NearestExistingFolder(const std::string& stored) {
    // An empty path is not absolute, so it also gives no folder.
    fs::path folder(stored);
    if (!folder.is_absolute()) {
        return {};
    }
    std::error_code error;
    // The error code keeps is_directory from throwing on a part that cannot be read. The root has
    // no relative path, so the loop stops there. For example, "/home/a/gone/x" with "gone" missing
    // gives "/home/a".
    while (!fs::is_directory(folder, error) && folder.has_relative_path()) {
        folder = folder.parent_path();
    }
    return folder.string();
}

// One separator between the folder and the name, also under the root.
std::string JoinFolderName(const std::string& folder, const std::string& name) {
    // For example, "/" and "out" give "/out", and "/home/a" and "out" give "/home/a/out".
    return !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool IsPermissionRefusal(std::error_code error) {
    return error == std::errc::permission_denied || error == std::errc::operation_not_permitted;
}

// Gives the generator the run's conflict dialog, and the one it had back.
class ResolverForRun {
public:
    ResolverForRun(CodeGeneration& generator, FileConflictResolver* resolver)
        : generator_(generator), previous_(generator.ConflictResolver) {
        // The destructor puts the previous resolver back even when GenerateCode throws, so the
        // generator never keeps a pointer to this wizard's resolver.
        generator.ConflictResolver = resolver;
    }
    ~ResolverForRun() { generator_.ConflictResolver = previous_; }
    ResolverForRun(const ResolverForRun&) = delete;
    ResolverForRun& operator=(const ResolverForRun&) = delete;

private:
    CodeGeneration& generator_;
    FileConflictResolver* previous_;
};

bool IsReadOnly(const fs::file_status& status) {
    constexpr fs::perms writeBits = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    // A file counts as read-only only when no write bit is set for any of owner, group or others.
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
    lblIntroduction = IntroductionText(context_->Project && context_->Project->MTSEnabled);
    // Each true setting clears the options read before it, so when several settings are true the
    // last one read wins, and Overwrite is read last.
    ReadOption(optPrompt, G::Prompt);
    ReadOption(optLeave, G::Leave);
    ReadOption(optOverwrite, G::Overwrite);
    // Values that select no option would overwrite every file unasked.
    if (!optPrompt && !optLeave && !optOverwrite) {
        optPrompt = true;
    }
    const auto value = SettingsLayout::ParseNumber(SettingsLayout::ReadOrDefault(*settings_, G::AutoCompile));
    // Only 0, 1 and 2 are accepted; any other value, or one that is not a number, leaves
    // chkCompile as it was.
    if (value && (*value == 0 || *value == 1 || *value == 2)) {
        chkCompile = static_cast<int>(*value);
    }
    lblProcess = {};
}

// Option buttons: selecting one clears the others; clearing one leaves none.
void frmGenCode::SelectOption(bool& option, bool value) {
    // Clearing an option touches only that option, so all three can end up cleared. Form_Load is
    // where that case is caught.
    if (value) {
        optPrompt = optLeave = optOverwrite = false;
    }
    option = value;
}

void frmGenCode::ReadOption(bool& option, const SettingsLayout::Setting& setting) {
    try {
        // CBool throws VbError on text that is not a truth value.
        SelectOption(option, Conversions::CBool(SettingsLayout::ReadOrDefault(*settings_, setting)));
    } catch (const VbError&) {
        // No truth value: the option stays as it is.
    }
}

long frmGenCode::FileHandlingCode() const {
    // Overwrite gives 3, leave gives 2, prompt gives 1, and no option gives 0. If several options
    // were set, the first in this order wins.
    return optOverwrite ? 3 : optLeave ? 2 : optPrompt ? 1 : 0;
}

void frmGenCode::cmdNext_Click() {
    switch (Page) {
    case 0:
        LeaveWelcomePage();
        break;
    case 1:
        LeaveFolderPage();
        break;
    case 2:
        Finish();
        break;
    default:
        break;
    }
}

void frmGenCode::LeaveWelcomePage() {
    Page = 1;
    context_->UI().ProcessEvents();
    cmdBackEnabled = true;
    // The project's stored folder is tried first, then the documents folder. If neither is
    // absolute, SelectedFolder stays empty and the folder page refuses Next.
    SelectedFolder = NearestExistingFolder(context_->Project->OutputPath);
    if (SelectedFolder.empty()) {
        SelectedFolder = NearestExistingFolder(context_->UI().DocumentsFolder());
    }
    // Listening starts here so that events from the generator reach this wizard. tmrStart_Timer
    // connects again before the run.
    SetProcess(mox_);
    cmdNextEnabled = true;
}

// Without a folder the run would write into the root of the file system.
void frmGenCode::LeaveFolderPage() {
    if (SelectedFolder.empty()) {
        ShowInvalidFolderName();
        return;
    }
    // A path that is not absolute only brings up the warning; the wizard still goes on to the
    // options page, as the message says it may.
    if (!fs::path(SelectedFolder).is_absolute()) {
        ShowInvalidFolderName();
    }
    Page = 2;
    cmdBackEnabled = true;
    MOXProject& project = *context_->Project;
    // The project is marked modified only when the folder really changes.
    if (SelectedFolder != project.OutputPath) {
        project.OutputPath = SelectedFolder;
        project.SetModified(true);
    }
    cmdNextCaption = "&Finish";
}

void frmGenCode::ShowInvalidFolderName() {
    context_->MessageBox(
        {.Text = "The folder named: " + FileErrors::PathText(SelectedFolder) +
                 " you selected is not valid. " + CrLf +
                 "The Code Generation wizard requires a fully qualified path. You can continue, "
                 "however errors may occur code generation.",
         .Title = "Invalid Folder Name",
         .Buttons = MsgButtons::OK,
         .Icon = MsgIcon::Exclamation});
}

void frmGenCode::Finish() {
    Page = 3;
    cmdBackEnabled = false;
    cmdNextEnabled = false;
    // The choices are saved before the run starts, so they are kept even if the run fails.
    WriteChoices();
    // Generation does not start here; it starts in tmrStart_Timer, after the running page has been
    // shown.
    tmrStartEnabled = true;
}

void frmGenCode::WriteChoices() {
    SettingsLayout::Write(*settings_, G::Prompt, TruthText(optPrompt));
    SettingsLayout::Write(*settings_, G::Leave, TruthText(optLeave));
    SettingsLayout::Write(*settings_, G::Overwrite, TruthText(optOverwrite));
    SettingsLayout::Write(*settings_, G::AutoCompile, std::to_string(chkCompile));
}

void frmGenCode::cmdBack_Click() {
    if (Page != 1 && Page != 2) {
        return;
    }
    --Page;
    // Going back from page 2 keeps Back enabled on page 1; going back from page 1 disables it on
    // the welcome page.
    cmdBackEnabled = Page == 1;
    cmdNextEnabled = true;
    cmdNextCaption = "&Next >";
}

void frmGenCode::actBar_ToolClick(const std::string& ToolName) {
    // The tool does nothing unless a name prompt has been supplied. An empty name counts as
    // cancelling.
    if (ToolName != "NewFolder" || !NewFolderName) {
        return;
    }
    const std::string name = NewFolderName();
    if (!name.empty()) {
        CreateFolder(name);
    }
}

// The name is the user's own and goes to the file system as typed; only a
// NUL, which would cut the name short there, is refused.
void frmGenCode::CreateFolder(const std::string& name) {
    const std::string path = JoinFolderName(SelectedFolder, name);
    std::error_code error;
    try {
        // The thrown error is caught just below and shown as the error report for CreateFolder.
        if (name.find('\0') != std::string::npos) {
            throw VbError(FileErrorNumbers::BadFileName, "Bad file name or number", "CreateFolder");
        }
        // A folder that already exists is announced but is still selected, because that branch
        // falls through to the assignment.
        if (fs::is_directory(path, error)) {
            context_->MessageBox({.Text = "The folder name already exists in this directory."});
        } else if (!fs::create_directory(path, error) && error) {
            ShowCreateFolderFailure(error);
            return;
        }
    } catch (const VbError&) {
        Globals::ShowError(*context_, "frmGenCode", "CreateFolder", Severity::Warning);
        return;
    }
    SelectedFolder = path;
}

void frmGenCode::ShowCreateFolderFailure(std::error_code error) {
    if (IsPermissionRefusal(error)) {
        context_->MessageBox(
            {.Text = std::string("You do not have sufficient permissions to create a directory "
                                 "here. ") +
                     CrLf +
                     "Please check with your system administrator or help desk for assistance, "
                     "or try creating the directory using Windows Explorer.",
             .Title = "Permission Denied",
             .Buttons = MsgButtons::OK,
             .Icon = MsgIcon::Exclamation});
        return;
    }
    try {
        // The error code is thrown as a FileError so that the shared error report shows it as a
        // caught error.
        throw FileError(error);
    } catch (const VbError&) {
        Globals::ShowError(*context_, "frmGenCode", "CreateFolder", Severity::Warning);
    }
}

std::string frmGenCode::OpenProjectPath() const {
    // For example, a project named "Orders" gives the file name from
    // DiskFileName("TestOrders.vbg"), inside SelectedFolder.
    return PathInFolder(SelectedFolder, DiskFileName("Test" + context_->Project->VBProjectName + ".vbg"));
}

void frmGenCode::tmrStart_Timer() {
    // The timer is disabled first so that it starts the run only once.
    tmrStartEnabled = false;
    SetProcess(mox_);
    if (!context_->Unattended) {
        RunInteractive();
        return;
    }
    // When the deletion fails, Outcome records it and the generator is never called.
    if (context_->DeleteFirst && !DeleteFilesInOutputPath()) {
        Outcome = GenerationOutcome::DeletionFailed;
        return;
    }
    // Unattended runs write to OutputPath with 3, the code the overwrite option gives, and never
    // compile.
    process_->GenerateCode(*context_->Project, *context_->Classes, OutputPath, 3, false);
}

void frmGenCode::RunInteractive() {
    // The resolver is swapped only for the length of this call.
    const ResolverForRun resolver(*process_, ConflictResolver);
    process_->GenerateCode(*context_->Project, *context_->Classes, SelectedFolder, FileHandlingCode(),
                           chkCompile == 1);
}

// Regular files and links directly in the folder; a link goes, its target
// stays; subfolders stay. The first file that cannot go ends the step.
bool frmGenCode::DeleteFilesInOutputPath() {
    std::error_code error;
    std::vector<fs::path> files;
    // Listing stops at the first error, which the check below reports before anything is deleted.
    for (fs::directory_iterator entry(OutputPath, error), end; !error && entry != end;
         entry.increment(error)) {
        // symlink_status does not follow links, so a link is removed as a link, and a link to a
        // folder counts as a file here.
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
    // Sorting makes the order of deletion, and so the file that stops it, the same on every run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const fs::file_status status = fs::symlink_status(file, error);
        if (!error && fs::is_regular_file(status) && IsReadOnly(status)) {
            ShowErrorsOccurred(NotDeletedText(file, "it is read-only"));
            return false;
        }
        if (!error) {
            fs::remove(file, error);
        }
        // A file that vanished between listing and removal is not a failure.
        if (error && error != std::errc::no_such_file_or_directory) {
            ShowErrorsOccurred(NotDeletedText(file, error.message()));
            return false;
        }
    }
    return true;
}

void frmGenCode::SetProcess(CodeGeneration* generator) {
    // The listeners of any earlier generator are removed first, so events are not connected twice.
    ReleaseProcess();
    process_ = generator;
    // The order here fixes the indices that ReleaseProcess uses: 0 status, 1 progress, 2 complete,
    // 3 aborted.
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
    // For example, CurrentStep 2 marks step 1 as done, makes step 2 bold with the new message, and
    // leaves the other labels' text as it was.
    for (int step = 1; step <= 3; ++step) {
        const auto i = static_cast<std::size_t>(step - 1);
        imgStep[i] = step < CurrentStep;
        lblProcessBold[i] = step == CurrentStep;
        if (step == CurrentStep) {
            lblProcess[i] = Message;
        }
    }
    ShowRunEvent();
}

void frmGenCode::ShowRunEvent() {
    if (RunEventShown) {
        // The form can leave this callback unset; events still update the state, but nothing is
        // shown.
        RunEventShown();
    }
}

void frmGenCode::Process_Progress(int Percentage) {
    ProgressValue = Percentage;
    ShowRunEvent();
}

void frmGenCode::Process_OperationComplete(const std::string& Warnings) {
    Outcome = GenerationOutcome::Complete;
    ShowResultPage(true, Warnings);
    if (context_->Unattended) {
        // Only a completed unattended run closes the wizard; an aborted one shows the warnings box
        // and stays open.
        cmdCancel_Click();
    }
}

void frmGenCode::Process_OperationAborted(const std::string& Warnings) {
    Outcome = GenerationOutcome::Aborted;
    ShowResultPage(false, Warnings);
    if (context_->Unattended) {
        ShowErrorsOccurred(txtWarnings);
    }
}

void frmGenCode::ShowResultPage(bool complete, const std::string& Warnings) {
    Page = 4;
    lblOpenProjectVisible = complete;
    lblInst15 = complete ? "Code Generation Complete!" : "Code Generation Incomplete...";
    txtWarningsVisible = true;
    // Empty warnings are replaced by a fixed sentence, so the warnings box is never blank.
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
    ShowRunEvent();
}

void frmGenCode::ShowErrorsOccurred(const std::string& text) {
    context_->MessageBox({.Text = text,
                          .Title = "Errors Occurred",
                          .Buttons = MsgButtons::OK,
                          .Icon = MsgIcon::Exclamation,
                          .ShowWhenUnattended = true});
}

void frmGenCode::cmdCancel_Click() {
    // The wizard only marks itself unloaded here; the form closes it when it sees the flag.
    Unloaded = true;
}
