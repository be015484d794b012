/*
 * Tells the user that an existing file could not be backed up before being overwritten, and
 * returns whether the run should go on and write the file.
 */
#include "CodeGeneration.h"
#include "GeneratedFiles.h"
#include "GenerationRun.h"
#include "Globals.h"

// A permission error gets its own notice; any other error is reported through ShowError, with a
// warning to back the file up by hand. Outside unattended runs, true means the user was warned and
// GenerationRun overwrites the file. Unattended runs instead return false, write the reason to the
// error stream and add it to the run's warnings, so the caller leaves the file and counts it as
// unwritten.
bool ReportBackupFailure(const ProgramContext& context, std::string& RunWarnings, const std::string& FullPath,
                         const VbError& error) {
    if (error.Number == FileErrorNumbers::PermissionDenied) {
        context.MessageBox({.Text =
                                "You do not have sufficient permissions to create a backup here. \r\n"
                                "Please check with your system administrator or help desk for assistance.",
                            .Title = "Permission Denied",
                            .Icon = MsgIcon::Exclamation});
    } else {
        Globals::ShowError(
            context, "GenerateVBCode", "BackupExisting", Severity::Error, {},
            {.Number = error.Number, .Description = error.Description, .Source = error.Source});
        context.MessageBox(
            {.Text = "WARNING: The COM Object Generation Wizard was unable to backup your existing "
                     "code files.\r\n\r\nPlease back up " +
                     FullPath +
                     " before clicking OK.\r\nOnce you click OK, this wizard will attempt to "
                     "overwrite the file.",
             .Title = "Backup Failed",
             .Icon = MsgIcon::Critical});
    }
    if (!context.Unattended) {
        return true;
    }
    const std::string left =
        "The file " + FullPath + " could not be backed up, so it has been left as it was.";
    context.WriteToErrorStream(left);
    AppendWarningSentence(RunWarnings, left);
    return false;
}
