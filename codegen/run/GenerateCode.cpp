#include "CodeGeneration.h"
#include "GeneratedFiles.h"
#include "GenerationRun.h"
#include "Globals.h"
#include "JOVClasses.h"
#include "MOXProject.h"
#include "SupportFileText.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace {

// Whether the file is empty while its backup, a regular file, is not.
bool EmptyOverFullBackup(const std::string& path, const std::string& backupPath) {
    std::error_code error;
    if (std::filesystem::file_size(path, error) != 0 || error ||
        !std::filesystem::is_regular_file(std::filesystem::symlink_status(backupPath, error))) {
        return false;
    }
    const std::uintmax_t backupSize = std::filesystem::file_size(backupPath, error);
    return !error && backupSize > 0;
}

// Writers of one file, each giving one list of its lines.
using FileWriters = std::vector<std::function<MOXOutputs()>>;

constexpr long Overflow = 6;

// The run ended early through OperationAborted without an error report.
struct RunEnded {};

class GenerationRun {
public:
    GenerationRun(CodeGeneration& generator, MOXProject& project, JOVClasses& classes,
                  std::string outputFolder, long fileHandling)
        : generator_(generator), context_(generator.Context()), project_(project), classes_(classes),
          folder_(std::move(outputFolder)), fileHandling_(fileHandling) {}

    void Run(bool autoCompile);

private:
    // Ends the run before any file is written when a name cannot be written
    // into generated code or a file name is too long for the folder.
    void CheckNames();
    void CheckFileNames();
    void CheckFileName(const std::string& fileName, const std::string& owner, std::size_t longest);
    // The names of the files a run writes.
    std::string ProjectFileName(const std::string& prefix, const std::string& extension) const;
    std::string GlobalsFileName() const;
    std::string WrapperFileName() const;
    std::string ModuleFileName(const std::string& name) const;
    void WriteSupportFiles();
    void WriteModuleFiles();
    void WriteModule(float& position, float step, const std::string& fileName, const FileWriters& writers);
    // The file procedure; firstFile marks the file whose creation tests the
    // folder.
    void WriteFile(const std::string& fileName, const FileWriters& writers, bool firstFile = false);
    // Applies the file handling to an existing file: whether to write it and
    // whether to back it up first.
    bool ShouldWrite(const std::string& fullPath, const std::string& fileName, bool& backUp);
    // What became of a file's backup: none made (none asked for, or a failed
    // one that someone answered for), made, or failed so that the file must
    // be left.
    enum class Backup { None, Made, Refused };
    // The backup is the old file itself, moved, or a copy of it.
    Backup BackupExisting(const std::string& fileName, bool move);
    // A file that cannot be written ends the run when it is the first: it
    // tells that the folder cannot be written. Otherwise the caller raises.
    void EndAtFirstFile(const VbError& error, bool firstFile);
    // Reports a failed backup; true when the file is then left unwritten.
    bool ReportBackupFailed(const std::string& fullPath, const VbError& error);
    [[noreturn]] void EndEarly(const std::string& warnings);

    CodeGeneration& generator_;
    const ProgramContext& context_;
    MOXProject& project_;
    JOVClasses& classes_;
    std::string folder_;
    long fileHandling_;
};

void GenerationRun::Run(bool autoCompile) {
    context_.UI().SetMousePointer(MousePointer::Hourglass);
    generator_.RunWarnings.clear();
    generator_.FilesLeftUnwritten = 0;
    try {
        const CodeGeneration::ClassIndexScope children(generator_, classes_);
        CheckNames();
        WriteSupportFiles();
        WriteModuleFiles();
        if (generator_.QuotedUnderAssumedBrackets()) {
            generator_.AddRunWarning(
                "The driver of the project's data source is not known on this machine, so "
                "the generated SQL quotes names with square brackets.");
        }
        if (autoCompile) {
            CompileGeneratedProject(generator_, folder_);
        }
        generator_.Progress.Raise(100);
        generator_.OperationComplete.Raise(generator_.RunWarnings);
        context_.UI().SetMousePointer(MousePointer::Default);
    } catch (const RunEnded&) {
        // OperationAborted has told the caller already.
    } catch (...) {
        const ErrorInfo error = ErrorInfo::Current();
        try {
            generator_.OperationAborted.Raise(generator_.RunWarnings);
        } catch (...) {
            // The report below tells of the run's own error.
        }
        context_.UI().SetMousePointer(MousePointer::Default);
        Globals::ShowError(context_, "GenerateCode", "GenerateCode", Severity::Error, {}, error);
    }
}

void GenerationRun::CheckNames() {
    try {
        generator_.CheckNamesCanBeWritten(classes_);
    } catch (const NameRefused& refused) {
        EndEarly(refused.what());
    }
    CheckFileNames();
}

