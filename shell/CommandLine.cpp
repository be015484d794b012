/*
 * Classifies the program's arguments at start. ReadCommandLine walks them twice: the first pass
 * sets the switch flags from any word, the second sorts each non-empty word, in order, into a
 * project, switch, folder or invalid word, looks project paths up through the ProjectKind
 * callback, and tracks the output folder and whether an unattended compile run is asked for.
 * ProjectFileKind is the file-system lookup that ReadProgramCommandLine passes in.
 */
#include "CommandLine.h"

#include "AsciiCase.h"
#include "Blanks.h"
#include "DataFiles.h"

namespace {

// Trims blanks, then compares ignoring ASCII case, so " /debug " matches "/DEBUG".
bool IsSwitch(std::string_view word, std::string_view name) {
    return AsciiCase::Equal(TrimBlanks(word), name);
}

bool IsSwitchWord(std::string_view word) {
    return IsSwitch(word, "/C") || IsSwitch(word, "/DEBUG") || IsSwitch(word, "/DELETE") ||
           IsSwitch(word, "/NOSPLASH");
}

bool IsProjectWord(std::string_view word) {
    // Case-sensitive: "a.JOV" is no project word and falls through to the switch and folder tests.
    return word.size() >= 4 && word.substr(word.size() - 4) == ".jov";
}

// Only called for non-empty words after the switch test, so front() is valid and "/C" never lands
// here; "/out", "C:\out" and "\\server\share" all count as folders.
bool IsFolderWord(std::string_view word) {
    return word.front() == '/' || word.find(":\\") != std::string_view::npos ||
           word.find("\\\\") != std::string_view::npos;
}

// Appends the folder's own separator when it is missing: "C:\out" becomes "C:\out\", and "/out/"
// stays as it is.
std::string WithSeparator(const std::string& folder) {
    const char separator = folder.front() == '/' ? '/' : '\\';
    return folder.back() == separator ? folder : folder + separator;
}

} // namespace

// A regular file is a project unless InterruptedSaveText finds left-overs of a save; a path that
// does not exist but has such left-overs is an unended save. Errors from status go into the error
// code instead of throwing, and such a path ends as MissingProject.
CommandWordKind ProjectFileKind(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (fs::is_regular_file(status)) {
        return DataFiles::InterruptedSaveText(path.string()).empty() ? CommandWordKind::Project
                                                                     : CommandWordKind::UnendedSave;
    }
    if (fs::is_fifo(status) || fs::is_socket(status) || fs::is_block_file(status) ||
        fs::is_character_file(status)) {
        return CommandWordKind::NotAFile;
    }
    if (status.type() == fs::file_type::not_found && !DataFiles::InterruptedSaveText(path.string()).empty()) {
        return CommandWordKind::UnendedSave;
    }
    return CommandWordKind::MissingProject;
}

CommandLineReading
ReadCommandLine(const std::vector<std::string>& arguments,
                const std::function<CommandWordKind(const std::filesystem::path&)>& ProjectKind,
                const std::filesystem::path& currentFolder) {
    CommandLineReading reading;
    for (const std::string& word : arguments) {
        // Only "/C" in exact case sets Compile, while the switch test ignores case, so "/c" is
        // still a Switch word but asks for no compile.
        reading.Compile = reading.Compile || TrimBlanks(word) == "/C";
        reading.NoSplash = reading.NoSplash || IsSwitch(word, "/NOSPLASH");
        reading.DebugMode = reading.DebugMode || IsSwitch(word, "/DEBUG");
        reading.DeleteFirst = reading.DeleteFirst || IsSwitch(word, "/DELETE");
    }
    for (const std::string& word : arguments) {
        if (word.empty()) {
            continue;
        }
        if (IsProjectWord(word)) {
            // operator/ keeps an absolute word whole and joins a relative one to currentFolder,
            // then the result is normalised.
            const std::filesystem::path path = (currentFolder / word).lexically_normal();
            const CommandWordKind kind = ProjectKind(path);
            reading.Words.push_back({kind, word, path.string()});
            // Compile was fully set by the first pass, so "/C" may come before or after the
            // project word.
            reading.UnattendedRun =
                reading.UnattendedRun || (kind == CommandWordKind::Project && reading.Compile);
        } else if (IsSwitchWord(word)) {
            reading.Words.push_back({CommandWordKind::Switch, word, {}});
        } else if (IsFolderWord(word)) {
            // Each folder word replaces the previous one, so the last folder wins.
            reading.OutputFolder = WithSeparator(word);
            reading.Words.push_back({CommandWordKind::Folder, word, reading.OutputFolder});
        } else {
            reading.Words.push_back({CommandWordKind::Invalid, word, {}});
            // Clears the folder and unattended run set by earlier words only; later words can set
            // them again.
            reading.OutputFolder.clear();
            reading.UnattendedRun = false;
        }
    }
    return reading;
}

CommandLineReading ReadProgramCommandLine(const std::vector<std::string>& arguments) {
    std::error_code noFolder; // a relative project path then names no file
    return ReadCommandLine(arguments, ProjectFileKind, std::filesystem::current_path(noFolder));
}

std::string InvalidWordText(const std::string& word) {
    return "Invalid Auto Compile Path in command line. \r\n" + word + " is not a valid path.";
}
