/*
 * Decides whether a start without a display may run the code generation and, if it may, runs it
 * and turns the result into the program's exit status. HeadlessStartRefusal builds one line for
 * each reason a headless command line is no unattended run, working from the kinds of the command
 * words and the "/C" flag. RunUnattendedGeneration first checks that the project opened and that
 * UnattendedFolderRefusal accepts the output folder. It then loads the generation wizard without a
 * window, sets its output path and calls its start step directly. The wizard's outcome and the
 * generator's count of unwritten files then choose the status, and every refusal or warning is
 * written to the context's error stream.
 */
#include "UnattendedRun.h"

#include "AsciiCase.h"
#include "Blanks.h"
#include "CodeGeneration.h"
#include "DataFiles.h"
#include "FileErrors.h"
#include "frmGenCode.h"

#include <cerrno>

namespace {

namespace fs = std::filesystem;

// Shared ending of the folder refusals, appended to each one so that the refusal reads as a single
// sentence.
constexpr char NothingGenerated[] = ", so nothing was generated.";

bool SameFolder(const fs::path& a, const fs::path& b) {
    // Appending an empty element gives both paths a trailing separator, so "/out", "/out/" and
    // "/a/../out" compare equal without touching the disk. Only when the texts differ is the file
    // system asked; equivalent then yields false on any error, such as a missing path.
    if ((a / "").lexically_normal() == (b / "").lexically_normal()) {
        return true;
    }
    std::error_code ignored;
    return fs::equivalent(a, b, ignored);
}

std::string WithLineEnds(std::string text, const std::string& lineEnd) {
    // Replaces each CR LF pair from left to right and resumes after the inserted text, so the
    // replacement is never scanned again; a lone CR or LF stays as it is. Example: "a\r\nb" with "
    // " gives "a b".
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) {
        text.replace(at, 2, lineEnd);
        at += lineEnd.size();
    }
    return text;
}

std::string OneLine(const std::string& text) {
    // Folds an invalid word onto its one error line; only CR LF breaks are folded.
    return WithLineEnds(text, " ");
}

// What stands under a project word's path that is no project file.
std::string WhatIsThere(const fs::path& path) {
    std::error_code error;
    // fs::status follows symbolic links, and a link loop shows up only in the error code, so it is
    // checked before the status kinds.
    const fs::file_status status = fs::status(path, error);
    if (error.value() == ELOOP) {
        return "is a symbolic link that leads round in a loop";
    }
    if (fs::is_directory(status)) {
        return "is a folder";
    }
    if (fs::is_regular_file(status)) {
        return "has the files of a save beside it";
    }
    if (fs::exists(status)) {
        return "is not a regular file";
    }
    return "does not exist";
}

// Adds one sentence per failed project word, followed by InterruptedSaveText for that path with
// its line ends turned to LF. "No project file" appears only when no word failed and none named a
// project, so one good project word gives an empty text.
std::string ProjectRefusal(const CommandLineReading& reading) {
    std::string text;
    bool found = false;
    for (const CommandWord& word : reading.Words) {
        if (word.Kind == CommandWordKind::MissingProject || word.Kind == CommandWordKind::NotAFile ||
            word.Kind == CommandWordKind::UnendedSave) {
            text += "The project file " + FileErrors::PathText(word.Path) + " " + WhatIsThere(word.Path) +
                    "." + WithLineEnds(DataFiles::InterruptedSaveText(word.Path), "\n") + "\n";
        }
        found = found || word.Kind == CommandWordKind::Project;
    }
    if (!found && text.empty()) {
        text = "No project file (.jov) was given.\n";
    }
    return text;
}

// Empty when "/C" was read. Otherwise a word that equals "/C" after trimming and ignoring ASCII
// case, such as "/c", is named as not counting; if there is no such word, the switch is reported
// as missing.
std::string CompileRefusal(const CommandLineReading& reading) {
    if (reading.Compile) {
        return {};
    }
    for (const CommandWord& word : reading.Words) {
        if (AsciiCase::Equal(TrimBlanks(word.Text), "/C")) {
            return "\"" + word.Text + "\" is no unattended run: the switch counts only as \"/C\".\n";
        }
    }
    return "The switch \"/C\" was not given.\n";
}

} // namespace