void GenerationRun::CheckFileNames() {
    const std::size_t longest = LongestFileName(folder_);
    for (const std::string& name : {ProjectFileName("", ".vbp"), ProjectFileName("Test", ".vbp"),
                                    GlobalsFileName(), WrapperFileName()}) {
        CheckFileName(name, "The project", longest);
    }
    for (const auto& Class : classes_) {
        const std::string owner = "The class " + Class->ClassName;
        CheckFileName(ModuleFileName(Class->ClassName), owner, longest);
        if (Class->CreateCollection) {
            CheckFileName(ModuleFileName(Class->CollectionName), owner, longest);
        }
    }
}

void GenerationRun::CheckFileName(const std::string& fileName, const std::string& owner,
                                  std::size_t longest) {
    if (!NameFitsFolder(DiskFileName(fileName), longest)) {
        EndEarly(owner + " cannot be generated. The file name \"" + fileName +
                 "\", with the backup and temporary names a run makes beside it, is longer than the " +
                 std::to_string(longest) + " bytes that the output folder's file system takes.");
    }
}

std::string GenerationRun::ProjectFileName(const std::string& prefix, const std::string& extension) const {
    return prefix + project_.VBProjectName + extension;
}

std::string GenerationRun::GlobalsFileName() const {
    return project_.ModulePrefix + "Globals.Bas";
}

std::string GenerationRun::WrapperFileName() const {
    return ModuleFileName(project_.WrapperClassName);
}

std::string GenerationRun::ModuleFileName(const std::string& name) const {
    return project_.ClassPrefix + name + ".cls";
}

void GenerationRun::WriteSupportFiles() {
    CodeGeneration& g = generator_;
    const auto step = [&](int progress, const std::string& status) {
        g.Progress.Raise(progress);
        g.StatusChanged.Raise(1, status);
    };
    step(1, "Creates the Project File...");
    WriteFile(ProjectFileName("", ".vbp"), {[&] { return g.GenerateProjectFile(classes_); }}, true);
    step(2, "Creates the Test Project File...");
    WriteFile(ProjectFileName("Test", ".vbp"), {[&] { return g.GenerateTestProjectFile(); }});
    step(3, "Creates the Test Project Group...");
    WriteFile(ProjectFileName("Test", ".vbg"), {[&] { return g.GenerateTestProjectGroup(); }});
    step(4, "Creates the Test Form File...");
    WriteFile("frmTest.frm", {[&] { return g.GenerateTestForm(); }});
    step(5, "Creates the Globals.Bas File...");
    WriteFile(GlobalsFileName(), {[&] { return g.GenerateGlobalsBasFile(); }});
    step(6, "Creates the " + project_.WrapperClassName + ".cls File...");
    const std::string wrapperFile = WrapperFileName();
    WriteFile(wrapperFile, {[&] { return g.GenerateWrapperClass(classes_); }});
    if (project_.WrapperClassName.empty()) {
        g.AddRunWarning("The wrapper class has no name, so its module was written as " + wrapperFile +
                        " and the generated project will not compile until the wrapper class is named.");
    }
}

void GenerationRun::WriteModuleFiles() {
    long count = 0;
    for (const auto& Class : classes_) {
        count += Class->CreateCollection ? 2 : 1;
    }
    if (count > std::numeric_limits<std::int16_t>::max()) {
        throw VbError(Overflow, "Overflow", "GenerateCode");
    }
    const float step = count > 0 ? 93.0f / static_cast<float>(count) : 0.0f;
    float position = 6.0f;
    generator_.StatusChanged.Raise(1, "Creates Class Files...");
    CodeGeneration& g = generator_;
    for (const auto& Class : classes_) {
        const JOVClass& c = *Class;
        WriteModule(position, step, ModuleFileName(c.ClassName),
                    {[&] { return g.WriteClassHeader(c, classes_); },
                     [&] { return g.WriteClassDeclarations(c, classes_); },
                     [&] { return g.WriteClassProperties(c, classes_); },
                     [&] { return g.WriteClassMethods(c, classes_); }});
        if (c.CreateCollection) {
            WriteModule(position, step, ModuleFileName(c.CollectionName),
                        {[&] { return g.WriteCollectionHeader(c, classes_); },
                         [&] { return g.WriteCollectionDeclarations(c, classes_); },
                         [&] { return g.WriteCollectionProperties(c, classes_); },
                         [&] { return g.WriteCollectionMethods(c, classes_); }});
        }
    }
}

void GenerationRun::WriteModule(float& position, float step, const std::string& fileName,
                                const FileWriters& writers) {
    // Whole numbers by the nearest, a half to the even neighbour.
    generator_.Progress.Raise(static_cast<int>(std::nearbyint(position)));
    position += step;
    generator_.StatusChanged.Raise(1, "Creates " + fileName + "...");
    WriteFile(fileName, writers);
}

