/*
 * Runs the Visual Basic compiler on the generated project and turns its log into the run's closing
 * message. CompileGeneratedProject reads the compiler's open command from the registry through the
 * settings store and splits it into words. It then deletes any earlier Compile.log and starts the
 * compiler with the project file, log path and output folder. While waiting within the configured
 * limit it pumps UI events, and afterwards it reads the log. Each step that fails throws
 * CompileFailure, and the reason is appended to the run's warnings rather than passed on.
 */
#include "ActiveParse.h"
#include "CodeGeneration.h"
#include "GenerationRun.h"
#include "Globals.h"
#include "MOXProject.h"
#include "RegistryAccess.h"
#include "StartedProcess.h"
#include "UserDataFolder.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

constexpr char CompilerCommandKey[] = "\\VisualBasic.Project\\shell\\open\\command";
constexpr char CompileFailed[] = "ActiveX COM Object Compilation Failed for the following reasons:\r\n";

// The compile step stops with the failure text and this reason.
struct CompileFailure {
    std::string Reason;
};

// The words of a command line: pieces between blanks, where a piece in
// double quotes may hold blanks and loses its quotes.
std::vector<std::string> CommandWords(const std::string& command) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    bool inWord = false;
    for (char c : command) {
        // A quote toggles quoting and starts a word but is not kept. For example, "C:\My
        // Tools\vb.exe" /d gives the words C:\My Tools\vb.exe and /d, and a bare "" gives one
        // empty word.
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (c == ' ' && !quoted) {
            if (inWord) {
                words.push_back(word);
            }
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) {
        words.push_back(word);
    }
    return words;
}

// The registered command that opens a project with the compiler, without
// its placeholder for the project file.
std::string CompilerCommand(const ProgramContext& context, const CompileSettings& settings) {
    // No store means no known compiler: the empty command yields no words, which the caller
    // reports as no compiler found.
    if (settings.Settings == nullptr) {
        return {};
    }
    const std::string command = RegistryAccess(*settings.Settings)
                                    .GetKeyValue(RegistryRoots::HKEY_CLASSES_ROOT, CompilerCommandKey, "");
    // Drops the quoted %1 placeholder with its leading blank, so the project file can be appended
    // later as a word of its own.
    return ActiveParse(context).ReplaceText(command, " \"%1\"", "");
}

std::filesystem::path LogFolder(const CompileSettings& settings) {
    std::filesystem::path folder = settings.LogFolder.empty() ? UserDataFolder() : settings.LogFolder;
    if (folder.empty()) {
        throw CompileFailure{"No folder for the compiler's log was found."};
    }
    return folder;
}

void CreateFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        throw CompileFailure{"The folder of the compiler's log could not be created: " + error.message()};
    }
}

void DeleteOldLog(const ProgramContext& context, const std::filesystem::path& log) {
    std::error_code error;
    // An error from exists is treated as no log, so nothing is removed.
    if (!std::filesystem::exists(log, error)) {
        return;
    }
    if (!std::filesystem::remove(log, error) || error) {
        throw CompileFailure{"The old compiler log could not be deleted: " + error.message()};
    }
    context.UI().ProcessEvents();
}

std::string ReadLog(const std::filesystem::path& log) {
    std::error_code error;
    // A missing log means the compiler never wrote one, and that counts as a failure rather than
    // an empty result.
    if (!std::filesystem::is_regular_file(log, error)) {
        throw CompileFailure{"The compiler wrote no log."};
    }
    std::ifstream file(log, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    if (!file || file.bad()) {
        throw CompileFailure{"The compiler's log could not be read."};
    }
    return text.str();
}

} // namespace

void CompileGeneratedProject(CodeGeneration& generator, const std::string& OutputFolder) {
    const ProgramContext& context = generator.Context();
    generator.StatusChanged.Raise(1, "Code Generation Complete.");
    generator.StatusChanged.Raise(2, "Compiles your ActiveX COM Object...");
    try {
        const std::string V = generator.Project().VBProjectName;
        const std::filesystem::path folder = LogFolder(generator.Compile);
        const std::filesystem::path log = folder / "Compile.log";
        // The old log is removed before the compiler starts, so a log left by an earlier run
        // cannot be read as this run's result.
        DeleteOldLog(context, log);
        std::vector<std::string> commandLine = CommandWords(CompilerCommand(context, generator.Compile));
        if (commandLine.empty()) {
            throw CompileFailure{"No Visual Basic compiler was found."};
        }
        CreateFolder(folder);
        // Appends the project file, the log path after /out, the project name after /m and the
        // output folder after /OutDir. With V = Orders and the folder C:\out, the first of these
        // is C:\out/Orders.vbp.
        commandLine.insert(commandLine.end(), {OutputFolder + "/" + V + ".vbp", "/out", log.string(), "/m", V,
                                               "/OutDir", OutputFolder});
        StartedProcess compiler(commandLine);
        if (!compiler.Started()) {
            throw CompileFailure{"The Visual Basic compiler could not be started: " + compiler.StartError()};
        }
        generator.StatusChanged.Raise(2, "ActiveX COM Object Compiled.");
        generator.StatusChanged.Raise(3, "Completes processing...");
        generator.Progress.Raise(99);
        // Waits up to WaitLimit, ten minutes by default, while pumping UI events; a false return
        // fails the step.
        if (!compiler.WaitForEnd(generator.Compile.WaitLimit, [&] { context.UI().ProcessEvents(); })) {
            throw CompileFailure{"The Visual Basic compiler did not end in time and was stopped."};
        }
        const std::string text = ReadLog(log);
        // Success is judged only by "succeeded." appearing somewhere in the log. RunWarnings is
        // replaced, not appended to, with either the DLL path or the failure header followed by
        // the whole log.
        generator.RunWarnings =
            text.find("succeeded.") != std::string::npos
                ? "ActiveX COM Object Compilation Complete.\r\nYour COM Object is located at: \r\n" +
                      OutputFolder + "/" + V + ".dll"
                : CompileFailed + text;
        generator.StatusChanged.Raise(3, "Processing Complete.");
    } catch (const CompileFailure& failure) {
        // The writers' warnings stay: without a compiler they are all the
        // run has to say about the code.
        generator.AddRunWarning(CompileFailed + failure.Reason);
    } catch (...) {
        // Any other exception is reported with the current error's description under the same
        // header.
        generator.AddRunWarning(CompileFailed + ErrorInfo::Current().Description);
    }
}