std::string UnattendedFolderRefusal(const std::string& OutputFolder, bool DeleteFirst,
                                    const std::vector<fs::path>& homes) {
    // The checks run in order and the first one that fails is returned; the home-folder checks run
    // only with "/DELETE", because only emptying the folder puts a home at risk.
    const fs::path folder(OutputFolder);
    if (OutputFolder.empty()) {
        return std::string("No output folder was given") + NothingGenerated;
    }
    const std::string named = "The output folder " + FileErrors::PathText(folder);
    if (!folder.is_absolute()) {
        return named + " is not an absolute path" + NothingGenerated;
    }
    // For "/out" the root is "/"; the root itself is refused whether or not "/DELETE" was given.
    if (SameFolder(folder, folder.root_path())) {
        return named + " is the root of the file system" + NothingGenerated;
    }
    if (!DeleteFirst) {
        return {};
    }
    // With no known home folder the loop below could not rule one out, so deletion is refused
    // outright.
    if (homes.empty()) {
        return "The home folder is not known, so \"/DELETE\" is refused" + std::string(NothingGenerated);
    }
    for (const fs::path& home : homes) {
        if (SameFolder(folder, home)) {
            return named + " is the home folder, which \"/DELETE\" would empty" + NothingGenerated;
        }
    }
    return {};
}

std::string HeadlessStartRefusal(const CommandLineReading& reading) {
    std::string text;
    // Invalid words come first, then the project and switch reasons, each ending in a line break
    // that the closing text relies on.
    for (const CommandWord& word : reading.Words) {
        if (word.Kind == CommandWordKind::Invalid) {
            text += "Invalid Command Line Parameter: " + OneLine(InvalidWordText(word.Text)) + "\n";
        }
    }
    text += ProjectRefusal(reading) + CompileRefusal(reading);
    // With "/C" the command was an unattended run, refused for the reasons above.
    if (reading.Compile) {
        return text.ends_with('\n') ? text.substr(0, text.size() - 1) : text;
    }
    return text + "There is no display, and without one Halvek runs only an unattended generation "
                  "(a project file, an output folder and \"/C\"); nothing was done.";
}

int RunUnattendedGeneration(ProgramContext& context, SettingsStore& settings, CodeGeneration& MOX,
                            const std::string& OutputFolder, bool ProjectOpened,
                            const std::vector<fs::path>& homes) {
    // Every early return happens before the wizard is built, so NotStarted means nothing was
    // generated or deleted.
    if (!ProjectOpened) {
        context.WriteToErrorStream("The project could not be opened, so nothing was generated.");
        return UnattendedStatus::NotStarted;
    }
    if (const std::string refusal = UnattendedFolderRefusal(OutputFolder, context.DeleteFirst, homes);
        !refusal.empty()) {
        context.WriteToErrorStream(refusal);
        return UnattendedStatus::NotStarted;
    }
    frmGenCode wizard(context, settings, MOX);
    wizard.Form_Load();
    // Set after Form_Load, so the given folder is the one in force when the start step runs.
    wizard.OutputPath = OutputFolder;
    try {
        wizard.tmrStart_Timer();
    } catch (...) {
        // A failure inside ends the start; the outcome below says so.
    }
    // Any outcome other than Complete gives Aborted; only NotRun writes its own line here.
    if (wizard.Outcome != GenerationOutcome::Complete) {
        if (wizard.Outcome == GenerationOutcome::NotRun) {
            context.WriteToErrorStream("The generation did not run.");
        }
        return UnattendedStatus::Aborted;
    }
    if (!MOX.RunWarnings.empty()) {
        context.WriteToErrorStream(MOX.RunWarningLines());
    }
    // Warnings are written first, and a completed run still ends as Aborted when even one file was
    // left unwritten.
    return MOX.FilesLeftUnwritten == 0 ? UnattendedStatus::Generated : UnattendedStatus::Aborted;
}