void GenerationRun::WriteFile(const std::string& fileName, const FileWriters& writers, bool firstFile) {
    if (LeavesItsFolder(fileName)) {
        throw VbError(FileErrorNumbers::BadFileName, "Bad file name or number", "GenerateCode");
    }
    // Class names are model text; the file system speaks UTF-8.
    const std::string diskName = DiskFileName(fileName);
    const std::string fullPath = PathInFolder(folder_, diskName);
    const ExistingFile existing(fullPath);
    bool backUp = false;
    if (existing.Exists && !ShouldWrite(fullPath, fileName, backUp)) {
        return;
    }
    std::string text;
    for (const auto& writer : writers) {
        text += JoinOutputLines(writer());
    }
    // Mostly the old file itself becomes the backup and the new text is
    // written under the freed name; a file with other names, or one that is
    // kept as it is, gets a copy first.
    const bool moveToBackup = backUp && !existing.ReadOnly() && HasOneName(fullPath);
    const Backup backup = backUp ? BackupExisting(diskName, moveToBackup) : Backup::None;
    if (backup == Backup::Refused) {
        return;
    }
    if (moveToBackup && backup == Backup::Made) {
        try {
            WriteUnderFreedName(fullPath, fullPath + ".BAK", text, existing);
        } catch (const VbError& error) {
            EndAtFirstFile(error, firstFile);
            throw;
        }
        return;
    }
    std::optional<TemporaryFile> file;
    try {
        file.emplace(folder_, diskName, existing);
    } catch (const VbError& error) {
        EndAtFirstFile(error, firstFile);
        throw;
    }
    file->Write(text);
    file->Commit(fullPath, existing,
                 backup == Backup::Made ? TemporaryFile::Place::FreeFirst : TemporaryFile::Place::Replace);
}

void GenerationRun::EndAtFirstFile(const VbError& error, bool firstFile) {
    if (firstFile) {
        EndEarly("Unable to write to destination directory. " + error.Description);
    }
}

bool GenerationRun::ShouldWrite(const std::string& fullPath, const std::string& fileName, bool& backUp) {
    switch (fileHandling_) {
    case FileHandlingMode::AskForEachFile:
        break;
    case FileHandlingMode::LeaveExisting:
        return false;
    case FileHandlingMode::BackupAndOverwrite:
        backUp = true;
        return true;
    default:
        return true;
    }
    if (generator_.ConflictResolver == nullptr) {
        RaiseObjectNotSet("GenerateCode");
    }
    context_.UI().SetMousePointer(MousePointer::Default);
    const long answer = generator_.ConflictResolver->ResolveConflict(fullPath, fileName);
    context_.UI().SetMousePointer(MousePointer::Hourglass);
    switch (static_cast<ConflictResolution>(answer)) {
    case ConflictResolution::Leave:
        return false;
    case ConflictResolution::BackupOverwrite:
        backUp = true;
        return true;
    case ConflictResolution::Cancel:
        EndEarly("User Cancelled Operation");
    default:
        return true;
    }
}

GenerationRun::Backup GenerationRun::BackupExisting(const std::string& fileName, bool move) {
    const std::string fullPath = PathInFolder(folder_, fileName);
    if (EmptyOverFullBackup(fullPath, fullPath + ".BAK")) {
        // A run killed while writing leaves an empty file and the old text in
        // the backup: that backup is the only old copy, and stays.
        return Backup::None;
    }
    try {
        if (move) {
            MoveToBackup(fullPath, fullPath + ".BAK");
        } else {
            CopyFileInFolder(folder_, fileName, fileName + ".BAK");
        }
        return Backup::Made;
    } catch (const VbError& error) {
        return ReportBackupFailed(fullPath, error) ? Backup::Refused : Backup::None;
    }
}

bool GenerationRun::ReportBackupFailed(const std::string& fullPath, const VbError& error) {
    if (ReportBackupFailure(context_, generator_.RunWarnings, fullPath, error)) {
        return false;
    }
    ++generator_.FilesLeftUnwritten;
    return true;
}

void GenerationRun::EndEarly(const std::string& warnings) {
    generator_.RunWarnings = warnings;
    generator_.OperationAborted.Raise(generator_.RunWarnings);
    context_.UI().SetMousePointer(MousePointer::Default);
    throw RunEnded{};
}

} // namespace

void CodeGeneration::GenerateCode(MOXProject& Project, JOVClasses& Classes, const std::string& OutputFolder,
                                  long FileHandling, bool AutoCompile) {
    GenerationRun(*this, Project, Classes, OutputFolder, FileHandling).Run(AutoCompile);
}

std::string CodeGeneration::GeneratedClassModuleText(const JOVClass& Class) const {
    const JOVClasses& classes = OpenClasses(Context());
    std::string text;
    for (const MOXOutputs& part : {WriteClassHeader(Class, classes), WriteClassDeclarations(Class, classes),
                                   WriteClassProperties(Class, classes)}) {
        for (const auto& line : part) {
            text += line->LineText + "\r\n";
        }
    }
    return text;
}
